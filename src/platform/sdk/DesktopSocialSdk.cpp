#include "platform/sdk/DesktopSocialSdk.h"

#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/assets/DownloadAddress.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"

namespace platform::sdk {

namespace fs = std::filesystem;
using engine::Log;

namespace {

constexpr const char* kNoEndpoint = "no social endpoint configured";
constexpr const char* kNotLoggedIn = "nobody is logged in";

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeText(Writer& w, const std::string& s) {
  w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
}
void writeTexts(Writer& w, const std::vector<std::string>& list) {
  w.StartArray();
  for (const auto& s : list) writeText(w, s);
  w.EndArray();
}

std::optional<std::string> member(const rapidjson::Value& v, const char* name) {
  if (!v.IsObject()) return std::nullopt;
  auto it = v.FindMember(name);
  if (it == v.MemberEnd() || !it->value.IsString()) return std::nullopt;
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

int64_t currentFrame() {
  engine::Engine* e = engine::Engine::current();
  return e ? e->time().frameCount : 0;
}

// The one weak handle the frame stage delivers to.
std::weak_ptr<DesktopSocialSdk>& activeSdk() {
  static std::weak_ptr<DesktopSocialSdk> sdk;
  return sdk;
}

// Runs the completions of the desktop social network once per frame, after the frame tasks.
class SocialDelivery : public engine::EngineSystem<SocialDelivery> {
 public:
  static constexpr engine::Stage kStage = engine::Stage::Tweens;
  void run() {
    if (auto sdk = activeSdk().lock()) sdk->deliver(engine().awaitsOperations());
  }

 private:
  friend class engine::EngineSystem<SocialDelivery>;
  explicit SocialDelivery(engine::Engine& e) : EngineSystem(e) {}
};

}  // namespace

const char* methodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::GET:
      return "GET";
    case HttpMethod::POST:
      return "POST";
    case HttpMethod::DELETE:
      return "DELETE";
  }
  return "GET";
}

namespace {
std::shared_ptr<SocialSdk>& slot() {
  static std::shared_ptr<SocialSdk> sdk = std::make_shared<DesktopSocialSdk>("", fs::path());
  return sdk;
}
}  // namespace

SocialSdk& SocialSdk::current() {
  return *slot();
}
void SocialSdk::setCurrent(std::shared_ptr<SocialSdk> sdk) {
  slot() = std::move(sdk);
}

DesktopSocialSdk::DesktopSocialSdk(std::string endpoint, fs::path userFolder)
    : endpoint_(std::move(endpoint)) {
  while (!endpoint_.empty() && endpoint_.back() == '/') endpoint_.pop_back();
  if (!userFolder.empty()) sessionFile_ = userFolder / kSessionFile;
}

DesktopSocialSdk::~DesktopSocialSdk() {
  workers_.stopAndJoin();
}

void DesktopSocialSdk::hookIntoFrames() {
  activeSdk() = weak_from_this();
  if (engine::Engine* e = engine::Engine::current()) SocialDelivery::of(*e);
}

void DesktopSocialSdk::later(std::function<void()> fn) {
  hookIntoFrames();
  pending_.push_back({nullptr, [fn = std::move(fn)](const HttpAnswer&) { fn(); }});
}

void DesktopSocialSdk::start(HttpExchange exchange, std::function<void(const HttpAnswer&)> finish) {
  hookIntoFrames();
  engine::Ref<HttpFetchOperation> op(new HttpFetchOperation());
  HttpFetchOperation* raw = op.get();
  workers_.start(op, [raw, exchange = std::move(exchange)](const std::atomic<bool>& stop) {
    raw->run(exchange, stop);
  });
  pending_.push_back({std::move(op), std::move(finish)});
}

void DesktopSocialSdk::deliver(bool wait) {
  if (logoutFrame_ >= 0 && currentFrame() >= logoutFrame_) {
    token_.reset();
    userId_.reset();
    logoutFrame_ = -1;
  }
  // Completions may start new exchanges: those wait for the next delivery.
  std::list<Pending> batch;
  batch.swap(pending_);
  std::list<Pending> notYet;
  const auto limit = engine::Engine::current() ? engine::Engine::current()->awaitLimit()
                                               : std::chrono::seconds(60);
  for (Pending& p : batch) {
    if (p.exchange && !p.exchange->isDone() && wait) p.exchange->waitUntilDone(limit);
    if (p.exchange && !p.exchange->isDone()) {
      notYet.push_back(std::move(p));
      continue;
    }
    static const HttpAnswer none;
    const HttpAnswer& answer = p.exchange ? p.exchange->answer() : none;
    try {
      p.finish(answer);
    } catch (const std::exception& e) {
      Log::error(std::string("social: a completion failed: ") + e.what());
    }
  }
  notYet.splice(notYet.end(), pending_);
  pending_.swap(notYet);
}

