#include "platform/lua/Objects.h"

#include <cassert>
#include <stdexcept>
#include <string>

#include "platform/engine/ClassExtensions.h"
#include "platform/engine/Log.h"
#include "platform/lua/Binding.h"
#include "platform/lua/CallAdapters.h"
#include "platform/lua/Callbacks.h"
#include "platform/lua/Trampoline.h"
#include "platform/lua/Values.h"
#include "platform/lua/Views.h"

namespace platform::lua::detail {

using eng::ClassDesc;
using eng::Kind;
using eng::Object;

// Only the address matters: pushObject stores it in a box as the tag, so the value 0 has no
// meaning.
const char kObjectTag = 0;

namespace {

// Text of a key for error messages. The type is tested first because lua_tolstring would turn a
// number into a string in place on the stack; other keys are described by their type.
std::string keyText(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return std::string(s, n);
  }
  return "(" + typeNameAt(L, idx) + " key)";
}

[[noreturn]] void destroyedError(const ClassDesc& cls, const std::string& member) {
  throw std::runtime_error(cls.fullName + "." + member + ": object was destroyed");
}

// --- fields and properties ---

// The kind of field read and written without the general value readers: numbers and flags, the
// most common member access.
DirectKind directKind(Kind k) {
  switch (k) {
    case Kind::Int32:
    case Kind::Enum:
      return DirectKind::Int32;
    case Kind::Float:
      return DirectKind::Float;
    case Kind::Bool:
      return DirectKind::Bool;
    default:
      return isValueKind(k) ? DirectKind::Value : DirectKind::None;
  }
}

// Pushes the scalar of that kind at `at`; false, pushing nothing, for DirectKind::None. Raises
// nothing, so the objects' __index answers with it in front of the trampoline.
bool pushScalar(lua_State* L, DirectKind kind, const void* at) {
  switch (kind) {
    case DirectKind::Int32:
      lua_pushinteger(L, *static_cast<const int32_t*>(at));
      return true;
    case DirectKind::Float:
      lua_pushnumber(L, *static_cast<const float*>(at));
      return true;
    case DirectKind::Bool:
      lua_pushboolean(L, *static_cast<const bool*>(at));
      return true;
    case DirectKind::Value:
    case DirectKind::None:
      break;
  }
  return false;
}

// pushField and writeField handle numbers and flags themselves: a script reading or writing such
// a field skips the general value readers and their dispatch on the type.
void pushField(lua_State* L, const eng::FieldDesc& f, Object* self) {
  void* at = f.address(self);
  if (pushScalar(L, directKind(f.type->kind), at)) return;
  switch (f.type->kind) {
    case Kind::List:
    case Kind::Array:
    case Kind::Map:
      pushFieldView(L, *f.type, f.is(eng::kStatic) ? nullptr : self, at);
      return;
    default:
      pushValue(L, *f.type, at, nullptr);
      return;
  }
}

void writeField(lua_State* L, int idx, const MemberInfo& m, Object* self) {
  const eng::FieldDesc& f = *m.field;
  void* at = f.address(self);
  const Where where = Where::value(m.qualified.c_str());
  // The reader throws before the assignment takes place, so a value that is not a fitting integer
  // leaves the field as it was.
  if (f.type->kind == Kind::Int32) {
    *static_cast<int32_t*>(at) = readInt32(L, idx, where);
    return;
  }
  readValue(L, idx, *f.type, at, where);
}

// Leaves the member's value at the top of the stack; the index handlers return 1 on the strength
// of that, so a property getter has to produce a value. self is null for class-wide members.
void readMember(lua_State* L, const MemberInfo& m, Object* self) {
  if (!m.readable) throw std::runtime_error(m.qualified + " is write-only");
  if (m.field) {
    pushField(L, *m.field, self);
  } else {
    LuaResult out(L);
    m.property->get(self, out);
  }
}

void writeMember(lua_State* L, const MemberInfo& m, Object* self) {
  if (!m.writable) throw std::runtime_error(m.qualified + " is read-only");
  if (m.field) {
    // In a __newindex call the stack is object (or class table), key, value, so the new value is
    // at index 3. The handlers pop their looked-up member before coming here.
    writeField(L, 3, m, self);
  } else {
    LuaArgs in(L, 3, 1, m.qualified.c_str(), false);
    m.property->set(self, in, 0);
  }
}

// --- operations ---

std::string formsOf(const std::vector<eng::Overload>& overloads) {
  std::string forms;
  for (const eng::Overload& o : overloads) {
    // Each form adds at least its parenthesis, so an empty string means the first form. Two forms,
    // one with parameters A and B and one with none, give "(A, B), ()".
    forms += forms.empty() ? "(" : ", (";
    for (size_t i = 0; i < o.params.size(); ++i) forms += (i ? ", " : "") + typeName(*o.params[i]);
    forms += ")";
  }
  return forms;
}

[[noreturn]] void explainMismatch(lua_State* L, int idx, const eng::TypeDesc& t, const Where& w) {
  // A number can fail an integer parameter for its value, not its type, and the reader words that
  // better. If the reader accepts the number after all, control goes on to wrongType, which must
  // not return.
  if ((t.kind == Kind::Int32 || t.kind == Kind::Enum) && lua_type(L, idx) == LUA_TNUMBER)
    readInt32(L, idx, w);  // throws the precise message (not an integer, out of range)
  wrongType(L, idx, typeName(t), w);
}

const eng::Overload& chooseOverload(lua_State* L, const std::vector<eng::Overload>& overloads,
                                    int first, int nargs, const char* name) {
  if (overloads.size() == 1) {
    // A lone form is not scored. Too few arguments are let through, because invoke pads them with
    // nil and the readers then decide whether nil will do; too many are refused here.
    const eng::Overload& only = overloads.front();
    if (nargs > static_cast<int>(only.params.size()))
      throw std::runtime_error(std::string(name) + ": expected " +
                               std::to_string(only.params.size()) + " argument(s), got " +
                               std::to_string(nargs));
    return only;  // the readers name a bad argument
  }
  const eng::Overload* best = nullptr;
  int bestScore = -1;
  for (const eng::Overload& o : overloads) {
    // With several forms the count has to match exactly, so a call that leaves out trailing
    // arguments finds a form only if one of that length is declared.
    if (static_cast<int>(o.params.size()) != nargs) continue;
    int score = 0;
    for (int i = 0; i < nargs && score >= 0; ++i) {
      const int s = matchScore(L, first + i, *o.params[i]);
      // A zero from matchScore means the argument does not fit; it makes the score -1, which ends
      // the loop and can never beat bestScore. Argument scores of 2 and 1 total 3 and win over 1
      // and 1, while 2 and 0 rule the form out.
      score = s ? score + s : -1;
    }
    // The strict comparison keeps the earlier form on a tie, so declaration order matters. A form
    // without parameters scores 0, which still beats the initial -1.
    if (score > bestScore) {
      best = &o;
      bestScore = score;
    }
  }
  if (best) return *best;
  // Nothing fits: name the first argument that fails the first form of this length.
  for (const eng::Overload& o : overloads) {
    // No form fitted, so the first one of this length has a failing argument and the loop throws
    // there. Only when no form has this length does control reach the message listing the forms.
    if (static_cast<int>(o.params.size()) != nargs) continue;
    for (int i = 0; i < nargs; ++i)
      if (!matchScore(L, first + i, *o.params[i]))
        explainMismatch(L, first + i, *o.params[i], Where::argument(name, i + 1));
  }
  throw std::runtime_error(std::string(name) + ": no form takes " + std::to_string(nargs) +
                           " argument(s); forms: " + formsOf(overloads));
}

// Runs the fitting overload on the arguments from index first to the top and returns the number of
// results for Lua. self is null for static operations and constructors.
int invoke(lua_State* L, const std::vector<eng::Overload>& overloads, Object* self, int first,
           const char* name, bool constructor) {
  const int top = lua_gettop(L);
  // With first one past the top this is 0, the call without arguments.
  const int nargs = top - first + 1;
  const eng::Overload& o = chooseOverload(L, overloads, first, nargs, name);
  const int need = static_cast<int>(o.params.size());
  // A C function has LUA_MINSTACK free slots; results and padding rarely need more.
  if (need > nargs || need > LUA_MINSTACK / 2) {
    if (!lua_checkstack(L, need + LUA_MINSTACK)) throw std::runtime_error("script stack overflow");
    if (need > nargs) lua_settop(L, first + need - 1);  // missing arguments read as nil
  }
  // The top once padding is in place; whatever lies above it after the call is counted as results.
  // With first 2, one argument and three parameters, top is 2, settop raises it to 4 and base is
  // 4, so one pushed result makes 5 - 4 = 1.
  const int base = first + need - 1 > top ? first + need - 1 : top;
  LuaArgs in(L, first, need, name);
  // A constructor yields its new object even when the overload declares no result type.
  const bool hasResult = o.result || constructor;
  LuaResult out(L, hasResult);
  o.invoke(self, in, out);
  return hasResult ? lua_gettop(L) - base : 0;
}

int callOperation(lua_State* L) {
  const auto& info = *static_cast<const OpInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (info.op->isStatic)
    return invoke(L, info.op->overloads, nullptr, 1, info.qualified.c_str(), false);
  ObjectBox* box = toObjectBox(L, 1);
  if (!box)
    throw std::runtime_error(info.qualified + ": expected a " + info.cls->fullName +
                             " as self (call it with ':'), got " + typeNameAt(L, 1));
  Object* self = box->object;
  if (!self || self->destroyed())
    throw std::runtime_error(info.qualified + ": object was destroyed");
  const ClassDesc& dyn = *box->cls;
  if (&dyn != info.cls && !dyn.derivesFrom(*info.cls))
    throw std::runtime_error(info.qualified + ": expected a " + info.cls->fullName +
                             " as self, got " + dyn.fullName);
  return invoke(L, info.op->overloads, self, 2, info.qualified.c_str(), false);
}

// Pushes the one closure of an operation (shared by every class that inherits it).
void pushOperation(lua_State* L, const eng::OperationDesc& op, const ClassDesc& declaring) {
  // The descriptor's address is the registry key, so descriptors must stay in place as long as the
  // Lua state lives.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &op) == LUA_TFUNCTION) return;
  lua_pop(L, 1);
  Binding& b = binding(L);
  b.ops.push_back(OpInfo{&op, &declaring, declaring.fullName + "." + op.name});
  // The closure keeps this raw pointer, so ops must be a container that does not move its elements
  // when it grows.
  lua_pushlightuserdata(L, &b.ops.back());
  lua_pushcclosure(L, trampoline<callOperation>, 1);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &op);
}

