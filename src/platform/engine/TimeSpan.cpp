/*
 * Implements time span arithmetic on a single signed 64-bit tick count. Sums go through a checked
 * addition and unit counts through a checked conversion from double, so both throw
 * std::overflow_error instead of wrapping. Operations that produce a span allocate a new one and
 * leave their operands unchanged. The error texts carry the script-facing operation name that the
 * caller passes in.
 */
#include "platform/engine/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"

namespace platform::engine {

// The builtin reports overflow without the undefined behaviour of a plain signed addition, and the
// wrapped sum is never returned.
int64_t addTicks(int64_t a, int64_t b, const char* op) {
  int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out))
    throw std::overflow_error(std::string(op) + ": the result is out of range");
  return out;
}

// Returns a reference into the caller's object, so the Ref must outlive its use.
const TimeSpan& spanArg(const Ref<TimeSpan>& s, const char* op) {
  if (!s) throw std::invalid_argument(std::string(op) + ": the time span is none");
  return *s;
}

namespace {
// Parts need not be in their usual ranges and may have mixed signs, as they are simply summed: 1
// hour and -30 minutes give 30 minutes. The int64_t parameters widen the constructors' int32_t
// values before any multiplication. For 1 h 2 min 3 s the result is 3723 seconds, or
// 37,230,000,000 ticks.
int64_t partsToTicks(int64_t d, int64_t h, int64_t m, int64_t s) {
  return ((d * 24 + h) * 60 + m) * 60 * TimeSpan::kTicksPerSecond + s * TimeSpan::kTicksPerSecond;
}
}  // namespace

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
    : ticks(partsToTicks(0, hours, minutes, seconds)) {}
// The fourth argument shifts the meaning of the first: (1, 2, 3) starts with hours, (1, 2, 3, 4)
// with days.
TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
    : ticks(partsToTicks(days, hours, minutes, seconds)) {}

// Here `op` is the bare name, such as "FromDays", because the "TimeSpan." prefix is added below;
// addTicks and spanArg expect the full name.
Ref<TimeSpan> TimeSpan::fromUnits(double count, int64_t ticksPerUnit, const char* op) {
  // Rounds to the nearest tick, halves away from zero: 1.5 seconds become 15,000,000 ticks. Beyond
  // 2^53 ticks, about 28 years, a double can no longer hold every single tick.
  const double t = std::round(count * static_cast<double>(ticksPerUnit));
  // Written as a negated range test so that NaN, which fails both comparisons, throws too. The
  // bounds lie just inside the int64_t range, which keeps the cast below defined.
  if (!(t > -9.2e18 && t < 9.2e18))
    throw std::overflow_error(std::string("TimeSpan.") + op + ": " + std::to_string(count) +
                              " is out of range");
  return make<TimeSpan>(static_cast<int64_t>(t));
}

Ref<TimeSpan> TimeSpan::Add(const Ref<TimeSpan>& o) const {
  return make<TimeSpan>(addTicks(ticks, spanArg(o, "TimeSpan.Add").ticks, "TimeSpan.Add"));
}
Ref<TimeSpan> TimeSpan::Subtract(const Ref<TimeSpan>& o) const {
  const int64_t other = spanArg(o, "TimeSpan.Subtract").ticks;
  // INT64_MIN has no positive counterpart, so it must be caught before the negation below.
  if (other == INT64_MIN)
    throw std::overflow_error("TimeSpan.Subtract: the result is out of range");
  return make<TimeSpan>(addTicks(ticks, -other, "TimeSpan.Subtract"));
}
Ref<TimeSpan> TimeSpan::Negate() const {
  if (ticks == INT64_MIN) throw std::overflow_error("TimeSpan.Negate: the result is out of range");
  return make<TimeSpan>(-ticks);
}
int32_t TimeSpan::CompareTo(const Ref<TimeSpan>& o) const {
  const int64_t other = spanArg(o, "TimeSpan.CompareTo").ticks;
  // Compares instead of subtracting, since a difference of two far-apart counts could overflow.
  return ticks < other ? -1 : ticks > other ? 1 : 0;
}
bool TimeSpan::Equals(const Ref<TimeSpan>& o) const {
  // A none argument is simply unequal here, whereas CompareTo throws for it.
  return o && o->ticks == ticks;
}

