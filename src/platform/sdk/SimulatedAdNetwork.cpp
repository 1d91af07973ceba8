/*
 * Plays out ads as timed events in one queue, which a worker thread empties. Loading or showing an
 * ad changes its state and schedules callbacks; a frame system then calls advanceTo, which moves
 * the clock and blocks until the worker has raised what is due. Each ad guards its state and
 * handler lists with its own mutex, apart from the network's queue mutex, and handlers run with
 * neither held. The slot for the current ad SDK also lives here and starts with a network without
 * settings.
 */
#include "platform/sdk/SimulatedAdNetwork.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"

namespace platform::sdk {

using engine::Log;

namespace {

const char* formatName(AdFormat f) {
  return f == AdFormat::RewardedVideo ? "a rewarded video" : "an interstitial";
}

// The network that scheduled an event most recently, and the one the frame system advances. The
// handle is weak, so it does not keep a network alive.
std::weak_ptr<SimulatedAdNetwork>& activeNetwork() {
  static std::weak_ptr<SimulatedAdNetwork> network;
  return network;
}

// Tells the simulated network the time of every frame, after the frame tasks.
class AdNetworkClock : public engine::EngineSystem<AdNetworkClock> {
 public:
  static constexpr engine::Stage kStage = engine::Stage::Tweens;
  void run() {
    if (auto n = activeNetwork().lock()) n->advanceTo(engine().time().time);
  }

 private:
  friend class engine::EngineSystem<AdNetworkClock>;
  explicit AdNetworkClock(engine::Engine& e) : EngineSystem(e) {}
};

// The default must come from make_shared, because ads are given weak_from_this(). A handle put
// here must not be null: current() dereferences it unchecked.
std::shared_ptr<AdSdk>& slot() {
  static std::shared_ptr<AdSdk> sdk = std::make_shared<SimulatedAdNetwork>(std::nullopt);
  return sdk;
}

}  // namespace

AdSdk& AdSdk::current() {
  return *slot();
}
void AdSdk::setCurrent(std::shared_ptr<AdSdk> sdk) {
  slot() = std::move(sdk);
}

// One ad, rewarded video or interstitial: its state and handlers, shared by the main thread
// (load, show, queries, handler registration) and the worker (raising events).
class SimulatedAdNetwork::Ad : public std::enable_shared_from_this<Ad> {
 public:
  // A filled load goes Idle, Loading, Loaded, and a show goes on to Showing and back to Idle. A
  // failed load returns to Idle, and Destroyed is final.
  enum class State { Idle, Loading, Loaded, Showing, Destroyed };

  Ad(std::weak_ptr<SimulatedAdNetwork> network, AdFormat format, std::string unit)
      : network_(std::move(network)), format_(format), unit_(std::move(unit)) {}

  void load(const AdRequest& request, const std::string& unit) {
    const std::shared_ptr<SimulatedAdNetwork> network = network_.lock();
    if (!network) {
      Log::warning(std::string("ads: a load of ") + formatName(format_) +
                   " whose network is gone was ignored");
      return;
    }
    std::unique_lock lock(mutex_);
    if (state_ == State::Destroyed || state_ == State::Showing) {
      lock.unlock();
      Log::warning(std::string("ads: a load of ") + formatName(format_) + " that is " +
                   (state_ == State::Destroyed ? "destroyed" : "showing") + " was ignored");
      return;
    }
    unit_ = unit;
    state_ = State::Loading;
    // Marks the events of this load. If a second load starts before the first ends, the first
    // event carries 1 while the counter is 2, so it does nothing and only the second load reports.
    const uint64_t generation = ++generation_;
    lock.unlock();
    network->lastRequest_ = request;
    // Drawn at the call and not on the worker, so outcomes follow the order of the loads.
    const std::optional<bool> fill = network->drawFill();
    auto self = shared_from_this();
    if (!fill) {
      network->schedule(
          0, [self, generation] { self->finishLoad(generation, false, kNotConfigured); });
      return;
    }
    Log::info(std::string("ads: loading ") + formatName(format_) + " of " + unit_);
    // The settings exist here, since drawFill gives a value only when they do.
    network->schedule(network->settings_->loadSeconds, [self, generation, filled = *fill] {
      self->finishLoad(generation, filled, kNoFill);
    });
  }

  bool isLoaded() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Loaded;
  }

