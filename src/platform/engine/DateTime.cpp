/*
 * Keeps a date and time as one count of 100 ns ticks from 0001-01-01, with a kind that says how to
 * read it, and derives the calendar parts from that count on demand. Construction and parsing go
 * through one range check and the day-number conversion; arithmetic works on ticks and returns new
 * objects with the same kind. Only the conversions between local time and UTC, and the text of a
 * local time, ask the system for a zone offset. Errors are thrown, except in parsing, which
 * returns none and a message.
 */
#include "platform/engine/DateTime.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"

namespace platform::engine {

// The argument is unnamed because only its type matters: it selects this overload.
const EnumDesc& describeEnum(DateTimeKind) {
  static const EnumDesc d{"Engine.DateTimeKind", {{"Unspecified", 0}, {"Utc", 1}, {"Local", 2}}};
  return d;
}
SPINORA_REGISTER_ENUM(DateTimeKind, DateTimeKind);

// Days from 0001-01-01 (day 0) by the era algorithm of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day falls at the very end of a year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down to their
  // 400-year era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The fraction 153/5 yields the days before a month counted from March: 0 for March, 31 for
  // April, 61 for May. For 0001-01-01 the month index is 10, giving day 306, which the final -306
  // turns into 0.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // 0000-03-01 is day -306
}

// The inverse of daysFromCivil; the same shift of 306 moves the origin to 1 March of year 0. Day 0
// becomes 306, month index 10 and day 1, which is 0001-01-01 again.
void civilFromDays(int64_t days, int64_t& y, int64_t& m, int64_t& d) {
  days += 306;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  // The corrections take out the leap days, so that the last day of a leap year does not spill
  // into the next year. Day 1460 of an era is such a day: (1460 - 1) / 365 gives year 3, where
  // 1460 / 365 would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February move back to the civil year they belong to, undoing the March-based
  // count.
  y = yoe + era * 400 + (m <= 2);
}

// Seconds to add to UTC to get local time, positive east of Greenwich, at the given instant and
// including daylight saving. An instant the system cannot convert counts as offset 0.
int64_t localOffsetSeconds(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return tm.tm_gmtoff;
}

namespace {

constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool leap(int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// The month must already be within 1 to 12, since it indexes the table directly.
int daysIn(int64_t y, int64_t m) {
  return m == 2 && leap(y) ? 29 : kDaysInMonth[m - 1];
}

// Ticks of a date and time; throws naming `what` when a part is out of range.
int64_t ticksOf(int64_t y, int64_t mo, int64_t d, int64_t h, int64_t mi, int64_t s, int64_t ms,
                const char* what) {
  // The month is tested before daysIn uses it as an index, so the order of these conditions
  // matters. Hour 24 and second 60 are refused.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > daysIn(y, mo) || h < 0 || h > 23 ||
      mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld-%02lld-%02lld %02lld:%02lld:%02lld.%03lld",
                  static_cast<long long>(y), static_cast<long long>(mo), static_cast<long long>(d),
                  static_cast<long long>(h), static_cast<long long>(mi), static_cast<long long>(s),
                  static_cast<long long>(ms));
    throw std::invalid_argument(std::string(what) + ": " + buf + " is not a valid date and time");
  }
  return daysFromCivil(y, mo, d) * TimeSpan::kTicksPerDay + h * TimeSpan::kTicksPerHour +
         mi * TimeSpan::kTicksPerMinute + s * TimeSpan::kTicksPerSecond +
         ms * TimeSpan::kTicksPerMillisecond;
}

struct Parts {
  int64_t y, mo, d;
};
// Drops the time of day. Whole division rounds down to the day because valid ticks are never
// negative.
Parts partsOf(int64_t ticks) {
  Parts p{};
  civilFromDays(ticks / TimeSpan::kTicksPerDay, p.y, p.mo, p.d);
  return p;
}

// Turns a missing argument into an exception naming the operation. The reference is valid only as
// long as the object lives.
const DateTime& dateArg(const Ref<DateTime>& d, const char* op) {
  if (!d) throw std::invalid_argument(std::string(op) + ": the date is none");
  return *d;
}

