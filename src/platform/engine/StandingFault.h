#pragma once
// A fault that stands from frame to frame (a missing part, settings that cannot run), logged once:
// again only when it changes, or when it comes back after a frame without it.
#include <string>
#include <utility>

namespace platform::engine {

class StandingFault {
 public:
  // `fault` stands this frame: true when it is to be logged (it is not the one logged last).
  bool stands(std::string fault) {
    if (fault == logged_) return false;
    logged_ = std::move(fault);
    return true;
  }
  // A frame without the fault: the next one is logged again.
  void clear() { logged_.clear(); }
  const std::string& logged() const { return logged_; }

 private:
  std::string logged_;
};

}  // namespace platform::engine