const MemberInfo& memberInfo(Binding& b, const ClassDesc& declaring, const eng::FieldDesc* f,
                             const eng::PropertyDesc* p) {
  MemberInfo m;
  m.field = f;
  m.property = p;
  m.qualified = declaring.fullName + "." + (f ? f->name : p->name);
  if (f) {
    m.readable = !f->is(eng::kWriteOnly);
    m.writable = !f->is(eng::kReadOnly);
    if (!f->is(eng::kStatic)) m.direct = directKind(f->type->kind);
  } else {
    m.readable = p->get && !(p->flags & eng::kWriteOnly);
    m.writable = p->set && !(p->flags & eng::kReadOnly);
  }
  b.members.push_back(std::move(m));
  return b.members.back();
}

bool visible(const eng::FieldDesc& f) {
  return f.is(eng::kPublic);
}
bool visible(const eng::PropertyDesc& p) {
  return (p.flags & eng::kPublic) != 0;
}

// Fills the table at the top with the members of cls and its bases, the nearest declaration
// winning: fields and properties as light userdata, operations as their closures. `statics`
// selects the class-wide members (and adds the instance operations for the dot form).
void fillMembers(lua_State* L, const ClassDesc& cls, bool statics) {
  std::vector<const ClassDesc*> chain;
  // Runs from cls up to its root. The loops below walk it backwards, so a derived class's entry
  // overwrites the one of its base under the same name.
  for (const ClassDesc* c = &cls; c; c = c->base) chain.push_back(c);
  Binding& b = binding(L);
  // An absolute index, because the pushes below shift relative ones.
  const int table = lua_gettop(L);
  auto put = [&](const std::string& name) {  // value at the top
    lua_pushlstring(L, name.data(), name.size());
    // Swaps name and value into the key, value order that lua_rawset expects.
    lua_insert(L, -2);
    lua_rawset(L, table);
  };
  // At each level, a class's extensions (ClassExtensions.h) go in before its own members, so that
  // its own declarations win.
  const auto& extensions = eng::ClassExtensions::get();
  auto putOperations = [&](const ClassDesc& c, const std::vector<eng::OperationDesc>& ops,
                           bool wantStatic) {
    for (const eng::OperationDesc& op : ops) {
      if (op.isStatic != wantStatic) continue;
      pushOperation(L, op, c);
      put(op.name);
    }
  };
  auto putProperties = [&](const ClassDesc& c, const std::vector<eng::PropertyDesc>& props) {
    for (const eng::PropertyDesc& p : props) {
      // Class-wide properties go only into the class table and instance properties only into the
      // instance table, so a handler never meets one that needs a self it lacks.
      if (!visible(p) || ((p.flags & eng::kStatic) != 0) != statics) continue;
      lua_pushlightuserdata(L, const_cast<MemberInfo*>(&memberInfo(b, c, nullptr, &p)));
      put(p.name);
    }
  };
  if (statics) {  // instance operations first, so that class-wide members of one name win
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      for (const auto& ext : extensions.of(**it)) putOperations(**it, ext->operations, false);
      putOperations(**it, (*it)->operations, false);
    }
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const ClassDesc& c = **it;
    // Later entries win: within a level the order is extensions, fields, properties, operations.
    // As levels run from base to derived, an extension of a derived class still replaces a member
    // its base declares.
    for (const auto& ext : extensions.of(c)) {
      putProperties(c, ext->properties);
      putOperations(c, ext->operations, statics);
    }
    for (const eng::FieldDesc& f : c.fields) {
      if (!visible(f) || f.is(eng::kStatic) != statics) continue;
      lua_pushlightuserdata(L, const_cast<MemberInfo*>(&memberInfo(b, c, &f, nullptr)));
      put(f.name);
    }
    putProperties(c, c.properties);
    putOperations(c, c.operations, statics);
  }
}

