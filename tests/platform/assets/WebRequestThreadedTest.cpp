// Web requests from scripts against a loopback server: answers, error statuses with their body,
// timeouts, dead ports, other schemes and the size limit; completion seen on the main thread
// through Wait.ForOperation.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/TestHttpServer.h"
#include "platform/assets/WebRequest.h"
#include "platform/render/RenderTestSupport.h"
#include "scripting/GameLuaFixture.h"

using namespace platform::engine;
using platform::assets::WebRequest;

namespace {

// Each test gets its own server and a script environment with a global send(). That helper appends
// one line per finished request to `calls`, and settle() collects those lines while it runs
// frames.
class WebRequestThreadedTest : public GameLuaFixture {
 protected:
  // The routes, registered before the server listens (adding them later races with its threads).
  static void routes(httplib::Server& s) {
    // Sends the X-Player header back in the body, which shows that a header set by the script
    // reached the server.
    s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Greeting", "hi");
      res.set_content("hello " + req.get_header_value("X-Player"), "text/plain");
    });
    // Joins the content type and the body with "|", so one string checks both.
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such bonus", "text/plain");
    });
    // Sleeps well past the 1 s timeout that the failure test sets on its request.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("late", "text/plain");
    });
    // 10000 bytes exceed the limit of 4096 set in the constructor; the other answers are small
    // enough to pass.
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10000, 'x'), "text/plain");
    });
    // Width and height differ, so swapping them would show in the "3x2" that the script reports.
    s.Get("/coin.png", [](const httplib::Request&, httplib::Response& res) {
      const auto png = render_test::plainPng(3, 2);
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
  }

  WebRequestThreadedTest() {
    // limits() hands out settings shared beyond this fixture, so they are copied before the change
    // and put back in the destructor. Otherwise later tests in the same process would run with
    // 4096 bytes.
    savedLimits_ = WebRequest::limits();
    WebRequest::limits().maxBytes = 4096;
    engine.setAwaitOperations(true, std::chrono::seconds(20));
    // The address ends after the port, without a slash, so scripts append paths that start with
    // one: base .. "/hello".
    env.globals().set("base", server_.url(""));
    // W and send are globals because later run() calls use them. A line reads "tag code error
    // text": a missing error prints as "nil", and an empty text leaves a trailing space.
    run(R"lua(
      W = Host.Engine.WebRequest
      function send(tag, req)
        Host.Engine.Wait.ForOperation(req:SendWebRequest(), function(r)
          calls[#calls + 1] = tag .. " " .. r.responseCode .. " " .. tostring(r.error) .. " " .. r.text
        end)
      end
    )lua");
  }
  ~WebRequestThreadedTest() override { WebRequest::limits() = savedLimits_; }

  // Runs frames until `n` calls were recorded (or a limit).
  std::vector<std::string> settle(size_t n) {
    // Gives up after 200 rounds, so a request that never completes gives a short list instead of a
    // hang. The result can hold more than `n` lines when several arrive in the last round.
    std::vector<std::string> out;
    for (int i = 0; i < 200 && out.size() < n; ++i) {
      frames();
      for (auto& c : takeCalls()) out.push_back(c);
    }
    return out;
  }

  // Built before the constructor body runs, and its own constructor returns only once the server
  // is running, so the port is known when `base` is set.
  assets_test::TestHttpServer server_{routes};
  platform::assets::DownloadLimits savedLimits_;
};

TEST_F(WebRequestThreadedTest, AnswersAndErrorStatusesReachTheScriptWithTheirBody) {
  run(R"lua(
    local get = W.Get(base .. "/hello")
    get:SetRequestHeader("X-Player", "ada")
    send("get", get)
    send("post", W.Post(base .. "/echo", '{"coins":5}', "application/json"))
    send("404", W.Get(base .. "/missing"))
  )lua");
  // An error status is still an answer: the 404 line carries the code, an error text and the body
  // the server sent.
  const auto calls = settle(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"get 200 nil hello ada",
                                             "post 200 nil application/json|{\"coins\":5}",
                                             "404 404 HTTP status 404 no such bonus"}));
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(WebRequestThreadedTest, FailuresEndTheRequestWithTheirErrorText) {
  // A port that nobody listens on.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which lets bind() pick a free one; getsockname() then reads it back. After
  // close() nothing listens there.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int deadPort = ntohs(addr.sin_port);
  close(fd);
  env.globals().set("dead", "http://127.0.0.1:" + std::to_string(deadPort) + "/x");
  run(R"lua(
    local slow = W.Get(base .. "/slow")
    slow.timeout = 1
    send("timeout", slow)
    send("dead", W.Get(dead))
    send("ftp", W.Get("ftp://127.0.0.1/file"))
    send("big", W.Get(base .. "/big"))
  )lua");
  auto calls = settle(4);
  // The requests end in no fixed order, so sorting by tag makes the indexes below stable: big,
  // dead, ftp, timeout.
  std::sort(calls.begin(), calls.end());
  // Must stop the test on a mismatch, since the lines below index up to calls[3].
  ASSERT_EQ(calls.size(), 4u);
  // The status had arrived before the limit was hit, so the code is 200 although the text is
  // empty. The dead, ftp and timeout requests got no status and report 0.
  EXPECT_EQ(calls[0], "big 200 the answer is larger than the limit of 4096 bytes ");
  EXPECT_NE(calls[1].find("dead 0 Couldn't connect to server"), std::string::npos) << calls[1];
  EXPECT_EQ(calls[2], "ftp 0 only http and https addresses are allowed ");
  EXPECT_NE(calls[3].find("timeout 0 timed out: the transfer took too long (more than 1 s in all"),
            std::string::npos)
      << calls[3];
  // The error texts must not repeat the address that was requested.
  for (const auto& c : calls) EXPECT_EQ(c.find("127.0.0.1"), std::string::npos) << c;
}

TEST_F(WebRequestThreadedTest, AnImageAnswerBecomesATextureAndBadHeadersAreRefused) {
  run(R"lua(
    Host.Engine.Wait.ForOperation(W.Get(base .. "/coin.png"):SendWebRequest(), function(r)
      calls[#calls + 1] = r.texture.width .. "x" .. r.texture.height .. " " ..
        r:GetResponseHeader("content-type")
    end)
    Host.Engine.Wait.ForOperation(W.Get(base .. "/hello"):SendWebRequest(), function(r)
      local ok, e = pcall(function() return r.texture end)
      calls[#calls + 1] = tostring(ok) .. " " .. tostring(r:GetResponseHeader("X-GREETING"))
    end)
  )lua");
  // "false" comes from pcall: reading `texture` on a text answer raises an error. "hi" shows that
  // header names are matched without regard to case, as the server sent X-Greeting.
  EXPECT_EQ(settle(2), (std::vector<std::string>{"3x2 image/png", "false hi"}));
  // The doubled backslashes reach Lua as \r\n, which it turns into a real line break. Within a
  // header value that would begin a second header line.
  EXPECT_NE(errorOf("W.Get(base):SetRequestHeader('X-Evil', 'a\\r\\nHost: other')")
                .find("is not a valid header"),
            std::string::npos);
  // The error comes from the second SendWebRequest() on the same object; a request can be sent
  // once.
  EXPECT_NE(errorOf("local r = W.Get(base .. '/hello') r:SendWebRequest() r:SendWebRequest()")
                .find("sent already"),
            std::string::npos);
}

}  // namespace
