/*
 * Passes pointer events on an object's collider to functions in a script table. The start step
 * fills the handles, and each event handler then calls forward with its own one, which does
 * nothing if that handle is none.
 */
#include "scripting/MouseBehaviour.h"

namespace GameLua {

using platform::lua::LuaTable;

// Scripts reach this as "Start" too. Running it again is how a function replaced in the table
// after the first lookup takes effect, since the handles keep what they found.
void MouseBehaviour::start() {
  bindFunctions();
}

void MouseBehaviour::onMouseEnter() {
  forward(luaOnMouseEnter);
}
void MouseBehaviour::onMouseOver() {
  forward(luaOnMouseOver);
}
void MouseBehaviour::onMouseDown() {
  forward(luaOnMouseDown);
}
void MouseBehaviour::onMouseDrag() {
  forward(luaOnMouseDrag);
}
void MouseBehaviour::onMouseUp() {
  forward(luaOnMouseUp);
}
void MouseBehaviour::onMouseExit() {
  forward(luaOnMouseExit);
}
void MouseBehaviour::onMouseUpAsButton() {
  forward(luaOnMouseUpAsButton);
}

const platform::engine::ClassDesc& MouseBehaviour::staticClass() {
  static const platform::engine::ClassDesc d =
      describe(platform::engine::ClassBuilder<MouseBehaviour>("GameLua.MouseBehaviour")
                   .describe("Forwards pointer events on its object's collider to a script table."))
          .callsScript<void()>("self", "onMouseEnter")
          .callsScript<void()>("self", "onMouseOver")
          .callsScript<void()>("self", "onMouseDown")
          .callsScript<void()>("self", "onMouseDrag")
          .callsScript<void()>("self", "onMouseUp")
          .callsScript<void()>("self", "onMouseExit")
          .callsScript<void()>("self", "onMouseUpAsButton")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(MouseBehaviour);

}  // namespace GameLua
