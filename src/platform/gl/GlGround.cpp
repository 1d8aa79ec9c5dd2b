#include "platform/gl/GlGround.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Node.h"
#include "platform/gl/GlShaderChunks.h"
#include "platform/render/GroundView.h"

namespace GlGroundSources {
namespace {
// One triangle over the whole viewport; vNdc runs -1..1 across it.
const char* kVertex = GLSL_HEADER R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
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
uniform vec3 uNight;
uniform vec3 uAirglow;            // the glow of the air's upper layer, at the horizon
uniform float uPixelAngle;        // radians per pixel
uniform int uLampCount;
uniform vec3 uLampPos[2];         // from the eye
uniform vec3 uLampColor[2];
uniform float uLampRange[2];
uniform float uLogC;

const float kExposure = 1.8;

float airMass(float s) {
  s = max(s, 0.0);
  return 1.0 / (s + 0.025 * exp(-11.0 * s));  // 1 overhead, about 40 at the horizon
}

// The air's light towards direction d per unit of (1 - its transmittance).
vec3 airLight(vec3 d, vec3 up, float density) {
  float sunHeight = dot(uSun, up);
  float lit = smoothstep(-0.1, 0.02, sunHeight);
  vec3 sunThrough = exp(-uTau * density * airMass(sunHeight) * 0.5);
  float c = dot(d, uSun);
  float rayleigh = 0.75 * (1.0 + c * c);
  float halo = 0.08 * 0.4224 / pow(1.5776 - 1.52 * c, 1.5);  // forward glow round the star, g = 0.76
  return uSunColor * kExposure * lit * sunThrough * (rayleigh + halo) + uNight * 2.0;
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

void main() {
  vec3 d = normalize(uFwd + vNdc.x * uRight + vNdc.y * uUp);
  vec3 up = normalize(uO);
  float density = exp(-uEyeHeight / uScaleHeight);
  float b = dot(d, uO);
  float disc = b * b - uC;
  if (b < 0.0 && disc > 0.0) {
    float t = uC / (-b + sqrt(disc));  // the near root, without cancellation
    vec3 p = uO + t * d;
    vec3 n = normalize(p);
    float tm = t * uMetres;
    vec3 albedo = uAlbedo * pattern(p * uMetres, max(tm * uPixelAngle, 1e-3));
    float mu = dot(n, uSun);
    vec3 light = uSunColor * max(mu, 0.0) * exp(-uTau * airMass(mu));
    light += uSunColor * kExposure * 0.3 * (vec3(1.0) - exp(-uTau)) * smoothstep(-0.15, 0.2, mu);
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
    vec3 haze = vec3(1.0) - exp(-0.35 * airLight(d, n, 1.0) * (vec3(1.0) - through));
    vec3 colour = albedo * light * through + haze;
    fragColor = vec4(colour, 1.0);
    float w = t * dot(d, normalize(uFwd));
    gl_FragDepth = log2(1.0 + max(w, 0.0)) * uLogC;
    return;
  }
  float s = dot(d, up);
  vec3 tau = uTau * density * airMass(s);
  vec3 through = exp(-tau);
  // Softly held below white, as a camera's exposure would.
  vec3 sky = vec3(1.0) - exp(-airLight(d, up, density) * (vec3(1.0) - through));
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
  gl_FragDepth = 1.0;
}
)";
}  // namespace

GlShaders::Source get(const char* name) {
  if (std::strcmp(name, "ground") == 0) return {kVertex, kFragment};
  return {};
}
}  // namespace GlGroundSources

GlGround::~GlGround() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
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
  program_.prepare("ground");
  glGenVertexArrays(1, &vao_);
  prepared_ = true;
}

bool GlGround::buildProgram(std::string& error) {
  prepare();
  return program_.ensureBuilt(error);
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

  program_.use();
  const auto vec3 = [this](const char* name, const glm::dvec3& x) {
    glUniform3f(program_.loc(name), static_cast<float>(x.x), static_cast<float>(x.y), static_cast<float>(x.z));
  };
  vec3("uRight", right * tx);
  vec3("uUp", up * ty);
  vec3("uFwd", fwd);
  vec3("uO", o);
  glUniform1f(program_.loc("uR"), static_cast<float>(r));
  glUniform1f(program_.loc("uC"), static_cast<float>(c));
  glUniform1f(program_.loc("uEyeHeight"), static_cast<float>(heightMetres));
  glUniform1f(program_.loc("uMetres"), static_cast<float>(1.0 / scale));
  glUniform1f(program_.loc("uScaleHeight"), std::max(1.0f, g.scaleHeight));
  vec3("uTau", glm::dvec3(g.airDepth));
  glUniform3f(program_.loc("uAlbedo"), g.color.r, g.color.g, g.color.b);
  vec3("uSun", sun);
  glUniform3f(program_.loc("uSunColor"), g.sunColor.r, g.sunColor.g, g.sunColor.b);
  glUniform3f(program_.loc("uNight"), g.nightLight.r, g.nightLight.g, g.nightLight.b);
  const bool air = g.airDepth.x + g.airDepth.y + g.airDepth.z > 0.0f;
  const float glow = air ? 2.5f : 0.0f;
  glUniform3f(program_.loc("uAirglow"), glow * g.nightLight.r, glow * g.nightLight.g, glow * g.nightLight.b);
  glUniform1f(program_.loc("uPixelAngle"), static_cast<float>(2.0 * ty / std::max(1.0f, v.viewportHeight)));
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
  glUniform1i(program_.loc("uLampCount"), n);
  glUniform3fv(program_.loc("uLampPos"), 2, pos);
  glUniform3fv(program_.loc("uLampColor"), 2, col);
  glUniform1fv(program_.loc("uLampRange"), 2, range);
  glUniform1f(program_.loc("uLogC"), v.logC);

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}
