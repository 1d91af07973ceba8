/*
 * Turns an object by adding a fixed Euler step to its local angles from a repeating timed call,
 * which clickOn() schedules and clickOff() cancels.
 */
#include "effects/reward/rotation.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

void rotation::clickOn() {
  // The lambda holds a bare `this`, so the call must not outlive the component; onDisable()
  // cancels it through clickOff().
  invokeRepeating([this] { rotate(); }, 0, kPeriod);
}

void rotation::clickOff() {
  cancelAllInvokes();
}

void rotation::rotate() {
  Transform* t = transform();
  // With zRotation = 2, about 60 calls a second turn the object by roughly 120 degrees a second.
  t->setLocalEulerAngles(t->localEulerAngles() + Vector3(xRotation, yRotation, zRotation));
}

const ClassDesc& rotation::staticClass() {
  static const ClassDesc d = ClassBuilder<rotation>("rotation")
                                 .describe("Spins its object about the view axis at a set speed.")
                                 .base<Component>()
                                 .field<&rotation::xRotation>("xRotation", kStored)
                                 .field<&rotation::yRotation>("yRotation", kStored)
                                 .field<&rotation::zRotation>("zRotation", kStored)
                                 .method<&rotation::clickOn>("clickOn")
                                 .method<&rotation::clickOff>("clickOff")
                                 .method<&rotation::rotate>("rotate")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(rotation);
