/*
 * Puts a detached object tree into a scene: the root list takes it first, then the scene pointer
 * spreads down the tree, and activation comes last.
 */
#include "platform/engine/Scene.h"

#include <stdexcept>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

void Scene::addRoot(const Ref<SceneObject>& obj) {
  if (!alive(obj)) throw std::invalid_argument("no object to add to scene '" + name() + "'");
  if (obj->scene() || obj->transform().parent())
    throw std::logic_error("'" + obj->name() + "' is already placed");
  roots_.push_back(obj);
  obj->setScene(this);
  obj->refreshActivation();
}

}  // namespace platform::engine
