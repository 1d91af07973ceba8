#include "platform/lua/Values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/Math.h"
#include "platform/lua/Binding.h"
#include "platform/lua/Trampoline.h"

namespace platform::lua::detail {

using eng::Kind;

const char kValueTag = 0;

namespace {

constexpr int kKinds = 6;
int slotOf(Kind k) {
  return static_cast<int>(k) - static_cast<int>(Kind::Vector2);
}
Kind kindAt(int slot) {
  return static_cast<Kind>(slot + static_cast<int>(Kind::Vector2));
}

int componentCount(Kind k) {
  switch (k) {
    case Kind::Vector2:
      return 2;
    case Kind::Vector3:
      return 3;
    default:
      return 4;
  }
}

// The component index of a field name, or -1.
int componentOf(Kind k, std::string_view name) {
  static constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
  static constexpr const char* kRgba[] = {"r", "g", "b", "a"};
  static constexpr const char* kRect[] = {"x", "y", "width", "height"};
  const char* const* names = k == Kind::Color ? kRgba : k == Kind::Rect ? kRect : kXyzw;
  for (int i = 0; i < componentCount(k); ++i)
    if (name == names[i]) return i;
  return -1;
}

bool isVector(Kind k) {
  return k == Kind::Vector2 || k == Kind::Vector3 || k == Kind::Vector4;
}

ValueBox* newBox(lua_State* L, Kind k) {
  auto* box = static_cast<ValueBox*>(lua_newuserdatauv(L, sizeof(ValueBox), 0));
  box->tag = &kValueTag;
  box->kind = k;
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

float numberArg(lua_State* L, int idx, const char* what, float absent = 0) {
  const int type = lua_type(L, idx);
  if (type == LUA_TNONE || type == LUA_TNIL) return absent;
  if (type != LUA_TNUMBER)
    throw std::runtime_error(std::string(what) + ": expected number, got " + lua_typename(L, type));
  return static_cast<float>(lua_tonumberx(L, idx, nullptr));
}

ValueBox& boxArg(lua_State* L, int idx, Kind k, const char* what) {
  ValueBox* box = toValueBox(L, idx);
  if (!box || box->kind != k)
    throw std::runtime_error(std::string(what) + ": expected " + valueKindName(k) + ", got " +
                             (box ? valueKindName(box->kind) : lua_typename(L, lua_type(L, idx))));
  return *box;
}

float magnitudeOf(const ValueBox& b) {
  float s = 0;
  for (int i = 0; i < componentCount(b.kind); ++i) s += b.v[i] * b.v[i];
  return std::sqrt(s);
}

eng::Quaternion toQuat(const ValueBox& b) {
  return eng::Quaternion(b.v[3], b.v[0], b.v[1], b.v[2]);  // glm: w first
}
void pushQuat(lua_State* L, const eng::Quaternion& q) {
  pushFloats(L, Kind::Quaternion, q.x, q.y, q.z, q.w);
}

// The value a metamethod runs on (a script with the debug library can call one with anything).
ValueBox& selfBox(lua_State* L) {
  ValueBox* box = toValueBox(L, 1);
  if (!box)
    throw std::runtime_error(std::string("expected a value type, got ") +
                             lua_typename(L, lua_type(L, 1)));
  return *box;
}

// --- instance members ---

int rectContains(lua_State* L) {
  ValueBox& r = boxArg(L, 1, Kind::Rect, "Rect.Contains");
  ValueBox* p = toValueBox(L, 2);
  if (!p || (p->kind != Kind::Vector2 && p->kind != Kind::Vector3))
    throw std::runtime_error("Rect.Contains: argument 1: expected Vector2, got " +
                             std::string(lua_typename(L, lua_type(L, 2))));
  eng::Rect rect{r.v[0], r.v[1], r.v[2], r.v[3]};
  lua_pushboolean(L, rect.contains({p->v[0], p->v[1]}));
  return 1;
}

int valueIndex(lua_State* L) {
  ValueBox& b = selfBox(L);
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  size_t n = 0;
  const char* s = lua_tolstring(L, 2, &n);
  const std::string_view key(s, n);
  if (const int c = componentOf(b.kind, key); c >= 0) {
    lua_pushnumber(L, b.v[c]);
    return 1;
  }
  if (isVector(b.kind)) {
    const float m = magnitudeOf(b);
    if (key == "magnitude") {
      lua_pushnumber(L, m);
      return 1;
    }
    if (key == "sqrMagnitude") {
      lua_pushnumber(L, m * m);
      return 1;
    }
    if (key == "normalized") {
      ValueBox* out = newBox(L, b.kind);
      for (int i = 0; i < 4; ++i) out->v[i] = m > 1e-5f ? b.v[i] / m : 0.0f;
      return 1;
    }
  } else if (b.kind == Kind::Quaternion) {
    if (key == "eulerAngles") {
      const eng::Vector3 e = eng::quaternionToEuler(toQuat(b));
      pushFloats(L, Kind::Vector3, e.x, e.y, e.z);
      return 1;
    }
  } else if (b.kind == Kind::Rect) {
    const eng::Rect r{b.v[0], b.v[1], b.v[2], b.v[3]};
    if (key == "xMin" || key == "yMin" || key == "xMax" || key == "yMax") {
      lua_pushnumber(L, key == "xMin"   ? r.xMin()
                        : key == "yMin" ? r.yMin()
                        : key == "xMax" ? r.xMax()
                                        : r.yMax());
      return 1;
    }
    if (key == "center") {
      pushFloats(L, Kind::Vector2, r.center().x, r.center().y);
      return 1;
    }
    if (key == "position" || key == "size") {
      if (key == "position")
        pushFloats(L, Kind::Vector2, r.x, r.y);
      else
        pushFloats(L, Kind::Vector2, r.width, r.height);
      return 1;
    }
    if (key == "Contains") {
      lua_pushcfunction(L, trampoline<rectContains>);
      return 1;
    }
  }
  throw std::runtime_error(std::string(valueKindName(b.kind)) + " has no member '" +
                           std::string(key) + "'");
}

int valueNewIndex(lua_State* L) {
  ValueBox& b = selfBox(L);
  size_t n = 0;
  const char* s = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &n) : "?";
  const std::string_view key(s, n);
  const int c = componentOf(b.kind, key);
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
  if (!a || !b || a->kind != b->kind || a->kind == Kind::Quaternion || a->kind == Kind::Rect)
    undefined(L, Subtract ? "-" : "+");
  ValueBox* out = newBox(L, a->kind);
  for (int i = 0; i < 4; ++i) out->v[i] = Subtract ? a->v[i] - b->v[i] : a->v[i] + b->v[i];
  return 1;
}

int valueUnm(lua_State* L) {
  ValueBox& a = selfBox(L);
  if (!isVector(a.kind))
    throw std::runtime_error("-" + std::string(valueKindName(a.kind)) + " is not defined");
  ValueBox* out = newBox(L, a.kind);
  for (int i = 0; i < 4; ++i) out->v[i] = -a.v[i];
  return 1;
}

bool scalable(Kind k) {
  return isVector(k) || k == Kind::Color;
}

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
      const eng::Vector3 r = toQuat(*a) * eng::Vector3(b->v[0], b->v[1], b->v[2]);
      pushFloats(L, Kind::Vector3, r.x, r.y, r.z);
      return 1;
    }
    undefined(L, "*");
  }
  ValueBox* box = a ? a : b;
  const int numberIdx = a ? 2 : 1;
  if (!box || !scalable(box->kind) || lua_type(L, numberIdx) != LUA_TNUMBER) undefined(L, "*");
  const float s = static_cast<float>(lua_tonumberx(L, numberIdx, nullptr));
  ValueBox* out = newBox(L, box->kind);
  for (int i = 0; i < 4; ++i) out->v[i] = box->v[i] * s;
  return 1;
}

