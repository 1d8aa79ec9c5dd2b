#include "platform/gl/GlGround.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Node.h"
#include "platform/gl/GlShaderChunks.h"
#include "platform/render/GroundView.h"

namespace GlGroundSources {
namespace {
// One triangle over the whole viewport; vNdc runs -1..1 across it. The
// sky's part lies at the far end of the depth range (it writes no depth of
// its own, so the rasteriser tests it before shading).
const char* kVertex = GLSL_HEADER R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
#ifdef GROUND_PART
  gl_Position = vec4(p, 0.0, 1.0);
#else
  gl_Position = vec4(p, 1.0, 1.0);
#endif
}
)";

// Lengths in world units unless they say metres. The air is one exponential
// layer: its optical depth along a ray is the zenith depth times the density
// where the ray starts times an air mass that grows towards the horizon. The
// light it scatters to the eye is the star's light, dimmed on its way down
// and cut off once the star is below the horizon, times Rayleigh's phase.
const char* kFragment = GLSL_HEADER R"(
in vec2 vNdc;
out vec4 fragColor;
uniform vec3 uRight, uUp, uFwd;  // world; right and up scaled to the viewport's edges
uniform vec3 uO;                  // eye minus centre
uniform float uR;                 // ground radius
uniform float uC;                 // |uO|^2 - uR^2, found in double precision
uniform float uEyeHeight;         // metres above the ground
uniform float uMetres;            // metres per world unit
uniform float uScaleHeight;       // metres
uniform vec3 uTau;                // optical depth straight up from the ground
uniform vec3 uAlbedo;
uniform vec3 uSun;                // unit, towards the star
uniform vec3 uSunColor;
uniform vec3 uAirSunEye, uAirSunGround;  // the star's light on the air at the eye, and at the ground
uniform vec3 uNight;
uniform vec3 uAirglow;            // the glow of the air's upper layer, at the horizon
uniform float uPixelAngle;        // radians per pixel
uniform int uLampCount;
uniform vec3 uLampPos[2];         // from the eye
uniform vec3 uLampColor[2];
uniform float uLampRange[2];
uniform float uLogC;

uniform float uExposure;          // how bright the air's light is drawn

float airMass(float s) {
  s = max(s, 0.0);
  return 1.0 / (s + 0.025 * exp(-11.0 * s));  // 1 overhead, about 40 at the horizon
}

// The air's light towards direction d per unit of (1 - its transmittance):
// the star's light as it reaches the air (`sun`, found once a frame) times
// Rayleigh's phase and a forward glow round the star (g = 0.76).
vec3 airLight(vec3 d, vec3 sun) {
  float c = dot(d, uSun);
  float x = 1.5776 - 1.52 * c;
  return sun * (0.75 * (1.0 + c * c) + 0.0338 / (x * sqrt(x))) + uNight * 2.0;
}

uint hash(ivec3 q) {
  uvec3 u = uvec3(q) * uvec3(1597334673u, 3812015801u, 2798796415u);
  uint n = (u.x ^ u.y ^ u.z) * 1597334673u;
  return n ^ (n >> 16);
}
float corner(ivec3 c) { return float(hash(c) & 0xffffu) / 65535.0; }
float valueNoise(vec3 p) {
  vec3 f = floor(p);
  ivec3 c = ivec3(f);
  vec3 w = p - f;
  w = w * w * (3.0 - 2.0 * w);
  float a = mix(corner(c), corner(c + ivec3(1, 0, 0)), w.x);
  float b = mix(corner(c + ivec3(0, 1, 0)), corner(c + ivec3(1, 1, 0)), w.x);
  float e = mix(corner(c + ivec3(0, 0, 1)), corner(c + ivec3(1, 0, 1)), w.x);
  float g = mix(corner(c + ivec3(0, 1, 1)), corner(c + ivec3(1, 1, 1)), w.x);
  return mix(mix(a, b, w.y), mix(e, g, w.y), w.z);
}

// Patches of lighter and darker ground from metres to kilometres across,
// each size left out where a pixel covers more than a few of its cells.
float pattern(vec3 metres, float footprint) {
  float v = 1.0;
  float cell = 12.0, amp = 0.10;
  for (int i = 0; i < 4; ++i) {
    float keep = clamp(cell / (4.0 * footprint) - 0.5, 0.0, 1.0);
    v += amp * keep * (2.0 * valueNoise(metres / cell) - 1.0);
    cell *= 9.0;
    amp *= 1.45;
  }
  return max(v, 0.2);
}

