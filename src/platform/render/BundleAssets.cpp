/*
 * Turns bundle entries into textures, sprites, materials and audio clips, with one cache per kind.
 * Each request looks in its cache, reads the entry, decodes it and stores the result last, so a
 * missing or failing entry leaves nothing behind in that cache. Sprites and materials get their
 * textures through texture(), which makes them share one object per path. resolveBundleAsset picks
 * the kind from the form of the path and then checks the class.
 */
#include "platform/render/BundleAssets.h"

#include <memory>

#include "platform/assets/Bundle.h"
#include "platform/render/BundleAssetError.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/audio/WavHeader.h"

namespace platform::render {

using namespace engine;

namespace {

constexpr char kExtensionKey = 0;  // the address keys this layer's state in each bundle
constexpr std::string_view kMaterialSuffix = ".mat.json";
constexpr std::string_view kWavSuffix = ".wav";

// The match is case-sensitive, and a path that is only the suffix, such as ".png", does not count.
bool isImagePath(std::string_view p) {
  for (std::string_view ext : {".png", ".jpg", ".jpeg"})
    if (p.size() > ext.size() && p.ends_with(ext)) return true;
  return false;
}

// The result includes the dot: "Art/a.png" gives ".png". A dot in a folder name is not an
// extension, so "v1.2/reel" gives "".
std::string extensionOf(std::string_view p) {
  const size_t slash = p.rfind('/');
  const size_t dot = p.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
  return std::string(p.substr(dot));
}

}  // namespace

BundleAssets& BundleAssets::of(const assets::Bundle& bundle) {
  // The slot is a reference into the bundle, so filling it hands the bundle ownership of this
  // state; the untyped pointer still destroys it as a BundleAssets.
  std::shared_ptr<void>& slot = bundle.extension(&kExtensionKey);
  if (!slot) slot = std::make_shared<BundleAssets>(bundle);
  return *static_cast<BundleAssets*>(slot.get());
}

Ref<Texture2D> BundleAssets::texture(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  std::optional<Bytes> bytes = bundle_.LoadBytes(path);
  if (!bytes) return nullptr;
  Ref<Texture2D> t;
  try {
    t = Texture2D::decode(assetNameOf(path, extensionOf(path)), *bytes);
  } catch (const ImageDecodeError& e) {
    throw BundleAssetError(bundle_, path, std::string("not an image: ") + e.what());
  }
  textures_.emplace(path, t);
  return t;
}

// The returned pointer stays valid as more sheets are added, since map nodes do not move and
// nothing here erases them.
const std::vector<Ref<Sprite>>* BundleAssets::sheet(const std::string& texturePath) {
  if (auto it = sheets_.find(texturePath); it != sheets_.end()) return &it->second;
  const std::string sheetPath = spriteSheetPathFor(texturePath);
  // The sheet is looked up before the texture, so a texture without a sheet is not decoded just to
  // find that out.
  std::optional<std::string> text = bundle_.LoadText(sheetPath);
  if (!text) return nullptr;
  Ref<Texture2D> t = texture(texturePath);
  // A sheet whose texture is missing is an error, unlike a missing sheet, because its sprites
  // would have nothing to draw.
  if (!t)
    throw BundleAssetError(bundle_, sheetPath,
                           "the sprite sheet's texture \"" + texturePath + "\" is missing");
  std::vector<Ref<Sprite>> sprites;
  try {
    sprites = parseSpriteSheet(*text, t);
  } catch (const std::runtime_error& e) {
    throw BundleAssetError(bundle_, sheetPath, e.what());
  }
  return &sheets_.emplace(texturePath, std::move(sprites)).first->second;
}

Ref<Sprite> BundleAssets::wholeSprite(const std::string& texturePath) {
  if (auto it = wholeSprites_.find(texturePath); it != wholeSprites_.end()) return it->second;
  Ref<Texture2D> t = texture(texturePath);
  if (!t) return nullptr;
  Ref<Sprite> s = make<Sprite>(
      t->name(), t, Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())});
  wholeSprites_.emplace(texturePath, s);
  return s;
}

std::vector<Ref<Sprite>> BundleAssets::sprites(const std::string& texturePath) {
  if (const auto* s = sheet(texturePath)) return *s;
  Ref<Sprite> whole = wholeSprite(texturePath);
  if (!whole) return {};
  return {whole};
}

