/*
 * Runs one contact pass per fixed step and answers the pointer's front-most-collider query. A pass
 * records the world shapes of the active colliders, finds overlapping pairs by a sweep along x,
 * merges that sorted list with the one of the step before into enter, stay and exit events, and
 * only then delivers them. Events are raw pointers into the two contact lists, and the contacts
 * hold strong references, so a handler may destroy a collider whose events are still waiting.
 * After delivery the current list becomes the previous one for the next pass.
 */
#include "platform/engine/Physics.h"

#include <algorithm>
#include <numeric>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

namespace {
// Keeps the list sorted by creation order whatever the order of enabling: with 2 and 7 registered,
// 5 lands between them. Adding a collider that is already registered changes nothing.
template <class C>
void insertByCreation(std::vector<C*>& list, C& c) {
  auto it = std::lower_bound(list.begin(), list.end(), &c, [](const C* x, const C* y) {
    return x->creationOrder() < y->creationOrder();
  });
  if (it == list.end() || *it != &c) list.insert(it, &c);
}

// Does nothing when the collider is not registered. Erasing in place, rather than swapping with
// the last element, keeps the rest in creation order.
template <class C>
void eraseFrom(std::vector<C*>& list, C& c) {
  if (auto it = std::find(list.begin(), list.end(), &c); it != list.end()) list.erase(it);
}
}  // namespace

Physics::~Physics() = default;

void Physics::add(Collider& c) {
  insertByCreation(colliders_, c);
}

void Physics::remove(Collider& c) {
  eraseFrom(colliders_, c);
  // Forgetting the last centre makes the first step after a new add report zero velocity, instead
  // of the jump from the old position divided by the time step.
  c.hasLastCenter_ = false;
  c.velocity_ = Vector3(0, 0, 0);
}

void Physics::add(Collider2D& c) {
  insertByCreation(colliders2D_, c);
}

void Physics::remove(Collider2D& c) {
  eraseFrom(colliders2D_, c);
}

// ---- one step -----------------------------------------------------------------------------------

void Physics::step() {
  // The order matters: the pair test reads the shapes and velocities refreshed here, and the merge
  // needs the sorted list that findContacts leaves.
  refreshBodies();
  findContacts();
  mergeContacts();
  // Handlers may enable, disable or destroy colliders: that changes the registry only; the contact
  // lists stay as they are until every event of this step is delivered.
  for (const Event& e : events_) dispatch(e);
  // The events point into both contact lists, so they are dropped before the contacts they name
  // are cleared.
  events_.clear();
  std::swap(previous_, current_);
  // After the swap this is the list of the step before. Clearing it releases its references to
  // colliders and objects but keeps the capacity.
  current_.clear();
}

void Physics::refreshBodies() {
  const float dt = engine().time().fixedDeltaTime;
  bodies_.clear();
  for (Collider* c : colliders_) {
    if (!c->isActiveAndEnabled()) continue;
    Body& b = bodies_.emplace_back(Body{c, {}});
    c->worldShape(b.shape);
    // A centre that moved from x = 1 to x = 1.5 with dt = 0.02 gives a velocity of 25 along x. A
    // first sighting or a dt of zero gives zero and avoids the division.
    c->velocity_ =
        c->hasLastCenter_ && dt > 0 ? (b.shape.center - c->lastCenter_) / dt : Vector3(0, 0, 0);
    c->lastCenter_ = b.shape.center;
    c->hasLastCenter_ = true;
  }
}

