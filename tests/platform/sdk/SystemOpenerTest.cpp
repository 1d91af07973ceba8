/*
 * Checks which addresses the game may hand to the system and what is logged and started for them.
 * `allowed` decides first; a refused address leads to a warning and goes no further, and an
 * accepted one is recorded by the headless opener or passed to the desktop opener's start
 * function. The tests supply that function themselves, so no program is launched, and they read
 * the log through a capture that must exist before the call it observes.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/engine/Log.h"
#include "platform/sdk/DesktopSystemOpener.h"
#include "platform/sdk/SystemOpener.h"

using namespace platform::engine;
using namespace platform::sdk;

namespace {

using Argv = std::vector<std::string>;

TEST(SystemOpener, AllowsOnlyListedSchemesAndNoControlCharacters) {
  struct Case {
    const char* address;
    bool allowed;
  };
  // The scheme is compared without regard to case ("HTTP") and as a whole word, so "markets" does
  // not pass for "market". Text without a scheme is refused, and so is any listed scheme followed
  // by a line break or the delete character.
  const Case cases[] = {
      {"market://details?id=com.example.game", true},
      {"https://example.com/help", true},
      {"HTTP://example.com", true},
      {"mailto:help@example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://x", false},
      {"example.com", false},
      {"-n", false},
      {"", false},
      {"https://example.com/\nforged line", false},
      {"https://example.com/\x7f", false},
      {"markets://x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemOpener::allowed(c.address), c.allowed) << c.address;
}

TEST(SystemOpener, HeadlessLogsAndRecordsEachOpenedAddress) {
  HeadlessSystemOpener opener;
  LogCapture log;
  EXPECT_TRUE(opener.open("market://details?id=com.example.game"));
  EXPECT_TRUE(opener.open("https://example.com"));
  EXPECT_EQ(opener.addresses(),
            (Argv{"market://details?id=com.example.game", "https://example.com"}));
  EXPECT_EQ(log.texts(LogLevel::Info),
            (Argv{"open: market://details?id=com.example.game", "open: https://example.com"}));
}

TEST(SystemOpener, ARefusedAddressIsLoggedAndNotOpened) {
  HeadlessSystemOpener opener;
  LogCapture log;
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  // The text after the line break looks like a log line of its own. The warning must leave it out,
  // which the search for "forged" below confirms.
  EXPECT_FALSE(opener.open("https://x/\nopen: forged"));
  EXPECT_TRUE(opener.addresses().empty());
  const auto warnings = log.texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("file:///etc/passwd"), std::string::npos);
  EXPECT_EQ(warnings[1].find("forged"), std::string::npos) << "no control characters in the log";
  EXPECT_EQ(log.count(LogLevel::Info), 0u);
}

TEST(SystemOpener, CurrentIsHeadlessUntilReplaced) {
  auto mine = std::make_shared<HeadlessSystemOpener>();
  SystemOpener::setCurrent(mine);
  SystemOpener::current().open("https://example.com");
  EXPECT_EQ(mine->addresses().size(), 1u);
  // Null brings back a headless opener. `mine` is still held here, so its address cannot have been
  // reused and the comparison below means something.
  SystemOpener::setCurrent(nullptr);
  EXPECT_NE(dynamic_cast<HeadlessSystemOpener*>(&SystemOpener::current()), nullptr);
  EXPECT_NE(&SystemOpener::current(), mine.get());
}

TEST(DesktopSystemOpener, StartsTheOpenerWithTheAddressAsOneArgument) {
  std::vector<Argv> spawned;
  // The function stands in for starting a process and returns 0 for success, in the manner of an
  // errno value.
  DesktopSystemOpener opener("xdg-open", [&](const Argv& argv) {
    spawned.push_back(argv);
    return 0;
  });
  LogCapture log;
  // Spaces, quotes and shell characters have to arrive unchanged in a single argument, which holds
  // only if no shell takes the command apart.
  const std::string address = "https://example.com/a b;$(rm -rf ~)'\"";
  EXPECT_TRUE(opener.open(address));
  EXPECT_TRUE(opener.open("market://details?id=com.example.game"));
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  // The refused address never reached the start function, so there are two calls and not three.
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[0], (Argv{"xdg-open", address}));
  EXPECT_EQ(spawned[1], (Argv{"xdg-open", "market://details?id=com.example.game"}));
  EXPECT_TRUE(log.contains("open: market://details?id=com.example.game", LogLevel::Info));
}

TEST(DesktopSystemOpener, AFailedStartIsAWarningNotASuccess) {
  // A nonzero result is an error number. It turns into a false return and a warning that names the
  // program, and the usual "open:" line is not written.
  DesktopSystemOpener opener("no-such-opener", [](const Argv&) { return ENOENT; });
  LogCapture log;
  EXPECT_FALSE(opener.open("https://example.com"));
  EXPECT_TRUE(log.contains("could not start 'no-such-opener'", LogLevel::Warning));
  EXPECT_EQ(log.count(LogLevel::Info), 0u);
}

TEST(DesktopSystemOpener, SpawnRefusesAnEmptyArgumentVector) {
  // This calls the real function. An empty vector has no program name in it, so it must return
  // before trying to start anything.
  EXPECT_EQ(DesktopSystemOpener::spawnDetached({}), EINVAL);
}

}  // namespace
