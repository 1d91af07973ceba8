#include "scripting/BootServices.h"

#include "scripting/MainThreadDispatcher.h"
#include "scripting/PlatFormHandler.h"
#include "social/FBHandler.h"

namespace scripting {

// The ad manager comes second once the host has it.
void addBootServices(platform::engine::SceneObject& bootObject) {
  bootObject.addComponent<FBHandler>();
  bootObject.addComponent<MainThreadDispatcher>();
  bootObject.addComponent<PlatFormHandler>();
}

}  // namespace scripting
