/*
 * Describes a zone by a display name and a UTC flag, and computes offsets on demand. The name is
 * informational: offsets depend on the flag and, for the local zone, on localOffsetSeconds. A date
 * is first brought to UTC, then to Unix seconds, and the offset found there is returned as a
 * TimeSpan.
 */
#include "platform/engine/TimeZoneInfo.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"

namespace platform::engine {

namespace {

// The IANA name of the local zone: TZ, else the target of /etc/localtime below a zoneinfo folder.
std::string localZoneName() {
  // An empty TZ counts as unset. The leading colon that POSIX allows is dropped, so
  // ":Europe/Paris" gives "Europe/Paris".
  if (const char* tz = std::getenv("TZ"); tz && *tz) return *tz == ':' ? tz + 1 : tz;
  std::error_code ec;
  // The error_code overload does not throw when the path is missing or no symlink; the name then
  // falls back to "Local".
  const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", ec);
  if (!ec) {
    const std::string s = target.string();
    // 9 is the length of "zoneinfo/": "/usr/share/zoneinfo/Europe/Paris" gives "Europe/Paris".
    if (const size_t at = s.find("zoneinfo/"); at != std::string::npos) return s.substr(at + 9);
  }
  return "Local";
}

}  // namespace

Ref<TimeZoneInfo> TimeZoneInfo::Local() {
  Ref<TimeZoneInfo> z = make<TimeZoneInfo>();
  z->Id = localZoneName();
  return z;
}

Ref<TimeZoneInfo> TimeZoneInfo::Utc() {
  Ref<TimeZoneInfo> z = make<TimeZoneInfo>();
  z->Id = "UTC";
  z->utc = true;
  return z;
}

Ref<TimeSpan> TimeZoneInfo::BaseUtcOffset() const {
  // Evaluated for the present moment, so the result can change between calls on the same zone.
  return GetUtcOffset(DateTime::UtcNow());
}

Ref<TimeSpan> TimeZoneInfo::GetUtcOffset(const Ref<DateTime>& date) const {
  if (!date) throw std::invalid_argument("TimeZoneInfo.GetUtcOffset: the date is none");
  if (utc) return make<TimeSpan>();
  // Dates of any other kind are rebuilt as Local from the same ticks, so Unspecified ones convert
  // as local time.
  const Ref<DateTime> u = date->kind == DateTimeKind::Utc
                              ? date
                              : make<DateTime>(date->ticks, DateTimeKind::Local)->ToUniversalTime();
  const int64_t unix = (u->ticks - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
  return make<TimeSpan>(localOffsetSeconds(unix) * TimeSpan::kTicksPerSecond);
}

const ClassDesc& TimeZoneInfo::staticClass() {
  static const ClassDesc d =
      ClassBuilder<TimeZoneInfo>("Engine.TimeZoneInfo")
          .describe("The machine's local time zone, or UTC, and their offsets.")
          .noDefault()
          .staticProperty<&TimeZoneInfo::Local, nullptr>("Local")
          .staticProperty<&TimeZoneInfo::Utc, nullptr>("Utc")
          .field<&TimeZoneInfo::Id>("Id", kReadOnly)
          .property<&TimeZoneInfo::BaseUtcOffset, nullptr>("BaseUtcOffset")
          .method<&TimeZoneInfo::GetUtcOffset>("GetUtcOffset")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(TimeZoneInfo);

}  // namespace platform::engine
