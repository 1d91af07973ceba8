// FBHandler's app requests against a loopback endpoint: invitations, coin requests and gifts,
// the incoming request check and deletions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "social/SocialFixture.h"

using namespace platform::engine;
using namespace social_test;
using ::testing::HasSubstr;
using Calls = std::vector<std::string>;

namespace {

// Most tests here start from `loggedIn` and then exchange single answers of the endpoint, so each
// sees only the effect of its own check, dialog or deletion.
class FBRequestsThreadedTest : public SocialFixture {
 protected:
  // Logged in with the account of serveAccount, every answer arrived, the calls taken.
  Ref<FBHandler> loggedIn() {
    serveAccount();
    auto h = startHandler();
    loginAndSettle(*h);
    // Removes the calls made by the login, so that a later takeCalls holds only what the test
    // itself caused.
    takeCalls();
    return h;
  }
  // Builds one request as JSON text. `data` is put between quotes as it stands, so a caller whose
  // data contains quotes has to write them already escaped, as in {\"sendcoin\": 1}.
  std::string request(const char* id, const char* from, const char* data) {
    return std::string(R"({"id": ")") + id + R"(", "from": {"id": ")" + from +
           R"(", "name": "N"}, "message": "m", "data": ")" + data + "\"}";
  }
  void answerCheck(const std::string& body, int status = 200) {
    // The path holds the id of the account set up by serveAccount, and each call replaces the
    // previous answer.
    endpoint.reply("GET /100/apprequests", Reply{status, body});
  }
};

// A successful check replaces the stored requests instead of adding to them: after the first case
// only "b" is left, although "m1" was stored at login. A list without coin requests empties the
// store and does not call onMessage. The data is searched for the key words and not parsed, so
// "xaskcoinx" counts as well.
TEST_F(FBRequestsThreadedTest, OnlyCoinRequestsAreStored) {
  auto h = loggedIn();
  struct Case {
    const char* name;
    std::vector<std::string> requests;
    std::vector<std::string> stored;
    bool onMessage;
  };
  const Case cases[] = {
      {"an invitation and a gift",
       {request("a", "201", "{}"), request("b", "202", R"({\"sendcoin\": 1})")},
       {"b"},
       true},
      {"only invitations", {request("a", "201", "{}"), request("c", "202", "{}")}, {}, false},
      {"keys merely contained",
       {request("d", "201", R"({\"sendcoin\": 99})"), request("e", "202", "xaskcoinx")},
       {"d", "e"},
       true},
      {"an empty list", {}, {}, false},
  };
  for (const Case& c : cases) {
    std::string body = R"({"data": [)";
    // The comma goes before each element except the first, so an empty list gives a valid empty
    // array.
    for (size_t i = 0; i < c.requests.size(); ++i) body += (i ? "," : "") + c.requests[i];
    answerCheck(body + "]}");
    h->CheckIncomingMessage();
    frames(3);
    std::vector<std::string> stored;
    for (const auto& [id, m] : h->mMessages) stored.push_back(id);
    EXPECT_EQ(stored, c.stored) << c.name;
    const Calls calls = takeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fb:onMessage"), c.onMessage ? 1 : 0)
        << c.name;
  }
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(FBRequestsThreadedTest, SenderPicturesAreDownloadedOnlyWhenNotCached) {
  auto h = loggedIn();
  ASSERT_TRUE(h->mAvatars.contains("201"));
  endpoint.reply("GET /400/picture", Reply{200, pngOf(1), "image/png"});
  answerCheck(std::string(R"({"data": [)") + request("a", "201", "sendcoin") + "," +
              request("b", "400", "askcoin") + "," + request("c", "400", "askcoin") + "]}");
  // The login has already downloaded this picture, so the test compares with the count before the
  // check and not with zero.
  const size_t cachedBefore = endpoint.seen("GET /201/picture").size();
  h->CheckIncomingMessage();
  frames(3);
  EXPECT_EQ(endpoint.seen("GET /201/picture").size(), cachedBefore) << "cached: no download";
  // Both requests from 400 find no stored picture, because neither download has finished when the
  // other one is started.
  EXPECT_EQ(endpoint.seen("GET /400/picture").size(), 2u) << "not cached yet: one per request";
  EXPECT_EQ(h->mMessages.size(), 3u);
  EXPECT_TRUE(h->mAvatars.contains("400"));
}

TEST_F(FBRequestsThreadedTest, AnErrorAnswerKeepsTheRequests) {
  // The one stored request is "m1" from the login. An error answer must not be taken for an empty
  // list, which would have removed it.
  auto h = loggedIn();
  ASSERT_EQ(h->mMessages.size(), 1u);
  answerCheck("", 500);
  h->CheckIncomingMessage();
  frames(2);
  EXPECT_EQ(h->mMessages.size(), 1u);
  EXPECT_EQ(takeCalls(), Calls{});
  EXPECT_TRUE(log.contains("the request check failed: HTTP status 500", LogLevel::Warning));
}

// A malformed list is read whole first: the stored requests stay, nothing is notified.
TEST_F(FBRequestsThreadedTest, AMalformedRequestListKeepsTheRequests) {
  auto h = loggedIn();
  // A complete request placed before the broken part in some cases. If elements were stored while
  // reading, "z" would appear in the store and "m1" would be gone.
  const std::string good = request("z", "201", "sendcoin");
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "nope"},
      {"no data", "{}"},
      {"data not an array", R"({"data": {}})"},
      {"element not an object", R"({"data": [)" + good + ", 5]}"},
      {"no from",
       R"({"data": [)" + good + R"(, {"id": "y", "message": "m", "data": "sendcoin"}]})"},
      {"sender without name",
       R"({"data": [{"id": "y", "from": {"id": "2"}, "message": "m", "data": "sendcoin"}]})"},
      {"data not a text",
       R"({"data": [{"id": "y", "from": {"id": "2", "name": "N"}, "message": "m", "data": 1}]})"},
  };
  for (const auto& [name, body] : cases) {
    log.clear();
    answerCheck(body);
    h->CheckIncomingMessage();
    frames(2);
    ASSERT_EQ(h->mMessages.size(), 1u) << name;
    EXPECT_TRUE(h->mMessages.contains("m1")) << name;
    EXPECT_EQ(takeCalls(), Calls{}) << name;
    EXPECT_EQ(errors().size(), 1u) << name;
  }
}

