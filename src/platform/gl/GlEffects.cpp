#include "platform/gl/GlEffects.h"

#include "platform/gl/GlBake.h"
#include "platform/gl/GlShaderChunks.h"
#include "platform/core/Platform.h"
#include "platform/render/Render.h"

namespace GlEffectSources {
namespace {
using GlShaderChunks::kMeshVertex;
// Value noise and fractal sums shared by the patterns.
#define FX_NOISE                                                                                 \
  "float hash3(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }\n"  \
  "float vnoise(vec3 p) {\n"                                                                     \
  "  vec3 i = floor(p), f = fract(p);\n"                                                         \
  "  f = f * f * (3.0 - 2.0 * f);\n"                                                             \
  "  return mix(mix(mix(hash3(i), hash3(i + vec3(1, 0, 0)), f.x),\n"                             \
  "                 mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),\n"       \
  "             mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x),\n"             \
  "                 mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y), f.z);\n" \
  "}\n"                                                                                          \
  "float fbm(vec3 p) {\n"                                                                        \
  "  float s = 0.0, a = 0.5;\n"                                                                  \
  "  for (int i = 0; i < 5; ++i) { s += a * vnoise(p); p = p * 2.03 + 17.0; a *= 0.5; }\n"       \
  "  return s;\n"                                                                                \
  "}\n"

// Surfaces without a map: the pattern of the body's kind in the body's own
// colour, seeded per body so that no two look alike. Albedo brightens the
// pattern; very hot bodies glow dull red on their night side.
// IMPOSTOR: the globe seen from outside through a quad around its outline,
// each pixel finding its point of the exact sphere (two triangles instead of
// thousands of small ones, which cost the software rasteriser more than
// their pixels).
const char* kPlanetFragment = GLSL_HEADER LIGHTS_FRAG FX_NOISE
    "#ifdef RING_SHADOW\n" RING_SHADOW_FRAG "#endif\n"
    "#ifdef IMPOSTOR\n" SPHERE_UV_FRAG "#endif\n" R"(
#ifdef IMPOSTOR
in vec3 vRay;
uniform vec3 uCentre;   // view space
uniform float uRadius;
uniform mat3 uToLocal;  // view -> the body's own directions
#else
in vec3 vPos;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
in float vLogZ;
#endif
uniform float uLogC;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTex;
uniform float uSeed;
uniform float uAlbedo;
uniform float uTemperature;
uniform samplerCube uSurface;  // BAKED: the bake of this body (see kBakeScale)
out vec4 fragColor;

// Distance to the nearest of a jittered grid of crater centres, in cell units.
vec2 craters(vec3 p) {
  vec3 c = floor(p);
  float best = 8.0, size = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z) {
        vec3 cell = c + vec3(x, y, z);
        vec3 centre = cell + vec3(hash3(cell), hash3(cell + 3.1), hash3(cell + 7.7));
        float d = length(p - centre);
        if (d < best) { best = d; size = 0.25 + 0.35 * hash3(cell + 11.3); }
      }
  return vec2(best, size);
}

float craterShade(vec3 p) {
  vec2 c = craters(p);
  float r = c.x / c.y;
  if (r > 1.3) return 0.0;
  // Dark floor, bright rim.
  return r < 1.0 ? -0.25 * (1.0 - r * r) : 0.25 * (1.3 - r) / 0.3;
}

vec3 pattern(vec3 p) {
  vec3 base = uColor.rgb;
  vec3 q = p + vec3(uSeed * 1.37, uSeed * 0.71, uSeed * 2.13);
#if STYLE == 1
  {
    // Gas giant: latitude bands disturbed by turbulence, a few ovals.
    float turb = fbm(q * 4.0) - 0.5;
    float lat = p.y + 0.08 * turb;
    float freq = 9.0 + mod(uSeed, 7.0);
    float bands = 0.5 + 0.5 * sin(lat * freq * 3.14159 + 0.6 * sin(lat * 5.0 + uSeed));
    float fine = 0.5 + 0.5 * sin(lat * freq * 9.0 + turb * 6.0);
    vec3 light = base * 1.25 + vec3(0.06, 0.05, 0.02);
    vec3 dark = base * vec3(0.78, 0.68, 0.58);
    vec3 c = mix(dark, light, bands * 0.8 + fine * 0.2);
    // Polar darkening.
    c *= 1.0 - 0.35 * smoothstep(0.6, 1.0, abs(p.y));
    // One large oval storm at a seeded latitude and longitude.
    vec3 spot = normalize(vec3(cos(uSeed), -0.35 + 0.1 * sin(uSeed * 3.0), sin(uSeed)));
    float s = length((p - spot) * vec3(0.7, 1.6, 0.7));
    c = mix(c, base * vec3(1.25, 0.8, 0.6), smoothstep(0.16, 0.08, s) * 0.7);
    return c;
  }
#elif STYLE == 3
  {
    // Ocean world: seas of the body's colour, continents, deserts and ice caps.
    float h = fbm(q * 1.8) + 0.25 * fbm(q * 7.0);
    float land = smoothstep(0.66, 0.69, h);
    float dry = smoothstep(0.45, 0.7, fbm(q * 2.2 + 9.0)) * (1.0 - smoothstep(0.35, 0.7, abs(p.y)));
    vec3 sea = base * (0.75 + 0.25 * smoothstep(0.6, 0.4, h));
    vec3 ground = mix(vec3(0.16, 0.3, 0.12), vec3(0.62, 0.52, 0.34), dry);
    ground *= 0.8 + 0.4 * fbm(q * 12.0);
    vec3 c = mix(sea, ground, land);
    float ice = smoothstep(0.78, 0.84, abs(p.y) + 0.06 * (fbm(q * 5.0) - 0.5));
    return mix(c, vec3(0.92, 0.95, 1.0), ice);
  }
#elif STYLE == 2
  {
    // Icy: bright plains, faint cracks, a few soft craters.
    float n = fbm(q * 3.0);
    float cracks = 1.0 - smoothstep(0.0, 0.03, abs(vnoise(q * 7.0) - 0.5));
    vec3 c = mix(base * 0.9, base * 1.15 + vec3(0.05, 0.07, 0.1), n);
    c = mix(c, base * vec3(0.6, 0.5, 0.45), cracks * 0.5);
    c += base * 0.6 * craterShade(q * 5.0);
    return c;
  }
#else
  // Rock: mottled terrain, dark maria, craters at two scales.
  float n = fbm(q * 2.5);
  float maria = smoothstep(0.55, 0.62, fbm(q * 1.2 + 5.0));
  vec3 c = base * (0.7 + 0.6 * n);
  c = mix(c, base * 0.55, maria * 0.6);
  c += base * (craterShade(q * 4.0) + 0.6 * craterShade(q * 11.0));
  return c;
#endif
}

// Granulation of a star's photosphere, about 0.7 to 1.1.
float granules(vec3 p) {
  vec3 q = p * 14.0 + uSeed;
  return 0.75 + 0.25 * fbm(q) + 0.1 * (vnoise(q * 3.0) - 0.5);
}

// A star's photosphere: its own light, granulation and darker limb.
vec3 photosphere(vec3 p, vec3 n, vec3 pos) {
#ifdef BAKED
  float cells = texture(uSurface, p).r * 2.0;
#else
  float cells = granules(p);
#endif
  float mu = clamp(dot(n, normalize(-pos)), 0.0, 1.0);
  float limb = 0.45 + 0.55 * pow(mu, 0.6);
  // The limb is cooler, so redder as well as darker.
  vec3 tint = mix(vec3(1.0, 0.78, 0.5), vec3(1.0), pow(mu, 0.4));
  return uColor.rgb * tint * cells * limb * 1.45 + uEmission.rgb;
}

// What depends only on the point of the surface, halved to fit 8 bits:
// rgb the albedo (or r the granulation), a the night glow's pattern.
vec4 surface(vec3 p) {
#if STYLE == 4
  return vec4(granules(p) * 0.5, 0.0, 0.0, 1.0);
#else
  vec3 albedo = pattern(p) * (0.85 + 0.3 * clamp(uAlbedo, 0.0, 1.0));
#ifdef HOT
  return vec4(albedo * 0.5, fbm(p * 6.0 + uSeed));
#else
  return vec4(albedo * 0.5, 0.0);
#endif
#endif
}

#ifdef BAKE
void main() { fragColor = surface(normalize(vLocal)); }
#else
void main() {
#ifdef IMPOSTOR
  vec3 d = normalize(vRay);
  float b = dot(d, uCentre);
  float h = b * b - dot(uCentre, uCentre) + uRadius * uRadius;
  // Pixels beside the sphere take the outline's point, so that their
  // neighbours' derivatives hold, and leave once those are taken: a block
  // of pixels wholly beside the globe then costs next to nothing.
  vec3 pos = d * (b - sqrt(max(h, 0.0)));
  vec3 n = normalize(pos - uCentre);
  vec3 p = normalize(uToLocal * n);
#ifdef HAS_MAP
  vec3 albedo = texture(uTex, sphereUv(p)).rgb;
#endif
#ifdef BAKED
  vec4 baked = texture(uSurface, p);
#endif
  if (h < 0.0) discard;
#else
  vec3 pos = vPos;
  vec3 p = normalize(vLocal);
  vec3 n = normalize(vNormal);
#endif
#if defined(BAKED) && !defined(IMPOSTOR)
  vec4 baked = texture(uSurface, p);
#endif
#if STYLE == 4
  fragColor = vec4(photosphere(p, n, pos), 1.0);
#else
#if defined(HAS_MAP) && defined(IMPOSTOR)
#elif defined(HAS_MAP)
  vec3 albedo = texture(uTex, vUv).rgb;
#elif defined(BAKED)
  vec3 albedo = baked.rgb * 2.0;
#else
  vec3 albedo = pattern(p) * (0.85 + 0.3 * clamp(uAlbedo, 0.0, 1.0));
#endif
  vec3 lit = lighting(pos, n);
  vec3 c = albedo * lit + uEmission.rgb;
#ifdef HOT
  float glow = clamp((uTemperature - 900.0) / 1500.0, 0.0, 1.0);
  float night = 1.0 - clamp(max(max(lit.r, lit.g), lit.b) * 3.0, 0.0, 1.0);
#ifdef BAKED
  float pattern = baked.a;
#else
  float pattern = fbm(p * 6.0 + uSeed);
#endif
  c += vec3(0.9, 0.25, 0.05) * glow * night * (0.5 + 0.5 * pattern);
#endif
  fragColor = vec4(c, 1.0);
#endif
#ifdef RING_SHADOW
  // The shadow of the body's rings, in the same pass: a separate shell over
  // the globe would shade every pixel of the disc a second time.
  fragColor.rgb *= 1.0 - ringShadow(pos);
#endif
#ifdef IMPOSTOR
  gl_FragDepth = log2(max(1e-6, 1.0 + max(pos.z, 0.0))) * uLogC;
#else
  gl_FragDepth = log2(max(1e-6, vLogZ)) * uLogC;
#endif
}
#endif
)";

