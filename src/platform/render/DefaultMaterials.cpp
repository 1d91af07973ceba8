/*
 * Makes the default sprite and UI materials on demand, each held in its function's own static,
 * which sharedDefault fills through a reference.
 */
#include "platform/render/DefaultMaterials.h"

#include <stdexcept>

namespace platform::render {

using namespace engine;

namespace {
Ref<Material> sharedDefault(Ref<Material>& slot, const char* shader, const char* name) {
  if (!alive(slot)) {
    Ref<Shader> s = Shader::find(shader);
    // Thrown before the slot is assigned, so a later call looks the shader up again.
    if (!s)
      throw std::logic_error(std::string("the built-in shader \"") + shader + "\" is missing");
    slot = make<Material>(s);
    slot->setName(name);
  }
  return slot;
}
}  // namespace

Ref<Material> DefaultMaterials::sprite() {
  static Ref<Material> m;
  return sharedDefault(m, "Sprites/Default", "Sprites-Default");
}

Ref<Material> DefaultMaterials::ui() {
  static Ref<Material> m;
  return sharedDefault(m, "UI/Default", "Default UI Material");
}

}  // namespace platform::render
