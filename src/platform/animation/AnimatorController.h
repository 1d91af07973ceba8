#pragma once
// A controller: the states an Animator plays and the transitions between them, read from a bundle
// entry "NAME.controller.json":
//
//   {
//     "parameters": [{"name": "open", "type": "Trigger"},      Trigger, Bool, Float or Int, with
//                    {"name": "speed", "type": "Float", "default": 1}],   an optional default
//     "defaultState": "Idle",                                   optional; default: the first state
//     "states": [{"name": "Idle", "clip": "Anim/idle.anim.json", "speed": 1}, ...],
//                                       a clip entry of the same bundle (or none: a state that
//                                       animates nothing, as long as it lasts: length 0)
//     "transitions": [
//       {"from": "Idle", "to": "Open",  "from" may be "Any" (any state but the target)
//        "conditions": [{"parameter": "open", "mode": "If"}],
//                                       modes: If, IfNot (flags and triggers), Greater, Less
//                                       (numbers), Equals, NotEqual (integers), with "threshold"
//        "exitTime": 0.9}               optional: the normalized time from which it may fire
//     ]
//   }
//
// A transition fires when all its conditions hold and, with an exit time, once the state's
// normalized time has reached it; a transition with an exit time and no conditions fires at that
// time. Transitions are instant. The triggers a firing transition names are reset. Transitions
// from "Any" are tried first, then those of the current state, each in file order; at most one
// fires per frame.
//
// Unknown keys, states, parameters and modes, a mode that does not fit the parameter's type, and
// clips the bundle does not have are refused with a message naming the state or transition.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::animation {

enum class ParameterType : uint8_t { Trigger, Bool, Float, Int };

struct ControllerParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
  float defaultValue = 0;  // flags and triggers: 0 or 1
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct Condition {
  int parameter = 0;  // index into parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct Transition {
  int from = -1;  // state index; -1 for any state
  int to = 0;
  std::vector<Condition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;
};

struct ControllerState {
  std::string name;
  engine::Ref<AnimationClip> clip;  // none: animates nothing
  float speed = 1;
};

class AnimatorController : public engine::Object {
  SPINORA_CLASS(AnimatorController)
 public:
  std::vector<ControllerParameter> parameters;
  std::vector<ControllerState> states;
  std::vector<Transition> transitions;
  int defaultState = 0;

  int stateIndex(std::string_view name) const;      // -1 when none
  int parameterIndex(std::string_view name) const;  // -1 when none
};

// The clip at an entry path; none when the bundle has no such entry.
using ClipLookup = std::function<engine::Ref<AnimationClip>(const std::string& path)>;

// Throws std::runtime_error saying what is wrong and where.
engine::Ref<AnimatorController> parseControllerFile(std::string_view json, std::string name,
                                                    const ClipLookup& clips);

}  // namespace platform::animation