// Sweep and prune along x, then the exact test of each candidate pair.
void Physics::findContacts() {
  const size_t n = bodies_.size();
  // Indices are sorted instead of the bodies, which are larger to move.
  sweep_.resize(n);
  std::iota(sweep_.begin(), sweep_.end(), 0u);
  std::sort(sweep_.begin(), sweep_.end(), [this](uint32_t x, uint32_t y) {
    return bodies_[x].shape.bounds.min.x < bodies_[y].shape.bounds.min.x;
  });
  for (size_t ii = 0; ii < n; ++ii) {
    const Body* bi = &bodies_[sweep_[ii]];
    for (size_t jj = ii + 1; jj < n; ++jj) {
      const Body* bj = &bodies_[sweep_[jj]];
      // Bodies come in order of min.x, so once one starts beyond the right edge of bi, so do all
      // later ones. The comparison is strict: a box starting at 2 is still tested against one
      // ending at 2, since touching counts.
      if (bj->shape.bounds.min.x > bi->shape.bounds.max.x) break;
      if (bi->collider->sceneObject() == bj->collider->sceneObject()) continue;
      if (!geometry::overlap(bi->shape.bounds, bj->shape.bounds)) continue;
      const Body* a = bi;
      const Body* b = bj;
      // The sweep meets a pair in order of position, which can change between steps. Ordering by
      // creation gives the pair the same key each time, so the merge recognises it.
      if (a->collider->creationOrder() > b->collider->creationOrder()) std::swap(a, b);
      Vector3 point;
      if (!Collider::overlap(a->shape, b->shape, &point)) continue;
      // The contact copies all that delivery needs. An exit is reported from the contact of the
      // step before, so it carries the point and velocities of the last overlap.
      Contact& k = current_.emplace_back();
      k.a = a->collider;
      k.b = b->collider;
      k.objectA = a->collider->sceneObject();
      k.objectB = b->collider->sceneObject();
      k.seqA = a->collider->creationOrder();
      k.seqB = b->collider->creationOrder();
      k.trigger = a->collider->isTrigger || b->collider->isTrigger;
      k.point = point;
      k.velocityA = a->collider->velocity_;
      k.velocityB = b->collider->velocity_;
    }
  }
  // The sweep found the pairs by x; mergeContacts needs them by creation orders, in the same
  // ordering as its own comparison.
  std::sort(current_.begin(), current_.end(), [](const Contact& x, const Contact& y) {
    return x.seqA != y.seqA ? x.seqA < y.seqA : x.seqB < y.seqB;
  });
}

// Both lists are sorted by the pair's creation orders; a merge tells enter, stay and exit apart.
void Physics::mergeContacts() {
  size_t i = 0;
  size_t j = 0;
  auto before = [](const Contact& x, const Contact& y) {
    return x.seqA != y.seqA ? x.seqA < y.seqA : x.seqB < y.seqB;
  };
  // With previous pairs (1,2), (1,4) and current pairs (1,2), (3,5), the merge gives stay for
  // (1,2), exit for (1,4) and enter for (3,5). Neither list grows from here until delivery ends,
  // so the stored addresses stay valid.
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && before(previous_[i], current_[j]))) {
      events_.push_back({Phase::Exit, &previous_[i++]});
    } else if (i == previous_.size() || before(current_[j], previous_[i])) {
      events_.push_back({Phase::Enter, &current_[j++]});
    } else {
      if (previous_[i].trigger == current_[j].trigger) {
        events_.push_back({Phase::Stay, &current_[j]});
      } else {
        // The exit uses the old contact and the enter the new one, because dispatch chooses
        // trigger or collision events by the flag of the contact it is given.
        events_.push_back({Phase::Exit, &previous_[i]});
        events_.push_back({Phase::Enter, &current_[j]});
      }
      ++i;
      ++j;
    }
  }
}

// ---- delivery -----------------------------------------------------------------------------------

void Physics::dispatch(const Event& e) {
  const Contact& k = *e.contact;
  if (k.trigger) {
    deliverTrigger(e.phase, k.objectA.get(), *k.b);
    deliverTrigger(e.phase, k.objectB.get(), *k.a);
  } else {
    deliverCollision(e.phase, k.objectA.get(), k, true);
    deliverCollision(e.phase, k.objectB.get(), k, false);
  }
}

