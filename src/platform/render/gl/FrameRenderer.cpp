/*
 * Turns the scenes of an engine into draw calls, one frame per render(). collect() walks the
 * hierarchy into flat lists of cameras, renderers, canvases, graphics and texts and sorts them.
 * Each camera, and each canvas, is then one pass: the add methods append world-space geometry to
 * the shared list_, and flush() uploads it and has drawBatch() issue each batch with the matrix of
 * that pass. Since list_ is shared, a pass has to be flushed before the next one starts filling
 * it.
 */
#include "platform/render/gl/FrameRenderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/DefaultMaterials.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlesLibrary.h"
#include "platform/render/gl/RenderState.h"
#include "platform/render/text/RichText.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/RawImage.h"

namespace platform::render::gl {

using engine::alive;
using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Finds a value by name, the renderer's property block first and the material second, so a block
// overrides single properties and leaves the rest to the material. Null means that neither sets
// it.
const ShaderValue* lookup(const ShaderProperties* block, const Material& m, std::string_view name) {
  const int32_t id = Shader::findPropertyID(name);
  if (id == 0) return nullptr;  // a name never set anywhere
  if (block)
    if (const ShaderValue* v = block->find(id)) return v;
  return m.values().find(id);
}

// Reads a value as one number whatever its kind: a vector gives its x, and kinds with no number,
// such as a texture, give 0.
float numberOf(const ShaderValue& v) {
  switch (v.kind) {
    case ShaderValue::Kind::Float:
      return v.number;
    case ShaderValue::Kind::Int:
      return static_cast<float>(v.integer);
    case ShaderValue::Kind::Vector:
      return v.vector.x;
    default:
      return 0;
  }
}

// Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255 where a
// bare cast would be out of range.
uint8_t byteOf(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// World to view space: move the camera to the origin, undo its rotation, then mirror z. With an
// unrotated camera at (0, 0, -10), the world origin goes to z = 10 and then to -10, in front of
// the driver's view. A camera without a transform stands unrotated at the origin.
glm::mat4 viewOf(const Camera& cam) {
  const engine::Transform* t = cam.transform();
  const Vector3 pos = t ? t->position() : Vector3(0, 0, 0);
  const engine::Quaternion rot = t ? t->rotation() : engine::Quaternion(1, 0, 0, 0);
  // The camera looks along +z of its object; the driver's view looks along -z.
  return glm::scale(glm::mat4(1), {1, 1, -1}) * glm::mat4_cast(glm::inverse(rot)) *
         glm::translate(glm::mat4(1), -pos);
}

glm::mat4 projectionOf(const Camera& cam) {
  const float aspect = cam.aspect();
  if (cam.orthographic) {
    // orthographicSize is half the visible height: size 5 at aspect 2 shows 10 units by 20.
    const float hh = cam.orthographicSize, hw = hh * aspect;
    return glm::ortho(-hw, hw, -hh, hh, cam.nearClipPlane, cam.farClipPlane);
  }
  return glm::perspective(glm::radians(cam.fieldOfView), aspect, cam.nearClipPlane,
                          cam.farClipPlane);
}

}  // namespace

// Needs a current context. The vertex array records the index buffer binding, and for each
// attribute the array buffer bound when its pointer is set, so both buffers are bound first and
// flush() only has to bind the vertex array.
FrameRenderer::FrameRenderer() {
  gles().glGenVertexArrays(1, &vao_);
  gles().glGenBuffers(1, &vbo_);
  gles().glGenBuffers(1, &ibo_);
  gles().glBindVertexArray(vao_);
  gles().glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gles().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gles().glEnableVertexAttribArray(kPosition);
  gles().glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, x)));
  gles().glEnableVertexAttribArray(kTexCoord);
  gles().glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, u)));
  gles().glEnableVertexAttribArray(kColor);
  // Normalized: a byte of 255 reaches the shader as 1.0.
  gles().glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, r)));
  gles().glEnableVertexAttribArray(kLocal);
  gles().glVertexAttribPointer(kLocal, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, lx)));
  gles().glBindVertexArray(0);
}