// --- instances ---

int instanceIndex(lua_State* L) {
  // Looks up a copy of the key, because lua_rawget replaces it and the messages below still need
  // the original at index 2.
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  // The Lua type alone tells the cases apart: light userdata is a MemberInfo, a function is an
  // operation, and nil is an unknown name. This holds as long as fillMembers is the only writer of
  // the table.
  if (type == LUA_TLIGHTUSERDATA) {
    const auto& m = *static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    ObjectBox* box = toObjectBox(L, 1);
    Object* self = box ? box->object : nullptr;
    if (!self || self->destroyed())
      destroyedError(*static_cast<const ClassDesc*>(lua_touserdata(L, lua_upvalueindex(2))),
                     keyText(L, 2));
    readMember(L, m, self);
    return 1;
  }
  // An operation: its closure checks the object when it is called.
  if (type == LUA_TFUNCTION) return 1;
  const auto& cls = *static_cast<const ClassDesc*>(lua_touserdata(L, lua_upvalueindex(2)));
  throw std::runtime_error(cls.fullName + " has no member '" + keyText(L, 2) + "'");
}

// The live object of the userdata at idx; null for anything else, a released box and a destroyed
// object.
Object* liveObject(lua_State* L, int idx) {
  ObjectBox* box = toObjectBox(L, idx);
  Object* self = box ? box->object : nullptr;
  return self && !self->destroyed() ? self : nullptr;
}

