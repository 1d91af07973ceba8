/*
 * Turns a shader and a set of keywords into a linked program, once for each combination. get()
 * reduces the keywords to a bit mask and looks it up; on a miss build() assembles both stages'
 * text, compiles and links it, then records the uniforms, blending and stencil settings that
 * drawing needs. Failures are cached like successes, so each is logged once. Building and
 * destroying need the context current.
 */
#include "platform/render/gl/ProgramCache.h"

#include "platform/engine/Log.h"
#include "platform/render/gl/GlesLibrary.h"

namespace platform::render::gl {

namespace {

// The reported length counts the closing zero, so that and trailing newlines are cut off to let
// the text end a one-line message.
std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    gles().glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    gles().glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    if (program)
      gles().glGetProgramInfoLog(object, length, nullptr, log.data());
    else
      gles().glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log.empty() ? "(the driver gives no log)" : log;
}

// Returns 0 with `error` set on failure, and then the shader object is already deleted. Otherwise
// the caller owns it.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint s = gles().glCreateShader(stage);
  const char* text = source.c_str();
  gles().glShaderSource(s, 1, &text, nullptr);
  gles().glCompileShader(s);
  GLint ok = 0;
  gles().glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " stage does not compile: " + infoLog(s, false);
    gles().glDeleteShader(s);
    return 0;
  }
  return s;
}

std::string keywordList(const Shader& shader, uint64_t mask) {
  std::string out;
  // Bit i stands for the i-th declared keyword: mask 5 names the first and the third.
  for (size_t i = 0; i < shader.keywords().size(); ++i)
    if (mask & (uint64_t{1} << i)) out += (out.empty() ? "" : " ") + shader.keywords()[i];
  return out.empty() ? "no keywords" : "keywords " + out;
}

std::string stageSource(const Shader& shader, uint64_t mask, std::string_view header,
                        std::string_view prelude, std::string_view body) {
  // GLSL requires the version line before everything else, and the defines must precede the code
  // that tests them.
  std::string s = "#version 300 es\n";
  for (size_t i = 0; i < shader.keywords().size(); ++i)
    if (mask & (uint64_t{1} << i)) s += "#define " + shader.keywords()[i] + " 1\n";
  s += header;
  s += prelude;
  s += body;
  return s;
}

// A property the shader does not declare counts as zero. The stencil reference and operation rely
// on this when only "_StencilComp" is declared.
engine::Vector4 declaredDefault(const Shader& shader, const std::string& name) {
  if (auto p = shader.findProperty(name)) return p->defaultValue;
  return {0, 0, 0, 0};
}

}  // namespace

ProgramCache::~ProgramCache() {
  // Failed entries have id 0 and nothing to delete.
  for (auto& [key, p] : programs_)
    if (p.id) gles().glDeleteProgram(p.id);
}

const Program& ProgramCache::get(const Shader& shader, const std::vector<std::string>& keywords) {
  uint64_t mask = 0;
  const auto& declared = shader.keywords();
  // Order and repeats do not matter: with A and B declared, both {B, A} and {A, B, A} give mask 3.
  // Keywords the shader does not declare are ignored, so they cause no extra program.
  for (const std::string& k : keywords)
    for (size_t i = 0; i < declared.size() && i < 64; ++i)
      if (declared[i] == k) mask |= uint64_t{1} << i;
  const Key key{&shader, mask};
  if (auto it = programs_.find(key); it != programs_.end()) return it->second;
  return programs_.emplace(key, build(shader, mask)).first->second;
}

Program ProgramCache::build(const Shader& shader, uint64_t mask) {
  Program p;
  const ShaderSource* source = findShaderSource(shader.name());
  // Logs the reason and returns p marked as failed with id 0, which get() then stores.
  auto fail = [&](const std::string& why) {
    engine::Log::error("drawing: shader \"" + shader.name() + "\" (" + keywordList(shader, mask) +
                       ") " + why + "; what uses it is not drawn");
    p.failed = true;
    return p;
  };
  if (!source) return fail("has no program");
  std::string error;
  GLuint vs = compile(GL_VERTEX_SHADER,
                      stageSource(shader, mask, kVertexHeader, {}, source->vertex), error);
  if (!vs) return fail(error);
  GLuint fs = compile(
      GL_FRAGMENT_SHADER,
      stageSource(shader, mask, kFragmentHeader, source->fragmentPrelude, source->fragment), error);
  if (!fs) {
    gles().glDeleteShader(vs);
    return fail(error);
  }
  GLuint prog = gles().glCreateProgram();
  gles().glAttachShader(prog, vs);
  gles().glAttachShader(prog, fs);
  gles().glLinkProgram(prog);
  // The linked program no longer needs the stage objects; while attached they are only marked, and
  // go with the program.
  gles().glDeleteShader(vs);
  gles().glDeleteShader(fs);
  GLint ok = 0;
  gles().glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(prog, true);
    gles().glDeleteProgram(prog);
    return fail("does not link: " + log);
  }
  p.id = prog;
  p.viewProj = gles().glGetUniformLocation(prog, "u_viewProj");
  GLint count = 0;
  gles().glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  // glUniform1i writes to the program in use, so this must come before the sampler units are set
  // below.
  gles().glUseProgram(prog);
  int32_t unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    gles().glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, &length, &size, &type,
                              name);
    UniformSlot slot;
    slot.name.assign(name, static_cast<size_t>(length));
    // It is set through p.viewProj and so kept out of the material's values.
    if (slot.name == "u_viewProj") continue;
    slot.type = type;
    slot.location = gles().glGetUniformLocation(prog, name);
    if (type == GL_SAMPLER_2D) {
      // Samplers get units 0, 1, 2 in the order the driver lists them. The unit is written once
      // here, as a program keeps its uniform values.
      slot.unit = unit++;
      gles().glUniform1i(slot.location, slot.unit);
    } else if (slot.name.size() > 3 && slot.name.ends_with("_ST")) {
      // Scale 1 and offset 0 leave texture coordinates unchanged; a zero fallback would collapse
      // them to one point.
      slot.fallback = {1, 1, 0, 0};
      if (auto d = shader.findProperty(slot.name)) slot.fallback = d->defaultValue;
    } else {
      slot.fallback = declaredDefault(shader, slot.name);
    }
    p.uniforms.push_back(std::move(slot));
  }
  p.blend = source->blend;
  // The properties replace the source's blending only when both factors are declared. Their
  // defaults are stored as floats, hence the casts.
  if (auto s = shader.findProperty("_SrcBlend"), d = shader.findProperty("_DstBlend"); s && d) {
    p.blendFromProperties = true;
    p.blend.src = static_cast<int32_t>(s->defaultValue.x);
    p.blend.dst = static_cast<int32_t>(d->defaultValue.x);
  }
  // Without this property the program's stencil fields keep their initial values, even if the
  // other two are declared.
  if (auto comp = shader.findProperty("_StencilComp")) {
    p.stencilFromProperties = true;
    p.stencilComp = static_cast<int32_t>(comp->defaultValue.x);
    p.stencilRef = static_cast<int32_t>(declaredDefault(shader, "_Stencil").x);
    p.stencilOp = static_cast<int32_t>(declaredDefault(shader, "_StencilOp").x);
  }
  return p;
}

}  // namespace platform::render::gl