int64_t nowUnixTicks() {
  using namespace std::chrono;
  // The clock's count is brought to nanoseconds first, whatever its own unit; 100 of them make a
  // tick.
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

}  // namespace

// Takes the ticks as given, with no range check; the methods that compute new ticks check or clamp
// where a result could leave the range.
DateTime::DateTime(int64_t t, DateTimeKind k) : ticks(t), kind(k) {}
DateTime::DateTime(int32_t y, int32_t m, int32_t d)
    : ticks(ticksOf(y, m, d, 0, 0, 0, 0, "DateTime")) {}
DateTime::DateTime(int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s)
    : ticks(ticksOf(y, m, d, h, mi, s, 0, "DateTime")) {}
DateTime::DateTime(int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms)
    : ticks(ticksOf(y, m, d, h, mi, s, ms, "DateTime")) {}

Ref<DateTime> DateTime::UtcNow() {
  return make<DateTime>(kUnixEpochTicks + nowUnixTicks(), DateTimeKind::Utc);
}
// Going through UTC lets the offset be looked up for this very instant.
Ref<DateTime> DateTime::Now() {
  return UtcNow()->ToLocalTime();
}
Ref<DateTime> DateTime::Today() {
  return Now()->Date();
}
// Whole ticks of `count` units, added in integers (a double cannot hold today's tick count to
// the tick); none when out of range.
static std::optional<int64_t> addUnitTicks(int64_t ticks, double count, int64_t perUnit) {
  // Rounds to the nearest tick, so 0.5 seconds gives exactly 5,000,000 ticks.
  const double delta = std::round(count * static_cast<double>(perUnit));
  // Written as a negated range so that NaN fails too. The bound also keeps the cast and the sum
  // within 64 bits, as the ticks of year 9999 stay below 3.2e18.
  if (!(delta > -4e18 && delta < 4e18)) return std::nullopt;
  const int64_t t = ticks + static_cast<int64_t>(delta);
  if (t < 0 || t > DateTime::kMaxTicks) return std::nullopt;
  return t;
}

// The result is only as fine as the double: near 1.7e9 seconds neighbouring values lie about
// 2.4e-7 s apart, or more than two ticks.
Ref<DateTime> DateTime::FromUnixSeconds(double seconds) {
  const auto t = addUnitTicks(kUnixEpochTicks, seconds, TimeSpan::kTicksPerSecond);
  if (!t)
    throw std::out_of_range("DateTime.FromUnixSeconds: " + std::to_string(seconds) +
                            " is outside the years 1 to 9999");
  return make<DateTime>(*t, DateTimeKind::Utc);
}

// The range check for sums already made in integers; addUnits is its counterpart for fractional
// counts. Both keep the kind.
Ref<DateTime> DateTime::withTicks(int64_t t, const char* op) const {
  if (t < 0 || t > kMaxTicks)
    throw std::out_of_range(std::string("DateTime.") + op +
                            ": the result is outside the years 1 to 9999");
  return make<DateTime>(t, kind);
}

Ref<DateTime> DateTime::addUnits(double count, int64_t perUnit, const char* op) const {
  const auto t = addUnitTicks(ticks, count, perUnit);
  if (!t)
    throw std::out_of_range(std::string("DateTime.") + op +
                            ": the result is outside the years 1 to 9999");
  return make<DateTime>(*t, kind);
}

