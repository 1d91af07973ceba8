/*
 * Wraps a detached object tree and owns it only as long as it stays detached. The constructor
 * rejects a missing or placed root, and the destructor repeats the scene and parent test before it
 * destroys anything.
 */
#include "platform/engine/Template.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

namespace {
const Ref<SceneObject>& checkedRoot(const Ref<SceneObject>& root) {
  if (!alive(root)) throw std::invalid_argument("a template needs a root object");
  if (root->scene() || root->transform().parent())
    throw std::invalid_argument(
        "the root of a template must be outside every scene and have no "
        "parent; '" +
        root->name() + "' is placed");
  return root;
}
}  // namespace

// The check runs in the base initializer, before the name is read, so a bad root throws before any
// member exists and the destructor can rely on root_.
Template::Template(Ref<SceneObject> root) : Object(checkedRoot(root)->name()), root_(root) {}

Template::~Template() {
  if (!root_->scene() && !root_->transform().parent()) root_->destroyDetached();
}

namespace {
std::string nameOf(Template& t) {
  return t.name();
}
}  // namespace

const ClassDesc& Template::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Template>("Engine.Template")
          .describe("A tree of scene objects outside every scene, to be instantiated.")
          .property<&nameOf, nullptr>("name")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Template);

}  // namespace platform::engine
