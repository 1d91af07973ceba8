/*
 * Gathers the state of a spin, its series and the game in one object with public fields. The
 * methods only reset groups of these fields or compare counts with totals, so code that writes a
 * field directly must keep related ones in step.
 */
#pragma once
// The state and result of spins: wins, free-spin and re-spin series, test statistics.
#include <map>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Types.h"
#include "reels/ReelEnums.h"
#include "reels/WinItems.h"

namespace Spinora {

using platform::engine::Ref;

class GameResult : public platform::engine::Object {
  SPINORA_CLASS(GameResult)
 public:
  GameResult();

  void ResetGame(bool bSimulationFlag);
  void ResetSpin();
  bool Spin();
  bool InFreeSpin() const;
  bool HasFreeSpin() const;
  bool InReSpin() const;
  bool HasReSpin() const;

  float GameWin = 0;
  float SpinWin = 0;
  double m_fJackPotBonusWin = 0;
  float m_fNonLineBonusWin = 0;
  int32_t m_nArabLevelGemNum = 0;
  std::vector<Ref<WinItem>> Wins;
  std::map<int32_t, Ref<WinItemNoPayLine>> m_NoPayLineWinItems;
  std::vector<Ref<WinItemNoPayLine>> m_listWinItemNoPayLines;
  int32_t NewFreeSpinCount = 0;
  int32_t FreeSpinCount = 0;
  // Zero means no free-spin series, whatever the count says; InFreeSpin and HasFreeSpin both test
  // it first.
  int32_t FreeSpinTotalCount = 0;
  float FreeSpinTotalWins = 0;
  int32_t FreeSpinAccumCount = 0;
  float FreeSpinAccumWins = 0;
  float m_fWinMultiple = 1;
  int32_t ReSpinCount = 0;
  // Zero likewise means no re-spin series, and any other value makes Spin compare the counts.
  int32_t ReSpinTotalCount = 0;
  float ReSpinTotalWins = 0;
  bool m_bRespinResetFlag = false;
  bool m_bRespinCompletedFlag = false;
  int32_t ReSpinAccumCount = 0;
  float ReSpinAccumWins = 0;
  int32_t m_nBonusSymbolNum = 0;
  bool m_bBonusStartFlag = false;
  bool m_bReSpinStartFlag = false;
  // The empty value must be set explicitly: it is -1, while 0 already stands for
  // enumJackpotType_MINI.
  enumJackpotTYPE m_enumJackpotType = enumJackpotTYPE::enumJackpotType_NULL;
  std::vector<Ref<TestWinItem>> TestSymbols;
  std::vector<Ref<TestWinItem>> TestLines;
  std::vector<Ref<TestWinItem>> m_TestJackPotBonusItems;
  platform::engine::Array<int32_t> m_TestWin0Nums;
  std::map<int32_t, Ref<TestWinItemNoPayLine>> m_TestNoPayLineWinItems;
  Ref<TestWinItem> m_TestNonLineWinItem;
};

}  // namespace Spinora
