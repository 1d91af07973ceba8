/*
 * Fits a mask texture over a graphic by measuring the mask's rectangle in canvas space and turning
 * it into a texture offset and scale on a material of the graphic's own. Build makes that material
 * once and SetMask refreshes it, first from Build and then on each update. Both entry points run
 * through one fault filter, so a fault that lasts from start into the following frames shares a
 * single record. A live material is the sign that set-up got far enough for updates to be worth
 * trying.
 */
#include "effects/curve/UISoftMasked.h"

#include <stdexcept>
#include <string>

#include "effects/curve/SoftMaskBlend.h"
#include "effects/curve/SoftMaskMapping.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Shader.h"

using namespace platform::engine;
using platform::render::MaskableGraphic;
using platform::render::Material;
using platform::render::Shader;

namespace {
constexpr const char* kShader = "Customer/UISoftMasked";
constexpr const char* kInverseKeyword = "INVERSE_MASK";
}  // namespace

std::string UISoftMasked::who(const char* operation) const {
  const SceneObject* obj = sceneObject();
  return std::string("UISoftMasked.") + operation + " on '" + (obj ? obj->name() : "") + "': ";
}

// A step that succeeds clears the record, so the same message is logged again if it returns later.
// Only exceptions derived from std::exception are held back here; others pass through to the
// caller.
template <class Step>
void UISoftMasked::reportingOnce(const char* event, Step&& step) {
  try {
    step();
    fault_.clear();
  } catch (const std::exception& e) {
    if (fault_.stands(e.what())) Engine::logHandlerError(this, event, fault_.logged());
  }
}

void UISoftMasked::start() {
  reportingOnce("start", [this] { Build(); });
}

void UISoftMasked::update() {
  // Without a graphic Build made nothing: there is nothing to mask.
  if (alive(mat)) reportingOnce("update", [this] { SetMask(); });
}

// The order matters: the property ids are needed by SetMask, and mat is set before SetMask can
// throw. A mask missing at start therefore leaves a live material and update keeps retrying, while
// a missing shader leaves mat empty and update does nothing.
void UISoftMasked::Build() {
  m_alphaMaskPropertyId = Shader::propertyToID("_AlphaMask");
  m_srcBendPropertyId = Shader::propertyToID("_SrcBlend");
  m_dstBendPropertyId = Shader::propertyToID("_DstBlend");
  m_graphic = Ref<MaskableGraphic>(sceneObject()->getComponent<MaskableGraphic>());
  if (!m_graphic) return;
  Ref<Shader> shader = Shader::find(kShader);
  if (!shader) throw std::logic_error(who("Build") + "the shader \"" + kShader + "\" is missing");
  mat = make<Material>(shader);
  m_graphic->setMaterial(mat);
  if (inverse)
    mat->enableKeyword(kInverseKeyword);
  else
    mat->disableKeyword(kInverseKeyword);
  SetMask();
}

// Throws before touching the corner arrays when the mask, its rectangle or the canvas is missing.
// Scripts can call it too, and then the error reaches them without the once-only logging.
Rect UISoftMasked::GetCanvasRect() {
  if (!alive(m_maskGraphic)) throw std::runtime_error(who("GetCanvasRect") + "no m_maskGraphic");
  const RectTransform* maskRect = m_maskGraphic->rectTransform();
  if (!maskRect) throw std::runtime_error(who("GetCanvasRect") + "the mask has no UI rectangle");
  const platform::render::Canvas* canvas = alive(m_graphic) ? m_graphic->canvas() : nullptr;
  if (!canvas) throw std::runtime_error(who("GetCanvasRect") + "the graphic is not on a canvas");
  maskRect->getWorldCorners(m_WorldCorners.data());
  const Transform& space = *canvas->transform();
  for (size_t i = 0; i < 4; ++i)
    m_CanvasCorners[i] = space.inverseTransformPoint(m_WorldCorners[i]);
  // Corners 0 and 2 are taken as opposite ones: (-50, -20) and (150, 80) give x -50, y -20, width
  // 200 and height 100.
  const Vector3& c0 = m_CanvasCorners[0];
  const Vector3& c2 = m_CanvasCorners[2];
  return {c0.x, c0.y, c2.x - c0.x, c2.y - c0.y};
}

void UISoftMasked::SetMask() {
  if (!alive(mat))
    throw std::runtime_error(who("SetMask") + "no material (Build found no graphic)");
  // Runs before anything is written, so a throw leaves the last mapping and material values in
  // place. It also proves m_maskGraphic alive for the texture read below.
  const Rect r = GetCanvasRect();
  const SoftMaskMapping m = SoftMaskMapping::of(r);
  maskScale = m.scale;
  maskOffset = m.offset;
  // Offset and scale are set by property name but the texture by id, so the name is fetched back
  // from the id.
  const std::string& mask = Shader::requirePropertyName(m_alphaMaskPropertyId);
  mat->setTextureOffset(mask, maskOffset);
  mat->setTextureScale(mask, maskScale);
  mat->setTexture(m_alphaMaskPropertyId, m_maskGraphic->mainTexture());
  // A blend option without a factor pair leaves the material's current factors untouched.
  if (auto blend = uiSoftMaskBlend(blendOption)) {
    mat->setInt(m_srcBendPropertyId, blend->first);
    mat->setInt(m_dstBendPropertyId, blend->second);
  }
}

const ClassDesc& UISoftMasked::staticClass() {
  static const ClassDesc d =
      ClassBuilder<UISoftMasked>("UISoftMasked")
          .describe(
              "Fades a UI graphic by the alpha of another UI graphic laid over its rectangle.")
          .base<Component>()
          .field<&UISoftMasked::m_maskGraphic>("m_maskGraphic", kStored)
          .field<&UISoftMasked::blendOption>("blendOption", kStored)
          .field<&UISoftMasked::inverse>("inverse", kStored)
          .field<&UISoftMasked::mat>("mat", kReadOnly)
          .field<&UISoftMasked::maskOffset>("maskOffset", kReadOnly)
          .field<&UISoftMasked::maskScale>("maskScale", kReadOnly)
          .method<&UISoftMasked::GetCanvasRect>("GetCanvasRect")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(UISoftMasked);