// Deletes driver objects, so the context they were made in must still be current.
FrameRenderer::~FrameRenderer() {
  gles().glDeleteBuffers(1, &ibo_);
  gles().glDeleteBuffers(1, &vbo_);
  gles().glDeleteVertexArrays(1, &vao_);
}

void FrameRenderer::render(engine::Engine& engine, int32_t width, int32_t height,
                           uint32_t framebuffer) {
  width_ = width;
  height_ = height;
  stats_ = {};
  gles().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gles().glDisable(GL_DEPTH_TEST);
  gles().glDisable(GL_CULL_FACE);
  // glClear ignores the viewport but obeys the scissor box, which is what keeps a camera's clear
  // inside its own rectangle.
  gles().glEnable(GL_SCISSOR_TEST);
  // Clearing the stencil goes through the write mask, so a narrower mask left from earlier drawing
  // would keep old bits.
  gles().glStencilMask(0xff);
  collect(engine);
  if (cameras_.empty()) {
    // Nothing looks at the scene: the screen is black under the overlays.
    gles().glViewport(0, 0, width, height);
    gles().glScissor(0, 0, width, height);
    gles().glClearColor(0, 0, 0, 1);
    gles().glClearStencil(0);
    gles().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // The first camera marked main in depth order; world-space canvases that name no living camera
  // are drawn by it alone.
  const Camera* mainCamera = nullptr;
  for (Camera* c : cameras_)
    if (c->isMain) {
      mainCamera = c;
      break;
    }
  for (Camera* cam : cameras_) drawCamera(*cam, mainCamera);

  // Overlays, in screen pixels with the canvas's origin at the centre of the screen.
  gles().glViewport(0, 0, width, height);
  gles().glScissor(0, 0, width, height);
  const glm::mat4 screen =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e5f, 1e5f);
  for (uint32_t i = 0; i < canvases_.size(); ++i) {
    const Canvas& c = *canvases_[i].canvas;
    // A camera-space canvas whose camera is gone falls back to being an overlay. drawCamera()
    // skips it by the same test, so it is drawn once.
    const bool overlay = c.renderMode == RenderMode::ScreenSpaceOverlay ||
                         (c.renderMode == RenderMode::ScreenSpaceCamera && !alive(c.worldCamera));
    if (!overlay || !c.transform()) continue;
    // Vertices arrive in world space, so this takes them back into the canvas's space, shifts them
    // by half the screen and projects pixels. On a 1920 by 1080 screen the canvas point (0, 0)
    // lands on pixel (960, 540).
    const glm::mat4 toScreen =
        screen *
        glm::translate(glm::mat4(1), {static_cast<float>(width) * 0.5f,
                                      static_cast<float>(height) * 0.5f, 0.0f}) *
        c.transform()->worldToLocalMatrix();
    drawCanvas(i, toScreen);
  }
  // Left on, the scissor test would also limit later clears and blits by other code.
  gles().glDisable(GL_SCISSOR_TEST);
  gles().glDisable(GL_STENCIL_TEST);
  if (++frames_ % 600 == 0) textures_.collect();
}

// Rebuilds the flat lists from the active objects. One sequence_ counter numbers canvases and
// graphics in the order of the walk, and serves both as a canvas's key and as the tie-breaker in
// the sorts.
void FrameRenderer::collect(engine::Engine& engine) {
  cameras_.clear();
  renderers_.clear();
  canvases_.clear();
  graphics_.clear();
  worldTexts_.clear();
  sequence_ = 0;
  for (const auto& scene : engine.scenes())
    for (const auto& root : scene->roots())
      if (root && !root->destroyed()) walk(*root, -1);
  // By depth, keeping hierarchy order among equals (an insertion sort: few cameras, and
  // std::stable_sort would take a buffer every frame).
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  // std::sort does not keep equal items in order, so the sequence decides last; without it,
  // canvases with equal layer and order could swap places between frames.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasItem& a, const CanvasItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.sequence < b.sequence;
  });
  // Grouping by canvas key gives each canvas one contiguous run, which drawCanvas() finds by
  // binary search.
  std::sort(graphics_.begin(), graphics_.end(), [](const GraphicItem& a, const GraphicItem& b) {
    return a.canvas != b.canvas ? a.canvas < b.canvas : a.sequence < b.sequence;
  });
}