const std::string& memberName(const MemberInfo& m) {
  return m.field ? m.field->name : m.property->name;
}

// The address of a direct field in a live object: see MemberInfo::offset.
void* directAddress(const MemberInfo& m, Object* self) {
  if (m.offset == MemberInfo::kUnknownOffset)
    m.offset = static_cast<char*>(m.field->address(self)) - reinterpret_cast<char*>(self);
  void* at = reinterpret_cast<char*>(self) + m.offset;
  assert(at == m.field->address(self));
  return at;
}

// The read of a member found in the member table, behind the trampoline; self is the live
// object or null.
int readFoundMember(lua_State* L, const MemberInfo* m, Object* self) {
  if (!self)
    destroyedError(*static_cast<const ClassDesc*>(lua_touserdata(L, lua_upvalueindex(2))),
                   memberName(*m));
  readMember(L, *m, self);
  return 1;
}

// __index of the member tables of objects, reached only when instanceIndexDirect looks up a name
// that is no member (it hands over the key, keeping no copy). The key is kept in the sentinel table
// (upvalue 1), which is returned: a member table holds only light userdata and functions, so a
// table found means a miss.
int memberMiss(lua_State* L) {
  lua_settop(L, 2);
  lua_rawseti(L, lua_upvalueindex(1), 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

// Gives the member table at the top the metatable that answers misses.
void setMemberMissMeta(lua_State* L) {
  Binding& b = binding(L);
  if (b.memberMissMeta == LUA_NOREF) {
    lua_createtable(L, 0, 1);
    lua_createtable(L, 1, 0);  // the sentinel
    lua_pushcclosure(L, memberMiss, 1);
    lua_setfield(L, -2, "__index");
    b.memberMissMeta = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, b.memberMissMeta);
  lua_setmetatable(L, -2);
}

// __index of objects. Operations and readable scalar and value-type fields of a live object, by
// far the most frequent accesses, are answered here with plain C API calls that raise no error but
// a memory error (a new value) and leave no C++ object behind, so no guarded frame is needed. Other
// members go on to readFoundMember behind the trampoline with what was found; unknown names to
// instanceIndex, for its message.
int instanceIndexDirect(lua_State* L) {
  if (lua_gettop(L) != 2) lua_settop(L, 2);  // only a call through the debug library differs
  // The look-up replaces the key at index 2 with what the member table holds for it.
  const int type = lua_gettable(L, lua_upvalueindex(1));
  if (type == LUA_TFUNCTION) return 1;
  if (type != LUA_TLIGHTUSERDATA) {
    assert(type == LUA_TTABLE);
    lua_rawgeti(L, 2, 1);  // the key, from the sentinel, which then lets go of it
    lua_pushnil(L);
    lua_rawseti(L, 2, 1);
    lua_replace(L, 2);
    return trampoline<instanceIndex>(L);
  }
  const auto* m = static_cast<const MemberInfo*>(lua_touserdata(L, 2));
  Object* self = liveObject(L, 1);
  if (self && m->readable && m->direct != DirectKind::None) {
    void* at = directAddress(*m, self);
    if (m->direct == DirectKind::Value)
      pushValueType(L, m->field->type->kind, at);
    else
      pushScalar(L, m->direct, at);
    return 1;
  }
  return trampolineWith<readFoundMember>(L, m, self);
}

// Stores the value at idx in a scalar field when it converts as the value readers would convert it
// (an integral number in range for an int32, a number for a float, a boolean for a flag); false,
// storing nothing, otherwise.
bool writeDirect(lua_State* L, int idx, DirectKind kind, void* at) {
  switch (kind) {
    case DirectKind::Int32: {
      if (lua_type(L, idx) != LUA_TNUMBER) return false;
      int isInt = 0;
      const lua_Integer v = lua_tointegerx(L, idx, &isInt);
      if (!isInt || v < INT32_MIN || v > INT32_MAX) return false;
      *static_cast<int32_t*>(at) = static_cast<int32_t>(v);
      return true;
    }
    case DirectKind::Float:
      if (lua_type(L, idx) != LUA_TNUMBER) return false;
      *static_cast<float*>(at) = static_cast<float>(lua_tonumberx(L, idx, nullptr));
      return true;
    case DirectKind::Bool:
      if (lua_type(L, idx) != LUA_TBOOLEAN) return false;
      *static_cast<bool*>(at) = lua_toboolean(L, idx) != 0;
      return true;
    case DirectKind::Value:  // read only: a write converts and may raise
    case DirectKind::None:
      break;
  }
  return false;
}

// __newindex of objects (upvalue 3 true) and of class tables (false): upvalue 1 is the member
// table, upvalue 2 the class. Assigns a field or property; an operation or an unknown name is an
// error.
int memberNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  const auto& cls = *static_cast<const ClassDesc*>(lua_touserdata(L, lua_upvalueindex(2)));
  if (type == LUA_TLIGHTUSERDATA) {
    const auto& m = *static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    Object* self = nullptr;
    if (lua_toboolean(L, lua_upvalueindex(3))) {
      ObjectBox* box = toObjectBox(L, 1);
      self = box ? box->object : nullptr;
      if (!self || self->destroyed()) destroyedError(cls, keyText(L, 2));
    }
    lua_pop(L, 1);
    writeMember(L, m, self);
    return 0;
  }
  if (type == LUA_TFUNCTION)
    throw std::runtime_error(cls.fullName + "." + keyText(L, 2) +
                             " is an operation and cannot be assigned");
  throw std::runtime_error(cls.fullName + " has no member '" + keyText(L, 2) + "'");
}

// The assignment of a member found in the member table of objects, behind the trampoline; self
// is the live object or null.
int writeFoundMember(lua_State* L, const MemberInfo* m, Object* self) {
  if (!self)
    destroyedError(*static_cast<const ClassDesc*>(lua_touserdata(L, lua_upvalueindex(2))),
                   keyText(L, 2));
  writeMember(L, *m, self);  // the value is at 3 whatever lies above it
  return 0;
}

// __newindex of objects: a writable scalar field of a live object given a value that converts is
// stored here, as in instanceIndexDirect; other members go on to writeFoundMember, and
// operations and unknown names to memberNewIndex, for their messages.
int instanceNewIndexDirect(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) {
    lua_settop(L, 3);
    return trampoline<memberNewIndex>(L);
  }
  const auto* m = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
  Object* self = liveObject(L, 1);
  if (self && m->writable && m->direct != DirectKind::None &&
      writeDirect(L, 3, m->direct, directAddress(*m, self)))
    return 0;
  return trampolineWith<writeFoundMember>(L, m, self);
}

