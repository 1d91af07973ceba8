/*
 * Gives scripts a view of the current engine's Time. Getters read through one accessor that falls
 * back to default values when no engine runs; setters then do nothing.
 */
#include "platform/engine/Time.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"

namespace platform::engine {

namespace {
// Scripts see the running engine's time as class-wide values of "Engine.Time".
struct TimeClass {
  SPINORA_STATIC_CLASS(TimeClass)
};
const Time& now() {
  // Without an engine scripts read the defaults: a fixed step of 0.02, a time scale of 1 and zero
  // for the rest.
  static const Time none;
  Engine* e = Engine::current();
  return e ? e->time() : none;
}
float deltaTime() {
  // Inside a physics step scripts get the step length: in a frame of 0.033 s they read 0.02 there
  // and 0.033 elsewhere.
  return now().inFixedStep ? now().fixedDeltaTime : now().deltaTime;
}
float fixedDeltaTime() {
  return now().fixedDeltaTime;
}
void setFixedDeltaTime(float s) {
  // Zero, negative and NaN values are ignored without an error.
  if (Engine* e = Engine::current(); e && s > 0) e->mutableTime().fixedDeltaTime = s;
}
double timeSinceStart() {
  return now().time;
}
int64_t frameCount() {
  return now().frameCount;
}
float timeScale() {
  return now().timeScale;
}
void setTimeScale(float s) {
  // Unlike the fixed step, zero is accepted here.
  if (Engine* e = Engine::current(); e && s >= 0) e->mutableTime().timeScale = s;
}
}  // namespace

const ClassDesc& TimeClass::staticClass() {
  static const ClassDesc d =
      ClassBuilder<TimeClass>("Engine.Time", ClassRole::Static)
          .describe("Frame time, time since start and the frame count.")
          .staticProperty<&deltaTime, nullptr>("deltaTime")
          .staticProperty<&fixedDeltaTime, &setFixedDeltaTime>("fixedDeltaTime")
          .staticProperty<&timeSinceStart, nullptr>("time")
          .staticProperty<&frameCount, nullptr>("frameCount")
          .staticProperty<&timeScale, &setTimeScale>("timeScale")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(TimeClass);

}  // namespace platform::engine