int32_t DateTime::Year() const {
  return static_cast<int32_t>(partsOf(ticks).y);
}
int32_t DateTime::Month() const {
  return static_cast<int32_t>(partsOf(ticks).mo);
}
int32_t DateTime::Day() const {
  return static_cast<int32_t>(partsOf(ticks).d);
}
// Counts whole hours since the origin and keeps the remainder of the day; minutes, seconds and
// milliseconds work alike.
int32_t DateTime::Hour() const {
  return static_cast<int32_t>(ticks / TimeSpan::kTicksPerHour % 24);
}
int32_t DateTime::Minute() const {
  return static_cast<int32_t>(ticks / TimeSpan::kTicksPerMinute % 60);
}
int32_t DateTime::Second() const {
  return static_cast<int32_t>(ticks / TimeSpan::kTicksPerSecond % 60);
}
int32_t DateTime::Millisecond() const {
  return static_cast<int32_t>(ticks / TimeSpan::kTicksPerMillisecond % 1000);
}
int32_t DateTime::DayOfWeek() const {
  // Sunday is therefore 0 and Saturday 6.
  return static_cast<int32_t>((ticks / TimeSpan::kTicksPerDay + 1) % 7);  // 0001-01-01: Monday
}
int32_t DateTime::DayOfYear() const {
  const Parts p = partsOf(ticks);
  // Counted from 1, so 1 January gives 1.
  return static_cast<int32_t>(ticks / TimeSpan::kTicksPerDay - daysFromCivil(p.y, 1, 1) + 1);
}
Ref<DateTime> DateTime::Date() const {
  return make<DateTime>(ticks - ticks % TimeSpan::kTicksPerDay, kind);
}
Ref<TimeSpan> DateTime::TimeOfDay() const {
  return make<TimeSpan>(ticks % TimeSpan::kTicksPerDay);
}

Ref<DateTime> DateTime::AddMonths(int32_t months) const {
  const Parts p = partsOf(ticks);
  // Months since year 0, with January as 0, so one division carries over years in both directions.
  const int64_t total = p.y * 12 + (p.mo - 1) + months;
  const int64_t y = total / 12, m = total % 12 + 1;
  // A total below 12 lies before year 1. This must be refused before daysIn, as a negative
  // remainder could give a month below 1.
  if (total < 12 || y > 9999)
    throw std::out_of_range("DateTime.AddMonths: the result is outside the years 1 to 9999");
  // A day the target month lacks becomes its last day: 31 January 2024 plus one month is 29
  // February. Subtracting the month again gives 29 January, not the 31st.
  const int64_t d = std::min<int64_t>(p.d, daysIn(y, m));
  return make<DateTime>(
      daysFromCivil(y, m, d) * TimeSpan::kTicksPerDay + ticks % TimeSpan::kTicksPerDay, kind);
}
Ref<DateTime> DateTime::AddYears(int32_t years) const {
  // Keeps years * 12 within 32 bits; larger steps would leave the calendar from any date.
  if (years > 10000 || years < -10000)
    throw std::out_of_range("DateTime.AddYears: the result is outside the years 1 to 9999");
  return AddMonths(years * 12);
}
// Fractions count, so 1.5 adds 36 hours. These methods add elapsed ticks and look up no zone
// offset, even for local times.
Ref<DateTime> DateTime::AddDays(double v) const {
  return addUnits(v, TimeSpan::kTicksPerDay, "AddDays");
}
Ref<DateTime> DateTime::AddHours(double v) const {
  return addUnits(v, TimeSpan::kTicksPerHour, "AddHours");
}
Ref<DateTime> DateTime::AddMinutes(double v) const {
  return addUnits(v, TimeSpan::kTicksPerMinute, "AddMinutes");
}
Ref<DateTime> DateTime::AddSeconds(double v) const {
  return addUnits(v, TimeSpan::kTicksPerSecond, "AddSeconds");
}
Ref<DateTime> DateTime::AddMilliseconds(double v) const {
  return addUnits(v, TimeSpan::kTicksPerMillisecond, "AddMilliseconds");
}
Ref<DateTime> DateTime::Add(const Ref<TimeSpan>& span) const {
  return withTicks(addTicks(ticks, spanArg(span, "DateTime.Add").ticks, "DateTime.Add"), "Add");
}
// Subtracts the ticks as they stand, without regard to kind; a local and a UTC date must be
// brought to one kind first for the span to be elapsed time.
Ref<TimeSpan> DateTime::SubtractDate(const Ref<DateTime>& other) const {
  return make<TimeSpan>(ticks - dateArg(other, "DateTime.Subtract").ticks);
}
Ref<DateTime> DateTime::SubtractSpan(const Ref<TimeSpan>& span) const {
  const int64_t s = spanArg(span, "DateTime.Subtract").ticks;
  // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
  if (s == INT64_MIN) throw std::out_of_range("DateTime.Subtract: the result is out of range");
  return withTicks(addTicks(ticks, -s, "DateTime.Subtract"), "Subtract");
}
int32_t DateTime::CompareTo(const Ref<DateTime>& other) const {
  const int64_t o = dateArg(other, "DateTime.CompareTo").ticks;
  return ticks < o ? -1 : ticks > o ? 1 : 0;
}
// None is simply unequal here, whereas CompareTo throws. Both look at ticks alone and ignore the
// kind.
bool DateTime::Equals(const Ref<DateTime>& other) const {
  return other && other->ticks == ticks;
}

