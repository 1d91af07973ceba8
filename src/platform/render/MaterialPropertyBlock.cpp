/*
 * Describes the property block class to scripts: a read-only isEmpty, Clear and HasProperty, then
 * whatever describeShaderProperties adds.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include "platform/render/ShaderPropertyDescription.h"

namespace platform::render {

using namespace engine;

const ClassDesc& MaterialPropertyBlock::staticClass() {
  static const ClassDesc d = [] {
    ClassBuilder<MaterialPropertyBlock> b("Engine.MaterialPropertyBlock");
    b.describe("Shader property values that one renderer draws with, on top of its material.");
    b.constructor<>()
        .property<&MaterialPropertyBlock::isEmpty, nullptr>("isEmpty")
        .method<&MaterialPropertyBlock::clear>("Clear")
        .method<&MaterialPropertyBlock::hasProperty>("HasProperty");
    // Needs the builder itself, so b is a named variable here rather than one chained expression
    // ending in build().
    describeShaderProperties(b);
    return b.build();
  }();
  return d;
}
SPINORA_REGISTER_CLASS(MaterialPropertyBlock);

}  // namespace platform::render
