// Symbols, lines, win records and spin results, driven from scripts as the game drives them.
#include "ReelFixture.h"

#include "reels/GameResult.h"
#include "reels/Line.h"
#include "reels/Symbol.h"

using namespace platform::engine;

namespace {

// Creates symbols, lines, win records and spin results, mostly from Lua, and checks their starting
// values, how they parse text and what their resets clear. The symbol tests also look into the
// symbol pool, because making a symbol whose template is found registers that template there. The
// spin result is tested by filling in its counters, asking its queries and then trying a spin or a
// reset.
class ReelRecords : public ReelFixture {};

// A plain number as frequency fills the tables for all ten reels except table 70, which stays 0.
// The reward text may be shorter than ten values; the rest become 0, and the same list also fills
// the free spin rewards.
TEST_F(ReelRecords, ASymbolWithOneFrequencyOnEveryReel) {
  // The symbol looks its template up by path while it is constructed, so the template must be
  // registered before the script runs.
  addTemplate("Symbols/Seven");
  run(R"(
    local S = Host.Spinora
    s = S.Symbol("Symbols/Seven", S.SymbolType.Wild, 5, "1,2,3")
    for i = 0, 9 do
      assert(s.m_frequency95[i] == 5 and s.m_frequency50[i] == 5 and s.m_frequency140[i] == 5)
      assert(s.m_frequency20[i] == 5 and s.m_frequency300[i] == 5 and s.m_frequency70[i] == 0)
    end
    assert(not s.m_bFrequencyPerReel)
    local want = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}
    for i = 0, 9 do assert(s.m_fRewards[i] == want[i + 1] and s.m_freeSpinRewards[i] == want[i + 1]) end
    assert(s.type == S.SymbolType.Wild and s.m_nPoorSize == 15 and s.m_strPrefabName == "")
    assert(s.prfab.name == "Symbols/Seven")
    assert(s.m_fRewards.Length == 10)
  )");
  // The template was offered to the pool once, with size 15.
  auto pools = Spinora::SymbolObjectPool::instance()->Pools;
  // Stops the test here if there is no pool, because the next lines read the first entry.
  ASSERT_EQ(pools.size(), 1u);
  EXPECT_EQ(pools[0]->size, 15);
  EXPECT_EQ(pools[0]->prefab, templates["Symbols/Seven"]);
}

// Text as frequency gives one value per reel. The eleventh value is dropped without an error,
// whereas a reward list with more than ten values is refused.
TEST_F(ReelRecords, ASymbolWithFrequenciesPerReel) {
  run(R"(
    local S = Host.Spinora
    s = S.Symbol("none", S.SymbolType.Normal, "1,2,3,4,5,6,7,8,9,10,11", "0")
    assert(s.m_bFrequencyPerReel)
    for i = 0, 9 do assert(s.m_frequency95[i] == i + 1 and s.m_frequency300[i] == i + 1) end
    assert(s.prfab == nil, "no template under that path: no error, no template")
  )");
  // With no template found there is nothing to pool, so the pool list stays empty.
  EXPECT_TRUE(Spinora::SymbolObjectPool::instance()->Pools.empty());
}

// The two lists have different rules: frequencies need at least ten values, while rewards may have
// fewer but not more. An empty piece counts as a malformed number, not as 0.
TEST_F(ReelRecords, MalformedSymbolTextsFailInTheCallingScript) {
  struct Case {
    const char* call;
    const char* fragment;
  };
  const Case cases[] = {
      {"S.Symbol('x', 0, '1,2,3', '0')", "has 3 values; 10 are needed"},
      {"S.Symbol('x', 0, 5, '1,2.5')", "\"2.5\" is not a decimal integer"},
      {"S.Symbol('x', 0, 5, '')", "\"\" is not a decimal integer"},
      {"S.Symbol('x', 0, 5, '1,,2')", "\"\" is not a decimal integer"},
      {"S.Symbol('x', 0, 5, '0,0,0,0,0,0,0,0,0,0,0')", "more than 10 values"},
      {"S.Symbol('x', 0, 5, '99999999999')", "out of the int32 range"},
  };
  // If a call did not fail, errorOf gives an empty string, in which no fragment is found, so a
  // silently accepted text fails the check too.
  for (const Case& c : cases) {
    const std::string err = errorOf(std::string("local S = Host.Spinora\nlocal r = ") + c.call);
    EXPECT_NE(err.find(c.fragment), std::string::npos) << c.call << " -> " << err;
  }
  // Pieces parse with a sign and white space around them.
  run("s = Host.Spinora.Symbol('x', 0, 5, ' -4 , +2 ,7')\nassert(s.m_fRewards[0] == -4 and "
      "s.m_fRewards[1] == 2)");
}

