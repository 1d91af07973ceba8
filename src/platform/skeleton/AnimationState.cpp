/*
 * Plays animations on numbered tracks and reports what happens to them. Changes to a track and the
 * passing of time only append notifications to pending_; deliver then calls the listeners once the
 * tracks are consistent again. Each track holds its current entry, which also owns the queue of
 * its followers, and that queue moves on to the next entry at a handover. Posing is separate:
 * update moves time, apply writes the pose.
 */
#include "platform/skeleton/AnimationState.h"

#include <cmath>
#include <stdexcept>

#include "platform/skeleton/AnimationApply.h"
#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {

using namespace engine;

TrackEntry::TrackEntry(const AnimationData& animation, int32_t track, bool loop_)
    : Object(animation.name), loop(loop_), animation_(&animation), track_(track) {}

float TrackEntry::animationTime() const {
  const float d = animation_->duration;
  // Track time is negative while a start delay runs; the pose then stays at the first frame.
  if (trackTime <= 0) return 0;
  // At track time 5 with a duration of 2, a looping entry is at 1 and one that does not loop is
  // held at 2.
  if (!loop) return std::min(trackTime, d);
  if (d <= 0) return 0;
  return std::fmod(trackTime, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("an animation state needs skeleton data");
}

const AnimationData& AnimationState::find(const std::string& name) const {
  if (const AnimationData* a = data_->findAnimation(name)) return *a;
  throw std::invalid_argument("the skeleton '" + data_->name + "' has no animation '" + name + "'");
}

Ref<TrackEntry>& AnimationState::slotFor(int32_t track) {
  if (track < 0) throw std::out_of_range("track " + std::to_string(track) + " is not a track");
  // Growing may move the elements, so a reference returned earlier must not be used after another
  // call or after listeners have run.
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  return tracks_[static_cast<size_t>(track)];
}

void AnimationState::begin(Ref<TrackEntry> entry) {
  // Only recorded here; the pending item holds its own reference, so an entry that has left its
  // track is still there when listeners hear of it.
  pending_.push_back({Kind::Start, std::move(entry), nullptr});
}

void AnimationState::finish(const Ref<TrackEntry>& entry) {
  pending_.push_back({Kind::End, entry, nullptr});
}

Ref<TrackEntry> AnimationState::setAnimation(int32_t track, const std::string& name, bool loop) {
  // Looked up first, so an unknown name throws before the track is touched.
  const AnimationData& animation = find(name);
  Ref<TrackEntry>& slot = slotFor(track);
  if (slot) {
    finish(slot);
    slot->queue_.clear();
  }
  slot = make<TrackEntry>(animation, track, loop);
  // A copy, because a listener called by deliver may replace this slot or grow tracks_, which
  // would leave `slot` dangling.
  Ref<TrackEntry> entry = slot;
  begin(entry);
  deliver();
  return entry;
}

Ref<TrackEntry> AnimationState::addAnimation(int32_t track, const std::string& name, bool loop,
                                             float delay) {
  const AnimationData& animation = find(name);
  Ref<TrackEntry>& slot = slotFor(track);
  Ref<TrackEntry> entry = make<TrackEntry>(animation, track, loop);
  if (!slot) {
    slot = entry;
    // A delay on an empty track is a negative start time: 0.5 starts the entry at -0.5, and it
    // reaches 0 after half a second at normal speed.
    entry->trackTime = -std::max(delay, 0.0f);
    begin(entry);
    deliver();
    return entry;
  }
  const TrackEntry& last = slot->queue_.empty() ? *slot : *slot->queue_.back();
  // After an entry of 2 seconds, a delay of 0 gives 2 and -0.5 gives 1.5; the result is not
  // allowed below 0.
  entry->delay = delay <= 0 ? std::max(last.duration() + delay, 0.0f) : delay;
  slot->queue_.push_back(entry);
  return entry;
}

Ref<TrackEntry> AnimationState::getCurrent(int32_t track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)];
}

void AnimationState::clearTrack(int32_t track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  Ref<TrackEntry>& slot = tracks_[static_cast<size_t>(track)];
  if (!slot) return;
  finish(slot);
  slot->queue_.clear();
  slot = nullptr;
  deliver();
}

void AnimationState::clearTracks() {
  for (Ref<TrackEntry>& slot : tracks_) {
    if (!slot) continue;
    finish(slot);
    slot->queue_.clear();
    slot = nullptr;
  }
  // Delivered once after the loop, so listeners already see every track empty and cannot resize
  // tracks_ while it is being walked.
  deliver();
}

