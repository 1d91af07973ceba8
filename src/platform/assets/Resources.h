#pragma once
// Built-in resources: assets loaded by path from the game's bundle of built-in resources. The
// host installs the loader when it starts (the bundle file "resources" of the read-only data
// folder, opened on first use); with no loader installed nothing is found.
#include <functional>
#include <string_view>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace platform::assets {

class Resources {
  SPINORA_STATIC_CLASS(Resources)
 public:
  using Loader = std::function<engine::Ref<engine::Object>(std::string_view path)>;
  static void setLoader(Loader loader);
  // The asset at `path`, or none.
  static engine::Ref<engine::Object> Load(std::string_view path);
  // The scene-object template at `path`, or none (also when the asset is of another kind).
  static engine::Ref<engine::SceneObject> loadTemplate(std::string_view path);
};

}  // namespace platform::assets