// Visits an object and then its children; an inactive object ends the walk of its whole subtree.
// `canvas` is the key of the nearest canvas above, or -1 for none, and is passed by value so that
// a nested canvas affects its own subtree and not its siblings.
void FrameRenderer::walk(engine::SceneObject& obj, int32_t canvas) {
  if (!obj.activeInHierarchy()) return;
  // Canvases are looked for before other components, so a graphic on the same object belongs to
  // its canvas whatever the component order. With the counter at 0, the canvas takes key 0, its
  // own graphic 1 and a child's graphic 2, both filed under canvas 0.
  for (const auto& c : obj.components())
    if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->isActiveAndEnabled()) {
      canvas = static_cast<int32_t>(sequence_);
      canvases_.push_back({cv, SortingLayers::indexOf(cv->sortingLayerID()), sequence_++});
      break;
    }
  for (const auto& c : obj.components()) {
    engine::Component* comp = c.get();
    if (!comp || comp->destroyed() || !comp->isActiveAndEnabled()) continue;
    if (auto* r = dynamic_cast<Renderer*>(comp)) {
      renderers_.push_back(r);
    } else if (auto* g = dynamic_cast<MaskableGraphic*>(comp)) {
      // A graphic with no canvas above it is not drawn.
      if (canvas >= 0) graphics_.push_back({static_cast<uint32_t>(canvas), sequence_++, g});
    } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
      cameras_.push_back(cam);
    } else if (auto* t = dynamic_cast<RichText*>(comp)) {
      worldTexts_.push_back(t);
    }
  }
  for (const auto& child : obj.transform().children())
    if (child && !child->destroyed()) walk(*child, canvas);
}

// Draws one camera's view in a fixed order: clear, sorted renderers, world texts, and then the
// canvases that belong to this camera, which therefore cover the rest.
void FrameRenderer::drawCamera(Camera& cam, const Camera* mainCamera) {
  // Edges are rounded, not widths, so neighbouring cameras meet without a gap or overlap. On 1001
  // pixels, a split at 0.5 gives 500.5, rounded to 501 for both: the left one gets 501 pixels and
  // the right one 500.
  const auto px = [](float v, int32_t size) {
    return static_cast<int32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(size)));
  };
  const int32_t x0 = px(cam.rect.x, width_), y0 = px(cam.rect.y, height_);
  const int32_t x1 = px(cam.rect.x + cam.rect.width, width_);
  const int32_t y1 = px(cam.rect.y + cam.rect.height, height_);
  // A rectangle with no pixels after clamping skips everything, the clear and the canvases
  // included.
  if (x1 <= x0 || y1 <= y0) return;
  gles().glViewport(x0, y0, x1 - x0, y1 - y0);
  gles().glScissor(x0, y0, x1 - x0, y1 - y0);
  gles().glClearStencil(0);
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    // No sky is drawn: both modes fill with the background colour.
    case CameraClearFlags::SolidColor: {
      const Color& b = cam.backgroundColor;
      gles().glClearColor(b.r, b.g, b.b, b.a);
      gles().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      gles().glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  const glm::mat4 viewProj = projectionOf(cam) * viewOf(cam);

  const engine::Transform* ct = cam.transform();
  const Vector3 camPos = ct ? ct->position() : Vector3(0, 0, 0);
  const Vector3 forward = ct ? ct->rotation() * Vector3(0, 0, 1) : Vector3(0, 0, 1);
  items_.clear();
  for (uint32_t i = 0; i < renderers_.size(); ++i) {
    Renderer* r = renderers_[i];
    const Material* m = r->sharedMaterials().empty() ? nullptr : r->sharedMaterials()[0].get();
    const engine::Transform* t = r->transform();
    const Vector3 pos = t ? t->position() : Vector3(0, 0, 0);
    // Without a usable first material the renderer sorts as queue 2000. The distance is measured
    // along the view direction, not in a straight line: seen from the origin along +z, an object
    // at (3, 0, 10) is at 10.
    items_.push_back({r, SortingLayers::indexOf(r->sortingLayerID()), r->sortingOrder,
                      m && !m->destroyed() ? m->renderQueue() : 2000,
                      glm::dot(pos - camPos, forward), i});
  }
  // render() turns the depth test off, so the order of drawing decides what covers what. Layer,
  // order and queue come first; within equal ones the farther renderer is drawn first and the
  // nearer paints over it.
  std::sort(items_.begin(), items_.end(), [](const RendererItem& a, const RendererItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sequence < b.sequence;
  });
  list_.clear();
  for (const RendererItem& item : items_) addRenderer(*item.renderer);
  // Texts go last into the same list, so they paint over the sprites and meshes of this camera
  // whatever those sort as.
  for (RichText* t : worldTexts_) addText(*t);
  flush(viewProj);

  for (uint32_t i = 0; i < canvases_.size(); ++i) {
    const Canvas& c = *canvases_[i].canvas;
    if (c.renderMode == RenderMode::ScreenSpaceOverlay) continue;
    const bool mine = alive(c.worldCamera)
                          ? c.worldCamera.get() == &cam
                          : c.renderMode == RenderMode::WorldSpace && &cam == mainCamera;
    if (mine) drawCanvas(i, viewProj);
  }
}