// Three script calls but exactly two bodies: Share posts nothing to this path. The invitation has
// no recipients and a filter, the coin request names its recipients and has no filter. The bodies
// are compared as whole texts, so the order of the keys counts too.
TEST_F(FBRequestsThreadedTest, TheDialogsCarryTheirTextsDataAndRecipients) {
  auto h = loggedIn();
  endpoint.reply("POST /dialog/apprequests", Reply{200, "{}"});
  run(R"(local fb = Host.FBHandler.instance
         fb:InviteFriends()
         fb:AskForFreeCoin({"201", "202"})
         fb:Share("t", "m"))");
  frames(2);
  // Both go out at once, so the endpoint may see them in either order.
  std::vector<std::string> bodies;
  for (const auto& d : endpoint.seen("POST /dialog/apprequests")) {
    bodies.push_back(d.body);
    EXPECT_EQ(d.authorization, std::string("Bearer ") + kToken);
  }
  EXPECT_THAT(bodies,
              ::testing::UnorderedElementsAre(
                  R"({"message":"Lumarra is a awsome slots game! Check it out","to":[],)"
                  R"("filters":["app_non_users"],"exclude_ids":[],"max_recipients":null,)"
                  R"("data":"{}","title":"Play Lumarra with me!"})",
                  R"({"message":"Give me one heart in Lumarra","to":["201","202"],"filters":[],)"
                  R"("exclude_ids":[],"max_recipients":null,"data":"{\"askcoin\": 1}",)"
                  R"("title":"Play Lumarra with me!"})"));
  // The answers to these two dialogs call no script function, unlike the answer to a gift.
  EXPECT_EQ(takeCalls(), Calls{});
}

