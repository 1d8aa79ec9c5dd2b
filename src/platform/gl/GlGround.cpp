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
uniform float uC;                 // |uO|^2 - uR^2, found in double precision
uniform float uInvR;              // 1 / ground radius
uniform float uMetres;            // metres per world unit
uniform vec3 uTau;                // optical depth straight up from the ground
// What is the same for every pixel, found once a frame: the density of the
// air at the eye, the eye's vertical, the sine of the horizon's dip, the
// optical depth per world unit of a path down from the eye, and the sky's
// light on the ground.
uniform float uDensity;
uniform vec3 uEyeUp;
uniform float uHorizon;
uniform vec3 uTauPerUnit;
uniform vec3 uSkyLight;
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

// A cell corner's value from the hash of its integer coordinates: each
// coordinate times its own odd constant, the three xor-ed, mixed once more.
// The products of a cell's far corners are the near ones plus the constants
// (wrapping as the products do), so a cell needs three products, not 24.
const uvec3 kHashScale = uvec3(1597334673u, 3812015801u, 2798796415u);
float corner(uint n) {
  n *= 1597334673u;
  return float((n ^ (n >> 16)) & 0xffffu) / 65535.0;
}
float valueNoise(vec3 p) {
  vec3 f = floor(p);
  uvec3 u0 = uvec3(ivec3(f)) * kHashScale;
  uvec3 u1 = u0 + kHashScale;
  vec3 w = p - f;
  w = w * w * (3.0 - 2.0 * w);
  uint y0z0 = u0.y ^ u0.z, y1z0 = u1.y ^ u0.z, y0z1 = u0.y ^ u1.z, y1z1 = u1.y ^ u1.z;
  float a = mix(corner(u0.x ^ y0z0), corner(u1.x ^ y0z0), w.x);
  float b = mix(corner(u0.x ^ y1z0), corner(u1.x ^ y1z0), w.x);
  float e = mix(corner(u0.x ^ y0z1), corner(u1.x ^ y0z1), w.x);
  float g = mix(corner(u0.x ^ y1z1), corner(u1.x ^ y1z1), w.x);
  return mix(mix(a, b, w.y), mix(e, g, w.y), w.z);
}

// Patches of lighter and darker ground from metres to kilometres across,
// each size left out where a pixel covers more than a few of its cells (and
// its noise not found at all there).
float pattern(vec3 metres, float footprint) {
  float v = 1.0;
  float cell = 12.0, amp = 0.10;
  for (int i = 0; i < 4; ++i) {
    float keep = clamp(cell / (4.0 * footprint) - 0.5, 0.0, 1.0);
    if (keep > 0.0) v += amp * keep * (2.0 * valueNoise(metres / cell) - 1.0);
    cell *= 9.0;
    amp *= 1.45;
  }
  return max(v, 0.2);
}

