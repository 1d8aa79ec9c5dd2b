#include "platform/gl/GlShaders.h"

#include <algorithm>
#include <vector>

#include "platform/gl/GlBake.h"
#include "platform/gl/GlEffects.h"
#include "platform/gl/GlGround.h"
#include "platform/gl/GlModels.h"
#include "platform/gl/GlShaderChunks.h"
#include "platform/core/Platform.h"

namespace GlShaders {
namespace {
using GlShaderChunks::kMeshVertex;
using GlShaderChunks::kShellQuadVertex;
// ---- shared pieces

const char* kLitFragment = GLSL_HEADER LOG_DEPTH_FRAG LIGHTS_FRAG R"(
in vec3 vPos;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTex;
uniform bool uTwoSided;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (uTwoSided && dot(n, vPos) > 0.0) n = -n;
  vec4 base = uColor * texture(uTex, vUv);
  fragColor = vec4(base.rgb * lighting(vPos, n) + uEmission.rgb, base.a);
  writeDepth();
}
)";

// Unlit, alpha-blended and additive materials share one stage: colour x
// texture + emission; the blend mode is the renderer's.
const char* kUnlitFragment = GLSL_HEADER LOG_DEPTH_FRAG R"(
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uTex, vUv);
  fragColor = vec4(base.rgb + uEmission.rgb, base.a);
  writeDepth();
}
)";

// The sky's stars: a grid of cells 1/260 of the sphere's radius across in its
// own space; a cell whose hash is above 0.985 holds a star at a jittered
// centre, seen where the sphere passes within 0.35 cells of it. Shared by the
// sky computed per pixel and the bake of its star list, so both find the
// same stars at the same places.
#define SKY_STAR_LIGHT                                                          \
  "const float kStarCells = 260.0;\n"                                           \
  "float starLight(vec3 p, vec3 centre, float h) {\n"                           \
  "  return smoothstep(0.35, 0.0, length(p - centre)) * (h - 0.985) / 0.015;\n" \
  "}\n"
// The cell lattice of the stars: hash() gives a value from 0 up to 1 for a cell and starCentre()
// shifts the middle of the cell by at most 0.3 on each axis, so hashes of 0, 0.5 and 1 put the
// centre at 0.2, 0.5 and 0.8 of the cell. Both depend on uSeed, so the star bake and the sky must
// be given the same seed, or the listed stars would not be those of the per-pixel sky.
// SKY_STAR_LIGHT is already included; a source that uses this macro must not add it again.
#define SKY_STARS                                                                                       \
  SKY_STAR_LIGHT                                                                                        \
  "uniform float uSeed;\n"                                                                              \
  "float hash(vec3 p) {\n"                                                                              \
  "  return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719)) + uSeed * 17.17) * 43758.5453);\n"          \
  "}\n"                                                                                                 \
  "vec3 starCentre(vec3 cell) {\n"                                                                      \
  "  return cell + 0.5 + (vec3(hash(cell + 3.1), hash(cell + 5.7), hash(cell + 9.3)) - 0.5) * 0.6;\n"  \
  "}\n"

// Sky sphere without a texture (a background material with params): a faint
// band of the galaxy along the sphere's equator and scattered stars, times
// the material colour. params: band brightness, pattern seed (default 0).
// NO_STARS: the band alone, the stars being drawn from their list.
const char* kSkyFragment = GLSL_HEADER SKY_STARS R"(
in vec3 vLocal;
uniform vec4 uColor;
uniform float uBand;
uniform samplerCube uBandMap;  // BAKED: bandGlow() of every direction
out vec4 fragColor;
float noise(vec3 p) {
  vec3 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
// The galactic band's glow in direction d, before its brightness.
float bandGlow(vec3 d) {
  float b = d.y / 0.12;
  // The glow is below 1e-6 beyond 3.5 widths: no noise there.
  if (abs(b) >= 3.5) return 0.0;
  float clouds = 0.55 * noise(d * 9.0) + 0.3 * noise(d * 23.0) + 0.15 * noise(d * 61.0);
  return exp(-b * b) * (0.35 + 0.65 * clouds) * 0.22;
}
#ifdef BAKE
void main() { fragColor = vec4(bandGlow(normalize(vLocal)), 0.0, 0.0, 1.0); }
#else
void main() {
  vec3 d = normalize(vLocal);
  // The band's noise is the costliest part of a program that covers the
  // whole screen: baked once per sky, looked up here.
#ifdef BAKED
  float band = texture(uBandMap, d).r * uBand;
#else
  float band = bandGlow(d) * uBand;
#endif
  float star = 0.0;
#ifndef NO_STARS
  vec3 p = d * kStarCells;
  vec3 cell = floor(p);
  float h = hash(cell);
  if (h > 0.985) star = starLight(p, starCentre(cell), h);
#endif
  vec3 c = vec3(0.85, 0.88, 1.0) * band + vec3(star);
  fragColor = vec4(c * uColor.rgb, uColor.a);
}
#endif
)";

