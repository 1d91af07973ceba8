// Where the sample game and the user folders are.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Commands.h"

namespace fs = std::filesystem;

namespace {
fs::path executableDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}
}  // namespace

// Beside the executable in the build folder ("game"), or in the installed layout
// (bin/spinora, share/spinora/game).
std::string sampleDataDir() {
  const fs::path dir = executableDir();
  for (const fs::path& candidate : {dir / "game", dir.parent_path() / "share/spinora/game"}) {
    std::error_code ec;
    if (fs::is_regular_file(candidate / "settings.json", ec)) return candidate.string();
  }
  return (dir / "game").string();
}

std::string defaultUserRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/spinora";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/spinora";
  return ".spinora";
}