// Drawn in two parts, each its own program, so that the software rasteriser
// shades a pixel with only one of them: the ground (GROUND_PART) and the sky.
void main() {
  vec3 d = normalize(uFwd + vNdc.x * uRight + vNdc.y * uUp);
  float b = dot(d, uO);
  float disc = b * b - uC;
  bool hit = b < 0.0 && disc > 0.0;
  float density = exp(-uEyeHeight / uScaleHeight);
#ifdef GROUND_PART
  if (!hit) discard;
  float t = uC / (-b + sqrt(disc));  // the near root, without cancellation
  vec3 p = uO + t * d;
  vec3 n = normalize(p);
  float tm = t * uMetres;
  vec3 albedo = uAlbedo * pattern(p * uMetres, max(tm * uPixelAngle, 1e-3));
  float mu = dot(n, uSun);
  vec3 light = uSunColor * max(mu, 0.0) * exp(-uTau * airMass(mu));
  light += uSunColor * uExposure * 0.3 * (vec3(1.0) - exp(-uTau)) * smoothstep(-0.15, 0.2, mu);
  light += uNight;
  for (int i = 0; i < uLampCount; ++i) {
    vec3 v = uLampPos[i] - t * d;
    float dist = length(v);
    float fall = clamp(1.0 - dist / uLampRange[i], 0.0, 1.0);
    light += uLampColor[i] * fall * fall * max(dot(n, v / max(dist, 1e-6)), 0.0);
  }
  // The air between the eye and the ground: its column for a straight
  // path down from the eye's height, in units of the scale height.
  float h = uEyeHeight;
  float column = tm / uScaleHeight * (h > 1.0 ? (1.0 - density) * uScaleHeight / h : 1.0);
  vec3 through = exp(-uTau * column);
  vec3 haze = vec3(1.0) - exp(-0.35 * airLight(d, uAirSunGround) * (vec3(1.0) - through));
  fragColor = vec4(albedo * light * through + haze, 1.0);
  float w = t * dot(d, normalize(uFwd));
  gl_FragDepth = log2(1.0 + max(w, 0.0)) * uLogC;
#else
  if (hit) discard;
  vec3 up = normalize(uO);
  float s = dot(d, up);
  vec3 through = exp(-uTau * density * airMass(s));
  // Softly held below white, as a camera's exposure would.
  vec3 sky = vec3(1.0) - exp(-airLight(d, uAirSunEye) * (vec3(1.0) - through));
  // The air's own faint glow, high above the ground, seen edge-on as a
  // band along the horizon: by night it marks where the ground begins.
  float rr = uR / sqrt(uC + uR * uR);
  float horizon = -sqrt(max(0.0, 1.0 - rr * rr));
  sky += uAirglow * exp(-max(s - horizon, 0.0) / 0.05);
  // By day the air's own light hides the stars; by night they only dim by
  // the air in front of them.
  float day = clamp(max(sky.r, max(sky.g, sky.b)) * 2.0, 0.0, 1.0);
  float dim = 1.0 - dot(through, vec3(1.0 / 3.0));
  fragColor = vec4(sky, 1.0 - (1.0 - day) * (1.0 - dim));
#endif
}
)";
}  // namespace

GlShaders::Source get(const char* name) {
  if (std::strcmp(name, "ground") == 0) return {kVertex, kFragment};
  return {};
}
}  // namespace GlGroundSources

namespace {
// How bright the air's light is drawn, against the ground's own.
constexpr double kExposure = 1.8;
}  // namespace

