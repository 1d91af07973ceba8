#pragma once
// Contacts and triggers of 3D colliders, and the collider queries of the pointer.
//
// There are no rigid bodies: after every fixed step (the engine's physics stage) each pair of
// enabled 3D colliders on live objects is tested for overlap, except pairs on the same object.
// Touching counts as overlapping. A pair where either collider is a trigger reports trigger
// events, any other pair collision events:
//   - enter on the first step of overlap, stay on each following step of overlap, exit on the
//     first step on which they no longer overlap, or one of them is disabled, destroyed or its
//     object inactive (also when one of them stops or starts being a trigger: exit of the old
//     kind, then enter of the new);
//   - each event goes to every enabled component of each of the two live objects, in creation
//     order: first the object of the earlier-created collider, then the other; each side gets the
//     other side's collider (triggers) or a Collision record describing the other side;
//   - pairs are reported in the creation order of their colliders (the earlier-created collider of
//     each pair first), exits and enters in that same sequence.
// The system is created by the first collider that is enabled and lives as long as the engine.
#include <cstdint>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/EventReceivers.h"
#include "platform/engine/Object.h"

namespace platform::engine {

// What one side of a collision learns about the other.
struct Collision : public Object {
  SPINORA_CLASS(Collision)
 public:
  Ref<Collider> collider;        // the other collider
  Ref<SceneObject> sceneObject;  // its object
  Ref<Transform> transform;      // its object's transform
  // The other collider's velocity minus this one's, measured from the motion of their centres
  // over the last physics step (zero for a collider that was not there the step before).
  Vector3 relativeVelocity{0, 0, 0};
  // A world point where the two shapes touch (exit: the point of the last step in contact).
  Vector3 contactPoint{0, 0, 0};
};

// The front-most collider under a world point, seen along +z (smallest z first).
struct PointerHit {
  Component* collider = nullptr;  // a Collider or a Collider2D
  SceneObject* sceneObject = nullptr;
  float z = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics : public EngineSystem<Physics> {
 public:
  static constexpr Stage kStage = Stage::Physics;
  ~Physics();

  // One contact pass: every pair is tested, then the events of this step are delivered.
  void step();
  void run() { step(); }

  // The front-most enabled collider, 3D or 2D, hit by the ray along +z through the world point
  // (x, y). On equal z the later-created collider wins.
  PointerHit raycastZ(Vector2 xy) const;

  // Registered colliders, in creation order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<Collider2D*>& colliders2D() const { return colliders2D_; }
  // Pairs in contact (either kind) after the last step.
  size_t contactCount() const { return previous_.size(); }

  void add(Collider& c);
  void remove(Collider& c);
  void add(Collider2D& c);
  void remove(Collider2D& c);

 private:
  friend class EngineSystem<Physics>;
  explicit Physics(Engine& engine) : EngineSystem(engine) {}

  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Body {
    Collider* collider;
    Collider::WorldShape shape;
  };
  struct Contact {
    Ref<Collider> a, b;  // a was created before b
    Ref<SceneObject> objectA, objectB;
    uint64_t seqA = 0, seqB = 0;
    bool trigger = false;
    Vector3 point{0, 0, 0};
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  };
  struct Event {
    Phase phase;
    const Contact* contact;
  };

  void refreshBodies();
  void findContacts();
  void mergeContacts();
  void dispatch(const Event& e);
  void deliverTrigger(Phase phase, SceneObject* to, Collider& other);
  void deliverCollision(Phase phase, SceneObject* to, const Contact& k, bool toA);

  std::vector<Collider*> colliders_;
  std::vector<Collider2D*> colliders2D_;
  // Working storage of a step, kept between steps so that a steady state allocates nothing.
  std::vector<Body> bodies_;
  std::vector<uint32_t> sweep_;
  std::vector<Contact> previous_, current_;
  std::vector<Event> events_;
  EventReceivers receivers_;
  Ref<Collision> record_;
};

}  // namespace platform::engine
