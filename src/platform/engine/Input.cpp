/*
 * Gathers what the window, scripts' simulation and tests feed in, and serves it as one steady
 * picture per frame. The feeding calls of Input change held states and set flags for presses and
 * releases; the first read in a frame makes takeFrame() freeze these into a ButtonFrame per key
 * and a list of touches, which later reads in that frame share. The pointer lives in Pointer and
 * is merged in at that moment as finger 0 and mouse button 0. Pause and focus changes don't use
 * this path: they wait in a queue that run() empties at the input stage. Feeding without a running
 * engine throws, while reading then reports nothing pressed.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Pointer.h"

namespace platform::engine {

namespace {

// Every key: its code, its KeyCode name and the name the window and Simulate use.
struct KeyEntry {
  KeyCode code;
  std::string_view codeName;
  std::string_view keyName;
};

// A key's position in this table is its index everywhere else: in keys_, in keyNames() and in what
// keyIndex() returns. The mouse entries must stay last and in button order, because setKey()
// treats every index from Mouse0 on as a mouse button and gets the button number by subtraction.
constexpr KeyEntry kKeys[] = {
    {KeyCode::Backspace, "Backspace", "backspace"},
    {KeyCode::Tab, "Tab", "tab"},
    {KeyCode::Return, "Return", "return"},
    {KeyCode::Escape, "Escape", "escape"},
    {KeyCode::Space, "Space", "space"},
    {KeyCode::Alpha0, "Alpha0", "0"},
    {KeyCode::Alpha1, "Alpha1", "1"},
    {KeyCode::Alpha2, "Alpha2", "2"},
    {KeyCode::Alpha3, "Alpha3", "3"},
    {KeyCode::Alpha4, "Alpha4", "4"},
    {KeyCode::Alpha5, "Alpha5", "5"},
    {KeyCode::Alpha6, "Alpha6", "6"},
    {KeyCode::Alpha7, "Alpha7", "7"},
    {KeyCode::Alpha8, "Alpha8", "8"},
    {KeyCode::Alpha9, "Alpha9", "9"},
    {KeyCode::A, "A", "a"},
    {KeyCode::B, "B", "b"},
    {KeyCode::C, "C", "c"},
    {KeyCode::D, "D", "d"},
    {KeyCode::E, "E", "e"},
    {KeyCode::F, "F", "f"},
    {KeyCode::G, "G", "g"},
    {KeyCode::H, "H", "h"},
    {KeyCode::I, "I", "i"},
    {KeyCode::J, "J", "j"},
    {KeyCode::K, "K", "k"},
    {KeyCode::L, "L", "l"},
    {KeyCode::M, "M", "m"},
    {KeyCode::N, "N", "n"},
    {KeyCode::O, "O", "o"},
    {KeyCode::P, "P", "p"},
    {KeyCode::Q, "Q", "q"},
    {KeyCode::R, "R", "r"},
    {KeyCode::S, "S", "s"},
    {KeyCode::T, "T", "t"},
    {KeyCode::U, "U", "u"},
    {KeyCode::V, "V", "v"},
    {KeyCode::W, "W", "w"},
    {KeyCode::X, "X", "x"},
    {KeyCode::Y, "Y", "y"},
    {KeyCode::Z, "Z", "z"},
    {KeyCode::Delete, "Delete", "delete"},
    {KeyCode::UpArrow, "UpArrow", "up"},
    {KeyCode::DownArrow, "DownArrow", "down"},
    {KeyCode::RightArrow, "RightArrow", "right"},
    {KeyCode::LeftArrow, "LeftArrow", "left"},
    {KeyCode::Insert, "Insert", "insert"},
    {KeyCode::Home, "Home", "home"},
    {KeyCode::End, "End", "end"},
    {KeyCode::PageUp, "PageUp", "page up"},
    {KeyCode::PageDown, "PageDown", "page down"},
    {KeyCode::F1, "F1", "f1"},
    {KeyCode::F2, "F2", "f2"},
    {KeyCode::F3, "F3", "f3"},
    {KeyCode::F4, "F4", "f4"},
    {KeyCode::F5, "F5", "f5"},
    {KeyCode::F6, "F6", "f6"},
    {KeyCode::F7, "F7", "f7"},
    {KeyCode::F8, "F8", "f8"},
    {KeyCode::F9, "F9", "f9"},
    {KeyCode::F10, "F10", "f10"},
    {KeyCode::F11, "F11", "f11"},
    {KeyCode::F12, "F12", "f12"},
    {KeyCode::RightShift, "RightShift", "right shift"},
    {KeyCode::LeftShift, "LeftShift", "left shift"},
    {KeyCode::RightControl, "RightControl", "right ctrl"},
    {KeyCode::LeftControl, "LeftControl", "left ctrl"},
    {KeyCode::RightAlt, "RightAlt", "right alt"},
    {KeyCode::LeftAlt, "LeftAlt", "left alt"},
    {KeyCode::Mouse0, "Mouse0", "mouse 0"},
    {KeyCode::Mouse1, "Mouse1", "mouse 1"},
    {KeyCode::Mouse2, "Mouse2", "mouse 2"},
    {KeyCode::Mouse3, "Mouse3", "mouse 3"},
    {KeyCode::Mouse4, "Mouse4", "mouse 4"},
    {KeyCode::Mouse5, "Mouse5", "mouse 5"},
    {KeyCode::Mouse6, "Mouse6", "mouse 6"},
};
// 76 entries, so valid indexes run from 0 to 75; InputState sizes keys_ with it.
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));
// 69 with this table, which puts mouse buttons 0 to 6 at indexes 69 to 75. Looked up rather than
// written out, so keys added before Mouse0 shift it correctly.
const int kMouse0 = InputState::keyIndex(KeyCode::Mouse0);

// The names alone, in an array of static lifetime, so that keyNames() can hand out a span that
// stays valid for the whole run.
constexpr std::array<std::string_view, kKeyCount> kKeyNameList = [] {
  std::array<std::string_view, kKeyCount> names{};
  for (int i = 0; i < kKeyCount; ++i) names[i] = kKeys[i].keyName;
  return names;
}();

// Compares without regard to case. The lengths are compared first, which also keeps std::equal
// from reading past the end of b.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, and a plain char may be
           // negative, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The engine that a feeding call acts on. Feeding needs one and throws std::logic_error without
// it, naming the call in op; the reading calls go through state() instead, which tolerates its
// absence.
Engine& running(const char* op) {
  Engine* e = Engine::current();
  if (!e) throw std::logic_error(std::string("Input.") + op + ": no engine is running");
  return *e;
}

}  // namespace

const EnumDesc& describeEnum(KeyCode) {
  static const EnumDesc d = [] {
    // None exists for scripts but has no entry in kKeys, so it is added by hand here and
    // keyIndex(KeyCode::None) gives -1.
    EnumDesc e{"Engine.KeyCode", {{"None", 0}}};
    for (const KeyEntry& k : kKeys)
      e.values.emplace_back(std::string(k.codeName), static_cast<int32_t>(k.code));
    return e;
  }();
  return d;
}
SPINORA_REGISTER_ENUM(KeyCode, KeyCode);

const EnumDesc& describeEnum(TouchPhase) {
  // The numbers must match the values of the TouchPhase enum, since nothing here derives one from
  // the other.
  static const EnumDesc d{
      "Engine.TouchPhase",
      {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}}};
  return d;
}
SPINORA_REGISTER_ENUM(TouchPhase, TouchPhase);

const ClassDesc& Touch::staticClass() {
  static const ClassDesc d = ClassBuilder<Touch>("Engine.Touch", ClassRole::Record)
                                 .describe("One finger on the screen in this frame.")
                                 .field<&Touch::fingerId>("fingerId", kReadOnly)
                                 .field<&Touch::position>("position", kReadOnly)
                                 .field<&Touch::deltaPosition>("deltaPosition", kReadOnly)
                                 .field<&Touch::phase>("phase", kReadOnly)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Touch);

// ---- InputState
// ----------------------------------------------------------------------------------------

InputState::InputState(Engine& engine) : EngineSystem(engine), keys_(kKeyCount) {
  // One frame holds at most one touch per finger, so takeFrame() can fill the list without growing
  // it.
  touches_.reserve(kFingers);
}

// A linear search in which the first match wins. Both name columns count: "left", "LeftArrow" and
// "leftarrow" all find the same entry.
int InputState::keyIndex(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i)
    if (sameName(name, kKeys[i].keyName) || sameName(name, kKeys[i].codeName)) return i;
  return -1;
}

int InputState::keyIndex(KeyCode code) {
  for (int i = 0; i < kKeyCount; ++i)
    if (kKeys[i].code == code) return i;
  return -1;
}

std::span<const std::string_view> InputState::keyNames() {
  return kKeyNameList;
}

void InputState::setKey(int index, bool down) {
  // at() checks the range: an index of -1 from a failed keyIndex() becomes a huge size_t and
  // throws std::out_of_range instead of writing outside the vector.
  Button& b = keys_.at(static_cast<size_t>(index));
  // Repeated reports of the same state, such as key repeat, set no flag, so a held key counts as
  // one press.
  if (down == b.held) return;
  (down ? b.wentDown : b.wentUp) = true;
  // The flags are left standing until takeFrame() collects them, so a press is still seen if the
  // key is up again by then.
  b.held = down;
}

void InputState::setFinger(int finger, Vector2 position, bool down) {
  Finger& f = fingers_.at(static_cast<size_t>(finger));
  // Stored before the early return below, because a finger that stays down and moves arrives here
  // with an unchanged down flag.
  f.position = position;
  if (down == f.held) return;
  (down ? f.wentDown : f.wentUp) = true;
  f.held = down;
}

void InputState::takeFrame() {
  const int64_t now = engine().time().frameCount;
  // Only the first read of a frame passes. Keys and fingers fed after it show up in the next
  // frame, so that all scripts of one frame see the same state whatever order they run in.
  if (frameTaken_ == now) return;
  frameTaken_ = now;
  for (Button& b : keys_) {
    // Hands the collected flags over and then clears them, so each press is reported in one frame.
    // A key pressed and released since the last take gives held false with both wentDown and
    // wentUp true.
    b.frame = {b.held, b.wentDown, b.wentUp};
    b.wentDown = b.wentUp = false;
  }
  // The pointer is finger 0 and mouse button 0.
  const PointerFrame& p = Pointer::of(engine()).frame();
  // Finger 0 and the Mouse0 key are overwritten from the pointer at each take. This must come
  // after the loop above, which would otherwise replace the Mouse0 frame with the key's own state,
  // and before the touches are built from the fingers.
  Finger& pointer = fingers_[0];
  pointer.position = p.position;
  pointer.held = p.held;
  pointer.wentDown = p.wentDown;
  pointer.wentUp = p.wentUp;
  keys_[kMouse0].frame = {p.held, p.wentDown, p.wentUp};

  // Touches are rebuilt from nothing for the new frame, so a span returned by touches() should not
  // be kept beyond the frame it was read in.
  touches_.clear();
  // With one take after each step, finger 1 pressed at (100, 100), kept still, moved to (110, 100)
  // and lifted there reports Began, Stationary, Moved with a delta of (10, 0), then Ended. Going
  // by finger number keeps the list ordered by finger id.
  for (int id = 0; id < kFingers; ++id) {
    Finger& f = fingers_[id];
    if (f.held || f.wentDown || f.wentUp) {
      Ref<Touch> t = make<Touch>();
      t->fingerId = id;
      t->position = f.position;
      // A finger that was not held at the last take has no earlier position to compare with; the
      // zero avoids reporting a jump from where it last lifted.
      t->deltaPosition = f.inFrame ? f.position - f.framePosition : Vector2(0, 0);
      // A finger that went down this frame has begun, even if it also lifted (it ends next
      // frame only when still held; otherwise the lift is reported now).
      if (f.wentDown && !(f.wentUp && !f.held))
        t->phase = TouchPhase::Began;
      else if (!f.held)
        t->phase = TouchPhase::Ended;
      else
        t->phase =
            f.inFrame && f.position != f.framePosition ? TouchPhase::Moved : TouchPhase::Stationary;
      touches_.push_back(std::move(t));
    }
    // Remembered for the next take, so these must follow the delta and phase above, which still
    // need the previous values.
    f.inFrame = f.held;
    f.framePosition = f.position;
    // Finger 0 needs no reset, since its flags are assigned from the pointer at the next take.
    if (id > 0) f.wentDown = f.wentUp = false;
  }
}

// The reference points into keys_, which keeps its size after construction, but the values behind
// it change with the next take. keyFrame() therefore returns a copy.
const ButtonFrame& InputState::key(int index) {
  takeFrame();
  return keys_.at(static_cast<size_t>(index)).frame;
}

// Mouse buttons are entries of the same table, so a held pointer counts as a key here; fingers 1
// to 9 do not.
bool InputState::anyKey() {
  takeFrame();
  return std::any_of(keys_.begin(), keys_.end(), [](const Button& b) { return b.frame.held; });
}

bool InputState::anyKeyDown() {
  takeFrame();
  return std::any_of(keys_.begin(), keys_.end(), [](const Button& b) { return b.frame.wentDown; });
}

std::span<const Ref<Touch>> InputState::touches() {
  takeFrame();
  return touches_;
}

void InputState::post(std::function<void()> fn) {
  posted_.push_back(std::move(fn));
}

// Calls the functions in posting order. Because post() appends to the other vector, a function
// that posts cannot disturb this loop. Swapping and clearing also lets both vectors keep their
// capacity from tick to tick.
void InputState::run() {
  // What a posted function posts runs at the next tick.
  running_.swap(posted_);
  for (auto& fn : running_) Engine::guarded(nullptr, "input", fn);
  running_.clear();
}

// ---- Input
// ----------------------------------------------------------------------------------------

namespace {

// Null only when no engine is running; otherwise the first read creates the InputState.
InputState* state() {
  Engine* e = Engine::current();
  return e ? &InputState::of(*e) : nullptr;
}

// Turns a failed lookup into an error that names the script call, so the index returned can be
// used in keys_ without another check.
int namedKey(const char* op, std::string_view name) {
  const int i = InputState::keyIndex(name);
  if (i < 0)
    throw std::invalid_argument(std::string("Input.") + op + ": no key named '" +
                                std::string(name) + "'");
  return i;
}

int codedKey(const char* op, KeyCode code) {
  const int i = InputState::keyIndex(code);
  if (i < 0)
    throw std::invalid_argument(std::string("Input.") + op + ": no key with code " +
                                std::to_string(static_cast<int32_t>(code)));
  return i;
}

// Works by offset, relying on the seven mouse entries lying side by side: button 2 gives 69 + 2 =
// 71.
int mouseKey(const char* op, int32_t button) {
  if (button < 0 || button > 6)
    throw std::invalid_argument(std::string("Input.") + op + ": no mouse button " +
                                std::to_string(button));
  return kMouse0 + button;
}

// Without an engine every button reads as released. Callers look up the index first, so an unknown
// key or button is an error even then.
ButtonFrame keyFrame(int index) {
  InputState* s = state();
  return s ? s->key(index) : ButtonFrame{};
}

}  // namespace

void Input::setPointer(Vector2 screenPos, bool pressed) {
  Pointer::of(running("setPointer")).setPointer(screenPos, pressed);
}

void Input::setMouseButton(int32_t button, bool down) {
  const int index = mouseKey("setMouseButton", button);
  if (button == 0) {
    Pointer& p = Pointer::of(running("setMouseButton"));
    // Button 0 belongs to the pointer, whose call takes position and press together; handing back
    // the injected position changes only the press.
    p.setPointer(p.injectedPosition(), down);
    return;
  }
  InputState::of(running("setMouseButton")).setKey(index, down);
}

void Input::setKey(std::string_view name, bool down) {
  const int index = namedKey("setKey", name);
  // Sends mouse names the same way as buttons, so "mouse 0" reaches the pointer instead of a key
  // state that takeFrame() would overwrite. "mouse 2" has index 71 and becomes button 2.
  if (index >= kMouse0) {
    setMouseButton(index - kMouse0, down);
    return;
  }
  InputState::of(running("setKey")).setKey(index, down);
}

void Input::setTouch(int32_t finger, Vector2 screenPos, bool down) {
  // Finger 0 is refused because takeFrame() replaces its state with the pointer's.
  if (finger < 1 || finger >= InputState::kFingers)
    throw std::invalid_argument("Input.setTouch: finger " + std::to_string(finger) +
                                " is not 1 to " + std::to_string(InputState::kFingers - 1) +
                                " (finger 0 is the pointer)");
  InputState::of(running("setTouch")).setFinger(finger, screenPos, down);
}

void Input::postPause(bool paused) {
  Engine& e = running("postPause");
  // Queued rather than applied at once, so the change happens at a fixed point of the tick. The
  // captured reference holds because the queue belongs to this engine's own InputState.
  InputState::of(e).post([&e, paused] { e.setPaused(paused); });
}

void Input::postFocus(bool focused) {
  Engine& e = running("postFocus");
  InputState::of(e).post([&e, focused] { e.setFocused(focused); });
}

Vector3 Input::mousePosition() {
  // Uses find(), so asking for the position does not create a Pointer; until one exists the answer
  // is the origin.
  Pointer* p = Pointer::find();
  return p ? Vector3(p->frame().position, 0) : Vector3(0, 0, 0);
}

bool Input::GetMouseButton(int32_t button) {
  return keyFrame(mouseKey("GetMouseButton", button)).held;
}
bool Input::GetMouseButtonDown(int32_t button) {
  return keyFrame(mouseKey("GetMouseButtonDown", button)).wentDown;
}
bool Input::GetMouseButtonUp(int32_t button) {
  return keyFrame(mouseKey("GetMouseButtonUp", button)).wentUp;
}
bool Input::GetKey(std::string_view name) {
  return keyFrame(namedKey("GetKey", name)).held;
}
bool Input::GetKeyDown(std::string_view name) {
  return keyFrame(namedKey("GetKeyDown", name)).wentDown;
}
bool Input::GetKeyUp(std::string_view name) {
  return keyFrame(namedKey("GetKeyUp", name)).wentUp;
}
// The lookup is told "GetKey" because scripts know the KeyCode overloads by that name, and the
// error text should match what they called.
bool Input::GetKeyCode(KeyCode code) {
  return keyFrame(codedKey("GetKey", code)).held;
}
bool Input::GetKeyCodeDown(KeyCode code) {
  return keyFrame(codedKey("GetKeyDown", code)).wentDown;
}
bool Input::GetKeyCodeUp(KeyCode code) {
  return keyFrame(codedKey("GetKeyUp", code)).wentUp;
}

bool Input::anyKey() {
  InputState* s = state();
  return s && s->anyKey();
}
bool Input::anyKeyDown() {
  InputState* s = state();
  return s && s->anyKeyDown();
}

int32_t Input::touchCount() {
  InputState* s = state();
  return s ? static_cast<int32_t>(s->touches().size()) : 0;
}

Ref<Touch> Input::GetTouch(int32_t index) {
  InputState* s = state();
  const auto touches = s ? s->touches() : std::span<const Ref<Touch>>{};
  // The sign is tested first, since a negative index would turn into a large size_t. Without an
  // engine the span is empty and every index throws.
  if (index < 0 || static_cast<size_t>(index) >= touches.size())
    throw std::invalid_argument("Input.GetTouch: no touch " + std::to_string(index) + " (" +
                                std::to_string(touches.size()) + " this frame)");
  // A copy, so that a script that keeps it sees this frame's values.
  const Touch& now = *touches[static_cast<size_t>(index)];
  Ref<Touch> t = make<Touch>();
  t->fingerId = now.fingerId;
  t->position = now.position;
  t->deltaPosition = now.deltaPosition;
  t->phase = now.phase;
  return t;
}

// Scripts call GetKey with a name or a KeyCode: the numeric overload comes first so that numbers
// pick it.
const ClassDesc& Input::staticClass() {
  // Only reading is described to scripts: the properties have no setter and the feeding calls are
  // not listed.
  static const ClassDesc d = ClassBuilder<Input>("Engine.Input", ClassRole::Static)
                                 .describe("The mouse, touches and keys of this frame.")
                                 .noDefault()
                                 .staticProperty<&Input::mousePosition, nullptr>("mousePosition")
                                 .staticProperty<&Input::anyKey, nullptr>("anyKey")
                                 .staticProperty<&Input::anyKeyDown, nullptr>("anyKeyDown")
                                 .staticProperty<&Input::touchCount, nullptr>("touchCount")
                                 .staticMethod<&Input::GetMouseButton>("GetMouseButton")
                                 .staticMethod<&Input::GetMouseButtonDown>("GetMouseButtonDown")
                                 .staticMethod<&Input::GetMouseButtonUp>("GetMouseButtonUp")
                                 .staticMethod<&Input::GetKeyCode>("GetKey")
                                 .staticMethod<&Input::GetKey>("GetKey")
                                 .staticMethod<&Input::GetKeyCodeDown>("GetKeyDown")
                                 .staticMethod<&Input::GetKeyDown>("GetKeyDown")
                                 .staticMethod<&Input::GetKeyCodeUp>("GetKeyUp")
                                 .staticMethod<&Input::GetKeyUp>("GetKeyUp")
                                 .staticMethod<&Input::GetTouch>("GetTouch")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Input);

}  // namespace platform::engine
