#pragma once
// Plays one celebration animation on up to three skeletal animations in step, chosen by an
// enumSpinAnimationType, and stops them at once or when the first skeleton next completes a cycle.
//
// States: idle (no animation active, skeletons frozen at time 0) and active (m_bActiveAnimation
// set, skeletons running at the requested speed). A play request moves idle to active, and
// restarts an active animation from time 0 unless both the running and the requested type are
// EnumSpinType_Normal, in which case the running animation goes on untouched (loop flag and speed
// included). Reset rewinds and freezes; StopActiveAnimation and a pending stop (setNeedStop) reach
// idle through it. Only the first skeleton's completions are watched.
//
// A missing skeleton reference is skipped everywhere. An animation name a skeleton lacks raises
// the runtime's error to the caller, with the skeletons earlier in the order 1, 2, 3 already
// switched.
//
// The completion handlers subscribed before the first frame stay with their skeletons: when one
// is re-initialised (a new state), its handler moves to the new state.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/skeleton/RebuildSubscription.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "reels/ReelEnums.h"

namespace Spinora {

class SpineEffect : public platform::engine::Component {
  SPINORA_CLASS(SpineEffect)
 public:
  using SkeletonAnimation = platform::skeleton::SkeletonAnimation;
  using TrackEntry = platform::skeleton::TrackEntry;
  template <class T>
  using Ref = platform::engine::Ref<T>;

  Ref<SkeletonAnimation> m_SpineAnimation1;  // stored; the only one whose completion matters
  Ref<SkeletonAnimation> m_SpineAnimation2;  // stored
  Ref<SkeletonAnimation> m_SpineAnimation3;  // stored
  bool m_bNeedStopFlag = false;              // stored: stop at the first skeleton's next completion

  void PlayActiveAnimation(enumSpinAnimationType enumType, bool bLoop, float fSpeed);
  void PlayActiveAnimation(bool bLoop);
  void PlayActiveAnimation();
  void StopActiveAnimation();
  void setNeedStop();
  void Reset();
  void initParam();

  void start() override;
  void onDestroy() override;

  // The private state, for tests and diagnostics.
  bool activeAnimation() const { return m_bActiveAnimation; }
  bool inPlaying() const { return m_bInPlaying; }
  bool initParamFlag() const { return m_bInitParamFlag; }
  enumSpinAnimationType curEnumAniType() const { return m_curEnumAniType; }

 private:
  void SpineAnimation1Complete(const Ref<TrackEntry>& entry);
  void SpineAnimation2Complete(const Ref<TrackEntry>& entry);
  void SpineAnimation3Complete(const Ref<TrackEntry>& entry);

  bool m_bActiveAnimation = false;
  const std::string ACTIVEANIMATION_NAME = "animation";
  const std::string GODOFWEALTHCLAP_NAME = "grinnow";
  const std::string MAGICBALLWIN_NAME = "animation2";
  enumSpinAnimationType m_curEnumAniType = enumSpinAnimationType::EnumSpinType_Normal;
  bool m_bInitParamFlag = false;
  bool m_bInPlaying = false;
  // Per skeleton: the state its completion handler is on, the listener id, and the subscription
  // that moves the handler to the skeleton's next state.
  struct Subscription {
    Ref<platform::skeleton::AnimationState> state;
    int id = 0;
    platform::skeleton::RebuildSubscription rebuild;
  };
  // Subscribes handler i to the current state of `animation` (none without a skeleton).
  void bindCompletion(size_t i, SkeletonAnimation& animation);
  void unbindCompletion(size_t i);
  Subscription subscriptions_[3];
};

}  // namespace Spinora