int valueDiv(lua_State* L) {
  ValueBox* a = toValueBox(L, 1);
  if (!a || !scalable(a->kind) || lua_type(L, 2) != LUA_TNUMBER) undefined(L, "/");
  const float s = static_cast<float>(lua_tonumberx(L, 2, nullptr));
  ValueBox* out = newBox(L, a->kind);
  for (int i = 0; i < 4; ++i) out->v[i] = a->v[i] / s;
  return 1;
}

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
  switch (b.kind) {
    case Kind::Vector2:
      std::snprintf(text, sizeof text, "(%.2f, %.2f)", b.v[0], b.v[1]);
      break;
    case Kind::Vector3:
      std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", b.v[0], b.v[1], b.v[2]);
      break;
    case Kind::Color:
      std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", b.v[0], b.v[1], b.v[2],
                    b.v[3]);
      break;
    case Kind::Rect:
      std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", b.v[0], b.v[1],
                    b.v[2], b.v[3]);
      break;
    default:
      std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f, %.2f)", b.v[0], b.v[1], b.v[2], b.v[3]);
      break;
  }
  lua_pushstring(L, text);
  return 1;
}

// --- constructor tables ---

int construct(lua_State* L) {
  const Kind k = kindAt(static_cast<int>(lua_tointegerx(L, lua_upvalueindex(1), nullptr)));
  // Colours default to opaque; everything else to zero.
  const float lastDefault = k == Kind::Color ? 1.0f : 0.0f;
  const int n = componentCount(k);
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
  if (k == Kind::Quaternion && lua_isnoneornil(L, 2)) v[3] = 1;  // Quaternion() is the identity
  pushFloats(L, k, v[0], v[1], v[2], v[3]);
  return 1;
}

