// Lua loops as a script author writes them, each against the same loop calling `s:len()` on a
// string in the same run (Lua's own form of a method: a table look-up and a C function call):
//   Loop/StringLen:      the baseline, `local n = s:len()`
//   Loop/BoundMethod:    `local n = board:getLevelOutSideCount()` on a Spinora.SlotsGame (<= 1.5x)
//   Loop/FieldGet:       `local n = board.RowCount`                                   (<= 1.2x)
//   Loop/FieldGetSet:    `board.RowCount = board.RowCount`                             (<= 2.0x)
//   Loop/VectorSet:      `v.x = i` on a Vector3                                        (<= 2.0x)
//   Loop/PositionSet:    `transform.localPosition = v`                                 (<= 1.8x)
//   Loop/VectorFieldGet: `local p = c.offset`, a Vector3 field of a component          (<= 2.0x)
//   Loop/VectorFieldSet: `c.offset = v`                                                (<= 2.0x)
// and, with no goal of their own, the other ways scripts use a value type:
//   Loop/VectorNew:      `local w = V3(i, 2, 3)`, a constructor
//   Loop/VectorGet:      `local x = v.x`
//   Loop/VectorDerived:  `local m = v.magnitude`, a member computed from the components
//   Loop/RectDerived:    `local m = r.xMax`
//   Loop/VectorConstant: `local u = V3.up`, a class-wide constant
// Every loop runs 100,000 times per iteration; compare the times of one run.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/lua/LuaEnv.h"

namespace {

using namespace platform::engine;
using platform::lua::LuaEnv;

// A component with a vector field, as script-bound components have.
class BenchMover : public Component {
  SPINORA_CLASS(BenchMover)
 public:
  Vector3 offset{0, 0, 0};
  int32_t steps = 0;
};

const ClassDesc& BenchMover::staticClass() {
  static const ClassDesc d = ClassBuilder<BenchMover>("Bench.Mover")
                                 .base<Component>()
                                 .field<&BenchMover::offset>("offset")
                                 .field<&BenchMover::steps>("steps")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(BenchMover);

// The loop bodies; `o` is the object the body works on, `v` a Vector3, `s` a string.
const char* const kBodies[] = {
    "local n = s:len()",
    "local n = o:getLevelOutSideCount()",
    "local n = o.RowCount",
    "o.RowCount = o.RowCount",
    "v.x = i",
    "o.transform.localPosition = v",
    "local p = o.offset",
    "o.offset = v",
    "local w = V3(i, 2, 3)",
    "local x = v.x",
    "local m = v.magnitude",
    "local m = r.xMax",
    "local u = V3.up",
};
enum Body {
  StringLen,
  BoundMethod,
  FieldGet,
  FieldGetSet,
  VectorSet,
  PositionSet,
  VecGet,
  VecSet,
  VectorNew,
  VectorGet,
  VectorDerived,
  RectDerived,
  VectorConstant
};

// `o` for each body: none (the string loop), a board, a transform's owner, a mover.
const char* objectFor(int body) {
  switch (body) {
    case BoundMethod:
    case FieldGet:
    case FieldGetSet:
      return "local g = Host.Engine.SceneObject('Board') return "
             "g:AddComponent(Host.Spinora.SlotsGame)";
    case PositionSet:
      return "return { transform = Host.Engine.SceneObject('Moved').transform }";
    case VecGet:
    case VecSet:
      return "local g = Host.Engine.SceneObject('Mover') return g:AddComponent(Host.Bench.Mover)";
    default:
      return "return nil";
  }
}

void Loop(benchmark::State& state) {
  const int body = static_cast<int>(state.range(0));
  Engine engine;
  LuaEnv env;
  std::string code = std::string("local o = (function() ") + objectFor(body) +
                     " end)()\n"
                     "local V3 = Host.Engine.Vector3\n"
                     "local v = V3(1, 2, 3)\n"
                     "local r = Host.Engine.Rect(1, 2, 3, 4)\n"
                     "local s = 'reel'\n"
                     "loop = function() for i = 1, 100000 do " +
                     kBodies[body] + " end end";
  // The transform case reads `o.transform` once, outside the measured member.
  if (body == PositionSet)
    code = std::string(
        "local o = Host.Engine.SceneObject('Moved').transform\n"
        "local v = Host.Engine.Vector3(1, 2, 3)\n"
        "loop = function() for i = 1, 100000 do o.localPosition = v end end");
  env.run(code, "bench");
  lua_State* L = env.state();
  lua_getglobal(L, "loop");
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      return;
    }
  }
  state.SetLabel(kBodies[body]);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(Loop)->DenseRange(StringLen, VectorConstant)->Unit(benchmark::kMicrosecond);

}  // namespace
