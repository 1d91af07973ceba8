#include "platform/engine/Transform.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

SceneObject* findChildPath(const ChildList& children, std::string_view path);

Transform::Transform() = default;

Vector3 Transform::localEulerAngles() const {
  return quaternionToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(Vector3 degrees) {
  localRotation_ = eulerToQuaternion(degrees);
}

// Every walk over the parents below is a loop: a chain of parents may be as deep as a script
// makes it.

namespace {
glm::mat4 localMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::toMat4(rotation) *
         glm::scale(glm::mat4(1.0f), scale);
}
}  // namespace

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = localMatrix(localPosition_, localRotation_, localScale_);
  for (const Transform* p = parent_; p; p = p->parent_)
    m = localMatrix(p->localPosition_, p->localRotation_, p->localScale_) * m;
  return m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

// Points are carried through each level's scale, rotation and translation in turn: the same
// result as the matrices, without building them.
// Identity rotations and unit scales, the common case, skip their arithmetic.
Vector3 Transform::transformPoint(Vector3 local) const {
  Vector3 p = local;
  for (const Transform* t = this; t; t = t->parent_) {
    if (t->localScale_ != Vector3(1, 1, 1)) p *= t->localScale_;
    if (t->localRotation_ != Quaternion(1, 0, 0, 0)) p = t->localRotation_ * p;
    p += t->localPosition_;
  }
  return p;
}

