/*
 * Builds symbol definitions from a template path, a type and texts of comma-separated numbers.
 * Both full constructors run allocate first and BaseSet second, then fill the frequency tables in
 * their own way. SetPrefab also registers the template with SymbolObjectPool, which
 * SlotsReel::Init later draws from. The m_frequency70 table is left at zeros here, and
 * SlotsGame::initFrequency70 fills it.
 */
#include "reels/Symbol.h"

#include <stdexcept>

#include "platform/assets/Resources.h"
#include "platform/engine/ClassBuilder.h"
#include "reels/SymbolObjectPool.h"
#include "reels/TextParsing.h"

namespace Spinora {

using namespace platform::engine;

Symbol::Symbol() {
  allocate();
}

// One frequency for all reels: a value of 8 puts 8 in every entry of the five tables written
// below, and m_bFrequencyPerReel is false to mark that.
Symbol::Symbol(const std::string& _path, SymbolType _type, int32_t _frequency,
               const std::string& _reward) {
  allocate();
  BaseSet(_path, _type, _reward);
  m_bFrequencyPerReel = false;
  for (int i = 0; i < kReels; ++i) {
    m_frequency95[i] = m_frequency50[i] = m_frequency140[i] = m_frequency20[i] = m_frequency300[i] =
        _frequency;
  }
}

// Takes one frequency per reel as text, the first number belonging to reel 0. The same number goes
// into all five tables, so the tables differ between reels but not from each other.
Symbol::Symbol(const std::string& _path, SymbolType _type, const std::string& _frequency,
               const std::string& _reward) {
  allocate();
  BaseSet(_path, _type, _reward);
  m_bFrequencyPerReel = true;
  const auto pieces = splitAtCommas(_frequency);
  for (size_t i = 0; i < kReels; ++i) {
    // Too few values is an error, found only when the missing one is reached; values beyond kReels
    // are not read.
    if (i >= pieces.size())
      throw std::out_of_range("frequency text \"" + _frequency + "\" has " +
                              std::to_string(pieces.size()) + " values; " + std::to_string(kReels) +
                              " are needed");
    m_frequency95[i] = parseDecimalInt32(pieces[i]);
    m_frequency50[i] = m_frequency140[i] = m_frequency20[i] = m_frequency300[i] = m_frequency95[i];
  }
}

// Gives every table kReels entries. It has to come before BaseSet and the frequency loops, which
// write by index and do not grow the arrays.
void Symbol::allocate() {
  m_strKindTag.clear();
  m_strColorkind.clear();
  for (Array<int32_t>* a : {&m_frequency95, &m_frequency50, &m_frequency140, &m_frequency20,
                            &m_frequency70, &m_frequency300})
    a->assign(kReels, 0);
  m_fRewards.assign(kReels, 0.0f);
  m_freeSpinRewards.assign(kReels, 0.0f);
  m_nPoorSize = 15;
  m_strPrefabName.clear();
}

// Loads the template and reads the rewards. Rewards may be fewer than kReels: the text "0,0,5"
// sets index 2 to 5 and leaves later entries at the 0 from allocate.
void Symbol::BaseSet(const std::string& _path, SymbolType _type, const std::string& _reward) {
  type = _type;
  SetPrefab(platform::assets::Resources::loadTemplate(_path));
  const auto pieces = splitAtCommas(_reward);
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Unlike the frequency text, a reward text with too many values is refused, after the first
    // kReels have been stored.
    if (i >= kReels)
      throw std::out_of_range("reward text \"" + _reward + "\" has more than " +
                              std::to_string(kReels) + " values");
    // Parsed as a whole number and then widened to float, which is exact up to 16777216; larger
    // values may be rounded. Free spins start with the same reward.
    m_fRewards[i] = static_cast<float>(parseDecimalInt32(pieces[i]));
    m_freeSpinRewards[i] = m_fRewards[i];
  }
}

void Symbol::SetPrefab(const Ref<SceneObject>& go) {
  prfab = go;
  // The reference is stored even when it is empty or dead, but only a live template is given to
  // the pool. The 15 equals the m_nPoorSize set in allocate, yet it is a separate literal:
  // changing m_nPoorSize does not alter this call.
  if (alive(go)) SymbolObjectPool::AddPoolItem(go, 15);
}

const ClassDesc& Symbol::staticClass() {
  // The two constructors differ only in the third argument, a number or a text, and that type
  // decides which one a call reaches.
  static const ClassDesc d =
      ClassBuilder<Symbol>("Spinora.Symbol", ClassRole::Record)
          .describe(
              "The definition of a reel symbol: template, kind, size, frequencies and rewards.")
          .constructor<const std::string&, SymbolType, int32_t, const std::string&>()
          .constructor<const std::string&, SymbolType, const std::string&, const std::string&>()
          .method<&Symbol::SetPrefab>("SetPrefab")
          .field<&Symbol::m_bHasSymbolInfoFlag>("m_bHasSymbolInfoFlag", kStored)
          .field<&Symbol::prfab>("prfab", kStored)
          .field<&Symbol::type>("type", kStored)
          .field<&Symbol::m_nSymbolType>("m_nSymbolType", kStored)
          .field<&Symbol::m_enumSizeType>("m_enumSizeType", kStored)
          .field<&Symbol::m_nSizeType>("m_nSizeType", kStored)
          .field<&Symbol::m_strKindTag>("m_strKindTag", kStored)
          .field<&Symbol::m_bSetLastSiblingFlag>("m_bSetLastSiblingFlag", kStored)
          .field<&Symbol::m_strColorkind>("m_strColorkind", kStored)
          .field<&Symbol::m_bFrequencyPerReel>("m_bFrequencyPerReel", kStored)
          .field<&Symbol::m_frequency95>("m_frequency95", kStored)
          .field<&Symbol::m_frequency50>("m_frequency50", kStored)
          .field<&Symbol::m_frequency140>("m_frequency140", kStored)
          .field<&Symbol::m_frequency20>("m_frequency20", kStored)
          .field<&Symbol::m_frequency70>("m_frequency70", kStored)
          .field<&Symbol::m_frequency300>("m_frequency300", kStored)
          .field<&Symbol::m_fRewards>("m_fRewards", kStored)
          .field<&Symbol::m_freeSpinRewards>("m_freeSpinRewards", kStored)
          .field<&Symbol::m_nPoorSize>("m_nPoorSize", kStored)
          .field<&Symbol::m_strPrefabName>("m_strPrefabName", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Symbol);

}  // namespace Spinora
