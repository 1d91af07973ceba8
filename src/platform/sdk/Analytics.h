#pragma once
// The install-attribution analytics service. The desktop stand-in records the calls it receives
// and writes one log line when started; the developer key never reaches the log.
#include <memory>
#include <string>
#include <string_view>

namespace platform::sdk {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void setDeveloperKey(std::string_view key) = 0;
  virtual void setAppId(std::string_view appId) = 0;
  virtual void start(std::string_view key, std::string_view callbackObject) = 0;
  virtual void setDebug(bool on) = 0;

  static AnalyticsService& current();
  static void setCurrent(std::shared_ptr<AnalyticsService> service);
};

class RecordingAnalytics : public AnalyticsService {
 public:
  void setDeveloperKey(std::string_view key) override;
  void setAppId(std::string_view appId) override;
  void start(std::string_view key, std::string_view callbackObject) override;
  void setDebug(bool on) override;

  // What was received, in order: "setDeveloperKey", "setAppId", "start", "setDebug".
  std::string calls;
  std::string developerKey, appId, startKey, callbackObject;
  bool debug = true;
  bool started = false;
};

}  // namespace platform::sdk