GlGround::~GlGround() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlGround::coverage(const View& v, const glm::dvec3& o, double r, Box& ground, Box& sky) {
  // Where the eye's rays meet the sphere: the picture's edges sampled, and
  // the horizon circle projected; the two parts' boxes are what each holds
  // of both, with a margin of a few samples.
  const glm::dmat3 rot(v.view);
  const glm::dvec3 right(rot[0][0], rot[1][0], rot[2][0]);
  const glm::dvec3 up(rot[0][1], rot[1][1], rot[2][1]);
  const glm::dvec3 fwd(rot[0][2], rot[1][2], rot[2][2]);
  const double ty = v.tanHalfFovY, tx = ty * v.aspect;
  const double c = glm::dot(o, o) - r * r;
  const auto hits = [&](double nx, double ny) {
    const glm::dvec3 d = glm::normalize(fwd + nx * tx * right + ny * ty * up);
    const double b = glm::dot(d, o);
    return b < 0.0 && b * b - c > 0.0;
  };
  const auto add = [](Box& box, double x, double y) {
    box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
    box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
  };
  ground = Box{}, sky = Box{};
  constexpr int kEdge = 32;
  for (int i = 0; i <= kEdge; ++i) {
    const double a = 2.0 * i / kEdge - 1.0;
    for (const glm::dvec2 p : {glm::dvec2(a, -1.0), glm::dvec2(a, 1.0), glm::dvec2(-1.0, a), glm::dvec2(1.0, a)})
      add(hits(p.x, p.y) ? ground : sky, p.x, p.y);
  }
  const double len = glm::length(o);
  if (len > r) {
    const glm::dvec3 w = o / len;
    glm::dvec3 e1 = glm::normalize(glm::cross(w, std::fabs(w.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0)));
    const glm::dvec3 e2 = glm::cross(w, e1);
    const glm::dvec3 centre = -w * (len - r * r / len);  // from the eye
    const double radius = r * std::sqrt(std::max(0.0, 1.0 - r * r / (len * len)));
    constexpr int kHorizon = 128;
    for (int i = 0; i < kHorizon; ++i) {
      const double th = 6.283185307179586 * i / kHorizon;
      const glm::dvec3 q = centre + radius * (std::cos(th) * e1 + std::sin(th) * e2);
      const double z = glm::dot(q, fwd);
      if (z <= 0.0) continue;
      const double nx = glm::dot(q, right) / (z * tx), ny = glm::dot(q, up) / (z * ty);
      if (std::fabs(nx) > 1.0 || std::fabs(ny) > 1.0) continue;
      add(ground, nx, ny);
      add(sky, nx, ny);
    }
  }
  // From -1..1 to shares of the viewport, grown by two samples of the edges.
  for (Box* b : {&ground, &sky}) {
    if (b->empty()) continue;
    constexpr double m = 4.0 / kEdge;
    b->x0 = std::clamp((b->x0 - m + 1.0) * 0.5, 0.0, 1.0), b->x1 = std::clamp((b->x1 + m + 1.0) * 0.5, 0.0, 1.0);
    b->y0 = std::clamp((b->y0 - m + 1.0) * 0.5, 0.0, 1.0), b->y1 = std::clamp((b->y1 + m + 1.0) * 0.5, 0.0, 1.0);
  }
}

bool GlGround::near(const glm::dvec3& eye, const GroundView& g, double reach) {
  const Node* n = g.node();
  if (!n) return false;
  const double scale = std::fabs(static_cast<double>(n->lossyScale().x));
  const double r = static_cast<double>(g.radius) * scale;
  if (!(r > 0.0)) return false;
  const double h = glm::length(eye - glm::dvec3(n->position())) - r;
  return h < reach * r;
}

void GlGround::prepare() {
  if (prepared_) return;
  program_.prepare("ground", "#define GROUND_PART 1\n");
  sky_.prepare("ground");
  glGenVertexArrays(1, &vao_);
  prepared_ = true;
}

bool GlGround::buildProgram(std::string& error) {
  prepare();
  return program_.ensureBuilt(error) && sky_.ensureBuilt(error);
}

