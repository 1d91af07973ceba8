// Dates, time spans and time zones as scripts use them for daily bonuses and timers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/lua/LuaEnv.h"

namespace {

// The fixture is built anew for each test, so globals such as D and T do not carry over from one
// test to the next.
class DateTimeTest : public ::testing::Test {
 protected:
  // Joins all values of a Lua expression with spaces. table.pack records their count in `n`, so a
  // nil is printed as "nil" instead of ending the list early.
  std::string eval(const std::string& expr) {
    env.run("local v = table.pack(" + expr +
                ") local out = {} for i = 1, v.n do out[#out + 1] = tostring(v[i]) end "
                "result = table.concat(out, ' ')",
            "test");
    // The chunk above has just set `result`; if the script fails, run() throws before this line is
    // reached.
    return *env.globals().get<std::string>("result");
  }
  platform::lua::LuaEnv env;
};

// `expected` is what Lua's tostring prints, so integers and floats differ: "1" against "2160.0".
struct Case {
  const char* expr;
  const char* expected;
};

TEST_F(DateTimeTest, DatesRoundTripThroughPartsTextAndUnixSeconds) {
  // Assigned without `local`, because each eval() runs a chunk of its own that could not see
  // locals of this one.
  env.run("D, T = Host.Engine.DateTime, Host.Engine.TimeSpan", "test");
  // Some rows worked out: 29 February 2024 is day 31 + 29 = 60 and a Thursday, 4 when Sunday is 0.
  // Midnight plus 90 minutes minus 30 is 01:00, so Hour is 1. 1.5 days are 1.5 * 1440 = 2160
  // minutes. The fraction .25 is exact in binary, so it survives the round trip.
  const Case cases[] = {
      {"D(2026, 12, 24, 13, 5, 9):ToString()", "2026-12-24T13:05:09"},
      {"D.FromUnixSeconds(0):ToString()", "1970-01-01T00:00:00Z"},
      {"D.FromUnixSeconds(1798117509.25):ToString()", "2026-12-24T13:05:09.250Z"},
      {"D.Parse('2026-12-24T13:05:09.250Z'):ToUnixSeconds()", "1798117509.25"},
      {"D.Parse('2026-12-24T14:05:09+01:00'):ToString()", "2026-12-24T13:05:09Z"},
      {"D.Parse('2026-12-24 13:05'):ToString()", "2026-12-24T13:05:00"},
      {"D.Parse('2024-02-29').DayOfYear, D.Parse('2024-02-29').DayOfWeek", "60 4"},
      {"D(2000, 1, 1).DayOfWeek, D(1, 1, 1).DayOfWeek", "6 1"},
      // Month arithmetic keeps the day inside the month; year ends and leap days roll over.
      {"D(2025, 1, 31):AddMonths(1):ToString('yyyy-MM-dd')", "2025-02-28"},
      {"D(2024, 2, 29):AddYears(1):ToString('dd/MM/yyyy')", "28/02/2025"},
      {"D(2026, 12, 31, 23, 0, 0):AddHours(2):ToString()", "2027-01-01T01:00:00"},
      {"D(2026, 3, 1):AddDays(-1).Day", "28"},
      // The daily bonus: the time left until the next midnight.
      {"D(2026, 12, 25):Subtract(D(2026, 12, 24, 13, 30, 0)):ToString()", "10:30:00"},
      {"D(2026, 12, 25):Subtract(D(2026, 12, 24, 13, 30, 0)).TotalHours", "10.5"},
      {"D(2026, 1, 2):CompareTo(D(2026, 1, 1)), D(2026, 1, 1):Equals(D(2026, 1, 1))", "1 true"},
      {"D(2026, 1, 1):Add(T.FromMinutes(90)):Subtract(T(0, 30, 0)).Hour", "1"},
      {"T(1, 2, 3, 4):ToString(), T.FromSeconds(-1.5):ToString()", "1.02:03:04 -00:00:01.5000000"},
      {"T(25, 0, 0).Days, T(25, 0, 0).Hours, T.FromDays(1.5).TotalMinutes", "1 1 2160.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
}

TEST_F(DateTimeTest, MalformedTextGivesNilAndAMessageAndBadPartsAreErrors) {
  // The rows fail for different reasons: no date at all, a day February does not have, an hour
  // past 23, and text left over after a valid "Z".
  const Case cases[] = {
      {"Host.Engine.DateTime.Parse('yesterday')", "nil"},
      {"Host.Engine.DateTime.Parse('2026-02-30')", "nil"},
      {"Host.Engine.DateTime.Parse('2026-12-24T25:00')", "nil"},
      {"Host.Engine.DateTime.Parse('2026-12-24T10:00Zulu')", "nil"},
  };
  for (const Case& c : cases) {
    // The added parentheses cut the call to its first value, the nil. select(2, ...) below fetches
    // the second one, the message.
    EXPECT_EQ(eval("(" + std::string(c.expr) + ")"), c.expected) << c.expr;
    const std::string message = eval("select(2, " + std::string(c.expr) + ")");
    EXPECT_NE(message.find("DateTime.Parse: \""), std::string::npos) << message;
  }
  // Unlike Parse, the constructor raises an error for a bad part. The message repeats the values
  // as given, month 13 included.
  try {
    env.run("Host.Engine.DateTime(2026, 13, 1)", "test");
    FAIL();
  } catch (const platform::lua::ScriptError& e) {
    EXPECT_NE(e.message().find("2026-13-01 00:00:00.000 is not a valid date"), std::string::npos);
  }
  // The day after 31 December 9999 is refused rather than rolled over into year 10000.
  EXPECT_THROW(env.run("Host.Engine.DateTime(9999, 12, 31):AddDays(1)", "test"),
               platform::lua::ScriptError);
}

// The local zone from the machine's IANA database, pinned with TZ for the test.
TEST_F(DateTimeTest, LocalTimeFollowsTheZoneDatabase) {
  const char* old = std::getenv("TZ");
  // Copied before setenv(), which may invalidate the pointer from getenv(). After that `old` is
  // only tested for null.
  const std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  // Makes the C library read TZ again after the change.
  tzset();
  // Berlin is one hour ahead of UTC in January and two in July, so 12:00Z becomes 13:00+01:00 and
  // 14:00+02:00. A fixed offset would fail one of the two.
  const Case cases[] = {
      {"Host.Engine.TimeZoneInfo.Local.Id", "Europe/Berlin"},
      {"Host.Engine.DateTime.Parse('2026-01-15T12:00:00Z'):ToLocalTime():ToString()",
       "2026-01-15T13:00:00+01:00"},
      {"Host.Engine.DateTime.Parse('2026-07-15T12:00:00Z'):ToLocalTime():ToString()",
       "2026-07-15T14:00:00+02:00"},
      {"Host.Engine.TimeZoneInfo.Local:GetUtcOffset(Host.Engine.DateTime(2026, 7, 1)).TotalHours",
       "2.0"},
      {"Host.Engine.DateTime.Parse('2026-07-15T12:00:00Z'):ToLocalTime():ToUniversalTime()"
       ":ToString()",
       "2026-07-15T12:00:00Z"},
      {"Host.Engine.TimeZoneInfo.Utc:GetUtcOffset(Host.Engine.DateTime.Now).Ticks", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
  // TZ belongs to the whole process, so later tests would inherit Berlin time. A variable that was
  // not set is removed, since an empty TZ does not mean the same as none.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