// Drawn in two parts, each its own program, so that the software rasteriser
// shades a pixel with only one of them: the ground (GROUND_PART) and the sky.
// The sky has no edge of its own (the ground's depth cuts it at the
// horizon), so it is found over every pixel of its box, at a fraction of the
// screen's resolution, and laid over the picture by "ground-sky-image".
void main() {
  vec3 d = normalize(uFwd + vNdc.x * uRight + vNdc.y * uUp);
  float b = dot(d, uO);
  float disc = b * b - uC;
  bool hit = b < 0.0 && disc > 0.0;
#ifdef GROUND_PART
  if (!hit) discard;
  float t = uC / (-b + sqrt(disc));  // the near root, without cancellation
  vec3 p = uO + t * d;
  vec3 n = p * uInvR;
  float tm = t * uMetres;
  vec3 albedo = uAlbedo * pattern(p * uMetres, max(tm * uPixelAngle, 1e-3));
  float mu = dot(n, uSun);
  vec3 light = uSunColor * max(mu, 0.0) * exp(-uTau * airMass(mu));
  light += uSkyLight * smoothstep(-0.15, 0.2, mu);
  light += uNight;
  for (int i = 0; i < uLampCount; ++i) {
    vec3 v = uLampPos[i] - t * d;
    float dist = length(v);
    float fall = clamp(1.0 - dist / uLampRange[i], 0.0, 1.0);
    light += uLampColor[i] * fall * fall * max(dot(n, v / max(dist, 1e-6)), 0.0);
  }
  // The air between the eye and the ground, as on a straight path down
  // from the eye's height.
  vec3 through = exp(-uTauPerUnit * t);
  vec3 haze = vec3(1.0) - exp(-0.35 * airLight(d, uAirSunGround) * (vec3(1.0) - through));
  fragColor = vec4(albedo * light * through + haze, 1.0);
  float w = t * dot(d, uFwd);
  gl_FragDepth = log2(1.0 + max(w, 0.0)) * uLogC;
#else
  float s = dot(d, uEyeUp);
  vec3 through = exp(-uTau * uDensity * airMass(s));
  // Softly held below white, as a camera's exposure would.
  vec3 sky = vec3(1.0) - exp(-airLight(d, uAirSunEye) * (vec3(1.0) - through));
  // The air's own faint glow, high above the ground, seen edge-on as a
  // band along the horizon: by night it marks where the ground begins.
  sky += uAirglow * exp(-max(s - uHorizon, 0.0) / 0.05);
  // By day the air's own light hides the stars; by night they only dim by
  // the air in front of them.
  float day = clamp(max(sky.r, max(sky.g, sky.b)) * 2.0, 0.0, 1.0);
  float dim = 1.0 - dot(through, vec3(1.0 / 3.0));
  fragColor = vec4(sky, 1.0 - (1.0 - day) * (1.0 - dim));
#endif
}
)";
// The sky's image laid over the picture where nothing nearer was drawn (on
// the sky's triangle at the far end of the depth range), its texels filtered.
const char* kSkyImageFragment = GLSL_HEADER R"(
out vec4 fragColor;
uniform sampler2D uImage;
uniform vec4 uViewport;  // x, y, 1 / width, 1 / height
void main() {
  fragColor = texture(uImage, (gl_FragCoord.xy - uViewport.xy) * uViewport.zw);
}
)";
}  // namespace

GlShaders::Source get(const char* name) {
  if (std::strcmp(name, "ground") == 0) return {kVertex, kFragment};
  if (std::strcmp(name, "ground-sky-image") == 0) return {kVertex, kSkyImageFragment};
  return {};
}
}  // namespace GlGroundSources

namespace {
// How bright the air's light is drawn, against the ground's own.
constexpr double kExposure = 1.8;
// The sky's image is this many times coarser than the screen each way.
constexpr int kSkyScale = 4;
}  // namespace

GlGround::~GlGround() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (skyFbo_) glDeleteFramebuffers(1, &skyFbo_);
  if (skyTexture_) glDeleteTextures(1, &skyTexture_);
}