// The star list's bake: for each cell of a texture of candidate cells, its
// hash and its star's centre.
const char* kSkyStarBakeVertex = GLSL_HEADER R"(
void main() {
  vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID >> 1) * 4.0 - 1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kSkyStarBakeFragment = GLSL_HEADER SKY_STARS R"(
uniform sampler2D uCells;
out vec4 fragColor;
void main() {
  vec3 cell = texelFetch(uCells, ivec2(gl_FragCoord.xy), 0).xyz;
  fragColor = vec4(hash(cell), starCentre(cell));
}
)";

// The sky's stars from their list: one point each, wide enough for its disc,
// where each pixel finds its point of the sky sphere as the sphere's own
// program would and lights it the same way; added over the band.
const char* kSkyStarsVertex = GLSL_HEADER R"(
layout(location = 0) in vec4 aStar;  // centre (cells), hash
layout(location = 1) in vec3 aCell;
uniform mat4 uMV;
uniform mat4 uP;
uniform float uRadius;  // pixels of a star's disc seen straight ahead
flat out vec4 vStar;
flat out vec3 vCell;
void main() {
  vStar = aStar;
  vCell = aCell;
  vec4 v = uMV * vec4(normalize(aStar.xyz) * 0.5, 1.0);
  gl_Position = uP * v;
  // Off the axis a disc covers more pixels: up to 1/cos^2 along the radius.
  float c = max(v.z / length(v.xyz), 0.05);
  gl_PointSize = 2.0 * (uRadius / (c * c) + 1.5);
}
)";
// Meets the pixel's ray with the sphere of radius 0.5. The eye is inside it, so c is negative, the
// two roots have opposite signs and the plus root is the one ahead. The ray is not normalised,
// which is why a stays in the formula: with the eye at the centre and a ray of length 1, a = 1, b
// = 0, c = -0.25 and t = 0.5. The cell test cuts a disc at the walls of its cell just as the
// per-pixel sky does, and keeps a generous point size from lighting pixels that belong to a
// neighbouring cell.
const char* kSkyStarsFragment = GLSL_HEADER SKY_STAR_LIGHT R"(
flat in vec4 vStar;
flat in vec3 vCell;
uniform mat3 uToLocal;  // view direction -> sky sphere space
uniform vec3 uEye;      // the eye in sky sphere space (inside the sphere of radius 0.5)
uniform vec4 uViewport; // x, y, width, height in pixels
uniform vec2 uFocal;    // the projection's x and y scale
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec2 ndc = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
  vec3 ray = uToLocal * vec3(ndc / uFocal, 1.0);
  float a = dot(ray, ray), b = dot(uEye, ray), c = dot(uEye, uEye) - 0.25;
  float t = (-b + sqrt(max(b * b - a * c, 0.0))) / a;
  vec3 p = normalize(uEye + t * ray) * kStarCells;
  // Each pixel sees only the star of its own cell.
  if (floor(p) != vCell) discard;
  float star = starLight(p, vStar.xyz, vStar.w);
  fragColor = vec4(vec3(star) * uColor.rgb * uColor.a, 1.0);
}
)";

