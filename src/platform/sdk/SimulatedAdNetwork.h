#pragma once
// The ad network on a desktop, simulated: each load fills or fails by a seeded draw against the
// fill rate and ends after the load seconds; a shown ad opens at once, plays for the play seconds,
// then rewards (rewarded videos) and closes. Without settings every load fails with "no ad network
// configured".
//
// Every event is raised on the network's own worker thread, as a phone's network does. Time is
// the engine's: once per frame, in the stage after the frame tasks, the network is told the frame's
// time and its thread raises every event due by then that was scheduled before, while the main
// thread waits. So a run with the same seed gets the same events in the same frames, in the same
// order; handlers that hand the events to the main-thread queue see them in the next frame.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <thread>
#include <vector>

#include "platform/sdk/AdSdk.h"
#include "platform/settings/BuildSettings.h"

namespace platform::sdk {

// Made with std::make_shared: its ads reach it through weak handles, so an interstitial that
// outlives its network only logs a warning when loaded.
class SimulatedAdNetwork : public AdSdk, public std::enable_shared_from_this<SimulatedAdNetwork> {
 public:
  static constexpr const char* kNotConfigured = "no ad network configured";
  static constexpr const char* kNoFill = "no fill";

  explicit SimulatedAdNetwork(std::optional<settings::AdNetworkSettings> settings);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  RewardBasedVideoAd& rewardBasedVideo() override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnit) override;
  void setSecondNetworkKey(const std::string& key) override;
  void startSecondNetwork() override;

  // Main thread: the network's time is now `seconds`; returns once every event due by then and
  // scheduled before this call has been raised. The frame stage calls it; tests may too.
  void advanceTo(double seconds);
  double now() const;
  bool secondNetworkStarted() const { return secondStarted_; }
  bool hasSecondNetworkKey() const { return !secondKey_.empty(); }
  // The requests of the loads so far, for tests: the last one.
  AdRequest lastRequest() const;

  class Ad;

 private:
  friend class Ad;
  struct Scheduled {
    double due;
    uint64_t seq;
    std::function<void()> raise;
    bool operator>(const Scheduled& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  // Main thread: `raise` runs on the worker `after` seconds from now.
  void schedule(double after, std::function<void()> raise);
  // Main thread: the draw of one load; none for a network without settings.
  std::optional<bool> drawFill();
  void hookIntoFrames();
  void work();

  std::optional<settings::AdNetworkSettings> settings_;
  std::mt19937_64 random_;
  std::unique_ptr<RewardBasedVideoAd> rewarded_;
  std::string secondKey_;
  bool secondStarted_ = false;
  AdRequest lastRequest_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // to the worker: a new time or stop
  std::condition_variable idle_;  // to the main thread: raised what was due
  std::priority_queue<Scheduled, std::vector<Scheduled>, std::greater<>> queue_;
  double clock_ = 0;
  uint64_t nextSeq_ = 0;
  uint64_t cutoff_ = 0;  // only events scheduled before the last advance are raised
  bool raising_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace platform::sdk
