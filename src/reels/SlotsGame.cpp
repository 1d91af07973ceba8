/*
 * Brings a board to life and describes it to the engine and to scripts. Control enters at awake,
 * which copies the level type into a number, publishes the board through the static instance,
 * fills the m_frequency70 table of its symbols and then binds the script table SlotsGameLua.
 * Simulation later hands control to the script function fetched by that binding, so before awake
 * it does nothing. getLevelOutSideCount supplies the layout code with a number that ends up in the
 * reels.
 */
#include "reels/SlotsGame.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"

namespace Spinora {

using namespace platform::engine;

// Empty until the first awake. When several boards wake, the last one to do so is the one held
// here.
Ref<SlotsGame> SlotsGame::instance;

// The result object is made with the board, so resultTest is already usable before awake runs.
SlotsGame::SlotsGame() : resultTest(make<GameResult>()) {}

// Board creation: the level type as a number, the current board, table 70, the script table.
void SlotsGame::awake() {
  // A copy taken once: a later change of m_enumLevelType does not reach m_nLevelType by itself.
  m_nLevelType = static_cast<int32_t>(m_enumLevelType);
  // Published before the two steps below, both of which can throw. If a symbol entry is empty or
  // the script table is missing, instance already refers to this board.
  instance = Ref<SlotsGame>(this);
  initFrequency70();
  bindScriptTable();
}

// Fills m_frequency70 from the first kReels entries of m_frequency20. The Symbol constructors
// leave m_frequency70 at zeros, so this is the step that gives it values. Running it again
// overwrites the table with the current m_frequency20.
void SlotsGame::initFrequency70() {
  for (const auto& symbol : Symbols) {
    // Symbols ahead of the empty entry have already received their new table when this is thrown.
    if (!symbol) throw std::invalid_argument("initFrequency70: a symbol entry is empty");
    // The table is built aside and moved in once it is complete, so a symbol whose m_frequency20
    // is too short keeps its previous m_frequency70.
    Array<int32_t> table(Symbol::kReels, 0);
    for (size_t i = 0; i < table.size(); ++i) {
      // Only a shortage is an error; entries past kReels are ignored.
      if (i >= symbol->m_frequency20.size())
        throw std::out_of_range("initFrequency70: m_frequency20 has " +
                                std::to_string(symbol->m_frequency20.size()) + " entries");
      table[i] = symbol->m_frequency20[i];
    }
    symbol->m_frequency70 = std::move(table);
  }
}

void SlotsGame::Simulation() {
  // The optional is empty until bindScriptTable has run, hence the test. The script function gets
  // its own table as the argument, in the way a Lua method gets self.
  if (m_LuaSimulationFunc) (*m_LuaSimulationFunc)(m_LuaTable);
}

// Chooses by m_enumLevelType and not by the numeric copy, so the answer does not depend on awake.
// RepositionSymbols stores it in m_nOutSideCount of the reels it lays out: on a Zeus level each of
// them gets 3.
int32_t SlotsGame::getLevelOutSideCount() const {
  switch (m_enumLevelType) {
    case enumLEVELTYPE::enumLevelType_TigerDragon:
    case enumLEVELTYPE::enumLevelType_3X3_Mardigras:
      return 2;
    case enumLEVELTYPE::enumLevelType_Zeus:
    case enumLEVELTYPE::enumLevelType_Witch:
    case enumLEVELTYPE::enumLevelType_Troy:
      return 3;
    case enumLEVELTYPE::enumLevelType_Pixie:
    case enumLEVELTYPE::enumLevelType_Alice:
      return 4;
    // Level types not named above, enumLevelType_Null among them, get 1, the same value a new
    // SlotsReel starts with.
    default:
      return 1;
  }
}

}  // namespace Spinora

