/*
 * Passes each asset path to one process-wide loader function and narrows the result to a scene
 * object where a template is wanted.
 */
#include "platform/assets/Resources.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::assets {

using namespace platform::engine;

namespace {
Resources::Loader& loaderSlot() {
  // Built on first use, so a loader can be set even during static initialisation. Until then it is
  // empty and Load returns none.
  static Resources::Loader loader;
  return loader;
}
}  // namespace

void Resources::setLoader(Loader loader) {
  loaderSlot() = std::move(loader);
}

Ref<Object> Resources::Load(std::string_view path) {
  const Loader& loader = loaderSlot();
  return loader ? loader(path) : nullptr;
}

Ref<SceneObject> Resources::loadTemplate(std::string_view path) {
  return cast<SceneObject>(Load(path));
}

const ClassDesc& Resources::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Resources>("Engine.Resources", ClassRole::Static)
          .describe("Built-in resources of the data folder, loaded by asset path.")
          .noDefault()
          .staticMethod<&Resources::Load>("Load")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Resources);

}  // namespace platform::assets