bool GlGround::ensureSkyImage(int width, int height) {
  if (skyFbo_ && skyWidth_ == width && skyHeight_ == height) return true;
  if (!skyTexture_) glGenTextures(1, &skyTexture_);
  glBindTexture(GL_TEXTURE_2D, skyTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!skyFbo_) glGenFramebuffers(1, &skyFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, skyTexture_, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  skyWidth_ = ok ? width : 0, skyHeight_ = ok ? height : 0;
  return ok;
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
  skyImage_.prepare("ground-sky-image");
  glGenVertexArrays(1, &vao_);
  prepared_ = true;
}

bool GlGround::buildProgram(std::string& error) {
  prepare();
  return program_.ensureBuilt(error) && sky_.ensureBuilt(error) && skyImage_.ensureBuilt(error);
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
  // The air's column from the eye down to the ground per world unit of the
  // path, in units of the optical depth straight up from the ground: the
  // density averaged over the eye's height, or the ground's when the eye
  // stands on it.
  const glm::dvec3 tau(g.airDepth);
  const glm::dvec3 sunColor(g.sunColor.r, g.sunColor.g, g.sunColor.b);
  const double scaleHeight = std::max(1.0, static_cast<double>(g.scaleHeight));
  const double density = std::exp(-heightMetres / scaleHeight);
  const double column = (1.0 / scale) / scaleHeight *
                        (heightMetres > 1.0 ? (1.0 - density) * scaleHeight / heightMetres : 1.0);
  // The sine of the horizon's dip below the eye's level.
  const double horizon = -std::sqrt(std::max(0.0, 1.0 - r * r / (c + r * r)));
  const auto setUniforms = [&](GlProgram& p) {
    p.use();
    const auto vec3 = [&p](const char* name, const glm::dvec3& x) {
      glUniform3f(p.loc(name), static_cast<float>(x.x), static_cast<float>(x.y), static_cast<float>(x.z));
    };
    vec3("uRight", right * tx);
    vec3("uUp", up * ty);
    vec3("uFwd", fwd);
    vec3("uO", o);
    glUniform1f(p.loc("uInvR"), static_cast<float>(1.0 / r));
    glUniform1f(p.loc("uC"), static_cast<float>(c));
    glUniform1f(p.loc("uMetres"), static_cast<float>(1.0 / scale));
    vec3("uTau", tau);
    glUniform1f(p.loc("uDensity"), static_cast<float>(density));
    vec3("uEyeUp", eyeUp);
    glUniform1f(p.loc("uHorizon"), static_cast<float>(horizon));
    vec3("uTauPerUnit", tau * column);
    vec3("uSkyLight", sunColor * (kExposure * 0.3) * (glm::dvec3(1.0) - glm::exp(-tau)));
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
  const auto drawIn = [](const Box& b, int x, int y, int w, int h) {
    if (b.empty()) return;
    const int x0 = x + static_cast<int>(std::floor(b.x0 * w)), x1 = x + static_cast<int>(std::ceil(b.x1 * w));
    const int y0 = y + static_cast<int>(std::floor(b.y0 * h)), y1 = y + static_cast<int>(std::ceil(b.y1 * h));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  };
  setUniforms(program_);
  drawIn(ground, vp[0], vp[1], vp[2], vp[3]);
  glDepthMask(GL_FALSE);
  // The sky at 1/kSkyScale of the resolution each way into its own image
  // (its box grown by a texel for the filter), then laid over the picture.
  const int sw = (vp[2] + kSkyScale - 1) / kSkyScale, sh = (vp[3] + kSkyScale - 1) / kSkyScale;
  GLint drawFbo = 0, readFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
  const auto bindPicture = [&] {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
  };
  if (!sky.empty() && ensureSkyImage(sw, sh)) {
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
    glViewport(0, 0, sw, sh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    setUniforms(sky_);
    Box grown = sky;
    grown.x0 -= 1.0 / sw, grown.x1 += 1.0 / sw, grown.y0 -= 1.0 / sh, grown.y1 += 1.0 / sh;
    drawIn(grown, 0, 0, sw, sh);
    bindPicture();
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    skyImage_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, skyTexture_);
    glUniform1i(skyImage_.loc("uImage"), 0);
    glUniform4f(skyImage_.loc("uViewport"), static_cast<float>(vp[0]), static_cast<float>(vp[1]),
                1.0f / static_cast<float>(vp[2]), 1.0f / static_cast<float>(vp[3]));
    drawIn(sky, vp[0], vp[1], vp[2], vp[3]);
    glBindTexture(GL_TEXTURE_2D, 0);
  } else if (!sky.empty()) {
    // Without a frame buffer for its image, the sky is found at every pixel.
    bindPicture();
    setUniforms(sky_);
    drawIn(sky, vp[0], vp[1], vp[2], vp[3]);
  }
  glDepthMask(GL_TRUE);
  glScissor(scissorWas[0], scissorWas[1], scissorWas[2], scissorWas[3]);
  if (!scissorOn) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}
