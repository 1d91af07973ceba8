#pragma once
// Draws a frame of the running engine into a framebuffer of the current context.
//
// Order. The scenes are walked in hierarchy order over active objects. Cameras draw by depth
// (stable among equals): each clears its viewport as its clear flags say, draws the enabled
// renderers sorted by sorting layer, order in layer, render queue, then distance (farther first)
// and hierarchy order, then the world-space and camera-space canvases it shows (its own, or the
// main camera's canvases that name no camera), by canvas sorting layer and order. Overlay canvases
// (and camera-space canvases without a camera) come last, over everything, in screen pixels: the
// canvas's own space is laid over the screen with its origin at the centre.
//
// What is drawn. A sprite renderer draws its sprite's quad around the pivot, coloured by its
// colour, with the sprite's texture as "_MainTex". Every other renderer draws the mesh it gives
// (Renderer::drawnMesh) in its object's space, sub-mesh i with material i. UI images draw their
// sprite over their rectangle (keeping the aspect when asked), raw images their texture's uvRect,
// rich texts their glyphs. Values come from the renderer's property block over its material.
//
// Batching: see DrawList.h. Nothing here allocates in a steady frame.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/ProgramCache.h"
#include "platform/render/gl/TextLayout.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/ui/MaskableGraphic.h"

namespace platform::render {
class SpriteRenderer;
class RichText;
}  // namespace platform::render

namespace platform::render::gl {

struct FrameStats {
  int32_t drawCalls = 0;
  int32_t renderers = 0;  // renderers and graphics drawn
};

class FrameRenderer {
 public:
  FrameRenderer();
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Draws the engine's scenes into `framebuffer` of width x height pixels.
  void render(engine::Engine& engine, int32_t width, int32_t height, uint32_t framebuffer);
  const FrameStats& stats() const { return stats_; }
  ProgramCache& programs() { return programs_; }

 private:
  struct RendererItem {
    Renderer* renderer;
    int32_t layer, order, queue;
    float distance;
    uint32_t sequence;
  };
  struct GraphicItem {
    uint32_t canvas;  // index in canvases_
    uint32_t sequence;
    MaskableGraphic* graphic;
  };
  struct CanvasItem {
    Canvas* canvas;
    int32_t layer;
    uint32_t sequence;
  };
  struct WorldTextItem {
    RichText* text;
  };

  void collect(engine::Engine& engine);
  void walk(engine::SceneObject& obj, int32_t canvas);
  void drawCamera(Camera& cam, const Camera* mainCamera);
  void drawCanvas(uint32_t canvasIndex, const glm::mat4& viewProj);
  void addRenderer(Renderer& r);
  void addSprite(SpriteRenderer& r);
  void addMesh(Renderer& r, Mesh& mesh);
  void addGraphic(MaskableGraphic& g, const engine::Transform& canvasSpace);
  void addText(RichText& t);
  void addQuad(const Material* m, const ShaderProperties* block, const Texture* tex,
               const glm::mat4& toWorld, const glm::mat4& toLocal, engine::Vector2 lo,
               engine::Vector2 hi, engine::Rect uv, engine::Color color);
  void flush(const glm::mat4& viewProj);
  void drawBatch(const Batch& b, const glm::mat4& viewProj);

  ProgramCache programs_;
  TextureCache textures_;
  GlyphAtlas atlas_;
  DrawList list_;
  FrameStats stats_;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vboCapacity_ = 0, iboCapacity_ = 0;
  int32_t width_ = 0, height_ = 0;
  uint32_t sequence_ = 0;

  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<RendererItem> items_;
  std::vector<CanvasItem> canvases_;
  std::vector<GraphicItem> graphics_;
  std::vector<RichText*> worldTexts_;
  std::vector<GlyphQuad> glyphs_;
  TextLayout textLines_;  // the lines of the text being drawn (kept for their capacity)
  uint32_t frames_ = 0;
};

}  // namespace platform::render::gl
