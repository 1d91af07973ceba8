#pragma once
// The mesh holder of a scene object: the mesh its MeshRenderer draws.
//
// As with materials, `mesh` is the holder's own mesh: read while the holder has none, it makes a
// new empty mesh; read while it holds a shared mesh, it copies it into an instance named
// "<name> (Instance)". Assigning `mesh` makes the given mesh the holder's own. `sharedMesh` is the
// mesh as it is (scene files store it as "sharedMesh").
#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace platform::render {

class MeshFilter : public engine::Component {
  SPINORA_CLASS(MeshFilter)
 public:
  engine::Ref<Mesh> sharedMesh;

  engine::Ref<Mesh> mesh();
  void setMesh(engine::Ref<Mesh> m);

 private:
  engine::Ref<Mesh> own_;
};

}  // namespace platform::render
