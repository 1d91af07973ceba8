#pragma once
// Scenes and templates stored in bundles. {"asset": path} references resolve to the drawing
// assets of the same bundle (textures, sprites, materials) or to its templates ("x" for the entry
// "x.json"); {"builtin": path} references to the built-in resources.
#include <string_view>
#include <vector>

#include "platform/assets/Bundle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace platform::assets {

// Loads the scene file at `path` of the bundle into `scene`; its roots are returned. Throws
// std::runtime_error when the entry is missing and SceneFileError when the file is refused.
std::vector<engine::Ref<engine::SceneObject>> loadSceneFromBundle(Bundle& bundle,
                                                                  std::string_view path,
                                                                  engine::Scene& scene);
// The template file at `path` of the bundle, loaded once per bundle and path.
engine::Ref<engine::Template> loadTemplateFromBundle(Bundle& bundle, std::string_view path);

}  // namespace platform::assets