// The top level's inverse applies first, so the chain is walked up once to list it, then down.
bool Transform::undoLevelsBelow(const Transform* top, Vector3& p) const {
  constexpr size_t kInline = 32;
  std::array<const Transform*, kInline> near;  // only the entries below `depth` are read
  std::vector<const Transform*> far;
  size_t depth = 0;
  const Transform* t = this;
  for (; t && t != top; t = t->parent_, ++depth) {
    if (depth < kInline)
      near[depth] = t;
    else
      far.push_back(t);
  }
  if (t != top) return false;
  // On a copy: stores to the caller's vector and loads back of another width would stall.
  Vector3 q = p;
  for (size_t i = depth; i-- > 0;) q = (i < kInline ? near[i] : far[i - kInline])->undoLocal(q);
  p = q;
  return true;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
  undoLevelsBelow(nullptr, world);
  return world;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::setRotation(Quaternion world) {
  // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
  // products do not commute.
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::eulerAngles() const {
  return quaternionToEuler(rotation());
}
void Transform::setEulerAngles(Vector3 degrees) {
  setRotation(eulerToQuaternion(degrees));
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = p->localScale_ * s;
  return s;
}

ChildList* Transform::siblings() const {
  if (parent_) return &parent_->children_;
  Scene* scene = sceneObject() ? sceneObject()->scene() : nullptr;
  return scene ? &scene->roots_ : nullptr;
}

void Transform::detachFromSiblings() {
  if (auto* list = siblings())
    if (const size_t i = list->indexOf(sceneObject()); i != ChildList::npos) list->erase(i);
  parent_ = nullptr;
}

// Counts the object itself as its own child, which setParent relies on to refuse an object as its
// own parent. A null ancestor gives false.
bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

class Transform::Chain {
 public:
  explicit Chain(const Transform* t) {
    for (; t; t = t->parent_) {
      if (size_ < kInline)
        near_[size_] = t;
      else
        far_.push_back(t);
      ++size_;
    }
  }
  size_t size() const { return size_; }
  const Transform* operator[](size_t i) const { return i < kInline ? near_[i] : far_[i - kInline]; }
  bool contains(const Transform* t) const {
    for (size_t i = 0; i < size_; ++i)
      if ((*this)[i] == t) return true;
    return false;
  }

 private:
  static constexpr size_t kInline = 32;
  std::array<const Transform*, kInline> near_;  // only the entries below size_ are read
  std::vector<const Transform*> far_;
  size_t size_ = 0;
};

// One step per level, from the transform up. Inline here, its only user, so that the
// result stays in registers (returned through memory, it is stored in parts and loaded whole,
// which stalls).
[[gnu::always_inline]] inline Transform::Placement Transform::placementOf(const Chain& chain) {
  if (chain.size() == 0) return {};
  const Transform& t = *chain[0];
  Placement w{t.localPosition_, t.localRotation_, t.localScale_};
  for (size_t i = 1; i < chain.size(); ++i) {
    const Transform* p = chain[i];
    Vector3 pos = w.position;
    if (p->localScale_ != Vector3(1, 1, 1)) pos *= p->localScale_;
    if (p->localRotation_ != Quaternion(1, 0, 0, 0)) {
      pos = p->localRotation_ * pos;
      w.rotation = p->localRotation_ * w.rotation;
    }
    w.position = pos + p->localPosition_;
    w.scale *= p->localScale_;
  }
  return w;
}

// The same steps, in the same order, as undoLevelsBelow(nullptr, p): the root's inverse first.
[[gnu::always_inline]] inline Vector3 Transform::undoChain(const Chain& chain, Vector3 p) {
  for (size_t i = chain.size(); i-- > 0;) p = chain[i]->undoLocal(p);
  return p;
}

namespace {
// Levels of the tree below t, t included, or more than `most` when it is deeper than that. A
// walk with a stack of its own, without recursion; the stack is kept between calls, so that a
// reparenting allocates nothing once it has grown.
int levelsBelow(const Transform& t, int most) {
  struct Step {
    const Transform* t;
    int level;
  };
  thread_local std::vector<Step> todo;
  todo.clear();
  todo.push_back({&t, 1});
  int deepest = 0;
  while (!todo.empty()) {
    const Step s = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, s.level);
    if (deepest > most) return deepest;
    for (const auto& child : s.t->children()) todo.push_back({&child->transform(), s.level + 1});
  }
  return deepest;
}
}  // namespace

void Transform::checkDepthBelow(const Transform& newParent, int above, int here) const {
  // Leaves, the common case, need no walk below. Nor does a move that puts this object no deeper
  // than it is: every object is at most kMaxDepth levels deep, so nothing below it can then pass
  // the limit.
  if (children_.empty() ? above + 1 <= kMaxDepth : above + 1 <= here) return;
  // A parent of leaves (a pooled symbol and its parts) is two levels deep, without the walk.
  const bool leavesBelow = std::all_of(children_.begin(), children_.end(), [](const auto& child) {
    return child->transform().children_.empty();
  });
  if (above + (leavesBelow ? 2 : levelsBelow(*this, kMaxDepth - above)) > kMaxDepth)
    throw std::invalid_argument("cannot move '" + sceneObject()->name() + "' below '" +
                                newParent.sceneObject()->name() +
                                "': the hierarchy would be more than the limit of " +
                                std::to_string(kMaxDepth) + " levels deep");
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
  SceneObject* self = sceneObject();
  if (!self || self->destroyed()) throw std::logic_error("SetParent on a destroyed object");
  if (newParent == parent_) return;
  // One walk up the new parents answers whether this object is among them, how deep they are, and
  // (with the walk up from this object) the world placement to keep. Moving this object changes
  // none of those transforms, so the lists stay valid through the move.
  const Chain above(newParent);
  const Chain here(keepWorld || (newParent && !children_.empty()) ? this : nullptr);
  if (newParent && above.contains(this))
    throw std::invalid_argument("cannot move '" + self->name() + "' below itself");
  if (newParent)
    checkDepthBelow(*newParent, static_cast<int>(above.size()), static_cast<int>(here.size()));
  if (newParent && (!newParent->sceneObject() || newParent->sceneObject()->destroyed()))
    throw std::invalid_argument("cannot move '" + self->name() + "' below a destroyed object");
  Scene* newScene = newParent ? newParent->sceneObject()->scene() : self->scene();
  if (self->scene() && !newScene)
    throw std::invalid_argument("cannot move scene object '" + self->name() + "' into a template");

  const Placement world = keepWorld ? placementOf(here) : Placement{};
  const bool wasActive = self->activeInHierarchy();
  Ref<SceneObject> keep(self);
  detachFromSiblings();
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(keep);
  else if (newScene)
    newScene->roots_.push_back(keep);
  if (keepWorld) {
    if (!parent_) {
      localPosition_ = world.position;
      localRotation_ = world.rotation;
      localScale_ = world.scale;
    } else {
      const Placement p = placementOf(above);
      localPosition_ = undoChain(above, world.position);
      localRotation_ = p.rotation == Quaternion(1, 0, 0, 0)
                           ? world.rotation
                           : glm::inverse(p.rotation) * world.rotation;
      localScale_ = Vector3(p.scale.x != 0 ? world.scale.x / p.scale.x : 0,
                            p.scale.y != 0 ? world.scale.y / p.scale.y : 0,
                            p.scale.z != 0 ? world.scale.z / p.scale.z : 0);
    }
  }
  const bool sceneChanged = newScene != self->scene();
  if (sceneChanged) self->setScene(newScene);
  // Activation can only change when the scene or the active state of the new parents does.
  const bool nowActive =
      self->activeSelf() && (!parent_ || parent_->sceneObject()->activeInHierarchy());
  if (sceneChanged || nowActive != wasActive) self->refreshActivation();
}

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &children_[static_cast<size_t>(index)]->transform();
}

Transform* Transform::find(std::string_view path) const {
  if (path.empty()) return nullptr;
  SceneObject* found = findChildPath(children_, path);
  return found ? &found->transform() : nullptr;
}

int Transform::siblingIndex() const {
  const auto* list = siblings();
  if (!list) return 0;
  const size_t i = list->indexOf(sceneObject());
  return i == ChildList::npos ? 0 : static_cast<int>(i);
}

