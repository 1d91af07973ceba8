#pragma once
// A mask root: its own CurveItem's rectangle and sprite mask the curved children that register
// with it (images and skeletal animations whose direct parent carries this component). Every late
// tick it hands each registered child the current world rectangle and mask sprite, so children
// follow the mask root as it moves, in the same frame.
//
// Children register themselves when they build; a child is listed once and never removed. A child
// destroyed before its mask root is skipped. The mask update needs a CurveItem with a sprite with
// a texture on the mask root's object; without one every update fails (the engine logs it). It
// allocates nothing once the own item's pool holds a corner array.
#include <vector>

#include "effects/curve/CurveItem.h"
#include "effects/curve/CurveSpineChild.h"
#include "platform/engine/Component.h"

class CurveAlphaMask : public platform::engine::Component {
  SPINORA_CLASS(CurveAlphaMask)
 public:
  bool showMask = false;  // whether the mask root's own image is drawn (read when it builds)
  platform::engine::Ref<CurveItem> m_selfItem;  // found when the component starts
  std::vector<platform::engine::Ref<CurveItem>> m_curveItemChildrenList;
  std::vector<platform::engine::Ref<CurveSpineChild>> m_curveSpineChildrenList;

  // Appends a child unless it is listed already; none throws std::invalid_argument.
  void AddCurveChild(platform::engine::Ref<CurveItem> item);
  void AddCurveSpineChild(platform::engine::Ref<CurveSpineChild> item);

  void start() override;
  // The mask update: images first, then skeletal animations, each in registration order.
  void lateUpdate() override;
};
