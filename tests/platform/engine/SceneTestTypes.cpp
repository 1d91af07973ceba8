/*
 * Builds the descriptions through which the engine sees the test enum and classes. Each describing
 * function keeps its result in a function-local static, so it is built on the first call and later
 * calls return the same object. A registration macro follows each of them at namespace scope.
 * Holder's awake also writes to a log shared by the whole process, so its lines stay until a
 * caller removes them.
 */
#include "platform/engine/SceneTestTypes.h"

#include "platform/engine/ClassBuilder.h"

namespace scenetest {

const EnumDesc& describeEnum(SymbolKind) {
  // The pairs repeat SymbolKind's enumerators by hand, including the gap between 1 and 5, so a
  // change to the enum has to be made here too.
  static const EnumDesc d{"Test.Kind", {{"Plain", 0}, {"Wild", 1}, {"Scatter", 5}}};
  return d;
}
SPINORA_REGISTER_ENUM(SymbolKind, TestKind);

std::vector<std::string>& awakeLog() {
  // Constructed on first use, so the log exists even if it is reached during static initialisation
  // of another source file.
  static std::vector<std::string> log;
  return log;
}

void Holder::awake() {
  // The holder must already be attached to an object here. With m_n at 1 and no target the line is
  // "Board:1", so it also shows which fields were filled in before awake ran.
  std::string line = sceneObject()->name() + ":" + std::to_string(m_n);
  if (m_target) line += ">" + m_target->name();
  awakeLog().push_back(line);
}

const ClassDesc& Symbol::staticClass() {
  // Marked as a record and given no Component base, since a Symbol is referred to by fields and
  // not attached to an object.
  static const ClassDesc d = ClassBuilder<Symbol>("Test.Symbol", ClassRole::Record)
                                 .field<&Symbol::m_strName>("m_strName", kStored)
                                 .field<&Symbol::m_nValue>("m_nValue", kStored)
                                 .field<&Symbol::m_anchor>("m_anchor", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Symbol);

const ClassDesc& Texture::staticClass() {
  static const ClassDesc d = ClassBuilder<Texture>("Test.Texture").build();
  return d;
}
SPINORA_REGISTER_CLASS(Texture);

const ClassDesc& Holder::staticClass() {
  // m_cache is described without kStored, unlike the fields above it, which gives the tests one
  // field that is known to the description but not stored.
  static const ClassDesc d = ClassBuilder<Holder>("Test.Holder")
                                 .base<Component>()
                                 .field<&Holder::m_n>("m_n", kStored)
                                 .field<&Holder::m_big>("m_big", kStored)
                                 .field<&Holder::m_f>("m_f", kStored)
                                 .field<&Holder::m_d>("m_d", kStored)
                                 .field<&Holder::m_b>("m_b", kStored)
                                 .field<&Holder::m_str>("m_str", kStored)
                                 .field<&Holder::m_optStr>("m_optStr", kStored)
                                 .field<&Holder::m_v2>("m_v2", kStored)
                                 .field<&Holder::m_v3>("m_v3", kStored)
                                 .field<&Holder::m_q>("m_q", kStored)
                                 .field<&Holder::m_color>("m_color", kStored)
                                 .field<&Holder::m_rect>("m_rect", kStored)
                                 .field<&Holder::m_kind>("m_kind", kStored)
                                 .field<&Holder::m_bytes>("m_bytes", kStored)
                                 .field<&Holder::m_target>("m_target", kStored)
                                 .field<&Holder::m_anchor>("m_anchor", kStored)
                                 .field<&Holder::m_peer>("m_peer", kStored)
                                 .field<&Holder::m_any>("m_any", kStored)
                                 .field<&Holder::m_list>("m_list", kStored)
                                 .field<&Holder::m_ints>("m_ints", kStored)
                                 .field<&Holder::m_symbols>("m_symbols", kStored)
                                 .field<&Holder::m_counts>("m_counts", kStored)
                                 .field<&Holder::m_byKind>("m_byKind", kStored)
                                 .field<&Holder::m_template>("m_template", kStored)
                                 .field<&Holder::m_texture>("m_texture", kStored)
                                 .field<&Holder::m_cache>("m_cache")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Holder);

const ClassDesc& Other::staticClass() {
  static const ClassDesc d = ClassBuilder<Other>("Test.Other").base<Component>().build();
  return d;
}
SPINORA_REGISTER_CLASS(Other);

const ClassDesc& NoDefault::staticClass() {
  // The class has only a constructor taking an int, so no instance can be made without arguments,
  // and noDefault() declares that to the builder.
  static const ClassDesc d =
      ClassBuilder<NoDefault>("Test.NoDefault").base<Component>().noDefault().build();
  return d;
}
SPINORA_REGISTER_CLASS(NoDefault);

}  // namespace scenetest
