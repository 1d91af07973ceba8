/*
 * Describes ScriptEnvironment to the engine's class registry; the descriptor is built on the first
 * staticClass call and the same one is returned afterwards.
 */
#include "platform/lua/ScriptEnvironment.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::lua {

const engine::ClassDesc& ScriptEnvironment::staticClass() {
  static const engine::ClassDesc d =
      engine::ClassBuilder<ScriptEnvironment>("Engine.ScriptEnvironment")
          .describe("The one Lua state of the host.")
          .noDefault()
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ScriptEnvironment);

}  // namespace platform::lua