Ref<DateTime> DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return make<DateTime>(ticks, kind);
  // An unspecified time is taken to be UTC already, so only its kind changes.
  if (kind == DateTimeKind::Unspecified) return make<DateTime>(ticks, DateTimeKind::Utc);
  // Local to UTC: the offset at the guessed instant, corrected once (exact away from the hour
  // that a change of offset skips or repeats).
  const int64_t localUnix = (ticks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
  // Say the offset goes from +1 to +2 hours at 01:00 UTC, and the local time is 01:30 just before.
  // Read as UTC, 01:30 gives +2; two hours earlier gives +1, and the result is the right 00:30
  // UTC.
  int64_t offset = localOffsetSeconds(localUnix);
  offset = localOffsetSeconds(localUnix - offset);
  return make<DateTime>(ticks - offset * TimeSpan::kTicksPerSecond, DateTimeKind::Utc);
}

Ref<DateTime> DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return make<DateTime>(ticks, kind);
  const int64_t unix = (ticks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
  const int64_t t = ticks + localOffsetSeconds(unix) * TimeSpan::kTicksPerSecond;
  // Near either end of the calendar the offset could push the time out of range; it then stops at
  // the limit instead of throwing.
  return make<DateTime>(std::clamp<int64_t>(t, 0, kMaxTicks), DateTimeKind::Local);
}

