#pragma once
// A length of time for scripts ("Engine.TimeSpan"): a signed count of 100-nanosecond ticks.
// Constructed from hours, minutes and seconds (or days too) or with the From... helpers; parts
// (Days .. Milliseconds, sign of the whole) and totals; Add, Subtract, Negate, CompareTo, Equals;
// ToString() as "[-][d.]hh:mm:ss[.fffffff]". Every operation gives a new value.
#include <cstdint>
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class TimeSpan : public Object {
  SPINORA_CLASS(TimeSpan)
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
  static constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
  static constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

  TimeSpan() = default;
  explicit TimeSpan(int64_t ticks) : ticks(ticks) {}
  TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
  TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);

  // From a count of units; out of the representable range is an error.
  static Ref<TimeSpan> fromUnits(double count, int64_t ticksPerUnit, const char* op);

  int32_t Days() const { return static_cast<int32_t>(ticks / kTicksPerDay); }
  int32_t Hours() const { return static_cast<int32_t>(ticks / kTicksPerHour % 24); }
  int32_t Minutes() const { return static_cast<int32_t>(ticks / kTicksPerMinute % 60); }
  int32_t Seconds() const { return static_cast<int32_t>(ticks / kTicksPerSecond % 60); }
  int32_t Milliseconds() const { return static_cast<int32_t>(ticks / kTicksPerMillisecond % 1000); }
  double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }

  Ref<TimeSpan> Add(const Ref<TimeSpan>& other) const;
  Ref<TimeSpan> Subtract(const Ref<TimeSpan>& other) const;
  Ref<TimeSpan> Negate() const;
  int32_t CompareTo(const Ref<TimeSpan>& other) const;
  bool Equals(const Ref<TimeSpan>& other) const;
  std::string ToString() const;

  int64_t ticks = 0;
};

// Adds two tick counts; throws std::overflow_error naming `op` when the sum does not fit.
int64_t addTicks(int64_t a, int64_t b, const char* op);
// The span argument of an operation; throws std::invalid_argument naming `op` for none.
const TimeSpan& spanArg(const Ref<TimeSpan>& s, const char* op);

}  // namespace platform::engine
