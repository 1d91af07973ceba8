#pragma once
// The social network's SDK as the host uses it: start-up, app activation, the login state, log in
// with read permissions, log out, Graph requests, the app-request dialog, app events and the
// current access token's user id. Every completion is called on the main thread, never from inside
// the call that started it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdk {

// What a login, a Graph request or a dialog ended with: an error text (none on success) and the
// raw answer text (none when there was no answer).
struct SocialResult {
  std::optional<std::string> error;
  std::optional<std::string> rawResult;
};

enum class HttpMethod { GET, POST, DELETE };
const char* methodName(HttpMethod method);

// The arguments of the app-request dialog.
struct AppRequestArgs {
  std::string message;
  std::vector<std::string> to;           // recipients; empty: chosen in the dialog
  std::vector<std::string> filters;      // friend filters such as "app_non_users"
  std::vector<std::string> excludeIds;   // friends not offered
  std::optional<int32_t> maxRecipients;  // none: no limit
  std::string data;
  std::string title;
};

// App event parameters by name, their values as texts.
using AppEventParameters = std::map<std::string, std::string>;

class SocialSdk {
 public:
  using Completion = std::function<void(const SocialResult&)>;

  virtual ~SocialSdk() = default;

  // Starts the SDK; onInitComplete runs once it is ready.
  virtual void init(std::function<void()> onInitComplete) = 0;
  virtual bool isInitialized() const = 0;
  virtual void activateApp() = 0;
  virtual bool isLoggedIn() const = 0;
  virtual void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                        Completion done) = 0;
  virtual void logOut() = 0;
  // `query` is the path with its query ("/me?fields=id,name").
  virtual void api(const std::string& query, HttpMethod method, Completion done) = 0;
  // `done` may be empty.
  virtual void appRequest(const AppRequestArgs& args, Completion done) = 0;
  virtual void logAppEvent(const std::string& name, std::optional<float> valueToSum,
                           const AppEventParameters& parameters) = 0;
  // The user id of the current access token; none when nobody is logged in.
  virtual std::optional<std::string> currentUserId() const = 0;

  // The SDK in use; a DesktopSocialSdk without endpoint until one is set.
  static SocialSdk& current();
  static void setCurrent(std::shared_ptr<SocialSdk> sdk);
};

}  // namespace platform::sdk
