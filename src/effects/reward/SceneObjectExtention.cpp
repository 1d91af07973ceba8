/*
 * Searches the transforms below a parent by name and requests the destruction of its direct
 * children, then adds both operations to the script description of Transform through thin
 * wrappers.
 */
#include "effects/reward/SceneObjectExtention.h"

#include <stdexcept>

#include "platform/engine/ClassExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using platform::engine::Ref;
using platform::engine::Transform;

Transform* SceneObjectExtention::FindDeepChild(Transform& aParent, std::string_view aName) {
  // With children A and B and no direct match, all of A's subtree is searched first, so a match
  // deep under A beats a direct child of B.
  if (Transform* direct = aParent.find(aName)) return direct;
  for (const auto& child : aParent.children())
    if (Transform* found = FindDeepChild(child->transform(), aName)) return found;
  return nullptr;
}

void SceneObjectExtention::DestroyAllChildren(Transform& aParent) {
  platform::engine::Engine* engine = platform::engine::Engine::current();
  if (!engine) throw std::logic_error("DestroyAllChildren: no engine is running");
  // Destruction waits for the end of the frame, so the list of children does not change here.
  for (const auto& child : aParent.children()) engine->destroy(child.get());
}

namespace {
// Wraps the raw pointer in a Ref for the script binding; a failed search passes null on.
Ref<Transform> findDeepChild(Transform& aParent, std::string_view aName) {
  return Ref<Transform>(SceneObjectExtention::FindDeepChild(aParent, aName));
}
void destroyAllChildren(Transform& aParent) {
  SceneObjectExtention::DestroyAllChildren(aParent);
}
}  // namespace

SPINORA_EXTEND_CLASS(Transform, [](platform::engine::ClassBuilder<Transform>& b) {
  b.method<&findDeepChild>("FindDeepChild").method<&destroyAllChildren>("DestroyAllChildren");
});
