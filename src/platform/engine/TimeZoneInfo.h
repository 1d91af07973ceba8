#pragma once
// Time zones for scripts ("Engine.TimeZoneInfo"): the machine's local zone (the IANA database on
// the machine, as the C library reads it: TZ, else /etc/localtime) and UTC.
//   TimeZoneInfo.Local, TimeZoneInfo.Utc; zone.Id; zone.BaseUtcOffset (the offset now);
//   zone:GetUtcOffset(date) (the offset at that date: a Local or Unspecified date counts as local
//   time, a Utc date as UTC).
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class TimeZoneInfo : public Object {
  SPINORA_CLASS(TimeZoneInfo)
 public:
  static Ref<TimeZoneInfo> Local();
  static Ref<TimeZoneInfo> Utc();

  std::string Id;
  bool utc = false;

  Ref<TimeSpan> BaseUtcOffset() const;
  Ref<TimeSpan> GetUtcOffset(const Ref<DateTime>& date) const;
};

}  // namespace platform::engine
