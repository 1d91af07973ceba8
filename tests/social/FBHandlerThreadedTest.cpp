// FBHandler against a loopback endpoint: login, profile, friends, pictures, logout and the
// failures of the profile answer and of picture downloads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "social/SocialFixture.h"

using namespace platform::engine;
using namespace social_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Calls = std::vector<std::string>;

namespace {

class FBHandlerThreadedTest : public SocialFixture {};

// Gives each request as method and path, such as "GET /100/picture", without the query, so that
// tests can compare which resources were asked for.
std::vector<std::string> paths(const std::vector<Exchange>& seen) {
  std::vector<std::string> out;
  for (const auto& e : seen) out.push_back(e.method + " " + e.path);
  return out;
}

// The first three script calls come in a fixed order. The pictures and the request list are
// fetched side by side and may finish in any order, so the rest is checked by membership only.
TEST_F(FBHandlerThreadedTest, LoginReadsProfileFriendsPicturesAndRequests) {
  serveAccount();
  auto h = startHandler();
  EXPECT_EQ(takeCalls(), Calls{}) << "not logged in at start";
  loginAndSettle(*h);

  const Calls calls = takeCalls();
  // The slice below reads three elements, so a shorter list has to end the test here.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ((Calls{calls.begin(), calls.begin() + 3}),
            (Calls{"fb:onFBConnectChanged", "fb:onProfile", "fb:onFetchFriends"}));
  EXPECT_THAT(calls,
              ::testing::IsSupersetOf({"fb:onAvatar 100", "fb:onAvatar 201", "fb:onAvatar 202",
                                       "fb:onMessage", "fb:onAvatar 300"}));
  // IsSupersetOf would let extra calls pass. The exact count rules them out: three calls in order,
  // four pictures (the player, two friends and the sender of the request) and one message call
  // make 8.
  EXPECT_EQ(calls.size(), 8u);

  EXPECT_EQ(lua("Host.FBHandler.instance.user.userId"), "100");
  EXPECT_EQ(lua("Host.FBHandler.instance.user.name"), "Ann");
  EXPECT_EQ(lua("Host.FBHandler.instance.friends['202'].name"), "Cid");
  EXPECT_EQ(lua("Host.FBHandler.instance.friends.Count"), "2");
  EXPECT_EQ(lua("Host.FBHandler.instance.hasFetchFriends"), "true");
  EXPECT_EQ(lua("Host.FBHandler.instance.messages['m1'].fromName"), "Dov");
  EXPECT_EQ(lua("Host.FBHandler.instance.messages['m1'].data"), R"({"sendcoin": 1})");
  EXPECT_EQ(lua("Host.FBHandler.instance:GetAvatar('201').width"), "2");
  // An id without a stored picture gives nil to the script, not an error.
  EXPECT_EQ(lua("Host.FBHandler.instance:GetAvatar('999')"), "nil");
  EXPECT_TRUE(h->isLoggedIn());

  // The login names the permissions; Graph requests carry the token in the header only.
  const auto login = endpoint.seen("POST /login");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].body, R"({"permissions":["public_profile","email","user_friends"]})");
  const auto me = endpoint.seen("GET /me");
  // The target is compared with its whole query, since the fields named there decide what the
  // profile answer holds.
  ASSERT_EQ(me.size(), 1u);
  EXPECT_EQ(me[0].target, "/me?fields=id,name,friends.limit(200).fields(name,id)");
  EXPECT_EQ(me[0].authorization, std::string("Bearer ") + kToken);
  for (const auto& e : endpoint.seen()) EXPECT_THAT(e.target, Not(HasSubstr(kToken)));
  EXPECT_EQ(endpoint.seen("GET /201/picture").at(0).target, "/201/picture?width=128&height=128");
  EXPECT_EQ(errors(), Calls{});
}

