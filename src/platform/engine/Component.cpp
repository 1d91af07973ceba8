/*
 * Connects a component to the engine: switching it on or off, its frame tasks and its timed calls
 * are passed to the current engine, with the component as their owner. Starting work without an
 * engine throws, while stopping or cancelling then does nothing. The class description at the end
 * publishes the object, the transform and the enabled state by name.
 */
#include "platform/engine/Component.h"

#include <atomic>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

namespace {
// Relaxed order is enough: a component needs only a distinct number, and no other data is
// published through the counter.
std::atomic<uint64_t> g_nextSeq{1};

Ref<SceneObject> sceneObjectOf(Component& c) {
  return Ref<SceneObject>(c.sceneObject());
}
Ref<Transform> transformOf(Component& c) {
  return Ref<Transform>(c.transform());
}
}  // namespace

Component::Component() : seq_(g_nextSeq.fetch_add(1, std::memory_order_relaxed)) {}
Component::~Component() = default;

Transform* Component::transform() const {
  return sceneObject_ ? &sceneObject_->transform() : nullptr;
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // The refusal comes before the flag is written, so a failed call leaves the component as it was.
  if (!enabled && !canDisable()) throw std::logic_error(describe() + " cannot be disabled");
  enabled_ = enabled;
  Engine* e = Engine::current();
  // Without an engine, or while unregistered or destroyed, only the flag changes. Otherwise the
  // engine acts after the flag already holds its new value.
  if (!e || !registered_ || destroyed()) return;
  if (enabled)
    e->activate(*this);
  else
    e->deactivate(*this);
}

void Component::startTask(Task task) {
  Engine* e = Engine::current();
  if (!e) throw std::logic_error("no engine to run the frame task of " + describe());
  e->startTask(*this, std::move(task));
}

void Component::stopAllTasks() {
  if (Engine* e = Engine::current()) e->stopTasks(*this);
}

int Component::invokeRepeating(std::function<void()> fn, float first, float period) {
  Engine* e = Engine::current();
  if (!e) throw std::logic_error("no engine to run the timed call of " + describe());
  return e->invokeRepeating(*this, std::move(fn), first, period);
}

void Component::cancelInvoke(int id) {
  if (Engine* e = Engine::current()) e->cancelInvoke(*this, id);
}

void Component::cancelAllInvokes() {
  if (Engine* e = Engine::current()) e->cancelInvokes(*this);
}

std::string Component::describe() const {
  std::string s(classDesc().fullName);
  s += " on '";
  s += sceneObject_ ? sceneObject_->name() : std::string("(none)");
  s += "'";
  return s;
}

const ClassDesc& Component::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Component>("Engine.Component", ClassRole::Component)
          .describe("Base of every component: a piece of behaviour on a scene object.")
          .noDefault()
          .property<&sceneObjectOf, nullptr>("sceneObject")
          .property<&transformOf, nullptr>("transform")
          .property<&Component::enabled, &Component::setEnabled>("enabled")
          .property<&Component::isActiveAndEnabled, nullptr>("isActiveAndEnabled")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Component);

}  // namespace platform::engine