// Events with last <= t < now in animation time, over at most one wrap of a looping entry.
void AnimationState::queueEvents(const Ref<TrackEntry>& entry, float last, float now) {
  const AnimationData& a = entry->animation();
  if (a.events.empty()) return;
  auto range = [&](float from, float to, bool inclusiveEnd) {
    for (const EventKey& e : a.events)
      if (e.time >= from && (e.time < to || (inclusiveEnd && e.time <= to)))
        pending_.push_back({Kind::Event, entry, &e});
  };
  const float d = a.duration;
  if (!entry->loop || d <= 0) {
    range(last, now, false);
    return;
  }
  // With a duration of 2, going from 1.5 to 2.5 crosses from cycle 0 to 1 and checks 1.5 to 2,
  // then 0 to 0.5.
  const float lastCycle = std::floor(last / d), nowCycle = std::floor(now / d);
  const float from = last - lastCycle * d, to = now - nowCycle * d;
  if (lastCycle == nowCycle) {
    range(from, to, false);
  } else {
    // The end is included here because a key placed exactly at the duration would otherwise be
    // missed: the next cycle counts from 0.
    range(from, d, true);
    range(0, to, false);
  }
}

void AnimationState::advance(Ref<TrackEntry>& current, float dt) {
  TrackEntry& e = *current;
  const float last = e.trackTime;
  e.trackTime += dt * e.timeScale;
  const float now = e.trackTime;
  if (now > 0 && now > last) {
    // The part of the step before time 0 is start delay and must not raise events.
    const float from = std::max(last, 0.0f);
    queueEvents(current, from, now);
    const float d = e.duration();
    // An entry that does not loop completes in the step that reaches its duration; with a duration
    // of 0, that is the first step beyond 0.
    bool completed;
    if (e.loop)
      completed = d <= 0 || std::floor(now / d) > std::floor(from / d);
    else
      completed = (from < d || (d <= 0 && from == 0)) && now >= d;
    if (completed) pending_.push_back({Kind::Complete, current, nullptr});
  }
  if (e.queue_.empty()) return;
  Ref<TrackEntry> next = e.queue_.front();
  if (e.trackTime < next->delay) return;
  // The time past the handover point goes to the next entry: at track time 1.6 with a delay of 1.5
  // it starts at 0.1.
  const float overshoot = e.trackTime - next->delay;
  // The remaining followers are copied before the old queue is cleared, since only the current
  // entry's queue is looked at.
  next->queue_.assign(e.queue_.begin() + 1, e.queue_.end());
  e.queue_.clear();
  // Must come before `current` is replaced, so that End names the old entry.
  finish(current);
  current = next;
  current->trackTime = overshoot;
  begin(current);
}

void AnimationState::update(float dt) {
  const float scaled = dt * timeScale;
  for (Ref<TrackEntry>& current : tracks_)
    if (current) advance(current, scaled);
  deliver();
}

void AnimationState::apply(Skeleton& skeleton) const {
  // Timelines write only what they have keys for; without this, values from the previous pose
  // would linger.
  skeleton.setToSetupPose();
  for (const Ref<TrackEntry>& e : tracks_)
    if (e) applyAnimation(e->animation(), e->animationTime(), skeleton);
}

int AnimationState::addListener(Kind kind, EntryCallback callback) {
  if (kind == Kind::Event)
    throw std::invalid_argument("event listeners take the event: use addEventListener");
  const int id = nextListenerId_++;
  listeners_.push_back({id, kind, std::move(callback), {}});
  return id;
}

int AnimationState::addEventListener(EventCallback callback) {
  const int id = nextListenerId_++;
  listeners_.push_back({id, Kind::Event, {}, std::move(callback)});
  return id;
}

void AnimationState::removeListener(int id) {
  for (Listener& l : listeners_)
    if (l.id == id) l.id = 0;  // dropped after delivery; never called again
  // During delivery the list is being walked by index, so erasing now would shift listeners and
  // skip one.
  if (!delivering_) std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
}

void AnimationState::deliver() {
  if (delivering_) return;  // the outer delivery reaches what a listener raised
  delivering_ = true;
  try {
    // Walked by index with the size read anew each time, because listeners may append
    // notifications.
    for (size_t i = 0; i < pending_.size(); ++i) {
      const Kind kind = pending_[i].kind;
      const Ref<TrackEntry> entry = pending_[i].entry;
      const EventKey* event = pending_[i].event;
      for (size_t k = 0; k < listeners_.size(); ++k) {
        if (listeners_[k].id == 0 || listeners_[k].kind != kind) continue;
        if (kind == Kind::Event) {
          // The callback is copied because it may add a listener, and the growing list would move
          // the one being run.
          const EventCallback cb = listeners_[k].event;
          cb(entry, event->name, event->text);
        } else {
          const EntryCallback cb = listeners_[k].entry;
          cb(entry);
        }
      }
    }
  } catch (...) {
    // The rest of the batch is dropped and the flag cleared, or no later delivery would start.
    pending_.clear();
    delivering_ = false;
    std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
    throw;
  }
  pending_.clear();
  delivering_ = false;
  std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
}

}  // namespace platform::skeleton
