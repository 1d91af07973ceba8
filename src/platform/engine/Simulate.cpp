/*
 * Turns each script call into an action queued on the running engine's InputState. Every operation
 * first goes through one gate that throws std::logic_error when the process-wide switch is off or
 * no engine runs. The queued actions look up the engine again when they run instead of holding a
 * pointer from the time of the call.
 */
#include "platform/engine/Simulate.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Input.h"
#include "platform/engine/Pointer.h"

namespace platform::engine {

namespace {

std::atomic<bool> gEnabled{false};

// The input state of the running engine, for an operation that scripts may call now.
InputState& poster(const char* op) {
  // Tested only when a call is posted: switching Simulate off does not withdraw actions already
  // queued.
  if (!gEnabled.load())
    throw std::logic_error(std::string("Simulate.") + op +
                           ": Simulate is offered by exec and test only");
  Engine* e = Engine::current();
  if (!e) throw std::logic_error(std::string("Simulate.") + op + ": no engine is running");
  return InputState::of(*e);
}

}  // namespace

void Simulate::setEnabled(bool on) {
  gEnabled.store(on);
}

bool Simulate::enabled() {
  return gEnabled.load();
}

void Simulate::Pause(bool paused) {
  poster("Pause").post([paused] { Engine::current()->setPaused(paused); });
}

void Simulate::Focus(bool focused) {
  poster("Focus").post([focused] { Engine::current()->setFocused(focused); });
}

void Simulate::PointerMove(float x, float y) {
  poster("PointerMove").post([x, y] {
    // Button state is read when the action runs, not when it is posted, so a PointerDown queued
    // earlier in the same frame is kept by this move.
    Pointer& p = Pointer::of(*Engine::current());
    p.setPointer({x, y}, p.injectedHeld());
  });
}

void Simulate::PointerDown() {
  poster("PointerDown").post([] {
    Pointer& p = Pointer::of(*Engine::current());
    p.setPointer(p.injectedPosition(), true);
  });
}

void Simulate::PointerUp() {
  poster("PointerUp").post([] {
    Pointer& p = Pointer::of(*Engine::current());
    p.setPointer(p.injectedPosition(), false);
  });
}

void Simulate::Key(std::string_view name, bool down) {
  InputState& s = poster("Key");
  // Looked up before posting, so that an unknown name fails in the script's own call and not later
  // in the frame tick.
  const int index = InputState::keyIndex(name);
  if (index < 0)
    throw std::invalid_argument("Simulate.Key: no key named '" + std::string(name) + "'");
  // The action owns a copy of the name, since the characters behind the string_view may be gone by
  // the time it runs.
  s.post([key = std::string(name), down] { Input::setKey(key, down); });
}

const ClassDesc& Simulate::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Simulate>("Engine.Simulate", ClassRole::Static)
          .describe("Drives the app from a test: pause, focus, pointer and keys.")
          .noDefault()
          .staticMethod<&Simulate::Pause>("Pause")
          .staticMethod<&Simulate::Focus>("Focus")
          .staticMethod<&Simulate::PointerMove>("PointerMove")
          .staticMethod<&Simulate::PointerDown>("PointerDown")
          .staticMethod<&Simulate::PointerUp>("PointerUp")
          .staticMethod<&Simulate::Key>("Key")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Simulate);

}  // namespace platform::engine
