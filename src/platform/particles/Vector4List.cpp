/*
 * Describes the list to scripts: `values` lacks the kStored mark that ValueRange's fields carry,
 * and Count has no setter, so its length changes only through `values`.
 */
#include "platform/particles/Vector4List.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::particles {

using namespace engine;

const ClassDesc& Vector4List::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Vector4List>("Engine.Vector4List")
          .describe("Caller-owned list of 4-float vectors for the custom data of particles.")
          .constructor<>()
          .field<&Vector4List::values>("values")
          .property<&Vector4List::Count, nullptr>("Count")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Vector4List);

}  // namespace platform::particles
