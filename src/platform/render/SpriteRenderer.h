#pragma once
// A renderer that draws a sprite, tinted by a colour, around the sprite's pivot at the object's
// position. It starts with the shared default sprite material ("Sprites/Default").
#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace platform::render {

class SpriteRenderer : public Renderer {
  SPINORA_CLASS(SpriteRenderer)
 public:
  SpriteRenderer();

  engine::Ref<Sprite> sprite;
  engine::Color color = engine::Color::white();
  bool flipX = false;
  bool flipY = false;

  // The sprite's box (mirrored by the flips); the empty box without a sprite.
  Bounds localBounds() const override;
};

}  // namespace platform::render