// Replaces the member table at the top with the __newindex closure over it.
void pushMemberNewIndex(lua_State* L, const ClassDesc& cls, bool instances) {
  lua_pushlightuserdata(L, const_cast<ClassDesc*>(&cls));
  lua_pushboolean(L, instances);
  lua_pushcclosure(L, instances ? instanceNewIndexDirect : trampoline<memberNewIndex>, 3);
}

// Compares the objects, not the boxes. Lua clears a weak cache entry before it runs the finalizer
// of its box, so a fresh box for the same object can exist beside the old one for a while.
int instanceEq(lua_State* L) {
  ObjectBox* a = toObjectBox(L, 1);
  ObjectBox* b = toObjectBox(L, 2);
  lua_pushboolean(L, a && b && a->object == b->object);
  return 1;
}

int instanceToString(lua_State* L) {
  ObjectBox* box = toObjectBox(L, 1);
  std::string text = "released object";
  if (box && box->object) {
    text = box->cls->fullName + ": " + box->object->name();
    if (box->object->destroyed()) text += " (destroyed)";
  }
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int instanceGc(lua_State* L) {
  if (ObjectBox* box = toObjectBox(L, 1); box && box->object) {
    Object* o = box->object;
    // Cleared before the release, so anything that reaches this box during or after it finds null,
    // and a second run of the finalizer does not release twice.
    box->object = nullptr;
    o->release();
  }
  return 0;
}

// Pushes the metatable of objects of class cls, building it on first use.
void pushClassMeta(lua_State* L, const ClassDesc& cls) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &cls) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 8);
  lua_newtable(L);  // member table
  fillMembers(L, cls, false);
  setMemberMissMeta(L);
  lua_pushvalue(L, -1);
  lua_pushlightuserdata(L, const_cast<ClassDesc*>(&cls));
  lua_pushcclosure(L, instanceIndexDirect, 2);
  lua_setfield(L, -3, "__index");
  pushMemberNewIndex(L, cls, true);
  lua_setfield(L, -2, "__newindex");
  const luaL_Reg meta[] = {{"__eq", trampoline<instanceEq>},
                           {"__tostring", trampoline<instanceToString>},
                           {"__gc", trampoline<instanceGc>},
                           {nullptr, nullptr}};
  luaL_setfuncs(L, meta, 0);
  lua_pushlstring(L, cls.fullName.data(), cls.fullName.size());
  lua_setfield(L, -2, "__name");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &cls);
}

