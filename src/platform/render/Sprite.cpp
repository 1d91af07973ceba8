#include "platform/render/Sprite.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

namespace {
std::string nameOf(Sprite& s) {
  return s.name();
}
void setNameOf(Sprite& s, std::string name) {
  s.setName(std::move(name));
}
}  // namespace

const engine::ClassDesc& Sprite::staticClass() {
  using namespace engine;
  static const ClassDesc d =
      ClassBuilder<Sprite>("Engine.Sprite").property<&nameOf, &setNameOf>("name").build();
  return d;
}
SPINORA_REGISTER_CLASS(Sprite);

}  // namespace platform::render
