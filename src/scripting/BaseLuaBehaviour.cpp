/*
 * Relays the life of an object to its script table through four optional handles. They are filled
 * together in start and released in onDestroy, and an event that finds its handle empty is
 * ignored.
 */
#include "scripting/BaseLuaBehaviour.h"

namespace GameLua {

using platform::lua::LuaTable;

void BaseLuaBehaviour::start() {
  // Has to come first: luaStart is empty until the lookup has run, and the script's "start" would
  // be skipped.
  bindFunctions();
  if (luaStart) luaStart(self);
}

void BaseLuaBehaviour::onEnable() {
  if (luaOnEnable) luaOnEnable(self);
}

void BaseLuaBehaviour::onDisable() {
  if (luaOnDisable) luaOnDisable(self);
}

void BaseLuaBehaviour::onDestroy() {
  // The handle is moved out first: the table and the handles are let go even when the script
  // fails.
  const Handle onDestroyFn = std::move(luaOnDestroy);
  // dropScript lets self go, so the call below needs its own reference to the table.
  const LuaTable table = self;
  dropScript();
  if (onDestroyFn) onDestroyFn(table);
}

const platform::engine::ClassDesc& BaseLuaBehaviour::staticClass() {
  static const platform::engine::ClassDesc d =
      describe(platform::engine::ClassBuilder<BaseLuaBehaviour>("GameLua.BaseLuaBehaviour")
                   .describe("Forwards creation, enabling, disabling and destruction of its object "
                             "to a script table."))
          .callsScript<void()>("self", "start")
          .callsScript<void()>("self", "onEnable")
          .callsScript<void()>("self", "onDisable")
          .callsScript<void()>("self", "onDestroy")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(BaseLuaBehaviour);

}  // namespace GameLua
