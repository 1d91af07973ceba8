/*
 * Chooses which sprite an image shows and derives its texture and native size from that choice.
 * Both go through activeSprite, so an override counts in each of them.
 */
#include "platform/render/ui/Image.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Transform.h"

namespace platform::render {

using namespace engine;

const EnumDesc& describeEnum(ImageType) {
  static const EnumDesc d{"Engine.ImageType",
                          {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}};
  return d;
}
SPINORA_REGISTER_ENUM(ImageType, ImageType);

// A sprite that is no longer alive counts as not set: a dead override falls back to sprite, and if
// that is dead too the result is null.
Ref<Sprite> Image::overrideSprite() const {
  return alive(override_) ? override_ : alive(sprite) ? sprite : nullptr;
}

Ref<Texture> Image::mainTexture() const {
  Ref<Sprite> s = activeSprite();
  return s ? Ref<Texture>(s->texture()) : nullptr;
}

void Image::setNativeSize() {
  Ref<Sprite> s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  // A sprite of 64 by 32 pixels at 50 pixels per unit gets scale 100 / 50 = 2 and a size of 128 by
  // 64.
  const float scale = Sprite::kDefaultPixelsPerUnit / s->pixelsPerUnit();
  rt->setSizeDelta({s->rect().width * scale, s->rect().height * scale});
}

namespace {
void setOverrideOf(Image& i, Ref<Sprite> s) {
  i.setOverrideSprite(std::move(s));
}
}  // namespace

// overrideSprite is a property without the stored flag, so only the authored sprite is kept.
const ClassDesc& Image::staticClass() {
  static const ClassDesc d = ClassBuilder<Image>("Engine.Image")
                                 .describe("A UI element drawing a sprite.")
                                 .base<MaskableGraphic>()
                                 .field<&Image::sprite>("sprite", kStored)
                                 .field<&Image::type>("type", kStored)
                                 .field<&Image::preserveAspect>("preserveAspect", kStored)
                                 .property<&Image::overrideSprite, &setOverrideOf>("overrideSprite")
                                 .method<&Image::setNativeSize>("SetNativeSize")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Image);

}  // namespace platform::render
