#pragma once
// The input of the running engine: one injected state that the pointer events and the scripts'
// "Engine.Input" both read.
//
// Feeding (the window, Simulate and tests call these; each goes to the running engine):
//   Input::setPointer(screen position, pressed)   the pointer: mouse button 0, and touch 0 while it
//                                                 is pressed (a phone's first finger)
//   Input::setMouseButton(button 1..6, down)      the other mouse buttons
//   Input::setKey(name, down)                     a key by name (see keyNames(): "space", "a",
//                                                 "left", "escape", ...; KeyCode names work too)
//   Input::setTouch(finger 1..9, position, down)  further fingers
//   Input::postPause(flag), Input::postFocus(flag) the app was paused or resumed, lost or regained
//                                                 focus
// Pointer, buttons, keys and touches are taken once per frame, when first read: held, and whether
// they went down or up since the frame before (a press and release between two frames gives both).
// Posted app events, and anything queued with InputState::post, run at the input stage of the
// next frame tick in the order given, before anything else of that tick and even while paused.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"

namespace platform::engine {

// Key codes for scripts ("Engine.KeyCode"): printable keys by their ASCII code, the rest as the
// engine has always numbered them.
enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  Mouse0 = 323,
  Mouse1,
  Mouse2,
  Mouse3,
  Mouse4,
  Mouse5,
  Mouse6,
};
const EnumDesc& describeEnum(KeyCode);

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
const EnumDesc& describeEnum(TouchPhase);

// One touch as a frame sees it ("Engine.Touch", a record: reading gives a copy).
class Touch : public Object {
  SPINORA_CLASS(Touch)
 public:
  int32_t fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// A key or button as one frame sees it.
struct ButtonFrame {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;
};

// The injected state of keys, extra buttons and fingers, and the queue of posted events.
class InputState : public EngineSystem<InputState> {
 public:
  static constexpr Stage kStage = Stage::Input;
  static constexpr int kFingers = 10;  // 0 is the pointer

  // Index of a key name or KeyCode name (case does not matter), or -1.
  static int keyIndex(std::string_view name);
  static int keyIndex(KeyCode code);
  // The key names in table order.
  static std::span<const std::string_view> keyNames();

  void setKey(int index, bool down);
  void setFinger(int finger, Vector2 position, bool down);

  const ButtonFrame& key(int index);
  bool anyKey();
  bool anyKeyDown();
  // Touches of this frame, by finger id: held ones and those that ended this frame.
  std::span<const Ref<Touch>> touches();

  // Runs fn at the input stage of the next frame tick, after what was posted before.
  void post(std::function<void()> fn);

  // The input stage: runs what was posted.
  void run();

 private:
  friend class EngineSystem<InputState>;
  explicit InputState(Engine& engine);

  struct Button {
    bool held = false, wentDown = false, wentUp = false;
    ButtonFrame frame;
  };
  struct Finger {
    Vector2 position{0, 0}, framePosition{0, 0};
    bool held = false, wentDown = false, wentUp = false;
    bool inFrame = false;  // held during the last frame taken
  };
  void takeFrame();

  std::vector<Button> keys_;
  std::array<Finger, kFingers> fingers_{};
  std::vector<Ref<Touch>> touches_;
  int64_t frameTaken_ = -1;
  std::vector<std::function<void()>> posted_, running_;
};

// Input for scripts ("Engine.Input"): class-wide and read-only; and the feeding entry points.
class Input {
  SPINORA_STATIC_CLASS(Input)
 public:
  static void setPointer(Vector2 screenPos, bool pressed);
  static void setMouseButton(int32_t button, bool down);
  // Unknown names throw std::invalid_argument.
  static void setKey(std::string_view name, bool down);
  static void setTouch(int32_t finger, Vector2 screenPos, bool down);
  static void postPause(bool paused);
  static void postFocus(bool focused);

  // The screen position of this frame (z is 0).
  static Vector3 mousePosition();
  // Button 0 is the pointer; buttons 1 to 6 are injected with setMouseButton; others are an error.
  static bool GetMouseButton(int32_t button);
  static bool GetMouseButtonDown(int32_t button);
  static bool GetMouseButtonUp(int32_t button);
  // Keys by name or by KeyCode; an unknown name is an error.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool GetKeyCode(KeyCode code);
  static bool GetKeyCodeDown(KeyCode code);
  static bool GetKeyCodeUp(KeyCode code);
  static bool anyKey();
  static bool anyKeyDown();
  static int32_t touchCount();
  // Touch i of this frame, 0 <= i < touchCount; others are an error.
  static Ref<Touch> GetTouch(int32_t index);
};

}  // namespace platform::engine
