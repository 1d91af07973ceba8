#include "platform/assets/BuiltinResources.h"

#include <map>
#include <memory>
#include <string>

#include "platform/assets/Bundle.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Template.h"

namespace platform::assets {

using namespace platform::engine;

namespace {
struct State {
  std::filesystem::path path;
  bool opened = false;
  Ref<Bundle> bundle;
  std::map<std::string, Ref<Template>, std::less<>> templates;
};

std::shared_ptr<State>& current() {
  static std::shared_ptr<State> s;
  return s;
}

Ref<Object> load(State& s, std::string_view path);

SceneResolvers resolversFor(State& s) {
  SceneResolvers r;
  r.builtin = [&s](std::string_view p, const ClassDesc&) { return load(s, p); };
  r.asset = r.builtin;
  return r;
}

Ref<Object> load(State& s, std::string_view path) {
  if (auto it = s.templates.find(path); it != s.templates.end())
    return Ref<Object>(&it->second->root());
  if (!s.opened) {
    s.opened = true;
    if (std::filesystem::exists(s.path)) s.bundle = Bundle::LoadFromFile(s.path.string());
  }
  if (!s.bundle) return nullptr;
  const std::string entry = std::string(path) + ".json";
  std::optional<std::string> text = s.bundle->LoadText(entry);
  if (!text) return nullptr;
  try {
    Ref<Template> t = loadTemplateText(*text, entry, resolversFor(s));
    s.templates.emplace(std::string(path), t);
    return Ref<Object>(&t->root());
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
