/*
 * Compares the aspect of the canvas with that of the sprite and writes the resulting covering size
 * to the image's own rectangle. It runs at start, and scripts can call build again to refit the
 * image.
 */
#include "effects/curve/ImageScaler.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/ui/Image.h"

using namespace platform::engine;
using platform::render::Image;

void ImageScaler::start() {
  build();
}

void ImageScaler::build() {
  const std::string who = "ImageScaler.build on '" + sceneObject()->name() + "': ";
  auto* image = sceneObject()->getComponent<Image>();
  if (!image) throw std::runtime_error(who + "no Image on the object");
  if (!alive(image->sprite)) throw std::runtime_error(who + "the image has no sprite");
  RectTransform* own = image->rectTransform();
  const platform::render::Canvas* canvas = image->canvas();
  // A missing canvas and a canvas whose transform is no RectTransform both give null here and
  // share one error.
  const auto* canvasRect =
      canvas ? dynamic_cast<const RectTransform*>(canvas->transform()) : nullptr;
  if (!own || !canvasRect) throw std::runtime_error(who + "the image is not in a canvas rectangle");
  const Rect c = canvasRect->rect();
  const Rect s = image->sprite->rect();
  const float W = c.width, H = c.height, a = s.width, b = s.height;
  // A 1080 x 1920 canvas (0.5625) with a 1000 x 500 sprite (2) takes the first branch: height
  // 1920, width 3840.
  const Vector2 size = W / H < a / b ? Vector2(a / b * H, H) : Vector2(W, b * W / a);
  own->setSizeDelta(size);
}

const ClassDesc& ImageScaler::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ImageScaler>("ImageScaler")
          .describe("Sizes a UI image to cover its canvas, keeping the sprite aspect.")
          .base<Component>()
          .method<&ImageScaler::build>("build")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ImageScaler);
