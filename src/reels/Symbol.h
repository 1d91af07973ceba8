#pragma once
// One symbol definition of a board: its template, kind, per-reel frequency tables and rewards.
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Types.h"
#include "reels/ReelEnums.h"

namespace Spinora {

using platform::engine::Array;
using platform::engine::Ref;
using platform::engine::SceneObject;

class Symbol : public platform::engine::Object {
  SPINORA_CLASS(Symbol)
 public:
  static constexpr int kReels = 10;

  Symbol();  // an empty record, as scene files and cloning create it
  // Frequency the same on every reel.
  Symbol(const std::string& _path, SymbolType _type, int32_t _frequency,
         const std::string& _reward);
  // One frequency per reel, written as ten comma-separated integers.
  Symbol(const std::string& _path, SymbolType _type, const std::string& _frequency,
         const std::string& _reward);

  // Sets the template and offers it to the symbol object pool (size 15).
  void SetPrefab(const Ref<SceneObject>& go);

  bool m_bHasSymbolInfoFlag = false;
  Ref<SceneObject> prfab;
  SymbolType type = SymbolType::Normal;
  int32_t m_nSymbolType = 0;
  SymbolSizeType m_enumSizeType = SymbolSizeType::Normal;
  int32_t m_nSizeType = 0;
  std::string m_strKindTag;
  bool m_bSetLastSiblingFlag = false;
  std::string m_strColorkind;
  bool m_bFrequencyPerReel = false;
  Array<int32_t> m_frequency95;
  Array<int32_t> m_frequency50;
  Array<int32_t> m_frequency140;
  Array<int32_t> m_frequency20;
  Array<int32_t> m_frequency70;
  Array<int32_t> m_frequency300;
  Array<float> m_fRewards;
  Array<float> m_freeSpinRewards;
  int32_t m_nPoorSize = 15;
  std::string m_strPrefabName;

 private:
  void allocate();
  void BaseSet(const std::string& _path, SymbolType _type, const std::string& _reward);
};

}  // namespace Spinora