void Transform::setSiblingIndex(int index) {
  auto* list = siblings();
  if (!list) return;
  const int from = siblingIndex();
  const int last = static_cast<int>(list->size()) - 1;
  const int to = std::clamp(index, 0, last);
  if (from == to) return;
  Ref<SceneObject> keep = (*list)[static_cast<size_t>(from)];
  list->erase(static_cast<size_t>(from));
  list->insert(static_cast<size_t>(to), keep);
}

void Transform::setAsLastSibling() {
  // The large index is clamped to the last place.
  setSiblingIndex(1 << 30);
}
void Transform::setAsFirstSibling() {
  setSiblingIndex(0);
}

Rect RectTransform::rect() const {
  // The pivot is the local origin, so the lower left corner lies at minus pivot times size: 100 by
  // 100 with pivot 0.5, 0.5 starts at -50, -50.
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

void RectTransform::getWorldCorners(Vector3 out[4]) const {
  const Rect r = rect();
  // One matrix serves all four corners, so the parent chain is walked once.
  const glm::mat4 m = localToWorldMatrix();
  const Vector3 local[4] = {
      {r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
  for (int i = 0; i < 4; ++i) out[i] = Vector3(m * glm::vec4(local[i], 1.0f));
}

std::vector<Vector3> RectTransform::worldCorners() const {
  Vector3 c[4];
  getWorldCorners(c);
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace platform::engine

#include "platform/engine/ClassBuilder.h"

namespace platform::engine {

namespace {
Ref<Transform> parentOf(Transform& t) {
  return Ref<Transform>(t.parent());
}
// Serves both as the setter of the parent property and as the short form of SetParent; an empty
// reference moves the object to the top level.
void setParentKeepingWorld(Transform& t, const Ref<Transform>& p) {
  t.setParent(p.get(), true);
}
void setParentOf(Transform& t, const Ref<Transform>& p, bool keepWorld) {
  t.setParent(p.get(), keepWorld);
}
Ref<Transform> childAt(Transform& t, int32_t i) {
  Transform* c = t.getChild(i);
  if (!c)
    throw std::out_of_range("GetChild: index " + std::to_string(i) + " is out of range (" +
                            std::to_string(t.childCount()) + " children)");
  return Ref<Transform>(c);
}
Ref<Transform> findBelow(Transform& t, std::string_view name) {
  return Ref<Transform>(t.find(name));
}
int32_t siblingIndexOf(Transform& t) {
  return t.siblingIndex();
}
void setSiblingIndexOf(Transform& t, int32_t i) {
  t.setSiblingIndex(i);
}
}  // namespace

const ClassDesc& Transform::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Transform>("Engine.Transform")
          .describe("Position, rotation, scale and place in the hierarchy of a scene object.")
          .base<Component>()
          .noDefault()
          .property<&Transform::localPosition, &Transform::setLocalPosition>("localPosition")
          .property<&Transform::position, &Transform::setPosition>("position")
          .property<&Transform::localRotation, &Transform::setLocalRotation>("localRotation")
          .property<&Transform::rotation, &Transform::setRotation>("rotation")
          .property<&Transform::localEulerAngles, &Transform::setLocalEulerAngles>(
              "localEulerAngles")
          .property<&Transform::eulerAngles, &Transform::setEulerAngles>("eulerAngles")
          .property<&Transform::localScale, &Transform::setLocalScale>("localScale")
          .property<&Transform::lossyScale, nullptr>("lossyScale")
          .property<&Transform::childCount, nullptr>("childCount")
          .property<&parentOf, &setParentKeepingWorld>("parent")
          .method<&setParentKeepingWorld>("SetParent")
          .method<&setParentOf>("SetParent")
          .method<&childAt>("GetChild")
          .method<&findBelow>("Find")
          .method<&siblingIndexOf>("GetSiblingIndex")
          .method<&setSiblingIndexOf>("SetSiblingIndex")
          .method<&Transform::setAsLastSibling>("SetAsLastSibling")
          .method<&Transform::setAsFirstSibling>("SetAsFirstSibling")
          .method<&Transform::transformPoint>("TransformPoint")
          .method<&Transform::inverseTransformPoint>("InverseTransformPoint")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Transform);

const ClassDesc& RectTransform::staticClass() {
  static const ClassDesc d =
      ClassBuilder<RectTransform>("Engine.RectTransform")
          .describe("The transform of a UI object: a rectangle with anchors and pivot.")
          .base<Transform>()
          .noDefault()
          .property<&RectTransform::sizeDelta, &RectTransform::setSizeDelta>("sizeDelta")
          .property<&RectTransform::pivot, &RectTransform::setPivot>("pivot")
          .property<&RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition>(
              "anchoredPosition")
          .property<&RectTransform::rect, nullptr>("rect")
          .method<&RectTransform::worldCorners>("GetWorldCorners")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(RectTransform);

}  // namespace platform::engine