// Atmosphere: the near half of a shell around the surface, brightest towards
// the limb and on the lit side; drawn additively.
const char* kAtmosphereFragment = GLSL_HEADER LIGHTS_FRAG R"(
uniform vec4 uColor;
uniform float uBrightness;
uniform bool uSelfLit;
uniform float uLogC;
uniform float uSurface;  // seen from outside: the surface's radius over the shell's; else 0
out vec4 fragColor;
vec4 atmosphere(vec3 pos, vec3 n) {
  vec3 v = normalize(-pos);
  // (1 - |n.v|)^2.5 as t^2 sqrt(t): a square root is one instruction where
  // the software rasteriser builds pow from a logarithm and an exponential.
  float nv = abs(dot(n, v));
  float t = 1.0 - min(nv, 1.0);
  // Beside the globe the ray passes sqrt(1 - (n.v)^2) shell radii from the
  // centre: the glow the limb has there thins out to nothing at the shell's
  // top, so that the outline ends softly instead of at a bright rim.
  float miss = sqrt(max(1.0 - nv * nv, 0.0));
  float above = clamp((miss - uSurface) / max(1.0 - uSurface, 1e-4), 0.0, 1.0);
  float tl = 1.0 - sqrt(max(1.0 - uSurface * uSurface, 0.0));
  if (uSurface > 0.0 && above > 0.0) t = tl * (1.0 - above) * (1.0 - above);
  float rim = t * t * sqrt(t);
  vec3 lit = uSelfLit ? vec3(1.0) : clamp(lighting(pos, n) + 0.15, 0.0, 1.5);
  return vec4(uColor.rgb * rim * uBrightness * lit, 1.0);
}
#ifdef IMPOSTOR
// The shell as an exact sphere seen through a quad around it: two triangles
// instead of thousands of small ones, each of which costs the software
// rasteriser more than its pixels.
in vec3 vRay;
uniform vec3 uCentre;  // view space
uniform float uRadius;
void main() {
  vec3 d = normalize(vRay);
  float b = dot(d, uCentre);
  float h = b * b - dot(uCentre, uCentre) + uRadius * uRadius;
  if (h < 0.0) discard;
  vec3 p = d * (b - sqrt(h));  // the near side, as the culled shell shows
  fragColor = atmosphere(p, normalize(p - uCentre));
  gl_FragDepth = log2(max(1e-6, 1.0 + max(p.z, 0.0))) * uLogC;
}
#else
in vec3 vPos;
in vec3 vNormal;
in float vLogZ;
void main() {
  fragColor = atmosphere(vPos, normalize(vNormal));
  gl_FragDepth = log2(max(1e-6, vLogZ)) * uLogC;
}
#endif
)";

// Clouds: lit, alpha-blended; procedural bands of value noise without a texture
// (HAS_TEX: the cover is the map's red channel).
const char* kCloudsFragment = GLSL_HEADER LIGHTS_FRAG "#ifdef IMPOSTOR\n" SPHERE_UV_FRAG "#endif\n" R"(
uniform vec4 uColor;
uniform sampler2D uTex;
uniform float uGradLow;   // lighting-brightness gradient: black at uGradLow,
uniform float uGradHigh;  // white at uGradHigh (over 0.5 + 0.5 cos of the light angle)
uniform float uLogC;
out vec4 fragColor;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
float noise(vec3 p) {
  vec3 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
vec4 clouds(float a, vec3 pos, vec3 n) {
  vec3 light = lighting(pos, n);
  float lum = max(max(light.r, light.g), light.b);
  float g = smoothstep(uGradLow, uGradHigh, clamp(0.5 + 0.5 * (lum * 2.0 - 1.0), 0.0, 1.0));
  return vec4(uColor.rgb * light * max(g, 0.05), a * uColor.a);
}
float proceduralCover(vec3 local) {
  vec3 p = normalize(local) * 6.0;
  float a = 0.5 * noise(p) + 0.25 * noise(p * 2.1) + 0.125 * noise(p * 4.3);
  return smoothstep(0.45, 0.75, a);
}
#ifdef IMPOSTOR
// The exact sphere through a quad around it (see the atmosphere's).
in vec3 vRay;
uniform vec3 uCentre;   // view space
uniform float uRadius;
uniform mat3 uToLocal;  // view -> the shell's own directions
void main() {
  vec3 d = normalize(vRay);
  float b = dot(d, uCentre);
  float h = b * b - dot(uCentre, uCentre) + uRadius * uRadius;
  // Pixels beside the sphere still give their neighbours' derivatives: they
  // take the outline's point and are dropped at the end.
  vec3 p = d * (b - sqrt(max(h, 0.0)));
  vec3 n = normalize(p - uCentre);
  vec3 local = uToLocal * n;
#ifdef HAS_TEX
  float a = texture(uTex, sphereUv(local)).r;
#else
  float a = proceduralCover(local);
#endif
  // No cover: blending would leave the pixel as it is (and the depth is not
  // written). Blocks of clear sky then skip the lighting and the blend.
  if (h < 0.0 || a * uColor.a <= 0.0) discard;
  fragColor = clouds(a, p, n);
  gl_FragDepth = log2(max(1e-6, 1.0 + max(p.z, 0.0))) * uLogC;
}
#else
in vec3 vPos;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
in float vLogZ;
void main() {
#ifdef HAS_TEX
  float a = texture(uTex, vUv).r;
#else
  float a = proceduralCover(vLocal);
#endif
  fragColor = clouds(a, vPos, normalize(vNormal));
  gl_FragDepth = log2(max(1e-6, vLogZ)) * uLogC;
}
#endif
)";