// --- class tables ---

int classIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  const auto& cls = *static_cast<const ClassDesc*>(lua_touserdata(L, lua_upvalueindex(2)));
  if (type == LUA_TFUNCTION) return 1;
  if (type == LUA_TLIGHTUSERDATA) {
    // The class table holds only class-wide fields and properties, so no object is needed.
    // Instance operations in it come back as functions, for calls such as Class.method(object).
    readMember(L, *static_cast<const MemberInfo*>(lua_touserdata(L, -1)), nullptr);
    return 1;
  }
  throw std::runtime_error(cls.fullName + " has no member '" + keyText(L, 2) + "'");
}

int classCall(lua_State* L) {
  const auto& cls = *static_cast<const ClassDesc*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (cls.constructors.empty())
    throw std::runtime_error(cls.fullName + " cannot be constructed by scripts");
  // __call passes the class table itself as argument 1, so constructor arguments begin at 2.
  return invoke(L, cls.constructors, nullptr, 2, cls.fullName.c_str(), true);
}

// pairs(Host.X) lists the class's members by name, so that a REPL or a debugger can show them:
// class-wide fields and properties with their values (write-only ones are left out), operations
// as their functions. Upvalue 1 of both is the member table; the iterator takes (class, key).
int classPairsNext(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 2);
  while (lua_next(L, 3)) {
    if (lua_type(L, -1) != LUA_TLIGHTUSERDATA) return 2;
    const auto& m = *static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!m.readable) continue;
    readMember(L, m, nullptr);
    return 2;
  }
  return 0;
}