// A spiral galaxy on a quad: bright bulge, two logarithmic arms with dust and
// knots of young stars; alpha carries the fade of the material colour. The
// disc depends only on the point and the seed: baked once into a map of the
// quad (BAKE writes it, BAKED reads it), it costs a lookup per pixel.
const char* kGalaxyFragment = GLSL_HEADER LOG_DEPTH_FRAG FX_NOISE R"(
in vec2 vUv;
uniform vec4 uColor;
uniform float uSeed;
uniform sampler2D uDisc;  // BAKED: disc() over the quad
out vec4 fragColor;
// The disc's colour before the material's and its cover before the fade.
vec4 disc(vec2 d, float r) {
  float a = atan(d.y, d.x);
  float arms = 0.5 + 0.5 * cos(2.0 * (a - 2.6 * log(max(r, 0.02))) + uSeed);
  arms = pow(arms, 3.0);
  vec3 q = vec3(d * 6.0, uSeed);
  float dust = smoothstep(0.35, 0.75, fbm(q * 1.5));
  float knots = smoothstep(0.72, 0.9, vnoise(vec3(d * 40.0, uSeed)));
  float disc = exp(-r * 3.2);
  float bulge = exp(-r * r * 60.0);
  float density = disc * (0.25 + 0.9 * arms) * (1.0 - 0.45 * dust * arms) + 1.3 * bulge;
  vec3 armColor = mix(vec3(0.65, 0.75, 1.0), vec3(1.0, 0.85, 0.7), disc);
  vec3 c = armColor * density + vec3(1.0, 0.9, 0.7) * bulge + vec3(0.6, 0.7, 1.0) * knots * arms * disc;
  return vec4(c, clamp(density * 1.4, 0.0, 1.0) * smoothstep(1.0, 0.85, r));
}
void main() {
  vec2 d = (vUv - 0.5) * 2.0;
  float r = length(d);
#ifdef BAKE
  fragColor = disc(d, r);
#else
  if (r > 1.0) discard;
#ifdef BAKED
  vec4 g = texture(uDisc, vUv);
#else
  vec4 g = disc(d, r);
#endif
  fragColor = vec4(g.rgb * uColor.rgb, g.a * uColor.a);
  writeDepth();
#endif
}
)";
}  // namespace