int vectorDistance(lua_State* L) {
  ValueBox* a = toValueBox(L, 1);
  ValueBox* b = toValueBox(L, 2);
  if (!a || !b || a->kind != b->kind || !isVector(a->kind))
    throw std::runtime_error("Distance: expected two vectors of one kind");
  float s = 0;
  for (int i = 0; i < 4; ++i) s += (a->v[i] - b->v[i]) * (a->v[i] - b->v[i]);
  lua_pushnumber(L, std::sqrt(s));
  return 1;
}

int vectorDot(lua_State* L) {
  ValueBox* a = toValueBox(L, 1);
  ValueBox* b = toValueBox(L, 2);
  if (!a || !b || a->kind != b->kind || !isVector(a->kind))
    throw std::runtime_error("Dot: expected two vectors of one kind");
  float s = 0;
  for (int i = 0; i < 4; ++i) s += a->v[i] * b->v[i];
  lua_pushnumber(L, s);
  return 1;
}

int vectorLerp(lua_State* L) {
  ValueBox* a = toValueBox(L, 1);
  ValueBox* b = toValueBox(L, 2);
  if (!a || !b || a->kind != b->kind || !scalable(a->kind))
    throw std::runtime_error("Lerp: expected two values of one kind");
  float t = numberArg(L, 3, "Lerp: argument 3");
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  ValueBox* out = newBox(L, a->kind);
  for (int i = 0; i < 4; ++i) out->v[i] = a->v[i] + (b->v[i] - a->v[i]) * t;
  return 1;
}

int vectorCross(lua_State* L) {
  ValueBox& a = boxArg(L, 1, Kind::Vector3, "Vector3.Cross: argument 1");
  ValueBox& b = boxArg(L, 2, Kind::Vector3, "Vector3.Cross: argument 2");
  pushFloats(L, Kind::Vector3, a.v[1] * b.v[2] - a.v[2] * b.v[1], a.v[2] * b.v[0] - a.v[0] * b.v[2],
             a.v[0] * b.v[1] - a.v[1] * b.v[0]);
  return 1;
}

int quaternionEuler(lua_State* L) {
  eng::Vector3 e;
  if (ValueBox* v = toValueBox(L, 1); v && v->kind == Kind::Vector3)
    e = {v->v[0], v->v[1], v->v[2]};
  else
    e = {numberArg(L, 1, "Quaternion.Euler: argument 1"),
         numberArg(L, 2, "Quaternion.Euler: argument 2"),
         numberArg(L, 3, "Quaternion.Euler: argument 3")};
  pushQuat(L, eng::eulerToQuaternion(e));
  return 1;
}

ValueBox& vector3Arg(lua_State* L, int idx, const char* what) {
  return boxArg(L, idx, Kind::Vector3, what);
}
eng::Vector3 toVec3(const ValueBox& b) {
  return {b.v[0], b.v[1], b.v[2]};
}

// Quaternion.AngleAxis(degrees, axis): a rotation about the axis (normalised; a zero axis gives
// the identity).
int quaternionAngleAxis(lua_State* L) {
  const float degrees = numberArg(L, 1, "Quaternion.AngleAxis: argument 1");
  const eng::Vector3 axis = toVec3(vector3Arg(L, 2, "Quaternion.AngleAxis: argument 2"));
  const float len = glm::length(axis);
  pushQuat(L, len < 1e-6f ? eng::Quaternion(1, 0, 0, 0)
                          : glm::angleAxis(glm::radians(degrees), axis / len));
  return 1;
}

