/*
 * Makes a list of sprites held by a scene component available to scripts. On waking, the component
 * offers itself to recordInstance for the class-wide `instance`, through which scripts reach
 * `vipSprites`; both are exposed by the class description.
 */
#include "scripting/ResourcesManager.h"

#include "platform/engine/ClassBuilder.h"
#include "scripting/ClassInstance.h"

platform::engine::Ref<ResourcesManager> ResourcesManager::instance;

void ResourcesManager::awake() {
  recordInstance(instance, this);
}

const platform::engine::ClassDesc& ResourcesManager::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d = ClassBuilder<ResourcesManager>("ResourcesManager")
                                 .describe("A scene-authored list of sprites for the scripts.")
                                 .base<Component>()
                                 .staticField<&ResourcesManager::instance>("instance")
                                 .field<&ResourcesManager::vipSprites>("vipSprites", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(ResourcesManager);
