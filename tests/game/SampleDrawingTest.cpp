// The sample game as it is drawn: headless frames of the packed game under a fixed seed, probed at
// the pixels where its scripts say a pay line runs and where the celebration stands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "boot/BootBehaviour.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/DrawingFixture.h"
#include "platform/render/gl/FrameDrawing.h"
#include "platform/settings/Settings.h"
#include "platform/settings/TempDir.h"

using namespace platform::engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;

// The packed game booted with drawing attached, autoplaying a few spins.
class SampleDrawing : public ::testing::Test {
 protected:
  SampleDrawing() {
    HostOptions o;
    o.dataDir = SPINORA_SAMPLE_DATA_DIR;
    o.userDir = user.path();
    o.seed = 3;
    host = std::make_unique<HostRuntime>(o);
    drawing =
        std::make_unique<platform::render::gl::HeadlessDrawing>(host->engine(), kWidth, kHeight);
    platform::settings::Settings::SetInt("sample.autoplay", 10);
    platform::settings::Settings::Save();
    host->buildBootScene();
    Application::clearQuitRequest();
  }
  ~SampleDrawing() override {
    drawing.reset();
    host.reset();
    Application::clearQuitRequest();
    platform::render::Screen::setSize(platform::render::Screen::kDefaultWidth,
                                      platform::render::Screen::kDefaultHeight);
  }

  // Runs a chunk of Lua that fills the global table Probe, and returns the number under `key`.
  static double probe(const std::string& lua, const char* key) {
    auto& env = BootBehaviour::luaEnv->env();
    env.run("Probe = {}\n" + lua, "probe");
    return env.global("Probe")->get<double>(key).value_or(NAN);
  }

  // The drawn colour where a world point is seen through the main camera.
  Color pixelAt(Vector3 world) const {
    const auto* camera = platform::render::Camera::main();
    EXPECT_NE(camera, nullptr);
    const Vector3 s = camera->worldToScreenPoint(world);
    return shot->getPixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
  }
  void capture() { shot = drawing->capture(); }

  settings_test::TempDir user;
  LogCapture log;
  std::unique_ptr<HostRuntime> host;
  std::unique_ptr<platform::render::gl::HeadlessDrawing> drawing;
  Ref<platform::render::Texture2D> shot;
};

// Lua that counts the pay lines shown (Probe.shown) and gives the game's state (Probe.spinning).
constexpr const char* kShownLines = R"(
  if not (Main and Main.game) then return end
  local n = 0
  for _, line in ipairs(Main.game.effects.payLines.lines) do
    if line.object.activeInHierarchy then n = n + 1 end
  end
  Probe.shown = n
  Probe.spinning = Main.game.state == "spinning" and 1 or 0
)";

TEST_F(SampleDrawing, AWinDrawsItsPayLineAndASpinDrawsNone) {
  int spinFrames = 0;
  bool found = false;
  for (int frame = 0; frame < 4000 && !found; ++frame) {
    host->engine().tick();
    if (probe(kShownLines, "spinning") == 1) {
      ++spinFrames;
      ASSERT_EQ(probe(kShownLines, "shown"), 0) << "a pay line is shown while the reels turn";
    }
    // The frame in which a spin that won on exactly one line settled.
    const double line = probe(R"(
      local g = Main and Main.game
      if g and g.state == "showing" and g.result.Wins.Count == 1 then Probe.line = g.result.Wins[0].m_nLineID end
    )",
                              "line");
    if (std::isnan(line)) continue;
    found = true;
    capture();
    ASSERT_EQ(probe(kShownLines, "shown"), 1) << "the winning line alone is shown";
    // The line's colour, and the middle of its first and last bar (from the board's edge to the
    // first and the last cell's centre): away from the coins, which leave the winning symbols.
    const std::string where = "local l = Main.game.lines[" +
                              std::to_string(static_cast<int>(line)) +
                              " + 1]\n"
                              "local p = Main.game.effects.payLines:points(l.index)\n"
                              "Probe.r, Probe.g, Probe.b = l.color.r, l.color.g, l.color.b\n"
                              "Probe.x0, Probe.y0 = (p[1].x + p[2].x) / 2, (p[1].y + p[2].y) / 2\n"
                              "Probe.x1, Probe.y1 = (p[#p - 1].x + p[#p].x) / 2, "
                              "(p[#p - 1].y + p[#p].y) / 2\n";
    const Color color{static_cast<float>(probe(where, "r")), static_cast<float>(probe(where, "g")),
                      static_cast<float>(probe(where, "b")), 1};
    for (const char* end : {"0", "1"}) {
      const Vector3 p{static_cast<float>(probe(where, (std::string("x") + end).c_str())),
                      static_cast<float>(probe(where, (std::string("y") + end).c_str())), 0};
      EXPECT_TRUE(colorNear(pixelAt(p), color, 0.1f))
          << "line " << line << " at its " << (end[0] == '0' ? "left" : "right") << " end (" << p.x
          << ", " << p.y << ")";
    }
  }
  ASSERT_TRUE(found) << "no spin won on a single line";
  EXPECT_GT(spinFrames, 0);
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(SampleDrawing, TheCelebrationIsDrawnOnlyWhileItPlays) {
  // An idle frame: after the first rewarded video (whose card covers the board) and before any
  // big win.
  for (int frame = 0; frame < 300; ++frame) host->engine().tick();
  ASSERT_TRUE(log.contains("ADHandler: rewarded video closed", LogLevel::Info));
  ASSERT_FALSE(log.contains("big win", LogLevel::Info)) << "the idle frame must come before one";
  const std::string centre =
      "local p = Celebration.skeleton.transform.position\n"
      "Probe.x, Probe.y, Probe.z = p.x, p.y, p.z\n"
      "Probe.showing = Celebration.showing() and 1 or 0\n";
  const Vector3 at{static_cast<float>(probe(centre, "x")), static_cast<float>(probe(centre, "y")),
                   static_cast<float>(probe(centre, "z"))};
  EXPECT_EQ(probe(centre, "showing"), 0);
  capture();
  const Color idle = pixelAt(at);

  // The star on the celebration's coin (scripts/make-art.py), over whatever the reels show.
  const Color star{218 / 255.0f, 114 / 255.0f, 9 / 255.0f, 1};
  probe("Celebration.play()", "none");
  host->engine().tick();
  EXPECT_EQ(probe(centre, "showing"), 1);
  capture();
  EXPECT_TRUE(colorNear(pixelAt(at), star, 0.12f)) << "the celebration plays but is not drawn";
  EXPECT_FALSE(colorNear(idle, star, 0.12f)) << "the celebration is drawn in an idle frame";
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

}  // namespace
