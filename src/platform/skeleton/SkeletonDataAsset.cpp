/*
 * Loads skeleton files from a bundle and shares the result between callers. The file's text names
 * its atlas pages, each page's texture gets a material, and the parser then finds regions by name
 * among the sprites of those pages. Finished assets are kept in a cache attached to the bundle, so
 * later loads of a path return the same object. A failed load leaves nothing in the cache.
 */
#include "platform/skeleton/SkeletonDataAsset.h"

#include <map>

#include "platform/engine/ClassBuilder.h"
#include "platform/render/BundleAssetError.h"
#include "platform/render/BundleAssets.h"
#include "platform/render/DefaultMaterials.h"
#include "platform/skeleton/SkeletonFile.h"

namespace platform::skeleton {

using namespace engine;
using render::BundleAssetError;
using render::BundleAssets;
using render::Material;

namespace {

constexpr std::string_view kSkeletonSuffix = ".skeleton.json";
const int kSkeletonsKey = 0;  // the address keys this layer's state in each bundle

struct BundleSkeletons {
  std::map<std::string, Ref<SkeletonDataAsset>, std::less<>> byPath;
};

// Makes the cache on first use. The cast relies on this function being the only one to fill the
// slot under that key, whose address is private to this source file.
BundleSkeletons& skeletonsOf(const assets::Bundle& bundle) {
  auto& slot = bundle.extension(&kSkeletonsKey);
  if (!slot) slot = std::make_shared<BundleSkeletons>();
  return *static_cast<BundleSkeletons*>(slot.get());
}

// Pairs a page's sprites with the one material that draws them, so finding a region also gives its
// material.
struct Page {
  std::vector<Ref<render::Sprite>> regions;
  Ref<Material> material;
};

Ref<SkeletonDataAsset> readAsset(const assets::Bundle& bundle, const std::string& path,
                                 const std::string& text) {
  BundleAssets& drawn = BundleAssets::of(bundle);
  std::vector<Page> pages;
  std::vector<Ref<AtlasAsset>> atlases;
  for (const AtlasPages& a : readAtlasPages(text)) {
    Ref<AtlasAsset> atlas = make<AtlasAsset>(a.name);
    for (const std::string& p : a.pages) {
      Ref<render::Texture2D> texture = drawn.texture(p);
      if (!texture) throw std::runtime_error("the atlas page \"" + p + "\" is not in the bundle");
      Page page;
      page.regions = drawn.sprites(p);
      // Each page gets a new material made from the default sprite one, so its name and texture
      // are set without touching the shared default.
      page.material = make<Material>(render::DefaultMaterials::sprite());
      page.material->setName(texture->name());
      page.material->setMainTexture(texture);
      // The atlas and the region lookup hand out the same material object, so one read from
      // atlasAssets works as a key for material overrides.
      atlas->materials.push_back(page.material);
      pages.push_back(std::move(page));
    }
    atlases.push_back(std::move(atlas));
  }
  // Searches the pages in file order and the first match wins: if two pages both have a region
  // "arm", the earlier page's is used. An unknown name gives an empty region. It refers to the
  // local pages, so it must not outlive this call.
  auto lookup = [&pages](std::string_view name) -> AtlasRegion {
    for (const Page& page : pages)
      for (const Ref<render::Sprite>& s : page.regions)
        if (s->name() == name) return {s, page.material};
    return {};
  };
  auto data = std::make_shared<SkeletonData>(
      parseSkeletonFile(text, render::assetNameOf(path, kSkeletonSuffix), lookup));
  Ref<SkeletonDataAsset> asset = make<SkeletonDataAsset>(std::move(data), std::move(atlases));
  asset->setName(render::assetNameOf(path, kSkeletonSuffix));
  return asset;
}

}  // namespace

bool isSkeletonPath(std::string_view path) {
  // The strict comparison refuses the bare suffix, which has no name in front:
  // "hero.skeleton.json" passes, ".skeleton.json" does not.
  return path.size() > kSkeletonSuffix.size() && path.ends_with(kSkeletonSuffix);
}

SkeletonDataAsset::SkeletonDataAsset(std::shared_ptr<const SkeletonData> data,
                                     std::vector<Ref<AtlasAsset>> atlases)
    : atlasAssets(std::move(atlases)), data_(std::move(data)) {}

Ref<SkeletonDataAsset> SkeletonDataAsset::load(const assets::Bundle& bundle,
                                               const std::string& path) {
  BundleSkeletons& cache = skeletonsOf(bundle);
  if (auto it = cache.byPath.find(path); it != cache.byPath.end()) return it->second;
  std::optional<std::string> text = bundle.LoadText(path);
  // A missing file gives none and is not cached, so a later call asks the bundle again.
  if (!text) return nullptr;
  Ref<SkeletonDataAsset> asset;
  try {
    // Errors that already carry their bundle details pass through unchanged. The handlers for them
    // come first so that the general one does not wrap them again under the skeleton's path; it is
    // left with plain failures such as a missing atlas page.
    asset = readAsset(bundle, path, *text);
  } catch (const BundleAssetError&) {
    throw;  // a page or sheet is damaged: that entry is named
  } catch (const assets::BundleError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw BundleAssetError(bundle, path, e.what());
  }
  cache.byPath.emplace(path, asset);
  return asset;
}

std::vector<std::string> SkeletonDataAsset::animationNames() const {
  std::vector<std::string> names;
  // Without data the list is empty.
  if (data_)
    for (const AnimationData& a : data_->animations) names.push_back(a.name);
  return names;
}

namespace {
Ref<SkeletonDataAsset> scriptLoad(Ref<assets::Bundle> bundle, std::string path) {
  // Catches a bundle that has been destroyed as well as none, before it is dereferenced.
  if (!alive(bundle)) throw std::invalid_argument("SkeletonDataAsset.Load: no bundle");
  return SkeletonDataAsset::load(*bundle, path);
}
std::string nameOf(SkeletonDataAsset& a) {
  return a.name();
}
}  // namespace

const ClassDesc& AtlasAsset::staticClass() {
  static const ClassDesc d =
      ClassBuilder<AtlasAsset>("Engine.AtlasAsset")
          .describe("The materials of a skeleton's atlas pages, one per page.")
          .field<&AtlasAsset::materials>("materials")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(AtlasAsset);

// Scripts get an asset through the static Load. The name and the animation list have no setter, as
// both follow from the loaded file.
const ClassDesc& SkeletonDataAsset::staticClass() {
  static const ClassDesc d =
      ClassBuilder<SkeletonDataAsset>("Engine.SkeletonDataAsset")
          .describe("A skeleton file of a bundle with its atlases.")
          .noDefault()
          .field<&SkeletonDataAsset::atlasAssets>("atlasAssets")
          .property<&nameOf, nullptr>("name")
          .property<&SkeletonDataAsset::animationNames, nullptr>("animationNames")
          .staticMethod<&scriptLoad>("Load")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SkeletonDataAsset);

}  // namespace platform::skeleton
