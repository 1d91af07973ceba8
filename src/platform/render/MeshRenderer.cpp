/*
 * Finds the mesh to draw through the MeshFilter on the same object, looking it up at each call so
 * that a changed mesh takes effect at once.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"

namespace platform::render {

using namespace engine;

Mesh* MeshRenderer::drawnMesh() const {
  if (!sceneObject()) return nullptr;
  const MeshFilter* filter = sceneObject()->getComponent<MeshFilter>();
  // Reads sharedMesh and not mesh(), which would turn a shared mesh into an instance merely by
  // drawing it.
  return filter && alive(filter->sharedMesh) ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
  const Mesh* m = drawnMesh();
  return m ? m->bounds() : Bounds{};
}

const ClassDesc& MeshRenderer::staticClass() {
  static const ClassDesc d = ClassBuilder<MeshRenderer>("Engine.MeshRenderer")
                                 .describe("Draws its object's mesh with materials.")
                                 .base<Renderer>()
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(MeshRenderer);

}  // namespace platform::render
