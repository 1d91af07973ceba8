#pragma once
// A template: a tree of scene objects held outside every scene (loaded from a template file of a
// bundle, or built in code from detached objects). Its objects receive no events; instantiating
// it (Instantiate.h) clones the tree into a scene.
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

class Template : public Object {
  SPINORA_CLASS(Template)
 public:
  // Takes a detached root (no scene, no parent); the template is named after it.
  explicit Template(Ref<SceneObject> root);
  // Destroys the tree without events, unless someone moved the root into a scene meanwhile.
  ~Template() override;

  SceneObject& root() const { return *root_; }

 private:
  Ref<SceneObject> root_;
};

}  // namespace platform::engine
