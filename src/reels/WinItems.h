#pragma once
// The win records the scripts fill: wins along a pay line and without one, and the statistics of
// test runs.
#include "platform/engine/ClassDesc.h"

namespace Spinora {

class WinItem : public platform::engine::Object {
  SPINORA_CLASS(WinItem)
 public:
  WinItem() = default;
  // The last two arguments come in the opposite order to the fields.
  WinItem(int32_t _LineID, int32_t _SymbolIdx, int32_t _Matches, float _WinGold,
          bool _bAny3CombFlag, int32_t _nMaxMatchReelID)
      : m_nLineID(_LineID),
        SymbolIdx(_SymbolIdx),
        Matches(_Matches),
        WinGold(_WinGold),
        nMaxMatchReelID(_nMaxMatchReelID),
        bAny3CombFlag(_bAny3CombFlag) {}
  int32_t m_nLineID = 0;
  int32_t SymbolIdx = 0;
  int32_t Matches = 0;
  float WinGold = 0;
  int32_t nMaxMatchReelID = 0;
  bool bAny3CombFlag = false;
};

class WinItemNoPayLine : public platform::engine::Object {
  SPINORA_CLASS(WinItemNoPayLine)
 public:
  WinItemNoPayLine() = default;
  WinItemNoPayLine(int32_t _SymbolIdx, int32_t _Matches, int32_t _Ways, float _WinGold)
      : nSymbolIdx(_SymbolIdx), nMatches(_Matches), nWays(_Ways), fWinGold(_WinGold) {}
  int32_t nSymbolIdx = 0;
  int32_t nMatches = 0;
  int32_t nWays = 0;
  float fWinGold = 0;
};

class TestWinItem : public platform::engine::Object {
  SPINORA_CLASS(TestWinItem)
 public:
  TestWinItem() = default;
  explicit TestWinItem(int32_t _ID) : ID(_ID) {}
  int32_t ID = 0;
  int32_t Hit = 0;
  float Bet = 0;
  float WinGold = 0;
};

class TestWinItemNoPayLine : public platform::engine::Object {
  SPINORA_CLASS(TestWinItemNoPayLine)
 public:
  TestWinItemNoPayLine() = default;
  explicit TestWinItemNoPayLine(int32_t _SymbolIdx) : nSymbolIdx(_SymbolIdx) {}
  int32_t nSymbolIdx = 0;
  int32_t nHit = 0;
  float fWinGold = 0;
};

}  // namespace Spinora
