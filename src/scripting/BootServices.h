#pragma once
// The host's service components that the boot adds to its own scene object once "Main" is bound.
#include "platform/engine/SceneObject.h"

namespace scripting {

// Adds, in this order, the social handler, the ad manager, the main-thread queue and the platform
// helper (those the host has). Each runs its creation step at once; a failing one is logged by the
// engine and the others are still added.
void addBootServices(platform::engine::SceneObject& bootObject);

}  // namespace scripting
