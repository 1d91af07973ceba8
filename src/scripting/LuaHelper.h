#pragma once
// Class-wide helpers for scripts.
#include "platform/engine/ClassDesc.h"

class LuaHelper {
  SPINORA_STATIC_CLASS(LuaHelper)
 public:
  // SetItemForDict(dict, key, value), for scripts: sets the entry `key` of the host map `dict`
  // (a map view, `obj.someMap`) to `value`, adding it or replacing the one there. The key and the
  // value are read with the map's own key and value types before the map changes, so a key or
  // value of another type is an error to the script and leaves the map as it was.
  static void SetItemForDict(platform::engine::Object* self, platform::engine::CallArgs& in,
                             platform::engine::CallResult& out);
};