GlShaders::Source get(const std::string& name) {
  if (name == "planet") return {kMeshVertex, kPlanetFragment};
  if (name == "planet-bake") return {GlBake::kVertex, kPlanetFragment};
  if (name == "planet-quad") return {GlShaderChunks::kShellQuadVertex, kPlanetFragment};
  if (name == "galaxy") return {kMeshVertex, kGalaxyFragment};
  if (name == "galaxy-bake") return {GlBake::kVertex, kGalaxyFragment};
  return {};
}
}  // namespace GlEffectSources

bool GlEffects::isPlanet(const Material& m) { return m.shader == "planet"; }

bool GlEffects::isGalaxy(const Material& m) {
  return (m.shader == "transparent" || m.shader == "additive") && !m.params.empty() &&
         m.params[0] == kGalaxyDisc;
}

bool GlEffects::init(std::string& error) {
  // Nothing is compiled up front: the surface variants are built for the
  // bodies that need them, the galaxy when it is first drawn.
  (void)error;
  galaxy_.prepare("galaxy");
  galaxyBake_.prepare("galaxy-bake", "#define BAKE\n");
  galaxyBaked_.prepare("galaxy", "#define BAKED\n");
  return true;
}

bool GlEffects::buildPrograms(std::string& error) {
  for (int style = 0; style <= 4; ++style)
    for (bool mapped : {false, true})
      for (bool hot : {false, true})
        for (Stage stage : {Stage::Live, Stage::Bake, Stage::Baked})
          for (bool ringShadow : {false, true})
            for (bool impostor : {false, true})
              if (!planet(style, mapped, hot, stage, error, ringShadow, impostor)) return false;
  return galaxy_.ensureBuilt(error) && galaxyBake_.ensureBuilt(error) && galaxyBaked_.ensureBuilt(error);
}

