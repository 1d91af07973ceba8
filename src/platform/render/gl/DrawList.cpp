/*
 * Decides where one batch ends and the next begins. begin() compares the new draw with the last
 * batch alone, using sameValues() for the property blocks, so equal draws with another between
 * them stay apart.
 */
#include "platform/render/gl/DrawList.h"

namespace platform::render::gl {

namespace {
bool sameValue(const ShaderValue& a, const ShaderValue& b) {
  return a.kind == b.kind && a.number == b.number && a.integer == b.integer &&
         a.vector == b.vector && a.texture.get() == b.texture.get();
}
}  // namespace

bool sameValues(const ShaderProperties* a, const ShaderProperties* b) {
  if (a == b) return true;
  const bool aEmpty = !a || a->empty(), bEmpty = !b || b->empty();
  if (aEmpty || bEmpty) return aEmpty && bEmpty;
  if (a->stamp() == b->stamp()) return true;
  if (a->size() != b->size()) return false;
  auto ia = a->entries().begin();
  for (const ShaderProperties::Entry& eb : b->entries()) {
    // The walk is in step: the same ids in another order count as different.
    if (ia->id != eb.id || !sameValue(ia->value, eb.value)) return false;
    ++ia;
  }
  return true;
}

void DrawList::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void DrawList::begin(const Material* material, const ShaderProperties* block,
                     const Texture* mainTexture) {
  if (block && block->empty()) block = nullptr;
  // The count starts at 0 and grows with index(), so a batch can stay empty.
  if (batches_.empty() || batches_.back().material != material ||
      batches_.back().mainTexture != mainTexture || !sameValues(batches_.back().block, block))
    batches_.push_back({material, block, mainTexture, static_cast<uint32_t>(indices_.size()), 0});
}

}  // namespace platform::render::gl
