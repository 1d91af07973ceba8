// The board: creation, the registry operations and the layout on a level scene.
#include "ReelFixture.h"

#include <cmath>

#include "effects/curve/CurveGroup.h"
#include "effects/curve/CurveItem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace platform::engine;
using Spinora::SlotsGame;
using Spinora::SymbolObjectPool;

namespace {

// Exercises SlotsGame on a small level scene: creation, measuring, rebuilding reels, slot layout
// and the errors scripts get to see. buildLevel prepares the scene, script table, symbol and
// pools, and attaches the board last, which is when its creation runs. SetReelCount then measures
// the level and fills Reels, while SetRowCount and RepositionSymbols rework the reels already
// there. Symbol objects are taken from the shared SymbolObjectPool and go back to it when reels
// are cleared. The current board is also reachable through SlotsGame::instance, which the script
// snippets use.
Ref<SceneObject> child(SceneObject& parent, const std::string& name, Vector3 local = {0, 0, 0}) {
  auto o = SceneObject::create(name);
  o->transform().setParent(&parent.transform(), false);
  o->transform().setLocalPosition(local);
  return o;
}

class Board : public ReelFixture {
 protected:
  // The level layout: markers at R 300, L -300, T 200, B -100 (summed with their root's position),
  // `backgrounds` reel backgrounds 120 apart, and a board with one symbol.
  void buildLevel(int backgrounds = 5, bool withMarkers = true) {
    // These names matter: together they form paths such as
    // NewGameNode/LevelInfo/LevelBG/BiaoChi/TOP, by which the level's objects are looked up.
    auto root = SceneObject::create("NewGameNode");
    auto info = child(*root, "LevelInfo");
    auto bg = child(*info, "LevelBG");
    if (withMarkers) {
      auto markers = child(*bg, "BiaoChi", {10, 20, 0});
      child(*markers, "TOP", {0, 180, 0});
      child(*markers, "BOTTOM", {0, -120, 0});
      child(*markers, "RIGHT", {290, 0, 0});
      child(*markers, "LEFT", {-310, 0, 0});
    }
    auto reelBG = child(*bg, "ReelBG");
    for (int i = 0; i < backgrounds; ++i)
      child(*reelBG, "BG" + std::to_string(i), {-240.0f + 120.0f * i, 7, 0});
    // The table has to exist before the board comes alive, because creation looks it up and logs
    // an error when it is missing.
    run("SlotsGameLua = { sims = 0 }\nfunction SlotsGameLua:onSimulationFunc() self.sims = "
        "self.sims + 1 end");
    // Detached, so that adding the component does not run creation yet and the symbol list can be
    // filled first.
    boardObject = SceneObject::createDetached("Board");
    board = boardObject->addComponent<SlotsGame>();
    board->Symbols.push_back(
        make<Spinora::Symbol>("Symbols/Seven", Spinora::SymbolType::Normal, 5, "1"));
    addTemplate("Symbols/Seven");
    board->Symbols[0]->SetPrefab(templates["Symbols/Seven"]);
    SymbolObjectPool::CreateStartupPools();
    boardObject->transform().setParent(&info->transform());  // comes alive: board creation runs
  }
  Ref<SceneObject> boardObject;
  Ref<SlotsGame> board;
};

TEST_F(Board, CreationMakesItCurrentCopiesTheLevelAndBindsItsTable) {
  buildLevel();
  EXPECT_EQ(SlotsGame::instance, board);
  board->m_enumLevelType = Spinora::enumLEVELTYPE::enumLevelType_Zeus;
  EXPECT_EQ(board->m_nLevelType, -1) << "copied at creation only";
  // The symbol was made with frequency 5, and creation copies that from table 20 into table 70.
  EXPECT_EQ(board->Symbols[0]->m_frequency70[3], 5) << "table 70 equals table 20 after creation";
  board->Symbols[0]->m_frequency20[0] = 9;
  EXPECT_EQ(board->Symbols[0]->m_frequency70[0], 5) << "copied, not shared";
  board->Simulation();
  board->Simulation();
  run("assert(SlotsGameLua.sims == 2)");
}

TEST_F(Board, CreationWithoutTheScriptTableLogsAndStaysCurrent) {
  // Capturing starts before the component is added, because on an object already in the scene
  // creation runs inside addComponent.
  LogCapture log;
  auto obj = SceneObject::create("Lonely");
  auto b = obj->addComponent<SlotsGame>();
  EXPECT_TRUE(log.contains("no script table \"SlotsGameLua\"", LogLevel::Error));
  EXPECT_EQ(SlotsGame::instance, b);
  b->Simulation();  // no function: nothing happens
}

TEST_F(Board, SimulationWithoutTheFunctionDoesNothing) {
  // Here the table exists but lacks the function, unlike the test above, where the table itself is
  // missing.
  run("SlotsGameLua = {}");
  auto b = SceneObject::create("B")->addComponent<SlotsGame>();
  b->Simulation();
}

TEST_F(Board, TheMeasuredBoard) {
  buildLevel();
  board->SetReelCount(5);
  // The centre is halfway between opposite markers: (300 - 300) / 2 = 0 across and (200 - 100) / 2
  // = 50 up. The sizes are their distances, 600 by 300; five reels make a cell 120 wide and three
  // rows make it 100 high.
  EXPECT_FLOAT_EQ(board->m_fCentBoardX, 0);
  EXPECT_FLOAT_EQ(board->m_fCentBoardY, 50);
  EXPECT_FLOAT_EQ(board->m_fAllReelsWidth, 600);
  EXPECT_FLOAT_EQ(board->m_fReelHeight, 300);
  EXPECT_FLOAT_EQ(board->m_fSymbolHeight, 100);
  EXPECT_FLOAT_EQ(board->m_fSymbolWidth, 120);
  EXPECT_TRUE(board->m_bInitPosParamFlag);
  // Measuring hides the markers once their positions are read.
  for (const char* m : {"TOP", "BOTTOM", "RIGHT", "LEFT"})
    EXPECT_FALSE(
        SceneObject::find(std::string("NewGameNode/LevelInfo/LevelBG/BiaoChi/") + m)->activeSelf())
        << m;
  // Reels stand over their backgrounds.
  for (int i = 0; i < 5; ++i)
    EXPECT_FLOAT_EQ(board->Reels[i]->transform()->localPosition().x, -240.0f + 120.0f * i);
  // This one returns the background's own position, with its y of 7; the lookup by reel ID below
  // gives the board's centre, 50, as y.
  const Vector2 bg = board->getReelBGPostion(2);
  EXPECT_EQ(bg, Vector2(0, 7));
  EXPECT_FLOAT_EQ(board->getReelBGPosByReelID(0).x, -240);
  EXPECT_FLOAT_EQ(board->getReelBGPosByReelID(2).x, 0);
  EXPECT_FLOAT_EQ(board->getReelBGPosByReelID(4).x, 240);
  EXPECT_FLOAT_EQ(board->getReelBGPosByReelID(4).y, 50);
}

TEST_F(Board, TheSlotGrid) {
  struct Case {
    int boardRows, reelRows;
    std::vector<float> expected;  // y of each slot, in cell heights
  };
  // A reel has three slots more than its rows, and its visible rows are centred on 0. The first
  // slot is therefore at -(rows - 1) / 2: -1 for three rows, -1.5 for four, -0.5 for two. The
  // extra slots continue upwards.
  const Case cases[] = {
      {3, 3, {-1, 0, 1, 2, 3, 4}},
      {4, 4, {-1.5f, -0.5f, 0.5f, 1.5f, 2.5f, 3.5f, 4.5f}},
      {3, 2, {-0.5f, 0.5f, 1.5f, 2.5f, 3.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.boardRows << " rows, reel " << c.reelRows);
    buildLevel();
    board->RowCount = c.boardRows;
    board->SetReelCount(1);
    auto& reel = *board->Reels[0];
    // Set before Init, which sizes the slot list from it; RepositionSymbols then places the slots.
    reel.m_nReelRow = c.reelRows;
    reel.Init(board, 0);
    board->RepositionSymbols();
    const float h = board->m_fSymbolHeight;
    ASSERT_EQ(reel.m_Symbols.size(), c.expected.size());
    for (size_t j = 0; j < c.expected.size(); ++j) {
      EXPECT_FLOAT_EQ(reel.m_SymbolPos[j].y, c.expected[j] * h) << j;
      EXPECT_FLOAT_EQ(reel.m_Symbols[j]->transform().localPosition().y, c.expected[j] * h) << j;
    }
    // Each case builds a level under the same names, so the old one has to be gone before the next
    // lookup by path.
    engine.destroyImmediate(SceneObject::find("NewGameNode"));
  }
}

TEST_F(Board, OutSideCountsByLevelType) {
  buildLevel();
  const std::pair<int, int> table[] = {{13, 2}, {1002, 2}, {3, 3},  {12, 3}, {18, 3},
                                       {7, 4},  {17, 4},   {19, 1}, {-1, 1}, {100001, 1}};
  board->SetReelCount(2);
  for (auto [level, count] : table) {
    // The cast lets plain numbers stand for level types; those without a rule of their own, such
    // as -1 and 100001, get 1.
    board->m_enumLevelType = static_cast<Spinora::enumLEVELTYPE>(level);
    EXPECT_EQ(board->getLevelOutSideCount(), count) << level;
    board->RepositionSymbols();
    // The board's count reaches the reels through RepositionSymbols, not when the level type is
    // set.
    EXPECT_EQ(board->Reels[1]->m_nOutSideCount, count) << level;
  }
}

TEST_F(Board, SetReelCountRebuildsTheReelsFromPooledObjects) {
  buildLevel();
  board->SetReelCount(3);
  std::vector<Ref<SceneObject>> oldReels;
  // Holding references lets the test ask the old objects whether they were destroyed after the
  // board has dropped them.
  for (auto& r : board->Reels) oldReels.push_back(Ref<SceneObject>(r->sceneObject()));
  const auto firstSlot = board->Reels[0]->m_Symbols[0];
  board->SetReelCount(5);
  for (auto& r : oldReels) EXPECT_TRUE(r->destroyed()) << "old reel objects are gone at once";
  ASSERT_EQ(board->Reels.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(board->Reels[i]->sceneObject()->name(), "Reel" + std::to_string(i));
    EXPECT_EQ(board->Reels[i]->ID, i);
    EXPECT_EQ(board->Reels[i]->m_Symbols.size(), 3u + 3u);
    EXPECT_EQ(boardObject->transform().find("Reel" + std::to_string(i)),
              board->Reels[i]->transform());
  }
  // Clearing starts with slot 0 of reel 0, so that object is the first one returned and the first
  // one handed out again.
  EXPECT_EQ(board->Reels[0]->m_Symbols[0], firstSlot) << "returned objects are reused oldest first";
  board->SetReelCount(0);
  EXPECT_TRUE(board->Reels.empty());
  // With no reels, the width is the floating-point division 600 / 0, which gives infinity rather
  // than an error.
  EXPECT_TRUE(std::isinf(board->m_fSymbolWidth));
  // Must also get through an empty reel list.
  board->RepositionSymbols();
}

TEST_F(Board, SetRowCountKeepsTheReels) {
  buildLevel();
  board->SetReelCount(3);
  // A copy of the list, so each entry can be compared with the reel that stands there afterwards.
  auto before = board->Reels;
  board->SetRowCount(4);
  ASSERT_EQ(board->Reels.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(board->Reels[i], before[i]);
    EXPECT_EQ(board->Reels[i]->m_nReelRow, 4);
    EXPECT_EQ(board->Reels[i]->m_Symbols.size(), 7u);
  }
  // The measured height of 300 is now shared by four rows.
  EXPECT_FLOAT_EQ(board->m_fSymbolHeight, 75);
  board->initReelRowsInfo();
  EXPECT_EQ(board->m_listReelRows, (std::vector<int32_t>{4, 4, 4}));
}

TEST_F(Board, ScriptsSeeFailuresAfterWhatWasDone) {
  buildLevel(2);
  run("board = Host.Spinora.SlotsGame.instance");
  // The argument's type is checked before the board is touched, which is why no reel exists
  // afterwards.
  EXPECT_NE(errorOf("board:SetReelCount(true)").find("expected int32, got boolean"),
            std::string::npos);
  EXPECT_TRUE(board->Reels.empty()) << "no reel changes";
  // Fewer backgrounds than reels: the first two reels are placed, the third fails.
  const std::string err = errorOf("board:SetReelCount(3)");
  EXPECT_NE(err.find("no reel background 2"), std::string::npos) << err;
  // Reel 1 was placed over the second background, at -240 + 120 = -120, before the missing third
  // one stopped the call. Work done before an error is not rolled back.
  EXPECT_FLOAT_EQ(board->Reels[1]->transform()->localPosition().x, -120);
  // A renamed reel.
  board->Reels[1]->sceneObject()->setName("Spare");
  // Reels are looked up among the board's children by "Reel" plus their index, so renaming one
  // breaks the ordering.
  EXPECT_NE(errorOf("board:initReelSiblingIndex()").find("no child \"Reel1\""), std::string::npos);
  // A slot without object when the reels are cleared.
  board->Reels[0]->m_Symbols[1] = nullptr;
  // Clearing walks the slots in order, so the empty slot 1 stops it after slot 0 has gone back to
  // the pool.
  EXPECT_NE(errorOf("board:SetReelCount(1)").find("slot 1 holds no object"), std::string::npos);
  EXPECT_EQ(board->Reels[0]->m_Symbols[0]->transform().parent(),
            &SymbolObjectPool::instance()->sceneObject()->transform())
      << "slot 0 was returned before the failure";
  // Fills the gap with slot 2's object, so that the empty slot is not what the next call runs
  // into.
  board->Reels[0]->m_Symbols[1] = board->Reels[0]->m_Symbols[2];
  // An empty symbol list.
  board->Symbols.clear();
  EXPECT_NE(errorOf("board:SetRowCount(2)").find("has no symbols"), std::string::npos);
}

TEST_F(Board, AMissingMarkerStopsTheMeasurement) {
  buildLevel(5, false);
  // A marker root with only TOP in it: the first lookup succeeds and BOTTOM is the first to fail.
  auto markers = child(*SceneObject::find("NewGameNode/LevelInfo/LevelBG"), "BiaoChi");
  auto top = child(*markers, "TOP", {0, 100, 0});
  run("board = Host.Spinora.SlotsGame.instance");
  const std::string err = errorOf("board:initPositionParam()");
  EXPECT_NE(err.find("BiaoChi/BOTTOM"), std::string::npos) << err;
  // The flag is set even though measuring failed, so it shows that measuring was attempted, not
  // that the sizes are valid.
  EXPECT_TRUE(board->m_bInitPosParamFlag);
  EXPECT_FALSE(top->activeSelf()) << "markers before the missing one are hidden";
  EXPECT_FLOAT_EQ(board->m_fSymbolHeight, 0) << "nothing measured";
}

TEST_F(Board, InitReelSiblingIndexOrdersTheReelsByName) {
  buildLevel();
  board->SetReelCount(3);
  // The order is now Reel1, Reel2, Reel0, which gives the call something to sort.
  board->Reels[0]->transform()->setAsLastSibling();
  board->initReelSiblingIndex();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(board->Reels[i]->transform()->siblingIndex(), i);
}

TEST_F(Board, PoolSizesReachTheSymbols) {
  buildLevel();
  auto a = templates["Symbols/Seven"];
  auto b = addTemplate("Symbols/Bar");
  board->Symbols.push_back(
      make<Spinora::Symbol>("Symbols/Bar", Spinora::SymbolType::Normal, 1, "0"));
  // A symbol without a template: it ends up with size 15 and an empty prefab name.
  board->Symbols.push_back(make<Spinora::Symbol>("none", Spinora::SymbolType::Normal, 1, "0"));
  // Pool 1 is the one that serves Symbols/Bar, so its size must show up on the second symbol.
  SymbolObjectPool::instance()->Pools[1]->size = 30;
  board->initPoorSize();
  EXPECT_EQ(board->Symbols[0]->m_nPoorSize, 15);
  EXPECT_EQ(board->Symbols[1]->m_nPoorSize, 30);
  EXPECT_EQ(board->Symbols[1]->m_strPrefabName, "Symbols/Bar");
  EXPECT_EQ(board->Symbols[2]->m_nPoorSize, 15);
  EXPECT_EQ(board->Symbols[2]->m_strPrefabName, "");
  EXPECT_EQ(board->getPoorSize(b), 30);
  // A template that no pool serves has size 0.
  EXPECT_EQ(board->getPoorSize(addTemplate("Unpooled")), 0);
}

TEST_F(Board, AuthoringOperationsOnlyWorkWhileAuthoring) {
  buildLevel();
  run("board = Host.Spinora.SlotsGame.instance");
  // While the engine is playing, adding changes nothing and removing returns 0, even for position
  // 5, which is past the end of the list.
  run(R"(
    board:SymbolAdd(); board:LineAdd()
    assert(board.Symbols.Count == 1 and board.Lines.Count == 0)
    assert(board:LineRemove(0) == 0 and board:SymbolRemove(5) == 0)
  )");
  // Leaves play mode, after which the same operations edit the lists.
  engine.setPlaying(false);
  run(R"(
    board:SymbolAdd()
    assert(board.Symbols.Count == 2 and board.Symbols[1].m_fRewards[4] == 0)
    board:LineInsert(0); board:LineAdd()
    assert(board.Lines.Count == 2 and board.Lines[0].Slots[0] == 0 and board.Lines[0].color.a == 1)
    assert(board:LineRemove(1) == 1 and board.Lines.Count == 1)
    board:LineRemove(); board:SymbolRemove()
    assert(board.Lines.Count == 0 and board.Symbols.Count == 1)
  )");
  // Without an argument the last entry is removed, at position count - 1. On an empty list that is
  // -1, which is an error and not a silent no-op.
  EXPECT_FALSE(errorOf("board:LineRemove()").empty()) << "position -1 on an empty list";
  // One symbol is left at this point, so position 7 lies far past the end.
  EXPECT_FALSE(errorOf("board:SymbolInsert(7)").empty());
}

TEST_F(Board, MeasuringRebuildsTheCurvedImagesOfActiveObjectsBelowTheBoard) {
  buildLevel();
  boardObject->addComponent<CurveGroup>()->m_curveRadius = 20;
  const auto curved = [&](const std::string& name) {
    auto o = child(*boardObject, name);
    o->addComponent<platform::render::MeshFilter>();
    o->addComponent<platform::render::MeshRenderer>();
    auto item = o->addComponent<CurveItem>();
    item->m_size = {1, 3};
    return item;
  };
  auto shown = curved("Frame");
  auto hidden = curved("Glow");
  // Deactivated before the first measurement, so the object has never been rebuilt when it is
  // checked.
  hidden->sceneObject()->setActive(false);

  board->SetReelCount(2);  // no frame has run: only the board builds
  EXPECT_EQ(shown->m_segmentCount, 3);
  // The property block is created by a rebuild, so its presence tells whether one has happened.
  ASSERT_TRUE(shown->m_materialProperty);
  EXPECT_FALSE(hidden->m_materialProperty) << "an inactive object is not rebuilt";
  EXPECT_EQ(hidden->m_segmentCount, 0);

  // Kept for comparing identity: a rebuild puts a new block in place instead of refilling the old
  // one.
  auto block = shown->m_materialProperty;
  board->SetRowCount(4);
  EXPECT_NE(shown->m_materialProperty, block) << "every measurement rebuilds";
  EXPECT_FALSE(hidden->m_materialProperty);
}

}  // namespace

TEST_F(Board, InitWithANegativeSlotCountIsAnErrorNamingTheReel) {
  buildLevel();
  board->SetReelCount(2);
  auto& reel = *board->Reels[1];
  const size_t before = reel.m_Symbols.size();
  // Init adds three slots to the rows, so -3 would still give an empty reel; -5 gives -2 and has
  // to be refused.
  reel.m_nReelRow = -5;
  try {
    reel.Init(board, 1);
    FAIL() << "a negative slot count was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("reel 1"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("cannot be below 0"), std::string::npos) << e.what();
  }
  // The count is checked before any slot is released or resized, so a refused Init leaves the reel
  // as it was.
  EXPECT_EQ(reel.m_Symbols.size(), before) << "nothing changed";
}