std::string TimeSpan::ToString() const {
  const bool negative = ticks < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for INT64_MIN. The sign is
  // printed separately, so the divisions below work on a non-negative value.
  const uint64_t t = negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  const uint64_t days = t / kTicksPerDay;
  const uint64_t rest = t % kTicksPerDay;
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%s", negative ? "-" : "");
  // Days appear only when non-zero and the fraction only when there is one: minus 1 day, 2 h, 3
  // min and 4.5 s prints as "-1.02:03:04.5000000", and 90 minutes as "01:30:00".
  if (days)
    n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
  n += std::snprintf(buf + n, sizeof buf - n, "%02llu:%02llu:%02llu",
                     static_cast<unsigned long long>(rest / kTicksPerHour),
                     static_cast<unsigned long long>(rest / kTicksPerMinute % 60),
                     static_cast<unsigned long long>(rest / kTicksPerSecond % 60));
  if (const uint64_t frac = rest % kTicksPerSecond)
    std::snprintf(buf + n, sizeof buf - n, ".%07llu", static_cast<unsigned long long>(frac));
  return buf;
}

namespace {
Ref<TimeSpan> fromDays(double v) {
  return TimeSpan::fromUnits(v, TimeSpan::kTicksPerDay, "FromDays");
}
Ref<TimeSpan> fromHours(double v) {
  return TimeSpan::fromUnits(v, TimeSpan::kTicksPerHour, "FromHours");
}
Ref<TimeSpan> fromMinutes(double v) {
  return TimeSpan::fromUnits(v, TimeSpan::kTicksPerMinute, "FromMinutes");
}
Ref<TimeSpan> fromSeconds(double v) {
  return TimeSpan::fromUnits(v, TimeSpan::kTicksPerSecond, "FromSeconds");
}
Ref<TimeSpan> fromMilliseconds(double v) {
  return TimeSpan::fromUnits(v, TimeSpan::kTicksPerMillisecond, "FromMilliseconds");
}
Ref<TimeSpan> zero() {
  return make<TimeSpan>();
}
}  // namespace

// Ticks is read-only for scripts, which keeps a span's value fixed once it is constructed.
const ClassDesc& TimeSpan::staticClass() {
  static const ClassDesc d =
      ClassBuilder<TimeSpan>("Engine.TimeSpan", ClassRole::Record)
          .describe("A length of time in 100-nanosecond ticks.")
          .constructor<>()
          .constructor<int32_t, int32_t, int32_t>()
          .constructor<int32_t, int32_t, int32_t, int32_t>()
          .field<&TimeSpan::ticks>("Ticks", kReadOnly)
          .staticMethod<&fromDays>("FromDays")
          .staticMethod<&fromHours>("FromHours")
          .staticMethod<&fromMinutes>("FromMinutes")
          .staticMethod<&fromSeconds>("FromSeconds")
          .staticMethod<&fromMilliseconds>("FromMilliseconds")
          .staticProperty<&zero, nullptr>("Zero")
          .property<&TimeSpan::Days, nullptr>("Days")
          .property<&TimeSpan::Hours, nullptr>("Hours")
          .property<&TimeSpan::Minutes, nullptr>("Minutes")
          .property<&TimeSpan::Seconds, nullptr>("Seconds")
          .property<&TimeSpan::Milliseconds, nullptr>("Milliseconds")
          .property<&TimeSpan::TotalDays, nullptr>("TotalDays")
          .property<&TimeSpan::TotalHours, nullptr>("TotalHours")
          .property<&TimeSpan::TotalMinutes, nullptr>("TotalMinutes")
          .property<&TimeSpan::TotalSeconds, nullptr>("TotalSeconds")
          .property<&TimeSpan::TotalMilliseconds, nullptr>("TotalMilliseconds")
          .method<&TimeSpan::Add>("Add")
          .method<&TimeSpan::Subtract>("Subtract")
          .method<&TimeSpan::Negate>("Negate")
          .method<&TimeSpan::CompareTo>("CompareTo")
          .method<&TimeSpan::Equals>("Equals")
          .method<&TimeSpan::ToString>("ToString")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(TimeSpan);

}  // namespace platform::engine
