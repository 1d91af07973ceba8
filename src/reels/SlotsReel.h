#pragma once
// One reel of a board: its symbol slots (positions and the symbol object in each).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Types.h"

namespace Spinora {

class SlotsGame;

class SlotsReel : public platform::engine::Component {
  SPINORA_CLASS(SlotsReel)
 public:
  // Builds the reel's slots: n = extra + visible rows objects of the board's first symbol.
  void Init(const platform::engine::Ref<SlotsGame>& slotsGame, int32_t x);

  void awake() override;

  platform::engine::Ref<platform::engine::Transform> m_tr;
  platform::engine::Ref<SlotsGame> m_game;
  int32_t ID = 0;
  int32_t m_nAddSymbolNums = 3;
  int32_t m_nReelRow = 0;
  platform::engine::Array<platform::engine::Vector3> m_SymbolPos;
  platform::engine::Array<platform::engine::Ref<platform::engine::SceneObject>> m_Symbols;
  int32_t m_nOutSideCount = 1;
};

}  // namespace Spinora
