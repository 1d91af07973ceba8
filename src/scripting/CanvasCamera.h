#pragma once
// Binding a canvas to the main camera, shared by SetCameraForCanvas and CanvasContainer.
#include "platform/engine/Component.h"

// Sets the world camera of the canvas on `self`'s object to the main camera (none when there is
// no main camera). Throws std::runtime_error when the object has no canvas.
void bindCanvasToMainCamera(const platform::engine::Component& self);
