#pragma once
// The social handler against a Graph-like endpoint played by a cpp-httplib server on 127.0.0.1,
// with a real script environment whose table "FBHandler" records every notification (see
// GameLuaFixture). The endpoint answers each "METHOD /path" with the replies the test queued for
// it (the last one repeats), 404 otherwise, and records every exchange it saw.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/assets/TestHttpServer.h"
#include "platform/render/Texture.h"
#include "platform/sdk/DesktopSocialSdk.h"
#include "platform/settings/TempDir.h"
#include "scripting/GameLuaFixture.h"
#include "social/FBHandler.h"

namespace social_test {

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

struct Exchange {
  std::string method, target, path, authorization, body;
};

class Endpoint {
 public:
  Endpoint()
      : server_([this](httplib::Server& s) {
          const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            answer(req, res);
          };
          s.Get(".*", handler);
          s.Post(".*", handler);
          s.Delete(".*", handler);
        }) {}

  void reply(const std::string& route, std::vector<Reply> replies) {
    std::lock_guard lock(mutex_);
    replies_[route] = std::deque<Reply>(replies.begin(), replies.end());
  }
  void reply(const std::string& route, Reply r) { reply(route, std::vector<Reply>{std::move(r)}); }
  std::vector<Exchange> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // Exchanges whose "METHOD /path" is route.
  std::vector<Exchange> seen(const std::string& route) const {
    std::vector<Exchange> out;
    for (auto& e : seen())
      if (e.method + " " + e.path == route) out.push_back(e);
    return out;
  }
  std::string url(const std::string& path = "") const { return server_.url(path); }

 private:
  void answer(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    seen_.push_back(
        {req.method, req.target, req.path, req.get_header_value("Authorization"), req.body});
    auto it = replies_.find(req.method + " " + req.path);
    if (it == replies_.end() || it->second.empty()) {
      res.status = 404;
      return;
    }
    Reply r = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();
    res.status = r.status;
    res.set_content(r.body, r.contentType.c_str());
  }

  mutable std::mutex mutex_;
  std::map<std::string, std::deque<Reply>> replies_;
  std::vector<Exchange> seen_;
  assets_test::TestHttpServer server_;  // last: its threads use the members above
};

// A small PNG of one colour.
inline std::string pngOf(int size) {
  platform::render::Texture2D t(size, size);
  const auto bytes = t.encodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

constexpr const char* kToken = "tok-3f9a7c1e55d04b2f";

inline std::string loginAnswer(const std::string& user = "100") {
  return std::string(R"({"access_token": ")") + kToken + R"(", "user_id": ")" + user + "\"}";
}

class SocialFixture : public GameLuaFixture {
 public:
  static constexpr const char* kAllFunctions =
      R"({"onFBConnectChanged", "onProfile", "onFetchFriends", "onAvatar",
          "onSendedFreeCoinToFriend", "onMessage"})";

  SocialFixture() {
    engine.setAwaitOperations(true, std::chrono::seconds(20));
    FBHandler::setPictureEndpoint(endpoint.url());
    useSdk(endpoint.url());
  }
  ~SocialFixture() override {
    platform::sdk::SocialSdk::setCurrent(
        std::make_shared<platform::sdk::DesktopSocialSdk>("", std::filesystem::path()));
    FBHandler::setPictureEndpoint("");
  }

  void useSdk(const std::string& address) {
    sdk = std::make_shared<platform::sdk::DesktopSocialSdk>(address, user.path());
    platform::sdk::SocialSdk::setCurrent(sdk);
  }

  // The table "FBHandler" recording `functions` (a Lua list of names), then the handler on
  // the object "Boot", started (its SDK start-up completes in the first frame).
  platform::engine::Ref<FBHandler> startHandler(const std::string& functions = kAllFunctions) {
    run("FBHandler = recorder('fb', " + functions + ")");
    auto handler = object("Boot")->addComponent<FBHandler>();
    frames(1);
    return handler;
  }
  // The answers of a full login: profile with two friends, pictures, one coin request.
  void serveAccount() {
    endpoint.reply("POST /login", Reply{200, loginAnswer()});
    endpoint.reply("GET /me", Reply{200, R"({"id": "100", "name": "Ann", "friends": {"data": [
        {"id": "201", "name": "Bea"}, {"id": "202", "name": "Cid"}]}})"});
    for (const char* id : {"100", "201", "202", "300"})
      endpoint.reply(std::string("GET /") + id + "/picture", Reply{200, pngOf(2), "image/png"});
    endpoint.reply("GET /100/apprequests", Reply{200, R"({"data": [
        {"id": "m1", "from": {"id": "300", "name": "Dov"}, "message": "hi",
         "data": "{\"sendcoin\": 1}"}]})"});
  }
  // Logs in through the handler and lets every answer arrive.
  void loginAndSettle(FBHandler& h, int frameCount = 6) {
    h.Login();
    frames(frameCount);
  }
  std::string lua(const std::string& expression) {
    run("result = tostring(" + expression + ")");
    return *env.globals().get<std::string>("result");
  }

  Endpoint endpoint;
  settings_test::TempDir user;
  std::shared_ptr<platform::sdk::DesktopSocialSdk> sdk;
};

}  // namespace social_test
