#pragma once
// The broadcast scope of the components that call scripts: for a run of their phase calls it
// pushes the message handler once, with stack room for the calls, onto the stack of the current
// script environment, and removes it (and anything left above it) when the run ends. The calls
// made in the run find it there (detail::CallFrame) instead of pushing a handler each; an error
// still ends only its own call and keeps its traceback.
#include "platform/engine/BroadcastScope.h"

namespace platform::lua {

const engine::BroadcastScope& scriptCallScope();

}  // namespace platform::lua
