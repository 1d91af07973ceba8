// The sample game end to end: the packed game boots headless, autoplays its spins under a fixed
// seed, and the records its scripts filled must add up, with every symbol object back where it
// came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "boot/BootBehaviour.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/settings/Settings.h"
#include "platform/settings/TempDir.h"

using namespace platform::engine;

namespace {

size_t countObjects(const Scene& scene) {
  size_t n = 0;
  std::function<void(const Transform&)> walk = [&](const Transform& t) {
    ++n;
    for (const auto& child : t.children()) walk(child->transform());
  };
  for (const auto& root : scene.roots())
    if (alive(root)) walk(root->transform());
  return n;
}

struct Ledger {
  int64_t spins, start, bonus, bets, finalBalance, storedBalance;
  double wins, spinWins, itemGold;
  int64_t objectsAfterInit;
};

// Reads the game's ledger and sums the result records the scripts kept, spin by spin.
Ledger readLedger() {
  auto& env = BootBehaviour::luaEnv->env();
  env.run(R"(
    local g, l = Main.game, Main.game.ledger
    local spinWins, itemGold = 0, 0
    for _, s in ipairs(l.spins) do
      spinWins = spinWins + s.spinWin
      for _, w in ipairs(s.wins) do itemGold = itemGold + w.gold end
    end
    Check = {spins = #l.spins, start = l.startBalance, bonus = l.bonus, bets = l.bets, wins = l.wins,
      spinWins = spinWins, itemGold = itemGold, final = g.wallet.balance,
      stored = Host.Engine.Settings.GetInt("sample.balance", -1)}
  )",
          "check");
  auto c = *env.global("Check");
  return {c.get<int64_t>("spins").value_or(-1),   c.get<int64_t>("start").value_or(-1),
          c.get<int64_t>("bonus").value_or(-1),   c.get<int64_t>("bets").value_or(-1),
          c.get<int64_t>("final").value_or(-1),   c.get<int64_t>("stored").value_or(-1),
          c.get<double>("wins").value_or(-1),     c.get<double>("spinWins").value_or(-1),
          c.get<double>("itemGold").value_or(-1), 0};
}

// Closes the game as a level would and counts where the symbol objects are: every one back in
// the pool, none left under a reel.
struct Closed {
  int64_t inPool, underReels, poolSize;
};
Closed closeGame() {
  auto& env = BootBehaviour::luaEnv->env();
  env.run(R"(
    local board = Main.game.board
    Main.game:close()
    local under = 0
    for i = 0, board.Reels.Count - 1 do under = under + board.Reels[i].transform.childCount end
    local size = 0
    local pool = Host.Spinora.SymbolObjectPool.instance
    for i = 0, pool.Pools.Count - 1 do size = size + pool.Pools[i].size end
    Closed = {inPool = Host.Engine.SceneObject.Find("NewGameNode/LevelInfo/SymbolsPool").transform.childCount,
      under = under, size = size}
  )",
          "close");
  auto c = *env.global("Closed");
  return {c.get<int64_t>("inPool").value_or(-1), c.get<int64_t>("under").value_or(-1),
          c.get<int64_t>("size").value_or(-1)};
}

struct AutoplayRun {
  Ledger ledger;
  Closed closed;
  size_t objectsAtFirstSpin = 0, objectsAtEnd = 0;
  std::vector<std::string> spinLines;
  std::vector<std::string> infoLines;
  size_t errors = 0;
};

AutoplayRun autoplay(uint64_t seed, int spins) {
  settings_test::TempDir user;
  AutoplayRun run;
  LogCapture log;
  {
    HostOptions o;
    o.dataDir = SPINORA_SAMPLE_DATA_DIR;
    o.userDir = user.path();
    o.seed = seed;
    HostRuntime host(o);
    platform::settings::Settings::SetInt("sample.autoplay", spins);
    platform::settings::Settings::Save();
    host.buildBootScene();
    Application::clearQuitRequest();
    for (int frame = 0; frame < spins * 400 && !Application::quitRequested(); ++frame) {
      host.engine().tick();
      if (run.objectsAtFirstSpin == 0 && log.contains("spin 1:", LogLevel::Info))
        run.objectsAtFirstSpin = countObjects(host.engine().activeScene());
    }
    EXPECT_EQ(Application::quitRequested(), 0) << "the autoplay did not finish";
    run.objectsAtEnd = countObjects(host.engine().activeScene());
    run.ledger = readLedger();
    run.closed = closeGame();
    Application::clearQuitRequest();
  }
  for (const auto& line : log.lines()) {
    if (line.level == LogLevel::Error) ++run.errors;
    if (line.level == LogLevel::Info) run.infoLines.push_back(line.text);
    if (line.text.rfind("spin ", 0) == 0) run.spinLines.push_back(line.text);
  }
  return run;
}

TEST(SampleGame, TwoHundredSpinsAddUpAndLeakNothing) {
  const AutoplayRun run = autoplay(42, 200);
  const Ledger& l = run.ledger;
  EXPECT_EQ(run.errors, 0u);
  ASSERT_EQ(l.spins, 200);
  EXPECT_EQ(run.spinLines.size(), 200u);
  EXPECT_EQ(l.bets, 200 * 9) << "nine lines at one coin each";
  EXPECT_DOUBLE_EQ(l.spinWins, l.wins) << "GameResult.SpinWin of every spin sums to the ledger";
  EXPECT_DOUBLE_EQ(l.itemGold, l.wins) << "the WinItems of every spin sum to its SpinWin";
  EXPECT_GT(l.wins, 0) << "two hundred spins without a single win";
  EXPECT_EQ(l.finalBalance, l.start + l.bonus + static_cast<int64_t>(l.wins) - l.bets);
  EXPECT_EQ(l.storedBalance, l.finalBalance) << "the balance is kept in the stored settings";
  EXPECT_EQ(run.objectsAtEnd, run.objectsAtFirstSpin)
      << "scene objects at the first spin and after the last differ: something leaked";
  EXPECT_EQ(run.closed.underReels, 0) << "a closed game leaves symbol objects under its reels";
  EXPECT_EQ(run.closed.inPool, run.closed.poolSize) << "every symbol object is back in the pool";
  // Under this seed the run walks through every effect the game has: the bonus on the first day,
  // a rewarded video's coins, and a big win whose celebration plays to its animation event and
  // through the magic-ball win to its end.
  for (const char* milestone :
       {"daily bonus: +500", "ADHandler: reward earned", "rewarded video: +100",
        "big win: ", "Celebration: big win", "Celebration: done after animation2"}) {
    const bool seen = std::any_of(run.infoLines.begin(), run.infoLines.end(),
                                  [&](const auto& t) { return t.rfind(milestone, 0) == 0; });
    EXPECT_TRUE(seen) << "no \"" << milestone << "\" in 200 spins";
  }
}

TEST(SampleGame, TheSameSeedPlaysTheSameGame) {
  const AutoplayRun a = autoplay(7, 12), b = autoplay(7, 12), c = autoplay(8, 12);
  EXPECT_EQ(a.spinLines, b.spinLines);
  EXPECT_NE(a.spinLines, c.spinLines);
}

}  // namespace
