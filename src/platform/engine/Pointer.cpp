#include "platform/engine/Pointer.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

Pointer::~Pointer() = default;

void Pointer::setPointer(Vector2 screenPos, bool pressed) {
  position_ = screenPos;
  present_ = true;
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
    const Ref<SceneObject> dragged = pressed_;
    send(dragged.get(), &Component::onMouseDrag, "onMouseDrag");
  }

  if (hit == hovered_) {
    send(hit.get(), &Component::onMouseOver, "onMouseOver");
  } else {
    const Ref<SceneObject> left = std::move(hovered_);
    hovered_ = hit;
    send(left.get(), &Component::onMouseExit, "onMouseExit");
    send(hit.get(), &Component::onMouseEnter, "onMouseEnter");
    send(hit.get(), &Component::onMouseOver, "onMouseOver");
  }
}

// ---- Input
// ----------------------------------------------------------------------------------------

namespace {
const PointerFrame* currentFrame() {
  Pointer* p = Pointer::find();
  return p ? &p->frame() : nullptr;
}

bool isPointerButton(const char* op, int32_t button) {
  if (button < 0 || button > 6)
    throw std::invalid_argument(std::string("Input.") + op + ": no mouse button " +
                                std::to_string(button));
  return button == 0;
}
}  // namespace

void Input::setPointer(Vector2 screenPos, bool pressed) {
  Engine* e = Engine::current();
  if (!e) throw std::logic_error("Input.setPointer: no engine is running");
  Pointer::of(*e).setPointer(screenPos, pressed);
}

Vector3 Input::mousePosition() {
  const PointerFrame* f = currentFrame();
  return f ? Vector3(f->position, 0) : Vector3(0, 0, 0);
}

bool Input::GetMouseButton(int32_t button) {
  const PointerFrame* f = isPointerButton("GetMouseButton", button) ? currentFrame() : nullptr;
  return f && f->held;
}

bool Input::GetMouseButtonDown(int32_t button) {
  const PointerFrame* f = isPointerButton("GetMouseButtonDown", button) ? currentFrame() : nullptr;
  return f && f->wentDown;
}

bool Input::GetMouseButtonUp(int32_t button) {
  const PointerFrame* f = isPointerButton("GetMouseButtonUp", button) ? currentFrame() : nullptr;
  return f && f->wentUp;
}

const ClassDesc& Input::staticClass() {
  static const ClassDesc d = ClassBuilder<Input>("Engine.Input", ClassRole::Static)
                                 .describe("The pointer and keys of this frame.")
                                 .noDefault()
                                 .staticProperty<&Input::mousePosition, nullptr>("mousePosition")
                                 .staticMethod<&Input::GetMouseButton>("GetMouseButton")
                                 .staticMethod<&Input::GetMouseButtonDown>("GetMouseButtonDown")
                                 .staticMethod<&Input::GetMouseButtonUp>("GetMouseButtonUp")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Input);

}  // namespace platform::engine