void GlGround::draw(const View& v, const GroundView& g, const std::vector<Lamp>& lamps) {
  const Node* node = g.node();
  if (!node) return;
  prepare();
  const double scale = std::fabs(static_cast<double>(node->lossyScale().x));
  if (!(scale > 0.0)) return;
  const glm::dvec3 o = v.eye - glm::dvec3(node->position());
  const double r = static_cast<double>(g.radius) * scale;
  const double len = glm::length(o);
  const double c = glm::dot(o, o) - r * r;
  const double heightMetres = std::max(0.0, (len - r) / scale);
  // The view's rows are the camera's axes in the world.
  const glm::dmat3 rot(v.view);
  const glm::dvec3 right(rot[0][0], rot[1][0], rot[2][0]);
  const glm::dvec3 up(rot[0][1], rot[1][1], rot[2][1]);
  const glm::dvec3 fwd(rot[0][2], rot[1][2], rot[2][2]);
  const double ty = v.tanHalfFovY, tx = ty * v.aspect;
  // The node's frame turns the sun's direction into the world's.
  const glm::dquat q(node->rotation());
  const glm::dvec3 sun = glm::normalize(q * glm::dvec3(g.sunDirection));

  // The star's light as it reaches the air at height `metres`: dimmed on
  // its way down, and none once the star is below the horizon there.
  const glm::dvec3 eyeUp = glm::normalize(o);
  const auto airSun = [&](double metres) {
    const double sunHeight = glm::dot(sun, eyeUp);
    const double s = std::max(sunHeight, 0.0);
    const double mass = 1.0 / (s + 0.025 * std::exp(-11.0 * s));
    const double x = std::clamp((sunHeight + 0.1) / 0.12, 0.0, 1.0);
    const double lit = x * x * (3.0 - 2.0 * x);
    const double density = std::exp(-metres / std::max(1.0, static_cast<double>(g.scaleHeight)));
    const glm::dvec3 tau(g.airDepth);
    return glm::dvec3(g.sunColor.r, g.sunColor.g, g.sunColor.b) * (kExposure * lit) *
           glm::exp(-tau * (density * mass * 0.5));
  };
  const glm::dvec3 airSunEye = airSun(heightMetres), airSunGround = airSun(0.0);
  const auto setUniforms = [&](GlProgram& p) {
    p.use();
    const auto vec3 = [&p](const char* name, const glm::dvec3& x) {
      glUniform3f(p.loc(name), static_cast<float>(x.x), static_cast<float>(x.y), static_cast<float>(x.z));
    };
    vec3("uRight", right * tx);
    vec3("uUp", up * ty);
    vec3("uFwd", fwd);
    vec3("uO", o);
    glUniform1f(p.loc("uR"), static_cast<float>(r));
    glUniform1f(p.loc("uC"), static_cast<float>(c));
    glUniform1f(p.loc("uEyeHeight"), static_cast<float>(heightMetres));
    glUniform1f(p.loc("uMetres"), static_cast<float>(1.0 / scale));
    glUniform1f(p.loc("uScaleHeight"), std::max(1.0f, g.scaleHeight));
    vec3("uTau", glm::dvec3(g.airDepth));
    glUniform3f(p.loc("uAlbedo"), g.color.r, g.color.g, g.color.b);
    vec3("uSun", sun);
    glUniform3f(p.loc("uSunColor"), g.sunColor.r, g.sunColor.g, g.sunColor.b);
    glUniform3f(p.loc("uNight"), g.nightLight.r, g.nightLight.g, g.nightLight.b);
    const bool air = g.airDepth.x + g.airDepth.y + g.airDepth.z > 0.0f;
    const float glow = air ? 2.5f : 0.0f;
    glUniform3f(p.loc("uAirglow"), glow * g.nightLight.r, glow * g.nightLight.g, glow * g.nightLight.b);
    glUniform1f(p.loc("uPixelAngle"), static_cast<float>(2.0 * ty / std::max(1.0f, v.viewportHeight)));
    const int n = std::min<int>(kMaxLamps, static_cast<int>(lamps.size()));
    float pos[6] = {}, col[6] = {}, range[2] = {};
    for (int i = 0; i < n; ++i) {
      const glm::dvec3 rel = lamps[static_cast<size_t>(i)].world - v.eye;
      for (int k = 0; k < 3; ++k) {
        pos[i * 3 + k] = static_cast<float>(rel[k]);
        col[i * 3 + k] = lamps[static_cast<size_t>(i)].color[k];
      }
      range[i] = static_cast<float>(lamps[static_cast<size_t>(i)].range);
    }
    glUniform1i(p.loc("uLampCount"), n);
    glUniform3fv(p.loc("uLampPos"), 2, pos);
    glUniform3fv(p.loc("uLampColor"), 2, col);
    glUniform1fv(p.loc("uLampRange"), 2, range);
    glUniform1f(p.loc("uLogC"), v.logC);
    glUniform1f(p.loc("uExposure"), static_cast<float>(kExposure));
    vec3("uAirSunEye", airSunEye);
    vec3("uAirSunGround", airSunGround);
  };
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  // Each part only over the box of the picture it can cover: a full-screen
  // pass costs the software rasteriser even where it discards.
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  GLint scissorWas[4];
  glGetIntegerv(GL_SCISSOR_BOX, scissorWas);
  const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
  glEnable(GL_SCISSOR_TEST);
  Box ground, sky;
  coverage(v, o, r, ground, sky);
  const auto drawIn = [&](const Box& b) {
    if (b.empty()) return;
    const int x0 = vp[0] + static_cast<int>(std::floor(b.x0 * vp[2])), x1 = vp[0] + static_cast<int>(std::ceil(b.x1 * vp[2]));
    const int y0 = vp[1] + static_cast<int>(std::floor(b.y0 * vp[3])), y1 = vp[1] + static_cast<int>(std::ceil(b.y1 * vp[3]));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  };
  setUniforms(program_);
  drawIn(ground);
  glDepthMask(GL_FALSE);
  setUniforms(sky_);
  drawIn(sky);
  glDepthMask(GL_TRUE);
  glScissor(scissorWas[0], scissorWas[1], scissorWas[2], scissorWas[3]);
  if (!scissorOn) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}
