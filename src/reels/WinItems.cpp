/*
 * Describes the four win records to the engine's class system, giving each a registered name, a
 * constructor with arguments and its stored fields. Each staticClass builds its description once,
 * on the first call, and returns that same object afterwards. The records hold plain values and
 * have no logic of their own.
 */
#include "reels/WinItems.h"

#include "platform/engine/ClassBuilder.h"

namespace Spinora {

using namespace platform::engine;

// The constructor types follow the parameter order, which ends with the flag and then the reel,
// while the fields are listed with the reel first. Arguments 1, 4, 3, 2.5, true, 2 therefore give
// bAny3CombFlag true and nMaxMatchReelID 2.
const ClassDesc& WinItem::staticClass() {
  static const ClassDesc d = ClassBuilder<WinItem>("Spinora.WinItem", ClassRole::Record)
                                 .describe("A win on a pay line.")
                                 .constructor<int32_t, int32_t, int32_t, float, bool, int32_t>()
                                 .field<&WinItem::m_nLineID>("m_nLineID", kStored)
                                 .field<&WinItem::SymbolIdx>("SymbolIdx", kStored)
                                 .field<&WinItem::Matches>("Matches", kStored)
                                 .field<&WinItem::WinGold>("WinGold", kStored)
                                 .field<&WinItem::nMaxMatchReelID>("nMaxMatchReelID", kStored)
                                 .field<&WinItem::bAny3CombFlag>("bAny3CombFlag", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(WinItem);

// Here the constructor arguments and the fields share one order, so 4, 3, 2, 1.5 means symbol 4, 3
// matches, 2 ways and a win of 1.5.
const ClassDesc& WinItemNoPayLine::staticClass() {
  static const ClassDesc d =
      ClassBuilder<WinItemNoPayLine>("Spinora.WinItemNoPayLine", ClassRole::Record)
          .describe("A win without a pay line.")
          .constructor<int32_t, int32_t, int32_t, float>()
          .field<&WinItemNoPayLine::nSymbolIdx>("nSymbolIdx", kStored)
          .field<&WinItemNoPayLine::nMatches>("nMatches", kStored)
          .field<&WinItemNoPayLine::nWays>("nWays", kStored)
          .field<&WinItemNoPayLine::fWinGold>("fWinGold", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(WinItemNoPayLine);

// The single argument sets ID; Hit, Bet and WinGold start at 0 and are left for the caller to
// fill.
const ClassDesc& TestWinItem::staticClass() {
  static const ClassDesc d = ClassBuilder<TestWinItem>("Spinora.TestWinItem", ClassRole::Record)
                                 .describe("A test win on a pay line.")
                                 .constructor<int32_t>()
                                 .field<&TestWinItem::ID>("ID", kStored)
                                 .field<&TestWinItem::Hit>("Hit", kStored)
                                 .field<&TestWinItem::Bet>("Bet", kStored)
                                 .field<&TestWinItem::WinGold>("WinGold", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(TestWinItem);

// The argument is the symbol index, while nHit and fWinGold start at 0. Unlike TestWinItem, this
// record has no bet field.
const ClassDesc& TestWinItemNoPayLine::staticClass() {
  static const ClassDesc d =
      ClassBuilder<TestWinItemNoPayLine>("Spinora.TestWinItemNoPayLine", ClassRole::Record)
          .describe("A test win without a pay line.")
          .constructor<int32_t>()
          .field<&TestWinItemNoPayLine::nSymbolIdx>("nSymbolIdx", kStored)
          .field<&TestWinItemNoPayLine::nHit>("nHit", kStored)
          .field<&TestWinItemNoPayLine::fWinGold>("fWinGold", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(TestWinItemNoPayLine);

}  // namespace Spinora
