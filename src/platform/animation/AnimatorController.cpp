/*
 * Reads a controller from JSON and resolves its names to indexes, so that an Animator can run
 * without name lookups. The order of parsing matters: parameters and states come first, because
 * the default state and the transitions are looked up in them. Each mistake throws with a `where`
 * text that grows from an index to a name, such as "state 2 (Open)", and the half-built controller
 * is dropped. Indexes in the result are therefore in range, which the Animator relies on when it
 * reads its lists unchecked.
 */
#include "platform/animation/AnimatorController.h"
#include "platform/engine/TypeDesc.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/render/JsonSupport.h"

namespace platform::animation {

using namespace engine;
namespace json = render::json;

namespace {

using Value = rapidjson::Value;

using json::text;

// A missing key reads as an empty array, so callers loop without a special case; a key that is
// present with another type, null included, throws. The empty array is static because a reference
// to it is returned.
const Value& arrayMember(const Value& doc, const char* key) {
  static const Value empty(rapidjson::kArrayType);
  if (!doc.HasMember(key)) return empty;
  if (!doc[key].IsArray()) throw std::runtime_error(std::string(key) + ": expected an array");
  return doc[key];
}

// The value is cast to ParameterType or ConditionMode, so the tables below must follow the
// numbering of those enums.
struct Named {
  const char* name;
  int value;
};
constexpr Named kTypes[] = {{"Trigger", 0}, {"Bool", 1}, {"Float", 2}, {"Int", 3}};
constexpr Named kModes[] = {{"If", 0},   {"IfNot", 1},  {"Greater", 2},
                            {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};

// The match is exact, case included. For "trigger" as a type, the message ends in: type "trigger"
// is not one of Trigger, Bool, Float, Int.
template <size_t N>
int named(const Named (&table)[N], const std::string& s, const std::string& where,
          const char* what) {
  for (const Named& n : table)
    if (s == n.name) return n.value;
  std::string all;
  for (const Named& n : table) all += (all.empty() ? "" : ", ") + std::string(n.name);
  throw std::runtime_error(where + ": " + what + " \"" + s + "\" is not one of " + all);
}

bool modeFits(ConditionMode m, ParameterType t) {
  switch (m) {
    case ConditionMode::If:
    case ConditionMode::IfNot:
      return t == ParameterType::Trigger || t == ParameterType::Bool;
    case ConditionMode::Greater:
    case ConditionMode::Less:
      return t == ParameterType::Float || t == ParameterType::Int;
    // Equals and NotEqual compare exactly, so they are kept to integers; a Float parameter is
    // refused.
    default:
      return t == ParameterType::Int;
  }
}

}  // namespace

// Compares exactly, case included. The parser also uses the -1 to detect duplicates and unknown
// names.
int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns a complete controller or throws. `clips` may be an empty function as long as no state
// names a clip.
Ref<AnimatorController> parseControllerFile(std::string_view jsonText, std::string name,
                                            const ClipLookup& clips) {
  const rapidjson::Document doc = json::parse(jsonText);
  if (!doc.IsObject())
    throw std::runtime_error("expected a JSON object, got " + json::describe(doc));
  json::onlyKeys(doc, {"parameters", "defaultState", "states", "transitions"}, "");
  Ref<AnimatorController> c = make<AnimatorController>();
  c->setName(std::move(name));

  const Value& params = arrayMember(doc, "parameters");
  for (rapidjson::SizeType i = 0; i < params.Size(); ++i) {
    const Value& p = params[i];
    std::string where = "parameter " + std::to_string(i);
    if (!p.IsObject() || !p.HasMember("name") || !p.HasMember("type"))
      throw std::runtime_error(where + ": expected an object with \"name\" and \"type\"");
    ControllerParameter cp;
    cp.name = text(p["name"], where + ": name");
    where += " (" + cp.name + ")";
    json::onlyKeys(p, {"name", "type", "default"}, where);
    // Looked up before the new parameter is appended, so a hit means an earlier one has the name.
    if (c->parameterIndex(cp.name) >= 0) throw std::runtime_error(where + ": named twice");
    cp.type = static_cast<ParameterType>(named(kTypes, text(p["type"], where), where, "type"));
    if (p.HasMember("default")) {
      const Value& d = p["default"];
      // JSON types are not converted: a Bool refuses 1, a Float refuses true, and an Int refuses
      // 1.5 and also 2.0, which the parser stores as a double. A null default is refused too.
      if (d.IsBool() && (cp.type == ParameterType::Bool || cp.type == ParameterType::Trigger))
        cp.defaultValue = d.GetBool() ? 1.0f : 0.0f;
      else if (d.IsNumber() &&
               (cp.type == ParameterType::Float || (cp.type == ParameterType::Int && d.IsInt())))
        cp.defaultValue = static_cast<float>(d.GetDouble());
      else
        throw std::runtime_error(where + ": the default " + json::describe(d) + " does not fit");
    }
    c->parameters.push_back(std::move(cp));
  }

  const Value& states = arrayMember(doc, "states");
  // Also catches a missing "states" key. With at least one state, the initial defaultState of 0 is
  // a valid index.
  if (states.Empty()) throw std::runtime_error("states: expected at least one state");
  for (rapidjson::SizeType i = 0; i < states.Size(); ++i) {
    const Value& s = states[i];
    std::string where = "state " + std::to_string(i);
    if (!s.IsObject() || !s.HasMember("name"))
      throw std::runtime_error(where + ": expected an object with \"name\"");
    ControllerState cs;
    cs.name = text(s["name"], where + ": name");
    where += " (" + cs.name + ")";
    json::onlyKeys(s, {"name", "clip", "speed"}, where);
    if (c->stateIndex(cs.name) >= 0) throw std::runtime_error(where + ": named twice");
    // A null clip means the same as no clip; a path that finds nothing is an error.
    if (s.HasMember("clip") && !s["clip"].IsNull()) {
      const std::string path = text(s["clip"], where + ": clip");
      cs.clip = clips ? clips(path) : nullptr;
      if (!cs.clip) throw std::runtime_error(where + ": the bundle has no clip \"" + path + "\"");
    }
    if (s.HasMember("speed")) cs.speed = json::number(s["speed"], where + ": speed");
    c->states.push_back(std::move(cs));
  }
  // Handled after the states, since the name is looked up among them.
  if (doc.HasMember("defaultState")) {
    const std::string d = text(doc["defaultState"], "defaultState");
    c->defaultState = c->stateIndex(d);
    if (c->defaultState < 0) throw std::runtime_error("defaultState: no state named \"" + d + "\"");
  }

  const Value& transitions = arrayMember(doc, "transitions");
  for (rapidjson::SizeType i = 0; i < transitions.Size(); ++i) {
    const Value& t = transitions[i];
    std::string where = "transition " + std::to_string(i);
    if (!t.IsObject() || !t.HasMember("from") || !t.HasMember("to"))
      throw std::runtime_error(where + ": expected an object with \"from\" and \"to\"");
    const std::string from = text(t["from"], where + ": from");
    const std::string to = text(t["to"], where + ": to");
    where += " (" + from + " -> " + to + ")";
    json::onlyKeys(t, {"from", "to", "conditions", "exitTime"}, where);
    Transition tr;
    // "Any" is a reserved word here: a state of that name can be a target, but not the source of
    // its own transitions.
    tr.from = from == "Any" ? -1 : c->stateIndex(from);
    // Without this check an unknown name would leave -1 behind, which means any state.
    if (from != "Any" && tr.from < 0)
      throw std::runtime_error(where + ": no state named \"" + from + "\"");
    tr.to = c->stateIndex(to);
    if (tr.to < 0) throw std::runtime_error(where + ": no state named \"" + to + "\"");
    if (t.HasMember("exitTime")) {
      tr.hasExitTime = true;
      // Not limited to 1, as normalized time counts loops: 2.5 waits until half way through the
      // third loop of a looping clip.
      tr.exitTime = json::number(t["exitTime"], where + ": exitTime");
    }
    if (t.HasMember("conditions")) {
      const Value& conds = t["conditions"];
      if (!conds.IsArray()) throw std::runtime_error(where + ": conditions: expected an array");
      for (rapidjson::SizeType k = 0; k < conds.Size(); ++k) {
        const Value& cv = conds[k];
        const std::string cw = where + ": condition " + std::to_string(k);
        if (!cv.IsObject() || !cv.HasMember("parameter") || !cv.HasMember("mode"))
          throw std::runtime_error(cw + ": expected an object with \"parameter\" and \"mode\"");
        json::onlyKeys(cv, {"parameter", "mode", "threshold"}, cw);
        Condition cond;
        const std::string pname = text(cv["parameter"], cw + ": parameter");
        cond.parameter = c->parameterIndex(pname);
        if (cond.parameter < 0)
          throw std::runtime_error(cw + ": no parameter named \"" + pname + "\"");
        cond.mode = static_cast<ConditionMode>(named(kModes, text(cv["mode"], cw), cw, "mode"));
        // Checked here because the Animator compares plain floats and no longer looks at the
        // parameter's type.
        if (!modeFits(cond.mode, c->parameters[static_cast<size_t>(cond.parameter)].type))
          throw std::runtime_error(cw + ": the mode does not fit the parameter \"" + pname + "\"");
        // Without a threshold the comparison is with 0, so Greater alone means above zero. If and
        // IfNot accept one but do not read it.
        if (cv.HasMember("threshold"))
          cond.threshold = json::number(cv["threshold"], cw + ": threshold");
        tr.conditions.push_back(cond);
      }
    }
    // Such a transition would pass mayFire() on each frame, and its source state would be left as
    // soon as it was entered.
    if (tr.conditions.empty() && !tr.hasExitTime)
      throw std::runtime_error(where + ": a transition needs conditions or an exit time");
    c->transitions.push_back(std::move(tr));
  }
  // Any-state transitions first, then the others, each in file order.
  std::stable_partition(c->transitions.begin(), c->transitions.end(),
                        [](const Transition& t) { return t.from < 0; });
  // Reordering the transitions is harmless to the rest: they refer to states and parameters by
  // index, but nothing refers to a transition by index.
  return c;
}

const ClassDesc& AnimatorController::staticClass() {
  // Built on the first call; later calls return the same description.
  static const ClassDesc d =
      ClassBuilder<AnimatorController>("Engine.AnimatorController")
          .describe("The states, parameters and transitions an Animator plays.")
          .noDefault()
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(AnimatorController);

}  // namespace platform::animation