void DesktopSocialSdk::init(std::function<void()> onInitComplete) {
  if (!initialized_) {
    if (endpoint_.empty())
      // The host warns of the missing setting once; this says what follows from it.
      Log::info("social: " + std::string(kNoEndpoint) + "; nobody will be logged in");
    else {
      Log::info("social: endpoint " + assets::printableAddress(endpoint_));
      loadSession();
    }
  }
  initialized_ = true;
  later([done = std::move(onInitComplete)] {
    if (done) done();
  });
}

void DesktopSocialSdk::activateApp() {
  Log::info("social: app activated");
}

bool DesktopSocialSdk::isLoggedIn() const {
  if (logoutFrame_ >= 0 && currentFrame() >= logoutFrame_) return false;
  return token_.has_value();
}

std::optional<std::string> DesktopSocialSdk::currentUserId() const {
  return isLoggedIn() ? userId_ : std::nullopt;
}

std::vector<std::string> DesktopSocialSdk::authorization() const {
  if (!token_) return {};
  return {"Authorization: Bearer " + *token_};
}

void DesktopSocialSdk::logInWithReadPermissions(const std::vector<std::string>& permissions,
                                                Completion done) {
  if (endpoint_.empty()) {
    later([done] { done({kNoEndpoint, std::nullopt}); });
    return;
  }
  rapidjson::StringBuffer body;
  Writer w(body);
  w.StartObject();
  w.Key("permissions");
  writeTexts(w, permissions);
  w.EndObject();
  HttpExchange ex;
  ex.method = "POST";
  ex.url = endpoint_ + "/login";
  ex.headers = {"Content-Type: application/json"};
  ex.body = body.GetString();
  start(std::move(ex), [this, done](const HttpAnswer& answer) {
    if (!answer.ok()) {
      Log::warning("social: login failed: " + answer.error);
      done({answer.error, answer.body.empty() ? std::nullopt : std::optional(answer.body)});
      return;
    }
    rapidjson::Document doc;
    doc.Parse(answer.body.data(), answer.body.size());
    auto token = doc.HasParseError() ? std::nullopt : member(doc, "access_token");
    auto user = doc.HasParseError() ? std::nullopt : member(doc, "user_id");
    if (token && user && !token->empty() && !user->empty()) {
      token_ = std::move(token);
      userId_ = std::move(user);
      logoutFrame_ = -1;
      saveSession();
      Log::info("social: logged in as " + *userId_);
      // The answer holds the token: the completion gets the user id only.
      done({std::nullopt, std::string("{\"user_id\":\"") + *userId_ + "\"}"});
      return;
    }
    const bool cancelled = !doc.HasParseError() && doc.IsObject() && doc.HasMember("cancelled") &&
                           doc["cancelled"].IsBool() && doc["cancelled"].GetBool();
    if (cancelled) {
      Log::info("social: login cancelled");
      done({std::nullopt, std::string("{\"cancelled\":true}")});
    } else {
      Log::warning("social: the login answer holds no access token and user id");
      done({"the login answer holds no access token and user id", std::nullopt});
    }
  });
}

void DesktopSocialSdk::logOut() {
  forgetSession();
  if (token_) logoutFrame_ = currentFrame() + 1;
  hookIntoFrames();
  Log::info("social: logging out");
}

void DesktopSocialSdk::api(const std::string& query, HttpMethod method, Completion done) {
  if (endpoint_.empty()) {
    later([done] { done({kNoEndpoint, std::nullopt}); });
    return;
  }
  if (!isLoggedIn()) {
    later([done] { done({kNotLoggedIn, std::nullopt}); });
    return;
  }
  HttpExchange ex;
  ex.method = methodName(method);
  ex.url = endpoint_ + (query.starts_with('/') ? "" : "/") + query;
  ex.headers = authorization();
  start(std::move(ex), [done](const HttpAnswer& answer) {
    std::optional<std::string> raw;
    if (!answer.body.empty() || answer.ok()) raw = answer.body;
    done({answer.ok() ? std::nullopt : std::optional(answer.error), raw});
  });
}

