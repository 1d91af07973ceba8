// Sprite sheets and material files: any text gives sprites or a material, or an error saying
// what is wrong.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/render/MaterialFile.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Texture.h"

using namespace platform::render;
using platform::engine::make;
using platform::engine::Ref;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Ref<Texture2D> texture = make<Texture2D>(64, 32);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    parseSpriteSheet(text, texture);
  } catch (const std::exception&) {
  }
  try {
    parseMaterialFile(text, "fuzz", [](const std::string& path) -> Ref<Texture2D> {
      return path == "Art/a.png" ? texture : nullptr;
    });
  } catch (const std::exception&) {
  }
  return 0;
}
