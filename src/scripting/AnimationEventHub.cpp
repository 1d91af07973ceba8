/*
 * Relays the text of an animation event to a script function. The table and function handle that
 * awake stores serve every later event, so awake has to succeed before AnimationEventFunc can
 * forward anything.
 */
#include "scripting/AnimationEventHub.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/lua/LuaEnv.h"

namespace {
constexpr const char* kTable = "AnimationEventHub";
}

void AnimationEventHub::awake() {
  platform::lua::LuaEnv* env = platform::lua::LuaEnv::current();
  if (!env)
    throw std::runtime_error(std::string("no script environment to bind the table \"") + kTable +
                             "\"");
  const platform::lua::ScriptTableBinding binding(*env, kTable);
  m_LuaTable = binding.table();
  // The signature names only the text, because the handle itself passes the table as the first
  // argument.
  m_LuaAnimationEventFunc = binding.required<void(std::string_view)>("AnimationEventFunc");
}

void AnimationEventHub::AnimationEventFunc(std::string_view strParam) {
  // An empty table means that awake did not complete. The component still receives events then, so
  // each one fails with a message naming the cause.
  if (!m_LuaTable)
    throw std::runtime_error(std::string("AnimationEventFunc: the hub has no script table (no "
                                         "global table '") +
                             kTable + "' when it was created)");
  m_LuaAnimationEventFunc(strParam);
}

const platform::engine::ClassDesc& AnimationEventHub::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d =
      ClassBuilder<AnimationEventHub>("AnimationEventHub")
          .describe(
              "Forwards animation events of its object to the script table \"AnimationEventHub\".")
          .callsScript<void(std::string)>("AnimationEventHub", "AnimationEventFunc", true)
          .base<Component>()
          .method<&AnimationEventHub::AnimationEventFunc>("AnimationEventFunc")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(AnimationEventHub);
