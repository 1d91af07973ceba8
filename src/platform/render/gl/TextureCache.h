#pragma once
// The driver's copies of textures: uploaded on first use and again when the texture's pixels
// change (Texture2D::revision). A texture larger than the driver takes is logged once as an error
// naming it and not drawn, until its pixels change. Copies of destroyed textures are let go by
// `collect`.
//
// The environment variable SPINORA_MAX_TEXTURE_SIZE lowers the driver's limit (a whole number of
// pixels above 0), so that a desktop run refuses what a phone's smaller driver would; a value that
// is not such a number is named in one warning and the driver's limit holds.
#include <cstdint>
#include <unordered_map>

#include "platform/engine/Object.h"
#include "platform/render/Texture.h"

namespace platform::render::gl {

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The driver's texture for `t`; the white texture for none; 0 for one that cannot be drawn.
  uint32_t get(const Texture* t);
  uint32_t white() const { return white_; }
  // Lets go of the copies of destroyed textures.
  void collect();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    engine::Ref<Texture> texture;
    uint32_t id = 0;
    uint64_t revision = 0;
    bool refused = false;
  };
  void upload(Entry& e, const Texture2D& t);

  std::unordered_map<const Texture*, Entry> entries_;
  uint32_t white_ = 0;
  int32_t maxSize_ = 0;
};

}  // namespace platform::render::gl
