#include "scripting/LuaHelper.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/StoredFields.h"

using namespace platform::engine;

void LuaHelper::SetItemForDict(Object*, CallArgs& in, CallResult& out) {
  const MapRef dict = ArgTraits<MapRef>::read(in, 0);
  const TypeDesc& map = *dict.type;
  TypedValue key(*map.key);
  in.read(1, *map.key, key.get());
  TypedValue value(*map.element);
  in.read(2, *map.element, value.get());
  map.element->assign(map.map->slot(dict.address, key.get()), value.get());
  out.setNil();
}

namespace {
// The key and the value take the map's own types, known only at the call: their parameter
// descriptions only name them (the operation has one form, so no overload choice reads them).
TypeDesc namedOnly(const char* name) {
  TypeDesc t;
  t.name = name;
  t.nullable = true;
  return t;
}
}  // namespace

const ClassDesc& LuaHelper::staticClass() {
  static const TypeDesc key = namedOnly("key of the map");
  static const TypeDesc value = namedOnly("value of the map");
  static const ClassDesc d =
      ClassBuilder<LuaHelper>("LuaHelper", ClassRole::Static)
          .describe("Helpers for scripts working on host maps.")
          .rawMethod("SetItemForDict", true, {&typeOf<MapRef>(), &key, &value}, nullptr,
                     &LuaHelper::SetItemForDict)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(LuaHelper);
