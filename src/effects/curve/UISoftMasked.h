#pragma once
// A UI graphic faded by the alpha of another UI graphic (the mask) laid over the mask's rectangle,
// optionally inverted: the graphic draws with a soft-mask material (shader "Customer/UISoftMasked")
// that maps canvas positions onto the mask's main texture.
//
// Built when the component starts: without a UI graphic on the object nothing is made and the
// component does nothing from then on. Every frame SetMask recomputes the mapping from the mask's
// current rectangle in the canvas of the own graphic, and rewrites the mask texture and the blend
// factors, so a moved, resized or re-textured mask is followed at once. `inverse` is read at start
// only. A missing mask graphic (or canvas) stops SetMask with an error naming the component; at
// start and in the frames after, such a standing fault is logged once, and again only when it
// changes or comes back after a frame without it.
//
// The two corner arrays are kept for the life of the component: the per-frame mapping allocates
// nothing.
#include <cstdint>
#include <string>

#include "effects/curve/BlendOption.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/StandingFault.h"
#include "platform/engine/Types.h"
#include "platform/render/Material.h"
#include "platform/render/ui/MaskableGraphic.h"

class UISoftMasked : public platform::engine::Component {
  SPINORA_CLASS(UISoftMasked)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using Vector2 = platform::engine::Vector2;
  using Vector3 = platform::engine::Vector3;

  Ref<platform::render::Material> mat;  // made by Build
  platform::engine::Array<Vector3> m_WorldCorners = platform::engine::Array<Vector3>(4);
  platform::engine::Array<Vector3> m_CanvasCorners = platform::engine::Array<Vector3>(4);
  Ref<platform::render::MaskableGraphic> m_maskGraphic;  // scene: the mask
  Ref<platform::render::MaskableGraphic> m_graphic;      // the graphic on this object
  BlendOption blendOption = BlendOption::Normal;         // scene
  bool inverse = false;                                  // scene: "INVERSE_MASK"
  Vector2 maskOffset{0, 0};
  Vector2 maskScale{1, 1};
  int32_t m_alphaMaskPropertyId = 0;
  int32_t m_srcBendPropertyId = 0;
  int32_t m_dstBendPropertyId = 0;

  void Build();
  void SetMask();
  // The mask's rectangle in the space of the canvas that holds the own graphic.
  platform::engine::Rect GetCanvasRect();

  void start() override;
  void update() override;

 private:
  std::string who(const char* operation) const;
  // Runs `step`, logging what it throws unless that is the fault logged last.
  template <class Step>
  void reportingOnce(const char* event, Step&& step);

  platform::engine::StandingFault fault_;
};
