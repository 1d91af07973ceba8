#pragma once
// Draws the particles of the ParticleSystem on its object as camera-facing quads: a mesh in the
// object's space with four vertices per live particle (texture coordinates (0, 0) to (1, 1), the
// drawn colour in every vertex) and two triangles each, facing the main camera (a view along +z
// without one), turned by the particle's rotation and as wide as its drawn size (in the units of
// the simulation space). The drawing reads it like any mesh renderer's mesh (drawnMesh).
//
// The mesh is rebuilt when asked for after the particles or the frame changed, into storage kept
// between frames, so a steady system allocates nothing once its storage is large enough. Without
// a material of its own the renderer draws with the shared default particle material
// ("Particles/Alpha Blended"), set when it is created. The engine's particle shaders
// "Particles/Alpha Blended" (source alpha, one minus source alpha) and "Particles/Additive"
// (source alpha, one) with "_MainTex" and "_TintColor" are registered at start-up unless the
// drawing registered them first.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform::particles {

class ParticleSystem;

class ParticleSystemRenderer : public render::Renderer {
  SPINORA_CLASS(ParticleSystemRenderer)
 public:
  ParticleSystemRenderer();

  // The quads of this frame; none without a particle system on the object.
  render::Mesh* drawnMesh() const override;
  render::Bounds localBounds() const override;

  void awake() override;

  // The shared default particle materials (alpha blended, additive), made on first use.
  static engine::Ref<render::Material> defaultMaterial();
  static engine::Ref<render::Material> defaultAdditiveMaterial();

 private:
  void rebuild(const ParticleSystem& system) const;

  engine::Ref<render::Mesh> mesh_;
  // Storage exchanged with the mesh at every rebuild.
  mutable std::vector<engine::Vector3> vertices_;
  mutable std::vector<engine::Vector2> uv_;
  mutable std::vector<engine::Color> colors_;
  mutable std::vector<int32_t> triangles_;
  mutable std::vector<render::Mesh::SubMesh> subMeshes_;
  mutable uint64_t builtVersion_ = UINT64_MAX;
  mutable int64_t builtFrame_ = -1;
};

}  // namespace platform::particles
