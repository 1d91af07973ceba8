#pragma once
// The symbol object pool: idle instances of symbol templates, kept inactive under the pool's own
// scene object so that rebuilding reels reuses objects. One component, found or created on demand
// at "NewGameNode/LevelInfo/SymbolsPool"; every operation is class-wide and works on it.
//
// Invariants: every key of pooledObjects is a template whose pool was created (its list may be
// empty); an object is either idle (inactive, child of the pool object, in its template's list)
// or handed out (a key of spawnedObjects), never both.
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "reels/IdleQueue.h"
#include "reels/PoolItem.h"

namespace Spinora {

class SymbolObjectPool : public platform::engine::Component {
  SPINORA_CLASS(SymbolObjectPool)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using Quaternion = platform::engine::Quaternion;
  using SceneObject = platform::engine::SceneObject;
  using Transform = platform::engine::Transform;
  using Vector3 = platform::engine::Vector3;

  static constexpr const char* kPath = "NewGameNode/LevelInfo/SymbolsPool";

  static Ref<SymbolObjectPool> instance();
  static void AddPoolItem(const Ref<SceneObject>& _prefab, int32_t _size);
  static void CreateStartupPools();
  static void CreatePool(const Ref<SceneObject>& prefab, int32_t initialPoolSize);
  static Ref<SceneObject> Spawn(const Ref<SceneObject>& prefab);
  static Ref<SceneObject> Spawn(const Ref<SceneObject>& prefab, Transform* parent, Vector3 position,
                                Quaternion rotation);
  static void Unspawn(const Ref<SceneObject>& obj);

  std::vector<Ref<PoolItem>> Pools;

 private:
  static Ref<SymbolObjectPool> _instance;

  // Keys compare by object identity.
  using SpawnedMap = std::unordered_map<Ref<SceneObject>, Ref<SceneObject>>;
  std::unordered_map<Ref<SceneObject>, IdleQueue<Ref<SceneObject>>> pooledObjects;
  SpawnedMap spawnedObjects;
  // Map nodes of returned objects, reused when objects are handed out again.
  std::vector<SpawnedMap::node_type> spareNodes_;

  void recordSpawned(const Ref<SceneObject>& obj, const Ref<SceneObject>& prefab);
  // Returns a handed-out object (its entry in spawnedObjects) to the idle list of its template.
  void takeBack(const Ref<SceneObject>& obj, SpawnedMap::iterator spawned);
};

}  // namespace Spinora
