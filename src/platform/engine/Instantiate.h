#pragma once
// Cloning a tree of scene objects (a template, or an object of a scene).
//
// Every object is copied (name, active flag, local position, rotation and scale, the size and pivot
// of a rectangle transform) with every component, created as a default instance of its class and
// given the values of its stored fields. References that point inside the tree (to an object, a
// transform or a component, also inside lists, arrays and maps) are mapped to their clones; others
// are kept. Records are deep-copied, with the same mapping; a record reached twice is copied once.
// The clone root is named after the original with "(Clone)" appended and keeps the original's own
// active flag. The clone is built completely outside every scene and only then placed, so that its
// components' creation steps run with their fields set, in tree order.
#include <stdexcept>

#include "platform/engine/Object.h"

namespace platform::engine {

class SceneObject;
class Template;
class Transform;

// A tree that cannot be cloned (a component class without default instances, a destroyed
// original); nothing of the clone is placed.
class InstantiateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Clones `original` and places the clone under `parent`, keeping its local placement; with no
// parent, at the root of the running engine's active scene (the clone keeps the original's world
// placement), or outside every scene when no engine runs.
Ref<SceneObject> instantiate(const SceneObject& original, Transform* parent = nullptr);
Ref<SceneObject> instantiate(const Template& original, Transform* parent = nullptr);

// The class-wide operation "Instantiate" of Engine.SceneObject: a template or a scene object,
// optionally under a parent transform (none: the scene root).
namespace script {
Ref<SceneObject> instantiateObject(Ref<SceneObject> original);
Ref<SceneObject> instantiateObjectUnder(Ref<SceneObject> original, Ref<Transform> parent);
Ref<SceneObject> instantiateTemplate(Ref<Template> original);
Ref<SceneObject> instantiateTemplateUnder(Ref<Template> original, Ref<Transform> parent);
}  // namespace script

}  // namespace platform::engine
