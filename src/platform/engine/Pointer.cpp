/*
 * Turns injected pointer states into mouse events on scene objects. Button edges collect between
 * frames, are taken and cleared once per frame, and then drive press, release and drag before the
 * hover events. The hovered and pressed objects carry over between frames as strong references.
 */
#include "platform/engine/Pointer.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

Pointer::~Pointer() = default;

void Pointer::setPointer(Vector2 screenPos, bool pressed) {
  position_ = screenPos;
  present_ = true;
  // Only a change of state is an edge, so repeated injections add nothing. A press and release
  // between two frames leave both flags set and held_ false.
  if (pressed != held_) {
    (pressed ? wentDown_ : wentUp_) = true;
    held_ = pressed;
  }
}

void Pointer::setScreenToWorld(ScreenToWorld fn) {
  screenToWorld_ = std::move(fn);
}

Vector2 Pointer::screenToWorld(Vector2 screen) const {
  return screenToWorld_ ? screenToWorld_(screen) : screen;
}

const PointerFrame& Pointer::frame() {
  const int64_t now = engine().time().frameCount;
  if (frameTaken_ != now) {
    frameTaken_ = now;
    // With both edges, the first one undid the state the last frame saw.
    const bool upFirst = frame_.held && wentDown_ && wentUp_;
    // Later calls in the same frame return this copy, so an injection made meanwhile shows only in
    // the next frame.
    frame_ = PointerFrame{position_, present_, held_, wentDown_, wentUp_, upFirst};
    wentDown_ = false;
    wentUp_ = false;
  }
  return frame_;
}

void Pointer::send(SceneObject* to, Handler handler, const char* event) {
  receivers_.forEach(to,
                     [&](Component& c) { Engine::guarded(&c, event, [&] { (c.*handler)(); }); });
}

void Pointer::press(SceneObject* hit) {
  pressed_ = hit;
  send(hit, &Component::onMouseDown, "onMouseDown");
}

void Pointer::release(SceneObject* hit) {
  if (!pressed_) return;
  // The pressed object is taken out before any handler runs, so handlers already see none, and the
  // local reference keeps it valid through both sends.
  const Ref<SceneObject> was = std::move(pressed_);
  pressed_ = nullptr;
  if (hit == was.get()) send(hit, &Component::onMouseUpAsButton, "onMouseUpAsButton");
  send(was.get(), &Component::onMouseUp, "onMouseUp");
}

void Pointer::run() {
  const PointerFrame f = frame();
  Ref<SceneObject> hit;
  if (f.present) {
    if (Physics* physics = Physics::find())
      hit = physics->raycastZ(screenToWorld(f.position)).sceneObject;
  }

  if (f.wentDown && f.wentUp) {
    if (f.upFirst) {
      release(hit.get());
      press(hit.get());
    } else {
      press(hit.get());
      release(hit.get());
    }
  } else if (f.wentDown) {
    press(hit.get());
  } else if (f.wentUp) {
    release(hit.get());
  } else if (f.held && pressed_) {
    // Holds the object while its handlers run, even if pressed_ changes meanwhile.
    const Ref<SceneObject> dragged = pressed_;
    send(dragged.get(), &Component::onMouseDrag, "onMouseDrag");
  }

  if (hit == hovered_) {
    send(hit.get(), &Component::onMouseOver, "onMouseOver");
  } else {
    const Ref<SceneObject> left = std::move(hovered_);
    // Updated before the sends, so a handler that asks for the hovered object gets the new one.
    hovered_ = hit;
    send(left.get(), &Component::onMouseExit, "onMouseExit");
    send(hit.get(), &Component::onMouseEnter, "onMouseEnter");
    send(hit.get(), &Component::onMouseOver, "onMouseOver");
  }
}

}  // namespace platform::engine
