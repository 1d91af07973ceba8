#pragma once
// Textures. `Texture` is what materials, raw images and sprites hold: a named picture of a size in
// pixels. `Texture2D` keeps its pixels in memory as RGBA8, rows from the bottom up (pixel (0, 0) is
// the lower-left corner, as texture coordinates run), decoded from PNG (or any image stb_image
// reads) or set pixel by pixel.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Types.h"

namespace platform::render {

class Texture : public engine::Object {
  SPINORA_CLASS(Texture)
 public:
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // (1 / width, 1 / height): the size of one texel in texture coordinates.
  engine::Vector2 texelSize() const;

 protected:
  Texture(std::string name, int32_t width, int32_t height)
      : Object(std::move(name)), width_(width), height_(height) {}
  int32_t width_;
  int32_t height_;
};

// Bytes that are not an image stb_image can decode; the message is its reason.
class ImageDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Texture2D : public Texture {
  SPINORA_CLASS(Texture2D)
 public:
  // Textures are at most this many pixels on a side, made or decoded (a larger image is refused
  // from its header, before any pixel is decoded).
  static constexpr int32_t kMaxSide = 8192;

  // A texture of transparent black pixels; sizes must be positive and at most kMaxSide
  // (std::invalid_argument).
  Texture2D(int32_t width, int32_t height);
  // Decodes an image; throws ImageDecodeError.
  static engine::Ref<Texture2D> decode(std::string name, const engine::Bytes& bytes);

  // Replaces size and pixels with a decoded image; false (and nothing changed) when the bytes do
  // not decode.
  bool loadImage(const engine::Bytes& bytes);
  // The pixels as a PNG file.
  engine::Bytes encodeToPNG() const;

  // x, y from the lower-left corner; out of range throws std::out_of_range.
  engine::Color getPixel(int32_t x, int32_t y) const;
  // Channels are clamped to 0..1 and rounded to 8 bits.
  void setPixel(int32_t x, int32_t y, engine::Color c);
  // RGBA8, width * height * 4 bytes, bottom row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Replaces size and pixels (RGBA8, bottom row first; std::invalid_argument when the sizes do not
  // match).
  void setPixels(int32_t width, int32_t height, std::vector<uint8_t> pixels);
  // Counts changes of the pixels, so that copies of them elsewhere (the drawing's) can follow.
  uint64_t revision() const { return revision_; }

 private:
  struct Image {
    int32_t width, height;
    std::vector<uint8_t> pixels;
  };
  static Image decodeImage(const engine::Bytes& bytes);
  size_t offsetOf(int32_t x, int32_t y, const char* who) const;

  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
};

}  // namespace platform::render
