#pragma once
// Forwards the physics tick and the late tick of its object to the bound script table:
// "fixedUpdate"(self, physics time step in seconds) on every physics step and "lateUpdate"(self)
// every frame after all frame ticks.
#include <tuple>

#include "platform/lua/LuaTable.h"
#include "scripting/LuaBehaviour.h"

namespace GameLua {

class OtherUpdateLuaBehaviour : public _LuaBehaviour<OtherUpdateLuaBehaviour> {
  SPINORA_CLASS(OtherUpdateLuaBehaviour)
 public:
  // The before-first-frame step (scripts: "Start"): looks up "fixedUpdate" and "lateUpdate".
  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;

 private:
  friend class _LuaBehaviour<OtherUpdateLuaBehaviour>;
  // The script functions this component forwards to, and the handles that hold them.
  static constexpr auto handles() {
    return std::tuple{handle("fixedUpdate", &OtherUpdateLuaBehaviour::luaFixedUpdate),
                      handle("lateUpdate", &OtherUpdateLuaBehaviour::luaLateUpdate)};
  }

  platform::lua::LuaFunction<void(platform::lua::LuaTable, float)> luaFixedUpdate;
  platform::lua::LuaFunction<void(platform::lua::LuaTable)> luaLateUpdate;
};

}  // namespace GameLua