// Ring: radial bands (or the texture along u), lit as a layer of icy
// particles. The strip's colour is the particles' reflectivity w (the I/F an
// opaque stretch of ring shows with light and eye at the same elevation), its
// alpha the square root of the normal optical depth over its scale (uTau;
// without a strip the bands' cover times uTau). Seen at elevation mu with the
// light at mu0, a layer of optical depth tau scatters (single scattering,
// isotropic enough at the phase angles seen from near the light)
//   lit face:   I/F = 2 w mu0 / (mu + mu0) (1 - e^-tau(1/mu + 1/mu0))
//   unlit face: I/F = 2 w mu0 / (mu0 - mu) (e^-tau/mu0 - e^-tau/mu)
// and hides what lies behind it by 1 - e^-tau/mu: the B ring is as bright as
// opaque ice at any elevation of the Sun, the thin C ring and Cassini
// division dim, the unlit face only what passes through, and edge-on
// (mu -> 0) the sheet closes to a thin opaque line. The light's direction and
// colour and the eye's elevation change little across a ring (stars far
// away, the band's few large triangles): found per vertex, and the eye and
// the light each keep to one side of the ring's plane, so the face seen is
// the program's (UNLIT_FACE): a pixel pays two exponentials.
const char* kRingVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMV;
uniform mat4 uP;
uniform mat3 uNormalMat;
uniform int uLightCount;
uniform vec3 uLightPos[4];
uniform vec3 uLightColor[4];
out vec3 vPos;         // view space
out vec3 vLightColor;  // the lights reaching it
out vec4 vAngles;      // mu, mu0, -log2(e) / mu, -log2(e) / mu0
out vec2 vRing;        // in the ring's plane, 1 at its mesh's outer corners
out float vLogZ;
void main() {
  vec4 v = uMV * vec4(aPos, 1.0);
  vPos = v.xyz;
  vec3 n = normalize(uNormalMat * aNormal);
  vLightColor = vec3(0.0);
  float sun = 0.0;
  for (int i = 0; i < uLightCount; ++i) vLightColor += uLightColor[i];
  if (uLightCount > 0) sun = dot(n, normalize(uLightPos[0] - vPos));
  float eye = dot(n, normalize(-vPos));
  // Kept off zero: edge-on the sheet is a line a pixel wide.
  float mu = max(abs(eye), 0.02), mu0 = max(abs(sun), 0.02);
  vAngles = vec4(mu, mu0, -1.442695 / mu, -1.442695 / mu0);
  vRing = aPos.xy * 2.0;
  gl_Position = uP * v;
  vLogZ = 1.0 + max(gl_Position.w, 0.0);
}
)";

