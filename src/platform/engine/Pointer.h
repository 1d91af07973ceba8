#pragma once
// The pointer (one mouse button or one touch) and the mouse events of colliders.
//
// The host injects the pointer's screen position and button state with Input::setPointer (the
// window, Simulate or a test; see Input.h). The state a frame sees is taken once per frame, when
// first read: position, held, and whether the button went down or up since the frame before (a
// press and release between two frames gives both, in the order they happened). Before the first
// injection there is no pointer and nothing is under it.
//
// At the pointer stage of every frame the front-most collider (3D or 2D) under the pointer is
// found (Physics::raycastZ on the screen position mapped to the world), and the mouse events go to
// every enabled component of objects, in creation order, in this order within a frame:
//   1. button went down: onMouseDown on the object under the pointer, which becomes the pressed
//      object;
//      button went up: on the pressed object, onMouseUpAsButton when the pointer is over that same
//      object, then onMouseUp (wherever released); there is then no pressed object;
//      (when it went both up and down in the frame, in the order it happened);
//      button held, neither edge: onMouseDrag on the pressed object, over it or not;
//   2. the object under the pointer is the one of the last frame: onMouseOver on it;
//      otherwise onMouseExit on the last one, then onMouseEnter and onMouseOver on the new one.
// Inactive and destroyed objects hear nothing. A pressed object that is destroyed gets no drag or
// release; one that is only inactive for a while keeps its press.
//
// Until cameras arrive the screen is mapped to the world by a settable function, identity on x
// and y by default (an orthographic camera looking along +z).
#include <cstdint>
#include <functional>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/EventReceivers.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace platform::engine {

// The pointer as one frame sees it.
struct PointerFrame {
  Vector2 position{0, 0};  // screen position
  bool present = false;    // a pointer was injected
  bool held = false;       // the button is down
  bool wentDown = false;   // the button went down since the last frame
  bool wentUp = false;     // the button went up since the last frame
  bool upFirst = false;    // with both: it went up before it went down
};

class Pointer : public EngineSystem<Pointer> {
 public:
  static constexpr Stage kStage = Stage::Pointer;
  using ScreenToWorld = std::function<Vector2(Vector2 screen)>;
  ~Pointer();

  void setPointer(Vector2 screenPos, bool pressed);
  // What was injected last (the next frame's position and button).
  Vector2 injectedPosition() const { return position_; }
  bool injectedHeld() const { return held_; }
  // Null restores the identity mapping.
  void setScreenToWorld(ScreenToWorld fn);
  Vector2 screenToWorld(Vector2 screen) const;

  // The state of the current frame (taken on the first call of the frame).
  const PointerFrame& frame();

  // The object under the pointer after the last pointer stage, and the pressed object.
  SceneObject* hovered() const { return hovered_.get(); }
  SceneObject* pressed() const { return pressed_.get(); }

  // The pointer stage: the mouse events of this frame.
  void run();

 private:
  friend class EngineSystem<Pointer>;
  explicit Pointer(Engine& engine) : EngineSystem(engine) {}

  using Handler = void (Component::*)();
  void send(SceneObject* to, Handler handler, const char* event);
  void press(SceneObject* hit);
  void release(SceneObject* hit);

  // Injected since the frame was last taken.
  Vector2 position_{0, 0};
  bool present_ = false;
  bool held_ = false;
  bool wentDown_ = false;
  bool wentUp_ = false;

  PointerFrame frame_;
  int64_t frameTaken_ = -1;
  ScreenToWorld screenToWorld_;
  Ref<SceneObject> hovered_, pressed_;
  EventReceivers receivers_;
};

}  // namespace platform::engine
