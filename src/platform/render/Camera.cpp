#include "platform/render/Camera.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"

namespace platform::render {

Camera* Camera::main() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return nullptr;
  // Asked for when objects are set up, not per frame: a scan of the live components is enough.
  Camera* found = nullptr;
  e->forEachLiveComponent([&](engine::Component& c) {
    if (found) return;
    if (auto* cam = dynamic_cast<Camera*>(&c); cam && cam->isMain) found = cam;
  });
  return found;
}

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

namespace {
engine::Ref<Camera> mainCamera() {
  return engine::Ref<Camera>(Camera::main());
}
}  // namespace

const engine::ClassDesc& Camera::staticClass() {
  using namespace engine;
  static const ClassDesc d = ClassBuilder<Camera>("Engine.Camera")
                                 .base<Component>()
                                 .field<&Camera::orthographic>("orthographic", kStored)
                                 .field<&Camera::orthographicSize>("orthographicSize", kStored)
                                 .field<&Camera::depth>("depth", kStored)
                                 .field<&Camera::isMain>("isMain", kStored)
                                 .field<&Camera::aspect_>("aspect", kStored | kHidden)
                                 .property<&Camera::aspect, &Camera::setAspect>("aspect")
                                 .method<&Camera::resetAspect>("ResetAspect")
                                 .staticProperty<&mainCamera, nullptr>("main")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Camera);

}  // namespace platform::render
