/*
 * Passes an object's contact events on to functions in a script table. The start step fills three
 * handles from `self` through the base's bindFunctions; after that each contact handler hands its
 * own handle and the engine's record to forward, which makes the script call.
 */
#include "scripting/CollisionBehaviour.h"

namespace GameLua {

using platform::engine::Collision;
using platform::engine::Ref;
using platform::lua::LuaTable;

void CollisionBehaviour::start() {
  bindFunctions();
}

// Reads `self` at call time, so a table set later is passed at once, while the handle still holds
// the function found by the last lookup.
void CollisionBehaviour::forward(const Handle& handle, const Collision& collision) {
  // The engine hands its record by reference; the script receives that same object.
  if (handle) handle(self, Ref<Collision>(const_cast<Collision*>(&collision)));
}

void CollisionBehaviour::onCollisionEnter(const Collision& collision) {
  forward(luaOnCollisionEnter, collision);
}
void CollisionBehaviour::onCollisionStay(const Collision& collision) {
  forward(luaOnCollisionStay, collision);
}
void CollisionBehaviour::onCollisionExit(const Collision& collision) {
  forward(luaOnCollisionExit, collision);
}

const platform::engine::ClassDesc& CollisionBehaviour::staticClass() {
  // The names here repeat those in handles(): the lookup uses that list and this one only
  // describes the calls, so a rename has to be made in both.
  static const platform::engine::ClassDesc d =
      describe(platform::engine::ClassBuilder<CollisionBehaviour>("GameLua.CollisionBehaviour")
                   .describe("Forwards contacts of its object to a script table."))
          .callsScript<void(platform::engine::Ref<platform::engine::Collision>)>("self",
                                                                                 "onCollisionEnter")
          .callsScript<void(platform::engine::Ref<platform::engine::Collision>)>("self",
                                                                                 "onCollisionStay")
          .callsScript<void(platform::engine::Ref<platform::engine::Collision>)>("self",
                                                                                 "onCollisionExit")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CollisionBehaviour);

}  // namespace GameLua
