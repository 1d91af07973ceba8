/*
 * Passes the engine's three trigger callbacks on to functions of a script table. start() looks the
 * functions up through bindFunctions(), and each callback then gives its own handle and the other
 * collider to forward(), which calls the script with self first.
 */
#include "scripting/TriggerBehaviour.h"

namespace GameLua {

using platform::engine::Collider;
using platform::engine::Ref;
using platform::lua::LuaTable;

void TriggerBehaviour::start() {
  bindFunctions();
}

// A handle that tests false drops the event without a call; nothing is queued for later.
void TriggerBehaviour::forward(const Handle& handle, Collider& other) {
  if (handle) handle(self, Ref<Collider>(&other));
}

void TriggerBehaviour::onTriggerEnter(Collider& other) {
  forward(luaOnTriggerEnter, other);
}
void TriggerBehaviour::onTriggerStay(Collider& other) {
  forward(luaOnTriggerStay, other);
}
void TriggerBehaviour::onTriggerExit(Collider& other) {
  forward(luaOnTriggerExit, other);
}

const platform::engine::ClassDesc& TriggerBehaviour::staticClass() {
  // Built at the first call and then kept. The three names repeat those in handles(), so a rename
  // has to touch both.
  static const platform::engine::ClassDesc d =
      describe(platform::engine::ClassBuilder<TriggerBehaviour>("GameLua.TriggerBehaviour")
                   .describe("Forwards trigger events of its object to a script table."))
          .callsScript<void(platform::engine::Ref<platform::engine::Collider>)>("self",
                                                                                "onTriggerEnter")
          .callsScript<void(platform::engine::Ref<platform::engine::Collider>)>("self",
                                                                                "onTriggerStay")
          .callsScript<void(platform::engine::Ref<platform::engine::Collider>)>("self",
                                                                                "onTriggerExit")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(TriggerBehaviour);

}  // namespace GameLua