int classPairs(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushcclosure(L, trampoline<classPairsNext>, 1);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

int classToString(lua_State* L) {
  const auto& cls = *static_cast<const ClassDesc*>(lua_touserdata(L, lua_upvalueindex(1)));
  const std::string text = "class " + cls.fullName;
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

// --- enumerations ---

int enumCall(lua_State* L) {
  const auto& e = *static_cast<const eng::EnumDesc*>(lua_touserdata(L, lua_upvalueindex(1)));
  // Testing the type keeps a numeric string such as "1" a name to look up; it is not converted to
  // the number 1.
  if (lua_type(L, 2) == LUA_TSTRING) {
    size_t n = 0;
    const char* s = lua_tolstring(L, 2, &n);
    const auto v = e.valueOf(std::string_view(s, n));
    if (!v) throw std::runtime_error(e.fullName + ": no value named '" + std::string(s, n) + "'");
    lua_pushinteger(L, *v);
    return 1;
  }
  // The value is at stack index 2 behind the enumeration table, but to the script it is argument
  // 1.
  const int32_t v = readInt32(L, 2, Where::argument(e.fullName.c_str(), 1));
  if (!e.nameOf(v)) throw std::runtime_error(e.fullName + ": no value " + std::to_string(v));
  lua_pushinteger(L, v);
  return 1;
}

int enumNewIndex(lua_State* L) {
  const auto& e = *static_cast<const eng::EnumDesc*>(lua_touserdata(L, lua_upvalueindex(1)));
  throw std::runtime_error(e.fullName + " is read-only");
}

// --- Host ---

int isAlive(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    lua_pushboolean(L, 0);
    return 1;
  }
  ObjectBox* box = toObjectBox(L, 1);
  lua_pushboolean(L, !box || (box->object && !box->object->destroyed()));
  return 1;
}

}  // namespace

void pushObject(lua_State* L, Object* object) {
  if (!object || object->destroyed()) {
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, binding(L).objectCache);
  if (lua_rawgetp(L, -1, object) == LUA_TUSERDATA) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  auto* box = static_cast<ObjectBox*>(lua_newuserdatauv(L, sizeof(ObjectBox), 0));
  box->tag = &kObjectTag;
  box->object = object;
  box->cls = &object->classDesc();
  object->retain();
  pushClassMeta(L, *box->cls);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, object);
  lua_remove(L, -2);
}

// Pushes the table at the dotted path below Host, creating plain tables where nothing is. Returns
// false (pushing nothing) when a step holds something that is not a table.
bool pushPath(lua_State* L, std::string_view path) {
  // Needs the Host global, so installHost creates it before the first call. Raw reads keep
  // metamethods of tables already exposed from running along the path.
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushliteral(L, "Host");
  lua_rawget(L, -2);
  lua_remove(L, -2);
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    // For "Engine.Sub" the first round takes "Engine" (dot at 6) and sets start to 7; the second
    // finds no dot, takes "Sub" and returns. Between rounds only the current table is on the
    // stack.
    const std::string_view part =
        path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    lua_pushlstring(L, part.data(), part.size());
    const int type = lua_rawget(L, -2);
    if (type == LUA_TNIL) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, part.data(), part.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    } else if (type != LUA_TTABLE) {
      lua_pop(L, 2);
      return false;
    }
    lua_remove(L, -2);
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