int GlEffects::styleOf(const Material& m) {
  const float s = m.params.empty() ? 0.0f : m.params[0];
  return s > 3.5f ? 4 : s > 2.5f ? 3 : s > 1.5f ? 2 : s > 0.5f && s < 1.5f ? 1 : 0;
}

bool GlEffects::hot(const Material& m) { return m.params.size() > 3 && m.params[3] > 900.0f; }

int GlEffects::variantKey(int style, bool mapped, bool hot, Stage stage, bool ringShadow, bool impostor) {
  return (((style * 4 + (mapped ? 2 : 0) + (hot ? 1 : 0)) * 3 + static_cast<int>(stage)) * 2 + (ringShadow ? 1 : 0)) *
             2 +
         (impostor ? 1 : 0);
}

GlProgram* GlEffects::planet(int style, bool mapped, bool hot, Stage stage, std::string& error, bool ringShadow,
                             bool impostor) {
  // The software rasteriser runs every branch of a shader for every pixel, so
  // each combination of features is a program of its own.
  if (style == 4) mapped = hot = false;
  if (mapped) stage = Stage::Live;
  if (stage == Stage::Bake) ringShadow = impostor = false;
  const int key = variantKey(style, mapped, hot, stage, ringShadow, impostor);
  auto it = planets_.find(key);
  if (it != planets_.end()) return it->second.get();
  std::string defines = "#define STYLE " + std::to_string(style) + "\n";
  if (mapped) defines += "#define HAS_MAP\n";
  if (hot) defines += "#define HOT\n";
  if (stage == Stage::Bake) defines += "#define BAKE\n";
  if (stage == Stage::Baked) defines += "#define BAKED\n";
  if (ringShadow) defines += "#define RING_SHADOW\n";
  if (impostor) defines += "#define IMPOSTOR\n";
  auto p = std::make_unique<GlProgram>();
  if (!p->build(stage == Stage::Bake ? "planet-bake" : impostor ? "planet-quad" : "planet", error, defines)) p.reset();
  return planets_.emplace(key, std::move(p)).first->second.get();
}

bool GlEffects::mapped(const Material& m, bool textureLoaded) {
  // A map that did not load (package not installed) falls back to the pattern.
  return m.params.size() > 4 && m.params[4] > 0 && textureLoaded;
}

std::vector<float> GlEffects::surfaceKey(const Material& m) {
  auto param = [&m](size_t i, float fallback) { return i < m.params.size() ? m.params[i] : fallback; };
  // Everything the bake reads: a body whose look changes is baked anew.
  return {1.0f, static_cast<float>(styleOf(m)), param(1, 0), param(2, 0.3f), hot(m) ? 1.0f : 0.0f,
          m.color.r, m.color.g, m.color.b};
}

