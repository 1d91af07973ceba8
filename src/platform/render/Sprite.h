#pragma once
// A sprite: a rectangle of a texture that renderers and UI images show, with a pivot and a scale
// (pixels per world unit).
//
// `rect` is in the texture's pixels, measured from its lower-left corner (as texture coordinates
// run); `textureRect` is the same rectangle (sprites are not trimmed). `pivot` is in pixels from
// the rectangle's lower-left corner, as engines report it; sprites are created with a normalized
// pivot ((0.5, 0.5) is the centre). A sprite without a texture (made by name only) has an empty
// rectangle.
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Bounds.h"
#include "platform/render/Texture.h"

namespace platform::render {

using engine::Rect;
using engine::Vector2;

class Sprite : public engine::Object {
  SPINORA_CLASS(Sprite)
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  Sprite() = default;
  explicit Sprite(std::string name) : Object(std::move(name)) {}
  // Throws std::invalid_argument when the rectangle is not inside the texture, or when
  // pixelsPerUnit is not positive.
  Sprite(std::string name, engine::Ref<Texture2D> texture, Rect rect,
         Vector2 normalizedPivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit);
  // A sprite named after the texture (the engine's Sprite.Create).
  static engine::Ref<Sprite> create(engine::Ref<Texture2D> texture, Rect rect,
                                    Vector2 normalizedPivot = {0.5f, 0.5f},
                                    float pixelsPerUnit = kDefaultPixelsPerUnit);

  const engine::Ref<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 normalizedPivot() const;
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The rectangle in texture coordinates: (xMin / W, yMin / H, width / W, height / H); the empty
  // rectangle without a texture.
  Rect uvRect() const;
  // The sprite in its own space, in world units: around the pivot, at z = 0.
  Bounds bounds() const;

 private:
  engine::Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0, 0};
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
};

}  // namespace platform::render
