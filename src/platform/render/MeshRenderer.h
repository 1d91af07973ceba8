#pragma once
// A renderer that draws the mesh of the MeshFilter on its object.
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace platform::render {

class MeshRenderer : public Renderer {
  SPINORA_CLASS(MeshRenderer)
 public:
  // The mesh holder's shared mesh; none without a holder or a mesh.
  Mesh* drawnMesh() const override;
  // The mesh's bounds; the empty box without a mesh.
  Bounds localBounds() const override;
};

}  // namespace platform::render
