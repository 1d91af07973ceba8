#include "reels/GameResult.h"

#include "platform/engine/ClassBuilder.h"

namespace Spinora {

using namespace platform::engine;

// The test statistics start with eleven numbers, 1 to 11, and one item made with -1. Neither reset
// method touches them, so they last across games.
GameResult::GameResult()
    : m_TestWin0Nums{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
      m_TestNonLineWinItem(new TestWinItem(-1)) {}

// Clears wins and the count of newly won free spins but leaves the series counts and totals alone,
// so it can be called between the spins of a running series.
void GameResult::ResetSpin() {
  SpinWin = 0;
  m_fJackPotBonusWin = 0;
  m_fNonLineBonusWin = 0;
  Wins.clear();
  m_NoPayLineWinItems.clear();
  m_listWinItemNoPayLines.clear();
  NewFreeSpinCount = 0;
  m_enumJackpotType = enumJackpotTYPE::enumJackpotType_NULL;
}

// The flag is ignored: simulated and real games are reset alike.
void GameResult::ResetGame(bool /*bSimulationFlag*/) {
  m_fWinMultiple = 1;
  GameWin = 0;
  ResetSpin();
  ReSpinAccumCount = 0;
  ReSpinAccumWins = 0;
  m_nBonusSymbolNum = 0;
  FreeSpinCount = 0;
  FreeSpinTotalCount = 0;
  FreeSpinTotalWins = 0;
  FreeSpinAccumCount = 0;
  FreeSpinAccumWins = 0;
  m_enumJackpotType = enumJackpotTYPE::enumJackpotType_NULL;
}

// Returns true only when an ordinary spin starts. On false nothing has changed, so the multiple
// and the free-spin sums carry on through the series. The previous spin's wins are not cleared
// here; that is left to ResetSpin.
bool GameResult::Spin() {
  if (FreeSpinCount < FreeSpinTotalCount) return false;
  // Stricter than the free-spin test above, because an equal count still blocks. With a total of
  // 3, a count of 3 returns false, and only a count of 4 or a total of 0 lets the spin through.
  if (ReSpinTotalCount != 0 && ReSpinCount <= ReSpinTotalCount) return false;
  m_fWinMultiple = 1;
  NewFreeSpinCount = 0;
  FreeSpinCount = 0;
  // InFreeSpin accepts a count equal to its total, so without this zero it would go on reporting a
  // finished series.
  FreeSpinTotalCount = 0;
  FreeSpinTotalWins = 0;
  return true;
}

// Still true during the last spin, while HasFreeSpin asks whether more are to come. With a total
// of 10 and a count of 10, this gives true and HasFreeSpin gives false.
bool GameResult::InFreeSpin() const {
  return FreeSpinTotalCount != 0 && FreeSpinCount <= FreeSpinTotalCount;
}
bool GameResult::HasFreeSpin() const {
  return FreeSpinTotalCount != 0 && FreeSpinCount < FreeSpinTotalCount;
}
bool GameResult::InReSpin() const {
  return ReSpinTotalCount != 0 && ReSpinCount <= ReSpinTotalCount;
}
bool GameResult::HasReSpin() const {
  return ReSpinTotalCount != 0 && ReSpinCount < ReSpinTotalCount;
}

const ClassDesc& GameResult::staticClass() {
  using G = GameResult;
  static const ClassDesc d =
      ClassBuilder<G>("Spinora.GameResult", ClassRole::Record)
          .describe("The record of one spin's result, filled by the scripts.")
          .constructor<>()
          .method<&G::ResetGame>("ResetGame")
          .method<&G::ResetSpin>("ResetSpin")
          .method<&G::Spin>("Spin")
          .method<&G::InFreeSpin>("InFreeSpin")
          .method<&G::HasFreeSpin>("HasFreeSpin")
          .method<&G::InReSpin>("InReSpin")
          .method<&G::HasReSpin>("HasReSpin")
          .field<&G::GameWin>("GameWin")
          .field<&G::SpinWin>("SpinWin")
          .field<&G::m_fJackPotBonusWin>("m_fJackPotBonusWin")
          .field<&G::m_fNonLineBonusWin>("m_fNonLineBonusWin")
          .field<&G::m_nArabLevelGemNum>("m_nArabLevelGemNum")
          .field<&G::Wins>("Wins")
          .field<&G::m_NoPayLineWinItems>("m_NoPayLineWinItems")
          .field<&G::m_listWinItemNoPayLines>("m_listWinItemNoPayLines")
          .field<&G::NewFreeSpinCount>("NewFreeSpinCount")
          .field<&G::FreeSpinCount>("FreeSpinCount")
          .field<&G::FreeSpinTotalCount>("FreeSpinTotalCount")
          .field<&G::FreeSpinTotalWins>("FreeSpinTotalWins")
          .field<&G::FreeSpinAccumCount>("FreeSpinAccumCount")
          .field<&G::FreeSpinAccumWins>("FreeSpinAccumWins")
          .field<&G::m_fWinMultiple>("m_fWinMultiple")
          .field<&G::ReSpinCount>("ReSpinCount")
          .field<&G::ReSpinTotalCount>("ReSpinTotalCount")
          .field<&G::ReSpinTotalWins>("ReSpinTotalWins")
          .field<&G::m_bRespinResetFlag>("m_bRespinResetFlag")
          .field<&G::m_bRespinCompletedFlag>("m_bRespinCompletedFlag")
          .field<&G::ReSpinAccumCount>("ReSpinAccumCount")
          .field<&G::ReSpinAccumWins>("ReSpinAccumWins")
          .field<&G::m_nBonusSymbolNum>("m_nBonusSymbolNum")
          .field<&G::m_bBonusStartFlag>("m_bBonusStartFlag")
          .field<&G::m_bReSpinStartFlag>("m_bReSpinStartFlag")
          .field<&G::m_enumJackpotType>("m_enumJackpotType")
          .field<&G::TestSymbols>("TestSymbols")
          .field<&G::TestLines>("TestLines")
          .field<&G::m_TestJackPotBonusItems>("m_TestJackPotBonusItems")
          .field<&G::m_TestWin0Nums>("m_TestWin0Nums")
          .field<&G::m_TestNoPayLineWinItems>("m_TestNoPayLineWinItems")
          .field<&G::m_TestNonLineWinItem>("m_TestNonLineWinItem")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(GameResult);

}  // namespace Spinora
