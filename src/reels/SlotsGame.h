/*
 * Declares the board component that owns the lists of symbols, lines and reels and the numbers
 * derived from them. Level type, row count and the lists are the inputs; the centre, width and
 * height fields are outputs of initPositionParam, which SetReelCount and SetRowCount run again
 * after rebuilding the reels. The script side is reached through a table and an optional function
 * bound in awake.
 */
#pragma once
// The board: symbol definitions, pay lines, reels and the measurements of the reel window, plus
// the operations the scripts call to size and lay it out.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Types.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaTable.h"
#include "reels/GameResult.h"
#include "reels/Line.h"
#include "reels/ReelEnums.h"
#include "reels/SlotsReel.h"
#include "reels/Symbol.h"

namespace Spinora {

class SlotsGame : public platform::engine::Component {
  SPINORA_CLASS(SlotsGame)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using Vector2 = platform::engine::Vector2;

  // Scene paths, looked up by name at run time: renaming a node on either path makes the layout
  // calls throw.
  static constexpr const char* kMarkerRoot = "NewGameNode/LevelInfo/LevelBG/BiaoChi";
  static constexpr const char* kReelBGRoot = "NewGameNode/LevelInfo/LevelBG/ReelBG";

  SlotsGame();
  void awake() override;

  // Reel data model
  void initFrequency70();
  // Registry (pool sizes, authoring operations)
  int32_t getPoorSize(const Ref<platform::engine::SceneObject>& prefab) const;
  void initPoorSize();
  void SymbolInsert(int32_t ID);
  int32_t SymbolRemove(int32_t ID);
  void SymbolAdd();
  void SymbolRemove();
  void LineInsert(int32_t ID);
  int32_t LineRemove(int32_t ID);
  void LineAdd();
  void LineRemove();
  // Geometry and layout
  void initReelRowsInfo();
  void initPositionParam();
  void initReelSiblingIndex();
  void SetReelCount(int32_t value);
  void SetRowCount(int32_t value);
  void RepositionSymbols();
  int32_t getLevelOutSideCount() const;
  Vector2 getReelBGPostion(int32_t nReelIndex) const;
  void initReelBGPosition();
  Vector2 getReelBGPosByReelID(int32_t nReelIndex) const;
  void Simulation();

  // Set in awake to the board being woken.
  static Ref<SlotsGame> instance;

  enumLEVELTYPE m_enumLevelType = enumLEVELTYPE::enumLevelType_Null;
  // Holds -1 until awake copies m_enumLevelType into it.
  int32_t m_nLevelType = -1;
  std::vector<Ref<Symbol>> Symbols;
  std::vector<Ref<Line>> Lines;
  // The position in this list is the reel's ID, the number in its object name (Reel0, Reel1) and
  // the index of its background child.
  std::vector<Ref<SlotsReel>> Reels;
  // Change it through SetRowCount: the reels keep their own m_nReelRow and slot arrays, which a
  // plain assignment would leave at the old size.
  int32_t RowCount = 3;
  float BoundSpeed = 10;
  float Acceleration = 1000;
  float SpeedMax = 1800;
  float RotateDistance = 3000;
  std::vector<int32_t> m_test{1, 2, 3, 10, 9};
  // This and the next five fields are results of initPositionParam, measured from the level's
  // markers; values written by hand are lost at its next run.
  float m_fCentBoardX = 0;
  float m_fCentBoardY = 0;
  float m_fAllReelsWidth = 0;
  float m_fReelHeight = 0;
  float m_fSymbolHeight = 0;
  float m_fSymbolWidth = 0;
  std::vector<int32_t> m_listGroup0, m_listGroup1, m_listGroup2, m_listGroup3, m_listGroup4,
      m_listGroup5, m_listGroup6, m_listGroup7, m_listGroup8, m_listGroup9;
  bool m_bReturnRateEnable = false;
  int32_t m_nReturnRateBaseRandom = 20;
  float m_fReturnRate300 = 1;
  float m_fReturnRate140 = 1;
  float m_fReturnRate50 = 2;
  float m_fReturnRate70 = 2;
  float m_fReturnRate70Value = 0.7f;
  float m_fReturnRate50Value = 0.5f;
  float m_fReturnRate95Value = 0.95f;
  float m_fReturnRate140Value = 1.4f;
  float m_fReturnRate300Value = 3;
  // Raised at the start of initPositionParam and lowered by SetReelCount and SetRowCount just
  // before they call it.
  bool m_bInitPosParamFlag = false;
  enumReturnRateTYPE m_enumSimRateType = enumReturnRateTYPE::enumReturnType_Normal;
  int32_t m_SimulationCount = 0;
  Ref<GameResult> resultTest;
  int32_t m_nSimRateType = 0;
  // A snapshot of each reel's m_nReelRow in Reels order, refreshed only by initReelRowsInfo.
  std::vector<int32_t> m_listReelRows;

 private:
  void bindScriptTable();

  platform::lua::LuaTable m_LuaTable;
  // Empty until bindScriptTable assigns it; Simulation tests for that.
  std::optional<platform::lua::LuaFunction<void(platform::lua::LuaTable)>> m_LuaSimulationFunc;
};

}  // namespace Spinora
