#pragma once
// A curved image: a flat strip mesh, subdivided along its height only, drawn with a curve
// material. The shader bends and clips it; the item gives it the curve centre and the visible area
// of the nearest CurveGroup, the tint and the sprite through a per-renderer property block, so
// that items without a material of their own share one default material per blend option.
//
// Under a mask root (a CurveAlphaMask on the direct parent object) the item draws with a material
// of its own with the mask keyword on, and the mask root pushes its rectangle and mask sprite to
// it every late tick through SetMaskArea.
//
// The item needs a CurveGroup on its object or an ancestor, a parent object, and a MeshFilter and a
// MeshRenderer on its own object. A missing one makes Build throw (the engine logs it; a script
// gets it as a script error), leaving the item as far as it got.
//
// A radius or a height of zero or less gives an item without segments: m_segmentCount 0, an empty
// mesh (no vertices, no triangles), the material and the property block still set and applied.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/curve/BlendOption.h"
#include "effects/reward/ArrayGCPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

class CurveGroup;
class CurveAlphaMask;
struct MaskMapping;

class CurveItem : public platform::engine::Component {
  SPINORA_CLASS(CurveItem)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using Color = platform::engine::Color;
  using Rect = platform::engine::Rect;
  using Vector2 = platform::engine::Vector2;
  using Vector3 = platform::engine::Vector3;
  using Material = platform::render::Material;
  using Sprite = platform::render::Sprite;
  using Vector3Pool = ArrayGCPool<Vector3>;
  using Vector3Array = PooledArray<Vector3>;

  // Shared default curve materials, one per blend option, made on first use (and again when the
  // engine destroyed the previous one).
  static Ref<Material> m_defaultNormalMaterial;
  static Ref<Material> m_defaultAddictiveMaterial;
  static Ref<Material> m_defaultLightenMaterial;
  static constexpr const char* kLightenMaterialName = "default lighten materail";

  Ref<platform::render::MaterialPropertyBlock> m_materialProperty;  // made by every Build
  int32_t m_segmentCount = 0;                                       // set by Build
  Ref<platform::render::MeshFilter> m_meshFilter;                   // found by Build
  Ref<platform::render::MeshRenderer> m_meshRenderer;               // found by Build
  // Identifiers of "_MainTex", "_Center", "_Color", "_AreaWidth", "_AreaHeight", "_AlphaMask",
  // "_AlphaMask_ST", "_AlphaArea", resolved by every Build.
  int32_t m_mainTexPropertyId = 0;
  int32_t m_centerPropertyId = 0;
  int32_t m_colorPropertyId = 0;
  int32_t m_areaWidthPropertyId = 0;
  int32_t m_areaHeightPropertyId = 0;
  int32_t m_alphaMaskPropertyId = 0;
  int32_t m_alphaMaskSTPropertyId = 0;
  int32_t m_alphaAreaPropertyId = 0;
  Ref<Material> m_material;                    // scene: the item's own material, or none
  Color m_color = Color::white();              // public: tint ("_Color")
  Ref<Sprite> m_mainSprite;                    // public: the image; none draws an untextured strip
  Vector2 m_size{1, 1};                        // public: width and height in local units
  std::string m_sortingLayerName = "Default";  // public
  int32_t m_sortingOrder = 0;                  // scene
  BlendOption blendOption = BlendOption::Normal;  // public
  Ref<Sprite> m_lastFrameSprite;  // the sprite the mesh's texture coordinates were written for
  Ref<Vector3Pool> mVector3Pool = platform::engine::make<Vector3Pool>();  // public

  CurveItem() { instances_.fetch_add(1, std::memory_order_relaxed); }
  ~CurveItem() override { instances_.fetch_sub(1, std::memory_order_relaxed); }
  // Curve items in memory, destroyed ones that are still referenced included: when there are
  // none, no object has one, and a search for them can be left out.
  static size_t instances() { return instances_.load(std::memory_order_relaxed); }

  // (Re)builds mesh, material choice and shader values.
  void Build();
  // Masks the item by the alpha of `sprite` laid over the world rectangle from areaMin (lower
  // left) to areaMax (upper right). Needs a built item and a sprite with a texture.
  void SetMaskArea(Vector3 areaMin, Vector3 areaMax, Ref<Sprite> sprite);
  // The same with the corners given in the local space of `root` (as root.inverseTransformPoint
  // gives them), so that a mask root undoes its own levels once for all its items. False, with
  // nothing set, when `root` is not the item's transform or above it.
  bool SetMaskAreaFrom(const platform::engine::Transform& root, Vector3 rootMin, Vector3 rootMax,
                       const Ref<Sprite>& sprite);

  int32_t sortingOrder() const { return m_sortingOrder; }
  // Ignored until Build has found the renderer.
  void setSortingOrder(int32_t value);
  void setAlpha(float alpha);
  void setColor(Color color);
  // Reaches the renderer at the next application of the block.
  void setCenter(Vector3 center);
  // The strip's world rectangle (rotation ignored).
  Rect worldRect() const;
  // Lower-left and upper-right world corners at the item's depth, in an array from mVector3Pool;
  // the caller hands it back with mVector3Pool->recycle.
  Ref<Vector3Array> worldCorners() const;

  void start() override;
  // After the animation system: follows an animated sprite and colour.
  void animationApply() override;

  static Ref<Material> GetDefaultMaterial(BlendOption option);

 private:
  void resolvePropertyIds();
  void GenerateMesh();
  void chooseMaterial(CurveAlphaMask* maskRoot);
  // Applies the property block to the renderer; throws when the renderer is gone.
  void applyBlock();
  // Sets the mask values and applies the block.
  void applyMaskArea(const MaskMapping& mask, const Sprite& sprite);
  // Texture coordinates of every row for `sprite`, into `uv` (2 per row, left then right).
  void writeUv(const Sprite& sprite, std::vector<Vector2>& uv) const;
  std::string who(const char* operation) const;

  static inline std::atomic<size_t> instances_{0};
};