// The first sprite in file order wins when a sheet repeats a name.
Ref<Sprite> BundleAssets::namedSprite(const std::string& texturePath, std::string_view name) {
  const auto* s = sheet(texturePath);
  if (!s) {
    // Tells the two cases apart: no texture gives none, while a texture without a sheet throws.
    if (!texture(texturePath)) return nullptr;
    throw BundleAssetError(bundle_, texturePath,
                           "no sprite sheet \"" + spriteSheetPathFor(texturePath) +
                               "\" for the sprite \"" + std::string(name) + "\"");
  }
  for (const Ref<Sprite>& sprite : *s)
    if (sprite->name() == name) return sprite;
  throw BundleAssetError(bundle_, spriteSheetPathFor(texturePath),
                         "no sprite named \"" + std::string(name) + "\"");
}

Ref<Sprite> BundleAssets::sprite(std::string_view path) {
  // The first '#' splits the path: "Art/coins.png#gold" asks for "gold" in the sheet of
  // "Art/coins.png", and any later '#' belongs to the name.
  if (const size_t hash = path.find('#'); hash != std::string_view::npos)
    return namedSprite(std::string(path.substr(0, hash)), path.substr(hash + 1));
  return wholeSprite(std::string(path));
}

Ref<Material> BundleAssets::material(const std::string& path) {
  if (auto it = materials_.find(path); it != materials_.end()) return it->second;
  std::optional<std::string> text = bundle_.LoadText(path);
  if (!text) return nullptr;
  Ref<Material> m;
  try {
    // The callback sends the material's textures through the cache, so they are the same objects
    // that a direct load gives.
    m = parseMaterialFile(*text, assetNameOf(path, kMaterialSuffix),
                          [this](const std::string& p) { return texture(p); });
  } catch (const BundleAssetError&) {
    throw;  // a texture of the material is damaged: that entry is named
  } catch (const assets::BundleError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw BundleAssetError(bundle_, path, e.what());
  }
  materials_.emplace(path, m);
  return m;
}

Ref<AudioClip> BundleAssets::audioClip(const std::string& path) {
  if (auto it = audioClips_.find(path); it != audioClips_.end()) return it->second;
  // Asks only for the head of the entry, as the clip is made from the header's information and not
  // from samples.
  std::optional<assets::Bundle::EntryHead> head = bundle_.LoadHead(path, kWavHeadBytes);
  if (!head) return nullptr;
  WavInfo info;
  try {
    info = readWavHeader(head->bytes, head->size);
  } catch (const std::runtime_error& e) {
    throw BundleAssetError(bundle_, path, e.what());
  }
  Ref<AudioClip> clip = make<AudioClip>(assetNameOf(path, kWavSuffix), info);
  audioClips_.emplace(path, clip);
  return clip;
}

Ref<Object> resolveBundleAsset(assets::Bundle& bundle, std::string_view path,
                               const ClassDesc& expected) {
  BundleAssets& assets = BundleAssets::of(bundle);
  Ref<Object> found;
  if (path.ends_with(kMaterialSuffix)) {
    found = assets.material(std::string(path));
  } else if (path.size() > kWavSuffix.size() && path.ends_with(kWavSuffix)) {
    found = assets.audioClip(std::string(path));
  } else if (path.find('#') != std::string_view::npos) {
    // A '#' path whose front part is not an image leaves `found` empty and so gives none.
    if (isImagePath(path.substr(0, path.find('#')))) found = assets.sprite(path);
  } else if (isImagePath(path)) {
    // An image is a sprite where a sprite is expected, else a texture.
    if (expected.derivesFrom(Sprite::staticClass()))
      found = assets.wholeSprite(std::string(path));
    else
      found = assets.texture(std::string(path));
  } else {
    return nullptr;
  }
  // Checked after loading, so an asset of the wrong class is already cached when this throws. An
  // image path where an audio clip is expected ends here, as a texture.
  if (found && !found->classDesc().derivesFrom(expected))
    throw std::runtime_error("Bundle \"" + bundle.source() + "\": entry \"" + std::string(path) +
                             "\" is a " + found->classDesc().fullName + ", not a " +
                             expected.fullName);
  return found;
}

}  // namespace platform::render