namespace Spinora {

// Needs a current script environment that already holds the global SlotsGameLua. Either one
// missing is reported as an exception out of awake and not put off until Simulation is called.
void SlotsGame::bindScriptTable() {
  platform::lua::LuaEnv* env = platform::lua::LuaEnv::current();
  if (!env) throw std::runtime_error("SlotsGame: no script environment to bind \"SlotsGameLua\"");
  auto table = env->global("SlotsGameLua");
  if (!table) throw std::runtime_error("SlotsGame: no script table \"SlotsGameLua\"");
  // Stored first, because the function below is looked up through the member and Simulation passes
  // the same table on.
  m_LuaTable = *table;
  m_LuaSimulationFunc = m_LuaTable.function<void(platform::lua::LuaTable)>("onSimulationFunc");
}

const ClassDesc& SlotsGame::staticClass() {
  using S = SlotsGame;
  // Built on the first call and shared by later ones. The quoted names are independent of the C++
  // identifiers, so renaming a member leaves its registered name as it was. SymbolRemove and
  // LineRemove are overloaded, and the casts pick which overload each entry means.
  static const ClassDesc d =
      ClassBuilder<S>("Spinora.SlotsGame")
          .describe("The reel board: reels, rows, symbols, pay lines and their layout.")
          .callsScript<void()>("SlotsGameLua", "onSimulationFunc")
          .base<Component>()
          .staticField<&S::instance>("instance")
          .field<&S::m_enumLevelType>("m_enumLevelType", kStored)
          .field<&S::m_nLevelType>("m_nLevelType", kStored)
          .field<&S::Symbols>("Symbols", kStored)
          .field<&S::Lines>("Lines", kStored)
          .field<&S::Reels>("Reels", kStored)
          .field<&S::RowCount>("RowCount", kStored)
          .field<&S::BoundSpeed>("BoundSpeed", kStored)
          .field<&S::Acceleration>("Acceleration", kStored)
          .field<&S::SpeedMax>("SpeedMax", kStored)
          .field<&S::RotateDistance>("RotateDistance", kStored)
          .field<&S::m_test>("m_test", kStored)
          .field<&S::m_fCentBoardX>("m_fCentBoardX", kStored)
          .field<&S::m_fCentBoardY>("m_fCentBoardY", kStored)
          .field<&S::m_fAllReelsWidth>("m_fAllReelsWidth", kHidden)
          .field<&S::m_fReelHeight>("m_fReelHeight", kHidden)
          .field<&S::m_fSymbolHeight>("m_fSymbolHeight", kStored)
          .field<&S::m_fSymbolWidth>("m_fSymbolWidth", kStored)
          .field<&S::m_listGroup0>("m_listGroup0", kStored)
          .field<&S::m_listGroup1>("m_listGroup1", kStored)
          .field<&S::m_listGroup2>("m_listGroup2", kStored)
          .field<&S::m_listGroup3>("m_listGroup3", kStored)
          .field<&S::m_listGroup4>("m_listGroup4", kStored)
          .field<&S::m_listGroup5>("m_listGroup5", kStored)
          .field<&S::m_listGroup6>("m_listGroup6", kStored)
          .field<&S::m_listGroup7>("m_listGroup7", kStored)
          .field<&S::m_listGroup8>("m_listGroup8", kStored)
          .field<&S::m_listGroup9>("m_listGroup9", kStored)
          .field<&S::m_bReturnRateEnable>("m_bReturnRateEnable", kStored)
          .field<&S::m_nReturnRateBaseRandom>("m_nReturnRateBaseRandom", kStored)
          .field<&S::m_fReturnRate300>("m_fReturnRate300", kStored)
          .field<&S::m_fReturnRate140>("m_fReturnRate140", kStored)
          .field<&S::m_fReturnRate50>("m_fReturnRate50", kStored)
          .field<&S::m_fReturnRate70>("m_fReturnRate70", kStored)
          .field<&S::m_fReturnRate70Value>("m_fReturnRate70Value", kStored)
          .field<&S::m_fReturnRate50Value>("m_fReturnRate50Value", kStored)
          .field<&S::m_fReturnRate95Value>("m_fReturnRate95Value", kStored)
          .field<&S::m_fReturnRate140Value>("m_fReturnRate140Value", kStored)
          .field<&S::m_fReturnRate300Value>("m_fReturnRate300Value", kStored)
          .field<&S::m_bInitPosParamFlag>("m_bInitPosParamFlag", kHidden)
          .field<&S::m_enumSimRateType>("m_enumSimRateType", kStored)
          .field<&S::m_SimulationCount>("m_SimulationCount", kStored)
          .field<&S::resultTest>("resultTest")
          .field<&S::m_nSimRateType>("m_nSimRateType", kStored)
          .field<&S::m_listReelRows>("m_listReelRows", kStored)
          .method<&S::getPoorSize>("getPoorSize")
          .method<&S::initPoorSize>("initPoorSize")
          .method<&S::SymbolInsert>("SymbolInsert")
          .method<static_cast<int32_t (S::*)(int32_t)>(&S::SymbolRemove)>("SymbolRemove")
          .method<static_cast<void (S::*)()>(&S::SymbolRemove)>("SymbolRemove")
          .method<&S::SymbolAdd>("SymbolAdd")
          .method<&S::LineInsert>("LineInsert")
          .method<static_cast<int32_t (S::*)(int32_t)>(&S::LineRemove)>("LineRemove")
          .method<static_cast<void (S::*)()>(&S::LineRemove)>("LineRemove")
          .method<&S::LineAdd>("LineAdd")
          .method<&S::initFrequency70>("initFrequency70")
          .method<&S::initReelRowsInfo>("initReelRowsInfo")
          .method<&S::initPositionParam>("initPositionParam")
          .method<&S::initReelSiblingIndex>("initReelSiblingIndex")
          .method<&S::SetReelCount>("SetReelCount")
          .method<&S::SetRowCount>("SetRowCount")
          .method<&S::RepositionSymbols>("RepositionSymbols")
          .method<&S::getLevelOutSideCount>("getLevelOutSideCount")
          .method<&S::getReelBGPostion>("getReelBGPostion")
          .method<&S::initReelBGPosition>("initReelBGPosition")
          .method<&S::getReelBGPosByReelID>("getReelBGPosByReelID")
          .method<&S::Simulation>("Simulation")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SlotsGame);

}  // namespace Spinora
