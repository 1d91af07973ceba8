#pragma once
// Loading drawing assets from a bundle by entry path, as scripts do it (see BundleAssets.h for the
// entry forms, the caching and the errors):
//   TextureLoader.Load(bundle, "Art/reel.png")                   the texture, or none
//   SpriteAtlas.LoadSprites(bundle, "Art/coins.png")             the sheet's sprites (or the whole
//                                                                texture as one sprite)
//   SpriteAtlas.GetSprite(bundle, "Art/coins.png", "gold")       one sprite of the sheet
//   SpriteAtlas.LoadSprite(bundle, "Art/coins.png#gold")         the same by one path; without
//                                                                "#name", the whole texture
//   MaterialLoader.Load(bundle, "Materials/glow.mat.json")       the material, or none
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Bundle.h"
#include "platform/engine/ClassDesc.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace platform::render {

class TextureLoader {
  SPINORA_STATIC_CLASS(TextureLoader)
 public:
  static engine::Ref<Texture2D> load(const assets::Bundle& bundle, const std::string& path);
};

class SpriteAtlas {
  SPINORA_STATIC_CLASS(SpriteAtlas)
 public:
  static std::vector<engine::Ref<Sprite>> loadSprites(const assets::Bundle& bundle,
                                                      const std::string& texturePath);
  static engine::Ref<Sprite> getSprite(const assets::Bundle& bundle, const std::string& texturePath,
                                       std::string_view name);
  static engine::Ref<Sprite> loadSprite(const assets::Bundle& bundle, std::string_view path);
};

class MaterialLoader {
  SPINORA_STATIC_CLASS(MaterialLoader)
 public:
  static engine::Ref<Material> load(const assets::Bundle& bundle, const std::string& path);
};

}  // namespace platform::render