// Draws the graphics of one canvas as a pass of its own. `canvasIndex` is a place in the sorted
// canvases_, while graphics refer to their canvas by its sequence number, so the search uses
// c.sequence and not the index.
void FrameRenderer::drawCanvas(uint32_t canvasIndex, const glm::mat4& viewProj) {
  const CanvasItem& c = canvases_[canvasIndex];
  const engine::Transform* space = c.canvas->transform();
  if (!space) return;
  const auto range = std::equal_range(
      graphics_.begin(), graphics_.end(), GraphicItem{c.sequence, 0, nullptr},
      [](const GraphicItem& a, const GraphicItem& b) { return a.canvas < b.canvas; });
  if (range.first == range.second) return;
  list_.clear();
  for (auto it = range.first; it != range.second; ++it) addGraphic(*it->graphic, *space);
  flush(viewProj);
}

void FrameRenderer::addRenderer(Renderer& r) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(&r)) {
    addSprite(*s);
  } else if (Mesh* m = r.drawnMesh(); m && !m->destroyed()) {
    addMesh(r, *m);
  }
}

// Appends a rectangle as four vertices, starting at lo and going round by way of the upper left.
// Positions are transformed here on the CPU, so quads of objects with different transforms can
// share a batch.
void FrameRenderer::addQuad(const Material* m, const ShaderProperties* block, const Texture* tex,
                            const glm::mat4& toWorld, const glm::mat4& toLocal, Vector2 lo,
                            Vector2 hi, Rect uv, Color color) {
  const uint32_t base = list_.vertexBase();
  const uint8_t r = byteOf(color.r), g = byteOf(color.g), b = byteOf(color.b), a = byteOf(color.a);
  const Vector2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  const Vector2 uvs[4] = {
      {uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
  for (int k = 0; k < 4; ++k) {
    const glm::vec4 w = toWorld * glm::vec4(corners[k], 0, 1);
    const glm::vec4 l = toLocal * glm::vec4(corners[k], 0, 1);
    list_.vertex({w.x, w.y, w.z, uvs[k].x, uvs[k].y, r, g, b, a, l.x, l.y});
  }
  // Has to come before the indices, since index() counts them on the last batch. The two triangles
  // share the diagonal: with base 8 they are 8, 9, 10 and 8, 10, 11.
  list_.begin(m, block, tex);
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.index(base + i);
  // Counted per quad, so a text adds one for each glyph quad.
  ++stats_.renderers;
}

void FrameRenderer::addSprite(SpriteRenderer& r) {
  if (!alive(r.sprite) || r.sharedMaterials().empty()) return;
  const Material* m = r.sharedMaterials()[0].get();
  if (!m || m->destroyed()) return;
  const Sprite& s = *r.sprite;
  const Bounds b = s.bounds();
  Vector2 lo{b.min().x, b.min().y}, hi{b.max().x, b.max().y};
  Rect uv = s.uvRect();
  if (r.flipX) {
    std::swap(lo.x, hi.x);
    lo.x = -lo.x;
    hi.x = -hi.x;
  }
  if (r.flipY) {
    std::swap(lo.y, hi.y);
    lo.y = -lo.y;
    hi.y = -hi.y;
  }
  const engine::Transform* t = r.transform();
  const glm::mat4 toWorld = t ? t->localToWorldMatrix() : glm::mat4(1);
  // The texture comes from the sprite, not from the material's values, so sprites with one
  // material but different textures fall into separate batches.
  addQuad(m, r.hasPropertyBlock() ? &r.propertyBlockValues() : nullptr, s.texture().get(), toWorld,
          glm::mat4(1), lo, hi, uv, r.color);
}

// Appends the vertices once for the whole mesh and then one draw per submesh, all indexing into
// that same run.
void FrameRenderer::addMesh(Renderer& r, Mesh& mesh) {
  const auto& materials = r.sharedMaterials();
  if (materials.empty() || mesh.vertices().empty()) return;
  const ShaderProperties* block = r.hasPropertyBlock() ? &r.propertyBlockValues() : nullptr;
  const engine::Transform* t = r.transform();
  const glm::mat4 toWorld = t ? t->localToWorldMatrix() : glm::mat4(1);
  const uint32_t base = list_.vertexBase();
  const auto& vs = mesh.vertices();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  for (size_t i = 0; i < vs.size(); ++i) {
    const glm::vec4 w = toWorld * glm::vec4(vs[i], 1);
    // Missing texture coordinates become (0, 0) and missing colours white. An array that is
    // present is read by vertex index, so it needs an entry for every vertex.
    const Vector2 u = uv.empty() ? Vector2(0, 0) : uv[i];
    const Color c = colors.empty() ? Color::white() : colors[i];
    list_.vertex({w.x, w.y, w.z, u.x, u.y, byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a),
                  vs[i].x, vs[i].y});
  }
  const auto& tris = mesh.triangles();
  for (int32_t sub = 0; sub < mesh.subMeshCount(); ++sub) {
    // Submeshes beyond the last material reuse it: with three submeshes and two materials they
    // take 0, 1 and 1.
    const Material* m =
        materials[std::min<size_t>(static_cast<size_t>(sub), materials.size() - 1)].get();
    if (!m || m->destroyed()) continue;
    const SubMesh range = mesh.subMesh(sub);
    if (range.indexCount == 0) continue;
    const ShaderValue* texValue = lookup(block, *m, Material::kMainTex);
    const Texture* tex = texValue && texValue->kind == ShaderValue::Kind::Texture
                             ? texValue->texture.get()
                             : nullptr;
    list_.begin(m, block, tex);
    for (int32_t k = range.indexStart; k < range.indexStart + range.indexCount; ++k)
      list_.index(base + static_cast<uint32_t>(tris[static_cast<size_t>(k)]));
  }
  ++stats_.renderers;
}

void FrameRenderer::addGraphic(MaskableGraphic& g, const engine::Transform& canvasSpace) {
  const engine::RectTransform* rt = g.rectTransform();
  if (!rt) return;
  const engine::Ref<Material> mat = g.material();
  if (!alive(mat)) return;
  const Material* m = mat.get();
  const glm::mat4 toWorld = rt->localToWorldMatrix();
  // From the graphic's own space through the world into the canvas's, so that the local
  // coordinates of all graphics on one canvas share one origin.
  const glm::mat4 toLocal = canvasSpace.worldToLocalMatrix() * toWorld;
  const Rect rect = rt->rect();
  Vector2 lo{rect.x, rect.y}, hi{rect.xMax(), rect.yMax()};
  if (auto* image = dynamic_cast<Image*>(&g)) {
    const engine::Ref<Sprite> s = image->activeSprite();
    const bool hasSprite = alive(s) && alive(s->texture());
    // Fits the sprite into the rectangle around its centre, shrinking one side. A 200 by 100
    // sprite in a 100 by 100 rectangle has aspect 2 against 1, so half becomes (50, 25) and the
    // quad 100 by 50. The height tests keep both divisions off zero.
    if (hasSprite && image->preserveAspect && s->rect().height > 0 && rect.height > 0) {
      const float spriteAspect = s->rect().width / s->rect().height;
      const float rectAspect = rect.width / rect.height;
      const Vector2 c = rect.center();
      Vector2 half{rect.width * 0.5f, rect.height * 0.5f};
      if (spriteAspect > rectAspect)
        half.y = half.x / spriteAspect;
      else
        half.x = half.y * spriteAspect;
      lo = c - half;
      hi = c + half;
    }
    // An image without a living sprite still draws its whole rectangle, with a null texture and
    // the graphic's colour.
    addQuad(m, nullptr, hasSprite ? s->texture().get() : nullptr, toWorld, toLocal, lo, hi,
            hasSprite ? s->uvRect() : Rect{0, 0, 1, 1}, g.color);
  } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
    addQuad(m, nullptr, raw->mainTexture().get(), toWorld, toLocal, lo, hi, raw->uvRect, g.color);
  } else if (auto* text = dynamic_cast<const TextModel*>(&g)) {
    glyphs_.clear();
    layoutGlyphs(atlas_, *text, g.color, rect, textLines_, glyphs_);
    // A Rect takes a corner and a size, so the glyph's far edge is turned into an extent: u0 =
    // 0.25 and u1 = 0.5 give a width of 0.25.
    for (const GlyphQuad& q : glyphs_)
      addQuad(m, nullptr, atlas_.texture().get(), toWorld, toLocal, {q.x0, q.y0}, {q.x1, q.y1},
              {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, q.color);
  }
}

// World text has no rectangle to fill, so it is laid out against an empty one at its origin, and
// it uses the default UI material.
void FrameRenderer::addText(RichText& t) {
  const engine::Ref<Material> m = DefaultMaterials::ui();
  const engine::Transform* tr = t.transform();
  if (!alive(m) || !tr) return;
  glyphs_.clear();
  layoutGlyphs(atlas_, t, t.color, {0, 0, 0, 0}, textLines_, glyphs_);
  const glm::mat4 toWorld = tr->localToWorldMatrix();
  for (const GlyphQuad& q : glyphs_)
    addQuad(m.get(), nullptr, atlas_.texture().get(), toWorld, glm::mat4(1), {q.x0, q.y0},
            {q.x1, q.y1}, {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, q.color);
}

// Uploads the collected geometry, draws its batches in order and empties the list.
void FrameRenderer::flush(const glm::mat4& viewProj) {
  // Vertices can be present without a batch, when every submesh was skipped; the clear() that
  // starts the next pass drops them.
  if (list_.batches().empty()) return;
  // The index buffer binding is part of the vertex array, so this has to be bound before the
  // buffers below.
  gles().glBindVertexArray(vao_);
  const auto& vs = list_.vertices();
  const auto& is = list_.indices();
  const size_t vBytes = vs.size() * sizeof(Vertex), iBytes = is.size() * sizeof(uint32_t);
  gles().glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Growth at least doubles, so slowly growing scenes reallocate rarely: from 1000 bytes, a need
  // of 1500 gives 2000 and a need of 5000 gives 5000.
  if (vBytes > vboCapacity_) {
    vboCapacity_ = std::max(vBytes, vboCapacity_ * 2);
    gles().glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr,
                        GL_STREAM_DRAW);
  }
  gles().glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), vs.data());
  gles().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  if (iBytes > iboCapacity_) {
    iboCapacity_ = std::max(iBytes, iboCapacity_ * 2);
    gles().glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr,
                        GL_STREAM_DRAW);
  }
  gles().glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), is.data());
  for (const Batch& b : list_.batches())
    if (b.indexCount > 0) drawBatch(b, viewProj);
  gles().glBindVertexArray(0);
  list_.clear();
}

