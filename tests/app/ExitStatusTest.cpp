// The exit status of spinora as command-line users rely on it, and its usage errors.
#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "platform/settings/TempDir.h"

namespace {

using namespace command_test;

// One run of a packed game. The flags are pasted onto the command line as they stand, and an empty
// string adds none.
struct RunCase {
  const char* name;
  const char* main;  // "Lua.Main" of the packed game
  const char* flags;
  int status;
  const char* says;  // a text the output holds
};

TEST(ExitStatus, RunReportsScriptErrorsAndQuitCodes) {
  const RunCase cases[] = {
      {"init raises", "Main = {}\nfunction Main:init()\n  error('init broke')\nend\n", "", 1,
       "Main.init: Lua.Main:5: init broke"},
      {"init raises, allowed", "Main = {}\nfunction Main:init() error('init broke') end\n",
       "--allow-errors", 0, "init broke"},
      {"a frame callback raises",
       "Main = {}\nfunction Main:init()\n"
       "  Host.Engine.Wait.Seconds(0.02, function() error('tick broke') end)\nend\n",
       "", 1, "tick broke"},
      {"a frame callback raises, allowed",
       "Main = {}\nfunction Main:init()\n"
       "  Host.Engine.Wait.Seconds(0.02, function() error('tick broke') end)\nend\n",
       "--allow-errors", 0, "1 error"},
      {"quit with a code", "Main = {}\nfunction Main:init() Host.Engine.Application.Quit(4) end\n",
       "", 4, "0 errors"},
      {"quit without a code",
       "Main = {}\nfunction Main:init() Host.Engine.Application.Quit() end\n", "", 0, "0 errors"},
      {"quit with a code out of range",
       "Main = {}\nfunction Main:init() Host.Engine.Application.Quit(300) end\n", "", 1,
       "the exit code 300 is outside 0..255"},
      {"an error and a quit code, allowed",
       "Main = {}\nfunction Main:init() Host.Engine.Log.Error('x') Host.Engine.Application.Quit(6) "
       "end\n",
       "--allow-errors", 6, "1 error"},
      {"a clean run", "Main = {}\nfunction Main:init() end\n", "", 0, "5 frames, 0 errors"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the bundle and the saved settings of one game from reaching
    // the next.
    settings_test::TempDir dir;
    const auto data = packGame(dir.path(), c.main);
    // Five frames are enough for the 0.02 second waits to fire. The user folder lies in the
    // temporary folder, so the run does not touch the one of whoever runs the tests.
    const Result r = run("run " + data.string() + " --frames 5 --user-dir " +
                         (dir.path() / "user").string() + " " + c.flags);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_TRUE(has(r, c.says)) << r.out;
  }
}

// The same rules as for run, but for a plain script file: an error raised after the file itself
// has finished still decides the status, --allow-errors turns it into 0, and a quit code is passed
// through.
TEST(ExitStatus, ExecFailsOnAnAssertionInAFrameCallback) {
  settings_test::TempDir dir;
  struct Case {
    const char* script;
    const char* flags;
    int status;
  } cases[] = {
      {"Host.Engine.Wait.Seconds(0.02, function() assert(1 == 2, 'one is two') end)", "", 1},
      {"Host.Engine.Wait.Seconds(0.02, function() assert(1 == 2, 'one is two') end)",
       "--allow-errors", 0},
      {"Host.Engine.Wait.Seconds(0.02, function() Host.Engine.Application.Quit(9) end)", "", 9},
      {"Host.Engine.Application.Quit()", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case overwrites the same t.lua, so the script must be written before exec is started.
    write(dir.path() / "t.lua", c.script);
    const Result r = run("exec " + (dir.path() / "t.lua").string() + " --frames 5 " + c.flags);
    EXPECT_EQ(r.status, c.status) << r.out;
  }
}

TEST(ExitStatus, UsageErrorsExitTwoWithOneLineAndTheUsage) {
  // The frame counts cover three ways to fail: no digits, a negative number, which is taken as the
  // flag's value and not as another flag, and a number of 20 digits, which is more than 64 bits
  // can hold (the largest is 18446744073709551615).
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"run --frames abc", "--frames: expected a whole number of 0 or more, got 'abc'"},
      {"run --frames -3", "expected a whole number of 0 or more"},
      {"run --frames 99999999999999999999", "expected a whole number of 0 or more"},
      {"run --no-such-flag", "usage: spinora run [DATA_DIR] [OPTIONS]"},
      {"bogus", "unknown command 'bogus'"},
      {"", "usage: spinora COMMAND"},
      {"exec", "usage: spinora exec FILE [OPTIONS]"},
      {"pack onlyone", "usage: spinora pack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = run(c.args);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(has(r, c.says)) << r.out;
    // The error line has to come first, even in the cases whose expected text is the usage that
    // follows it.
    EXPECT_TRUE(r.out.starts_with("spinora: ")) << r.out;
  }
}

TEST(ExitStatus, HelpShowsTheDefaultsAndVersionIsOnEveryCommand) {
  Result r = run("run --help");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "--frames")) << r.out;
  EXPECT_TRUE(has(r, "120")) << "the default frame count shows: " << r.out;
  for (const char* args : {"--version", "run --version", "exec --version"}) {
    r = run(args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.out;
    // The space after the name matters: usage errors begin with "spinora: ", so this prefix tells
    // a version line from an error.
    EXPECT_TRUE(r.out.starts_with("spinora ")) << args << ": " << r.out;
  }
}

TEST(ExitStatus, RunTellsHowManyFramesDidNotReachInit) {
  // The sample's boot script opens the script bundle asynchronously: init comes in frame 2.
  settings_test::TempDir dir;
  // No data folder is given, so the sample game runs. One frame ends before the init of frame 2,
  // and a run that never reached init counts as failed although no script raised an error.
  const Result r = run("run --frames 1 --user-dir " + dir.path().string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has(r, "Main.init was not reached within 1 frame")) << r.out;
}

}  // namespace