// The contact behind the event holds a reference to the other collider, so it stays valid for the
// later receivers even when an earlier one destroys it.
void Physics::deliverTrigger(Phase phase, SceneObject* to, Collider& other) {
  receivers_.forEach(to, [&](Component& c) {
    switch (phase) {
      case Phase::Enter:
        Engine::guarded(&c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
        break;
      case Phase::Stay:
        Engine::guarded(&c, "onTriggerStay", [&] { c.onTriggerStay(other); });
        break;
      case Phase::Exit:
        Engine::guarded(&c, "onTriggerExit", [&] { c.onTriggerExit(other); });
        break;
    }
  });
}

void Physics::deliverCollision(Phase phase, SceneObject* to, const Contact& k, bool toA) {
  if (!to || !to->live()) return;
  // The record is reused unless a receiver kept a reference to it.
  if (!record_ || record_->refCount() > 1) record_ = make<Collision>();
  // A count of one means that only record_ holds it. A receiver that keeps the record therefore
  // keeps its contents: the next delivery fills a new one.
  Collision& r = *record_;
  const Ref<SceneObject>& otherObject = toA ? k.objectB : k.objectA;
  r.collider = toA ? k.b : k.a;
  r.sceneObject = otherObject;
  r.transform = otherObject ? Ref<Transform>(&otherObject->transform()) : nullptr;
  // Always the other side minus this one, so the sign differs between the two deliveries: with A
  // at 3 and B at 1 along x, A is told -2 and B is told 2.
  r.relativeVelocity = toA ? k.velocityB - k.velocityA : k.velocityA - k.velocityB;
  r.contactPoint = k.point;

  receivers_.forEach(to, [&](Component& c) {
    switch (phase) {
      case Phase::Enter:
        Engine::guarded(&c, "onCollisionEnter", [&] { c.onCollisionEnter(r); });
        break;
      case Phase::Stay:
        Engine::guarded(&c, "onCollisionStay", [&] { c.onCollisionStay(r); });
        break;
      case Phase::Exit:
        Engine::guarded(&c, "onCollisionExit", [&] { c.onCollisionExit(r); });
        break;
    }
  });
  // A record nobody kept holds no objects until its next use.
  if (record_->refCount() == 1) {
    r.collider = nullptr;
    r.sceneObject = nullptr;
    r.transform = nullptr;
  }
}

// ---- queries ------------------------------------------------------------------------------------

PointerHit Physics::raycastZ(Vector2 xy) const {
  PointerHit best;
  // The tie rule compares creation orders explicitly because the 3D and 2D lists are scanned one
  // after the other, so scan order alone would not tell which collider is later.
  auto consider = [&best](Component* c, float z) {
    if (!best || z < best.z || (z == best.z && c->creationOrder() > best.collider->creationOrder()))
      best = PointerHit{c, c->sceneObject(), z};
  };
  for (Collider* c : colliders_) {
    if (!c->isActiveAndEnabled()) continue;
    if (const auto z = c->raycastZ(xy)) consider(c, *z);
  }
  for (Collider2D* c : colliders2D_) {
    if (!c->isActiveAndEnabled()) continue;
    float z = 0;
    if (c->overlapPoint(xy, &z)) consider(c, z);
  }
  return best;
}

// ---- description --------------------------------------------------------------------------------

const ClassDesc& Collision::staticClass() {
  static const ClassDesc d = ClassBuilder<Collision>("Engine.Collision")
                                 .describe("The record of a contact between two colliders.")
                                 .noDefault()
                                 .field<&Collision::collider>("collider", kReadOnly)
                                 .field<&Collision::sceneObject>("sceneObject", kReadOnly)
                                 .field<&Collision::transform>("transform", kReadOnly)
                                 .field<&Collision::relativeVelocity>("relativeVelocity", kReadOnly)
                                 .field<&Collision::contactPoint>("contactPoint", kReadOnly)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Collision);

}  // namespace platform::engine