// Colours are read as pairs of hex digits divided by 255, so 80 becomes 128 / 255. In the text
// with a leading space the first pair is a space and F, which reads as 15, and the second is FF,
// which gives 1.
TEST_F(ReelRecords, LinesAndHexColours) {
  run(R"(
    local S = Host.Spinora
    local l = S.Line(3, "000000")
    assert(l.Slots.Length == 10)
    for i = 0, 9 do assert(l.Slots[i] == 0) end
    assert(l.color.r == 0 and l.color.g == 0 and l.color.b == 0 and l.color.a == 1)
    local c = l:HexToColor("FF8000")
    assert(c.r == 1 and math.abs(c.g - 128 / 255) < 1e-6 and c.b == 0 and c.a == 1)
    local d = l:HexToColor("ff800000")
    assert(d == c, "an alpha pair has no effect")
    local e = l:HexToColor(" FFF00")
    assert(math.abs(e.r - 15 / 255) < 1e-6 and e.g == 1)
  )");
  // One text is too short, one has digits that are not hexadecimal, and the last asks for a line
  // of 11 where the slot array holds 10.
  for (const char* bad :
       {"l:HexToColor('FF80')", "l:HexToColor('GG0000')", "Host.Spinora.Line(11, '000000')"}) {
    const std::string err =
        errorOf(std::string("l = Host.Spinora.Line(1, '000000')\nlocal r = ") + bad);
    EXPECT_FALSE(err.empty()) << bad;
  }
}

// Neighbouring numeric arguments differ in value, so two constructor parameters swapped by mistake
// would show up here.
TEST_F(ReelRecords, WinRecordsKeepTheirArgumentOrder) {
  run(R"(
    local S = Host.Spinora
    local w = S.WinItem(4, 2, 3, 7.5, true, 2)
    assert(w.m_nLineID == 4 and w.SymbolIdx == 2 and w.Matches == 3 and w.WinGold == 7.5)
    assert(w.bAny3CombFlag == true and w.nMaxMatchReelID == 2)
    local n = S.WinItemNoPayLine(1, 2, 3, 4.5)
    assert(n.nSymbolIdx == 1 and n.nMatches == 2 and n.nWays == 3 and n.fWinGold == 4.5)
    local t = S.TestWinItem(9)
    assert(t.ID == 9 and t.Hit == 0 and t.Bet == 0 and t.WinGold == 0)
    local tn = S.TestWinItemNoPayLine(5)
    assert(tn.nSymbolIdx == 5 and tn.nHit == 0 and tn.fWinGold == 0)
  )");
}

// A jackpot type and an ID of -1 mean none. With no series running, a new result accepts a spin at
// once.
TEST_F(ReelRecords, ANewGameResult) {
  run(R"(
    local r = Host.Spinora.GameResult()
    assert(r.m_fWinMultiple == 1 and r.m_enumJackpotType == -1)
    for i = 0, 10 do assert(r.m_TestWin0Nums[i] == i + 1) end
    assert(r.m_TestNonLineWinItem.ID == -1)
    assert(r:Spin() and not r:InFreeSpin() and not r:HasFreeSpin() and not r:InReSpin() and not r:HasReSpin())
  )");
}

