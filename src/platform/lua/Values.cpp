#include "platform/lua/Values.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/Math.h"
#include "platform/lua/Binding.h"
#include "platform/lua/Trampoline.h"

namespace platform::lua::detail {

using eng::Kind;

// The address is what counts, not the 0: toValueBox compares the pointer stored in a block with
// &kValueTag to tell these boxes from other userdata of the same size.
const char kValueTag = 0;

namespace {

// The slot of a value kind: its place in kKinds and in Binding::valueMeta.
constexpr int slotOf(Kind k) {
  return static_cast<int>(k) - static_cast<int>(kFirstValueKind);
}
constexpr Kind kindAt(int slot) {
  return static_cast<Kind>(slot + static_cast<int>(kFirstValueKind));
}

// --- what tells one kind from another ---

// Names are string views so that a look-up compares lengths before it compares characters.
struct Member {  // an instance member computed from the components
  std::string_view name;
  void (*push)(lua_State* L, const ValueBox& b);
};
struct Constant {  // a class-wide constant
  std::string_view name;
  float v[4];
};

// What arithmetic a kind has.
enum : unsigned {
  kScalable = 1,  // + and - of its own kind, * and / by a number, Lerp
  kVector = 2,    // unary minus, Distance, Dot
};
constexpr std::string_view kXy[] = {"x", "y"};
constexpr std::string_view kXyz[] = {"x", "y", "z"};
constexpr std::string_view kXyzw[] = {"x", "y", "z", "w"};
constexpr std::string_view kRgba[] = {"r", "g", "b", "a"};
constexpr std::string_view kRectFields[] = {"x", "y", "width", "height"};

// All that tells one value kind from another (the table kKinds below holds one a kind). Components
// past a kind's count start at 0 in every box, so a Vector2 box stored as a Vector3 gives z = 0,
// and arithmetic runs over all four.
struct KindDesc {
  std::span<const std::string_view> fields;  // the names of the components in use
  const char* format;                        // tostring, given all four components
  unsigned arithmetic;                       // kScalable, kVector
  std::span<const Member> members;           // read-only, computed from the components
  std::span<const Constant> constants;       // class-wide, made afresh on every read
  std::span<const luaL_Reg> functions;       // class-wide
};
constexpr const KindDesc& describe(Kind k);

// --- boxes and arguments ---

ValueBox* newBox(lua_State* L, Kind k) {
  auto* box = static_cast<ValueBox*>(lua_newuserdatauv(L, sizeof(ValueBox), 0));
  box->tag = &kValueTag;
  box->kind = k;
  // Lua does not clear the block. The zeros give a new Vector2 box a z of 0, which the loops over
  // four floats and the conversion to Vector3 depend on.
  box->v[0] = box->v[1] = box->v[2] = box->v[3] = 0;
  lua_rawgeti(L, LUA_REGISTRYINDEX, binding(L).valueMeta[slotOf(k)]);
  lua_setmetatable(L, -2);
  return box;
}

void pushFloats(lua_State* L, Kind k, float a, float b, float c = 0, float d = 0) {
  ValueBox* box = newBox(L, k);
  box->v[0] = a;
  box->v[1] = b;
  box->v[2] = c;
  box->v[3] = d;
}

// Tests the type before converting, because lua_tonumberx alone would accept a numeric string such
// as "5". A missing argument and an explicit nil both give absent.
float numberArg(lua_State* L, int idx, const char* what, float absent = 0) {
  const int type = lua_type(L, idx);
  if (type == LUA_TNONE || type == LUA_TNIL) return absent;
  if (type != LUA_TNUMBER)
    throw std::runtime_error(std::string(what) + ": expected number, got " + lua_typename(L, type));
  return static_cast<float>(lua_tonumberx(L, idx, nullptr));
}

// The kind has to match exactly; no Vector2 to Vector3 conversion happens here. The reference
// points into the userdata at idx, so that value must stay on the stack while it is used.
ValueBox& boxArg(lua_State* L, int idx, Kind k, const char* what) {
  ValueBox* box = toValueBox(L, idx);
  if (!box || box->kind != k)
    throw std::runtime_error(std::string(what) + ": expected " + valueKindName(k) + ", got " +
                             (box ? valueKindName(box->kind) : lua_typename(L, lua_type(L, idx))));
  return *box;
}

// The value a metamethod runs on (a script with the debug library can call one with anything).
ValueBox& selfBox(lua_State* L) {
  ValueBox* box = toValueBox(L, 1);
  if (!box)
    throw std::runtime_error(std::string("expected a value type, got ") +
                             lua_typename(L, lua_type(L, 1)));
  return *box;
}

// The kind a class-wide closure was made for (its first upvalue holds the slot).
Kind closureKind(lua_State* L) {
  return kindAt(static_cast<int>(lua_tointegerx(L, lua_upvalueindex(1), nullptr)));
}

// A string key at idx; nullopt for any other key (which reads as nil, as on a table).
std::optional<std::string_view> nameArg(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TSTRING) return std::nullopt;
  size_t n = 0;
  const char* s = lua_tolstring(L, idx, &n);
  return std::string_view(s, n);
}

bool isVector(Kind k) {
  return describe(k).arithmetic & kVector;
}
bool isScalable(Kind k) {
  return describe(k).arithmetic & kScalable;
}

float magnitudeOf(const ValueBox& b) {
  float s = 0;
  for (size_t i = 0; i < describe(b.kind).fields.size(); ++i) s += b.v[i] * b.v[i];
  return std::sqrt(s);
}

eng::Quaternion toQuat(const ValueBox& b) {
  return eng::Quaternion(b.v[3], b.v[0], b.v[1], b.v[2]);  // glm: w first
}
void pushQuat(lua_State* L, const eng::Quaternion& q) {
  pushFloats(L, Kind::Quaternion, q.x, q.y, q.z, q.w);
}
eng::Vector3 toVec3(const ValueBox& b) {
  return {b.v[0], b.v[1], b.v[2]};
}
eng::Rect toRect(const ValueBox& b) {
  return {b.v[0], b.v[1], b.v[2], b.v[3]};
}

// --- instance members computed from the components ---
//
// Each pushes the member of the value b (at index 1); valueIndex finds them by name.

void vectorMagnitude(lua_State* L, const ValueBox& b) {
  lua_pushnumber(L, magnitudeOf(b));
}
void vectorSqrMagnitude(lua_State* L, const ValueBox& b) {
  const float m = magnitudeOf(b);
  lua_pushnumber(L, m * m);
}
void vectorNormalized(lua_State* L, const ValueBox& b) {
  const float m = magnitudeOf(b);
  ValueBox* out = newBox(L, b.kind);
  for (int i = 0; i < 4; ++i) out->v[i] = m > 1e-5f ? b.v[i] / m : 0.0f;
}

void quaternionEulerAngles(lua_State* L, const ValueBox& b) {
  const eng::Vector3 e = eng::quaternionToEuler(toQuat(b));
  pushFloats(L, Kind::Vector3, e.x, e.y, e.z);
}

void rectXMin(lua_State* L, const ValueBox& b) {
  lua_pushnumber(L, toRect(b).xMin());
}
void rectYMin(lua_State* L, const ValueBox& b) {
  lua_pushnumber(L, toRect(b).yMin());
}
void rectXMax(lua_State* L, const ValueBox& b) {
  lua_pushnumber(L, toRect(b).xMax());
}
void rectYMax(lua_State* L, const ValueBox& b) {
  lua_pushnumber(L, toRect(b).yMax());
}
void rectCenter(lua_State* L, const ValueBox& b) {
  const eng::Vector2 c = toRect(b).center();
  pushFloats(L, Kind::Vector2, c.x, c.y);
}
void rectPosition(lua_State* L, const ValueBox& b) {
  pushFloats(L, Kind::Vector2, b.v[0], b.v[1]);
}
void rectSize(lua_State* L, const ValueBox& b) {
  pushFloats(L, Kind::Vector2, b.v[2], b.v[3]);
}

// r:Contains(point): whether a Vector2 (or the x and y of a Vector3) lies in the rectangle.
int rectContains(lua_State* L) {
  ValueBox& r = boxArg(L, 1, Kind::Rect, "Rect.Contains");
  ValueBox* p = toValueBox(L, 2);
  if (!p || (p->kind != Kind::Vector2 && p->kind != Kind::Vector3))
    throw std::runtime_error("Rect.Contains: argument 1: expected Vector2, got " +
                             std::string(lua_typename(L, lua_type(L, 2))));
  lua_pushboolean(L, toRect(r).contains({p->v[0], p->v[1]}));
  return 1;
}
void rectContainsMethod(lua_State* L, const ValueBox&) {
  lua_pushcfunction(L, trampoline<rectContains>);
}

constexpr Member kVectorMembers[] = {{"magnitude", vectorMagnitude},
                                     {"sqrMagnitude", vectorSqrMagnitude},
                                     {"normalized", vectorNormalized}};
constexpr Member kQuaternionMembers[] = {{"eulerAngles", quaternionEulerAngles}};
constexpr Member kRectMembers[] = {{"xMin", rectXMin},     {"yMin", rectYMin},
                                   {"xMax", rectXMax},     {"yMax", rectYMax},
                                   {"center", rectCenter}, {"position", rectPosition},
                                   {"size", rectSize},     {"Contains", rectContainsMethod}};

// --- class-wide functions ---

// The values at 1 and 2, of one kind that has the arithmetic `need`; else the error `otherwise`.
std::pair<const ValueBox*, const ValueBox*> twoOfOneKind(lua_State* L, unsigned need,
                                                         const char* otherwise) {
  const ValueBox* a = toValueBox(L, 1);
  const ValueBox* b = toValueBox(L, 2);
  if (!a || !b || a->kind != b->kind || !(describe(a->kind).arithmetic & need))
    throw std::runtime_error(otherwise);
  return {a, b};
}

int vectorDistance(lua_State* L) {
  const auto [a, b] = twoOfOneKind(L, kVector, "Distance: expected two vectors of one kind");
  float s = 0;
  for (int i = 0; i < 4; ++i) s += (a->v[i] - b->v[i]) * (a->v[i] - b->v[i]);
  lua_pushnumber(L, std::sqrt(s));
  return 1;
}

int vectorDot(lua_State* L) {
  const auto [a, b] = twoOfOneKind(L, kVector, "Dot: expected two vectors of one kind");
  float s = 0;
  for (int i = 0; i < 4; ++i) s += a->v[i] * b->v[i];
  lua_pushnumber(L, s);
  return 1;
}

// Lerp(a, b, t) of vectors and colours, t clamped to [0, 1].
int valueLerp(lua_State* L) {
  const auto [a, b] = twoOfOneKind(L, kScalable, "Lerp: expected two values of one kind");
  float t = numberArg(L, 3, "Lerp: argument 3");
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  ValueBox* out = newBox(L, a->kind);
  for (int i = 0; i < 4; ++i) out->v[i] = a->v[i] + (b->v[i] - a->v[i]) * t;
  return 1;
}

// right (1, 0, 0) crossed with up (0, 1, 0) gives z = 1 * 1 - 0 * 0 = 1, which is forward.
// Swapping the arguments flips the sign.
int vectorCross(lua_State* L) {
  ValueBox& a = boxArg(L, 1, Kind::Vector3, "Vector3.Cross: argument 1");
  ValueBox& b = boxArg(L, 2, Kind::Vector3, "Vector3.Cross: argument 2");
  pushFloats(L, Kind::Vector3, a.v[1] * b.v[2] - a.v[2] * b.v[1], a.v[2] * b.v[0] - a.v[0] * b.v[2],
             a.v[0] * b.v[1] - a.v[1] * b.v[0]);
  return 1;
}

// Quaternion.Euler(x, y, z) or Quaternion.Euler(vector3), in degrees.
int quaternionEuler(lua_State* L) {
  eng::Vector3 e;
  if (ValueBox* v = toValueBox(L, 1); v && v->kind == Kind::Vector3)
    e = toVec3(*v);
  else
    e = {numberArg(L, 1, "Quaternion.Euler: argument 1"),
         numberArg(L, 2, "Quaternion.Euler: argument 2"),
         numberArg(L, 3, "Quaternion.Euler: argument 3")};
  pushQuat(L, eng::eulerToQuaternion(e));
  return 1;
}

// Quaternion.AngleAxis(degrees, axis): a rotation about the axis (normalised; a zero axis gives
// the identity).
int quaternionAngleAxis(lua_State* L) {
  const float degrees = numberArg(L, 1, "Quaternion.AngleAxis: argument 1");
  const eng::Vector3 axis = toVec3(boxArg(L, 2, Kind::Vector3, "Quaternion.AngleAxis: argument 2"));
  const float len = glm::length(axis);
  pushQuat(L, len < 1e-6f ? eng::Quaternion(1, 0, 0, 0)
                          : glm::angleAxis(glm::radians(degrees), axis / len));
  return 1;
}

// Quaternion.LookRotation(forward [, up]): +z turned to forward, +y as close to up as it can be.
int quaternionLookRotation(lua_State* L) {
  const eng::Vector3 forward =
      toVec3(boxArg(L, 1, Kind::Vector3, "Quaternion.LookRotation: argument 1"));
  eng::Vector3 up{0, 1, 0};
  if (!lua_isnoneornil(L, 2))
    up = toVec3(boxArg(L, 2, Kind::Vector3, "Quaternion.LookRotation: argument 2"));
  const float len = glm::length(forward);
  if (len < 1e-6f) {
    pushQuat(L, eng::Quaternion(1, 0, 0, 0));
    return 1;
  }
  const eng::Vector3 f = forward / len;
  eng::Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f)
    r = glm::cross(std::abs(f.y) < 0.9f ? eng::Vector3(0, 1, 0) : eng::Vector3(1, 0, 0), f);
  r = glm::normalize(r);
  const eng::Vector3 u = glm::cross(f, r);
  pushQuat(L, glm::normalize(glm::quat_cast(glm::mat3(r, u, f))));
  return 1;
}

