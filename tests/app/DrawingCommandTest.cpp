// The drawing options of the spinora command, run as a process: screenshots of headless runs,
// captures asked for by scripts, the window under a virtual display, and the failures users see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/CommandRunner.h"
#include "platform/render/Texture.h"
#include "platform/settings/TempDir.h"

namespace {

using command_test::Result;
using command_test::run;
using command_test::runWithPrefix;
using command_test::write;
using platform::engine::Ref;
using platform::render::Texture2D;

Ref<Texture2D> readPng(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  platform::engine::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
  return Texture2D::decode(p.string(), bytes);
}

bool differ(platform::engine::Color a, platform::engine::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
}

TEST(DrawingCommand, RunWritesTheLastFrameOfTheSampleGame) {
  settings_test::TempDir dir;
  const auto shot = dir.path() / "game.png";
  const Result r = run("run --frames 5 --size 320x180 --screenshot " + shot.string() +
                       " --user-dir " + (dir.path() / "user").string());
  ASSERT_EQ(r.status, 0) << r.out;
  const Ref<Texture2D> t = readPng(shot);
  ASSERT_EQ(t->width(), 320);
  ASSERT_EQ(t->height(), 180);
  // The reels are drawn over the backdrop: the middle of the board differs from the corner.
  EXPECT_TRUE(differ(t->getPixel(160, 100), t->getPixel(4, 4)));
}

TEST(DrawingCommand, ScriptsCaptureTheFrameAtItsEnd) {
  settings_test::TempDir dir;
  write(dir.path() / "cap.lua", R"(
    Host.Engine.ScreenCapture.CaptureScreenshot("shots/first.png")
    Host.Engine.ScreenCapture.CaptureScreenshot("../outside.png")
  )");
  std::filesystem::create_directories(dir.path() / "shots");
  const Result r = run("exec cap.lua --frames 1 --size 64x32 --screenshot last.png", dir.path());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shots/first.png")) << r.out;
  EXPECT_EQ(readPng(dir.path() / "shots/first.png")->width(), 64);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "last.png")) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "outside.png"));
  EXPECT_NE(r.out.find("\"../outside.png\" is refused: the path climbs out of the working folder"),
            std::string::npos)
      << r.out;

  // Without --screenshot nothing is drawn, and a capture says so.
  const Result plain = run("exec cap.lua --frames 1", dir.path());
  EXPECT_NE(plain.out.find("this run draws nothing"), std::string::npos) << plain.out;
}

TEST(DrawingCommand, BadSizesAreRefusedAsUsage) {
  for (const char* size : {"12", "0x10", "10x", "axb", "64x64x2"}) {
    const Result r = run(std::string("run --frames 0 --screenshot x.png --size ") + size);
    EXPECT_NE(r.status, 0) << size << ": " << r.out;
    EXPECT_NE(r.out.find("WxH"), std::string::npos) << r.out;
  }
}

TEST(DrawingCommand, NoDrawingOnTheMachineIsOneLineAndExitOne) {
  settings_test::TempDir dir;
  // No EGL vendor library: the display cannot open.
  Result r = runWithPrefix("run --frames 1 --screenshot " + (dir.path() / "x.png").string(),
                           "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent ");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("spinora run: no OpenGL ES 3 drawing: opening an EGL display failed"),
            std::string::npos)
      << r.out;
  // No display for a window.
  r = runWithPrefix("play --frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("spinora play: no display to open a window on"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("0 errors"), std::string::npos)
      << "a failed start is not summed up as clean";
  EXPECT_EQ(r.out.find("XDG_RUNTIME_DIR"), std::string::npos) << "no window system was tried";
}

// EGL, OpenGL ES and FreeType are opened when drawing first needs them: a library that cannot be
// loaded (an empty file found first on the library path) or that lacks a function (another
// library under its name) is named when the drawing starts, and a run that draws nothing never
// loads it.
TEST(DrawingCommand, ADrawingLibraryThatCannotLoadIsNamedWhenDrawingStarts) {
  struct Case {
    const char* file;
    bool empty;  // else a link to zlib, which has none of the functions
    std::string message;
  };
  const Case cases[] = {
      {"libEGL.so.1", true, "spinora run: no OpenGL ES 3 drawing: cannot load EGL: "},
      {"libEGL.so.1", false,
       "spinora run: no OpenGL ES 3 drawing: libEGL.so.1 has no function eglGetError"},
      {"libGLESv2.so.2", true, "spinora run: no OpenGL ES 3 drawing: cannot load OpenGL ES: "},
      {"libfreetype.so.6", true, "[error] drawing: cannot load FreeType: "},
      {"libfreetype.so.6", false,
       "[error] drawing: libfreetype.so.6 has no function FT_Init_FreeType; texts are not drawn"},
  };
  for (const Case& c : cases) {
    settings_test::TempDir dir;
    const auto lib = dir.path() / "lib" / c.file;
    if (c.empty) {
      write(lib, "");
    } else {
      std::filesystem::create_directories(lib.parent_path());
      std::filesystem::create_symlink("/lib/x86_64-linux-gnu/libz.so.1", lib);
    }
    const std::string env = "LD_LIBRARY_PATH='" + lib.parent_path().string() + "' ";
    const std::string user = " --user-dir " + (dir.path() / "user").string();
    const Result drawn = runWithPrefix(
        "run --frames 2 --size 64x32 --screenshot " + (dir.path() / "x.png").string() + user, env);
    EXPECT_EQ(drawn.status, 1) << c.file << ": " << drawn.out;
    const std::string text = c.empty ? c.message + lib.string() + ": file too short" : c.message;
    EXPECT_NE(drawn.out.find(text), std::string::npos) << c.file << ": " << drawn.out;
    const Result headless = runWithPrefix("run --frames 2" + user, env);
    EXPECT_EQ(headless.status, 0) << c.file << ": " << headless.out;
  }
}

TEST(DrawingCommand, PlayOpensAWindowUnderAVirtualDisplay) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  settings_test::TempDir dir;
  const auto shot = dir.path() / "window.png";
  const Result r =
      runWithPrefix("play --frames 10 --size 320x180 --screenshot " + shot.string() +
                        " --user-dir " + (dir.path() / "user").string(),
                    // The window process loads the display's libraries (D-Bus, the GL
                    // driver through SDL), whose memory at exit a leak checker reports as
                    // leaked; the drawing's own memory is checked in the pixel tests.
                    "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a ");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("spinora play: 10 frames"), std::string::npos) << r.out;
  const Ref<Texture2D> t = readPng(shot);
  EXPECT_EQ(t->width(), 320);
  EXPECT_TRUE(differ(t->getPixel(160, 100), t->getPixel(4, 4)));
}

}  // namespace
