#pragma once
// A loaded scene: a name and its ordered root objects.
#include <string>
#include <vector>

#include "platform/engine/ChildList.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class SceneObject;

class Scene : public Object {
 public:
  explicit Scene(std::string name) : Object(std::move(name)) {}
  const ChildList& roots() const { return roots_; }
  // Makes a detached object a root of this scene; its components come alive.
  void addRoot(const Ref<SceneObject>& obj);

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Engine;
  ChildList roots_;
};

}  // namespace platform::engine