// The second handler neither replaces the recorded instance nor reacts to a resume. The single GET
// /me after the login shows that it asked for no profile of its own either.
TEST_F(FBHandlerThreadedTest, ASecondHandlerIsInert) {
  serveAccount();
  auto first = startHandler();
  auto second = object("Other")->addComponent<FBHandler>();
  EXPECT_EQ(FBHandler::instance.get(), first.get());
  second->onApplicationPause(false);
  frames(1);
  loginAndSettle(*first);
  EXPECT_EQ(endpoint.seen("GET /me").size(), 1u);
  EXPECT_TRUE(log.contains("social: endpoint"));
  EXPECT_EQ(errors(), Calls{});
}

// The script table defines only two of the functions. The others are left out without an error,
// and the data behind them is still stored: two friends and four pictures, although onFetchFriends
// and onAvatar do not exist.
TEST_F(FBHandlerThreadedTest, MissingScriptFunctionsAreSkipped) {
  serveAccount();
  auto h = startHandler(R"({"onProfile", "onMessage"})");
  loginAndSettle(*h);
  EXPECT_EQ(takeCalls(), (Calls{"fb:onProfile", "fb:onMessage"}));
  EXPECT_EQ(h->mFriends.size(), 2u);
  EXPECT_EQ(h->mAvatars.size(), 4u);
  EXPECT_EQ(errors(), Calls{});
}

// No script table is defined here, so the set-up stops with one logged error. The component is
// already recorded as the instance by then, but the SDK has not been initialized.
TEST_F(FBHandlerThreadedTest, WithoutTheTableSetUpFailsBeforeTheSdkStarts) {
  auto h = object("Boot")->addComponent<FBHandler>();
  frames(2);
  EXPECT_EQ(FBHandler::instance.get(), h.get());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_THAT(errors()[0], HasSubstr("no global table 'FBHandler'"));
  EXPECT_FALSE(sdk->isInitialized());
}

TEST_F(FBHandlerThreadedTest, LoginClearsWhatItClearsBeforeTheDialog) {
  serveAccount();
  auto h = startHandler();
  loginAndSettle(*h);
  // These must hold first, or the checks for empty maps after the second Login would prove
  // nothing.
  ASSERT_FALSE(h->mFriends.empty());
  ASSERT_FALSE(h->mMessages.empty());
  ASSERT_FALSE(h->mAvatars.empty());
  // No frame runs between this call and the checks, so they see what Login itself clears and not
  // the effect of a later answer. The user id goes, while the name and the fetched-friends flag
  // stay until a new profile replaces them.
  h->Login();
  EXPECT_TRUE(h->mFriends.empty());
  EXPECT_TRUE(h->mMessages.empty());
  EXPECT_TRUE(h->mAvatars.empty());
  EXPECT_FALSE(h->mUser->userId.has_value());
  EXPECT_EQ(h->mUser->name, "Ann");
  EXPECT_TRUE(h->mHasFetchFriends);
}

// A cancelled login arrives as a normal answer with status 200. The script is told that the
// connection state may have changed, but no profile is requested and no session file is written.
TEST_F(FBHandlerThreadedTest, ACancelledLoginNotifiesAndAsksForNoProfile) {
  endpoint.reply("POST /login", Reply{200, R"({"cancelled": true})"});
  auto h = startHandler();
  loginAndSettle(*h);
  EXPECT_EQ(takeCalls(), Calls{"fb:onFBConnectChanged"});
  EXPECT_FALSE(h->isLoggedIn());
  EXPECT_EQ(endpoint.seen("GET /me").size(), 0u);
  EXPECT_TRUE(h->mFriends.empty());
  EXPECT_FALSE(std::filesystem::exists(user.path() / "social-session.json"));
}

// A failed login looks to the script just like a cancelled one: one onFBConnectChanged and nobody
// logged in. The difference shows only in the warning in the log.
TEST_F(FBHandlerThreadedTest, ALoginErrorNotifiesAndAsksForNoProfile) {
  endpoint.reply("POST /login", Reply{500, "down"});
  auto h = startHandler();
  loginAndSettle(*h);
  EXPECT_EQ(takeCalls(), Calls{"fb:onFBConnectChanged"});
  EXPECT_FALSE(h->isLoggedIn());
  EXPECT_TRUE(log.contains("social: login failed: HTTP status 500", LogLevel::Warning));
}

