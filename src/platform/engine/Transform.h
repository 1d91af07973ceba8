#pragma once
// The position, rotation and scale of a scene object, relative to its parent, and the ordered
// children. World values are computed from the parent chain.
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/ChildList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform::engine {

class SceneObject;

class Transform : public Component {
  SPINORA_CLASS(Transform)
 public:
  Transform();

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) { localRotation_ = q; }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 localEulerAngles() const;
  void setLocalEulerAngles(Vector3 degrees);

  Vector3 position() const;
  void setPosition(Vector3 world);
  Quaternion rotation() const;
  void setRotation(Quaternion world);
  Vector3 eulerAngles() const;
  void setEulerAngles(Vector3 degrees);
  // The world scale, ignoring rotation and shear.
  Vector3 lossyScale() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  Vector3 transformPoint(Vector3 local) const;
  Vector3 inverseTransformPoint(Vector3 world) const;
  // Turns a point given in the local space of `ancestor` (this transform or one above it) into
  // this transform's local space: bit for bit inverseTransformPoint of the point's world position,
  // for a caller that has `point` from ancestor.inverseTransformPoint. False, with `point` as it
  // was, when `ancestor` is not above this transform.
  bool inverseTransformPointFrom(const Transform& ancestor, Vector3& point) const {
    if (parent_ != &ancestor) return undoLevelsBelow(&ancestor, point);
    point = undoLocal(point);  // a child of `ancestor`, the common case, in registers
    return true;
  }

  // The deepest a hierarchy may be, a root being one level: what walks over children (activation,
  // destruction, cloning) may recurse through, whatever a script builds.
  static constexpr int kMaxDepth = 1000;

  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (null: the scene root), keeping its world placement when
  // keepWorld is set. Moving a detached object under a scene object brings it into that scene.
  // A move that would make the hierarchy deeper than kMaxDepth throws std::invalid_argument.
  void setParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* getChild(int index) const;  // null when out of range
  // A direct child by name, or a descendant by slash path ("a/b"); inactive ones too.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();
  bool isChildOf(const Transform* ancestor) const;
  const ChildList& children() const { return children_; }
  // Room for n children in all, for a caller about to add them (capacity only).
  void reserveChildren(size_t n) { children_.reserve(n); }

 protected:
  bool canDisable() const override { return false; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Scene;
  // Applies this level's inverse (translation, rotation and scale undone in turn) to a point in
  // the parent's space. By value: a point stored in parts and loaded whole at every level stalls.
  [[gnu::always_inline]] Vector3 undoLocal(Vector3 p) const {
    p -= localPosition_;
    if (localRotation_ != Quaternion(1, 0, 0, 0)) p = glm::inverse(localRotation_) * p;
    if (localScale_ != Vector3(1, 1, 1)) p /= localScale_;
    return p;
  }
  // Applies the inverses of the levels from `top` (exclusive; none: from the root) down to this
  // one; false, with `p` unchanged, when `top` is not above this transform.
  bool undoLevelsBelow(const Transform* top, Vector3& p) const;
  // World position, rotation and (lossy) scale.
  struct Placement {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
  };
  // A transform and its parents up to the root, listed by one walk up for the questions a move
  // asks of them (defined in Transform.cpp).
  class Chain;
  // The world placement and inverseTransformPoint of the chain's first transform, from its list.
  static Placement placementOf(const Chain& chain);
  static Vector3 undoChain(const Chain& chain, Vector3 p);
  // The list that holds this object: the parent's children or the scene's roots (null if none).
  ChildList* siblings() const;
  void detachFromSiblings();
  // Throws std::invalid_argument when this tree below `newParent`, whose chain has `above` levels,
  // would be deeper than kMaxDepth; `here` is this transform's own number of levels (read only
  // when it has children).
  void checkDepthBelow(const Transform& newParent, int above, int here) const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  ChildList children_;
};

// The transform of a UI object: a rectangle of a size around a pivot.
class RectTransform : public Transform {
  SPINORA_CLASS(RectTransform)
 public:
  Vector2 sizeDelta() const { return size_; }
  void setSizeDelta(Vector2 s) { size_ = s; }
  Vector2 pivot() const { return pivot_; }
  void setPivot(Vector2 p) { pivot_ = p; }
  Vector2 anchoredPosition() const { return {localPosition().x, localPosition().y}; }
  void setAnchoredPosition(Vector2 p) { setLocalPosition({p.x, p.y, localPosition().z}); }
  // The rectangle in local space: (-pivot * size, size).
  Rect rect() const;
  // The four corners in world space: bottom left, top left, top right, bottom right.
  std::vector<Vector3> worldCorners() const;
  void getWorldCorners(Vector3 out[4]) const;

 private:
  Vector2 size_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace platform::engine
