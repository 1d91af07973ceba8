// The scene and template loader reading an entry of a bundle: any bytes load or are refused with
// a SceneFileError (or another error of the bundle's assets), never half-built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/assets/Bundle.h"
#include "platform/assets/BundleScenes.h"
#include "platform/assets/BundleWriter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

using namespace platform::engine;
using namespace platform::assets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Engine* engine = [] {
    Log::setStderr(false);  // refusals are expected; printing each would slow the fuzzer down
    return new Engine();
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The same text as a scene and as a template, beside a template it may refer to.
  Ref<Bundle> bundle = Bundle::openBytes(
      "fuzz.bundle", BundleWriter()
                         .add("Levels/level.json", std::string_view(text))
                         .add("Prefabs/Self.json", std::string_view(text))
                         .add("Prefabs/Coin.json", R"({"root": {"name": "Coin"}})")
                         .toBytes());
  Scene& scene = engine->activeScene();
  const size_t rootsBefore = scene.roots().size();
  try {
    for (auto& root : loadSceneFromBundle(*bundle, "Levels/level.json", scene))
      engine->destroyImmediate(root.get());
  } catch (const std::exception&) {
    if (scene.roots().size() != rootsBefore) std::abort();  // something half-built stayed
  }
  try {
    loadTemplateFromBundle(*bundle, "Prefabs/Self.json");
  } catch (const std::exception&) {
  }
  return 0;
}