// Sets the program, uniforms and fixed state for one batch, then draws it. A batch whose shader is
// gone, whose program failed or whose main texture has no id is left out and not counted.
void FrameRenderer::drawBatch(const Batch& b, const glm::mat4& viewProj) {
  const Material& m = *b.material;
  if (!alive(m.shader())) return;
  const Program& p = programs_.get(*m.shader(), m.shaderKeywords());
  if (p.failed) return;
  const uint32_t mainTex = textures_.get(b.mainTexture);
  if (mainTex == 0) return;  // too large for the driver (logged)
  gles().glUseProgram(p.id);
  gles().glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  for (const UniformSlot& u : p.uniforms) {
    const ShaderValue* v = lookup(b.block, m, u.name);
    switch (u.type) {
      case GL_SAMPLER_2D: {
        // The texture first: an upload goes through a unit of its own (TextureCache), and the
        // sampler's unit is made active only after it, for the binding.
        uint32_t id = mainTex;
        // The main texture is the one stored in the batch, which for sprites and glyphs is not in
        // the material. Other samplers are looked up by name and fall back to white when no id
        // comes back.
        if (u.name != Material::kMainTex) {
          const Texture* t =
              v && v->kind == ShaderValue::Kind::Texture ? v->texture.get() : nullptr;
          id = textures_.get(t);
          if (id == 0) id = textures_.white();
        }
        gles().glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
        gles().glBindTexture(GL_TEXTURE_2D, id);
        break;
      }
      case GL_FLOAT:
        gles().glUniform1f(u.location, v ? numberOf(*v) : u.fallback.x);
        break;
      case GL_INT:
        gles().glUniform1i(u.location, v ? static_cast<int32_t>(numberOf(*v))
                                         : static_cast<int32_t>(u.fallback.x));
        break;
      case GL_FLOAT_VEC4: {
        // Only a real vector is taken; a single number under this name leaves the shader's
        // fallback in place.
        const engine::Vector4 x =
            v && v->kind == ShaderValue::Kind::Vector ? v->vector : u.fallback;
        gles().glUniform4f(u.location, x.x, x.y, x.z, x.w);
        break;
      }
      default:
        break;
    }
  }
  // Starts from the state the shader declares; the properties below then replace single fields of
  // it.
  RenderState s;
  s.blend = p.blend.enabled;
  s.src = p.blend.src;
  s.dst = p.blend.dst;
  s.stencilRef = p.stencilRef;
  s.stencilComp = p.stencilComp;
  s.stencilOp = p.stencilOp;
  // Leaves `out` alone when the property is set nowhere, so the shader's own value stands.
  // Fractions are cut off.
  const auto intValue = [&](std::string_view name, int32_t& out) {
    if (const ShaderValue* v = lookup(b.block, m, name)) out = static_cast<int32_t>(numberOf(*v));
  };
  const ShaderValue* src = lookup(b.block, m, "_SrcBlend");
  const ShaderValue* dst = lookup(b.block, m, "_DstBlend");
  // Setting either factor turns blending on even for a shader that declares none; a factor that is
  // not set keeps the shader's.
  if (src || dst) s.blend = true;
  intValue("_SrcBlend", s.src);
  intValue("_DstBlend", s.dst);
  intValue("_Stencil", s.stencilRef);
  intValue("_StencilComp", s.stencilComp);
  intValue("_StencilOp", s.stencilOp);
  applyRenderState(s);
  // With an index buffer bound, the last argument is an offset in bytes: firstIndex 6 gives 24.
  gles().glDrawElements(
      GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
  ++stats_.drawCalls;
}

}  // namespace platform::render::gl
