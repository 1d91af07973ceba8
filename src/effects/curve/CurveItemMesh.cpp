// The strip mesh of a curved image and its texture coordinates.
#include <stdexcept>

#include "effects/curve/CurveItem.h"
#include "platform/render/Mesh.h"

using namespace platform::engine;
using platform::render::Mesh;

// Row i maps to the height i / n of the sprite's rectangle within its (possibly shared) texture.
void CurveItem::writeUv(const Sprite& sprite, std::vector<Vector2>& uv) const {
  const auto& texture = sprite.texture();
  if (!alive(texture))
    throw std::invalid_argument(who("texture coordinates") + "the sprite '" + sprite.name() +
                                "' has no texture");
  const float W = static_cast<float>(texture->width());
  const float H = static_cast<float>(texture->height());
  const Rect r = sprite.rect();
  const float n = static_cast<float>(m_segmentCount);
  const float left = r.xMin() / W, right = r.xMax() / W;
  uv.resize(2 * static_cast<size_t>(m_segmentCount + 1));
  for (int32_t i = 0; i <= m_segmentCount; ++i) {
    // With H 256, a sprite 64 high starting at 128 and n = 4, row 0 gets 0.5, row 2 gets 0.625 and
    // row 4 gets 0.75.
    const float v = ((static_cast<float>(i) * r.height) / H) / n + r.yMin() / H;
    uv[2 * static_cast<size_t>(i)] = {left, v};
    uv[2 * static_cast<size_t>(i) + 1] = {right, v};
  }
}

void CurveItem::GenerateMesh() {
  // A count of 0 skips the geometry but still installs a new empty mesh, replacing the one from an
  // earlier Build.
  const int32_t n = m_segmentCount;
  Ref<Mesh> mesh = make<Mesh>();
  if (n > 0) {
    const float w = m_size.x, h = m_size.y;
    const float step = h / static_cast<float>(n);
    const size_t rows = static_cast<size_t>(n) + 1;
    std::vector<Vector3> vertices;
    vertices.reserve(2 * rows);
    for (int32_t i = 0; i <= n; ++i) {
      // Rows run from -h / 2 to h / 2, which keeps the strip centred as worldRect assumes.
      const float y = step * static_cast<float>(i) - h * 0.5f;
      vertices.emplace_back(-w * 0.5f, y, 0.0f);
      vertices.emplace_back(w * 0.5f, y, 0.0f);
    }
    std::vector<Vector2> uv;
    if (alive(m_mainSprite)) writeUv(*m_mainSprite, uv);
    std::vector<int32_t> triangles;
    triangles.reserve(6 * static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
      // Even indices are left, odd ones right. Segment 1 gives (0, 2, 1) and (1, 2, 3), both
      // clockwise with x to the right and y up; changing one order alone would turn that
      // triangle's face.
      triangles.insert(triangles.end(), {2 * i - 2, 2 * i, 2 * i - 1});
      triangles.insert(triangles.end(), {2 * i - 1, 2 * i, 2 * i + 1});
    }
    mesh->setVertices(std::move(vertices));
    mesh->setTriangles(std::move(triangles));
    if (!uv.empty()) mesh->setUv(std::move(uv));
  }
  mesh->recalculateBounds();
  m_meshFilter->setMesh(mesh);
}

void CurveItem::animationApply() {
  if (!m_materialProperty) return;
  // Build does not set m_lastFrameSprite, so the first pass after a first Build with a sprite
  // writes texture and coordinates once more.
  if (m_mainSprite != m_lastFrameSprite) {
    const bool hasSprite = alive(m_mainSprite);
    m_materialProperty->setTexture(m_mainTexPropertyId,
                                   hasSprite ? m_mainSprite->texture() : nullptr);
    // The vertices stay; only the texture coordinates follow the new sprite. A mesh built without
    // a sprite gets its coordinates here. Without a sprite the old coordinates stay.
    if (hasSprite) {
      if (!alive(m_meshFilter))
        throw std::runtime_error(who("animation") + "the mesh holder was destroyed");
      Ref<Mesh> mesh = m_meshFilter->mesh();
      // An empty mesh has 0 vertices while a count of 0 gives 2 here, so writeUv is skipped and
      // does not divide by zero.
      if (mesh->vertexCount() == 2 * (m_segmentCount + 1)) {
        std::vector<Vector2> uv = mesh->uv();
        writeUv(*m_mainSprite, uv);
        mesh->setUv(std::move(uv));
      }
    }
    // Recorded last, so a pass that threw above is tried again.
    m_lastFrameSprite = m_mainSprite;
  }
  // Written on every pass, so a colour animated in m_color shows without setColor.
  m_materialProperty->setColor(m_colorPropertyId, m_color);
  applyBlock();
}
