#pragma once
// The shared default materials that renderers and UI graphics draw with when they have none of
// their own: one per default shader, created on first use (and again if the previous one was
// destroyed). Code that wants to change one makes a copy.
#include "platform/engine/Object.h"
#include "platform/render/Material.h"

namespace platform::render {

class DefaultMaterials {
 public:
  // "Sprites/Default", named "Sprites-Default".
  static engine::Ref<Material> sprite();
  // "UI/Default", named "Default UI Material".
  static engine::Ref<Material> ui();
};

}  // namespace platform::render