  void show() {
    const std::shared_ptr<SimulatedAdNetwork> network = network_.lock();
    if (!network) return;
    {
      std::lock_guard lock(mutex_);
      // One fill serves one show; a show in any other state is silently ignored.
      if (state_ != State::Loaded) return;
      state_ = State::Showing;
    }
    const double play = network->settings_ ? network->settings_->playSeconds : 0;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", play);
    Log::info(std::string("ads: showing ") + formatName(format_) + " for " + seconds + " s");
    auto self = shared_from_this();
    // Events with equal due times are raised in the order scheduled. Shown at 10 s with 30 s of
    // play, a video opens at 10, then rewards and closes at 40, the reward first.
    network->schedule(0, [self] { self->raise(self->opening_); });
    if (format_ == AdFormat::RewardedVideo)
      network->schedule(play, [self] {
        for (auto& h : self->handlers(self->rewarded_)) h(AdReward{"coins", 1});
      });
    network->schedule(play, [self] {
      {
        std::lock_guard lock(self->mutex_);
        // Done before the closed handlers run, so that a load they start is not refused as
        // showing. An ad destroyed meanwhile stays destroyed.
        if (self->state_ == State::Showing) self->state_ = State::Idle;
      }
      self->raise(self->closed_);
    });
  }

  void destroy() {
    std::lock_guard lock(mutex_);
    // Events may still be queued for this ad; with its lists emptied they find no handler to call.
    state_ = State::Destroyed;
    loaded_.clear();
    failed_.clear();
    opening_.clear();
    rewarded_.clear();
    closed_.clear();
  }

  template <class H>
  void add(std::vector<H>& list, H handler) {
    // `list` must be one of this ad's own lists, as this mutex guards those.
    std::lock_guard lock(mutex_);
    if (state_ != State::Destroyed) list.push_back(std::move(handler));
  }

  std::vector<AdEventHandler> loaded_, opening_, closed_;
  std::vector<AdFailureHandler> failed_;
  std::vector<AdRewardHandler> rewarded_;

 private:
  // Worker thread.
  void finishLoad(uint64_t generation, bool filled, const char* reason) {
    {
      std::lock_guard lock(mutex_);
      // The state test also drops the result of an ad destroyed while loading, which leaves the
      // generation unchanged.
      if (generation != generation_ || state_ != State::Loading) return;  // a later load took over
      state_ = filled ? State::Loaded : State::Idle;
    }
    if (filled)
      raise(loaded_);
    else
      for (auto& h : handlers(failed_)) h(reason);
  }
  template <class H>
  std::vector<H> handlers(const std::vector<H>& list) const {
    // The copy lets handlers run without the mutex, so they can query, destroy or add to the same
    // ad without deadlock.
    std::lock_guard lock(mutex_);
    return list;
  }
  void raise(const std::vector<AdEventHandler>& list) {
    for (auto& h : handlers(list)) h();
  }

  // Weak, because the network owns the rewarded video and that owns its ad; a shared handle would
  // close a cycle.
  std::weak_ptr<SimulatedAdNetwork> network_;  // used on the main thread only
  const AdFormat format_;
  std::string unit_;
  mutable std::mutex mutex_;
  State state_ = State::Idle;
  uint64_t generation_ = 0;
};

namespace {

class SimRewardedVideo : public RewardBasedVideoAd {
 public:
  explicit SimRewardedVideo(std::shared_ptr<SimulatedAdNetwork::Ad> ad) : ad_(std::move(ad)) {}
  void loadAd(const AdRequest& request, const std::string& adUnit) override {
    ad_->load(request, adUnit);
  }
  bool isLoaded() const override { return ad_->isLoaded(); }
  void show() override { ad_->show(); }
  void addLoadedHandler(AdEventHandler h) override { ad_->add(ad_->loaded_, std::move(h)); }
  void addFailedToLoadHandler(AdFailureHandler h) override { ad_->add(ad_->failed_, std::move(h)); }
  void addOpeningHandler(AdEventHandler h) override { ad_->add(ad_->opening_, std::move(h)); }
  void addRewardedHandler(AdRewardHandler h) override { ad_->add(ad_->rewarded_, std::move(h)); }
  void addClosedHandler(AdEventHandler h) override { ad_->add(ad_->closed_, std::move(h)); }

 private:
  std::shared_ptr<SimulatedAdNetwork::Ad> ad_;
};

class SimInterstitial : public InterstitialAd {
 public:
  SimInterstitial(std::shared_ptr<SimulatedAdNetwork::Ad> ad, std::string unit)
      : ad_(std::move(ad)), unit_(std::move(unit)) {}
  // Queued events hold shared handles to the ad, which can therefore outlive this object;
  // destroying it silences them.
  ~SimInterstitial() override { ad_->destroy(); }
  void loadAd(const AdRequest& request) override { ad_->load(request, unit_); }
  bool isLoaded() const override { return ad_->isLoaded(); }
  void show() override { ad_->show(); }
  void destroy() override { ad_->destroy(); }
  void addFailedToLoadHandler(AdFailureHandler h) override { ad_->add(ad_->failed_, std::move(h)); }
  void addOpeningHandler(AdEventHandler h) override { ad_->add(ad_->opening_, std::move(h)); }
  void addClosedHandler(AdEventHandler h) override { ad_->add(ad_->closed_, std::move(h)); }

