// The sample game's rules module, in the host's own Lua: strips from frequencies and the pay-line
// evaluation with wilds, on small boards whose wins are counted by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/lua/LuaEnv.h"
#include "platform/lua/ScriptError.h"

namespace {

// Loads the game's Lua rules from the source tree and checks pay-line wins and reel strips on a
// tiny three-symbol game. The fixture runs this text inside a function, so that what the module
// returns becomes the global Rules, and then defines the symbols S, the lines L and the helper
// board(). Tests run Lua chunks that leave their results in globals, which the C++ side reads back
// by name.
std::string rulesSource() {
  std::ifstream in(std::string(SPINORA_SOURCE_DIR) +
                   "/game/luacode/Assets/LuaCode/Lua/Slot/Rules.lua");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SlotRules : public ::testing::Test {
 protected:
  SlotRules() {
    env.run("Rules = (function() " + rulesSource() + " end)()", "Rules");
    // Three symbols: 0 is wild, 1 pays 5/20/100, 2 pays 2/4/8; a line pays from three in a row.
    env.run(R"(
      S = {count = 3,
        [0] = {name = "W", wild = true, frequency = {}, pays = {0, 0, 50, 100, 500}},
        [1] = {name = "A", frequency = {}, pays = {0, 0, 5, 20, 100}},
        [2] = {name = "B", frequency = {}, pays = {0, 0, 2, 4, 8}}}
      for i = 0, 2 do for r = 0, 4 do S[i].frequency[r] = i + 1 end end
      function board(rows)  -- rows[row][reel], row 0 on top, as a player reads it
        local g = {}
        for reel = 0, 4 do g[reel] = {} for row = 0, #rows - 1 do g[reel][row] = rows[row + 1][reel + 1] end end
        return g
      end
      L = {{index = 0, rows = {[0] = 1, 1, 1, 1, 1}}, {index = 1, rows = {[0] = 0, 0, 0, 0, 0}},
           {index = 2, rows = {[0] = 0, 1, 2, 1, 0}}}
    )",
            "fixture");
  }
  // Plays one board and flattens the wins to text, each as line:matches x symbol = gold. The final
  // argument 2 multiplies the pays, so three A at 5 give "0:3xA=10". With no win the list is empty
  // and the text starts with the space before "total".
  std::string evaluate(const std::string& rows) {
    env.run("local g = board(" + rows + R"()
      local wins, total = Rules.evaluate(g, L, S, 5, 2)
      local out = {}
      for _, w in ipairs(wins) do out[#out + 1] = string.format("%d:%dx%s=%g", w.line, w.matches, S[w.symbol].name, w.gold) end
      Out = table.concat(out, " ") .. " total " .. total)",
            "evaluate");
    return env.globals().get<std::string>("Out").value_or("?");
  }
  platform::lua::LuaEnv env;
};

TEST_F(SlotRules, LinesPayTheRunFromTheLeftWithWildsStandingIn) {
  struct Case {
    const char* name;
    const char* rows;
    const char* wins;
  };
  const Case cases[] = {
      {"no run of three", "{{1,1,2,1,1},{2,2,1,2,2},{2,1,1,2,2}}", " total 0"},
      {"three in the middle", "{{2,1,2,1,2},{1,1,1,2,2},{2,2,1,2,1}}", "0:3xA=10 total 10"},
      {"wild extends a run", "{{2,1,2,1,2},{1,0,1,1,2},{2,2,1,2,1}}", "0:4xA=40 total 40"},
      {"leading wilds take the first symbol", "{{2,1,2,1,2},{0,0,2,2,1},{2,2,1,2,1}}",
       "0:4xB=8 total 8"},
      {"a line of wilds pays as wilds", "{{2,1,2,1,2},{0,0,0,0,0},{2,2,1,2,1}}",
       "0:5xW=1000 total 1000"},
      {"zigzag and top line together", "{{1,1,1,2,1},{2,1,2,1,2},{2,2,1,2,1}}",
       "1:3xA=10 2:5xA=200 total 210"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluate(c.rows), c.wins) << c.name;
}

// The fixture gives symbol i the frequency i + 1 on every reel, so a strip has 1 + 2 + 3 = 6
// entries. Stops count from 0 and strip entries from 1: stop 5 shows entry 6 in row 0 and wraps to
// entry 1 in row 1.
TEST_F(SlotRules, StripsHoldEachSymbolAsOftenAsItsFrequencyInAFixedOrder) {
  env.run(R"(
    local a, b = Rules.buildStrips(S, 2), Rules.buildStrips(S, 2)
    Count = {0, 0, 0}
    for _, s in ipairs(a[1]) do Count[s + 1] = Count[s + 1] + 1 end
    Same = table.concat(a[0], ",") == table.concat(b[0], ",")
    Length = #a[1]
    Top = Rules.symbolAt(a[0], 5, 0) == a[0][6] and Rules.symbolAt(a[0], #a[0] - 1, 1) == a[0][1]
  )",
          "strips");
  auto g = env.globals();
  EXPECT_EQ(g.get<int64_t>("Length"), 6);
  EXPECT_EQ(*g.get<bool>("Same"), true) << "the order is fixed, not drawn";
  EXPECT_EQ(*g.get<bool>("Top"), true) << "the stop shows in the top row and wraps at the end";
  // Copies the list entries into globals of their own, since the reads below go by global name.
  env.run("C1, C2, C3 = Count[1], Count[2], Count[3]", "counts");
  EXPECT_EQ(g.get<int64_t>("C1"), 1);
  EXPECT_EQ(g.get<int64_t>("C2"), 2);
  EXPECT_EQ(g.get<int64_t>("C3"), 3);
}

TEST_F(SlotRules, AReelWhoseFrequenciesAreAllZeroIsAnError) {
  try {
    // Clears reel 1 alone and leaves the other reels filled, so the message has to name the right
    // reel.
    env.run("for i = 0, 2 do S[i].frequency[1] = 0 end Rules.buildStrips(S, 2)", "empty");
    FAIL() << "no error";
  } catch (const platform::lua::ScriptError& e) {
    EXPECT_NE(e.message().find("reel 1 has an empty strip"), std::string::npos) << e.message();
  }
}

}  // namespace
