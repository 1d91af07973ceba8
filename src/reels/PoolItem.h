#pragma once
// One pool definition: a template and how many instances to create in advance.
#include "platform/engine/ClassDesc.h"
#include "platform/engine/SceneObject.h"

namespace Spinora {

class PoolItem : public platform::engine::Object {
  SPINORA_CLASS(PoolItem)
 public:
  PoolItem() = default;
  PoolItem(platform::engine::Ref<platform::engine::SceneObject> _prefab, int32_t _size)
      : prefab(std::move(_prefab)), size(_size) {}
  platform::engine::Ref<platform::engine::SceneObject> prefab;
  int32_t size = 0;
};

}  // namespace Spinora
