#pragma once
// Waits for scripts: a component on a host object of its own that runs a frame task waiting for
// some seconds or for an operation, then calls the script's callback.
//
//   Host.Engine.Wait.Seconds(0.5, function() ... end)
//   Host.Engine.Wait.ForOperation(op, function(op) ... end)
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace platform::engine {

class Wait : public Component {
  SPINORA_CLASS(Wait)
 public:
  static constexpr const char* kObjectName = "[Wait]";

  static void Seconds(float seconds, Callback<> callback);
  static void ForOperation(const Ref<AsyncOperation>& operation,
                           Callback<Ref<AsyncOperation>> callback);

 private:
  // The waiting component, created on demand on an object of its own at the scene root.
  static Wait& runner();
};

}  // namespace platform::engine