// A series counts as running while played <= total and as having spins left while played < total,
// with a total of 0 meaning no series.
TEST_F(ReelRecords, FreeSpinAndReSpinSeries) {
  struct Row {
    int freeTotal, freePlayed, reTotal, rePlayed;
    bool inFree, hasFree, inRe, hasRe, spin;
  };
  // The two kinds block a spin differently. Free spins at 10 of 10 allow it, since none are left,
  // but re-spins at 3 of 3 still refuse it and allow it once the count has passed the total.
  const Row rows[] = {
      {10, 3, 0, 0, true, true, false, false, false},    // free spins remain
      {10, 10, 0, 0, true, false, false, false, true},   // the last one was played
      {10, 11, 0, 0, false, false, false, false, true},  // past the end
      {0, 0, 3, 3, false, false, true, false, false},    // re-spin series running
      {0, 0, 3, 4, false, false, false, false, true},    // re-spins done
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << r.freeTotal << "/" << r.freePlayed << " " << r.reTotal << "/" << r.rePlayed);
    Ref<Spinora::GameResult> g = make<Spinora::GameResult>();
    g->FreeSpinTotalCount = r.freeTotal;
    g->FreeSpinCount = r.freePlayed;
    g->ReSpinTotalCount = r.reTotal;
    g->ReSpinCount = r.rePlayed;
    g->FreeSpinTotalWins = 5;
    g->NewFreeSpinCount = 2;
    g->m_fWinMultiple = 3;
    EXPECT_EQ(g->InFreeSpin(), r.inFree);
    EXPECT_EQ(g->HasFreeSpin(), r.hasFree);
    EXPECT_EQ(g->InReSpin(), r.inRe);
    EXPECT_EQ(g->HasReSpin(), r.hasRe);
    // Asked after the four queries, because an accepted spin clears the free spin counters that
    // they read.
    EXPECT_EQ(g->Spin(), r.spin);
    if (r.spin) {
      EXPECT_EQ(g->FreeSpinCount, 0);
      EXPECT_EQ(g->FreeSpinTotalCount, 0);
      EXPECT_EQ(g->FreeSpinTotalWins, 0);
      EXPECT_EQ(g->NewFreeSpinCount, 0);
      EXPECT_EQ(g->m_fWinMultiple, 1);
    } else {
      EXPECT_EQ(g->FreeSpinCount, r.freePlayed) << "a refused spin changes nothing";
      EXPECT_EQ(g->m_fWinMultiple, 3);
      EXPECT_EQ(g->NewFreeSpinCount, 2);
    }
  }
}

// The values are set to something other than their defaults first, so a field that is kept can be
// told from one that is cleared. ResetSpin drops the wins of one spin and leaves the game's totals
// and the free spin series. ResetGame(false) goes further and clears those, but keeps the re-spin
// count, total and wins while still clearing the accumulated re-spin count.
TEST_F(ReelRecords, ResetsKeepWhatTheyKeep) {
  run(R"(
    local S = Host.Spinora
    r = S.GameResult()
    r.GameWin = 100; r.SpinWin = 5; r.m_fJackPotBonusWin = 2; r.m_fNonLineBonusWin = 3
    r.Wins:Add(S.WinItem(1, 1, 3, 1, false, 2))
    r.m_listWinItemNoPayLines:Add(S.WinItemNoPayLine(1, 3, 1, 2))
    r.m_NoPayLineWinItems[4] = S.WinItemNoPayLine(4, 3, 1, 2)
    r.NewFreeSpinCount = 2; r.m_enumJackpotType = 3; r.m_fWinMultiple = 2; r.m_nArabLevelGemNum = 7
    r.ReSpinCount = 1; r.ReSpinTotalCount = 3; r.ReSpinTotalWins = 9; r.ReSpinAccumCount = 4
    r.FreeSpinCount = 2; r.FreeSpinTotalCount = 5; r.m_bBonusStartFlag = true; r.m_nBonusSymbolNum = 3
    r:ResetSpin()
    assert(r.SpinWin == 0 and r.m_fJackPotBonusWin == 0 and r.m_fNonLineBonusWin == 0)
    assert(r.Wins.Count == 0 and r.m_listWinItemNoPayLines.Count == 0 and r.m_NoPayLineWinItems.Count == 0)
    assert(r.NewFreeSpinCount == 0 and r.m_enumJackpotType == -1)
    assert(r.GameWin == 100 and r.m_fWinMultiple == 2 and r.m_nArabLevelGemNum == 7 and r.FreeSpinCount == 2)
    r:ResetGame(false)
    assert(r.GameWin == 0 and r.m_fWinMultiple == 1 and r.FreeSpinCount == 0 and r.FreeSpinTotalCount == 0)
    assert(r.ReSpinAccumCount == 0 and r.m_nBonusSymbolNum == 0)
    assert(r.ReSpinCount == 1 and r.ReSpinTotalCount == 3 and r.ReSpinTotalWins == 9, "a re-spin series survives")
    assert(r.m_bBonusStartFlag and r.m_nArabLevelGemNum == 7)
  )");
}

}  // namespace