 private:
  std::shared_ptr<SimulatedAdNetwork::Ad> ad_;
  std::string unit_;
};

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::optional<settings::AdNetworkSettings> settings)
    : settings_(settings), random_(settings ? settings->seed : 0) {
  worker_ = std::thread([this] { work(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  {
    // Setting the flag under the mutex keeps the worker from missing it between its test and its
    // sleep. Events still queued are dropped, and the join waits for a handler in progress.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

RewardBasedVideoAd& SimulatedAdNetwork::rewardBasedVideo() {
  // Made on first use: its ad reaches the network through a weak handle, which needs the
  // network's own shared handle to exist.
  if (!rewarded_)
    rewarded_ = std::make_unique<SimRewardedVideo>(
        std::make_shared<Ad>(weak_from_this(), AdFormat::RewardedVideo, std::string()));
  return *rewarded_;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(const std::string& adUnit) {
  return std::make_shared<SimInterstitial>(
      std::make_shared<Ad>(weak_from_this(), AdFormat::Interstitial, adUnit), adUnit);
}

void SimulatedAdNetwork::setSecondNetworkKey(const std::string& key) {
  secondKey_ = key;
}

void SimulatedAdNetwork::startSecondNetwork() {
  secondStarted_ = true;
  Log::info(std::string("ads: second network started ") +
            (secondKey_.empty() ? "without an SDK key" : "with its SDK key"));
}

AdRequest SimulatedAdNetwork::lastRequest() const {
  return lastRequest_;
}

std::optional<bool> SimulatedAdNetwork::drawFill() {
  if (!settings_) return std::nullopt;
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  // The draw is at least 0 and below 1, so a rate of 0 never fills.
  return draw(random_) < settings_->fillRate;
}

void SimulatedAdNetwork::hookIntoFrames() {
  // Runs at each schedule and not in the constructor, where weak_from_this() would still be empty.
  activeNetwork() = weak_from_this();
  if (engine::Engine* e = engine::Engine::current()) AdNetworkClock::of(*e);
}

void SimulatedAdNetwork::schedule(double after, std::function<void()> raise) {
  hookIntoFrames();
  // From the frame's time: the network's own clock is that of the last frame it was told.
  engine::Engine* e = engine::Engine::current();
  std::lock_guard lock(mutex_);
  // If the network was last told 5.0 and the frame is at 5.2, a delay of 1 is due at 6.2, not 6.0.
  const double from = e ? std::max(clock_, e->time().time) : clock_;
  queue_.push(Scheduled{from + after, nextSeq_++, std::move(raise)});
}

double SimulatedAdNetwork::now() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

void SimulatedAdNetwork::advanceTo(double seconds) {
  // Must not be called from an event handler: it would wait for that handler to end.
  std::unique_lock lock(mutex_);
  if (seconds > clock_) clock_ = seconds;
  // Events that handlers schedule during this advance get numbers from the cutoff up and wait for
  // the next one, even with no delay. Otherwise handlers that keep rescheduling could hold the
  // main thread here forever.
  cutoff_ = nextSeq_;
  wake_.notify_all();
  // Waits while something is due or being raised.
  idle_.wait(lock, [&] {
    const bool due = !queue_.empty() && queue_.top().due <= clock_ && queue_.top().seq < cutoff_;
    // The worker pops an event before running it, so an empty queue alone does not mean the
    // handlers are done.
    return !due && !raising_;
  });
}

void SimulatedAdNetwork::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] {
      return stop_ || (!queue_.empty() && queue_.top().due <= clock_ && queue_.top().seq < cutoff_);
    });
    if (stop_) return;
    Scheduled next = queue_.top();
    queue_.pop();
    raising_ = true;
    // Released so that handlers can schedule further events.
    lock.unlock();
    // An exception leaving the thread would end the program. One that is caught skips the
    // remaining handlers of its event, and later events still run.
    try {
      next.raise();
    } catch (const std::exception& e) {
      Log::error(std::string("ads: an event handler failed: ") + e.what());
    } catch (...) {
      Log::error("ads: an event handler failed");
    }
    next.raise = nullptr;  // what it captured ends here, on the worker
    lock.lock();
    raising_ = false;
    idle_.notify_all();
  }
}

}  // namespace platform::sdk
