#include "platform/gl/GlModels.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GlShaderChunks.h"
#include "platform/render/ShapeBuilder.h"

namespace GlModelSources {
namespace {
const char* kModelVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aMaterial;
uniform mat4 uMV;
uniform mat4 uP;
uniform mat3 uNormalMat;
out vec3 vPos;
out vec3 vNormal;
out vec4 vColor;
out vec3 vMaterial;
out float vLogZ;
void main() {
  vec4 v = uMV * vec4(aPos, 1.0);
  vPos = v.xyz;
  vNormal = normalize(uNormalMat * aNormal);
  vColor = aColor;
  vMaterial = aMaterial;
  gl_Position = uP * v;
  vLogZ = 1.0 + max(gl_Position.w, 0.0);
}
)";

// Diffuse and a Blinn highlight per light; metallic parts (gold foil,
// polished aluminium) take the highlight in their own colour and are darker
// in diffuse light. A faint fill keeps the side away from the light
// readable, as light scattered from a nearby planet would.
// LIGHT_COUNT (0 to 4) is fixed per program: the software rasteriser runs a
// loop of a uniform length, and the branch inside it, as masked code for every
// pixel, where a fixed count is unrolled. Diffuse light and highlight come
// from one pass over the lights.
const char* kModelFragment = GLSL_HEADER LOG_DEPTH_FRAG LIGHTS_FRAG R"(
in vec3 vPos;
in vec3 vNormal;
in vec4 vColor;
in vec3 vMaterial;  // specular, metallic, glow
uniform float uFill;
uniform bool uTwoSided;  // open surfaces: the inside is lit as an inside
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (uTwoSided && !gl_FrontFacing) n = -n;
  vec3 v = normalize(-vPos);
  float spec = vMaterial.x, metal = vMaterial.y;
  vec3 diffuse = uAmbient;
  vec3 highlight = vec3(0.0);
  float shininess = mix(6.0, 90.0, spec);
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 l = normalize(uLightPos[i] - vPos);
    float nl = dot(n, l);
    diffuse += uLightColor[i] * max(nl, 0.0);
    vec3 h = normalize(l + v);
    vec3 lit = uLightColor[i] * pow(max(dot(n, h), 0.0), shininess) * spec * (shininess + 8.0) / 24.0;
    highlight += nl > 0.0 ? lit : vec3(0.0);  // no highlight on the side away from the light
  }
  vec3 tint = mix(vec3(1.0), vColor.rgb, metal);
  vec3 c = vColor.rgb * (diffuse * (1.0 - 0.55 * metal) + uFill * (0.55 + 0.45 * n.y));
  c += highlight * tint + vColor.rgb * vMaterial.z;
  fragColor = vec4(c, vColor.a);
  writeDepth();
}
)";

// Exhaust: a glowing envelope, densest along the axis and at the nozzle,
// with a hot core and, for some propellants, a chain of shock diamonds.
// vLocal.z runs from the nozzle (0) to the tip (1).
const char* kFlameFragment = GLSL_HEADER LOG_DEPTH_FRAG R"(
in vec3 vPos;
in vec3 vNormal;
in vec3 vLocal;
uniform vec3 uCore;
uniform vec3 uOuter;
uniform float uBright;
uniform float uDiamonds;
uniform float uThrottle;
uniform float uTime;
out vec4 fragColor;
void main() {
  float s = clamp(vLocal.z, 0.0, 1.0);
  float facing = abs(dot(normalize(vNormal), normalize(-vPos)));
  float body = pow(facing, 1.6) * pow(1.0 - s, 1.4);
  float core = pow(facing, 5.0) * exp(-s * 6.0);
  float shock = pow(0.5 + 0.5 * cos(s * 31.4159), 8.0) * pow(facing, 8.0) * (1.0 - s);
  float flicker = 0.92 + 0.08 * sin(uTime * 47.0 - s * 25.0) * sin(uTime * 13.0 + s * 7.0);
  vec3 c = (uOuter * body + uCore * (core + uDiamonds * shock)) * uBright * flicker * (0.35 + 0.65 * uThrottle);
  fragColor = vec4(c, 1.0);
  writeDepth();
}
)";
}  // namespace

GlShaders::Source get(const std::string& name) {
  if (name == "model") return {kModelVertex, kModelFragment};
  if (name == "flame") return {GlShaderChunks::kMeshVertex, kFlameFragment};
  return {};
}
}  // namespace GlModelSources

