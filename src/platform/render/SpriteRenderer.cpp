/*
 * Gives a new renderer the shared default sprite material and answers for the box of its sprite in
 * local space. The class description at the end lists the sprite, the colour and both flips as
 * stored fields.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/render/DefaultMaterials.h"

namespace platform::render {

using namespace engine;

SpriteRenderer::SpriteRenderer() {
  materials_.push_back(DefaultMaterials::sprite());
}

Bounds SpriteRenderer::localBounds() const {
  if (!alive(sprite)) return {};
  Bounds b = sprite->bounds();
  // The box is laid out around the pivot, so a flip negates only the centre: x 0.3 becomes -0.3
  // and the size stays.
  if (flipX) b.center.x = -b.center.x;
  if (flipY) b.center.y = -b.center.y;
  return b;
}

const ClassDesc& SpriteRenderer::staticClass() {
  static const ClassDesc d = ClassBuilder<SpriteRenderer>("Engine.SpriteRenderer")
                                 .describe("Draws a sprite in the world.")
                                 .base<Renderer>()
                                 .field<&SpriteRenderer::sprite>("sprite", kStored)
                                 .field<&SpriteRenderer::color>("color", kStored)
                                 .field<&SpriteRenderer::flipX>("flipX", kStored)
                                 .field<&SpriteRenderer::flipY>("flipY", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(SpriteRenderer);

}  // namespace platform::render