// Quaternion.LookRotation(forward [, up]): +z turned to forward, +y as close to up as it can be.
int quaternionLookRotation(lua_State* L) {
  const eng::Vector3 forward = toVec3(vector3Arg(L, 1, "Quaternion.LookRotation: argument 1"));
  eng::Vector3 up{0, 1, 0};
  if (!lua_isnoneornil(L, 2)) up = toVec3(vector3Arg(L, 2, "Quaternion.LookRotation: argument 2"));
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

struct Constant {
  const char* name;
  float v[4];
};
constexpr Constant kVector2Constants[] = {{"zero", {0, 0}},  {"one", {1, 1}},   {"up", {0, 1}},
                                          {"down", {0, -1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
constexpr Constant kVector3Constants[] = {
    {"zero", {0, 0, 0}},  {"one", {1, 1, 1}},   {"up", {0, 1, 0}},      {"down", {0, -1, 0}},
    {"left", {-1, 0, 0}}, {"right", {1, 0, 0}}, {"forward", {0, 0, 1}}, {"back", {0, 0, -1}}};
constexpr Constant kVector4Constants[] = {{"zero", {0, 0, 0, 0}}, {"one", {1, 1, 1, 1}}};
constexpr Constant kQuaternionConstants[] = {{"identity", {0, 0, 0, 1}}};
constexpr Constant kColorConstants[] = {
    {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.921568632f, 0.0156862754f, 1}},
    {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"clear", {0, 0, 0, 0}}};
constexpr Constant kRectConstants[] = {{"zero", {0, 0, 0, 0}}};

std::span<const Constant> constantsOf(Kind k) {
  switch (k) {
    case Kind::Vector2:
      return kVector2Constants;
    case Kind::Vector3:
      return kVector3Constants;
    case Kind::Vector4:
      return kVector4Constants;
    case Kind::Quaternion:
      return kQuaternionConstants;
    case Kind::Color:
      return kColorConstants;
    default:
      return kRectConstants;
  }
}

// Class-wide members: constants are made afresh on every read, so that no script can change them.
int staticIndex(lua_State* L) {
  const Kind k = kindAt(static_cast<int>(lua_tointegerx(L, lua_upvalueindex(1), nullptr)));
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  size_t n = 0;
  const char* s = lua_tolstring(L, 2, &n);
  const std::string_view key(s, n);
  for (const Constant& c : constantsOf(k)) {
    if (key == c.name) {
      pushFloats(L, k, c.v[0], c.v[1], c.v[2], c.v[3]);
      return 1;
    }
  }
  lua_CFunction fn = nullptr;
  if (isVector(k) && key == "Distance") fn = trampoline<vectorDistance>;
  if (isVector(k) && key == "Dot") fn = trampoline<vectorDot>;
  if (scalable(k) && key == "Lerp") fn = trampoline<vectorLerp>;
  if (k == Kind::Vector3 && key == "Cross") fn = trampoline<vectorCross>;
  if (k == Kind::Quaternion) {
    static constexpr struct {
      std::string_view name;
      lua_CFunction fn;
    } kQuaternionHelpers[] = {{"Euler", trampoline<quaternionEuler>},
                              {"AngleAxis", trampoline<quaternionAngleAxis>},
                              {"LookRotation", trampoline<quaternionLookRotation>},
                              {"Slerp", trampoline<quaternionInterpolate<true>>},
                              {"Lerp", trampoline<quaternionInterpolate<false>>},
                              {"Inverse", trampoline<quaternionInverse>},
                              {"Dot", trampoline<quaternionDot>},
                              {"Angle", trampoline<quaternionAngle>}};
    for (const auto& h : kQuaternionHelpers)
      if (key == h.name) fn = h.fn;
  }
  if (!fn)
    throw std::runtime_error("Engine." + std::string(valueKindName(k)) + " has no member '" +
                             std::string(key) + "'");
  lua_pushcfunction(L, fn);
  return 1;
}

int staticNewIndex(lua_State* L) {
  const Kind k = kindAt(static_cast<int>(lua_tointegerx(L, lua_upvalueindex(1), nullptr)));
  throw std::runtime_error("Engine." + std::string(valueKindName(k)) + " is read-only");
}

}  // namespace

const char* valueKindName(Kind k) {
  return eng::kindName(k);
}

void pushValueType(lua_State* L, Kind k, const void* src) {
  ValueBox* box = newBox(L, k);
  switch (k) {
    case Kind::Vector2: {
      const auto& v = *static_cast<const eng::Vector2*>(src);
      box->v[0] = v.x;
      box->v[1] = v.y;
      break;
    }
    case Kind::Vector3: {
      const auto& v = *static_cast<const eng::Vector3*>(src);
      box->v[0] = v.x;
      box->v[1] = v.y;
      box->v[2] = v.z;
      break;
    }
    case Kind::Vector4: {
      const auto& v = *static_cast<const eng::Vector4*>(src);
      box->v[0] = v.x;
      box->v[1] = v.y;
      box->v[2] = v.z;
      box->v[3] = v.w;
      break;
    }
    case Kind::Quaternion: {
      const auto& q = *static_cast<const eng::Quaternion*>(src);
      box->v[0] = q.x;
      box->v[1] = q.y;
      box->v[2] = q.z;
      box->v[3] = q.w;
      break;
    }
    case Kind::Color: {
      const auto& c = *static_cast<const eng::Color*>(src);
      box->v[0] = c.r;
      box->v[1] = c.g;
      box->v[2] = c.b;
      box->v[3] = c.a;
      break;
    }
    case Kind::Rect: {
      const auto& r = *static_cast<const eng::Rect*>(src);
      box->v[0] = r.x;
      box->v[1] = r.y;
      box->v[2] = r.width;
      box->v[3] = r.height;
      break;
    }
    default:
      break;
  }
}

bool valueKindsConvert(Kind from, Kind to) {
  return from == to || (from == Kind::Vector2 && to == Kind::Vector3) ||
         (from == Kind::Vector3 && to == Kind::Vector2);
}

bool storeValueType(const ValueBox& box, Kind k, void* dst) {
  if (!valueKindsConvert(box.kind, k)) return false;
  const float* v = box.v;
  switch (k) {
    case Kind::Vector2:
      *static_cast<eng::Vector2*>(dst) = {v[0], v[1]};
      return true;
    case Kind::Vector3:  // from a Vector2, z is 0 (v[2] of a Vector2 box is 0)
      *static_cast<eng::Vector3*>(dst) = {v[0], v[1], v[2]};
      return true;
    case Kind::Vector4:
      *static_cast<eng::Vector4*>(dst) = {v[0], v[1], v[2], v[3]};
      return true;
    case Kind::Quaternion:
      *static_cast<eng::Quaternion*>(dst) = eng::Quaternion(v[3], v[0], v[1], v[2]);
      return true;
    case Kind::Color:
      *static_cast<eng::Color*>(dst) = {v[0], v[1], v[2], v[3]};
      return true;
    case Kind::Rect:
      *static_cast<eng::Rect*>(dst) = {v[0], v[1], v[2], v[3]};
      return true;
    default:
      return false;
  }
}

void installValueTypes(lua_State* L, int engineIdx) {
  engineIdx = lua_absindex(L, engineIdx);
  Binding& b = binding(L);
  for (int slot = 0; slot < kKinds; ++slot) {
    const Kind k = kindAt(slot);
    lua_createtable(L, 0, 10);
    const luaL_Reg meta[] = {
        {"__index", trampoline<valueIndex>},       {"__newindex", trampoline<valueNewIndex>},
        {"__add", trampoline<valueAddSub<false>>}, {"__sub", trampoline<valueAddSub<true>>},
        {"__unm", trampoline<valueUnm>},           {"__mul", trampoline<valueMul>},
        {"__div", trampoline<valueDiv>},           {"__eq", trampoline<valueEq>},
        {"__tostring", trampoline<valueToString>}, {nullptr, nullptr}};
    luaL_setfuncs(L, meta, 0);
    lua_pushstring(L, valueKindName(k));
    lua_setfield(L, -2, "__name");
    b.valueMeta[slot] = luaL_ref(L, LUA_REGISTRYINDEX);

    // Host.Engine.Vector3: calling constructs, reading gives constants and helpers.
    lua_newtable(L);
    lua_createtable(L, 0, 4);
    lua_pushinteger(L, slot);
    lua_pushcclosure(L, trampoline<construct>, 1);
    lua_setfield(L, -2, "__call");
    lua_pushinteger(L, slot);
    lua_pushcclosure(L, trampoline<staticIndex>, 1);
    lua_setfield(L, -2, "__index");
    lua_pushinteger(L, slot);
    lua_pushcclosure(L, trampoline<staticNewIndex>, 1);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_setfield(L, engineIdx, valueKindName(k));
  }
}

}  // namespace platform::lua::detail
