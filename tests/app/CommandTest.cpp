// The spinora command run as a process, as script authors use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandRunner.h"
#include "platform/settings/TempDir.h"

namespace {

using command_test::Result;
using command_test::run;
using command_test::write;

// The script asks to quit partway through its chunk, and the process exit status must be the
// number it passed, here 3. Both prints checked below come before that call.
TEST(Command, ExecRunsAFilePrintsAndQuitsWithItsCode) {
  settings_test::TempDir dir;
  write(dir.path() / "t.lua", R"(
    print("hello from " .. Host.Config.APP_NAME)
    local json = require "rapidjson"
    print(json.encode({ a = 1 }))
    Host.Engine.Application.Quit(3)
    print("still runs to the end of the chunk")
  )");
  const Result r = run("exec " + (dir.path() / "t.lua").string());
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("hello from Lumarra"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{\"a\":1}"), std::string::npos) << r.out;
}

// The quit comes from a timer callback, so the run must survive the end of the chunk and keep
// ticking. Status 7 can only come from that callback; the ten frames are an upper bound the run
// should not reach.
TEST(Command, ExecQuitsAtTheEndOfTheFrameAndReportsErrors) {
  settings_test::TempDir dir;
  write(dir.path() / "frames.lua", R"(
    Host.Engine.Wait.Seconds(0.05, function()
      print("frame " .. Host.Engine.Time.frameCount)
      Host.Engine.Application.Quit(7)
    end)
  )");
  Result r = run("exec " + (dir.path() / "frames.lua").string() + " --frames 10");
  EXPECT_EQ(r.status, 7) << r.out;
  // The wait of 0.05 seconds is expected to end in frame 3, so this number depends on how far each
  // frame moves the script's time.
  EXPECT_NE(r.out.find("frame 3"), std::string::npos) << r.out;

  write(dir.path() / "bad.lua", "local x = nil\nprint(x.y)\n");
  r = run("exec " + (dir.path() / "bad.lua").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("bad.lua:2: attempt to index a nil value"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("stack traceback"), std::string::npos) << r.out;
}

// Two bundles are packed with the settings file that the run then reads from the data folder. The
// boot script opens "/android/luacode" under that folder, so the second pack's output path must
// match it.
TEST(Command, PackThenRunReachesInit) {
  settings_test::TempDir dir;
  const auto src = dir.path() / "src";
  write(src / "boot/Assets/Boot/Boot.lua", R"(
    local E = Host.Engine
    local b = E.Bundle.LoadFromFile(E.Application.dataFolder .. "/android/luacode")
    Host.BootBehaviour.instance:SetAssetBundle("luacode", b)
    Host.BootBehaviour.instance:LoadLuaAndScene()
  )");
  write(src / "code/Assets/LuaCode/Lua/Main.lua",
        "Main = {}\nfunction Main:init() Host.Engine.Log.Info('packed init reached') end\n"
        "FBHandler = {}\nADHandler = { isADEnabled = function() return false end }\n");
  // A file that is not Lua, packed beside Main.lua: together they make the "2 entries" checked
  // after the second pack.
  write(src / "code/Assets/LuaCode/readme.txt", "kept as it is");
  const auto data = dir.path() / "data";
  // Makes the data folder as well as its child; copy_file below does not create missing folders.
  std::filesystem::create_directories(data / "android");
  std::filesystem::copy_file(std::string(SPINORA_SOURCE_DIR) + "/game/settings.json",
                             data / "settings.json");
  const std::string settings = " --settings " + (data / "settings.json").string();
  Result r =
      run("pack " + (src / "boot").string() + " " + (data / "android/boot").string() + settings);
  ASSERT_EQ(r.status, 0) << r.out;
  r = run("pack " + (src / "code").string() + " " + (data / "android/luacode").string() + settings);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("2 entries"), std::string::npos) << r.out;
  r = run("run " + data.string() + " --frames 3 --user-dir " + (dir.path() / "user").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("BootBehaviour start..."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("packed init reached"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("spinora run: 3 frames, 0 errors"), std::string::npos) << r.out;
}

// Settings are present but the android folder stays empty, so the missing boot bundle is what
// stops the run. The output must give both the cause and the frame limit that passed without
// reaching init.
TEST(Command, RunExitsNonZeroWhenTheBootCannotReachInit) {
  settings_test::TempDir dir;
  const auto data = dir.path() / "data";
  std::filesystem::create_directories(data / "android");
  std::filesystem::copy_file(std::string(SPINORA_SOURCE_DIR) + "/game/settings.json",
                             data / "settings.json");
  const Result r =
      run("run " + data.string() + " --frames 3 --user-dir " + (dir.path() / "user").string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Main.init was not reached within 3 frames"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("boot bundle could not be loaded"), std::string::npos) << r.out;
}

// The two scenes differ in what hangs under "Markers": a plain child is accepted, a component of
// an unknown class is not. The refusal must name the file, the object and the class, and comes
// before the first of the two requested frames.
TEST(Command, RunLoadsASceneFileAndRefusesABadOne) {
  settings_test::TempDir dir;
  write(dir.path() / "level.json",
        R"({"objects": [{"name": "Markers", "children": [{"name": "TOP"}]}]})");
  write(dir.path() / "bad.json",
        R"({"objects": [{"name": "Markers", "components": [{"class": "No.Such"}]}]})");
  Result r = run("run --frames 2 --scene " + (dir.path() / "level.json").string() + " --user-dir " +
                 (dir.path() / "user").string());
  EXPECT_EQ(r.status, 0) << r.out;
  r = run("run --frames 2 --scene " + (dir.path() / "bad.json").string() + " --user-dir " +
          (dir.path() / "user").string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("bad.json: Markers"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("No.Such"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("spinora run: 0 frames, 1 error"), std::string::npos)
      << "the refusal ends the run and counts: " << r.out;
}

TEST(Command, TheSampleGameBoots) {
  settings_test::TempDir dir;
  const Result r = run("run --frames 5 --user-dir " + dir.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Main.init: Lumarra, host version 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("board: 5 reels x 3 rows, window centre (0, 50), cell 120 x 100"),
            std::string::npos)
      << r.out;
  // The opposite of the checks above: npos is the wanted result, so this text appearing anywhere
  // in the output fails the test.
  EXPECT_EQ(r.out.find("PoolObjs over"), std::string::npos) << r.out;
}

// The host's reference gives every class its one line: a class line is "- `Name`", its base in
// parentheses, then ": " and the description.
TEST(Command, TheReferenceDescribesEveryClass) {
  settings_test::TempDir dir;
  const auto page = dir.path() / "api.md";
  const Result r = run("api --markdown " + page.string());
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(page);
  std::string line;
  bool sawSlotsGame = false;
  while (std::getline(in, line)) {
    // Backquoted list lines after this heading are not class lines and must not be held to the
    // class format.
    if (line.starts_with("## Script tables")) break;
    if (!line.starts_with("- `")) continue;
    // Stays true once set. The space after the closing backquote means this class must be listed
    // with a base, since without one a colon follows directly.
    sawSlotsGame = sawSlotsGame || line.starts_with("- `Spinora.SlotsGame` ");
    // The search starts at 3, just past the opening backquote. In "- `A.B` (C): text" the name
    // closes at 6, the parenthesis at 10, and rest ends at 11, where ": " must stand.
    const size_t name = line.find('`', 3);
    ASSERT_NE(name, std::string::npos) << line;
    size_t rest = name + 1;
    // With no closing parenthesis, npos + 1 wraps to 0; the line starts with "- ", not ": ", so
    // the check below still fails as it should.
    if (line.compare(rest, 2, " (") == 0) rest = line.find(')', rest) + 1;
    EXPECT_TRUE(line.compare(rest, 2, ": ") == 0 && line.size() > rest + 2)
        << "no description: " << line;
  }
  // Guards against an empty pass: if the page could not be read or its line format changed, the
  // loop would check nothing.
  EXPECT_TRUE(sawSlotsGame) << "the class lines were not found";
}

}  // namespace