const char* kRingFragment = GLSL_HEADER LOG_DEPTH_FRAG R"(
in vec3 vPos;
in vec3 vLightColor;
in vec4 vAngles;
in vec2 vRing;
uniform vec4 uColor;
uniform sampler1D uTex;      // HAS_TEX: the bands from inside out
uniform float uTau;          // the optical depth of a band of alpha 1
uniform float uInner;        // the inner edge, of the outer
uniform float uRoundness;    // the edges' radii met halfway into the facets
uniform vec3 uPlanetCenter;  // view space
uniform float uPlanetRadius;
uniform vec3 uAmbient;
out vec4 fragColor;
#ifdef PLANET_SHADOW
uniform int uLightCount;
uniform vec3 uLightPos[4];
// The planet's shadow: the way from this point of the ring to the light
// passes through the planet. (Only the part of the ring it may reach is
// drawn with it.)
float planetShadow() {
  if (uLightCount == 0 || uPlanetRadius <= 0.0) return 1.0;
  vec3 d = normalize(uLightPos[0] - vPos);
  vec3 oc = vPos - uPlanetCenter;
  float b = dot(oc, d);
  float h = b * b - (dot(oc, oc) - uPlanetRadius * uPlanetRadius);
  if (b > 0.0 || h <= 0.0) return 1.0;
  // Soft edge over a few percent of the radius.
  float miss = sqrt(max(dot(oc, oc) - b * b, 0.0)) / uPlanetRadius;
  return mix(0.06, 1.0, smoothstep(0.97, 1.0, miss));
}
#endif
void main() {
  // The band is drawn as a few triangles around the annulus, which is cut here.
  float r = (length(vRing) * uRoundness - uInner) / (1.0 - uInner);
#ifdef HAS_TEX
  vec4 band = texture(uTex, r);
  float tau = band.a * band.a * uTau;
#else
  vec4 band = vec4(1.0, 1.0, 1.0, 0.55 + 0.45 * sin(r * 71.0) * sin(r * 23.0 + 1.3));
  float tau = band.a * uTau;
#endif
  if (r < 0.0 || r > 1.0) discard;
  float mu = vAngles.x, mu0 = vAngles.y;
  float through = exp2(tau * vAngles.z);  // what lies behind shows through
  float direct = exp2(tau * vAngles.w);   // the light that crosses the ring
#ifdef UNLIT_FACE
  float d = mu0 - mu;
  float scattered = abs(d) > 1e-3 ? 2.0 * mu0 * (direct - through) / d : 2.0 * tau / mu * through;
#else
  float scattered = 2.0 * mu0 / (mu + mu0) * (1.0 - through * direct);
#endif
#ifdef PLANET_SHADOW
  scattered *= planetShadow();
#endif
  vec3 albedo = uColor.rgb * band.rgb;
  // Premultiplied: what the ring scatters, over what shows through it.
  fragColor = vec4(albedo * (vLightColor * scattered + uAmbient * (1.0 - through)), 1.0 - through);
  writeDepth();
}
)";

// Ring shadow over a sphere whose own program cannot take it: a shell just
// above it, black with the shadow's darkness as its cover.
const char* kRingShadowFragment = GLSL_HEADER LOG_DEPTH_FRAG LIGHTS_FRAG RING_SHADOW_FRAG R"(
in vec3 vPos;
out vec4 fragColor;
void main() {
  float a = ringShadow(vPos);
  if (a <= 0.0) discard;
  fragColor = vec4(0.0, 0.0, 0.0, a);
  writeDepth();
}
)";

// Engine flame: a cone, brightest at the nozzle (uv.y = 1 is the base after
// the flip) and at its axis.
const char* kThrusterFragment = GLSL_HEADER LOG_DEPTH_FRAG R"(
in vec3 vPos;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform float uThrottle;
out vec4 fragColor;
void main() {
  float along = 1.0 - vUv.y;
  float core = pow(abs(dot(normalize(vNormal), normalize(-vPos))), 1.5);
  fragColor = vec4(uColor.rgb * core * along * uThrottle * 1.5, 1.0);
  writeDepth();
}
)";

// Lines: each segment is a quad of constant pixel width, expanded here from
// both end points; ends behind the eye are first moved onto the near plane.
const char* kLineVertex = GLSL_HEADER R"(
// One instance per segment; the six corners of its two triangles come from
// gl_VertexID (x: 0 at A, 1 at B; y: -1 or +1 across the line).
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 2) in vec4 aColor;
const vec2 kCorners[6] = vec2[6](vec2(0, -1), vec2(1, -1), vec2(1, 1), vec2(0, -1), vec2(1, 1), vec2(0, 1));
uniform mat4 uMV;
uniform mat4 uP;
uniform vec2 uViewport;  // pixels
uniform float uWidth;    // pixels
uniform float uNear;
uniform bool uScreen;    // points are pixels
out vec4 vColor;
out float vLogZ;
void main() {
  vColor = aColor;
  vec2 aCorner = kCorners[gl_VertexID];
  vec4 ca, cb;
  if (uScreen) {
    ca = vec4(aA.xy / uViewport * 2.0 - 1.0, 0.0, 1.0);
    cb = vec4(aB.xy / uViewport * 2.0 - 1.0, 0.0, 1.0);
  } else {
    vec3 a = (uMV * vec4(aA, 1.0)).xyz;
    vec3 b = (uMV * vec4(aB, 1.0)).xyz;
    if (a.z < uNear && b.z < uNear) { gl_Position = vec4(2.0, 2.0, 2.0, 1.0); vLogZ = 1.0; return; }
    if (a.z < uNear) a = mix(a, b, (uNear - a.z) / (b.z - a.z));
    if (b.z < uNear) b = mix(b, a, (uNear - b.z) / (a.z - b.z));
    ca = uP * vec4(a, 1.0);
    cb = uP * vec4(b, 1.0);
  }
  vec2 sa = ca.xy / ca.w * uViewport * 0.5;
  vec2 sb = cb.xy / cb.w * uViewport * 0.5;
  vec2 d = sb - sa;
  d = length(d) > 1e-6 ? normalize(d) : vec2(1.0, 0.0);
  vec2 perp = vec2(-d.y, d.x) * aCorner.y * uWidth * 0.5;
  vec4 c = aCorner.x < 0.5 ? ca : cb;
  c.xy += perp / (uViewport * 0.5) * c.w;
  gl_Position = c;
  vLogZ = 1.0 + max(c.w, 0.0);
}
)";

