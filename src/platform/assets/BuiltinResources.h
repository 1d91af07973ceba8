#pragma once
// The game's built-in resources: the bundle file "resources" of the read-only data folder, opened
// on first use. Resources.Load(path) finds the template stored as the entry path + ".json" (a
// template file, see SceneLoader.h) and answers the same object for the same path. A missing
// bundle or entry finds nothing and reports nothing; a damaged template is logged as an error and
// finds nothing.
#include <filesystem>

namespace platform::assets {

class BuiltinResources {
 public:
  // Installs the loader of Resources for the bundle at `bundlePath`.
  static void install(const std::filesystem::path& bundlePath);
  // Removes the loader and drops every loaded resource.
  static void uninstall();
};

}  // namespace platform::assets
