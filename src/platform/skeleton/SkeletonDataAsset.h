#pragma once
// Skeleton assets of a bundle: "NAME.skeleton.json" read into a SkeletonDataAsset (the shared
// setup and its atlases), made once per bundle and entry and kept with the bundle. Scene files
// reach one with {"asset": "Spine/hero.skeleton.json"}, scripts with
// Host.Engine.SkeletonDataAsset.Load(bundle, path).
//
// Each atlas page becomes one material ("Sprites/Default", the page as its main texture, named
// after the page); an AtlasAsset holds the materials of its pages in page order. A missing entry
// gives none; a damaged one (bad JSON, a name that does not resolve, keys out of order, a page or
// region that is not there) throws BundleAssetError naming the bundle, the entry and the item.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Bundle.h"
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

class AtlasAsset : public engine::Object {
  SPINORA_CLASS(AtlasAsset)
 public:
  AtlasAsset() = default;
  explicit AtlasAsset(std::string name) : Object(std::move(name)) {}
  std::vector<engine::Ref<render::Material>> materials;  // one per page
};

class SkeletonDataAsset : public engine::Object {
  SPINORA_CLASS(SkeletonDataAsset)
 public:
  SkeletonDataAsset() = default;
  SkeletonDataAsset(std::shared_ptr<const SkeletonData> data,
                    std::vector<engine::Ref<AtlasAsset>> atlases);

  static engine::Ref<SkeletonDataAsset> load(const assets::Bundle& bundle, const std::string& path);

  // Null for an asset made without data (a script-made empty one).
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }
  std::vector<engine::Ref<AtlasAsset>> atlasAssets;
  std::vector<std::string> animationNames() const;

 private:
  std::shared_ptr<const SkeletonData> data_;
};

// Whether an entry path names a skeleton file.
bool isSkeletonPath(std::string_view path);

}  // namespace platform::skeleton
