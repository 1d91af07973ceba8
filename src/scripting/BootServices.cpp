#include "scripting/BootServices.h"

namespace scripting {

void addBootServices(platform::engine::SceneObject& bootObject) { (void)bootObject; }

}  // namespace scripting
