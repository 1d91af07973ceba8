/*
 * Connects Resources to one bundle through a loader function. install() shares a State between
 * current() and that loader, load() opens the bundle when first asked and passes entries on to the
 * bundle's template cache, and uninstall() lets go of both holders.
 */
#include "platform/assets/BuiltinResources.h"

#include <memory>
#include <string>

#include "platform/assets/Bundle.h"
#include "platform/assets/BundleScenes.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Log.h"

namespace platform::assets {

using namespace platform::engine;

namespace {
struct State {
  std::filesystem::path path;
  bool opened = false;
  Ref<Bundle> bundle;
};

std::shared_ptr<State>& current() {
  static std::shared_ptr<State> s;
  return s;
}

// Templates are kept with the bundle (loadTemplateFromBundle), so a path gives the same object
// each time.
Ref<Object> load(State& s, std::string_view path) {
  if (!s.opened) {
    // Set before the attempt, so a missing or damaged bundle is tried once per install() and not
    // again on every load.
    s.opened = true;
    if (std::filesystem::exists(s.path)) s.bundle = Bundle::LoadFromFile(s.path.string());
  }
  if (!s.bundle) return nullptr;
  const std::string entry = std::string(path) + ".json";
  if (!s.bundle->Contains(entry)) return nullptr;
  try {
    // The cast drops to a plain Object reference to the template's root.
    return Ref<Object>(&loadTemplateFromBundle(*s.bundle, entry)->root());
  } catch (const std::exception& e) {
    Log::error(std::string("built-in resource \"") + std::string(path) + "\": " + e.what());
    return nullptr;
  }
}
}  // namespace

void BuiltinResources::install(const std::filesystem::path& bundlePath) {
  auto s = std::make_shared<State>();
  s->path = bundlePath;
  current() = s;
  Resources::setLoader([s](std::string_view path) { return load(*s, path); });
}

void BuiltinResources::uninstall() {
  Resources::setLoader(nullptr);
  current().reset();
}

}  // namespace platform::assets
