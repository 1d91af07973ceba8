// spinora exec given what it cannot run: a folder, a host that cannot start, a wait that would
// never end.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "app/CommandRunner.h"
#include "platform/settings/TempDir.h"

using command_test::Result;
using command_test::run;
using command_test::runWithPrefix;
using command_test::write;
using ::testing::HasSubstr;

namespace {

TEST(ExecCommandTest, AFolderIsNoLuaFile) {
  settings_test::TempDir dir;
  const Result r = run("exec " + dir.path().string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr(dir.path().string() + " is a folder, not a Lua file"));
}

// The host fails on its settings after exec has been given a valid script, so the check covers
// cleanup on the failure path, not only the error text.
TEST(ExecCommandTest, AHostThatCannotStartLeavesNoTemporaryUserFolder) {
  settings_test::TempDir dir;
  const auto tmp = dir.path() / "tmp";
  std::filesystem::create_directories(tmp);
  write(dir.path() / "t.lua", "print('never')");
  write(dir.path() / "bad-settings.json", "{\"scriptKey\": 5}");
  // TMPDIR points at a folder only this test uses, so whatever the process leaves among its
  // temporary files shows up there. The trailing space of the prefix keeps the variable apart from
  // the command that follows it.
  const Result r = runWithPrefix("exec " + (dir.path() / "t.lua").string() + " --settings " +
                                     (dir.path() / "bad-settings.json").string(),
                                 "TMPDIR=" + tmp.string() + " ");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("bad-settings.json"));
  EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "a temporary folder was left behind";
}

TEST(ExecCommandTest, WaitingNotANumberOfSecondsIsAnError) {
  settings_test::TempDir dir;
  // In Lua 0/0 is NaN. The pcall turns the raised error into the printed "false" and message, so
  // the script goes on and the exit status stays 0. The second wait shows that the refused one did
  // not stop later timed calls.
  write(dir.path() / "nan.lua", R"(
    local ok, err = pcall(Host.Engine.Wait.Seconds, 0/0, function() print("fired") end)
    print(ok, err)
    Host.Engine.Wait.Seconds(0.01, function() print("a number fires") end)
  )");
  const Result r = run("exec " + (dir.path() / "nan.lua").string() + " --frames 3");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("false"));
  EXPECT_THAT(r.out, HasSubstr("Wait.Seconds: the time is not a number"));
  EXPECT_THAT(r.out, HasSubstr("a number fires"));
}

}  // namespace
