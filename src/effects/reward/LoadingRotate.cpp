/*
 * Advances the object's local z angle a little on each update, scaled by the frame's time step so
 * the turning rate does not depend on the frame rate.
 */
#include "effects/reward/LoadingRotate.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

void LoadingRotate::update() {
  Transform* t = transform();
  Vector3 angles = t->localEulerAngles();
  // At speed 360 a frame of 0.02 s adds 7.2 degrees; a negative speed turns the other way.
  angles.z += speed * Engine::current()->time().deltaTime;
  t->setLocalEulerAngles(angles);
}

const ClassDesc& LoadingRotate::staticClass() {
  static const ClassDesc d = ClassBuilder<LoadingRotate>("LoadingRotate")
                                 .describe("Turns its object steadily, as a loading indicator.")
                                 .base<Component>()
                                 .field<&LoadingRotate::speed>("speed", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(LoadingRotate);
