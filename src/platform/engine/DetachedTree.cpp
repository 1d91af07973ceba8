// SceneObject::destroyDetached: the end of a tree that never entered a scene.
#include <stdexcept>

#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredFields.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

void SceneObject::destroyDetached() {
  if (destroyed()) return;
  if (scene_)
    throw std::logic_error("'" + name() + "' is in a scene; destroy it through the engine");
  Ref<SceneObject> keep(this);
  std::vector<Ref<SceneObject>> subtree{keep};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (const auto& child : subtree[i]->transform_->children_) subtree.push_back(child);
  transform_->detachFromSiblings();  // from a detached parent, if any
  dismantle(subtree);
}

void SceneObject::dismantle(const std::vector<Ref<SceneObject>>& subtree) {
  for (const auto& o : subtree) {
    for (auto& c : o->components_) {
      c->markDestroyed();
      // Components that refer to each other would otherwise keep each other alive.
      if (c.get() != o->transform_.get()) {
        clearObjectReferences(*c);
        c->sceneObject_ = nullptr;
      }
    }
    o->components_.clear();
    o->components_.push_back(o->transform_);
    o->live_ = false;
    o->markDestroyed();
  }
  for (const auto& o : subtree) {
    o->transform_->children_.clear();
    o->transform_->parent_ = nullptr;
  }
}

}  // namespace platform::engine
