/*
 * Holds images as RGBA8 in memory and converts them to and from image files, whose rows run the
 * other way. decodeImage does the checking and decoding for both decode, which makes a new
 * texture, and loadImage, which replaces the contents of an existing one. loadImage, setPixel and
 * setPixels raise revision_ after a change, which is how holders of a copy notice it. The class
 * descriptions at the end expose both types to scripts.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/engine/ClassBuilder.h"
#include "platform/render/ObjectName.h"

namespace platform::render {

using namespace engine;

Vector2 Texture::texelSize() const {
  // A side of zero gives a texel size of 0 instead of a division by zero.
  return {width_ > 0 ? 1.0f / static_cast<float>(width_) : 0.0f,
          height_ > 0 ? 1.0f / static_cast<float>(height_) : 0.0f};
}

Texture2D::Texture2D(int32_t width, int32_t height) : Texture("", width, height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is not positive");
  if (width > kMaxSide || height > kMaxSide)
    throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is more than " +
                                std::to_string(kMaxSide) + " pixels on a side");
  // The sizes must be checked before this line: a negative side cast to size_t would become a huge
  // count. The largest texture, 8192 x 8192, takes 268435456 bytes.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

// Checks run from cheap to costly: length, signature, PNG chunk lengths, header size, and only
// then the full decode. Each refusal is an ImageDecodeError, which loadImage turns into false and
// decode lets through to its caller.
Texture2D::Image Texture2D::decodeImage(const Bytes& bytes) {
  if (bytes.empty()) throw ImageDecodeError("no image data");
  // stb_image takes the length as an int, so the casts below need this limit.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw ImageDecodeError("image too large");
  // Textures are PNG or JPEG images, the formats bundles hold. The decoder knows others, but
  // one of their readers (16-bit PNM) writes out of bounds on bad input.
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr uint8_t kJpeg[3] = {0xff, 0xd8, 0xff};
  // The length test comes first, so that an input shorter than the signature is not read past its
  // end.
  const auto startsWith = [&bytes](const auto& signature) {
    return bytes.size() >= std::size(signature) &&
           std::equal(std::begin(signature), std::end(signature), bytes.begin());
  };
  if (!startsWith(kPng) && !startsWith(kJpeg)) throw ImageDecodeError("not a PNG or JPEG image");
  // Every PNG chunk must lie inside the file: the decoder allocates what a chunk declares before
  // it reads it, so 60 bytes could ask for gigabytes.
  if (startsWith(kPng)) {
    size_t at = sizeof kPng;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes
    // besides its data. The first starts at byte 8; with 13 bytes of data the next starts at 8 +
    // 12 + 13 = 33. A file that runs out without IEND just ends the loop here, and the decoder
    // judges it.
    while (at + 12 <= bytes.size()) {
      // PNG lengths are big-endian: the bytes 00 00 01 02 mean 258.
      const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                              uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
      // The loop condition guarantees at + 12 <= size, so the subtraction cannot wrap below zero.
      // Comparing with what is left also avoids adding a declared length to the position before it
      // is known to fit.
      if (length > bytes.size() - at - 12) throw ImageDecodeError("a PNG chunk is cut short");
      if (std::equal(bytes.begin() + static_cast<long>(at) + 4,
                     bytes.begin() + static_cast<long>(at) + 8, "IEND"))
        break;
      at += 12 + size_t{length};
    }
  }
  int w = 0, h = 0, channels = 0;
  // The size from the header first: a small file can declare an image of gigabytes.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    const char* reason = stbi_failure_reason();
    throw ImageDecodeError(reason ? reason : "cannot decode the image");
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
    throw ImageDecodeError("the image is " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels, more than " + std::to_string(kMaxSide) + " on a side");
  // The last argument asks for four channels whatever the file holds, so a grey or RGB image also
  // arrives as RGBA and a row is w * 4 bytes. `channels` still receives the file's own count and
  // is not used further.
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    throw ImageDecodeError(reason ? reason : "cannot decode the image");
  }
  // The header said one thing; what was decoded must agree (a BMP can disagree with itself).
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    // The decoder's buffer is a raw pointer, so it has to be released by hand before the throw.
    stbi_image_free(data);
    throw ImageDecodeError("the image is " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels");
  }
  Image img{w, h, {}};
  const size_t row = static_cast<size_t>(w) * 4;
  img.pixels.resize(row * static_cast<size_t>(h));
  // Image files store the top row first; textures keep the bottom row first.
  for (int y = 0; y < h; ++y)
    std::memcpy(img.pixels.data() + row * static_cast<size_t>(h - 1 - y),
                data + row * static_cast<size_t>(y), row);
  stbi_image_free(data);
  return img;
}

// Builds a zeroed texture of the decoded size, then moves the decoded pixels over its own.
// revision_ stays 0, since nobody can hold an older copy of a new texture.
Ref<Texture2D> Texture2D::decode(std::string name, const Bytes& bytes) {
  Image img = decodeImage(bytes);
  Ref<Texture2D> t = make<Texture2D>(img.width, img.height);
  t->setName(std::move(name));
  t->pixels_ = std::move(img.pixels);
  return t;
}

bool Texture2D::loadImage(const Bytes& bytes) {
  try {
    // Decoding goes into a separate Image, and the members change only once it has succeeded; that
    // keeps the old picture intact on failure. Only ImageDecodeError becomes false; another
    // exception, such as a failed allocation, passes through.
    Image img = decodeImage(bytes);
    width_ = img.width;
    height_ = img.height;
    pixels_ = std::move(img.pixels);
    ++revision_;
    return true;
  } catch (const ImageDecodeError&) {
    return false;
  }
}

Bytes Texture2D::encodeToPNG() const {
  const size_t row = static_cast<size_t>(width_) * 4;
  // Undoes the row order of decodeImage: with a height of 3, stored row 0 goes to file row 2. The
  // copy leaves pixels_ untouched.
  std::vector<uint8_t> topFirst(pixels_.size());
  for (int32_t y = 0; y < height_; ++y)
    std::memcpy(topFirst.data() + row * static_cast<size_t>(height_ - 1 - y),
                pixels_.data() + row * static_cast<size_t>(y), row);
  int len = 0;
  unsigned char* png =
      stbi_write_png_to_mem(topFirst.data(), static_cast<int>(row), width_, height_, 4, &len);
  if (!png) throw std::runtime_error("cannot encode texture \"" + name() + "\" as PNG");
  // The encoder returns a buffer it allocated itself; its bytes are copied out before STBIW_FREE
  // releases it with the matching deallocator.
  Bytes out(png, png + len);
  STBIW_FREE(png);
  return out;
}

// Byte offset of a pixel's red channel, with green, blue and alpha after it: in a texture 4 wide,
// pixel (1, 2) is at (2 * 4 + 1) * 4 = 36. `who` is the script-side method name that opens the
// error message.
size_t Texture2D::offsetOf(int32_t x, int32_t y, const char* who) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range(std::string(who) + ": pixel (" + std::to_string(x) + ", " +
                            std::to_string(y) + ") is outside the texture (" +
                            std::to_string(width_) + " x " + std::to_string(height_) + ")");
  return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

Color Texture2D::getPixel(int32_t x, int32_t y) const {
  const uint8_t* p = pixels_.data() + offsetOf(x, y, "GetPixel");
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::setPixel(int32_t x, int32_t y, Color c) {
  uint8_t* p = pixels_.data() + offsetOf(x, y, "SetPixel");
  // Rounding rather than truncating lets a value read by getPixel be written back as the same
  // byte; 0.5 becomes 127.5 and is stored as 128.
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  p[0] = byte(c.r);
  p[1] = byte(c.g);
  p[2] = byte(c.b);
  p[3] = byte(c.a);
  ++revision_;
}

void Texture2D::setPixels(int32_t width, int32_t height, std::vector<uint8_t> pixels) {
  // Nothing is assigned until the byte count matches, so a refused call leaves the texture as it
  // was. The sides are tested first because the casts would turn negative ones into huge values.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw std::invalid_argument("texture \"" + name() + "\": " + std::to_string(pixels.size()) +
                                " bytes are not " + std::to_string(width) + " x " +
                                std::to_string(height) + " RGBA pixels");
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  ++revision_;
}

namespace {
bool loadImageOf(Texture2D& t, Bytes bytes) {
  return t.loadImage(bytes);
}
Bytes encodeToPngOf(Texture2D& t) {
  return t.encodeToPNG();
}
}  // namespace

const ClassDesc& Texture::staticClass() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. Width, height and texelSize are given no setter.
  static const ClassDesc d = ClassBuilder<Texture>("Engine.Texture")
                                 .describe("Base of the textures.")
                                 .property<&nameOf<Texture>, &setNameOf<Texture>>("name")
                                 .property<&Texture::width, nullptr>("width")
                                 .property<&Texture::height, nullptr>("height")
                                 .property<&Texture::texelSize, nullptr>("texelSize")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Texture);

const ClassDesc& Texture2D::staticClass() {
  static const ClassDesc d = ClassBuilder<Texture2D>("Engine.Texture2D")
                                 .describe("A two-dimensional image.")
                                 .base<Texture>()
                                 .constructor<int32_t, int32_t>()
                                 .method<&loadImageOf>("LoadImage")
                                 .method<&encodeToPngOf>("EncodeToPNG")
                                 .method<&Texture2D::getPixel>("GetPixel")
                                 .method<&Texture2D::setPixel>("SetPixel")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Texture2D);

}  // namespace platform::render
