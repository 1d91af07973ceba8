#pragma once
// Dates and times for scripts ("Engine.DateTime"): a count of 100-nanosecond ticks since
// 0001-01-01 00:00 of the proleptic Gregorian calendar, and a kind: Unspecified (0), Utc (1) or
// Local (2, the machine's zone from the IANA database, TZ honoured). Years run from 1 to 9999;
// results outside are errors.
//
//   DateTime.UtcNow, DateTime.Now, DateTime.Today; DateTime(y, m, d [, h, mi, s [, ms]]) is
//   Unspecified; DateTime.FromUnixSeconds(s) is Utc; d:ToUnixSeconds() (Local converts, the
//   others count as UTC).
//   Parts: Year, Month, Day, Hour, Minute, Second, Millisecond, DayOfWeek (0 Sunday), DayOfYear,
//   Date, TimeOfDay, Kind, Ticks. AddYears/AddMonths (the day clamped to the month),
//   AddDays .. AddMilliseconds, Add(span), Subtract(date) -> span, Subtract(span) -> date,
//   CompareTo, Equals (ticks only, as the platform does), ToUniversalTime, ToLocalTime.
//   ToString() is ISO 8601: "2026-12-24T13:50:28Z" (Utc), "...+01:00" (Local), no suffix
//   (Unspecified), with ".fff" when there are milliseconds. ToString(format) knows yyyy MM dd HH
//   mm ss fff; other characters are copied.
//   DateTime.Parse(text): ISO 8601 dates "YYYY-MM-DD", with "THH:MM[:SS[.f...]]" (or a space for
//   T) and "Z" or "+HH:MM" / "-HHMM": a text with a zone gives the Utc time; one without, an
//   Unspecified one. A malformed text gives nil and a message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/engine/TimeSpan.h"

namespace platform::engine {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };
const EnumDesc& describeEnum(DateTimeKind);

class DateTime : public Object {
  SPINORA_CLASS(DateTime)
 public:
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 end

  DateTime() = default;
  DateTime(int64_t ticks, DateTimeKind kind);
  DateTime(int32_t y, int32_t m, int32_t d);
  DateTime(int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s);
  DateTime(int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms);

  static Ref<DateTime> UtcNow();
  static Ref<DateTime> Now();
  static Ref<DateTime> Today();
  static Ref<DateTime> FromUnixSeconds(double seconds);
  // Parses ISO 8601 text; the message says what is wrong.
  static Ref<DateTime> parse(std::string_view text, std::string* message);

  int32_t Year() const;
  int32_t Month() const;
  int32_t Day() const;
  int32_t Hour() const;
  int32_t Minute() const;
  int32_t Second() const;
  int32_t Millisecond() const;
  int32_t DayOfWeek() const;
  int32_t DayOfYear() const;
  Ref<DateTime> Date() const;
  Ref<TimeSpan> TimeOfDay() const;

  Ref<DateTime> AddYears(int32_t years) const;
  Ref<DateTime> AddMonths(int32_t months) const;
  Ref<DateTime> AddDays(double v) const;
  Ref<DateTime> AddHours(double v) const;
  Ref<DateTime> AddMinutes(double v) const;
  Ref<DateTime> AddSeconds(double v) const;
  Ref<DateTime> AddMilliseconds(double v) const;
  Ref<DateTime> Add(const Ref<TimeSpan>& span) const;
  Ref<TimeSpan> SubtractDate(const Ref<DateTime>& other) const;
  Ref<DateTime> SubtractSpan(const Ref<TimeSpan>& span) const;
  int32_t CompareTo(const Ref<DateTime>& other) const;
  bool Equals(const Ref<DateTime>& other) const;
  Ref<DateTime> ToUniversalTime() const;
  Ref<DateTime> ToLocalTime() const;
  double ToUnixSeconds() const;
  std::string ToString() const;
  std::string Format(std::string_view format) const;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

 private:
  Ref<DateTime> withTicks(int64_t t, const char* op) const;
  Ref<DateTime> addUnits(double count, int64_t ticksPerUnit, const char* op) const;
};

// Civil calendar arithmetic (proleptic Gregorian): days since 0001-01-01 for a date, and back.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d);
void civilFromDays(int64_t days, int64_t& y, int64_t& m, int64_t& d);
// The local zone's offset from UTC, in seconds, at a UTC Unix time.
int64_t localOffsetSeconds(int64_t unixSeconds);

}  // namespace platform::engine
