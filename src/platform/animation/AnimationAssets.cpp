/*
 * Loads clips and controllers from bundle text entries and shares one object per entry through a
 * cache attached to the bundle. Both loaders run through loadCached(), which looks in the cache,
 * reads the text, parses it and stores the result. Parsing can load further assets: clips ask for
 * sprites, and controllers ask loadClip() for their clips. Scene references and the script-facing
 * Load methods end in the same two loaders, so they share these objects.
 */
#include "platform/animation/AnimationAssets.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "platform/animation/ClipFile.h"
#include "platform/engine/ClassExtensions.h"
#include "platform/render/BundleAssetError.h"
#include "platform/render/BundleAssets.h"

namespace platform::animation {

using namespace engine;

namespace {

constexpr std::string_view kClipSuffix = ".anim.json";
constexpr std::string_view kControllerSuffix = ".controller.json";

struct Cache {
  std::map<std::string, Ref<AnimationClip>, std::less<>> clips;
  std::map<std::string, Ref<AnimatorController>, std::less<>> controllers;
};
// Only the address matters: it identifies this module's extension on a bundle, whatever the value.
const int kCacheKey = 0;

Cache& cacheOf(const assets::Bundle& bundle) {
  // The slot is taken by reference, so the new cache stays with the bundle. The cast below is
  // unchecked, so nothing but a Cache may be stored under this key.
  auto& slot = bundle.extension(&kCacheKey);
  if (!slot) slot = std::make_shared<Cache>();
  return *static_cast<Cache*>(slot.get());
}

template <class T, class Parse>
Ref<T> loadCached(const assets::Bundle& bundle, const std::string& path,
                  std::map<std::string, Ref<T>, std::less<>>& cache, std::string_view suffix,
                  Parse&& parse) {
  // The cache is keyed by the path exactly as given; two spellings of one entry would make two
  // objects.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // A missing entry is not remembered, so the next call asks the bundle again.
  std::optional<std::string> text = bundle.LoadText(path);
  if (!text) return nullptr;
  Ref<T> made;
  try {
    made = parse(*text, render::assetNameOf(path, suffix));
  } catch (const render::BundleAssetError&) {
    // Passed on unchanged so that a damaged clip met while parsing a controller is still reported
    // under the clip's own path, not the controller's.
    throw;
  } catch (const std::exception& e) {
    throw render::BundleAssetError(bundle, path, e.what());
  }
  // Reached only after a successful parse, so an entry that threw is parsed again on the next
  // request.
  cache.emplace(path, made);
  return made;
}

}  // namespace

Ref<AnimationClip> loadClip(const assets::Bundle& bundle, const std::string& path) {
  return loadCached(bundle, path, cacheOf(bundle).clips, kClipSuffix,
                    [&](const std::string& text, std::string name) {
                      return parseClipFile(text, std::move(name), [&](const std::string& p) {
                        return Ref<Object>(render::BundleAssets::of(bundle).sprite(p));
                      });
                    });
}

Ref<AnimatorController> loadController(const assets::Bundle& bundle, const std::string& path) {
  return loadCached(bundle, path, cacheOf(bundle).controllers, kControllerSuffix,
                    [&](const std::string& text, std::string name) {
                      // Clip paths go through loadClip(), so two controllers naming the same clip
                      // in this bundle share one object.
                      return parseControllerFile(text, std::move(name), [&](const std::string& p) {
                        return loadClip(bundle, p);
                      });
                    });
}

Ref<Object> resolveAnimationAsset(assets::Bundle& bundle, std::string_view path,
                                  const ClassDesc& expected) {
  Ref<Object> found;
  if (path.ends_with(kClipSuffix))
    found = loadClip(bundle, std::string(path));
  else if (path.ends_with(kControllerSuffix))
    found = loadController(bundle, std::string(path));
  else
    return nullptr;
  // Checks the real class against what the reference expects: a clip path where a controller is
  // wanted throws here. A missing entry skips the check and returns none.
  if (found && !found->classDesc().derivesFrom(expected))
    throw std::runtime_error("Bundle \"" + bundle.source() + "\": entry \"" + std::string(path) +
                             "\" is a " + found->classDesc().fullName + ", not a " +
                             expected.fullName);
  return found;
}

namespace {
Ref<AnimationClip> scriptLoadClip(const Ref<assets::Bundle>& bundle, const std::string& path) {
  // Tested here because loadClip() takes a reference, and dereferencing an empty Ref would come
  // before any check there.
  if (!bundle) throw std::invalid_argument("AnimationClip.Load: the bundle is none");
  return loadClip(*bundle, path);
}
Ref<AnimatorController> scriptLoadController(const Ref<assets::Bundle>& bundle,
                                             const std::string& path) {
  if (!bundle) throw std::invalid_argument("AnimatorController.Load: the bundle is none");
  return loadController(*bundle, path);
}
}  // namespace

SPINORA_EXTEND_CLASS(AnimationClip, [](ClassBuilder<AnimationClip>& b) {
  b.staticMethod<&scriptLoadClip>("Load");
});
SPINORA_EXTEND_CLASS(AnimatorController, [](ClassBuilder<AnimatorController>& b) {
  b.staticMethod<&scriptLoadController>("Load");
});

}  // namespace platform::animation
