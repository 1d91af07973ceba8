/*
 * Keeps the one analytics service in use, by default an implementation that stores what it
 * receives in public members. Each setter first appends its name to calls, so both the order and
 * the latest values can be inspected.
 */
#include "platform/sdk/Analytics.h"

#include "platform/engine/Log.h"

namespace platform::sdk {

namespace {
std::shared_ptr<AnalyticsService>& slot() {
  static std::shared_ptr<AnalyticsService> service = std::make_shared<RecordingAnalytics>();
  return service;
}
// Separates names with a bare comma: setAppId() followed by start() gives "setAppId,start".
void note(std::string& calls, const char* name) {
  if (!calls.empty()) calls += ",";
  calls += name;
}
}  // namespace

AnalyticsService& AnalyticsService::current() {
  return *slot();
}
// The service must not be null, because current() dereferences the slot.
void AnalyticsService::setCurrent(std::shared_ptr<AnalyticsService> service) {
  slot() = std::move(service);
}

void RecordingAnalytics::setDeveloperKey(std::string_view key) {
  note(calls, "setDeveloperKey");
  developerKey = key;
}

void RecordingAnalytics::setAppId(std::string_view id) {
  note(calls, "setAppId");
  appId = id;
}

void RecordingAnalytics::start(std::string_view key, std::string_view callbacks) {
  note(calls, "start");
  startKey = key;
  callbackObject = callbacks;
  started = true;
  // Uses the appId stored so far, so setAppId() has to run before start() for the line to name the
  // app.
  platform::engine::Log::info("analytics: started for " + appId + ", callbacks to '" +
                              std::string(callbacks) + "'");
}

void RecordingAnalytics::setDebug(bool on) {
  note(calls, "setDebug");
  debug = on;
}

}  // namespace platform::sdk
