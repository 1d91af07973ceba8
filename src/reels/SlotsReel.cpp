/*
 * Sizes a reel and fills its slots with pooled objects. Init does the work: SlotsGame calls it
 * after setting m_nReelRow, and it takes one object per slot from SymbolObjectPool and parents it
 * to the reel. The slots are left at the origin, and the board's RepositionSymbols spreads them
 * out afterwards. Init does not return objects from an earlier run, so the caller gives those back
 * to the pool first.
 */
#include "reels/SlotsReel.h"

#include <string>

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "reels/SlotsGame.h"
#include "reels/SymbolObjectPool.h"

namespace Spinora {

using namespace platform::engine;

void SlotsReel::awake() {
  m_tr = Ref<Transform>(transform());
}

void SlotsReel::Init(const Ref<SlotsGame>& slotsGame, int32_t x) {
  // A slot count below 0 cannot size the arrays: refused before anything changes further.
  const int64_t n = int64_t{m_nAddSymbolNums} + m_nReelRow;
  if (n < 0)
    throw std::invalid_argument("SlotsReel.Init: reel " + std::to_string(x) + " ('" + name() +
                                "') has " + std::to_string(n) + " slots (m_nAddSymbolNums " +
                                std::to_string(m_nAddSymbolNums) + " + m_nReelRow " +
                                std::to_string(m_nReelRow) + "); a slot count cannot be below 0");
  m_tr = Ref<Transform>(transform());
  m_game = slotsGame;
  ID = x;
  const size_t count = static_cast<size_t>(n);
  // Both arrays get the same length, which RepositionSymbols relies on. Slots stay null until the
  // loop below fills them, so an exception from here on leaves empty slots behind.
  m_Symbols.assign(count, nullptr);
  m_SymbolPos.assign(count, Vector3(0, 0, 0));
  // A reel without slots needs neither board nor symbols, so it returns before those are checked.
  if (count == 0) return;
  if (!slotsGame) throw std::invalid_argument("SlotsReel.Init: no board");
  if (slotsGame->Symbols.empty())
    throw std::out_of_range("SlotsReel.Init: the board has no symbols");
  // Every slot starts with the template of symbol 0, so that one entry must be present and its
  // template alive; the other symbols are not looked at here.
  const Ref<Symbol>& first = slotsGame->Symbols[0];
  if (!first || !alive(first->prfab))
    throw std::invalid_argument("SlotsReel.Init: the first symbol has no template");
  // Makes room for the existing children plus the new ones before the loop adds them one by one.
  transform()->reserveChildren(static_cast<size_t>(transform()->childCount()) + count);
  for (size_t i = 0; i < count; ++i) {
    Ref<SceneObject> obj = SymbolObjectPool::Spawn(first->prfab);
    obj->transform().setParent(transform(), true);
    // Set after the parent, because local position and scale are relative to it; a pooled object
    // may still carry values from its last use.
    obj->transform().setLocalPosition(Vector3(0, 0, 0));
    obj->transform().setLocalScale(Vector3(1, 1, 1));
    m_Symbols[i] = obj;
  }
}

const ClassDesc& SlotsReel::staticClass() {
  static const ClassDesc d = ClassBuilder<SlotsReel>("Spinora.SlotsReel")
                                 .describe("One reel of the board with its symbol slots.")
                                 .base<Component>()
                                 .method<&SlotsReel::Init>("Init")
                                 .field<&SlotsReel::m_tr>("m_tr", kStored)
                                 .field<&SlotsReel::m_game>("m_game", kStored)
                                 .field<&SlotsReel::ID>("ID", kStored)
                                 .field<&SlotsReel::m_nAddSymbolNums>("m_nAddSymbolNums", kStored)
                                 .field<&SlotsReel::m_nReelRow>("m_nReelRow", kStored)
                                 .field<&SlotsReel::m_SymbolPos>("m_SymbolPos", kStored)
                                 .field<&SlotsReel::m_Symbols>("m_Symbols", kStored)
                                 .field<&SlotsReel::m_nOutSideCount>("m_nOutSideCount", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(SlotsReel);

}  // namespace Spinora
