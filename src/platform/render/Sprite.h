#pragma once
// A sprite: a named picture that renderers and UI images show. For now it is a name only; the
// drawing stand-in adds its texture, rectangle and pivot.
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::render {

class Sprite : public engine::Object {
  SPINORA_CLASS(Sprite)
 public:
  Sprite() = default;
  explicit Sprite(std::string name) : Object(std::move(name)) {}
};

}  // namespace platform::render