void exposeClass(lua_State* L, const ClassDesc& cls) {
  Binding& b = binding(L);
  if (!b.exposedClasses.insert(&cls).second) return;
  if (!pushPath(L, cls.fullName)) {
    eng::Log::warning("script class " + cls.fullName + " hides behind another value; not exposed");
    return;
  }
  if (lua_getmetatable(L, -1)) {
    lua_pop(L, 2);
    eng::Log::warning("script class " + cls.fullName + " has a name already taken; not exposed");
    return;
  }
  lua_createtable(L, 0, 6);
  lua_newtable(L);  // member table, shared by __index and __newindex
  fillMembers(L, cls, true);
  lua_pushvalue(L, -1);
  lua_pushlightuserdata(L, const_cast<ClassDesc*>(&cls));
  lua_pushcclosure(L, trampoline<classIndex>, 2);
  lua_setfield(L, -3, "__index");
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, trampoline<classPairs>, 1);
  lua_setfield(L, -3, "__pairs");
  pushMemberNewIndex(L, cls, false);
  lua_setfield(L, -2, "__newindex");
  lua_pushlightuserdata(L, const_cast<ClassDesc*>(&cls));
  lua_pushcclosure(L, trampoline<classCall>, 1);
  lua_setfield(L, -2, "__call");
  lua_pushlightuserdata(L, const_cast<ClassDesc*>(&cls));
  lua_pushcclosure(L, trampoline<classToString>, 1);
  lua_setfield(L, -2, "__tostring");
  lua_pushlstring(L, cls.fullName.data(), cls.fullName.size());
  lua_setfield(L, -2, "__name");
  lua_pushlightuserdata(L, const_cast<ClassDesc*>(&cls));
  lua_setfield(L, -2, "__hostclass");  // class arguments (AddComponent(Host.X)) find it here
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

void exposeEnum(lua_State* L, const eng::EnumDesc& e) {
  Binding& b = binding(L);
  if (!b.exposedEnums.insert(&e).second) return;
  if (!pushPath(L, e.fullName)) {
    eng::Log::warning("script enumeration " + e.fullName + " hides behind another value");
    return;
  }
  if (lua_getmetatable(L, -1)) {
    lua_pop(L, 2);
    eng::Log::warning("script enumeration " + e.fullName + " has a name already taken");
    return;
  }
  // Values are raw entries, so reading one runs no handler; with no __index in the metatable, an
  // unknown name reads as nil.
  for (const auto& [name, value] : e.values) {
    lua_pushlstring(L, name.data(), name.size());
    lua_pushinteger(L, value);
    lua_rawset(L, -3);
  }
  lua_createtable(L, 0, 3);
  lua_pushlightuserdata(L, const_cast<eng::EnumDesc*>(&e));
  lua_pushcclosure(L, trampoline<enumCall>, 1);
  lua_setfield(L, -2, "__call");
  lua_pushlightuserdata(L, const_cast<eng::EnumDesc*>(&e));
  lua_pushcclosure(L, trampoline<enumNewIndex>, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushlstring(L, e.fullName.data(), e.fullName.size());
  lua_setfield(L, -2, "__name");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

// Can be repeated: descriptors already handled are skipped. Classes go first, so on a shared name
// the class keeps it and the enumeration gets the warning.
void exposeRegistered(lua_State* L) {
  const auto& registry = eng::ClassRegistry::get();
  for (const ClassDesc* c : registry.classes()) exposeClass(L, *c);
  for (const eng::EnumDesc* e : registry.enums()) exposeEnum(L, *e);
}

void installHost(lua_State* L) {
  Binding& b = binding(L);
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  // Weak values let an unused box be collected. With strong ones the cache would keep each box,
  // and the reference it holds, until the state closes.
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  b.objectCache = luaL_ref(L, LUA_REGISTRYINDEX);
  installViews(L);
  installCallables(L);

  lua_newtable(L);
  lua_setglobal(L, "Host");
  // The result can be ignored, because Host was just created empty and nothing can block the path.
  pushPath(L, "Engine");
  installValueTypes(L, -1);
  lua_pushcfunction(L, trampoline<isAlive>);
  lua_setfield(L, -2, "IsAlive");
  lua_pop(L, 1);
  // Comes last, since each exposed class or enumeration is placed below Host.
  exposeRegistered(L);
}

}  // namespace platform::lua::detail
