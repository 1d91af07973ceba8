#pragma once
// A renderer: the component that draws its object. Kinds of renderers (sprites, meshes,
// particles) derive from it. It carries
// - what decides the drawing order among renderers: a sorting layer and an order within the
//   layer. The layer is stored as its name, as scenes author it; the layer in effect is the
//   registered layer of that name, else "Default" (see SortingLayers);
// - its materials: `sharedMaterials` (scene files store them as "sharedMaterials"), the first of
//   which is `sharedMaterial`;
// - a property block: values that override the materials' for this renderer only. Setting a block
//   copies its values (nothing while they are the values already held: see
//   ShaderProperties::stamp); a later change to the block object does not reach the renderer until
//   it is set again.
// A renderer is drawn only while it is enabled (the component's own flag) on an active object.
//
// `material`, as in engines, is this renderer's own material: the first read copies the shared
// material into an instance named "<name> (Instance)", which replaces it in this renderer only;
// later reads return that same instance until another shared material is set. Assigning `material`
// makes the given material the renderer's own (no copy). Shared materials are never changed
// through a renderer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/SortingLayers.h"

namespace platform::render {

class Renderer : public engine::Component {
  SPINORA_CLASS(Renderer)
 public:
  // The name of the layer in effect.
  const std::string& sortingLayerName() const;
  // An unknown name keeps the renderer on the default layer (with a warning).
  void setSortingLayerName(const std::string& name);
  int32_t sortingLayerID() const { return SortingLayers::effectiveId(sortingLayerName_); }
  // An unknown id keeps the renderer on the default layer (with a warning).
  void setSortingLayerID(int32_t id);

  // Order within the sorting layer; higher is drawn later.
  int32_t sortingOrder = 0;

  // The first material, or none.
  engine::Ref<Material> sharedMaterial() const;
  // Replaces the first material (a renderer without materials gets this one).
  void setSharedMaterial(engine::Ref<Material> m);
  const std::vector<engine::Ref<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<engine::Ref<Material>> m);
  // The renderer's own first material (see above); none when it has no material.
  engine::Ref<Material> material();
  void setMaterial(engine::Ref<Material> m);
  // The renderer's own copies of every material; assigning makes the given ones its own.
  std::vector<engine::Ref<Material>> materials();
  void setMaterials(std::vector<engine::Ref<Material>> m);

  // Copies the block's values; none clears them.
  void setPropertyBlock(const engine::Ref<MaterialPropertyBlock>& block);
  // Replaces the values of `dest` with the renderer's.
  void getPropertyBlock(MaterialPropertyBlock& dest) const;
  bool hasPropertyBlock() const { return !block_.empty(); }
  const ShaderProperties& propertyBlockValues() const { return block_; }

  // What the drawing draws for renderers that are not sprites: a mesh in the object's space, its
  // sub-mesh i with material i. Kinds of renderers that build their mesh (skeletons, particles)
  // return it here; none draws nothing.
  virtual Mesh* drawnMesh() const { return nullptr; }

  // The box around what the renderer draws, in its object's space and in the world.
  virtual Bounds localBounds() const { return {}; }
  Bounds bounds() const;

 protected:
  std::vector<engine::Ref<Material>> materials_;

 private:
  bool owns(const Material* m) const;
  engine::Ref<Material> instanceAt(size_t index);

  std::string sortingLayerName_ = "Default";
  // Materials this renderer made or was given as its own; only those still in use are kept.
  std::vector<engine::Ref<Material>> owned_;
  ShaderProperties block_;
};

}  // namespace platform::render
