#include "scripting/BootServices.h"

#include "scripting/MainThreadDispatcher.h"
#include "scripting/PlatFormHandler.h"

namespace scripting {

// The social handler and the ad manager come first once the host has them.
void addBootServices(platform::engine::SceneObject& bootObject) {
  bootObject.addComponent<MainThreadDispatcher>();
  bootObject.addComponent<PlatFormHandler>();
}

}  // namespace scripting