namespace {
struct FlameLook {
  Vector3 core, outer;
  float bright, diamonds;
};

// Published descriptions of the exhaust: hydrogen-oxygen nearly clear with
// pale blue shock diamonds, kerosene opaque orange-yellow, solid propellant
// blinding white-yellow, hypergolics faint, hot hydrogen of a nuclear engine
// a faint glow, ion engines blue-violet, fusion and antimatter plasma drawn
// as a violet-white and a blue-white jet.
FlameLook lookOf(const Thruster& t) {
  using S = Thruster::Style;
  switch (t.style) {
    case S::Hydrolox:
      return {{0.75f, 0.82f, 1.0f}, {0.22f, 0.28f, 0.75f}, 0.6f, 1.4f};
    case S::Kerosene:
      return {{1.0f, 0.92f, 0.65f}, {1.0f, 0.45f, 0.1f}, 1.3f, 0.25f};
    case S::Solid:
      return {{1.0f, 1.0f, 0.92f}, {1.0f, 0.78f, 0.4f}, 2.0f, 0.0f};
    case S::Hypergolic:
      return {{1.0f, 0.72f, 0.62f}, {0.75f, 0.35f, 0.3f}, 0.3f, 0.0f};
    case S::Nuclear:
      return {{0.92f, 0.82f, 1.0f}, {0.55f, 0.35f, 0.75f}, 0.45f, 0.3f};
    case S::Ion:
      return {{0.7f, 0.75f, 1.0f}, {0.35f, 0.35f, 1.0f}, 0.75f, 0.0f};
    case S::Fusion:
      return {{1.0f, 0.92f, 1.0f}, {0.7f, 0.4f, 1.0f}, 1.6f, 0.0f};
    case S::Antimatter:
      return {{0.85f, 0.95f, 1.0f}, {0.3f, 0.6f, 1.0f}, 1.5f, 0.0f};
    case S::Custom:
      break;
  }
  const Vector3 c(t.color);
  return {0.5f * c + Vector3(0.5f), c, 1.0f, 0.0f};
}
}  // namespace

GlModels::~GlModels() {
  for (auto& [k, g] : gpu_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(4, g.vbo);
    glDeleteBuffers(1, &g.ebo);
  }
}

bool GlModels::init(std::string& error) {
  (void)error;
  for (int k = 0; k <= kMaxLights; ++k) model_[k].prepare("model", "#define LIGHT_COUNT " + std::to_string(k) + "\n");
  flame_.prepare("flame");
  // The flame envelope: full width just past the nozzle, a slight bulge as
  // the gas expands, then a long taper.
  ShapePart p;
  p.kind = ShapePart::Kind::Lathe;
  p.points = {{0, 1.0f}, {0.06f, 1.22f}, {0.2f, 1.25f}, {0.45f, 0.95f}, {0.75f, 0.5f}, {1.0f, 0.0f}};
  p.segments = 20;
  p.creaseDegrees = 80;
  envelope_ = std::make_shared<ShapeGeometry>(ShapeBuilder::build({p}));
  return true;
}

GlModels::Gpu& GlModels::upload(const std::shared_ptr<const ShapeGeometry>& geom) {
  auto it = gpu_.find(geom.get());
  if (it != gpu_.end()) return it->second;
  Gpu g;
  g.keep = geom;
  const ShapeGeometry& d = *geom;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(4, g.vbo);
  auto attrib = [](GLuint vbo, GLuint loc, int comps, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, 0, nullptr);
  };
  attrib(g.vbo[0], 0, 3, d.positions.data(), d.positions.size() * sizeof(Vector3));
  attrib(g.vbo[1], 1, 3, d.normals.data(), d.normals.size() * sizeof(Vector3));
  attrib(g.vbo[2], 3, 4, d.colors.data(), d.colors.size() * sizeof(Vector4));
  attrib(g.vbo[3], 4, 3, d.materials.data(), d.materials.size() * sizeof(Vector3));
  glGenBuffers(1, &g.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(d.indices.size());
  glBindVertexArray(0);
  return gpu_.emplace(geom.get(), std::move(g)).first->second;
}

void GlModels::drawModel(GlProgram& program, const std::shared_ptr<const ShapeGeometry>& geom, bool mirrored) {
  if (!geom || geom->indices.empty()) return;
  const Gpu& g = upload(geom);
  glUniform1f(program.loc("uFill"), 0.07f);
  // Outward faces wind clockwise on screen in the left-handed view. Closed
  // parts come first and are drawn with their far side culled; open ones
  // (a sheet over part of a turn) after them, from both sides.
  const auto closed = static_cast<GLsizei>(std::min<size_t>(geom->closedIndices, static_cast<size_t>(g.count)));
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(g.vao);
  if (closed > 0) {
    glUniform1i(program.loc("uTwoSided"), 0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDrawElements(GL_TRIANGLES, closed, GL_UNSIGNED_INT, nullptr);
    glDisable(GL_CULL_FACE);
  }
  if (closed < g.count) {
    glUniform1i(program.loc("uTwoSided"), 1);
    glDrawElements(GL_TRIANGLES, g.count - closed, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(closed) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
}

Color GlModels::nozzleColor(const Thruster& t) {
  const FlameLook l = lookOf(t);
  const Vector3 c = (0.6f * l.core + 0.4f * l.outer) * std::min(1.0f, l.bright) * t.throttle();
  return {c.x, c.y, c.z, 1.0f};
}

void GlModels::drawFlame(const Thruster& t, float time) {
  const FlameLook l = lookOf(t);
  glUniform3f(flame_.loc("uCore"), l.core.x, l.core.y, l.core.z);
  glUniform3f(flame_.loc("uOuter"), l.outer.x, l.outer.y, l.outer.z);
  glUniform1f(flame_.loc("uBright"), l.bright);
  glUniform1f(flame_.loc("uDiamonds"), l.diamonds);
  glUniform1f(flame_.loc("uThrottle"), t.throttle());
  glUniform1f(flame_.loc("uTime"), std::fmod(time, 1000.0f));
  const Gpu& g = upload(envelope_);
  glBindVertexArray(g.vao);
  glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}