// The answer is only searched for the text "to", and the id reported is the one given to
// SendFreeCoin: 201, even though the first answer names 999. The last case is an error whose text
// "not today" contains those letters, so it is reported too.
TEST_F(FBRequestsThreadedTest, AGiftIsReportedWithTheIdGivenWhenTheAnswerHoldsTo) {
  auto h = loggedIn();
  struct Case {
    const char* name;
    Reply reply;
    Calls calls;
  };
  const Case cases[] = {
      {"answer with to",
       Reply{200, R"({"request": "r1", "to": ["999"]})"},
       {"fb:onSendedFreeCoinToFriend 201"}},
      {"answer without it", Reply{200, R"({"cancelled": true})"}, {}},
      {"empty answer", Reply{200, ""}, {}},
      {"error whose text holds it", Reply{500, "not today"}, {"fb:onSendedFreeCoinToFriend 201"}},
  };
  for (const Case& c : cases) {
    endpoint.reply("POST /dialog/apprequests", c.reply);
    h->SendFreeCoin("201");
    frames(2);
    EXPECT_EQ(takeCalls(), c.calls) << c.name;
  }
  // The loop sent the same gift each time, so looking at the last request is enough to check its
  // contents.
  const auto last = endpoint.seen("POST /dialog/apprequests").back();
  EXPECT_THAT(last.body, HasSubstr(R"("to":["201"])"));
  EXPECT_THAT(last.body, HasSubstr(R"("data":"{\"sendcoin\": 1}")"));
  EXPECT_THAT(last.body, HasSubstr(R"("message":"Give you some free coins in Lumarra")"));
}

TEST_F(FBRequestsThreadedTest, DeletionForgetsTheRequestAndAlwaysSendsTheDeletion) {
  auto h = loggedIn();
  endpoint.reply("DELETE /m1", Reply{200, "true"});
  run("Host.FBHandler.instance:DeleteMessage('m1')");
  // Checked before any frame runs: the request is forgotten at the call and does not wait for the
  // answer.
  EXPECT_TRUE(h->mMessages.empty());
  frames(2);
  EXPECT_TRUE(log.contains("DeleteMessageCallback success", LogLevel::Info));

  // An id that is not stored is sent all the same. No answer is set up for this one or the next,
  // and the failures end up in the log as status 404.
  h->DeleteMessage("unknown");
  // Unencoded, the slash would make this address a different resource. It has to reach the
  // endpoint as %2F, inside a single path segment.
  h->DeleteMessage("me/permissions");
  frames(2);
  EXPECT_EQ(endpoint.seen("DELETE /unknown").size(), 1u);
  const auto all = endpoint.seen();
  const auto encoded = std::find_if(all.begin(), all.end(), [](const Exchange& e) {
    return e.method == "DELETE" && e.target.find("permissions") != std::string::npos;
  });
  ASSERT_NE(encoded, all.end());
  EXPECT_EQ(encoded->target, "/me%2Fpermissions") << "one path segment";
  EXPECT_TRUE(log.contains("the deletion failed: HTTP status 404", LogLevel::Warning));
}

// The user id comes from the answers of the server, so it is encoded as well: "a/b c" becomes
// a%2Fb%20c.
TEST_F(FBRequestsThreadedTest, TheRequestListAddressEncodesTheUserId) {
  endpoint.reply("POST /login", Reply{200, loginAnswer("a/b c")});
  endpoint.reply("GET /me", Reply{200, R"({"id": "a/b c", "name": "Odd"})"});
  auto h = startHandler();
  loginAndSettle(*h);
  bool found = false;
  for (const auto& e : endpoint.seen())
    if (e.target == "/a%2Fb%20c/apprequests") found = true;
  EXPECT_TRUE(found);
}

// Without a login there is no user id to build the address from, so the check ends with a warning
// and no request is sent.
TEST_F(FBRequestsThreadedTest, CheckingWhileLoggedOutSendsNothing) {
  auto h = startHandler();
  h->CheckIncomingMessage();
  frames(2);
  EXPECT_EQ(endpoint.seen().size(), 0u);
  EXPECT_TRUE(log.contains("CheckIncomingMessage: nobody is logged in", LogLevel::Warning));
}

}  // namespace
