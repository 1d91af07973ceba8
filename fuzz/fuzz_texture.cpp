// The texture loader: any bytes decode to a texture within the size limit, or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/render/Texture.h"

using namespace platform::render;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto t = Texture2D::decode("fuzz", platform::engine::Bytes(data, data + size));
    if (t->width() > Texture2D::kMaxSide || t->height() > Texture2D::kMaxSide ||
        t->pixels().size() != static_cast<size_t>(t->width()) * t->height() * 4)
      std::abort();
  } catch (const ImageDecodeError&) {
  }
  return 0;
}