TEST_F(FBHandlerThreadedTest, AProfileWithoutFriendsStoresThePlayerOnly) {
  serveAccount();
  // This replaces the profile answer that serveAccount has set up, so the order of the two calls
  // matters.
  endpoint.reply("GET /me", Reply{200, R"({"id": "100", "name": "Ann"})"});
  auto h = startHandler();
  loginAndSettle(*h);
  const Calls calls = takeCalls();
  EXPECT_THAT(calls, Not(::testing::Contains("fb:onFetchFriends")));
  EXPECT_THAT(calls, ::testing::Contains("fb:onProfile"));
  // The flag stays false because the answer had no friend list at all. The picture and the
  // requests of the player are still asked for, as they need only the player's own id.
  EXPECT_FALSE(h->mHasFetchFriends);
  EXPECT_THAT(paths(endpoint.seen()),
              ::testing::IsSupersetOf({"GET /100/picture", "GET /100/apprequests"}));
  EXPECT_EQ(endpoint.seen("GET /201/picture").size(), 0u);
}

// Friends are kept by id, so the second entry for 201 overwrites "Old" with "New" and one friend
// remains. Downloads are started per list entry and not per stored friend, which gives two
// requests for the same picture.
TEST_F(FBHandlerThreadedTest, DuplicateFriendIdsKeepTheLaterAndDownloadTwice) {
  serveAccount();
  endpoint.reply("GET /me", Reply{200, R"({"id": "100", "name": "Ann", "friends": {"data": [
      {"id": "201", "name": "Old"}, {"id": "201", "name": "New"}]}})"});
  auto h = startHandler();
  loginAndSettle(*h);
  ASSERT_EQ(h->mFriends.size(), 1u);
  EXPECT_EQ(h->mFriends["201"]->name, "New");
  EXPECT_EQ(endpoint.seen("GET /201/picture").size(), 2u);
}

TEST_F(FBHandlerThreadedTest, TwoProfileAnswersAreMerged) {
  serveAccount();
  endpoint.reply("GET /me", {Reply{200, R"({"id": "100", "name": "Ann", "friends": {"data": [
                      {"id": "201", "name": "Bea"}]}})"},
                             Reply{200, R"({"id": "100", "name": "Ann", "friends": {"data": [
                      {"id": "202", "name": "Cid"}]}})"}});
  auto h = startHandler();
  loginAndSettle(*h);
  // The second answer goes straight into the callback, as if another profile request had just
  // finished. Friends are added to the stored ones and not swapped for them: 201 from the first
  // answer and 202 from this one make 2.
  h->ProfileCallback(platform::sdk::SocialResult{std::nullopt, R"({"id": "100", "name": "Ann",
      "friends": {"data": [{"id": "202", "name": "Cid"}]}})"});
  frames(4);
  EXPECT_EQ(h->mFriends.size(), 2u);
  // Each accepted profile answer downloads the player's picture again, even when it is already
  // stored.
  EXPECT_EQ(endpoint.seen("GET /100/picture").size(), 2u);
}