std::vector<float> GlEffects::galaxyKey(const Material& m) { return {3.0f, m.params.size() > 1 ? m.params[1] : 0.0f}; }

void GlEffects::forget(const Material& m, GlBakeCache& cache) {
  if (isPlanet(m) && cache.drop(surfaceKey(m))) {
    // The program that baked it is needed only to bake again: its compiled
    // code goes with the map.
    planets_.erase(variantKey(styleOf(m), false, styleOf(m) != 4 && hot(m), Stage::Bake, false, false));
  }
  if (isGalaxy(m)) cache.drop(galaxyKey(m));
}

GLuint GlEffects::surfaceMap(const Material& m, bool textureLoaded, float radiusPixels, GlBakeCache& cache) {
  // Small discs cost little drawn live; a map must have about a texel per
  // pixel at the disc's centre (a face spans a quarter turn). Its sizes go up
  // by steps of the square root of two (128, 181, 256, 362, ... 1024): by
  // doubling, a disc just past a step had a map of up to four times the
  // texels it needs (a menu planet 185 pixels in radius 6 MB instead of 3).
  if (!GlBake::enabled() || !isPlanet(m) || mapped(m, textureLoaded) || !(radiusPixels >= kBakeMinRadius))
    return 0;
  static constexpr int kSizes[] = {128, 181, 256, 362, 512, 724, 1024};
  int size = 0;
  for (int s : kSizes) {
    size = s;
    if (static_cast<float>(s) >= radiusPixels * 1.6f) break;
  }
  const int style = styleOf(m);
  return cache.get(surfaceKey(m), size, 4, [&](int n) -> GLuint {
    std::string error;
    GlProgram* p = planet(style, false, hot(m), Stage::Bake, error);
    if (!p) {
      Platform::warnOnce("planet-bake", "planet surface bake: " + error);
      return 0;
    }
    return GlBake::cube(*p, n, GL_RGBA8, [&] {
      glUniform4f(p->loc("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
      setUniforms(*p, m);
    });
  });
}

GLuint GlEffects::galaxyMap(const Material& m, float radiusPixels, GlBakeCache& cache) {
  if (!GlBake::enabled() || !isGalaxy(m) || !(radiusPixels > 0)) return 0;
  // About a texel per pixel across the quad (its side is radius x sqrt 2);
  // a galaxy filling more of the screen than the largest map is drawn live.
  const float side = radiusPixels * 1.4142f;
  if (side > static_cast<float>(kGalaxyMaxMap) * 1.25f) return 0;
  int size = 256;
  while (size < kGalaxyMaxMap && static_cast<float>(size) < side) size *= 2;
  const float seed = m.params.size() > 1 ? m.params[1] : 0.0f;
  // Half floats: the bulge is several times brighter than white before the
  // material colour, and the faint arms need more than 8 bits.
  return cache.get(galaxyKey(m), size, 8, [&](int n) {
    return GlBake::flat(galaxyBake_, n, GL_RGBA16F, [&] { glUniform1f(galaxyBake_.loc("uSeed"), seed); });
  });
}

GlProgram* GlEffects::programFor(const Material& m, bool textureLoaded, bool baked, bool ringShadow, bool impostor) {
  if (isPlanet(m)) {
    std::string error;
    GlProgram* p = planet(styleOf(m), mapped(m, textureLoaded), hot(m), baked ? Stage::Baked : Stage::Live, error,
                          ringShadow, impostor);
    if (!p) Platform::warnOnce("planet-program", "planet surface program: " + error);
    return p;
  }
  if (isGalaxy(m)) return baked ? &galaxyBaked_ : &galaxy_;
  return nullptr;
}

void GlEffects::setUniforms(GlProgram& p, const Material& m) {
  auto param = [&m](size_t i, float fallback) { return i < m.params.size() ? m.params[i] : fallback; };
  if (&p == &galaxy_ || &p == &galaxyBaked_ || &p == &galaxyBake_) {
    glUniform1f(p.loc("uSeed"), param(1, 0));
  } else {
    glUniform1f(p.loc("uSeed"), param(1, 0));
    glUniform1f(p.loc("uAlbedo"), param(2, 0.3f));
    glUniform1f(p.loc("uTemperature"), param(3, 0));
  }
}
