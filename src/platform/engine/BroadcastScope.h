#pragma once
// BroadcastScope: a bracket the engine puts around consecutive calls of one per-frame phase to
// components that share it (Component::broadcastScope). The script-bound components share one,
// which prepares what every call into a script needs once for the whole run of calls.
//
// The engine enters the scope before the first call of such a run and leaves it after the last,
// whether or not the calls in between failed; a run ends at the next component of the phase whose
// scope is another one (or none). Calls keep their order and each is still made and guarded on its
// own: a scope changes what a call costs, never which calls are made.
#include <memory>

namespace platform::engine {

class BroadcastScope {
 public:
  // What enter keeps for the matching leave (runs may nest: a phase call may start a broadcast).
  struct Frame {
    std::shared_ptr<void> state;
    int previous = 0;
  };

  virtual ~BroadcastScope() = default;
  virtual void enter(Frame& frame) const noexcept = 0;
  virtual void leave(Frame& frame) const noexcept = 0;
};

}  // namespace platform::engine
