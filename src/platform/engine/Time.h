#pragma once
// Engine time: the frame step, the physics step, time since start and the frame count.
#include <cstdint>

namespace platform::engine {

struct Time {
  float deltaTime = 0;           // seconds of the current frame
  float fixedDeltaTime = 0.02f;  // seconds of one physics step
  double time = 0;               // seconds since start, at the beginning of this frame
  double fixedTime = 0;          // time of the current physics step
  int64_t frameCount = 0;        // frames begun
  float timeScale = 1;
  bool inFixedStep = false;
};

}  // namespace platform::engine
