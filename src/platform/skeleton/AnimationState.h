#pragma once
// The animation state of a skeleton: tracks, each playing one entry at a time with a queue of
// entries to follow, a time scale for the whole state, and notifications.
//
// - setAnimation(track, name, loop) replaces what plays on the track (the old entry ends, queued
//   entries are dropped) and starts the new entry at track time 0.
// - addAnimation(track, name, loop, delay) queues an entry after the last one of the track; it
//   starts when the entry before it has played `delay` seconds (delay <= 0: the entry before it's
//   duration plus delay). On an empty track it starts at once after `delay` seconds.
// - update(dt) advances every entry by dt * timeScale * entry.timeScale; apply(skeleton) poses the
//   skeleton: setup pose first, then each track in order, so higher tracks win.
// - Notifications, in the order they happened: start (an entry begins), end (it is replaced,
//   cleared or followed), complete (an entry finishes a cycle: every loop of a looping entry, once
//   at the end of one that does not loop), event (an event key was passed). They reach C++
//   listeners and script callbacks alike; they are delivered after the change that raised them, so
//   a listener may set animations and track times freely. A listener that throws stops the
//   delivery of that batch; the error goes to the caller (the engine logs it for frame updates).
//
// An animation name the skeleton lacks throws std::invalid_argument naming it and the skeleton.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Callback.h"
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

class Skeleton;
class AnimationState;

class TrackEntry : public engine::Object {
  SPINORA_CLASS(TrackEntry)
 public:
  TrackEntry(const AnimationData& animation, int32_t track, bool loop);

  const AnimationData& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name; }
  int32_t trackIndex() const { return track_; }
  float duration() const { return animation_->duration; }

  bool loop;
  float trackTime = 0;  // seconds since the entry started
  float timeScale = 1;
  float delay = 0;  // for a queued entry: seconds of the entry before it

  // The animation time the skeleton is posed at: the track time, wrapped for a looping entry and
  // held at the end for one that does not loop.
  float animationTime() const;
  bool isComplete() const { return trackTime >= animation_->duration; }

 private:
  friend class AnimationState;
  const AnimationData* animation_;
  int32_t track_;
  std::vector<engine::Ref<TrackEntry>> queue_;  // entries to follow (on the current entry only)
};

class AnimationState : public engine::Object {
  SPINORA_CLASS(AnimationState)
 public:
  using EntryCallback = engine::Callback<engine::Ref<TrackEntry>>;
  // The entry, the event's name and its text.
  using EventCallback = engine::Callback<engine::Ref<TrackEntry>, std::string, std::string>;
  enum class Kind : uint8_t { Start, End, Complete, Event };

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  float timeScale = 1;

  engine::Ref<TrackEntry> setAnimation(int32_t track, const std::string& name, bool loop);
  engine::Ref<TrackEntry> addAnimation(int32_t track, const std::string& name, bool loop,
                                       float delay);
  // None when nothing plays on the track.
  engine::Ref<TrackEntry> getCurrent(int32_t track) const;
  void clearTrack(int32_t track);
  void clearTracks();
  const std::vector<engine::Ref<TrackEntry>>& tracks() const { return tracks_; }

  void update(float dt);
  void apply(Skeleton& skeleton) const;

  // Listeners; each returns an id for removeListener.
  int addListener(Kind kind, EntryCallback callback);
  int addEventListener(EventCallback callback);
  void removeListener(int id);

 private:
  struct Pending {
    Kind kind;
    engine::Ref<TrackEntry> entry;
    const EventKey* event;
  };
  struct Listener {
    int id;
    Kind kind;
    EntryCallback entry;
    EventCallback event;
  };
  const AnimationData& find(const std::string& name) const;
  engine::Ref<TrackEntry>& slotFor(int32_t track);
  void begin(engine::Ref<TrackEntry> entry);
  void finish(const engine::Ref<TrackEntry>& entry);
  void advance(engine::Ref<TrackEntry>& current, float dt);
  void queueEvents(const engine::Ref<TrackEntry>& entry, float from, float to);
  void deliver();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<engine::Ref<TrackEntry>> tracks_;
  std::vector<Pending> pending_;
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  bool delivering_ = false;
};

}  // namespace platform::skeleton
