#pragma once
// The files `spinora pack` takes from its source folder. A bundle holds the source folder's own
// files only: an entry is always the path of a regular file relative to the folder, below it.
#include <filesystem>
#include <string>
#include <vector>

namespace platform::assets {

struct PackSource {
  std::filesystem::path file;  // as found below the source folder
  std::string entry;           // its path relative to the folder, with '/' between names
};

// Every regular file below `sourceDir`, sorted by entry name. A symbolic link or any other file
// that is not a regular file or a folder (a pipe, a device, a socket) is refused with its path:
// a link could bring in a file from anywhere, and a pipe could block the pack for ever. Throws
// std::runtime_error naming what is refused or cannot be read.
std::vector<PackSource> collectPackSources(const std::filesystem::path& sourceDir);

// The whole content of a file; a read error throws std::runtime_error naming the file, so that no
// entry is ever written short or empty.
std::string readPackSource(const std::filesystem::path& file);

}  // namespace platform::assets
