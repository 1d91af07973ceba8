/*
 * Forwards every load to the BundleAssets kept with the given bundle, so the loaders hold no state
 * and repeated loads share the cached objects. C++ callers pass a bundle reference directly.
 * Scripts come in through the script* wrappers, which turn a reference that may be none into a
 * checked one before calling the same loaders.
 */
#include "platform/render/AssetLoaders.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/render/BundleAssets.h"

namespace platform::render {

using namespace engine;
using assets::Bundle;

Ref<Texture2D> TextureLoader::load(const Bundle& bundle, const std::string& path) {
  return BundleAssets::of(bundle).texture(path);
}

// The list is the caller's own copy, but its sprites are the shared cached ones.
std::vector<Ref<Sprite>> SpriteAtlas::loadSprites(const Bundle& bundle,
                                                  const std::string& texturePath) {
  return BundleAssets::of(bundle).sprites(texturePath);
}

Ref<Sprite> SpriteAtlas::getSprite(const Bundle& bundle, const std::string& texturePath,
                                   std::string_view name) {
  return BundleAssets::of(bundle).namedSprite(texturePath, name);
}

// Takes the texture and the sprite name in one string; the split at '#' happens in
// BundleAssets::sprite.
Ref<Sprite> SpriteAtlas::loadSprite(const Bundle& bundle, std::string_view path) {
  return BundleAssets::of(bundle).sprite(path);
}

Ref<Material> MaterialLoader::load(const Bundle& bundle, const std::string& path) {
  return BundleAssets::of(bundle).material(path);
}

namespace {
// Throws when alive() rejects the bundle, with `op` naming the script call, as in
// "SpriteAtlas.GetSprite: no bundle". The result refers to the object that `b` points to, so it
// must not outlive the caller's hold on it.
const Bundle& required(const Ref<Bundle>& b, const char* op) {
  if (!alive(b)) throw std::invalid_argument(std::string(op) + ": no bundle");
  return *b;
}
// The bundle is taken by value, here and in the wrappers below, so that this call holds its own
// reference until the load returns.
Ref<Texture2D> scriptLoadTexture(Ref<Bundle> b, std::string path) {
  return TextureLoader::load(required(b, "TextureLoader.Load"), path);
}
std::vector<Ref<Sprite>> scriptLoadSprites(Ref<Bundle> b, std::string path) {
  return SpriteAtlas::loadSprites(required(b, "SpriteAtlas.LoadSprites"), path);
}
Ref<Sprite> scriptGetSprite(Ref<Bundle> b, std::string path, std::string name) {
  return SpriteAtlas::getSprite(required(b, "SpriteAtlas.GetSprite"), path, name);
}
Ref<Sprite> scriptLoadSprite(Ref<Bundle> b, std::string path) {
  return SpriteAtlas::loadSprite(required(b, "SpriteAtlas.LoadSprite"), path);
}
Ref<Material> scriptLoadMaterial(Ref<Bundle> b, std::string path) {
  return MaterialLoader::load(required(b, "MaterialLoader.Load"), path);
}
}  // namespace

const ClassDesc& TextureLoader::staticClass() {
  // Registers the wrapper rather than TextureLoader::load, which has no check for a none bundle.
  // The other two classes do the same.
  static const ClassDesc d = ClassBuilder<TextureLoader>("Engine.TextureLoader", ClassRole::Static)
                                 .describe("Loads textures from bundles.")
                                 .staticMethod<&scriptLoadTexture>("Load")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(TextureLoader);

const ClassDesc& SpriteAtlas::staticClass() {
  static const ClassDesc d = ClassBuilder<SpriteAtlas>("Engine.SpriteAtlas", ClassRole::Static)
                                 .describe("Loads sprites from bundles.")
                                 .staticMethod<&scriptLoadSprites>("LoadSprites")
                                 .staticMethod<&scriptGetSprite>("GetSprite")
                                 .staticMethod<&scriptLoadSprite>("LoadSprite")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(SpriteAtlas);

const ClassDesc& MaterialLoader::staticClass() {
  static const ClassDesc d =
      ClassBuilder<MaterialLoader>("Engine.MaterialLoader", ClassRole::Static)
          .describe("Loads materials from bundles.")
          .staticMethod<&scriptLoadMaterial>("Load")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(MaterialLoader);

}  // namespace platform::render
