#pragma once
// A scene object: a name, an active flag of its own, exactly one transform (a UI rectangle
// transform for UI objects) and an ordered list of components. An object lives in a scene, or
// outside every scene as part of a template (where it receives no events).
//
// Ownership: a scene owns its root objects, a transform owns its children's objects, an object owns
// its components. Back pointers (component to object, transform to parent) are plain pointers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class Scene;
class Transform;

class SceneObject : public Object {
  SPINORA_CLASS(SceneObject)
 public:
  // A new object at the root of the current engine's active scene (outside every scene when no
  // engine runs).
  static Ref<SceneObject> create(std::string name = "New Object", bool rectTransform = false);
  // A new object outside every scene (a part of a template).
  static Ref<SceneObject> createDetached(std::string name = "New Object",
                                         bool rectTransform = false);
  ~SceneObject() override;

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Active in a scene: its components receive events.
  bool live() const { return live_; }
  void setActive(bool active);

  // Attaches a new component; its creation step runs at once when the object is active in a scene.
  // Adding a component first adds the components its class (or a base) requires and the object
  // lacks (ClassDesc::requiredComponents). Scene files and cloning attach exactly what they list.
  template <class T>
  Ref<T> addComponent() {
    addRequiredComponents(T::staticClass());
    Ref<T> c(new T());
    attach(c, eventMaskOf<T>());
    return c;
  }
  // Attaches a component of a described class (null when the class has no default instances).
  Ref<Component> addComponent(const ClassDesc& cls);
  void addRequiredComponents(const ClassDesc& cls);
  // Attaches an already created component (the scene loader and cloning use this).
  void attach(const Ref<Component>& c, uint32_t eventMask);

  const std::vector<Ref<Component>>& components() const { return components_; }
  Component* getComponent(const ClassDesc& cls) const;
  std::vector<Ref<Component>> getComponents(const ClassDesc& cls) const;
  std::vector<Ref<Component>> getComponentsInChildren(const ClassDesc& cls,
                                                      bool includeInactive) const;
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }

  // Finds an object by slash path from the scene roots ("Board/Reels/Reel1"); finds inactive
  // objects too. A leading "/" is allowed.
  static SceneObject* find(std::string_view path);

  // Destroys an object outside every scene, with its subtree, at once and without events (a
  // template that goes away, a refused scene file): components are marked destroyed and released,
  // and references between the parts are let go so that none keeps another alive.
  void destroyDetached();

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  SceneObject(std::string name, bool rectTransform);

  // Recomputes activeInHierarchy for this subtree and runs enabling/disabling where it changed.
  void refreshActivation();
  // The same, told the parent's activeInHierarchy (true for a root) by a caller that has it.
  void refreshActivation(bool parentActive);
  void setScene(Scene* scene);
  // Marks every object of a detached subtree and its components destroyed and lets go of the
  // references between them (the last step of every destruction of a tree).
  static void dismantle(const std::vector<Ref<SceneObject>>& subtree);

  Ref<Transform> transform_;
  std::vector<Ref<Component>> components_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;  // in a scene and active in the hierarchy, as last propagated
  bool destroying_ = false;
  bool destroyQueued_ = false;  // waits in the engine's destruction queue
};

}  // namespace platform::engine
