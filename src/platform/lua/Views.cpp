/*
 * Gives Lua scripts live access to engine lists, arrays and maps through userdata that hold a
 * place rather than the container's contents. A place is a root address plus a path of steps, with
 * an owner object or shared storage to keep the root alive. Metamethods and member functions check
 * self, walk the path again with resolveView, then work on the container found there. Script input
 * is converted into temporary storage of the exact element or key type before it is written.
 * Handlers report errors by throwing and are registered through trampoline. installViews must run
 * before a view is pushed, because it fills the two registry references that pushing reads.
 */
#include "platform/lua/Views.h"

#include <new>
#include <stdexcept>
#include <string>

#include "platform/engine/TypedValue.h"
#include "platform/lua/Binding.h"
#include "platform/lua/Convert.h"
#include "platform/lua/Trampoline.h"

namespace platform::lua::detail {

using eng::Kind;
using eng::TypeDesc;

// Its address, not its value, goes into each ViewBox as the mark that identifies it.
const char kViewTag = 0;

// The returned pointer aims at the value inside the TypedValue but shares ownership of the
// TypedValue itself, so dropping the last copy destroys the whole holder. Callers can treat the
// result as a plain pointer to storage of type t.
std::shared_ptr<void> makeStorage(const TypeDesc& t) {
  auto value = std::make_shared<eng::TypedValue>(t);
  void* at = value->get();
  return std::shared_ptr<void>(std::move(value), at);
}

// Nothing below the root is remembered as an address, since elements can move or vanish when a
// container changes. A path of index 2, then key "a", takes element 2 of the root list, then looks
// up "a" in that map, and throws if either is gone. A step names a position, not an identity:
// after RemoveAt(0), a view made for element 1 shows what used to be element 2. An empty path
// yields the root. Use the result before the container can change again.
void* resolveView(const ViewBox& view) {
  if (!view.type) throw std::runtime_error("view was released");
  // The owner's memory lives on while the view holds it, but a destroyed object's state is gone
  // for scripts, as for any access through a destroyed object.
  if (view.place.owner && view.place.owner->destroyed())
    throw std::runtime_error(typeName(*view.type) + ": object was destroyed");
  void* at = view.place.root;
  const TypeDesc* type = view.place.rootType;
  for (const Step& step : view.place.path) {
    if (type->kind == Kind::Map) {
      at = type->map->find(at, step.key.get());
      if (!at) throw std::runtime_error(typeName(*view.type) + ": its map entry was removed");
    } else {
      if (step.index >= type->list->size(at))
        throw std::runtime_error(typeName(*view.type) + ": its element " +
                                 std::to_string(step.index) + " was removed");
      at = type->list->at(at, step.index);
    }
    type = type->element;
  }
  return at;
}

// Lua supplies raw memory, so the box is built in place, and the matching destructor call is in
// viewGc. The metatable goes on last, so the finalizer cannot meet an unbuilt box.
void pushView(lua_State* L, const TypeDesc& t, Place place) {
  void* mem = lua_newuserdatauv(L, sizeof(ViewBox), 0);
  new (mem) ViewBox{&kViewTag, &t, std::move(place)};
  lua_rawgeti(L, LUA_REGISTRYINDEX, binding(L).viewMeta);
  lua_setmetatable(L, -2);
}

// Reading the same field again returns the same userdata while the earlier one is still alive. The
// cache is keyed by the field's address. Each path leaves just the view on the stack, with the
// cache table removed from beneath it.
void pushFieldView(lua_State* L, const TypeDesc& t, eng::Object* owner, void* at) {
  Binding& b = binding(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, b.viewCache);
  if (lua_rawgetp(L, -1, at) == LUA_TUSERDATA) {
    ViewBox* v = toViewBox(L, -1);
    // An address alone is not proof of a match: an object and its first member can share one, and
    // freed memory can be reused. Type, root, empty path and owner must agree too; otherwise a new
    // view replaces the entry. A released view has a null type and so never matches.
    if (v && v->type == &t && v->place.root == at && v->place.path.empty() &&
        v->place.owner.get() == owner) {
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 1);
  pushView(L, t, Place{eng::Ref<eng::Object>(owner), nullptr, at, &t, {}});
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, at);
  lua_remove(L, -2);
}

// The view gets its own copy of src and no owner, so script changes stay in the copy and the
// destroyed-object check does not apply.
void pushContainerCopy(lua_State* L, const TypeDesc& t, const void* src) {
  std::shared_ptr<void> storage = makeStorage(t);
  t.assign(storage.get(), src);
  // Taken before the move below, after which storage.get() would be null.
  void* root = storage.get();
  pushView(L, t, Place{nullptr, std::move(storage), root, &t, {}});
}

namespace {

// Rejects a missing or foreign self, as in a call with a dot instead of a colon, and also a view
// that was already finalized.
ViewBox& viewArg(lua_State* L, const char* member) {
  ViewBox* view = toViewBox(L, 1);
  if (!view || !view->type)
    throw std::runtime_error(std::string(member) + ": expected a list or map view as self, got " +
                             typeNameAt(L, 1));
  return *view;
}

ViewBox& listArg(lua_State* L, const char* member) {
  ViewBox& view = viewArg(L, member);
  if (view.type->kind != Kind::List)
    throw std::runtime_error(typeName(*view.type) + " has no member '" + member + "'");
  return view;
}

// A 0-based index argument within [0, count), or [0, count] when the end is allowed (Insert).
size_t indexArg(lua_State* L, int idx, const ViewBox& view, size_t count, bool allowEnd = false) {
  // The type's name is spelled only for a message.
  auto name = [&] { return typeName(*view.type); };
  // Checked first because lua_tointegerx would also accept a numeric string such as "1".
  if (lua_type(L, idx) != LUA_TNUMBER)
    throw std::runtime_error(name() + ": index: expected int32, got " + typeNameAt(L, idx));
  int isInt = 0;
  // A float with an integral value passes, so 2.0 means 2, while 1.5 clears isInt and is reported
  // as not an integer.
  const lua_Integer i = lua_tointegerx(L, idx, &isInt);
  if (!isInt) {
    char text[48];
    std::snprintf(text, sizeof text, "%.14g", lua_tonumberx(L, idx, nullptr));
    throw std::runtime_error(name() + ": index " + text + " is not an integer");
  }
  // With a count of 3, reads and writes accept 0 to 2 and Insert accepts 0 to 3. An empty list
  // accepts no index except 0 for Insert.
  const lua_Integer limit = static_cast<lua_Integer>(count) + (allowEnd ? 1 : 0);
  if (i < 0 || i >= limit)
    throw std::runtime_error(name() + ": index " + std::to_string(i) + " out of range (Count " +
                             std::to_string(count) + ")");
  return static_cast<size_t>(i);
}

// An element of the view's container, converted before anything changes.
using Element = eng::TypedValue;

// A nested container becomes a view whose path is one step longer than its parent's. It copies the
// parent's place, owner and storage included, so it keeps working after the parent view is
// collected. Other kinds are pushed as values, so changing such a result is not a write through
// this path.
void pushChild(lua_State* L, const ViewBox& view, const TypeDesc& childType, void* at, Step step) {
  if (childType.kind == Kind::List || childType.kind == Kind::Array ||
      childType.kind == Kind::Map) {
    Place nested = view.place;
    nested.path.push_back(std::move(step));
    pushView(L, childType, std::move(nested));
  } else {
    pushValue(L, childType, at, nullptr);
  }
}

// The key is held by shared_ptr so that a lookup key can be moved into a Step and live as long as
// the nested view that needs it.
std::shared_ptr<void> keyArg(lua_State* L, int idx, const ViewBox& view) {
  std::shared_ptr<void> key = makeStorage(*view.type->key);
  const Where map = Where::value(nullptr, view.type);
  readValue(L, idx, *view.type->key, key.get(), map.key());
  return key;
}

// A missing key gives nil rather than an error, and the lookup adds no entry.
int pushMapValue(lua_State* L, const ViewBox& view, void* map, int keyIdx) {
  std::shared_ptr<void> key = keyArg(L, keyIdx, view);
  void* at = view.type->map->find(map, key.get());
  if (!at) {
    lua_pushnil(L);
    return 1;
  }
  pushChild(L, view, *view.type->element, at, Step{0, std::move(key)});
  return 1;
}

void setMapValue(lua_State* L, const ViewBox& view, void* map, int keyIdx, int valueIdx) {
  std::shared_ptr<void> key = keyArg(L, keyIdx, view);
  // Nil removes the entry, as in a Lua table, and so does a call to Set with the value left out.
  if (lua_isnoneornil(L, valueIdx)) {
    view.type->map->erase(map, key.get());
    return;
  }
  // Conversion comes before slot(), so a value of the wrong type throws while the map is still
  // untouched.
  Element value(*view.type->element);
  readValue(L, valueIdx, *view.type->element, value.get(), Where::value("value", view.type));
  view.type->element->assign(view.type->map->slot(map, key.get()), value.get());
}

int listAdd(lua_State* L) {
  ViewBox& view = listArg(L, "Add");
  const TypeDesc& t = *view.type;
  // The value is converted before the list is resolved or grown, so a failed conversion leaves no
  // blank element behind.
  Element value(*t.element);
  readValue(L, 2, *t.element, value.get(), Where::argument("Add", 1, &t));
  void* c = resolveView(view);
  const size_t n = t.list->size(c);
  // Inserting at n appends: a list of 3 gets a new element 3, which is then assigned.
  t.list->insert(c, n);
  t.element->assign(t.list->at(c, n), value.get());
  return 0;
}

int listInsert(lua_State* L) {
  ViewBox& view = listArg(L, "Insert");
  const TypeDesc& t = *view.type;
  void* c = resolveView(view);
  const size_t n = t.list->size(c);
  const size_t i = indexArg(L, 2, view, n, true);
  Element value(*t.element);
  readValue(L, 3, *t.element, value.get(), Where::argument("Insert", 2, &t));
  t.list->insert(c, i);
  t.element->assign(t.list->at(c, i), value.get());
  return 0;
}

int listRemoveAt(lua_State* L) {
  ViewBox& view = listArg(L, "RemoveAt");
  void* c = resolveView(view);
  const size_t n = view.type->list->size(c);
  view.type->list->erase(c, indexArg(L, 2, view, n));
  return 0;
}

// Shared by lists and maps. Arrays are refused here as well as in viewIndex, because a script can
// take the function from a list and call it with an array as self.
int viewClear(lua_State* L) {
  ViewBox& view = viewArg(L, "Clear");
  if (view.type->kind == Kind::Array)
    throw std::runtime_error(typeName(*view.type) + " has no member 'Clear'");
  void* c = resolveView(view);
  if (view.type->kind == Kind::Map)
    view.type->map->clear(c);
  else
    view.type->list->resize(c, 0);
  return 0;
}

ViewBox& mapArg(lua_State* L, const char* member) {
  ViewBox& view = viewArg(L, member);
  if (view.type->kind != Kind::Map)
    throw std::runtime_error(typeName(*view.type) + " has no member '" + member + "'");
  return view;
}

int mapContainsKey(lua_State* L) {
  ViewBox& view = mapArg(L, "ContainsKey");
  std::shared_ptr<void> key = keyArg(L, 2, view);
  lua_pushboolean(L, view.type->map->find(resolveView(view), key.get()) != nullptr);
  return 1;
}

int mapRemove(lua_State* L) {
  ViewBox& view = mapArg(L, "Remove");
  std::shared_ptr<void> key = keyArg(L, 2, view);
  lua_pushboolean(L, view.type->map->erase(resolveView(view), key.get()));
  return 1;
}

int mapGet(lua_State* L) {
  ViewBox& view = mapArg(L, "Get");
  return pushMapValue(L, view, resolveView(view), 2);
}

int mapSet(lua_State* L) {
  ViewBox& view = mapArg(L, "Set");
  setMapValue(L, view, resolveView(view), 2, 3);
  return 0;
}

// Arrays go through the same list operations as lists; only maps have their own.
size_t countOf(const ViewBox& view, void* c) {
  return view.type->kind == Kind::Map ? view.type->map->size(c) : view.type->list->size(c);
}

int viewIndex(lua_State* L) {
  ViewBox& view = viewArg(L, "index");
  const TypeDesc& t = *view.type;
  void* c = resolveView(view);
  if (lua_type(L, 2) == LUA_TSTRING) {
    size_t len = 0;
    const char* s = lua_tolstring(L, 2, &len);
    const std::string_view name(s, len);
    // Member names are tested before map keys, so on a string-keyed map m.Count is the number of
    // entries, and m:Get("Count") reads an entry with that key.
    if ((name == "Count" && t.kind != Kind::Array) || (name == "Length" && t.kind == Kind::Array)) {
      lua_pushinteger(L, static_cast<lua_Integer>(countOf(view, c)));
      return 1;
    }
    lua_CFunction fn = nullptr;
    if (t.kind == Kind::List) {
      if (name == "Add") fn = trampoline<listAdd>;
      if (name == "Insert") fn = trampoline<listInsert>;
      if (name == "RemoveAt") fn = trampoline<listRemoveAt>;
      if (name == "Clear") fn = trampoline<viewClear>;
    } else if (t.kind == Kind::Map) {
      if (name == "ContainsKey") fn = trampoline<mapContainsKey>;
      if (name == "Remove") fn = trampoline<mapRemove>;
      if (name == "Clear") fn = trampoline<viewClear>;
      if (name == "Get") fn = trampoline<mapGet>;
      if (name == "Set") fn = trampoline<mapSet>;
    }
    if (fn) {
      lua_pushcfunction(L, fn);
      return 1;
    }
    // Only a map with string keys lets an unknown name through, to be looked up as a key.
    // Elsewhere the name is an error, not nil, which exposes misspelled members.
    if (t.kind != Kind::Map || t.key->kind != Kind::String)
      throw std::runtime_error(typeName(t) + " has no member '" + std::string(name) + "'");
  }
  if (t.kind == Kind::Map) return pushMapValue(L, view, c, 2);
  const size_t i = indexArg(L, 2, view, t.list->size(c));
  pushChild(L, view, *t.element, t.list->at(c, i), Step{i, nullptr});
  return 1;
}

// A list or array index must already exist: with a Count of 3, assigning to index 3 throws rather
// than appending. Map writes skip the member names that viewIndex tests, so on a string-keyed map
// a name such as "Count" is written as an ordinary key.
int viewNewIndex(lua_State* L) {
  ViewBox& view = viewArg(L, "index");
  const TypeDesc& t = *view.type;
  void* c = resolveView(view);
  if (t.kind == Kind::Map) {
    setMapValue(L, view, c, 2, 3);
    return 0;
  }
  const size_t i = indexArg(L, 2, view, t.list->size(c));
  Element value(*t.element);
  readValue(L, 3, *t.element, value.get(), Where::elementOf(t, static_cast<int64_t>(i)));
  t.element->assign(t.list->at(c, i), value.get());
  return 0;
}

int viewLen(lua_State* L) {
  ViewBox& view = viewArg(L, "#");
  lua_pushinteger(L, static_cast<lua_Integer>(countOf(view, resolveView(view))));
  return 1;
}

// pairs over a list or array: indices 0 .. n-1 in order, reading the container afresh each step.
int listNext(lua_State* L) {
  ViewBox& view = viewArg(L, "pairs");
  void* c = resolveView(view);
  // The control value is the previous index, nil at the start. For two elements the calls see nil,
  // 0 and 1; the last computes 2, which is not below n, and returning nothing ends the loop.
  const lua_Integer next = lua_isnil(L, 2) ? 0 : lua_tointegerx(L, 2, nullptr) + 1;
  const size_t n = view.type->list->size(c);
  if (next < 0 || static_cast<size_t>(next) >= n) return 0;
  const size_t i = static_cast<size_t>(next);
  lua_pushinteger(L, next);
  pushChild(L, view, *view.type->element, view.type->list->at(c, i), Step{i, nullptr});
  return 2;
}

// pairs over a map: the keys as they were when pairs began, each with its value at that step
// (keys removed meanwhile are skipped). Upvalues: the view, the keys, the next position.
int mapNext(lua_State* L) {
  ViewBox& view = *toViewBox(L, lua_upvalueindex(1));
  void* m = resolveView(view);
  lua_Integer pos = lua_tointegerx(L, lua_upvalueindex(3), nullptr);
  const lua_Unsigned n = lua_rawlen(L, lua_upvalueindex(2));
  // Positions are 1-based, as in the key table. Each stored key is converted back to the key type
  // and looked up again, since the loop body may have removed it.
  for (; static_cast<lua_Unsigned>(pos) <= n; ++pos) {
    lua_rawgeti(L, lua_upvalueindex(2), pos);
    std::shared_ptr<void> key = keyArg(L, -1, view);
    void* at = view.type->map->find(m, key.get());
    if (!at) {
      lua_pop(L, 1);
      continue;
    }
    // The next position is saved before returning, so the iterator ignores the state and control
    // values Lua passes in. The key from the table is still on the stack beneath the value and
    // forms the first result.
    lua_pushinteger(L, pos + 1);
    lua_replace(L, lua_upvalueindex(3));
    pushChild(L, view, *view.type->element, at, Step{0, std::move(key)});
    return 2;
  }
  lua_pushinteger(L, pos);
  lua_replace(L, lua_upvalueindex(3));
  return 0;
}

// Carries the state that the captureless forEach callback receives through its void pointer; n
// counts the keys stored so far.
struct KeyCollector {
  lua_State* L;
  const TypeDesc* keyType;
  lua_Integer n = 0;
};

int viewPairs(lua_State* L) {
  ViewBox& view = viewArg(L, "pairs");
  void* c = resolveView(view);
  if (view.type->kind != Kind::Map) {
    lua_pushcfunction(L, trampoline<listNext>);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
  }
  // The three values pushed from here become the closure's upvalues in the order mapNext reads
  // them: view, keys, position 1. Copying the keys first lets the loop body add or remove entries
  // without disturbing a walk in progress; entries added meanwhile are not visited.
  lua_pushvalue(L, 1);
  lua_createtable(L, static_cast<int>(view.type->map->size(c)), 0);
  KeyCollector keys{L, view.type->key};
  view.type->map->forEach(c, &keys, [](void* ctx, const void* key, const void*) {
    auto& k = *static_cast<KeyCollector*>(ctx);
    pushValue(k.L, *k.keyType, key, nullptr);
    lua_rawseti(k.L, -2, ++k.n);
  });
  lua_pushinteger(L, 1);
  lua_pushcclosure(L, trampoline<mapNext>, 3);
  lua_pushnil(L);
  lua_pushnil(L);
  return 3;
}

// Two views are equal when they have the same type and reach the same container, even by different
// userdata; contents are not compared. Views of differing types give false without being resolved,
// but with matching types a stale view throws.
int viewEq(lua_State* L) {
  ViewBox* a = toViewBox(L, 1);
  ViewBox* b = toViewBox(L, 2);
  lua_pushboolean(L, a && b && a->type && a->type == b->type && resolveView(*a) == resolveView(*b));
  return 1;
}

int viewToString(lua_State* L) {
  ViewBox& view = viewArg(L, "tostring");
  const std::string text =
      typeName(*view.type) + ": " + std::to_string(countOf(view, resolveView(view))) + " entries";
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

// Lua frees the block itself, so only the place needs destroying, which drops its hold on the
// owner or storage. The null type marks the box as released: a second call does nothing, and later
// use is refused.
int viewGc(lua_State* L) {
  ViewBox* view = toViewBox(L, 1);
  if (view && view->type) {
    view->type = nullptr;
    view->place.~Place();
  }
  return 0;
}

}  // namespace

void installViews(lua_State* L) {
  lua_createtable(L, 0, 9);
  const luaL_Reg meta[] = {
      {"__index", trampoline<viewIndex>}, {"__newindex", trampoline<viewNewIndex>},
      {"__len", trampoline<viewLen>},     {"__pairs", trampoline<viewPairs>},
      {"__eq", trampoline<viewEq>},       {"__tostring", trampoline<viewToString>},
      {"__gc", trampoline<viewGc>},       {nullptr, nullptr}};
  luaL_setfuncs(L, meta, 0);
  lua_pushliteral(L, "Host.View");
  lua_setfield(L, -2, "__name");
  // With this field set to false, getmetatable returns false and setmetatable raises an error, so
  // scripts cannot swap the handlers through them.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  binding(L).viewMeta = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  // Weak values let an unused view be collected even though it is cached. Lua clears such entries
  // before running finalizers, so the cache does not hand out a view that viewGc has released.
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  binding(L).viewCache = luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace platform::lua::detail