TEST_F(FBHandlerThreadedTest, LogoutTakesEffectFramesLaterAfterTheDataIsCleared) {
  serveAccount();
  // The script function reads the friend count at the moment it is called. "friends 0" in the
  // recorded text therefore proves that the data was cleared before the script was told.
  run(R"(FBHandler = recorder('fb', {})
         function FBHandler:onFBConnectChanged()
           calls[#calls + 1] = "changed, friends " .. Host.FBHandler.instance.friends.Count
         end)");
  auto h = object("Boot")->addComponent<FBHandler>();
  frames(1);
  loginAndSettle(*h);
  takeCalls();
  ASSERT_TRUE(std::filesystem::exists(user.path() / "social-session.json"));
  // Logout works in two stages. The session file is deleted at once, but the login state, the
  // stored friends and the script call change only when later frames run.
  run("Host.FBHandler.instance:Logout()");
  EXPECT_TRUE(h->isLoggedIn()) << "the SDK still reports logged in";
  EXPECT_FALSE(h->mFriends.empty());
  EXPECT_EQ(takeCalls(), Calls{});
  EXPECT_FALSE(std::filesystem::exists(user.path() / "social-session.json"));
  frames(1);
  EXPECT_EQ(takeCalls(), Calls{"changed, friends 0"});
  EXPECT_FALSE(h->isLoggedIn());
  // More frames must not bring a second notification for the same logout.
  frames(3);
  EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(FBHandlerThreadedTest, ARestartedGameIsStillLoggedIn) {
  serveAccount();
  {
    // The handler reference lives only in this block. The component itself stays alive in the
    // engine and is destroyed further down, before the second start.
    auto h = startHandler();
    loginAndSettle(*h);
  }
  struct stat st {};
  ASSERT_EQ(::stat((user.path() / "social-session.json").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: the file holds the session, so
  // only its owner may read and write it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A new SDK over the same user folder, a new handler: logged in at start-up.
  engine.destroyImmediate(FBHandler::instance.get());
  useSdk(endpoint.url());
  // Drops the calls recorded by the first handler, so the list below starts with those of the
  // restart.
  takeCalls();
  auto again = object("Boot2")->addComponent<FBHandler>();
  frames(6);
  EXPECT_TRUE(log.contains("Already logged in", LogLevel::Info));
  const Calls calls = takeCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "fb:onFBConnectChanged");
  EXPECT_EQ(calls[1], "fb:onProfile");
  // One profile request for each run: the restored session asks for the profile again instead of
  // relying on stored data.
  EXPECT_EQ(endpoint.seen("GET /me").size(), 2u);
}

TEST_F(FBHandlerThreadedTest, AResumeReportsAppActivationAndAPauseNothing) {
  auto h = startHandler();
  // Counts the exact log line for an activation; each comparison adds 0 or 1 to the sum.
  const auto activations = [&] {
    size_t n = 0;
    for (const auto& t : log.texts(LogLevel::Info)) n += t == "social: app activated";
    return n;
  };
  EXPECT_EQ(activations(), 1u) << "at start-up";
  h->onApplicationPause(true);
  EXPECT_EQ(activations(), 1u);
  h->onApplicationPause(false);
  EXPECT_EQ(activations(), 2u);
  EXPECT_EQ(takeCalls(), Calls{});

  // Resumed before the SDK was started: the start-up begins again and completes.
  useSdk(endpoint.url());
  // The SDK was just replaced by one that has not been initialized, so this resume has to start it
  // first. The activation is logged once that start-up has finished, a frame later, and brings the
  // count from 2 to 3.
  h->onApplicationPause(false);
  EXPECT_TRUE(sdk->isInitialized());
  frames(1);
  EXPECT_EQ(activations(), 3u);
}

TEST_F(FBHandlerThreadedTest, WithoutAnEndpointNobodyIsEverLoggedIn) {
  // An empty address means that no endpoint is configured. A login then still ends with its
  // notification, so a script waiting for it does not hang, and the log holds an info line instead
  // of a warning.
  useSdk("");
  auto h = startHandler();
  loginAndSettle(*h, 2);
  EXPECT_EQ(takeCalls(), Calls{"fb:onFBConnectChanged"});
  EXPECT_FALSE(h->isLoggedIn());
  EXPECT_EQ(endpoint.seen().size(), 0u);
  EXPECT_EQ(log.count(LogLevel::Warning), 0u);
  EXPECT_TRUE(log.contains("no social endpoint configured", LogLevel::Info));
}

TEST_F(FBHandlerThreadedTest, AScriptErrorInOnProfileIsLoggedAndLaterEventsStillArrive) {
  serveAccount();
  // onProfile raises an error on purpose while the other two functions only record. The error must
  // end that one call and leave the handler able to deliver events.
  run(R"(FBHandler = recorder('fb', {"onFBConnectChanged", "onAvatar"})
         function FBHandler:onProfile() error("profile broke") end)");
  auto h = object("Boot")->addComponent<FBHandler>();
  frames(1);
  loginAndSettle(*h);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_THAT(errors()[0], HasSubstr("profile broke"));
  // A second login after the error shows that script calls still get through.
  h->Login();
  frames(1);
  EXPECT_THAT(takeCalls(), ::testing::Contains("fb:onFBConnectChanged"));
}

// The answers that do not hold a profile: each is logged and changes nothing that was stored.
TEST_F(FBHandlerThreadedTest, AMalformedProfileAnswerChangesNothing) {
  serveAccount();
  auto h = startHandler();
  loginAndSettle(*h);
  takeCalls();
  // Taken after the login has settled. No case below may add a request, so the number has to be
  // the same at the end.
  const size_t picturesBefore = endpoint.seen().size();
  struct Case {
    const char* name;
    const char* answer;
    const char* logged;
  };
  const Case cases[] = {
      {"not JSON", "{", "not valid JSON"},
      {"an array", "[]", "not a JSON object"},
      {"no name", R"({"id": "7"})", "no string \"name\""},
      {"number id", R"({"id": 7, "name": "X"})", "no string \"id\""},
      {"friends not an object", R"({"id": "7", "name": "X", "friends": []})", "\"friends\""},
      {"no data", R"({"id": "7", "name": "X", "friends": {}})", "no array \"data\""},
      {"friend not an object", R"({"id": "7", "name": "X", "friends": {"data": [1]}})",
       "friend 0 is not an object"},
      {"second friend without name",
       R"({"id": "7", "name": "X", "friends": {"data": [{"id": "8", "name": "Y"}, {"id": "9"}]}})",
       "friend 1 has no string \"name\""},
  };
  for (const Case& c : cases) {
    // Without this, the errors of earlier cases would be counted again and the check for exactly
    // one would fail.
    log.clear();
    // Each text is handed directly to the callback as a successful answer, so only the parsing
    // decides what happens.
    h->ProfileCallback(platform::sdk::SocialResult{std::nullopt, std::string(c.answer)});
    frames(2);
    EXPECT_EQ(h->mUser->userId, "100") << c.name;
    EXPECT_EQ(h->mUser->name, "Ann") << c.name;
    EXPECT_EQ(h->mFriends.size(), 2u) << c.name;
    // Matters for the last case, where friend 8 is complete and friend 9 has no name. If 8 were
    // stored before 9 was read, half of a bad answer would remain; the whole list is checked
    // first.
    EXPECT_FALSE(h->mFriends.contains("8")) << c.name;
    EXPECT_EQ(takeCalls(), Calls{}) << c.name;
    ASSERT_EQ(errors().size(), 1u) << c.name;
    EXPECT_THAT(errors()[0], HasSubstr(c.logged)) << c.name;
  }
  EXPECT_EQ(endpoint.seen().size(), picturesBefore) << "nothing downloaded, nothing checked";
}

TEST_F(FBHandlerThreadedTest, AnErrorAnswerToTheProfileIsRepeatedThreeTimesThenGivenUp) {
  serveAccount();
  endpoint.reply("GET /me", Reply{503, ""});
  auto h = startHandler();
  h->Login();
  frames(2);  // the login, then the first error answer
  ASSERT_EQ(endpoint.seen("GET /me").size(), 1u);
  // Frames of 0.05 s: the repeats come 20, 40 and 80 frames after each error answer, give or
  // take one frame.
  const std::pair<int, size_t> steps[] = {{18, 1}, {3, 2}, {37, 2}, {4, 3},
                                          {77, 3}, {4, 4}, {200, 4}};
  int frame = 2;
  // Each pair is a number of frames to run and the requests seen after them. With the first error
  // at frame 2, the checks fall at frames 20 and 23, 60 and 64, 141 and 145, just before and just
  // after each repeat. The last 200 frames show that no fifth request follows.
  for (const auto& [count, seen] : steps) {
    frames(count);
    frame += count;
    EXPECT_EQ(endpoint.seen("GET /me").size(), seen) << "after frame " << frame;
  }
  EXPECT_TRUE(log.contains("the profile request failed 4 times; given up", LogLevel::Warning));
  EXPECT_EQ(log.texts(LogLevel::Warning).size(), 5u);
}

TEST_F(FBHandlerThreadedTest, AnErrorAnswerThatRecoversStoresTheProfile) {
  serveAccount();
  // Answers given as a list are used one after the other: the first request gets the error, its
  // repeat the profile.
  endpoint.reply("GET /me", {Reply{500, ""}, Reply{200, R"({"id": "100", "name": "Ann"})"}});
  auto h = startHandler();
  h->Login();
  // Three frames cover the login and the error answer. The first repeat is due about 20 frames
  // later, and 25 leave room for its answer as well.
  frames(3 + 25);
  EXPECT_EQ(h->mUser->name, "Ann");
  EXPECT_EQ(endpoint.seen("GET /me").size(), 2u);
}

// A download that does not give a picture keeps what was stored and calls no "onAvatar".
TEST_F(FBHandlerThreadedTest, AFailedPictureDownloadIsLoggedAndKeepsTheOldPicture) {
  serveAccount();
  auto h = startHandler();
  loginAndSettle(*h);
  takeCalls();
  // Keeps the stored texture itself. The checks below compare pointers, so even a new texture with
  // the same content would count as a change.
  const Ref<FBHandler::Texture> before = h->mAvatars.at("201");
  struct Case {
    const char* name;
    Reply reply;
    const char* logged;
  };
  // The first case fails by its status, the second has status 200 but a body that cannot be read
  // as a picture. Both must leave the stored texture alone.
  const Case cases[] = {
      {"HTTP error", Reply{404, "gone"}, "HTTP status 404"},
      {"not an image", Reply{200, "<html>", "text/html"}, "is not an image"},
  };
  for (const Case& c : cases) {
    log.clear();
    endpoint.reply("GET /201/picture", c.reply);
    h->FetchPicture({"201"});
    frames(2);
    EXPECT_EQ(h->mAvatars.at("201").get(), before.get()) << c.name;
    EXPECT_EQ(takeCalls(), Calls{}) << c.name;
    EXPECT_TRUE(log.contains(c.logged, LogLevel::Warning)) << c.name;
  }
  log.clear();
  // Nothing listens on this port, so the request fails without any HTTP answer. That is a
  // different path from the error status above, with its own warning that names the id.
  FBHandler::setPictureEndpoint("http://127.0.0.1:" + std::to_string(assets_test::closedPort()));
  h->FetchPicture({"201"});
  frames(2);
  EXPECT_EQ(h->mAvatars.at("201").get(), before.get());
  EXPECT_EQ(takeCalls(), Calls{});
  EXPECT_TRUE(log.contains("the picture of 201 was not downloaded", LogLevel::Warning));
}

// An id is data and must not change where the request goes. In "../me?x=1#y" the slash, the
// question mark, the equals sign and the hash are encoded, so the id stays one path segment. An id
// of just ".." gets its dots encoded too, since it would otherwise mean the parent path. The slash
// at the end of the endpoint is not doubled.
TEST_F(FBHandlerThreadedTest, IdsGoIntoThePictureAddressAsOneSegment) {
  FBHandler::setPictureEndpoint("http://127.0.0.1:1/pics/");
  EXPECT_EQ(FBHandler::pictureAddress("42"),
            "http://127.0.0.1:1/pics/42/picture?width=128&height=128");
  EXPECT_EQ(FBHandler::pictureAddress("../me?x=1#y"),
            "http://127.0.0.1:1/pics/..%2Fme%3Fx%3D1%23y/picture?width=128&height=128");
  EXPECT_EQ(FBHandler::pictureAddress(".."),
            "http://127.0.0.1:1/pics/%2E%2E/picture?width=128&height=128");
}

TEST_F(FBHandlerThreadedTest, FBEventPostsTheEventWithItsParameters) {
  serveAccount();
  endpoint.reply("POST /app_events", Reply{200, "{}"});
  auto h = startHandler();
  loginAndSettle(*h);
  // Values may be strings, numbers or booleans; they travel as texts. No table: no parameters.
  run(R"(Host.FBHandler.instance:FBEvent("level_up", {level = 5, mode = "fast", rate = 2.5, sound = false}))");
  run(R"(Host.FBHandler.instance:FBEvent("opened"))");
  // Events are posted on a worker thread and nobody waits for them: wait here, with a limit.
  for (int i = 0; i < 500 && endpoint.seen("POST /app_events").size() < 2; ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> bodies;
  for (const auto& e : endpoint.seen("POST /app_events")) bodies.push_back(e.body);
  // The two events may arrive in either order. The number 5 becomes "5", 2.5 becomes "2.5" and
  // false becomes "false", while a call without a table gives an empty object and not null.
  EXPECT_THAT(bodies,
              ::testing::UnorderedElementsAre(
                  R"({"name":"level_up","valueToSum":null,"parameters":{"level":"5","mode":"fast",)"
                  R"("rate":"2.5","sound":"false"}})",
                  R"({"name":"opened","valueToSum":null,"parameters":{}})"));
  // Any other value, or a key that is not a string, is the script's error; nothing is posted.
  EXPECT_NE(errorOf(R"(Host.FBHandler.instance:FBEvent("x", {level = {}}))")
                .find("FBHandler.FBEvent: argument 2: \"level\": expected a string, a number or a "
                      "boolean, got table"),
            std::string::npos);
  // The table {5} holds its value under the number 1, so it is the key that is refused here, not
  // the value.
  EXPECT_NE(errorOf(R"(Host.FBHandler.instance:FBEvent("x", {5}))")
                .find("FBHandler.FBEvent: argument 2: a key is a number, not a string"),
            std::string::npos);
  frames(1);
  EXPECT_EQ(endpoint.seen("POST /app_events").size(), 2u);
}

// The token reaches only its own file: not the log, not an address, not another file.
TEST_F(FBHandlerThreadedTest, TheTokenNeverReachesTheLogOrAnotherFile) {
  serveAccount();
  endpoint.reply("POST /dialog/apprequests", Reply{200, R"({"request": "r1", "to": ["201"]})"});
  auto h = startHandler();
  loginAndSettle(*h);
  // From here on the test goes through the operations that send the token or handle the session: a
  // gift, a deletion, a logout and a new login, so their log lines and files are searched too.
  h->SendFreeCoin("201");
  h->DeleteMessage("m1");
  h->Logout();
  frames(3);
  h->Login();
  frames(6);
  for (const auto& line : log.lines()) EXPECT_THAT(line.text, Not(HasSubstr(kToken)));
  int sessionFiles = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(user.path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The session file is the one place where the token belongs, so it is counted but not
    // searched.
    if (entry.path().filename() == "social-session.json") {
      ++sessionFiles;
      continue;
    }
    EXPECT_THAT(text.str(), Not(HasSubstr(kToken))) << entry.path();
  }
  // Exactly one session file, written again by the login after the logout. It also shows that the
  // walk looked into the right folder; an empty folder would pass the search without proving
  // anything.
  EXPECT_EQ(sessionFiles, 1);
  for (const auto& e : endpoint.seen()) EXPECT_THAT(e.target, Not(HasSubstr(kToken)));
}

}  // namespace
