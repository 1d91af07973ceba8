/*
 * Turns the live particles of the system on the same object into one mesh of camera-facing quads.
 * Asking for the mesh or its bounds goes through drawnMesh, which rebuilds only when the system's
 * version or the frame has changed, so repeated requests within a frame share the work. The mesh
 * and the working arrays persist between rebuilds. Vertices are written in the object's local
 * space, whichever space the system simulates in.
 */
#include "platform/particles/ParticleSystemRenderer.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"

namespace platform::particles {

using namespace engine;
using render::Material;
using render::Mesh;
using render::Shader;

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The engine's particle shaders, registered on first use unless the drawing registered them.
Ref<Shader> particleShader(const char* name, int32_t dstBlend) {
  // A shader already registered under this name wins, and dstBlend is then ignored.
  if (Ref<Shader> s = Shader::find(name)) return s;
  using T = render::ShaderPropertyType;
  return Shader::add(name,
                     {{"_MainTex", T::Texture, {0, 0, 0, 0}},
                      {"_TintColor", T::Color, {1, 1, 1, 1}},
                      {"_SrcBlend", T::Int, {5, 0, 0, 0}},
                      {"_DstBlend", T::Int, {static_cast<float>(dstBlend), 0, 0, 0}}},
                     {}, 3000);
}

// Registered at start-up so that material files may name them before any particle is drawn.
[[maybe_unused]] const bool particleShadersRegistered = [] {
  particleShader("Particles/Alpha Blended", 10);
  particleShader("Particles/Additive", 1);
  return true;
}();

// Fills the slot on first use, and again if its material is no longer alive. Returning the slot by
// reference hands out the one shared material.
Ref<Material>& sharedDefault(Ref<Material>& slot, const char* shader, const char* name,
                             int32_t dstBlend) {
  if (!alive(slot)) {
    slot = make<Material>(particleShader(shader, dstBlend));
    slot->setName(name);
  }
  return slot;
}
}  // namespace

// Renderers that take this default share a single material, so changing it changes how all of them
// look.
Ref<Material> ParticleSystemRenderer::defaultMaterial() {
  static Ref<Material> m;
  return sharedDefault(m, "Particles/Alpha Blended", "Default-Particle", 10);
}

Ref<Material> ParticleSystemRenderer::defaultAdditiveMaterial() {
  static Ref<Material> m;
  return sharedDefault(m, "Particles/Additive", "Default-Particle Additive", 1);
}

ParticleSystemRenderer::ParticleSystemRenderer() : mesh_(make<Mesh>()) {
  mesh_->setName("Particles");
}

void ParticleSystemRenderer::awake() {
  // A material that is already assigned and alive is kept.
  if (!alive(sharedMaterial())) setSharedMaterial(defaultMaterial());
}

Mesh* ParticleSystemRenderer::drawnMesh() const {
  const SceneObject* obj = sceneObject();
  const ParticleSystem* system = obj ? obj->getComponent<ParticleSystem>() : nullptr;
  if (!system) return nullptr;
  const Engine* e = Engine::current();
  const int64_t frame = e ? e->time().frameCount : 0;
  // The version alone is not enough: the camera can turn while a paused system's version stands
  // still, and the quads must still face it. Without an engine the frame counts as 0, leaving the
  // version to reveal changes.
  if (system->version() != builtVersion_ || frame != builtFrame_) {
    rebuild(*system);
    builtVersion_ = system->version();
    builtFrame_ = frame;
  }
  return mesh_.get();
}

// May rebuild the mesh, so that the bounds match the current particles; without a system they are
// default-constructed.
render::Bounds ParticleSystemRenderer::localBounds() const {
  const Mesh* m = drawnMesh();
  return m ? m->bounds() : render::Bounds{};
}