double DateTime::ToUnixSeconds() const {
  const int64_t utc = kind == DateTimeKind::Local ? ToUniversalTime()->ticks : ticks;
  // The subtraction is done in integers, so precision is lost only in the final division.
  // Unspecified times count as UTC.
  return static_cast<double>(utc - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
}

// Replaces the tokens tested below and copies every other character unchanged, so yy stays yy.
// Case matters: MM is the month and mm the minute. 5 March in the pattern dd.MM gives 05.03.
std::string DateTime::Format(std::string_view f) const {
  const Parts p = partsOf(ticks);
  std::string out;
  char buf[32];
  for (size_t i = 0; i < f.size();) {
    // Near the end substr returns a shorter piece, which matches no longer token.
    auto token = [&](std::string_view t) { return f.substr(i, t.size()) == t; };
    // len must equal the token's length, as it moves the position past it.
    auto put = [&](const char* fmt, long long v, size_t len) {
      std::snprintf(buf, sizeof buf, fmt, v);
      out += buf;
      i += len;
    };
    if (token("yyyy"))
      put("%04lld", p.y, 4);
    else if (token("MM"))
      put("%02lld", p.mo, 2);
    else if (token("dd"))
      put("%02lld", p.d, 2);
    else if (token("HH"))
      put("%02lld", Hour(), 2);
    else if (token("mm"))
      put("%02lld", Minute(), 2);
    else if (token("ss"))
      put("%02lld", Second(), 2);
    else if (token("fff"))
      put("%03lld", Millisecond(), 3);
    else
      out += f[i++];
  }
  return out;
}

std::string DateTime::ToString() const {
  // Milliseconds appear only when they are not zero; finer ticks are left out of the text.
  std::string s = Format(Millisecond() ? "yyyy-MM-ddTHH:mm:ss.fff" : "yyyy-MM-ddTHH:mm:ss");
  if (kind == DateTimeKind::Utc) return s + "Z";
  if (kind == DateTimeKind::Local) {
    const int64_t utcUnix =
        (ToUniversalTime()->ticks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    const int64_t off = localOffsetSeconds(utcUnix);
    char buf[48];
    // The sign is written separately from the magnitude: -19800 seconds gives 5 hours and 330 % 60
    // = 30 minutes, so -05:30.
    std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", off < 0 ? '-' : '+',
                  static_cast<long long>(std::llabs(off) / 3600),
                  static_cast<long long>(std::llabs(off) / 60 % 60));
    s += buf;
  }
  return s;
}

// ---- parsing ------------------------------------------------------------------------------------

namespace {

// A cursor over the text being parsed; it does not own the characters, which must outlive it.
struct Reader {
  std::string_view s;
  size_t i = 0;
  // Reads exactly n digits or fails without moving the cursor, though out may already be
  // overwritten.
  bool digits(int n, int64_t& out) {
    if (i + static_cast<size_t>(n) > s.size()) return false;
    out = 0;
    for (int k = 0; k < n; ++k) {
      const char c = s[i + static_cast<size_t>(k)];
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      out = out * 10 + (c - '0');
    }
    i += static_cast<size_t>(n);
    return true;
  }
  bool take(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool done() const { return i == s.size(); }
};

}  // namespace

// Accepts a date, optionally followed by a time, which in turn may carry a fraction and a zone.
// Failure returns none and fills message if one was passed.
Ref<DateTime> DateTime::parse(std::string_view text, std::string* message) {
  auto fail = [&](const std::string& why) -> Ref<DateTime> {
    if (message) *message = "DateTime.Parse: \"" + std::string(text) + "\": " + why;
    return nullptr;
  };
  Reader r{text};
  int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0;
  if (!r.digits(4, y) || !r.take('-') || !r.digits(2, mo) || !r.take('-') || !r.digits(2, d))
    return fail("expected a date as YYYY-MM-DD");
  bool zoned = false;
  int64_t offsetMinutes = 0;
  if (!r.done()) {
    if (!r.take('T') && !r.take(' ')) return fail("expected T or a space after the date");
    if (!r.digits(2, h) || !r.take(':') || !r.digits(2, mi))
      return fail("expected a time as HH:MM");
    if (r.take(':')) {
      if (!r.digits(2, s)) return fail("expected seconds as SS");
      if (r.take('.') || r.take(',')) {
        int n = 0;
        int64_t digit = 0;
        // Seven digits reach down to one tick. The count is tested first, so an eighth digit is
        // left for the loop below, which drops it without rounding.
        while (n < 7 && r.digits(1, digit)) {
          frac = frac * 10 + digit;
          ++n;
        }
        if (n == 0) return fail("expected digits after the decimal point");
        while (r.digits(1, digit)) {
        }
        // For .5 the single digit is multiplied by ten six times, giving 5,000,000 ticks.
        for (; n < 7; ++n) frac *= 10;  // in ticks
      }
    }
    if (r.take('Z')) {
      zoned = true;
    } else if (r.i < text.size() && (text[r.i] == '+' || text[r.i] == '-')) {
      const bool minus = text[r.i++] == '-';
      int64_t oh = 0, om = 0;
      if (!r.digits(2, oh)) return fail("expected a zone offset as +HH:MM");
      // The colon is optional, so +0530 reads like +05:30.
      r.take(':');
      if (!r.digits(2, om) || oh > 23 || om > 59) return fail("expected a zone offset as +HH:MM");
      zoned = true;
      offsetMinutes = (minus ? -1 : 1) * (oh * 60 + om);
    }
    if (!r.done()) return fail("unexpected text after position " + std::to_string(r.i));
  }
  int64_t ticks = 0;
  try {
    // The milliseconds are passed as 0 because frac already holds the whole fraction in ticks.
    ticks = ticksOf(y, mo, d, h, mi, s, 0, "DateTime.Parse") + frac;
  } catch (const std::exception&) {
    return fail("not a valid date and time");
  }
  // The offset is subtracted to reach UTC: 10:00+02:00 becomes 08:00. Since this can cross either
  // end of the calendar, the range is checked afterwards.
  ticks -= offsetMinutes * TimeSpan::kTicksPerMinute;
  if (ticks < 0 || ticks > kMaxTicks) return fail("outside the years 1 to 9999");
  // A zone makes the result UTC and the offset itself is not kept; without one the kind stays
  // unspecified.
  return make<DateTime>(ticks, zoned ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

namespace {

// DateTime.Parse(text) -> date, or nil and a message.
void parseForScripts(Object*, CallArgs& in, CallResult& out) {
  std::string message;
  Ref<DateTime> d = DateTime::parse(in.getString(0), &message);
  if (d) {
    out.setObject(d.get());
  } else {
    out.setNil();
    out.setString(message);
  }
}

}  // namespace

// Built once, on the first call. Ticks and kind are read-only to scripts, in keeping with methods
// that return new dates. Subtract and ToString are registered twice, for different arguments, and
// Parse goes through a raw function because it can give two results.
const ClassDesc& DateTime::staticClass() {
  static const ClassDesc d =
      ClassBuilder<DateTime>("Engine.DateTime", ClassRole::Record)
          .describe("A date and time of day, in UTC, local time or unspecified.")
          .constructor<>()
          .constructor<int32_t, int32_t, int32_t>()
          .constructor<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>()
          .constructor<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>()
          .field<&DateTime::ticks>("Ticks", kReadOnly)
          .field<&DateTime::kind>("Kind", kReadOnly)
          .staticProperty<&DateTime::UtcNow, nullptr>("UtcNow")
          .staticProperty<&DateTime::Now, nullptr>("Now")
          .staticProperty<&DateTime::Today, nullptr>("Today")
          .staticMethod<&DateTime::FromUnixSeconds>("FromUnixSeconds")
          .rawMethod("Parse", true, {&typeOf<std::string>()}, &typeOf<Ref<DateTime>>(),
                     parseForScripts)
          .property<&DateTime::Year, nullptr>("Year")
          .property<&DateTime::Month, nullptr>("Month")
          .property<&DateTime::Day, nullptr>("Day")
          .property<&DateTime::Hour, nullptr>("Hour")
          .property<&DateTime::Minute, nullptr>("Minute")
          .property<&DateTime::Second, nullptr>("Second")
          .property<&DateTime::Millisecond, nullptr>("Millisecond")
          .property<&DateTime::DayOfWeek, nullptr>("DayOfWeek")
          .property<&DateTime::DayOfYear, nullptr>("DayOfYear")
          .property<&DateTime::Date, nullptr>("Date")
          .property<&DateTime::TimeOfDay, nullptr>("TimeOfDay")
          .method<&DateTime::AddYears>("AddYears")
          .method<&DateTime::AddMonths>("AddMonths")
          .method<&DateTime::AddDays>("AddDays")
          .method<&DateTime::AddHours>("AddHours")
          .method<&DateTime::AddMinutes>("AddMinutes")
          .method<&DateTime::AddSeconds>("AddSeconds")
          .method<&DateTime::AddMilliseconds>("AddMilliseconds")
          .method<&DateTime::Add>("Add")
          .method<&DateTime::SubtractDate>("Subtract")
          .method<&DateTime::SubtractSpan>("Subtract")
          .method<&DateTime::CompareTo>("CompareTo")
          .method<&DateTime::Equals>("Equals")
          .method<&DateTime::ToUniversalTime>("ToUniversalTime")
          .method<&DateTime::ToLocalTime>("ToLocalTime")
          .method<&DateTime::ToUnixSeconds>("ToUnixSeconds")
          .method<&DateTime::ToString>("ToString")
          .method<&DateTime::Format>("ToString")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(DateTime);

}  // namespace platform::engine