void DesktopSocialSdk::appRequest(const AppRequestArgs& args, Completion done) {
  const auto finish = [done](SocialResult r) {
    if (done) done(r);
  };
  if (endpoint_.empty()) {
    later([finish] { finish({kNoEndpoint, std::nullopt}); });
    return;
  }
  rapidjson::StringBuffer body;
  Writer w(body);
  w.StartObject();
  w.Key("message");
  writeText(w, args.message);
  w.Key("to");
  writeTexts(w, args.to);
  w.Key("filters");
  writeTexts(w, args.filters);
  w.Key("exclude_ids");
  writeTexts(w, args.excludeIds);
  w.Key("max_recipients");
  if (args.maxRecipients)
    w.Int(*args.maxRecipients);
  else
    w.Null();
  w.Key("data");
  writeText(w, args.data);
  w.Key("title");
  writeText(w, args.title);
  w.EndObject();
  HttpExchange ex;
  ex.method = "POST";
  ex.url = endpoint_ + "/dialog/apprequests";
  ex.headers = authorization();
  ex.headers.push_back("Content-Type: application/json");
  ex.body = body.GetString();
  start(std::move(ex), [finish](const HttpAnswer& answer) {
    std::optional<std::string> raw;
    if (!answer.body.empty() || answer.ok()) raw = answer.body;
    finish({answer.ok() ? std::nullopt : std::optional(answer.error), raw});
  });
}

void DesktopSocialSdk::logAppEvent(const std::string& name, std::optional<float> valueToSum,
                                   const AppEventParameters& parameters) {
  if (endpoint_.empty()) return;
  rapidjson::StringBuffer body;
  Writer w(body);
  w.StartObject();
  w.Key("name");
  writeText(w, name);
  w.Key("valueToSum");
  if (valueToSum)
    w.Double(*valueToSum);
  else
    w.Null();
  w.Key("parameters");
  w.StartObject();
  for (const auto& [key, value] : parameters) {
    writeText(w, key);
    writeText(w, value);
  }
  w.EndObject();
  w.EndObject();
  HttpExchange ex;
  ex.method = "POST";
  ex.url = endpoint_ + "/app_events";
  ex.headers = authorization();
  ex.headers.push_back("Content-Type: application/json");
  ex.body = body.GetString();
  start(std::move(ex), [name](const HttpAnswer& answer) {
    if (!answer.ok()) Log::warning("social: app event '" + name + "' failed: " + answer.error);
  });
}

void DesktopSocialSdk::loadSession() {
  if (sessionFile_.empty()) return;
  std::error_code ec;
  if (!fs::exists(sessionFile_, ec)) return;
  std::ifstream in(sessionFile_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  rapidjson::Document doc;
  doc.Parse(s.data(), s.size());
  auto token = doc.HasParseError() ? std::nullopt : member(doc, "access_token");
  auto user = doc.HasParseError() ? std::nullopt : member(doc, "user_id");
  if (!token || !user || token->empty() || user->empty()) {
    Log::warning("social: the stored session in " + sessionFile_.string() +
                 " is unreadable; nobody is logged in");
    forgetSession();
    return;
  }
  token_ = std::move(token);
  userId_ = std::move(user);
}

void DesktopSocialSdk::saveSession() const {
  if (sessionFile_.empty() || !token_ || !userId_) return;
  rapidjson::StringBuffer body;
  Writer w(body);
  w.StartObject();
  w.Key("access_token");
  writeText(w, *token_);
  w.Key("user_id");
  writeText(w, *userId_);
  w.EndObject();
  const fs::path temp = sessionFile_.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const auto fail = [&](int err) {
    Log::warning("social: cannot keep the session in " + sessionFile_.string() + ": " +
                 std::strerror(err));
  };
  if (fd < 0) return fail(errno);
  // An older file of wider mode keeps its mode through O_TRUNC.
  ::fchmod(fd, 0600);
  const std::string_view data(body.GetString(), body.GetSize());
  size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail(err);
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail(err);
  }
  if (::rename(temp.c_str(), sessionFile_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    fail(err);
  }
}

void DesktopSocialSdk::forgetSession() {
  if (sessionFile_.empty()) return;
  std::error_code ec;
  fs::remove(sessionFile_, ec);
}

}  // namespace platform::sdk
