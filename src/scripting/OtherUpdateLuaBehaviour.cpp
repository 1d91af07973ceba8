/*
 * Drives script functions from the physics tick and the late tick. The start step looks both up in
 * `self`, and each tick calls its handle if there is one.
 */
#include "scripting/OtherUpdateLuaBehaviour.h"

namespace GameLua {

using platform::lua::LuaTable;

void OtherUpdateLuaBehaviour::start() {
  bindFunctions();
}

void OtherUpdateLuaBehaviour::fixedUpdate() {
  // Tested before the engine is asked for its time, so a table without "fixedUpdate" costs only
  // this check per physics step.
  if (!luaFixedUpdate) return;
  luaFixedUpdate(self, platform::engine::Engine::current()->time().fixedDeltaTime);
}

void OtherUpdateLuaBehaviour::lateUpdate() {
  if (luaLateUpdate) luaLateUpdate(self);
}

const platform::engine::ClassDesc& OtherUpdateLuaBehaviour::staticClass() {
  static const platform::engine::ClassDesc d =
      describe(
          platform::engine::ClassBuilder<OtherUpdateLuaBehaviour>("GameLua.OtherUpdateLuaBehaviour")
              .describe("Forwards frame, fixed and late ticks of its object to a script table."))
          .callsScript<void(float)>("self", "fixedUpdate")
          .callsScript<void()>("self", "lateUpdate")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(OtherUpdateLuaBehaviour);

}  // namespace GameLua
