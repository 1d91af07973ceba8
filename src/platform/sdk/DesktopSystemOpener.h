#pragma once
// The desktop's opener: starts a program (xdg-open) with the address as its one argument and does
// not wait for it. The program is started directly from an argument vector, never through a shell.
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/SystemOpener.h"

namespace platform::sdk {

class DesktopSystemOpener : public SystemOpener {
 public:
  // Starts argv[0], found on the PATH, with argv; returns 0 or an errno value.
  using Spawn = std::function<int(const std::vector<std::string>& argv)>;

  explicit DesktopSystemOpener(std::string program = "xdg-open", Spawn spawn = spawnDetached);

  // Starts the program without waiting; a thread of its own reaps it when it ends.
  static int spawnDetached(const std::vector<std::string>& argv);

 protected:
  bool openAllowed(const std::string& address) override;

 private:
  std::string program_;
  Spawn spawn_;
};

}  // namespace platform::sdk
