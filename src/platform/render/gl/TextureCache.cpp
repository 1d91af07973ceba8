/*
 * Keeps one GL texture per engine texture and brings it up to date when asked for it. `get` finds
 * or creates the entry, compares revisions and calls `upload` only when the copy is absent or
 * stale; `collect` later drops entries whose texture was destroyed. A GL context must be current
 * for the whole life of the cache, its destructor included.
 */
#include "platform/render/gl/TextureCache.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/render/gl/GlesLibrary.h"

namespace platform::render::gl {

namespace {
// Drawing must keep its samplers off this unit, since an upload replaces whatever is bound there.
constexpr GLenum kUploadUnit = 7;
constexpr const char* kLimitVariable = "SPINORA_MAX_TEXTURE_SIZE";

// The driver's limit, lowered by the environment's.
int32_t sideLimit() {
  GLint driver = 0;
  gles().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driver);
  const char* text = std::getenv(kLimitVariable);
  if (!text || !*text) return driver;
  const std::string_view v(text);
  int32_t limit = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), limit);
  // The whole value must parse: "2048px" stops before the end, and a number too large for int32_t
  // sets an error code. Both end in the warning.
  if (ec != std::errc() || end != v.data() + v.size() || limit <= 0) {
    engine::Log::warning(std::string("drawing: ") + kLimitVariable + " \"" + text +
                         "\" is not a whole number of pixels above 0; the driver's limit of " +
                         std::to_string(driver) + " holds");
    return driver;
  }
  // With a driver limit of 4096, a setting of 2048 gives 2048 and a setting of 8192 still gives
  // 4096.
  return std::min<int32_t>(driver, limit);
}
}  // namespace

TextureCache::TextureCache() {
  maxSize_ = sideLimit();
  const uint8_t white[4] = {255, 255, 255, 255};
  gles().glGenTextures(1, &white_);
  gles().glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  gles().glBindTexture(GL_TEXTURE_2D, white_);
  gles().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps; with just one level uploaded, the texture would
  // be incomplete and not sample as white.
  gles().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gles().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.id) gles().glDeleteTextures(1, &e.id);
  gles().glDeleteTextures(1, &white_);
}

uint32_t TextureCache::get(const Texture* t) {
  if (!t) return white_;
  auto it = entries_.find(t);
  if (it == entries_.end()) {
    Entry e;
    // Ref takes a non-const pointer, hence the cast; `collect` asks this reference whether the
    // texture was destroyed.
    e.texture = engine::Ref<Texture>(const_cast<Texture*>(t));
    it = entries_.emplace(t, std::move(e)).first;
  }
  Entry& e = it->second;
  // A texture that is not a Texture2D is drawn white, though its entry stays and counts in size().
  const auto* t2 = dynamic_cast<const Texture2D*>(t);
  if (!t2) return white_;
  // A refusal holds for one revision, so changed pixels get another try. In the next test, id 0
  // forces the first upload even when the texture's revision equals the entry's initial 0.
  if (e.refused && e.revision == t2->revision()) return 0;
  if (e.id == 0 || e.revision != t2->revision()) upload(e, *t2);
  return e.refused ? 0 : e.id;
}

void TextureCache::upload(Entry& e, const Texture2D& t) {
  // Recorded before the size check, so that a refusal is tied to this revision and `get` does not
  // retry it on each draw.
  e.revision = t.revision();
  if (t.width() > maxSize_ || t.height() > maxSize_) {
    // Logged only on the change to refused: new pixels that are still too large stay quiet. An id
    // from an earlier upload that fitted is kept for reuse, while `get` returns 0.
    if (!e.refused)
      engine::Log::error("drawing: texture \"" + t.name() + "\" of " + std::to_string(t.width()) +
                         " x " + std::to_string(t.height()) +
                         " pixels is larger than the driver takes (" + std::to_string(maxSize_) +
                         "); it is not drawn");
    e.refused = true;
    return;
  }
  e.refused = false;
  if (!e.id) gles().glGenTextures(1, &e.id);
  // Uploads use a unit of their own, so that they never replace a texture bound for drawing.
  gles().glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  gles().glBindTexture(GL_TEXTURE_2D, e.id);
  gles().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Texture rows are kept bottom first, which is the order the driver takes them in.
  gles().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, t.pixels().data());
  // Only level 0 is uploaded, so the filter must not ask for mipmaps. Clamping keeps linear
  // filtering from mixing in the opposite edge.
  gles().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gles().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gles().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gles().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TextureCache::collect() {
  // erase returns the next entry, so the iterator is advanced only when nothing was erased.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture->destroyed()) {
      if (it->second.id) gles().glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::render::gl
