#pragma once
// Forwards start, enabling, disabling and destruction of its object to the bound script table:
// "start", "onEnable", "onDisable", "onDestroy", each called with (self).
//
// The handles exist from the before-first-frame step on, so the enabling inside Bind, and every
// event of a component destroyed before its first frame, reach no script.
#include <tuple>

#include "platform/lua/LuaTable.h"
#include "scripting/LuaBehaviour.h"

namespace GameLua {

class BaseLuaBehaviour : public _LuaBehaviour<BaseLuaBehaviour> {
  SPINORA_CLASS(BaseLuaBehaviour)
 public:
  // The before-first-frame step (scripts: "Start"): looks up the four functions and calls
  // "start"(self) when the table has it.
  void start() override;
  void onEnable() override;
  void onDisable() override;
  // Forwards "onDestroy", then lets the table and the handles go.
  void onDestroy() override;

 private:
  friend class _LuaBehaviour<BaseLuaBehaviour>;
  using Handle = platform::lua::LuaFunction<void(platform::lua::LuaTable)>;
  // The script functions this component forwards to, and the handles that hold them.
  static constexpr auto handles() {
    return std::tuple{handle("start", &BaseLuaBehaviour::luaStart),
                      HandleOf<decltype(BaseLuaBehaviour::luaOnEnable)>{
                          "onEnable", &BaseLuaBehaviour::luaOnEnable},
                      HandleOf<decltype(BaseLuaBehaviour::luaOnDisable)>{
                          "onDisable", &BaseLuaBehaviour::luaOnDisable},
                      HandleOf<decltype(BaseLuaBehaviour::luaOnDestroy)>{
                          "onDestroy", &BaseLuaBehaviour::luaOnDestroy}};
  }

  Handle luaStart;
  Handle luaOnEnable;
  Handle luaOnDisable;
  Handle luaOnDestroy;
};

}  // namespace GameLua
