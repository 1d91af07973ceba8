/*
 * Calls the script's "update" once per frame tick with the table and the time step, using the
 * handle that start looks up.
 */
#include "scripting/BaseUpdateLuaBehaviour.h"

namespace GameLua {

using platform::lua::LuaTable;

void BaseUpdateLuaBehaviour::start() {
  bindFunctions();
}

void BaseUpdateLuaBehaviour::update() {
  // Ticks before the lookup, or for a table without "update", end here before the engine's clock
  // is read.
  if (!luaUpdate) return;
  luaUpdate(self, platform::engine::Engine::current()->time().deltaTime);
}

const platform::engine::ClassDesc& BaseUpdateLuaBehaviour::staticClass() {
  static const platform::engine::ClassDesc d =
      describe(
          platform::engine::ClassBuilder<BaseUpdateLuaBehaviour>("GameLua.BaseUpdateLuaBehaviour")
              .describe("Forwards frame ticks of its object to a script table."))
          .callsScript<void(float)>("self", "update")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(BaseUpdateLuaBehaviour);

}  // namespace GameLua
