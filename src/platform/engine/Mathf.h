#pragma once
// Number helpers for scripts ("Engine.Mathf"), class-wide. Numbers are doubles (Lua's); the
// tolerances of Approximately are those of the engine's float32 values. Clamp, Min, Max and Abs
// keep integers integral. Round rounds halves to the even neighbour.
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/engine/ClassDesc.h"

namespace platform::engine {

class Mathf {
  SPINORA_STATIC_CLASS(Mathf)
 public:
  static constexpr double PI = std::numbers::pi;
  static constexpr double Infinity = std::numeric_limits<double>::infinity();
  static constexpr double NegativeInfinity = -std::numeric_limits<double>::infinity();
  // The smallest positive float32.
  static constexpr double Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr double Deg2Rad = std::numbers::pi / 180.0;
  static constexpr double Rad2Deg = 180.0 / std::numbers::pi;

  static double Clamp(double v, double min, double max);
  static int32_t ClampInt(int32_t v, int32_t min, int32_t max);
  static double Clamp01(double v);
  static double Lerp(double a, double b, double t);  // t clamped to 0..1
  static double LerpUnclamped(double a, double b, double t);
  static double InverseLerp(double a, double b, double v);  // 0 when a == b
  static double MoveTowards(double current, double target, double maxDelta);
  // The shortest difference between two angles in degrees, in -180..180.
  static double DeltaAngle(double current, double target);
  static double LerpAngle(double a, double b, double t);
  struct Damped {
    double value, velocity;
  };
  // A critically damped spring toward target; returns the new value and velocity.
  static Damped SmoothDamp(double current, double target, double velocity, double smoothTime,
                           double maxSpeed, double deltaTime);
  static bool Approximately(double a, double b);
  static double PingPong(double t, double length);
  static double Repeat(double t, double length);
  static double Sign(double v);  // 1 for v >= 0, else -1
  static double Round(double v);
  static double Floor(double v);
  static double Ceil(double v);
  static int32_t RoundToInt(double v);
  static int32_t FloorToInt(double v);
  static int32_t CeilToInt(double v);
  static bool IsPowerOfTwo(int32_t v);
  static int32_t NextPowerOfTwo(int32_t v);
};

}  // namespace platform::engine
