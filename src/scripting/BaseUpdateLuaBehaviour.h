#pragma once
// Forwards the frame tick of its object to the bound script table: "update"(self, frame time step
// in seconds).
//
// The engine puts every one of these in its update phase (membership follows the class's
// overrides); one whose table has no "update" returns at once, without a script call or an
// allocation.
#include <tuple>

#include "platform/lua/LuaTable.h"
#include "scripting/LuaBehaviour.h"

namespace GameLua {

class BaseUpdateLuaBehaviour : public _LuaBehaviour<BaseUpdateLuaBehaviour> {
  SPINORA_CLASS(BaseUpdateLuaBehaviour)
 public:
  // The before-first-frame step (scripts: "Start"): looks up "update".
  void start() override;
  void update() override;

 private:
  friend class _LuaBehaviour<BaseUpdateLuaBehaviour>;
  // The script functions this component forwards to, and the handles that hold them.
  static constexpr auto handles() {
    return std::tuple{handle("update", &BaseUpdateLuaBehaviour::luaUpdate)};
  }

  platform::lua::LuaFunction<void(platform::lua::LuaTable, float)> luaUpdate;
};

}  // namespace GameLua
