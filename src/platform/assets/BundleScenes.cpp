#include "platform/assets/BundleScenes.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/AnimationAssets.h"
#include "platform/assets/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/BundleAssets.h"
#include "platform/skeleton/SkeletonDataAsset.h"

namespace platform::assets {

using namespace platform::engine;

namespace {
// Templates loaded from a bundle, kept with it. A template is cached only once it has loaded, so
// `loading` holds the entries being loaded, outermost first: a template that refers to one of them,
// itself included, closes a cycle.
struct BundleTemplates {
  std::map<std::string, Ref<Template>, std::less<>> byPath;
  std::vector<std::string> loading;
};

// Keeps an entry on the loading list while it loads.
class LoadingEntry {
 public:
  LoadingEntry(BundleTemplates& cache, std::string_view path) : cache_(cache) {
    auto first = std::find(cache.loading.begin(), cache.loading.end(), path);
    if (first != cache.loading.end()) {
      std::string cycle;
      for (auto it = first; it != cache.loading.end(); ++it) cycle += *it + " -> ";
      throw SceneFileError("templates refer to each other in a cycle: " + cycle +
                           std::string(path));
    }
    cache.loading.emplace_back(path);
  }
  ~LoadingEntry() { cache_.loading.pop_back(); }
  LoadingEntry(const LoadingEntry&) = delete;
  LoadingEntry& operator=(const LoadingEntry&) = delete;

 private:
  BundleTemplates& cache_;
};
// Only the address matters, as a unique key for Bundle::extension().
const int kTemplatesKey = 0;

BundleTemplates& templatesOf(const Bundle& bundle) {
  auto& slot = bundle.extension(&kTemplatesKey);
  if (!slot) slot = std::make_shared<BundleTemplates>();
  // The slot is untyped; the cast holds because what is stored under this key is created just
  // above.
  return *static_cast<BundleTemplates*>(slot.get());
}

// Makes a missing entry an exception, where LoadText answers none.
std::string entryText(Bundle& bundle, std::string_view path) {
  std::optional<std::string> text = bundle.LoadText(std::string(path));
  if (!text)
    throw std::runtime_error("bundle \"" + bundle.source() + "\" has no entry \"" +
                             std::string(path) + "\"");
  return *text;
}

SceneResolvers resolversFor(Bundle& bundle) {
  SceneResolvers r;
  Ref<Bundle> keep(&bundle);
  r.asset = [keep](std::string_view path, const ClassDesc& expected) -> Ref<Object> {
    if (Ref<Object> drawn = render::resolveBundleAsset(*keep, path, expected)) return drawn;
    if (Ref<Object> anim = animation::resolveAnimationAsset(*keep, path, expected)) return anim;
    if (skeleton::isSkeletonPath(path))
      return skeleton::SkeletonDataAsset::load(*keep, std::string(path));
    const std::string entry = std::string(path) + ".json";
    if (!keep->Contains(entry)) return nullptr;
    Ref<Template> t = loadTemplateFromBundle(*keep, entry);
    return Ref<Object>(&t->root());
  };
  r.builtin = [](std::string_view path, const ClassDesc&) { return Resources::Load(path); };
  return r;
}
}  // namespace

std::vector<Ref<SceneObject>> loadSceneFromBundle(Bundle& bundle, std::string_view path,
                                                  Scene& scene) {
  const std::string text = entryText(bundle, path);
  return loadSceneText(text, path, scene, resolversFor(bundle));
}

Ref<Template> loadTemplateFromBundle(Bundle& bundle, std::string_view path) {
  BundleTemplates& cache = templatesOf(bundle);
  if (auto it = cache.byPath.find(path); it != cache.byPath.end()) return it->second;
  const LoadingEntry loading(cache, path);
  const std::string text = entryText(bundle, path);
  Ref<Template> t = loadTemplateText(text, path, resolversFor(bundle));
  cache.byPath.emplace(std::string(path), t);
  return t;
}

}  // namespace platform::assets

#include "platform/engine/ClassExtensions.h"
#include "platform/engine/Engine.h"

namespace platform::assets {

namespace {
// Scripts: bundle:LoadScene(path) loads into the active scene and gives the roots;
// bundle:LoadTemplate(path) gives the template's root object, the one form a template takes
// wherever scripts pass one (Instantiate, Symbol:SetPrefab, SymbolObjectPool.CreatePool and
// Spawn), as Resources.Load and {"asset": ...} give it. The bundle keeps the template.
std::vector<Ref<SceneObject>> loadSceneForScript(Bundle& bundle, std::string_view path) {
  Engine* e = Engine::current();
  if (!e) throw std::logic_error("LoadScene: no engine is running");
  return loadSceneFromBundle(bundle, path, e->activeScene());
}
Ref<SceneObject> loadTemplateForScript(Bundle& bundle, std::string_view path) {
  return Ref<SceneObject>(&loadTemplateFromBundle(bundle, path)->root());
}
}  // namespace

SPINORA_EXTEND_CLASS(Bundle, [](ClassBuilder<Bundle>& b) {
  b.method<&loadSceneForScript>("LoadScene");
  b.method<&loadTemplateForScript>("LoadTemplate");
});

}  // namespace platform::assets