void ParticleSystemRenderer::rebuild(const ParticleSystem& system) const {
  // The camera's right and up axes in the object's space.
  Vector3 right{1, 0, 0}, up{0, 1, 0};
  // Without a main camera the quads lie in the x-y plane of the starting axes.
  if (const render::Camera* cam = render::Camera::main()) {
    const Quaternion q = cam->transform()->rotation();
    right = q * right;
    up = q * up;
  }
  const Transform* t = transform();
  const bool world = system.simulationSpace == ParticleSystemSimulationSpace::World;
  glm::mat4 toLocal(1.0f);
  if (t) {
    if (world) {
      // Positions and sizes in world units, drawn through the object's transform.
      toLocal = t->worldToLocalMatrix();
      // A w of 0 leaves out the translation, as these are directions. The inverse matrix also
      // divides by the object's scale, which drawing multiplies back in, so world sizes hold: at a
      // uniform scale of 2 the axes have length 0.5 here.
      right = Vector3(toLocal * Vector4(right, 0));
      up = Vector3(toLocal * Vector4(up, 0));
    } else {
      // Only the rotation is undone, so in local space the object's scale enlarges the quads along
      // with the positions.
      const Quaternion inv = glm::inverse(t->rotation());
      right = inv * right;
      up = inv * up;
    }
  }

  const std::vector<Particle>& particles = system.particles();
  const size_t n = particles.size();
  // Three particles need 12 vertices and 18 indices. The loop writes every element, so what the
  // arrays held before does not matter.
  vertices_.resize(4 * n);
  uv_.resize(4 * n);
  colors_.resize(4 * n);
  triangles_.resize(6 * n);
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles[i];
    const Vector3 c = world ? Vector3(toLocal * Vector4(p.position, 1)) : p.position;
    const float half = system.drawnSize(p) * 0.5f;
    const float a = p.rotation * kDegrees;
    const float cs = std::cos(a) * half, sn = std::sin(a) * half;
    // Turns the half-size axes counter-clockwise as seen by the camera. At 90 degrees r points
    // along up and u along minus right, so v[0] lands at the lower right corner.
    const Vector3 r = right * cs + up * sn;
    const Vector3 u = up * cs - right * sn;
    Vector3* v = &vertices_[4 * i];
    v[0] = c - r - u;  // bottom left
    v[1] = c + r - u;  // bottom right
    v[2] = c + r + u;  // top right
    v[3] = c - r + u;  // top left
    Vector2* uv = &uv_[4 * i];
    uv[0] = {0, 0};
    uv[1] = {1, 0};
    uv[2] = {1, 1};
    uv[3] = {0, 1};
    const Color col = system.drawnColor(p);
    for (size_t k = 0; k < 4; ++k) colors_[4 * i + k] = col;
    // Clockwise as the camera sees them, like the engine's other meshes.
    const auto b = static_cast<int32_t>(4 * i);
    int32_t* tri = &triangles_[6 * i];
    // Both triangles share the diagonal from bottom left to top right. For particle 2, b is 8 and
    // the indices are 8, 11, 10 and 8, 10, 9.
    tri[0] = b, tri[1] = b + 3, tri[2] = b + 2;
    tri[3] = b, tri[4] = b + 2, tri[5] = b + 1;
  }
  // A single submesh covers all quads; with no particles its index count is 0.
  subMeshes_.assign(1, {0, static_cast<int32_t>(6 * n)});
  mesh_->exchange(vertices_, uv_, colors_, triangles_, subMeshes_);
  // Must follow the exchange, since the bounds have to describe the new vertices.
  mesh_->recalculateBounds();
}

namespace {
// Reading the property can trigger a rebuild. It yields the renderer's own mesh, not a snapshot,
// so later rebuilds change what a script is holding.
Ref<Mesh> meshOf(ParticleSystemRenderer& r) {
  return Ref<Mesh>(r.drawnMesh());
}
}  // namespace

const ClassDesc& ParticleSystemRenderer::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ParticleSystemRenderer>("Engine.ParticleSystemRenderer")
          .describe(
              "Draws the particles of the particle system on its object as camera-facing quads.")
          .base<render::Renderer>()
          .property<&meshOf, nullptr>("mesh")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ParticleSystemRenderer);

}  // namespace platform::particles