template <bool Spherical>
int quaternionInterpolate(lua_State* L) {
  const char* what = Spherical ? "Quaternion.Slerp" : "Quaternion.Lerp";
  const eng::Quaternion a = toQuat(boxArg(L, 1, Kind::Quaternion, what));
  eng::Quaternion b = toQuat(boxArg(L, 2, Kind::Quaternion, what));
  float t = numberArg(L, 3, what);
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  if (glm::dot(a, b) < 0) b = -b;  // the short way round
  pushQuat(L, Spherical
                  ? glm::normalize(glm::slerp(a, b, t))
                  : glm::normalize(eng::Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                                   a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)));
  return 1;
}

int quaternionInverse(lua_State* L) {
  pushQuat(L, glm::inverse(toQuat(boxArg(L, 1, Kind::Quaternion, "Quaternion.Inverse"))));
  return 1;
}

int quaternionDot(lua_State* L) {
  lua_pushnumber(L, glm::dot(toQuat(boxArg(L, 1, Kind::Quaternion, "Quaternion.Dot")),
                             toQuat(boxArg(L, 2, Kind::Quaternion, "Quaternion.Dot"))));
  return 1;
}

// The angle in degrees between two rotations.
int quaternionAngle(lua_State* L) {
  const float d = std::abs(glm::dot(toQuat(boxArg(L, 1, Kind::Quaternion, "Quaternion.Angle")),
                                    toQuat(boxArg(L, 2, Kind::Quaternion, "Quaternion.Angle"))));
  lua_pushnumber(L, d >= 1 - 1e-6f ? 0.0 : glm::degrees(2.0 * std::acos(std::min(d, 1.0f))));
  return 1;
}