// Screen lines take depth 0, the near end of the range, while lines in space take the logarithmic
// depth. The logarithm is taken per pixel from the interpolated vLogZ, since interpolating the
// logarithm itself along a long segment would bend its depth away from that of the surfaces it
// crosses. Once a shader writes gl_FragDepth on one path it has to write it on each of them, hence
// the single expression for both cases.
const char* kLineFragment = GLSL_HEADER R"(
in vec4 vColor;
in float vLogZ;
uniform float uLogC;
uniform bool uScreen;
out vec4 fragColor;
void main() {
  fragColor = vColor;
  gl_FragDepth = uScreen ? 0.0 : log2(max(1e-6, vLogZ)) * uLogC;
}
)";

// Billboards (sprites, flares, coronas, prominences, particles): quads built
// on the CPU in view space. Style 0 sprite, 1 lens flare, 2 corona,
// 3 prominence, 4 particle.
const char* kBillboardVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;   // view space
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aStyle; // x: style, y: inner radius (coronas)
uniform mat4 uP;
out vec2 vUv;
out vec4 vColor;
out vec2 vStyle;
out float vLogZ;
void main() {
  vUv = aUv;
  vColor = aColor;
  vStyle = aStyle;
  gl_Position = uP * vec4(aPos, 1.0);
  vLogZ = 1.0 + max(gl_Position.w, 0.0);
}
)";

// One program serves the whole mix of styles, so quads of different styles can share a draw as
// long as they share the texture setting; with a texture the style is ignored. Adding 0.5 before
// the cut to int keeps an interpolated 2.9999 at style 3. r is 1 at the middle of a side and about
// 1.41 in the corners, so sprite, flare, particle and corona are brought to zero by r = 1 to hide
// the square; the prominence has only decayed to about 0.01 or less there. With an inner radius of
// 0.5, a corona at r = 0.75 has alpha 0.5^2.5, about 0.18.
const char* kBillboardFragment = GLSL_HEADER LOG_DEPTH_FRAG R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vStyle;
uniform sampler2D uTex;
uniform bool uHasTex;
out vec4 fragColor;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float r = length(p);
  int style = int(vStyle.x + 0.5);
  float a;
  if (uHasTex) {
    vec4 t = texture(uTex, vUv);
    fragColor = vColor * t;
    writeDepth();
    return;
  }
  if (style == 0) {         // sprite without texture: a point of light with a faint halo
    a = (exp(-r * r * 60.0) + 0.2 * exp(-r * r * 9.0)) * (1.0 - smoothstep(0.8, 1.0, r));
  } else if (style == 4) {  // particle: soft round dot
    a = exp(-r * r * 5.0) * (1.0 - smoothstep(0.8, 1.0, r));
  } else if (style == 1) {  // lens flare: core, halo and two faint streaks
    a = exp(-r * r * 30.0) + 0.35 * exp(-r * 4.0) + 0.25 * exp(-abs(p.y) * 60.0) * (1.0 - abs(p.x));
    a *= 1.0 - smoothstep(0.9, 1.0, r);
  } else if (style == 2) {  // corona: from the limb outwards
    float inner = vStyle.y;
    float t = clamp((r - inner) / max(1e-3, 1.0 - inner), 0.0, 1.0);
    a = r < inner ? 0.0 : pow(1.0 - t, 2.5);
  } else {                  // prominence: lumpy ring just outside the limb
    float inner = vStyle.y;
    float ang = atan(p.y, p.x);
    float lumps = 0.5 + 0.5 * sin(ang * 7.0) * sin(ang * 3.0 + 1.0);
    float t = (r - inner) / max(1e-3, 1.0 - inner);
    a = r < inner ? 0.0 : exp(-t * 6.0 / (0.3 + lumps));
  }
  fragColor = vec4(vColor.rgb, vColor.a * a);
  writeDepth();
}
)";

