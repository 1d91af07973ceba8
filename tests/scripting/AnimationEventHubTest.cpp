// AnimationEventHub: animation events reach "AnimationEventFunc" of the global table
// "AnimationEventHub", bound once when the hub is created; the failures are logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AnimationEvents.h"
#include "scripting/AnimationEventHub.h"
#include "scripting/GameLuaFixture.h"

using namespace platform::engine;

namespace {

using Calls = std::vector<std::string>;

class AnimationEventHubTest : public GameLuaFixture {
 protected:
  // Returns the count that AnimationEvents::fire reports. With one hub on the object it is 1 even
  // when the script call behind it fails, so failures have to be read from errors().
  int fire(SceneObject& obj, const char* text) {
    return AnimationEvents::fire(obj, "AnimationEventFunc", text);
  }
  // The function compares self with the local `hub`, not with the global, so the "hub " prefix
  // stays right even after a test has replaced the global table.
  static constexpr const char* kHub = R"(
    local hub = {}
    AnimationEventHub = hub
    function hub.AnimationEventFunc(self, text)
      calls[#calls + 1] = (self == hub and "hub " or "other ") .. text
    end
  )";
};

TEST_F(AnimationEventHubTest, AnEventCallsTheGlobalFunctionWithTheTableAndItsText) {
  run(kHub);
  auto obj = object("obj");
  run("obj:AddComponent(Host.AnimationEventHub)");
  EXPECT_EQ(fire(*obj, "hit"), 1);
  EXPECT_EQ(takeCalls(), Calls{"hub hit"});
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(AnimationEventHubTest, TheTableAndFunctionAreLookedUpOnceWhenTheHubIsCreated) {
  run(kHub);
  auto obj = object("obj");
  obj->addComponent<AnimationEventHub>();
  // Changes both things a late lookup could notice: the function inside the bound table and the
  // global table itself. The existing hub must miss both and still record "hub spin"; "replaced
  // spin" or "new table" would mean it looked again.
  run(R"(
    first = AnimationEventHub
    first.AnimationEventFunc = function(self, text) calls[#calls + 1] = "replaced " .. text end
    AnimationEventHub = { AnimationEventFunc = function() calls[#calls + 1] = "new table" end }
  )");
  fire(*obj, "spin");
  EXPECT_EQ(takeCalls(), Calls{"hub spin"});
  auto later = object("later");
  later->addComponent<AnimationEventHub>();
  fire(*later, "spin");
  EXPECT_EQ(takeCalls(), Calls{"new table"}) << "a hub created later binds the table then";
}

TEST_F(AnimationEventHubTest, WithoutTheGlobalCreationAndEveryEventEndInLoggedErrors) {
  auto obj = object("obj");
  obj->addComponent<AnimationEventHub>();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(
      errors()[0].find("AnimationEventHub on 'obj': awake: no global table 'AnimationEventHub'"),
      std::string::npos)
      << errors()[0];
  // The hub tried to bind at creation and does not retry, so defining the table now leaves its
  // events failing.
  run(kHub);  // too late: not seen
  EXPECT_EQ(fire(*obj, "hit"), 1);
  EXPECT_EQ(fire(*obj, "hit"), 1);
  EXPECT_EQ(takeCalls(), Calls{});
  const auto lines = errors();
  // Reading errors() does not empty the log: the awake error is still at index 0, followed by one
  // line for each of the two events. That is why the loop starts at 1.
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 1; i < 3; ++i)
    EXPECT_NE(lines[i].find("AnimationEventHub on 'obj': animation event 'AnimationEventFunc': "),
              std::string::npos)
        << lines[i];
}

TEST_F(AnimationEventHubTest, ATableWithoutTheFunctionMakesEachEventALoggedError) {
  run("AnimationEventHub = {}");
  auto obj = object("obj");
  obj->addComponent<AnimationEventHub>();
  // The table exists, so creation succeeds quietly; the missing function shows up when an event
  // arrives, and again for the second one.
  EXPECT_EQ(errors(), Calls{});
  fire(*obj, "hit");
  fire(*obj, "hit");
  const auto lines = errors();
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines)
    EXPECT_NE(line.find("no function 'AnimationEventFunc' in table 'AnimationEventHub'"),
              std::string::npos)
        << line;
}

}  // namespace