constexpr luaL_Reg kVectorFunctions[] = {{"Distance", trampoline<vectorDistance>},
                                         {"Dot", trampoline<vectorDot>},
                                         {"Lerp", trampoline<valueLerp>}};
constexpr luaL_Reg kVector3Functions[] = {{"Distance", trampoline<vectorDistance>},
                                          {"Dot", trampoline<vectorDot>},
                                          {"Lerp", trampoline<valueLerp>},
                                          {"Cross", trampoline<vectorCross>}};
constexpr luaL_Reg kQuaternionFunctions[] = {{"Euler", trampoline<quaternionEuler>},
                                             {"AngleAxis", trampoline<quaternionAngleAxis>},
                                             {"LookRotation", trampoline<quaternionLookRotation>},
                                             {"Slerp", trampoline<quaternionInterpolate<true>>},
                                             {"Lerp", trampoline<quaternionInterpolate<false>>},
                                             {"Inverse", trampoline<quaternionInverse>},
                                             {"Dot", trampoline<quaternionDot>},
                                             {"Angle", trampoline<quaternionAngle>}};
constexpr luaL_Reg kColorFunctions[] = {{"Lerp", trampoline<valueLerp>}};

// --- class-wide constants ---

constexpr Constant kVector2Constants[] = {{"zero", {0, 0}},  {"one", {1, 1}},   {"up", {0, 1}},
                                          {"down", {0, -1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
constexpr Constant kVector3Constants[] = {
    {"zero", {0, 0, 0}},  {"one", {1, 1, 1}},   {"up", {0, 1, 0}},      {"down", {0, -1, 0}},
    {"left", {-1, 0, 0}}, {"right", {1, 0, 0}}, {"forward", {0, 0, 1}}, {"back", {0, 0, -1}}};
constexpr Constant kVector4Constants[] = {{"zero", {0, 0, 0, 0}}, {"one", {1, 1, 1, 1}}};
// Box order is x y z w, so the 1 is w.
constexpr Constant kQuaternionConstants[] = {{"identity", {0, 0, 0, 1}}};
// Alpha is written out in each entry, as the opaque default in construct plays no part here.
constexpr Constant kColorConstants[] = {
    {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.921568632f, 0.0156862754f, 1}},
    {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"clear", {0, 0, 0, 0}}};
constexpr Constant kRectConstants[] = {{"zero", {0, 0, 0, 0}}};

// --- the kinds ---

// In the order of eng::Kind from kFirstValueKind.
constexpr std::span<const Member> kNoMembers;
constexpr std::span<const luaL_Reg> kNoFunctions;

constexpr KindDesc kKinds[] = {
    {kXy, "(%.2f, %.2f)", kVector | kScalable, kVectorMembers, kVector2Constants, kVectorFunctions},
    {kXyz, "(%.2f, %.2f, %.2f)", kVector | kScalable, kVectorMembers, kVector3Constants,
     kVector3Functions},
    {kXyzw, "(%.2f, %.2f, %.2f, %.2f)", kVector | kScalable, kVectorMembers, kVector4Constants,
     kVectorFunctions},
    {kXyzw, "(%.2f, %.2f, %.2f, %.2f)", 0, kQuaternionMembers, kQuaternionConstants,
     kQuaternionFunctions},
    {kRgba, "RGBA(%.3f, %.3f, %.3f, %.3f)", kScalable, kNoMembers, kColorConstants,
     kColorFunctions},
    {kRectFields, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", 0, kRectMembers, kRectConstants,
     kNoFunctions},
};
static_assert(std::size(kKinds) == kValueKinds, "one description a value kind");

constexpr const KindDesc& describe(Kind k) {
  return kKinds[slotOf(k)];
}

// Host storage of every kind holds its components as consecutive floats in the order of
// ValueBox::v (a quaternion too: glm keeps w last, though its constructor takes it first), so
// reading storage and writing it are both one copy of the kind's components. Checked for each
// kind: its size is its components and its last component ends it.
template <class T>
constexpr bool storedAsComponents(Kind k, size_t lastOffset) {
  return std::is_trivially_copyable_v<T> &&
         sizeof(T) == describe(k).fields.size() * sizeof(float) &&
         lastOffset + sizeof(float) == sizeof(T);
}
static_assert(storedAsComponents<eng::Vector2>(Kind::Vector2, offsetof(eng::Vector2, y)));
static_assert(storedAsComponents<eng::Vector3>(Kind::Vector3, offsetof(eng::Vector3, z)));
static_assert(storedAsComponents<eng::Vector4>(Kind::Vector4, offsetof(eng::Vector4, w)));
static_assert(storedAsComponents<eng::Quaternion>(Kind::Quaternion, offsetof(eng::Quaternion, w)));
static_assert(storedAsComponents<eng::Color>(Kind::Color, offsetof(eng::Color, a)));
static_assert(storedAsComponents<eng::Rect>(Kind::Rect, offsetof(eng::Rect, height)));

// Copies n components (2, 3 or 4), each count a copy of fixed size that compiles to a few moves.
void copyComponents(void* to, const void* from, size_t n) {
  if (n == 2)
    std::memcpy(to, from, 2 * sizeof(float));
  else if (n == 3)
    std::memcpy(to, from, 3 * sizeof(float));
  else
    std::memcpy(to, from, 4 * sizeof(float));
}

// The component index of a field name, or -1.
int componentOf(const KindDesc& d, std::string_view name) {
  for (size_t i = 0; i < d.fields.size(); ++i)
    if (name == d.fields[i]) return static_cast<int>(i);
  return -1;
}

template <class Row>
const Row* find(std::span<const Row> rows, std::string_view name) {
  for (const Row& row : rows)
    if (name == row.name) return &row;
  return nullptr;
}

// --- metamethods of the values ---

// Components first: they are what scripts read most.
int valueIndex(lua_State* L) {
  ValueBox& b = selfBox(L);
  const std::optional<std::string_view> key = nameArg(L, 2);
  if (!key) {
    lua_pushnil(L);
    return 1;
  }
  const KindDesc& d = describe(b.kind);
  if (const int c = componentOf(d, *key); c >= 0) {
    lua_pushnumber(L, b.v[c]);
    return 1;
  }
  if (const Member* m = find(d.members, *key)) {
    m->push(L, b);
    return 1;
  }
  throw std::runtime_error(std::string(valueKindName(b.kind)) + " has no member '" +
                           std::string(*key) + "'");
}

// Only components can be written, and only with numbers (nil writes 0).
int valueNewIndex(lua_State* L) {
  ValueBox& b = selfBox(L);
  std::string_view key = "?";  // v[1] = 2: a key that is no name
  if (lua_type(L, 2) == LUA_TSTRING) {
    size_t n = 0;
    const char* s = lua_tolstring(L, 2, &n);
    key = std::string_view(s, n);
  }
  const int c = componentOf(describe(b.kind), key);
  if (c < 0)
    throw std::runtime_error(std::string(valueKindName(b.kind)) + " has no field '" +
                             std::string(key) + "'");
  // The message is built only when the value is not a number.
  int isNumber = 0;
  const lua_Number v = lua_tonumberx(L, 3, &isNumber);
  if (isNumber && lua_type(L, 3) == LUA_TNUMBER) {
    b.v[c] = static_cast<float>(v);
    return 0;
  }
  const std::string what = std::string(valueKindName(b.kind)) + "." + std::string(key);
  b.v[c] = numberArg(L, 3, what.c_str());
  return 0;
}

// Being noreturn, it lets the operators use their operands right after the check. A typical
// message is "Vector3 + number is not defined".
[[noreturn]] void undefined(lua_State* L, const char* op) {
  auto name = [L](int i) -> std::string {
    if (ValueBox* b = toValueBox(L, i)) return valueKindName(b->kind);
    return lua_typename(L, lua_type(L, i));
  };
  throw std::runtime_error(name(1) + " " + op + " " + name(2) + " is not defined");
}

template <bool Subtract>
int valueAddSub(lua_State* L) {
  ValueBox* a = toValueBox(L, 1);
  ValueBox* b = toValueBox(L, 2);
  if (!a || !b || a->kind != b->kind || !isScalable(a->kind)) undefined(L, Subtract ? "-" : "+");
  ValueBox* out = newBox(L, a->kind);
  for (int i = 0; i < 4; ++i) out->v[i] = Subtract ? a->v[i] - b->v[i] : a->v[i] + b->v[i];
  return 1;
}

// Floats the kind does not use turn from 0 into -0, which valueEq still finds equal to 0.
int valueUnm(lua_State* L) {
  ValueBox& a = selfBox(L);
  if (!isVector(a.kind))
    throw std::runtime_error("-" + std::string(valueKindName(a.kind)) + " is not defined");
  ValueBox* out = newBox(L, a.kind);
  for (int i = 0; i < 4; ++i) out->v[i] = -a.v[i];
  return 1;
}

// Colour * colour by components, rotation * rotation, rotation * Vector3, and a scalable value
// times a number on either side.
int valueMul(lua_State* L) {
  ValueBox* a = toValueBox(L, 1);
  ValueBox* b = toValueBox(L, 2);
  if (a && b) {
    if (a->kind == Kind::Color && b->kind == Kind::Color) {
      ValueBox* out = newBox(L, Kind::Color);
      for (int i = 0; i < 4; ++i) out->v[i] = a->v[i] * b->v[i];
      return 1;
    }
    if (a->kind == Kind::Quaternion && b->kind == Kind::Quaternion) {
      pushQuat(L, toQuat(*a) * toQuat(*b));
      return 1;
    }
    if (a->kind == Kind::Quaternion && b->kind == Kind::Vector3) {
      const eng::Vector3 r = toQuat(*a) * toVec3(*b);
      pushFloats(L, Kind::Vector3, r.x, r.y, r.z);
      return 1;
    }
    undefined(L, "*");
  }
  ValueBox* box = a ? a : b;
  const int numberIdx = a ? 2 : 1;
  if (!box || !isScalable(box->kind) || lua_type(L, numberIdx) != LUA_TNUMBER) undefined(L, "*");
  const float s = static_cast<float>(lua_tonumberx(L, numberIdx, nullptr));
  ValueBox* out = newBox(L, box->kind);
  for (int i = 0; i < 4; ++i) out->v[i] = box->v[i] * s;
  return 1;
}

int valueDiv(lua_State* L) {
  ValueBox* a = toValueBox(L, 1);
  if (!a || !isScalable(a->kind) || lua_type(L, 2) != LUA_TNUMBER) undefined(L, "/");
  const float s = static_cast<float>(lua_tonumberx(L, 2, nullptr));
  ValueBox* out = newBox(L, a->kind);
  for (int i = 0; i < 4; ++i) out->v[i] = a->v[i] / s;
  return 1;
}

// Compares floats exactly, without a tolerance, and different kinds are unequal rather than an
// error. As table keys two equal values stay distinct, because Lua does not consult __eq there.
int valueEq(lua_State* L) {
  ValueBox* a = toValueBox(L, 1);
  ValueBox* b = toValueBox(L, 2);
  bool eq = a && b && a->kind == b->kind;
  for (int i = 0; eq && i < 4; ++i) eq = a->v[i] == b->v[i];
  lua_pushboolean(L, eq);
  return 1;
}

int valueToString(lua_State* L) {
  ValueBox& b = selfBox(L);
  char text[160];
  std::snprintf(text, sizeof text, describe(b.kind).format, b.v[0], b.v[1], b.v[2], b.v[3]);
  lua_pushstring(L, text);
  return 1;
}

constexpr luaL_Reg kValueMeta[] = {
    {"__index", trampoline<valueIndex>},       {"__newindex", trampoline<valueNewIndex>},
    {"__add", trampoline<valueAddSub<false>>}, {"__sub", trampoline<valueAddSub<true>>},
    {"__unm", trampoline<valueUnm>},           {"__mul", trampoline<valueMul>},
    {"__div", trampoline<valueDiv>},           {"__eq", trampoline<valueEq>},
    {"__tostring", trampoline<valueToString>}, {nullptr, nullptr}};

// --- metamethods of the class tables (Host.Engine.Vector3 ...) ---

// Vector3(x, y, z): left-out components are 0, but a colour's alpha is 1 and Quaternion() is the
// identity.
int construct(lua_State* L) {
  const Kind k = closureKind(L);
  const float lastDefault = k == Kind::Color ? 1.0f : 0.0f;
  const int n = static_cast<int>(describe(k).fields.size());
  float v[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const int type = lua_type(L, i + 2);
    if (type == LUA_TNUMBER) {
      v[i] = static_cast<float>(lua_tonumberx(L, i + 2, nullptr));
    } else if (type == LUA_TNONE || type == LUA_TNIL) {
      v[i] = i == 3 ? lastDefault : 0.0f;
    } else {  // the message is built only for a bad argument
      const std::string arg = std::string(valueKindName(k)) + ": argument " + std::to_string(i + 1);
      v[i] = numberArg(L, i + 2, arg.c_str());
    }
  }
  if (k == Kind::Quaternion && lua_isnoneornil(L, 2)) v[3] = 1;
  pushFloats(L, k, v[0], v[1], v[2], v[3]);
  return 1;
}

// Constants before functions; nothing can be written.
int classIndex(lua_State* L) {
  const Kind k = closureKind(L);
  const std::optional<std::string_view> key = nameArg(L, 2);
  if (!key) {
    lua_pushnil(L);
    return 1;
  }
  const KindDesc& d = describe(k);
  if (const Constant* c = find(d.constants, *key)) {
    pushFloats(L, k, c->v[0], c->v[1], c->v[2], c->v[3]);
    return 1;
  }
  if (const luaL_Reg* f = find(d.functions, *key)) {
    lua_pushcfunction(L, f->func);
    return 1;
  }
  throw std::runtime_error("Engine." + std::string(valueKindName(k)) + " has no member '" +
                           std::string(*key) + "'");
}

int classNewIndex(lua_State* L) {
  throw std::runtime_error("Engine." + std::string(valueKindName(closureKind(L))) +
                           " is read-only");
}

constexpr luaL_Reg kClassMeta[] = {{"__call", trampoline<construct>},
                                   {"__index", trampoline<classIndex>},
                                   {"__newindex", trampoline<classNewIndex>},
                                   {nullptr, nullptr}};

}  // namespace

const char* valueKindName(Kind k) {
  return eng::kindName(k);
}

void pushValueType(lua_State* L, Kind k, const void* src) {
  ValueBox* box = newBox(L, k);
  copyComponents(box->v, src, describe(k).fields.size());
}

bool valueKindsConvert(Kind from, Kind to) {
  // Going from Vector3 to Vector2 drops z: (1, 2, 3) is stored as (1, 2).
  return from == to || (from == Kind::Vector2 && to == Kind::Vector3) ||
         (from == Kind::Vector3 && to == Kind::Vector2);
}

bool storeValueType(const ValueBox& box, Kind k, void* dst) {
  if (!valueKindsConvert(box.kind, k)) return false;
  copyComponents(dst, box.v, describe(k).fields.size());
  return true;
}

void installValueTypes(lua_State* L, int engineIdx) {
  engineIdx = lua_absindex(L, engineIdx);
  Binding& b = binding(L);
  for (int slot = 0; slot < kValueKinds; ++slot) {
    const Kind k = kindAt(slot);
    lua_createtable(L, 0, 10);
    luaL_setfuncs(L, kValueMeta, 0);
    lua_pushstring(L, valueKindName(k));
    lua_setfield(L, -2, "__name");
    b.valueMeta[slot] = luaL_ref(L, LUA_REGISTRYINDEX);

    // Host.Engine.Vector3: calling constructs, reading gives constants and functions.
    lua_newtable(L);
    lua_createtable(L, 0, 3);
    lua_pushinteger(L, slot);
    luaL_setfuncs(L, kClassMeta, 1);
    lua_setmetatable(L, -2);
    lua_setfield(L, engineIdx, valueKindName(k));
  }
}

}  // namespace platform::lua::detail
