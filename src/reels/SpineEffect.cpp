/*
 * Drives up to three skeletons with one shared set of flags. PlayActiveAnimation picks an
 * animation name from the type and starts it on each skeleton present; Reset is the common way
 * back to rest. A stop asked for with setNeedStop waits until SpineAnimation1Complete sees the
 * flag. The listener bookkeeping in subscriptions_ ties those handlers to the skeletons' current
 * states and is undone in onDestroy.
 */
#include "reels/SpineEffect.h"

#include "platform/engine/ClassBuilder.h"

namespace Spinora {

using namespace platform::engine;
using platform::skeleton::AnimationState;

namespace {
bool present(const Ref<SpineEffect::SkeletonAnimation>& s) {
  return alive(s);
}
}  // namespace

// Leaves m_bNeedStopFlag alone, so a caller that wants a pending stop dropped clears it first, as
// StopActiveAnimation does.
void SpineEffect::Reset() {
  m_bInPlaying = false;
  m_bActiveAnimation = false;
  for (const Ref<SkeletonAnimation>* s :
       {&m_SpineAnimation1, &m_SpineAnimation2, &m_SpineAnimation3}) {
    if (!present(*s)) continue;
    AnimationState& state = (*s)->state();
    // Track 0 can be empty when nothing has been played yet, so the entry is tested before it is
    // rewound.
    if (Ref<TrackEntry> current = state.getCurrent(0)) current->trackTime = 0;
    // A time scale of 0 holds the pose without removing the animation; the next play request sets
    // the speed again.
    state.timeScale = 0;
  }
}

void SpineEffect::PlayActiveAnimation(enumSpinAnimationType enumType, bool bLoop, float fSpeed) {
  m_bInPlaying = true;
  if (m_bActiveAnimation) {
    // Repeated normal requests return here, so calling this often does not make the animation jump
    // back to its start. A stop already pending stays pending.
    if (enumType == enumSpinAnimationType::EnumSpinType_Normal &&
        m_curEnumAniType == enumSpinAnimationType::EnumSpinType_Normal)
      return;
    // A restart drops a stop that was meant for the animation being replaced.
    m_bNeedStopFlag = false;
    Reset();
  }
  m_curEnumAniType = enumType;
  m_bInitParamFlag = true;
  // Type 2 selects MAGICBALLWIN_NAME, type 1 GODOFWEALTHCLAP_NAME and any other value
  // ACTIVEANIMATION_NAME. All three are members of the same type, so the reference binds to one
  // directly and no string is copied.
  const std::string& name = static_cast<int32_t>(enumType) == 2   ? MAGICBALLWIN_NAME
                            : static_cast<int32_t>(enumType) == 1 ? GODOFWEALTHCLAP_NAME
                                                                  : ACTIVEANIMATION_NAME;
  m_bActiveAnimation = true;
  for (const Ref<SkeletonAnimation>* s :
       {&m_SpineAnimation1, &m_SpineAnimation2, &m_SpineAnimation3}) {
    if (!present(*s)) continue;
    AnimationState& state = (*s)->state();
    // Needed on each start, since Reset leaves the time scale at 0 and the new animation would
    // stand still.
    state.timeScale = fSpeed;
    Ref<TrackEntry> entry = state.setAnimation(0, name, bLoop);
    entry->trackTime = 0;
  }
}

void SpineEffect::PlayActiveAnimation(bool bLoop) {
  PlayActiveAnimation(enumSpinAnimationType::EnumSpinType_Normal, bLoop, 1.0f);
}

void SpineEffect::PlayActiveAnimation() {
  PlayActiveAnimation(enumSpinAnimationType::EnumSpinType_Normal, true, 1.0f);
}

// Clears the pending stop as well, so that it cannot cut short the next animation.
void SpineEffect::StopActiveAnimation() {
  m_bNeedStopFlag = false;
  Reset();
}

// Only records the wish. The animation runs on to the end of its current cycle, where
// SpineAnimation1Complete acts on it.
void SpineEffect::setNeedStop() {
  m_bNeedStopFlag = true;
}

void SpineEffect::initParam() {
  m_bInitParamFlag = true;
}

// Runs at each completion of the first skeleton, so a looping animation passes here every cycle
// and goes on unless a stop is pending. The flag is lowered so that one request causes one stop.
void SpineEffect::SpineAnimation1Complete(const Ref<TrackEntry>&) {
  if (!m_bNeedStopFlag) return;
  m_bNeedStopFlag = false;
  Reset();
}

void SpineEffect::SpineAnimation2Complete(const Ref<TrackEntry>&) {}
void SpineEffect::SpineAnimation3Complete(const Ref<TrackEntry>&) {}

void SpineEffect::bindCompletion(size_t i, SkeletonAnimation& animation) {
  // Removes the handler from the previous state first, so a rebuilt skeleton never has it
  // registered twice.
  unbindCompletion(i);
  if (!animation.valid()) return;
  using Handler = void (SpineEffect::*)(const Ref<TrackEntry>&);
  static constexpr Handler handlers[3] = {&SpineEffect::SpineAnimation1Complete,
                                          &SpineEffect::SpineAnimation2Complete,
                                          &SpineEffect::SpineAnimation3Complete};
  // The index i selects both the handler and the subscription slot, and must be 0 to 2.
  const Handler h = handlers[i];
  Ref<AnimationState> state = animation.stateRef();
  // Removed when this component is destroyed, so the raw pointer never outlives it.
  subscriptions_[i].id = state->addListener(
      AnimationState::Kind::Complete,
      AnimationState::EntryCallback::of([this, h](const Ref<TrackEntry>& e) { (this->*h)(e); }));
  // The state is kept with the listener id because an id can only be removed from the state that
  // issued it.
  subscriptions_[i].state = std::move(state);
}

// Can be called repeatedly: with no state stored it just clears the slot again.
void SpineEffect::unbindCompletion(size_t i) {
  Subscription& s = subscriptions_[i];
  if (s.state) s.state->removeListener(s.id);
  s.state = nullptr;
  s.id = 0;
}

void SpineEffect::start() {
  // A play request can arrive before start; the Reset below would then freeze the animation it
  // began.
  if (m_bInPlaying) return;
  m_bInitParamFlag = true;
  Reset();
  const Ref<SkeletonAnimation>* refs[3] = {&m_SpineAnimation1, &m_SpineAnimation2,
                                           &m_SpineAnimation3};
  for (size_t i = 0; i < 3; ++i) {
    if (!present(*refs[i])) continue;
    bindCompletion(i, **refs[i]);
    // A rebuilt skeleton has a new animation state without this listener, so the callback binds
    // again with the same index.
    subscriptions_[i].rebuild.subscribe(
        **refs[i], [this, i](SkeletonAnimation& animation) { bindCompletion(i, animation); });
  }
}

void SpineEffect::onDestroy() {
  for (size_t i = 0; i < 3; ++i) {
    // Rebuild notices are ended before the listener is removed, so none can bind a handler again
    // afterwards.
    subscriptions_[i].rebuild.reset();
    unbindCompletion(i);
  }
}

namespace {
// Three plain functions stand for the three PlayActiveAnimation overloads, so each can be
// registered without a cast; all are exposed under the same name.
void play3(SpineEffect& e, enumSpinAnimationType t, bool loop, float speed) {
  e.PlayActiveAnimation(t, loop, speed);
}
void play1(SpineEffect& e, bool loop) {
  e.PlayActiveAnimation(loop);
}
void play0(SpineEffect& e) {
  e.PlayActiveAnimation();
}
}  // namespace

const ClassDesc& SpineEffect::staticClass() {
  static const ClassDesc d =
      ClassBuilder<SpineEffect>("Spinora.SpineEffect")
          .describe("Plays a celebration animation on up to three skeletons in step.")
          .base<Component>()
          .field<&SpineEffect::m_SpineAnimation1>("m_SpineAnimation1", kStored)
          .field<&SpineEffect::m_SpineAnimation2>("m_SpineAnimation2", kStored)
          .field<&SpineEffect::m_SpineAnimation3>("m_SpineAnimation3", kStored)
          .field<&SpineEffect::m_bNeedStopFlag>("m_bNeedStopFlag", kStored)
          .method<&play3>("PlayActiveAnimation")
          .method<&play1>("PlayActiveAnimation")
          .method<&play0>("PlayActiveAnimation")
          .method<&SpineEffect::StopActiveAnimation>("StopActiveAnimation")
          .method<&SpineEffect::setNeedStop>("setNeedStop")
          .method<&SpineEffect::Reset>("Reset")
          .method<&SpineEffect::initParam>("initParam")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SpineEffect);

}  // namespace Spinora
