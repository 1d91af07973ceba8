#pragma once
// Described classes for the template, cloning and scene file tests: a component with stored fields
// of every kind the loader reads, a record, a plain component, one without default instances and
// an asset class.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Types.h"

namespace scenetest {

using namespace platform::engine;

enum class SymbolKind : int32_t { Plain = 0, Wild = 1, Scatter = 5 };
const EnumDesc& describeEnum(SymbolKind);

// "Test.Symbol", a record.
class Symbol : public Object {
  SPINORA_CLASS(Symbol)
 public:
  std::string m_strName;
  int32_t m_nValue = 0;
  Ref<SceneObject> m_anchor;
};

// "Test.Texture", an asset class.
class Texture : public Object {
  SPINORA_CLASS(Texture)
};

// Lines written by Holder::awake ("Board:1>Reels": object, m_n, m_target's name when set).
std::vector<std::string>& awakeLog();

// "Test.Holder".
class Holder : public Component {
  SPINORA_CLASS(Holder)
 public:
  int32_t m_n = 0;
  int64_t m_big = 0;
  float m_f = 0;
  double m_d = 0;
  bool m_b = false;
  std::string m_str = "default";
  std::optional<std::string> m_optStr = "set";
  Vector2 m_v2{0, 0};
  Vector3 m_v3{9, 9, 9};
  Quaternion m_q{1, 0, 0, 0};
  Color m_color;
  Rect m_rect;
  SymbolKind m_kind = SymbolKind::Plain;
  Bytes m_bytes;
  Ref<SceneObject> m_target;
  Ref<Transform> m_anchor;
  Ref<Holder> m_peer;
  Ref<Component> m_any;
  std::vector<Ref<SceneObject>> m_list;
  Array<int32_t> m_ints;
  std::vector<Ref<Symbol>> m_symbols;
  std::map<std::string, int32_t> m_counts;
  std::map<SymbolKind, Ref<SceneObject>> m_byKind;
  Ref<Template> m_template;
  Ref<Texture> m_texture;
  int32_t m_cache = 7;  // public, not stored

  void awake() override;
};

// "Test.Other", a component with nothing stored.
class Other : public Component {
  SPINORA_CLASS(Other)
};

// "Test.NoDefault": a component class without default instances.
class NoDefault : public Component {
  SPINORA_CLASS(NoDefault)
 public:
  explicit NoDefault(int) {}
};

}  // namespace scenetest
