#pragma once
// A camera component of the authored scenes that does nothing.
#include "platform/engine/Component.h"

class CameraAspect : public platform::engine::Component {
  SPINORA_CLASS(CameraAspect)
};
