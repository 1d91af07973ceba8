#pragma once
// Animator: plays the states of a controller on its object and the objects below it.
//
// Every frame, in the animation stage (step 6, before the animation-apply steps, so that
// components see this frame's values), each enabled animator on a live object, in creation order:
//   1. starts in the controller's default state when it has none yet;
//   2. advances the state's time by the frame time times `speed` times the state's speed;
//   3. takes the first transition that may fire (see AnimatorController.h): samples the state it
//      leaves at its time, then enters the target at time 0;
//   4. samples the state's clip at its time (wrapped when the clip loops, else held at the end)
//      into the animated members, and fires the clip's events passed since the last sample, on
//      its own object (AnimationEvents: the scripts' animation-event hub hears them).
// A clip is bound to the objects once, when the animator first plays it: curves whose object or
// component is missing are left out with one warning. Rebind() binds again (after the hierarchy
// changed). A target destroyed later is skipped.
//
// Scripts: Play(state [, normalizedTime]) enters a state at once; SetTrigger, ResetTrigger,
// SetBool, SetFloat, SetInteger and their getters work on the controller's parameters (an unknown
// name is an error); `speed`; `currentStateName` and `normalizedTime` (time over clip length,
// counting loops: 2.5 is half way through the third loop).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"

namespace platform::animation {

class Animator : public engine::Component {
  SPINORA_CLASS(Animator)
 public:
  engine::Ref<AnimatorController> controller;
  float speed = 1;

  void Play(std::string_view state);
  void PlayAt(std::string_view state, float normalizedTime);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetInteger(std::string_view name, int32_t value);
  int32_t GetInteger(std::string_view name);
  std::string currentStateName() const;
  float normalizedTime() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  void Rebind() {
    bound_.clear();
    current_ = nullptr;
  }

  // The animation stage for this animator.
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  // What the per-frame loop reads first comes first.
  struct Target {
    void* address;  // of a field member; null for properties and sprites
    const Curve* curve;
    engine::Kind kind;
    int8_t channel;
    uint32_t hint;
    engine::Ref<engine::Component> component;
    const ClipCurve* clipCurve;
  };
  struct BoundClip {
    const AnimationClip* clip;
    std::vector<Target> targets;
  };

  // Matches the parameters and state to the controller (after it was set or changed).
  void syncController();
  int parameter(std::string_view name, const char* op, ParameterType type);
  void enter(int state, double time);
  bool mayFire(const Transition& t) const;
  BoundClip& bind(const AnimationClip& clip);
  void sample();
  void fireEvents(const AnimationClip& clip, float from, float to);

  const AnimatorController* synced_ = nullptr;
  std::vector<float> values_;  // parameter values
  int state_ = -1;
  double stateTime_ = 0;
  float lastSample_ = -1;  // clip time of the last sample; -1 after entering a state
  std::vector<BoundClip> bound_;
  BoundClip* current_ = nullptr;  // the binding of the clip sampled last
};

// The animators of the running engine, run at the animation stage.
class AnimatorSystem : public engine::EngineSystem<AnimatorSystem> {
 public:
  static constexpr engine::Stage kStage = engine::Stage::Animation;
  void add(Animator& a);
  void remove(Animator& a);
  void run();

 private:
  friend class engine::EngineSystem<AnimatorSystem>;
  explicit AnimatorSystem(engine::Engine& e) : EngineSystem(e) {}
  void insertSorted(Animator& a);
  std::vector<Animator*> animators_;  // creation order; null holes while running
  std::vector<Animator*> pending_;    // enabled while running
  bool running_ = false;
};

}  // namespace platform::animation