// Star fields: points, their size projected from the star radius.
const char* kStarsVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uMV;
uniform mat4 uP;
uniform float uSizeScale;   // local star radius -> world units
uniform float uPixelScale;  // pixels per world unit at distance 1
uniform vec4 uTint;
out vec4 vColor;
out float vLogZ;
void main() {
  vec4 v = uMV * vec4(aPos, 1.0);
  gl_Position = uP * v;
  float px = aSize * uSizeScale * uPixelScale / max(v.z, 1e-6);
  vColor = aColor * uTint;
  // Stars smaller than a pixel dim instead of vanishing.
  if (px < 1.0) vColor.a *= max(px, 0.05);
  gl_PointSize = clamp(px * 2.0, 1.5, 64.0);
  vLogZ = 1.0 + max(gl_Position.w, 0.0);
}
)";

// The Gaussian is never cut off: it has fallen to about 0.05 at the middle of a side and 0.0025 in
// the corners, low enough that the square point looks round without a discard. The point is twice
// the star's projected radius wide, so between the size limits the side lies exactly at that
// radius. Widening the falloff here would make the corners show.
const char* kStarsFragment = GLSL_HEADER LOG_DEPTH_FRAG R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 p = gl_PointCoord * 2.0 - 1.0;
  float a = exp(-dot(p, p) * 3.0);
  fragColor = vec4(vColor.rgb, vColor.a * a);
  writeDepth();
}
)";

// Resolved frame onto the window.
const char* kBlitVertex = GLSL_HEADER R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID & 1) * 2.0, (gl_VertexID >> 1) * 2.0);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Copies the texture unchanged, without scaling of colour or alpha. The vertex stage makes one
// triangle from vertex ids 0 to 2, with uv corners (0,0), (2,0) and (0,2); the window clips it to
// uv 0 to 1, so each pixel is shaded once and no diagonal seam runs through the picture. The draw
// needs three vertices and no attributes.
const char* kBlitFragment = GLSL_HEADER R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";
}  // namespace

Source get(const std::string& name) {
  if (name == "lit") return {kMeshVertex, kLitFragment};
  if (name == "unlit" || name == "additive" || name == "transparent" || name == "background") return {kMeshVertex, kUnlitFragment};
  if (name == "atmosphere") return {kMeshVertex, kAtmosphereFragment};
  if (name == "atmosphere-quad") return {kShellQuadVertex, kAtmosphereFragment};
  if (name == "sky") return {kMeshVertex, kSkyFragment};
  if (name == "sky-bake") return {GlBake::kVertex, kSkyFragment};
  if (name == "sky-star-bake") return {kSkyStarBakeVertex, kSkyStarBakeFragment};
  if (name == "sky-stars") return {kSkyStarsVertex, kSkyStarsFragment};
  if (name == "clouds") return {kMeshVertex, kCloudsFragment};
  if (name == "clouds-quad") return {kShellQuadVertex, kCloudsFragment};
  if (name == "ring") return {kRingVertex, kRingFragment};
  if (name == "ringshadow") return {kMeshVertex, kRingShadowFragment};
  if (name == "thruster") return {kMeshVertex, kThrusterFragment};
  if (name == "line") return {kLineVertex, kLineFragment};
  if (name == "billboard") return {kBillboardVertex, kBillboardFragment};
  if (name == "stars") return {kStarsVertex, kStarsFragment};
  if (name == "blit") return {kBlitVertex, kBlitFragment};
  if (const Source m = GlModelSources::get(name); m.vertex) return m;
  if (const Source g = GlGroundSources::get(name.c_str()); g.vertex) return g;
  return GlEffectSources::get(name);
}
}  // namespace GlShaders

GlProgram::~GlProgram() {
  // A program that was prepared but never used, or that failed to build, has id 0 and makes no GL
  // call here. Otherwise the context that owns the program must still be current. Copying is
  // deleted, so no second object can delete the same id.
  if (id_) glDeleteProgram(id_);
}

