#pragma once
// Forwards the pointer events of its object's collider to the bound script table:
// "onMouseEnter", "onMouseOver", "onMouseDown", "onMouseDrag", "onMouseUp", "onMouseExit",
// "onMouseUpAsButton", each called with (self). Which events the pointer gives, and when, is the
// engine's (see Pointer.h).
#include <tuple>

#include "platform/lua/LuaTable.h"
#include "scripting/LuaBehaviour.h"

namespace GameLua {

class MouseBehaviour : public _LuaBehaviour<MouseBehaviour> {
  SPINORA_CLASS(MouseBehaviour)
 public:
  // The before-first-frame step (scripts: "Start"): looks up its functions.
  void start() override;
  void onMouseEnter() override;
  void onMouseOver() override;
  void onMouseDown() override;
  void onMouseDrag() override;
  void onMouseUp() override;
  void onMouseExit() override;
  void onMouseUpAsButton() override;

 private:
  friend class _LuaBehaviour<MouseBehaviour>;
  using Handle = platform::lua::LuaFunction<void(platform::lua::LuaTable)>;
  // The script functions this component forwards to, and the handles that hold them.
  static constexpr auto handles() {
    return std::tuple{handle("onMouseEnter", &MouseBehaviour::luaOnMouseEnter),
                      handle("onMouseOver", &MouseBehaviour::luaOnMouseOver),
                      handle("onMouseDown", &MouseBehaviour::luaOnMouseDown),
                      handle("onMouseDrag", &MouseBehaviour::luaOnMouseDrag),
                      handle("onMouseUp", &MouseBehaviour::luaOnMouseUp),
                      handle("onMouseExit", &MouseBehaviour::luaOnMouseExit),
                      handle("onMouseUpAsButton", &MouseBehaviour::luaOnMouseUpAsButton)};
  }
  void forward(const Handle& handle) {
    if (handle) handle(self);
  }

  Handle luaOnMouseEnter;
  Handle luaOnMouseOver;
  Handle luaOnMouseDown;
  Handle luaOnMouseDrag;
  Handle luaOnMouseUp;
  Handle luaOnMouseExit;
  Handle luaOnMouseUpAsButton;
};

}  // namespace GameLua
