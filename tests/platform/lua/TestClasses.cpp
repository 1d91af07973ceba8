/*
 * Describes Counter, Special and Mood to the engine so that scripts can construct them, reach
 * their members and call their methods. Each staticClass() builds its description once, on first
 * call, and hands back the same object afterwards; the registration lines at the end make the
 * types known by name. The string names are what scripts use, and they need not match the C++
 * ones. Counter's static members outlive a single test, so resetStatics() has to run between
 * tests.
 */
#include "platform/lua/TestClasses.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"

namespace bindingtest {

using namespace platform::engine;

int32_t Counter::total = 0;
// Holds a reference across tests until resetStatics() clears it; tests store an object here to let
// a script reach it.
Ref<Counter> Counter::instance;
std::vector<int32_t> Counter::shared;

// The parameter is unnamed because only its type matters: it picks the overload for Mood.
const EnumDesc& describeEnum(Mood) {
  // Names and numbers repeat the enum in the header, so a new enumerator must be added in both
  // places.
  static const EnumDesc e{"Test.Mood", {{"Calm", 0}, {"Happy", 1}, {"Sad", 2}}};
  return e;
}

int32_t Counter::Fail(const std::string& why) {
  // Owns strings when it throws: the error boundary must free them.
  const std::string detail = "failed because " + why + std::string(64, '!');
  // The 64 extra characters make the text too long for the usual in-place string buffer, so detail
  // owns heap memory. The exception takes its own copy, and unwinding then destroys detail.
  throw std::runtime_error(detail);
}

const ClassDesc& Counter::staticClass() {
  // Six C++ functions share the script name Pick, so a call has to be resolved by its argument
  // types. A nullptr in a property leaves out that accessor: title has no setter and half has no
  // getter. The flags on fixed, sink and secret restrict scripts only; C++ code still reads and
  // writes those fields. A member left out here, such as destroyNow, is not part of the
  // description.
  static const ClassDesc d = ClassBuilder<Counter>("Test.Counter")
                                 .constructor<>()
                                 .constructor<int32_t>()
                                 .constructor<std::string, int32_t>()
                                 .field<&Counter::count>("count")
                                 .field<&Counter::speed>("speed")
                                 .field<&Counter::ratio>("ratio")
                                 .field<&Counter::big>("big")
                                 .field<&Counter::label>("label")
                                 .field<&Counter::note>("note")
                                 .field<&Counter::flag>("flag")
                                 .field<&Counter::fixed>("fixed", kReadOnly)
                                 .field<&Counter::sink>("sink", kWriteOnly)
                                 .field<&Counter::secret>("secret", kHidden)
                                 .field<&Counter::mood>("mood")
                                 .field<&Counter::position>("position")
                                 .field<&Counter::tint>("tint")
                                 .field<&Counter::values>("values")
                                 .field<&Counter::slots>("slots")
                                 .field<&Counter::names>("names")
                                 .field<&Counter::rows>("rows")
                                 .field<&Counter::children>("children")
                                 .field<&Counter::scores>("scores")
                                 .field<&Counter::labels>("labels")
                                 .field<&Counter::data>("data")
                                 .field<&Counter::onDone>("onDone")
                                 .field<&Counter::onNamed>("onNamed")
                                 .field<&Counter::self>("self")
                                 .field<&Counter::other>("other")
                                 .staticField<&Counter::total>("total")
                                 .staticField<&Counter::instance>("instance")
                                 .staticField<&Counter::shared>("shared")
                                 .method<&Counter::SetCount>("SetCount")
                                 .method<&Counter::Add>("Add")
                                 .method<&Counter::Pick>("Pick")
                                 .method<&Counter::PickF>("Pick")
                                 .method<&Counter::PickS>("Pick")
                                 .method<&Counter::PickB>("Pick")
                                 .method<&Counter::PickO>("Pick")
                                 .method<&Counter::PickV>("Pick")
                                 .method<&Counter::Describe>("Describe")
                                 .method<&Counter::MakeList>("MakeList")
                                 .method<&Counter::Sum>("Sum")
                                 .method<&Counter::Fire>("Fire")
                                 .method<&Counter::SetMood>("SetMood")
                                 .method<&Counter::Other>("Other")
                                 .staticMethod<&Counter::Twice>("Twice")
                                 .staticMethod<&Counter::Concat>("Concat")
                                 .staticMethod<&Counter::Fail>("Fail")
                                 .staticMethod<&Counter::Make>("Make")
                                 .staticMethod<&Counter::Reverse>("Reverse")
                                 .property<&Counter::doubled, &Counter::setDoubled>("doubled")
                                 .property<&Counter::title, nullptr>("title")
                                 .property<nullptr, &Counter::setHalf>("half")
                                 .staticProperty<&Counter::totalTimesTen, nullptr>("totalTimesTen")
                                 .build();
  return d;
}

const ClassDesc& Special::staticClass() {
  // The extra dot in the name puts this class one level deeper than Counter. Naming Counter as the
  // base ties in its members, so only what is new or different is listed. Add is listed again
  // because Special has its own function of that name. C++ does not inherit constructors, so only
  // the one without arguments is offered here.
  static const ClassDesc d = ClassBuilder<Special>("Test.Nested.Special")
                                 .base<Counter>()
                                 .constructor<>()
                                 .field<&Special::level>("level")
                                 .method<&Special::Add>("Add")
                                 .method<&Special::Kind>("Kind")
                                 .build();
  return d;
}

// LuaFixture calls this in both its constructor and its destructor, so a test neither sees
// leftovers nor leaves any. A new static member of Counter needs a line here too.
void resetStatics() {
  Counter::total = 0;
  // The fixture's destructor body runs before its env member is destroyed, so this reference is
  // dropped while the script environment is still open.
  Counter::instance = nullptr;
  Counter::shared.clear();
}

// Tests look up paths such as Host.Test.Counter without registering anything themselves, so they
// depend on these lines.
SPINORA_REGISTER_CLASS(Counter);
SPINORA_REGISTER_CLASS(Special);
SPINORA_REGISTER_ENUM(Mood, Mood);

}  // namespace bindingtest
