/*
 * Attaches the host's service components to the boot object in a fixed order, so each service is
 * created before those added after it.
 */
#include "scripting/BootServices.h"

#include "ads/AdMediationManager.h"
#include "scripting/MainThreadDispatcher.h"
#include "scripting/PlatFormHandler.h"
#include "social/FBHandler.h"

namespace scripting {

void addBootServices(platform::engine::SceneObject& bootObject) {
  bootObject.addComponent<FBHandler>();
  bootObject.addComponent<AdMediationManager>();
  bootObject.addComponent<MainThreadDispatcher>();
  bootObject.addComponent<PlatFormHandler>();
}

}  // namespace scripting
