// The board's registry operations: pool sizes into symbol definitions, and the authoring
// operations that insert and remove symbols and lines (no effect while the game is playing).
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "reels/SlotsGame.h"
#include "reels/SymbolObjectPool.h"

namespace Spinora {

using namespace platform::engine;

namespace {
// With no engine the answer is true, so the authoring operations then do nothing.
bool playing() {
  Engine* e = Engine::current();
  return !e || e->isPlaying();
}

template <class T>
void checkedInsert(std::vector<Ref<T>>& list, int32_t at, Ref<T> item, const char* op) {
  // Position equal to the size is allowed and appends: a list of 3 accepts 0 to 3 here, while
  // checkedRemove accepts 0 to 2.
  if (at < 0 || static_cast<size_t>(at) > list.size())
    throw std::out_of_range(std::string(op) + ": position " + std::to_string(at) +
                            " is outside the list of " + std::to_string(list.size()));
  list.insert(list.begin() + at, std::move(item));
}

template <class T>
void checkedRemove(std::vector<Ref<T>>& list, int32_t at, const char* op) {
  if (at < 0 || static_cast<size_t>(at) >= list.size())
    throw std::out_of_range(std::string(op) + ": position " + std::to_string(at) +
                            " is outside the list of " + std::to_string(list.size()));
  list.erase(list.begin() + at);
}
}  // namespace

// Gives the size of the first pool entry with this template, or 0 when there is none.
int32_t SlotsGame::getPoorSize(const Ref<SceneObject>& prefab) const {
  for (const auto& item : SymbolObjectPool::instance()->Pools)
    if (item && item->prefab == prefab) return item->size;
  return 0;
}

// Copies size and template name from the pool entries into the symbols. Symbols sharing a template
// all receive the same values, and a symbol without a matching entry keeps what it had. If two
// entries have the same template, the later one wins here, whereas getPoorSize takes the first.
void SlotsGame::initPoorSize() {
  for (const auto& item : SymbolObjectPool::instance()->Pools) {
    if (!item) continue;
    const std::string name = item->prefab ? item->prefab->name() : std::string();
    for (const auto& symbol : Symbols) {
      if (symbol && symbol->prfab == item->prefab) {
        symbol->m_nPoorSize = item->size;
        symbol->m_strPrefabName = name;
      }
    }
  }
}

void SlotsGame::SymbolInsert(int32_t ID) {
  if (playing()) return;
  // The integer 0 selects the constructor with one frequency for all reels; the text form would
  // need ten values. The symbol is built before the position is checked, so its template may be
  // offered to the pool even when the insert throws.
  checkedInsert(Symbols, ID, make<Symbol>("Noname", SymbolType::Normal, 0, "0,0,0,0,0"),
                "SymbolInsert");
}

// Returns 1 after a removal and 0 while playing; a bad position throws instead of returning 0.
int32_t SlotsGame::SymbolRemove(int32_t ID) {
  if (playing()) return 0;
  checkedRemove(Symbols, ID, "SymbolRemove");
  return 1;
}

void SlotsGame::SymbolAdd() {
  if (playing()) return;
  SymbolInsert(static_cast<int32_t>(Symbols.size()));
}

void SlotsGame::SymbolRemove() {
  if (playing()) return;
  // On an empty list this passes -1, which checkedRemove rejects with out_of_range.
  SymbolRemove(static_cast<int32_t>(Symbols.size()) - 1);
}

void SlotsGame::LineInsert(int32_t ID) {
  if (playing()) return;
  // The new line is built with the board's current RowCount; later changes of RowCount do not go
  // through Lines.
  checkedInsert(Lines, ID, make<Line>(RowCount, "000000"), "LineInsert");
}

int32_t SlotsGame::LineRemove(int32_t ID) {
  if (playing()) return 0;
  checkedRemove(Lines, ID, "LineRemove");
  return 1;
}

void SlotsGame::LineAdd() {
  if (playing()) return;
  // The current size is the append position: with 4 lines the new one gets index 4.
  LineInsert(static_cast<int32_t>(Lines.size()));
}

void SlotsGame::LineRemove() {
  if (playing()) return;
  LineRemove(static_cast<int32_t>(Lines.size()) - 1);
}

}  // namespace Spinora
