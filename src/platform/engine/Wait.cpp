/*
 * Runs a script callback after some seconds or once an operation has been waited for. The static
 * entry points check their arguments, then start a coroutine on the component that runner()
 * supplies; that coroutine does the waiting and makes the call.
 */
#include "platform/engine/Wait.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

namespace {
// The parameters are taken by value because the coroutine frame must own them: it can still be
// suspended long after Seconds() has returned. The same holds for waitOperation().
Task waitSeconds(float seconds, Callback<> callback) {
  co_await WaitSeconds{seconds};
  callback();
}

Task waitOperation(Ref<AsyncOperation> operation, Callback<Ref<AsyncOperation>> callback) {
  co_await WaitFor{operation};
  callback(operation);
}
}  // namespace

Wait& Wait::runner() {
  if (!Engine::current()) throw std::logic_error("Wait: no engine is running");
  SceneObject* obj = SceneObject::find(kObjectName);
  // One host object serves all waits; a new one is created when the one found is no longer live.
  if (!obj || !obj->live()) obj = SceneObject::create(kObjectName).get();
  if (Wait* w = obj->getComponent<Wait>()) return *w;
  return *obj->addComponent<Wait>();
}

void Wait::Seconds(float seconds, Callback<> callback) {
  // Arguments are checked before runner(), so a bad call fails at once in the caller and creates
  // no object.
  if (!callback) throw std::invalid_argument("Wait.Seconds: no callback");
  // A wait of NaN seconds would never end, silently.
  if (std::isnan(seconds)) throw std::invalid_argument("Wait.Seconds: the time is not a number");
  runner().startTask(waitSeconds(seconds, std::move(callback)));
}

void Wait::ForOperation(const Ref<AsyncOperation>& operation,
                        Callback<Ref<AsyncOperation>> callback) {
  if (!operation) throw std::invalid_argument("Wait.ForOperation: no operation");
  if (!callback) throw std::invalid_argument("Wait.ForOperation: no callback");
  runner().startTask(waitOperation(operation, std::move(callback)));
}

const ClassDesc& Wait::staticClass() {
  static const ClassDesc d = ClassBuilder<Wait>("Engine.Wait")
                                 .describe(
                                     "A component that waits for a time (Seconds) or an "
                                     "operation (ForOperation), then calls a script callback.")
                                 .base<Component>()
                                 .staticMethod<&Wait::Seconds>("Seconds")
                                 .staticMethod<&Wait::ForOperation>("ForOperation")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Wait);

}  // namespace platform::engine
