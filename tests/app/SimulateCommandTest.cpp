// Host.Engine.Simulate in a script author's own test, run by `spinora test` as a process: a
// button clicked through the pointer, the app paused and resumed.
#include <gtest/gtest.h>

#include <string>

#include "app/CommandRunner.h"
#include "platform/settings/TempDir.h"

namespace {

TEST(SimulateCommand, ATestFileClicksAButtonAndPausesAndResumesTheApp) {
  settings_test::TempDir dir;
  command_test::write(dir.path() / "button_test.lua", R"(
    local E, S = Host.Engine, Host.Engine.Simulate
    local seen = {}
    local ui = E.SceneObject("ok", true)
    ui.transform.sizeDelta = E.Vector2(4, 2)
    ui:AddComponent(E.Image)
    local button = ui:AddComponent(E.Button)
    button.onClick:AddListener(function() seen[#seen + 1] = "click" end)
    Host.GameLua.ApplicationBehaviour.Bind(E.SceneObject("app"), {
      onApplicationPause = function(_, paused)
        seen[#seen + 1] = "pause " .. tostring(paused)
        if paused then S.Pause(false) end  -- posted while paused: ends the pause
      end})
    S.PointerMove(1, 0.5) S.PointerDown() S.PointerUp()
    E.Wait.Seconds(0.05, function()
      S.Pause(true)
      E.Wait.Seconds(0.1, function()
        local text = table.concat(seen, ", ")
        print(text)
        if text ~= "click, pause true, pause false" then error("saw " .. text) end
        E.Application.Quit(0)
      end)
    end)
  )");
  // The checks run in timed calls: the file needs frames for them (0 frames would pass it unread).
  const auto r = command_test::run("test --frames 30 " + (dir.path() / "button_test.lua").string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("click, pause true, pause false"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 passed, 0 failed"), std::string::npos) << r.out;
}

}  // namespace
