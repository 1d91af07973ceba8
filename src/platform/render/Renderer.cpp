/*
 * Implements what renderers have in common: sorting layer, materials, property values and the
 * world box. Materials are read in two ways from one list, materials_. The shared accessors hand
 * out its entries as they are, while material() and materials() go through instanceAt, which
 * replaces a live entry with a private copy unless owned_ already lists it. The free functions
 * near the end adapt the methods for the script description.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace platform::render {

using namespace engine;

// Goes through the id, so a stored name without a registered layer reads as the layer in effect,
// while sortingLayerName_ keeps the stored text.
const std::string& Renderer::sortingLayerName() const {
  const std::string* name = SortingLayers::nameOf(sortingLayerID());
  return name ? *name : SortingLayers::defaultName();
}

void Renderer::setSortingLayerName(const std::string& name) {
  sortingLayerName_ = SortingLayers::resolve(name, describe());
}

void Renderer::setSortingLayerID(int32_t id) {
  if (const std::string* name = SortingLayers::nameOf(id)) {
    sortingLayerName_ = *name;
    return;
  }
  Log::warning(describe() + ": no sorting layer with id " + std::to_string(id) +
               "; keeping the layer '" + SortingLayers::defaultName() + "'");
  // An unknown id gives up the former layer too: a renderer that was on another layer ends on the
  // default one.
  sortingLayerName_ = SortingLayers::defaultName();
}

Ref<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(Ref<Material> m) {
  // A null material given to an empty list still adds a slot, so the list then holds one null
  // entry.
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_.front() = std::move(m);
}

void Renderer::setSharedMaterials(std::vector<Ref<Material>> m) {
  materials_ = std::move(m);
}

bool Renderer::owns(const Material* m) const {
  return std::any_of(owned_.begin(), owned_.end(),
                     [m](const Ref<Material>& o) { return o.get() == m; });
}

Ref<Material> Renderer::instanceAt(size_t index) {
  Ref<Material>& slot = materials_[index];
  // Ownership goes by pointer. If the list holds a shared material A twice, materials() makes two
  // separate copies: after the first slot is replaced, the second still holds A, which owned_ does
  // not list.
  if (!alive(slot) || owns(slot.get())) return slot;
  // Forget own copies that are no longer in use before making another.
  std::erase_if(owned_, [this](const Ref<Material>& o) {
    // The trimming happens only here, so an own material that was set aside still counts as own if
    // it is put back before another copy is made.
    return std::find(materials_.begin(), materials_.end(), o) == materials_.end();
  });
  Ref<Material> copy = make<Material>(slot);
  copy->setName(slot->name() + " (Instance)");
  // slot refers into materials_, so this puts the copy in the list and sharedMaterial() returns it
  // from now on as well.
  slot = copy;
  owned_.push_back(copy);
  return copy;
}

Ref<Material> Renderer::material() {
  return materials_.empty() ? nullptr : instanceAt(0);
}

void Renderer::setMaterial(Ref<Material> m) {
  setSharedMaterial(m);
  // Being listed in owned_ is what keeps material() from copying the given material on the next
  // read.
  if (m && !owns(m.get())) owned_.push_back(std::move(m));
}

void Renderer::setMaterials(std::vector<Ref<Material>> m) {
  materials_ = std::move(m);
  // Given A twice, owned_ gets it once, and materials() later returns A itself for both slots.
  for (const Ref<Material>& each : materials_)
    if (each && !owns(each.get())) owned_.push_back(each);
}

std::vector<Ref<Material>> Renderer::materials() {
  std::vector<Ref<Material>> out;
  out.reserve(materials_.size());
  for (size_t i = 0; i < materials_.size(); ++i) out.push_back(instanceAt(i));
  return out;
}

// Copies nothing while the block's values are those already set (equal stamps).
void Renderer::setPropertyBlock(const Ref<MaterialPropertyBlock>& block) {
  if (block)
    block_ = block->values();
  else
    block_.clear();
}

void Renderer::getPropertyBlock(MaterialPropertyBlock& dest) const {
  dest.mutableValues() = block_;
}

Bounds Renderer::bounds() const {
  // localBounds is virtual, so a derived renderer supplies only the box in its object's space. The
  // matrix is read at each call, so the result follows a moved object.
  const Bounds local = localBounds();
  const Transform* t = transform();
  return t ? local.transformed(t->localToWorldMatrix()) : local;
}

namespace {
std::vector<Ref<Material>> sharedMaterialsOf(Renderer& r) {
  return r.sharedMaterials();
}
void setSharedMaterialsOf(Renderer& r, std::vector<Ref<Material>> m) {
  r.setSharedMaterials(std::move(m));
}
void setSharedMaterialOf(Renderer& r, Ref<Material> m) {
  r.setSharedMaterial(std::move(m));
}
void setMaterialOf(Renderer& r, Ref<Material> m) {
  r.setMaterial(std::move(m));
}
void setMaterialsOf(Renderer& r, std::vector<Ref<Material>> m) {
  r.setMaterials(std::move(m));
}
void getPropertyBlockOf(Renderer& r, Ref<MaterialPropertyBlock> dest) {
  // Filling needs a block to write into, whereas setPropertyBlock takes a null block as a request
  // to clear.
  if (!dest) throw std::invalid_argument("GetPropertyBlock: no property block to fill");
  r.getPropertyBlock(*dest);
}
Ref<BoundsRecord> boundsOf(Renderer& r) {
  return toRecord(r.bounds());
}
Ref<BoundsRecord> localBoundsOf(Renderer& r) {
  return toRecord(r.localBounds());
}
}  // namespace

// Scene files store the layer by name (a hidden stored field); scripts reach it through the
// property of the same name, which keeps unknown names off. Materials are stored as the list
// "sharedMaterials".
const ClassDesc& Renderer::staticClass() {
  // The field for materials_ does not touch owned_, so materials that arrive through it count as
  // shared and are copied at the first read of `material`.
  static const ClassDesc d =
      ClassBuilder<Renderer>("Engine.Renderer")
          .describe("Base of the components that draw in the world, with sorting layer and order.")
          .base<Component>()
          .field<&Renderer::sortingLayerName_>("sortingLayerName", kStored | kHidden)
          .property<&Renderer::sortingLayerName, &Renderer::setSortingLayerName>("sortingLayerName")
          .property<&Renderer::sortingLayerID, &Renderer::setSortingLayerID>("sortingLayerID")
          .field<&Renderer::sortingOrder>("sortingOrder", kStored)
          .field<&Renderer::materials_>("sharedMaterials", kStored | kHidden)
          .property<&sharedMaterialsOf, &setSharedMaterialsOf>("sharedMaterials")
          .property<&Renderer::sharedMaterial, &setSharedMaterialOf>("sharedMaterial")
          .property<&Renderer::material, &setMaterialOf>("material")
          .property<&Renderer::materials, &setMaterialsOf>("materials")
          .property<&boundsOf, nullptr>("bounds")
          .property<&localBoundsOf, nullptr>("localBounds")
          .method<&Renderer::setPropertyBlock>("SetPropertyBlock")
          .method<&getPropertyBlockOf>("GetPropertyBlock")
          .method<&Renderer::hasPropertyBlock>("HasPropertyBlock")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Renderer);

}  // namespace platform::render
