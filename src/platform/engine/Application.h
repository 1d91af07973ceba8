#pragma once
// The application as scripts see it: whether the game runs, its folders, its frame rate, and the
// request to quit with an exit status.
#include <optional>
#include <string>

#include "platform/engine/ClassDesc.h"

namespace platform::engine {

class Application {
  SPINORA_STATIC_CLASS(Application)
 public:
  // The read-only data folder of the game and the writable user folder.
  static const std::string& dataFolder();
  static void setDataFolder(std::string path);
  static const std::string& userFolder();
  static void setUserFolder(std::string path);

  static bool isPlaying();
  // True in headless runs (run, exec, test), false while a window shows the game.
  static bool isHeadless();
  static void setHeadless(bool headless);
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  // Asks the host to end the run with `code`, 0..255 (at the end of the current frame); the
  // first request wins. Without a code the run ends well (0).
  static void Quit(int32_t code);
  static void Quit();
  static std::optional<int32_t> quitRequested();
  static void clearQuitRequest();
};

}  // namespace platform::engine
