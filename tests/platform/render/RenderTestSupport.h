#pragma once
// Helpers for the drawing tests: PNG files made in memory and bundles made of entries.
#include <stb_image_write.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Bundle.h"
#include "platform/assets/BundleWriter.h"
#include "platform/engine/Types.h"

namespace render_test {

struct Rgba {
  uint8_t r, g, b, a;
};

// A PNG of w x h pixels; pixel(x, row) gives the colour of column x in the row counted from the
// top, as image files store them.
inline platform::engine::Bytes png(int w, int h, const std::function<Rgba(int x, int row)>& pixel) {
  std::vector<uint8_t> data;
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      const Rgba p = pixel(x, row);
      data.insert(data.end(), {p.r, p.g, p.b, p.a});
    }
  platform::engine::Bytes bytes;
  stbi_write_png_to_func(
      [](void* ctx, void* d, int size) {
        auto* out = static_cast<platform::engine::Bytes*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(d), static_cast<uint8_t*>(d) + size);
      },
      &bytes, w, h, 4, data.data(), w * 4);
  return bytes;
}

inline platform::engine::Bytes plainPng(int w, int h, Rgba c = {255, 255, 255, 255}) {
  return png(w, h, [c](int, int) { return c; });
}

using Entries = std::vector<std::pair<std::string, platform::engine::Bytes>>;

inline platform::engine::Bytes text(std::string_view s) {
  return platform::engine::Bytes(s.begin(), s.end());
}

inline platform::engine::Ref<platform::assets::Bundle> bundleOf(const Entries& entries,
                                                                std::string name = "art.bundle") {
  platform::assets::BundleWriter w;
  for (const auto& [path, bytes] : entries) w.add(path, bytes);
  return platform::assets::Bundle::openBytes(std::move(name), w.toBytes());
}

}  // namespace render_test
