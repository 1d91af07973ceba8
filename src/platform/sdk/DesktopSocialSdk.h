#pragma once
// The social network on a desktop: HTTP to a Graph-like endpoint.
//
//   log in      POST {endpoint}/login with {"permissions": [...]}; an answer
//               {"access_token": T, "user_id": U} logs in, {"cancelled": true} or an error does not
//   Graph       {method} {endpoint}{path}?{query}, the token in "Authorization: Bearer" only
//   dialog      POST {endpoint}/dialog/apprequests with the dialog's arguments as JSON
//   app events  POST {endpoint}/app_events with {"name", "valueToSum", "parameters"}
//
// The session (token and user id) is kept in the user folder in a file of mode 0600, read at
// start-up, so a restarted game is still logged in; log-out deletes it and takes effect in the
// next frame. Without an endpoint start-up completes and nobody is ever logged in.
//
// Exchanges run on worker threads; their completions are called on the main thread in the frame
// stage after the frame tasks, oldest first. When the engine awaits operations (headless runs,
// tests) that stage waits for the exchanges started before it, so runs are deterministic. The
// token never reaches the log, an address or any file but its own.
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/WorkerThreads.h"
#include "platform/sdk/HttpFetch.h"
#include "platform/sdk/SocialSdk.h"

namespace platform::sdk {

class DesktopSocialSdk : public SocialSdk, public std::enable_shared_from_this<DesktopSocialSdk> {
 public:
  // `endpoint` "" turns the network off; `userFolder` "" keeps the session in memory only.
  DesktopSocialSdk(std::string endpoint, std::filesystem::path userFolder);
  ~DesktopSocialSdk() override;

  void init(std::function<void()> onInitComplete) override;
  bool isInitialized() const override { return initialized_; }
  void activateApp() override;
  bool isLoggedIn() const override;
  void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                Completion done) override;
  void logOut() override;
  void api(const std::string& query, HttpMethod method, Completion done) override;
  void appRequest(const AppRequestArgs& args, Completion done) override;
  void logAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const AppEventParameters& parameters) override;
  std::optional<std::string> currentUserId() const override;

  // Calls the completions that are due (main thread). The frame stage calls it; tests without an
  // engine may too. With `wait`, waits for every exchange started before the call.
  void deliver(bool wait);
  // Exchanges and completions not delivered yet.
  size_t pending() const { return pending_.size(); }

  // The session file in the user folder.
  static constexpr const char* kSessionFile = "social-session.json";

 private:
  struct Pending {
    engine::Ref<HttpFetchOperation> exchange;  // none: `finish` needs no answer
    std::function<void(const HttpAnswer&)> finish;
  };
  void start(HttpExchange exchange, std::function<void(const HttpAnswer&)> finish);
  void later(std::function<void()> fn);
  void hookIntoFrames();
  std::vector<std::string> authorization() const;
  void loadSession();
  void saveSession() const;
  void forgetSession();

  std::string endpoint_;
  std::filesystem::path sessionFile_;
  bool initialized_ = false;
  std::optional<std::string> token_;
  std::optional<std::string> userId_;
  int64_t logoutFrame_ = -1;  // the frame in which a requested log-out takes effect
  std::list<Pending> pending_;
  assets::WorkerThreads workers_;
};

}  // namespace platform::sdk