namespace {
// Returns a shader the caller must delete, or 0 with the driver's log in error; on success error
// is left as it was. The null length array tells GL that src ends at its terminating zero.
GLuint compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating zero, and is 0 when the driver has no log. One
    // zeroed byte is then kept, so reading the buffer as a C string below yields an empty message
    // instead of reading from an empty vector.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// Each failure returns false with the program's name and the failing stage in front of the
// message. compile() puts the bare log into error and the prefix is added here. Call it on an
// object that holds no program yet: id_ is assigned without regard to its former value and cached
// uniform locations are kept.
bool GlProgram::build(const std::string& name, std::string& error, const std::string& defines) {
  const GlShaders::Source src = GlShaders::get(name);
  if (!src.vertex) {
    error = name + ": no shader of that name";
    return false;
  }
  // The defines follow the version line, which must come first.
  const auto withDefines = [&defines](const char* source) {
    std::string s = source;
    if (defines.empty()) return s;
    // With a text of "first\nrest" and defines "#define A\n" the result is "first\n#define
    // A\nrest". The defines must end with a newline, or the last one would swallow the source line
    // behind it. Both stages get the same defines, so a varying switched by one of them can agree
    // on both sides.
    const size_t eol = s.find('\n');
    return eol == std::string::npos ? s : s.insert(eol + 1, defines);
  };
  // The string from withDefines is a temporary that lives until the end of this statement. That is
  // long enough, because glShaderSource copies the text before compile() returns.
  GLuint vs = compile(GL_VERTEX_SHADER, withDefines(src.vertex).c_str(), error);
  if (!vs) {
    error = name + " vertex shader: " + error;
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, withDefines(src.fragment).c_str(), error);
  if (!fs) {
    // The failed fragment shader was already deleted inside compile(); the vertex shader is still
    // owned here and would leak on this early return.
    glDeleteShader(vs);
    error = name + " fragment shader: " + error;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Detached, the compiled stages are freed now instead of living as long as
  // the program: the driver keeps what it linked, and that is all it needs.
  glDetachShader(id_, vs);
  glDetachShader(id_, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  // Stages that compile on their own can still disagree, for instance over a varying the fragment
  // reads and the vertex stage does not write. Such errors appear only in the link status.
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    // GL cuts a longer log to fit and terminates it; the zero fill leaves an empty string if
    // nothing is written.
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = name + " link: " + log;
    glDeleteProgram(id_);
    // Back to 0, so the destructor does not delete the name again and ensureBuilt() reports the
    // failure on later calls.
    id_ = 0;
    return false;
  }
  return true;
}

// Makes no GL call and checks nothing: a misspelt name or a broken define shows up at the first
// use, not here. Both strings are copied, so the caller's may go away. Prepare an object before it
// has a program, for the reasons given at build().
void GlProgram::prepare(const std::string& name, const std::string& defines) {
  name_ = name;
  defines_ = defines;
  pending_ = true;
}

// Covers three states: a build still owed is carried out now, a program that exists returns true
// at once, and one that failed before returns false. The compiler's log is given only by the call
// that tried the build; later calls get the short message, since the log is not stored.
bool GlProgram::ensureBuilt(std::string& error) {
  if (!pending_) {
    if (id_ == 0) error = name_ + ": did not build";
    return id_ != 0;
  }
  // Cleared before the attempt and not after success, so a broken program is compiled once.
  // Otherwise each use() of it would start the compiler again, in every frame that draws with it.
  pending_ = false;
  return build(name_, error, defines_);
}

// Runs at the head of use(), loc() and id(), and costs one test once the build was tried. Failure
// is not passed on: those callers carry on with id_ at 0.
void GlProgram::buildIfPrepared() {
  if (!pending_) return;
  std::string error;
  // The defines are part of the key, so two variants of one source that both fail are each
  // reported. The error text already starts with the program's name.
  if (!ensureBuilt(error)) Platform::warnOnce("program:" + name_ + defines_, "shader program " + error + "; drawn without it");
}

// Locations exist only after linking, so the build comes before the lookup. Each call makes a
// std::string key from the argument, which is cheaper to avoid in tight loops by keeping the
// returned value.
GLint GlProgram::loc(const char* uniform) {
  buildIfPrepared();
  auto it = locs_.find(uniform);
  if (it != locs_.end()) return it->second;
  // Takes the program by id, so it need not be the one in use. A uniform the linked variant does
  // not contain gives -1, which is cached like any other answer; glUniform calls ignore -1, so a
  // caller may set a uniform that some defines leave out.
  const GLint l = glGetUniformLocation(id_, uniform);
  locs_.emplace(uniform, l);
  return l;
}
