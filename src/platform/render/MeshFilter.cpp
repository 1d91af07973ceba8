/*
 * Gives a mesh holder a mesh of its own on demand: own_ remembers which mesh is already private,
 * and mesh() copies or creates one when sharedMesh is not that mesh.
 */
#include "platform/render/MeshFilter.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

using namespace engine;

Ref<Mesh> MeshFilter::mesh() {
  // Assigning sharedMesh directly leaves own_ behind, so this comparison then fails and the next
  // read makes a new copy.
  if (alive(sharedMesh) && sharedMesh == own_) return own_;
  if (alive(sharedMesh)) {
    own_ = Ref<Mesh>(new Mesh(*sharedMesh));
    own_->setName(sharedMesh->name() + " (Instance)");
  } else {
    own_ = make<Mesh>();
  }
  sharedMesh = own_;
  return own_;
}

void MeshFilter::setMesh(Ref<Mesh> m) {
  sharedMesh = m;
  own_ = std::move(m);
}

const ClassDesc& MeshFilter::staticClass() {
  static const ClassDesc d = ClassBuilder<MeshFilter>("Engine.MeshFilter")
                                 .describe("Holds the mesh that its object's mesh renderer draws.")
                                 .base<Component>()
                                 .field<&MeshFilter::sharedMesh>("sharedMesh", kStored)
                                 .property<&MeshFilter::mesh, &MeshFilter::setMesh>("mesh")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(MeshFilter);

}  // namespace platform::render
