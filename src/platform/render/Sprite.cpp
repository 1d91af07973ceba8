/*
 * Describes a rectangle of a texture and derives its texture coordinates and bounds. The
 * constructor throws on a missing texture, a pixelsPerUnit that is not positive or a rectangle
 * outside the texture, and create and its two script forms leave those checks to it. The pivot
 * comes in as a fraction of the rectangle, is stored in pixels, and is turned back into a fraction
 * for the bounds.
 */
#include "platform/render/Sprite.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/render/ObjectName.h"

namespace platform::render {

using namespace engine;

namespace {
std::string describeRect(Rect r) {
  auto n = [](float v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals: "12.500000" becomes "12.5", while "3.000000" becomes
    // "3." and then loses its point.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "(" + n(r.x) + ", " + n(r.y) + ", " + n(r.width) + ", " + n(r.height) + ")";
}
}  // namespace

Sprite::Sprite(std::string name, Ref<Texture2D> texture, Rect rect, Vector2 normalizedPivot,
               float pixelsPerUnit)
    : Object(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(normalizedPivot.x * rect.width, normalizedPivot.y * rect.height),
      pixelsPerUnit_(pixelsPerUnit) {
  // The messages use this->name() because the parameter was moved into the base class.
  if (!texture_) throw std::invalid_argument("sprite \"" + this->name() + "\" has no texture");
  // Written as a negation so that NaN is refused too.
  if (!(pixelsPerUnit > 0))
    throw std::invalid_argument("sprite \"" + this->name() + "\": pixelsPerUnit " +
                                std::to_string(pixelsPerUnit) + " is not positive");
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  // Touching the edges is allowed, so the full texture passes, and so does a rectangle of zero
  // width or height.
  if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 || rect.xMax() > w ||
      rect.yMax() > h)
    throw std::invalid_argument("sprite \"" + this->name() + "\": rectangle " + describeRect(rect) +
                                " is not inside the texture (" + std::to_string(texture_->width()) +
                                " x " + std::to_string(texture_->height()) + ")");
}

Ref<Sprite> Sprite::create(Ref<Texture2D> texture, Rect rect, Vector2 normalizedPivot,
                           float pixelsPerUnit) {
  // Read before the texture is moved below. A null texture gets an empty name here and is left to
  // the constructor to refuse.
  std::string name = texture ? texture->name() : std::string();
  return make<Sprite>(std::move(name), std::move(texture), rect, normalizedPivot, pixelsPerUnit);
}

Vector2 Sprite::normalizedPivot() const {
  // A side of zero length has no fraction to recover, so the middle is used and a division by zero
  // is avoided.
  return {rect_.width > 0 ? pivot_.x / rect_.width : 0.5f,
          rect_.height > 0 ? pivot_.y / rect_.height : 0.5f};
}

Rect Sprite::uvRect() const {
  if (!texture_) return {};
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

// Measured in units from the pivot, as centre and half size. A 100 x 50 rectangle at 100 pixels
// per unit with pivot (0, 0) has size (1, 0.5), so both its centre and its half size are (0.5,
// 0.25).
Bounds Sprite::bounds() const {
  const Vector3 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0};
  const Vector2 p = normalizedPivot();
  return {Vector3((0.5f - p.x) * size.x, (0.5f - p.y) * size.y, 0), size * 0.5f};
}

namespace {
Ref<Texture2D> textureOf(Sprite& s) {
  return s.texture();
}
Ref<BoundsRecord> boundsOf(Sprite& s) {
  return toRecord(s.bounds());
}
// Leaves pixelsPerUnit to the default argument of Sprite::create.
Ref<Sprite> create2(Ref<Texture2D> t, Rect r, Vector2 pivot) {
  return Sprite::create(t, r, pivot);
}
Ref<Sprite> create3(Ref<Texture2D> t, Rect r, Vector2 pivot, float ppu) {
  return Sprite::create(t, r, pivot, ppu);
}
}  // namespace

const ClassDesc& Sprite::staticClass() {
  static const ClassDesc d = ClassBuilder<Sprite>("Engine.Sprite")
                                 .describe("A rectangle of a texture with a pivot.")
                                 .property<&nameOf<Sprite>, &setNameOf<Sprite>>("name")
                                 .property<&textureOf, nullptr>("texture")
                                 .property<&Sprite::rect, nullptr>("rect")
                                 .property<&Sprite::textureRect, nullptr>("textureRect")
                                 .property<&Sprite::pivot, nullptr>("pivot")
                                 .property<&Sprite::pixelsPerUnit, nullptr>("pixelsPerUnit")
                                 .property<&Sprite::uvRect, nullptr>("uvRect")
                                 .property<&boundsOf, nullptr>("bounds")
                                 .staticMethod<&create2>("Create")
                                 .staticMethod<&create3>("Create")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Sprite);

}  // namespace platform::render
