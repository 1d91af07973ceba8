#pragma once
// Forwards the app's focus and pause to the bound script table: "onApplicationFocus"(self,
// focused) and "onApplicationPause"(self, paused).
#include <tuple>

#include "platform/lua/LuaTable.h"
#include "scripting/LuaBehaviour.h"

namespace GameLua {

class ApplicationBehaviour : public _LuaBehaviour<ApplicationBehaviour> {
  SPINORA_CLASS(ApplicationBehaviour)
 public:
  // The before-first-frame step (scripts: "Start"): looks up the two functions.
  void start() override;
  void onApplicationFocus(bool focused) override;
  void onApplicationPause(bool paused) override;

 private:
  friend class _LuaBehaviour<ApplicationBehaviour>;
  // The script functions this component forwards to, and the handles that hold them.
  static constexpr auto handles() {
    return std::tuple{handle("onApplicationFocus", &ApplicationBehaviour::luaOnApplicationFocus),
                      handle("onApplicationPause", &ApplicationBehaviour::luaOnApplicationPause)};
  }

  platform::lua::LuaFunction<void(platform::lua::LuaTable, bool)> luaOnApplicationFocus;
  platform::lua::LuaFunction<void(platform::lua::LuaTable, bool)> luaOnApplicationPause;
};

}  // namespace GameLua
