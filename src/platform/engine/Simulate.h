#pragma once
// Driving the app from a script, as a phone or a player would ("Engine.Simulate"): offered by
// `exec` and `test` only (the command switches it on); elsewhere every operation is a script
// error. Each call is posted to the input stage of the next frame tick (Input.h), so the calls of
// one frame take effect together, in the order given, before anything else of that tick:
//   Pause(flag), Focus(flag)   the engine's own pause and focus broadcasts
//   PointerMove(x, y)          moves the pointer (screen position), keeping its button
//   PointerDown(), PointerUp() presses and releases the pointer where it is
//   Key(name, down)            a key by name ("space", "a", "escape", or a KeyCode name)
#include <string_view>

#include "platform/engine/ClassDesc.h"

namespace platform::engine {

class Simulate {
  SPINORA_STATIC_CLASS(Simulate)
 public:
  static void setEnabled(bool on);
  static bool enabled();

  static void Pause(bool paused);
  static void Focus(bool focused);
  static void PointerMove(float x, float y);
  static void PointerDown();
  static void PointerUp();
  static void Key(std::string_view name, bool down);
};

}  // namespace platform::engine
