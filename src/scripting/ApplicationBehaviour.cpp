/*
 * Passes focus and pause changes of the app to two optional script functions, whose handles start
 * fills through bindFunctions.
 */
#include "scripting/ApplicationBehaviour.h"

namespace GameLua {

using platform::lua::LuaTable;

void ApplicationBehaviour::start() {
  bindFunctions();
}

// Before start has run, or when the table lacks the function, the handle is empty and the event is
// dropped without an error.
void ApplicationBehaviour::onApplicationFocus(bool focused) {
  if (luaOnApplicationFocus) luaOnApplicationFocus(self, focused);
}

void ApplicationBehaviour::onApplicationPause(bool paused) {
  if (luaOnApplicationPause) luaOnApplicationPause(self, paused);
}

const platform::engine::ClassDesc& ApplicationBehaviour::staticClass() {
  static const platform::engine::ClassDesc d =
      describe(platform::engine::ClassBuilder<ApplicationBehaviour>("GameLua.ApplicationBehaviour")
                   .describe("Forwards pause and focus of the app to a script table."))
          .callsScript<void(bool)>("self", "onApplicationFocus")
          .callsScript<void(bool)>("self", "onApplicationPause")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ApplicationBehaviour);

}  // namespace GameLua
