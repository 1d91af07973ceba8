/*
 * Plays a controller's states: script calls set parameter values or enter a state, and the effect
 * reaches the animated members when AnimatorSystem::run() calls advance(). That moves the state's
 * time, tests transitions through mayFire() and ends in sample(), which binds a clip on first use,
 * writes its curves and fires its events. The state index and the parameter values are positions
 * in the controller's own lists, so syncController() has to run before they are used with a new
 * controller. The system holds raw pointers that onEnable() adds and onDisable() removes, and it
 * copes with both happening during a run.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/AnimationEvents.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform::animation {

using namespace engine;

namespace {
// Parameter types in messages, in the order of ParameterType, in the words of the type table.
const char* const kTypeNames[] = {"trigger", kindName(Kind::Bool), kindName(Kind::Float),
                                  kindName(Kind::Int32)};
}  // namespace

// The controller is compared by address, so this does work only after a change. Bindings point
// into the old controller's clips and values are matched to parameters by index, hence all are
// dropped together. Values set earlier give way to the new defaults, and state -1 makes advance()
// enter the default state.
void Animator::syncController() {
  if (synced_ == controller.get()) return;
  synced_ = controller.get();
  Rebind();
  state_ = -1;
  values_.clear();
  if (!controller) return;
  for (const ControllerParameter& p : controller->parameters) values_.push_back(p.defaultValue);
}

// Turns a name into an index into values_, which the sync has made as long as the parameter list,
// so callers index without a check. `op` is the script method to name in the error.
int Animator::parameter(std::string_view name, const char* op, ParameterType type) {
  syncController();
  const int i = controller ? controller->parameterIndex(name) : -1;
  if (i < 0)
    throw std::invalid_argument(std::string("Animator.") + op + ": " +
                                (controller ? "the controller \"" + controller->name() + "\""
                                            : std::string("an animator without controller")) +
                                " has no parameter \"" + std::string(name) + "\"");
  const ParameterType actual = controller->parameters[static_cast<size_t>(i)].type;
  // Bools and triggers are both kept as 0 or 1, so their calls are interchangeable: SetBool on a
  // trigger passes, while SetFloat on an Int throws.
  const bool flagLike = type == ParameterType::Bool || type == ParameterType::Trigger;
  const bool fits =
      actual == type ||
      (flagLike && (actual == ParameterType::Bool || actual == ParameterType::Trigger));
  if (!fits)
    throw std::invalid_argument(std::string("Animator.") + op + ": the parameter \"" +
                                std::string(name) + "\" is " +
                                withArticle(kTypeNames[static_cast<int>(actual)]) + ", not " +
                                withArticle(kTypeNames[static_cast<int>(type)]));
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  values_[static_cast<size_t>(parameter(name, "SetTrigger", ParameterType::Trigger))] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  values_[static_cast<size_t>(parameter(name, "ResetTrigger", ParameterType::Trigger))] = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  values_[static_cast<size_t>(parameter(name, "SetBool", ParameterType::Bool))] = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) {
  return values_[static_cast<size_t>(parameter(name, "GetBool", ParameterType::Bool))] != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  values_[static_cast<size_t>(parameter(name, "SetFloat", ParameterType::Float))] = value;
}
float Animator::GetFloat(std::string_view name) {
  return values_[static_cast<size_t>(parameter(name, "GetFloat", ParameterType::Float))];
}
void Animator::SetInteger(std::string_view name, int32_t value) {
  // Integers share the float array, which holds whole numbers exactly up to 2^24 (16777216).
  values_[static_cast<size_t>(parameter(name, "SetInteger", ParameterType::Int))] =
      static_cast<float>(value);
}
int32_t Animator::GetInteger(std::string_view name) {
  return static_cast<int32_t>(
      values_[static_cast<size_t>(parameter(name, "GetInteger", ParameterType::Int))]);
}

void Animator::Play(std::string_view state) {
  PlayAt(state, 0);
}

// `normalized` is a fraction of the clip length: 0.5 on a 2 second clip enters at 1.0 s. Nothing
// is written to the objects here; the next advance() adds its frame time and then samples.
void Animator::PlayAt(std::string_view state, float normalized) {
  syncController();
  const int i = controller ? controller->stateIndex(state) : -1;
  if (i < 0)
    throw std::invalid_argument("Animator.Play: " +
                                (controller ? "the controller \"" + controller->name() + "\""
                                            : std::string("an animator without controller")) +
                                " has no state \"" + std::string(state) + "\"");
  const AnimationClip* clip = controller->states[static_cast<size_t>(i)].clip.get();
  enter(i, clip ? static_cast<double>(normalized) * clip->length : 0.0);
}

std::string Animator::currentStateName() const {
  if (!controller) return "";
  // A const method cannot sync, so until a state is entered in the present controller this names
  // its default state.
  const int s = synced_ == controller.get() && state_ >= 0 ? state_ : controller->defaultState;
  return controller->states[static_cast<size_t>(s)].name;
}

float Animator::normalizedTime() const {
  if (!controller || synced_ != controller.get() || state_ < 0) return 0;
  const AnimationClip* clip = controller->states[static_cast<size_t>(state_)].clip.get();
  // A state without length counts as finished, so an exit time of up to 1 is met on its first
  // frame.
  if (!clip || clip->length <= 0) return 1;
  return static_cast<float>(stateTime_ / clip->length);
}

void Animator::enter(int state, double time) {
  state_ = state;
  stateTime_ = time;
  // -1 lies before the clip's start, so the next sample also fires events at time 0; a start of 0
  // would exclude them.
  lastSample_ = -1;
}

// An empty condition list holds, which leaves the exit time alone to decide. The exit time is a
// lower bound: with 0.9 the transition may still fire at 0.95 or 2.3. Reads values_ as it stands,
// so advance() syncs first.
bool Animator::mayFire(const Transition& t) const {
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  for (const Condition& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Tries the clip used last, then the earlier bindings, and builds a new one only on a miss, so
// path searches and warnings are not repeated until Rebind(). The returned reference holds only
// until another clip is bound, since push_back may move the elements of bound_.
Animator::BoundClip& Animator::bind(const AnimationClip& clip) {
  if (current_ && current_->clip == &clip) return *current_;
  for (BoundClip& b : bound_)
    if (b.clip == &clip) return *(current_ = &b);
  BoundClip b{&clip, {}};
  b.targets.reserve(clip.curves.size());
  for (const ClipCurve& c : clip.curves) {
    Transform* t = c.objectPath.empty() ? transform() : transform()->find(c.objectPath);
    Component* comp =
        t && t->sceneObject() ? t->sceneObject()->getComponent(*c.field.cls) : nullptr;
    if (!comp) {
      Log::warning(
          "Animator on '" + sceneObject()->name() + "': clip '" + clip.name() + "': " + c.what +
          ": " + (t ? "no " + c.field.cls->fullName + " on the object" : "no object at that path") +
          "; the curve is left out");
      // Leaving a curve out makes targets shorter than clip.curves, so the two cannot be matched
      // by index; each target carries a pointer to its curve instead.
      continue;
    }
    // With an address, sample() stores straight into the member's memory; with null it goes
    // through writeSprite or writeFloat.
    void* address = c.field.isSprite() ? nullptr : memberAddress(c.field, *comp);
    b.targets.push_back({address, &c.curve, c.field.kind, static_cast<int8_t>(c.channel), 0,
                         Ref<Component>(comp), &c});
  }
  bound_.push_back(std::move(b));
  // Set after the push_back, which may have moved the element current_ pointed to.
  return *(current_ = &bound_.back());
}

// Each range excludes its start and includes its end, so an event on the border of two frames
// fires once. On a 2 second loop, going from 1.9 to 0.1 gives (1.9, 2] and (-1, 0.1], the latter
// starting at -1 to take in events at time 0.
void Animator::fireEvents(const AnimationClip& clip, float from, float to) {
  if (clip.events.empty() || !sceneObject()) return;
  auto fire = [&](float a, float b) {
    for (const ClipEvent& e : clip.events)
      if (e.time > a && e.time <= b) AnimationEvents::fire(*sceneObject(), e.function, e.text);
  };
  if (to >= from) {
    fire(from, to);
  } else {  // wrapped round a loop
    fire(from, clip.length);
    fire(-1, to);
  }
}

void Animator::sample() {
  const AnimationClip* clip = controller->states[static_cast<size_t>(state_)].clip.get();
  if (!clip) return;
  const float t = clip->sampleTime(stateTime_);
  BoundClip& b = current_ && current_->clip == clip ? *current_ : bind(*clip);
  for (Target& target : b.targets) {
    // Tested before the address is used, because that address points into the component.
    if (!alive(target.component)) continue;
    if (target.address) {
      const float v = target.curve->evaluate(t, target.hint);
      if (target.kind == Kind::Float)
        *static_cast<float*>(target.address) = v;
      else
        storeFloat(target.kind, target.address, target.channel, v);
      continue;
    }
    const ClipCurve& c = *target.clipCurve;
    if (c.field.isSprite())
      writeSprite(c.field, *target.component, c.spriteAt(t));
    else
      writeFloat(c.field, *target.component, c.channel, c.curve.evaluate(t, target.hint));
  }
  const float from = lastSample_;
  // Stored before the events fire: should a handler call Play, the -1 set by enter() must not be
  // overwritten here.
  lastSample_ = t;
  if (from != t && !clip->events.empty()) fireEvents(*clip, from, t);
}

void Animator::advance(float dt) {
  if (synced_ != controller.get()) syncController();
  if (!controller) return;
  if (state_ < 0) enter(controller->defaultState, 0);
  const ControllerState& s = controller->states[static_cast<size_t>(state_)];
  // Clamped at 0, so a negative speed runs back to the start and stays there. With dt 0.02, speed
  // 2 and a state speed of 0.5, the time grows by 0.02 s.
  stateTime_ = std::max(0.0, stateTime_ + static_cast<double>(dt) * speed * s.speed);
  for (const Transition& t : controller->transitions) {
    // A transition from a named state may target that same state and restart it. One from any
    // state is skipped while its target is current, or a lasting condition would restart the
    // target on each frame.
    if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
    if (!mayFire(t)) continue;
    // Only triggers are used up; other parameters keep their values. Done before sample(), so that
    // a trigger set by an event handler there is not wiped.
    for (const Condition& c : t.conditions)
      if (controller->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
        values_[static_cast<size_t>(c.parameter)] = 0;
    // The state left shows where it got to (its end, when leaving at its exit time).
    sample();
    enter(t.to, 0);
    break;
  }
  // After a transition this samples the new state at time 0 in the same frame, so where both clips
  // animate a member, the new value stays.
  sample();
}

void Animator::onEnable() {
  AnimatorSystem::of(*Engine::current()).add(*this);
}

void Animator::onDisable() {
  // find() may return null, and then there is no list to leave.
  if (AnimatorSystem* s = AnimatorSystem::find()) s->remove(*this);
}

// ---- the system ---------------------------------------------------------------------------------

void AnimatorSystem::insertSorted(Animator& a) {
  // Creation order: an animator enabled again goes back to its place.
  const auto it = std::upper_bound(
      animators_.begin(), animators_.end(), &a,
      [](const Animator* x, const Animator* y) { return x->creationOrder() < y->creationOrder(); });
  // The search above reads the creation order of the elements it visits, so the list must have no
  // null holes: add() comes here only outside a run, and run() only after erasing them.
  animators_.insert(it, &a);
}

void AnimatorSystem::add(Animator& a) {
  if (running_)
    pending_.push_back(&a);  // runs from the next frame
  else
    insertSorted(a);
}

void AnimatorSystem::remove(Animator& a) {
  // An animator enabled and disabled again within one run is found only in pending_.
  std::erase(pending_, &a);
  auto it = std::find(animators_.begin(), animators_.end(), &a);
  if (it == animators_.end()) return;
  // Erasing during a run would shift the next animator into the current index, and the loop would
  // pass over it.
  if (running_)
    *it = nullptr;
  else
    animators_.erase(it);
}

void AnimatorSystem::run() {
  const float dt = engine().time().deltaTime;
  running_ = true;
  // Animators disabled meanwhile leave holes; those enabled meanwhile wait in pending_.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (a) Engine::guarded(a, "animation", [&] { a->advance(dt); });
  }
  running_ = false;
  std::erase(animators_, nullptr);
  for (Animator* a : pending_) insertSorted(*a);
  pending_.clear();
}

// ---- description --------------------------------------------------------------------------------

const ClassDesc& Animator::staticClass() {
  // Play and PlayAt share one script name and differ in their number of arguments.
  static const ClassDesc d =
      ClassBuilder<Animator>("Engine.Animator")
          .describe("Plays a controller's states on its object and the objects below it.")
          .base<Component>()
          .field<&Animator::controller>("controller", kStored)
          .field<&Animator::speed>("speed", kStored)
          .property<&Animator::currentStateName, nullptr>("currentStateName")
          .property<&Animator::normalizedTime, nullptr>("normalizedTime")
          .method<&Animator::Play>("Play")
          .method<&Animator::PlayAt>("Play")
          .method<&Animator::SetTrigger>("SetTrigger")
          .method<&Animator::ResetTrigger>("ResetTrigger")
          .method<&Animator::SetBool>("SetBool")
          .method<&Animator::GetBool>("GetBool")
          .method<&Animator::SetFloat>("SetFloat")
          .method<&Animator::GetFloat>("GetFloat")
          .method<&Animator::SetInteger>("SetInteger")
          .method<&Animator::GetInteger>("GetInteger")
          .method<&Animator::IsInState>("IsInState")
          .method<&Animator::Rebind>("Rebind")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Animator);

}  // namespace platform::animation
