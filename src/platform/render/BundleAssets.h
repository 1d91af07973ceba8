#pragma once
// The drawing assets of a bundle: textures, sprites and materials made from its entries, made once
// per bundle and entry and kept with the bundle (the same path gives the same object).
//
//   "x.png" (or .jpg / .jpeg)  a texture, named "x"; as a sprite: the whole texture, named "x",
//                              pivot at the centre, 100 pixels per unit
//   "x.png#name"               the sprite "name" of the sheet "x.sprites.json" beside the
//                              texture (see SpriteSheet.h)
//   "x.mat.json"               a material (see MaterialFile.h)
//   "x.wav"                    an audio clip, named "x", from the WAV header alone (see
//                              WavHeader.h)
//
// An entry that is missing gives none. An entry that is there but damaged (an image that does not
// decode, a sheet or material file that is not valid, a sprite name the sheet does not have, a WAV
// header that is damaged)
// throws BundleAssetError naming the bundle and the entry; a damaged archive entry throws the
// bundle's BundleError. Failures are not kept: a later request tries again.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/audio/AudioClip.h"

namespace platform::assets {
class Bundle;
}

namespace platform::render {

class BundleAssets {
 public:
  // The assets of a bundle (created on first use, released with the bundle).
  static BundleAssets& of(const assets::Bundle& bundle);
  explicit BundleAssets(const assets::Bundle& bundle) : bundle_(bundle) {}

  engine::Ref<Texture2D> texture(const std::string& path);
  // The sheet's sprites in file order, or the whole texture as one sprite when the texture has no
  // sheet; empty when there is no texture.
  std::vector<engine::Ref<Sprite>> sprites(const std::string& texturePath);
  // The whole texture as a sprite.
  engine::Ref<Sprite> wholeSprite(const std::string& texturePath);
  // A named sprite of the texture's sheet; none when there is no texture. A texture without a
  // sheet, or a sheet without the name, throws BundleAssetError.
  engine::Ref<Sprite> namedSprite(const std::string& texturePath, std::string_view name);
  // "x.png" or "x.png#name".
  engine::Ref<Sprite> sprite(std::string_view path);
  engine::Ref<Material> material(const std::string& path);
  engine::Ref<AudioClip> audioClip(const std::string& path);

 private:
  // The parsed sheet; null when the texture has no sheet entry.
  const std::vector<engine::Ref<Sprite>>* sheet(const std::string& texturePath);

  const assets::Bundle& bundle_;
  std::map<std::string, engine::Ref<Texture2D>, std::less<>> textures_;
  std::map<std::string, engine::Ref<Sprite>, std::less<>> wholeSprites_;
  std::map<std::string, std::vector<engine::Ref<Sprite>>, std::less<>> sheets_;
  std::map<std::string, engine::Ref<Material>, std::less<>> materials_;
  std::map<std::string, engine::Ref<AudioClip>, std::less<>> audioClips_;
};

// The resolver of {"asset": "path"} references of scene files for the drawing assets of a bundle:
// the texture, sprite, material or audio clip at `path` (by the forms above) when `expected`
// accepts it. Paths of other forms give none, so that a caller can try other resolvers; so does a
// missing entry. An asset of a class that `expected` does not accept throws std::runtime_error
// naming both.
engine::Ref<engine::Object> resolveBundleAsset(assets::Bundle& bundle, std::string_view path,
                                               const engine::ClassDesc& expected);

}  // namespace platform::render
