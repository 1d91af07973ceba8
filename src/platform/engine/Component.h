#pragma once
// A component: a piece of behaviour attached to one scene object. Its lifecycle entry points are
// the virtual functions below; the engine calls them (see Engine.h for the order within a frame).
//
// Invariants: a component is "awoken" once its creation step ran; it is "live" (enabledCalled)
// between an enabling and the matching disabling, which requires it to be enabled and its object to
// be active in a scene; its before-first-frame step runs once, in the first frame tick in which it
// is live.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/engine/BroadcastScope.h"
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Collision;
class Task;

// Per-frame phases a component takes part in; found from the overrides of its class.
enum ComponentEvents : uint32_t {
  kEventUpdate = 1u << 0,
  kEventFixedUpdate = 1u << 1,
  kEventLateUpdate = 1u << 2,
  kEventAnimationApply = 1u << 3,
};

class Component : public Object {
  SPINORA_CLASS(Component)
 public:
  Component();
  ~Component() override;

  SceneObject* sceneObject() const { return sceneObject_; }
  Transform* transform() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, attached to an object that is active in a scene, and its enabling has run.
  bool isActiveAndEnabled() const { return enabledCalled_; }

  // Frame tasks and timed repeating calls owned by this component.
  void startTask(Task task);
  void stopAllTasks();
  // Calls fn after `first` seconds, then every `period` seconds (period <= 0: once). Returns an id.
  int invokeRepeating(std::function<void()> fn, float first, float period);
  void cancelInvoke(int id);
  void cancelAllInvokes();

  // Lifecycle entry points.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void animationApply() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationFocus(bool /*focused*/) {}
  // Contacts and triggers of 3D colliders on this object.
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  // The pointer over this object's collider.
  virtual void onMouseEnter() {}
  virtual void onMouseOver() {}
  virtual void onMouseDown() {}
  virtual void onMouseDrag() {}
  virtual void onMouseUp() {}
  virtual void onMouseExit() {}
  virtual void onMouseUpAsButton() {}

  // A text naming the component for log lines: "Class on 'object'".
  std::string describe() const;
  uint64_t creationOrder() const { return seq_; }
  uint32_t eventMask() const { return eventMask_; }
  bool started() const { return started_; }
  // The bracket the engine puts around its phase calls to this component and to the components
  // next to it in the phase that share it; none by default. Fixed for the component's class.
  virtual const BroadcastScope* broadcastScope() const { return nullptr; }

 protected:
  // Components that cannot be switched off (transforms) refuse setEnabled(false).
  virtual bool canDisable() const { return true; }

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* sceneObject_ = nullptr;  // null once destroyed
  uint64_t seq_ = 0;
  uint32_t eventMask_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool registered_ = false;  // known to the engine (its object is in a scene)
  size_t registeredAt_ = 0;  // while registered: the place in the engine's list of components
};

// The per-frame phases a component class overrides. An inherited function's pointer has the type
// of the class that declares it, so a class that does not override `update` yields
// `void (Component::*)()`.
template <class T>
constexpr uint32_t eventMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kEventUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
    m |= kEventFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
    m |= kEventLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::animationApply), void (Component::*)()>)
    m |= kEventAnimationApply;
  return m;
}

}  // namespace platform::engine
