#pragma once
// GLSL pieces shared by the renderer's own programs and the effect programs.
// They are macros so that they join the shader sources as string literals.

#define GLSL_HEADER "#version 330 core\n"

// Logarithmic depth: the vertex stage passes 1 + w, the fragment writes the
// scaled log, so one depth buffer spans a surface and the farthest galaxy.
#define LOG_DEPTH_FRAG     \
  "in float vLogZ;\n"      \
  "uniform float uLogC;\n" \
  "void writeDepth() { gl_FragDepth = log2(max(1e-6, vLogZ)) * uLogC; }\n"

// Diffuse light of up to four point lights (view space) plus ambient.
#define LIGHTS_FRAG                                    \
  "uniform int uLightCount;\n"                         \
  "uniform vec3 uLightPos[4];\n"                       \
  "uniform vec3 uLightColor[4];\n"                     \
  "uniform vec3 uAmbient;\n"                           \
  "vec3 lighting(vec3 p, vec3 n) {\n"                  \
  "  vec3 sum = uAmbient;\n"                           \
  "  for (int i = 0; i < uLightCount; ++i) {\n"        \
  "    vec3 l = normalize(uLightPos[i] - p);\n"        \
  "    sum += uLightColor[i] * max(dot(n, l), 0.0);\n" \
  "  }\n"                                              \
  "  return sum;\n"                                    \
  "}\n"

// How much of a ring's shadow darkens point `pv` (view space) of the sphere
// it falls on, 0..1. The point is moved onto the exact sphere along the eye
// ray (a tessellated globe or a shell around it only carries the fragments),
// so the bands curve with the globe at any distance. How dark a band is
// follows the ring's own cover where the light crosses it (its map's alpha,
// slanted by the light's elevation, so gaps such as the Cassini division stay
// light); and the shadow only takes away the direct light, so towards the
// terminator it fades into the night side instead of ending in a hard edge.
// Needs LIGHTS_FRAG (the ambient term) before it.
#define RING_SHADOW_FRAG                                                                          \
  "uniform bool uRingLit;\n"          /* the ring's light exists */                               \
  "uniform vec3 uRingLight;\n"        /* the light it casts its shadow from, view space */        \
  "uniform vec3 uRingLightColor;\n"                                                               \
  "uniform vec3 uRingCenter;\n"                                                                   \
  "uniform vec3 uRingNormal;\n"                                                                   \
  "uniform float uRingInner;\n"       /* the span that casts the shadow, view units */            \
  "uniform float uRingOuter;\n"                                                                   \
  "uniform float uRingOpacity;\n"                                                                 \
  "uniform float uRingTexInner;\n"    /* the span of the ring's map */                            \
  "uniform float uRingTexOuter;\n"                                                                \
  "uniform sampler1D uRingTex;\n"    /* the ring's strip, its middle row */                      \
  "uniform bool uRingHasTex;\n"                                                                   \
  "uniform vec3 uShadowCenter;\n"     /* the sphere the shadow falls on */                        \
  "uniform float uShadowRadius;\n"                                                                \
  "uniform float uRingTau;\n"         /* the optical depth of the strip's alpha 1 */              \
  /* The strip's alpha is sqrt(tau / uRingTau); the light crosses the ring */                      \
  /* at elevation mu0, through 1/mu0 of its normal optical depth. */                               \
  "float ringDensity(float r, float mu0) {\n"                                                     \
  "  if (!uRingHasTex) return 1.0;\n"                                                             \
  "  float u = clamp((r - uRingTexInner) / max(uRingTexOuter - uRingTexInner, 1e-6), 0.0, 1.0);\n" \
  "  float a = texture(uRingTex, u).a;\n"                                                          \
  "  return 1.0 - exp(-a * a * uRingTau / max(mu0, 0.02));\n"                                      \
  "}\n"                                                                                           \
  "float ringShadow(vec3 pv) {\n"                                                                 \
  "  if (!uRingLit) return 0.0;\n"                                                                \
  "  vec3 dir = normalize(pv);\n"                                                                 \
  "  float b = dot(dir, uShadowCenter);\n"                                                        \
  "  float h = b * b - (dot(uShadowCenter, uShadowCenter) - uShadowRadius * uShadowRadius);\n"    \
  "  if (h < 0.0) return 0.0;\n"      /* beside the globe */                                      \
  "  vec3 p = dir * (b - sqrt(h));\n"                                                             \
  "  vec3 n = normalize(p - uShadowCenter);\n"                                                    \
  "  vec3 l = normalize(uRingLight - p);\n"                                                       \
  "  float lit = dot(n, l);\n"                                                                    \
  "  if (lit <= 0.0) return 0.0;\n"   /* the night side needs no shadow */                        \
  "  float d = dot(l, uRingNormal);\n"                                                            \
  "  if (abs(d) < 1e-6) return 0.0;\n"                                                            \
  "  float t = dot(uRingCenter - p, uRingNormal) / d;\n"                                          \
  "  if (t <= 0.0) return 0.0;\n"                                                                 \
  "  float r = length(p + t * l - uRingCenter);\n"                                                \
  /* The Sun's disc blurs the edges a little; a sharp cut would alias. */                         \
  "  float edge = 0.004 * uShadowRadius + fwidth(r);\n"                                           \
  "  float band = smoothstep(uRingInner - edge, uRingInner + edge, r) *\n"                        \
  "               (1.0 - smoothstep(uRingOuter - edge, uRingOuter + edge, r));\n"                 \
  "  if (band <= 0.0) return 0.0;\n"                                                              \
  "  float direct = max(max(uRingLightColor.r, uRingLightColor.g), uRingLightColor.b) * lit;\n"   \
  "  float ambient = max(max(uAmbient.r, uAmbient.g), uAmbient.b);\n"                             \
  "  float share = direct / max(direct + ambient, 1e-6);\n"                                       \
  "  return uRingOpacity * band * ringDensity(r, abs(d)) * share;\n"                                    \
  "}\n"

// Map coordinates of direction `p` in a sphere's own space, as the sphere
// mesh lays its map: u the longitude from +x towards +z, v from the south
// pole. u jumps by 1 at the seam, where the pixels would read the coarsest
// mip level: there the same longitude counted from the opposite meridian,
// which the map's wrap reads alike, is taken instead. (Gradients given by
// hand would cost a level of detail per pixel.) For the programs that find
// a sphere per pixel.
#define SPHERE_UV_FRAG                                                                                 \
  "vec2 sphereUv(vec3 p) {\n"                                                                          \
  "  const float kPi = 3.14159265;\n"                                                                  \
  "  float u = atan(p.z, p.x) / (2.0 * kPi);\n"                                                        \
  "  float uSeam = fract(u), uOpposite = fract(u + 0.5) - 0.5;\n"                                      \
  /* A neighbour across the seam differs by nearly 1 (and nowhere else by half). */                    \
  "  float across = step(0.5, fwidth(uSeam));\n"                                                      \
  /* A pixel's derivatives see its row and column partners only, so pixels of one 2x2 block can     \
     choose differently; the block's shared level of detail then spans the jump. Two more passes     \
     spread the choice to the whole block (the second reaches the diagonal partner). */               \
  "  across = max(across, min(fwidth(across), 1.0));\n"                                               \
  "  across = max(across, min(fwidth(across), 1.0));\n"                                               \
  "  return vec2(across > 0.5 ? uOpposite : uSeam, asin(clamp(p.y, -1.0, 1.0)) / kPi + 0.5);\n"        \
  "}\n"

namespace GlShaderChunks {
// Mesh vertex stage: camera-relative model-view (computed in double on the
// CPU), projection, and the value the fragment turns into a log depth.
inline constexpr const char* kMeshVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMV;
uniform mat4 uP;
uniform mat3 uNormalMat;
out vec3 vPos;     // view space
out vec3 vNormal;  // view space
out vec3 vLocal;   // object space
out vec2 vUv;
out float vLogZ;
void main() {
  vec4 v = uMV * vec4(aPos, 1.0);
  vPos = v.xyz;
  vNormal = normalize(uNormalMat * aNormal);
  vLocal = aPos;
  vUv = aUv;
  gl_Position = uP * v;
  vLogZ = 1.0 + max(gl_Position.w, 0.0);
}
)";

// A quad in view space around a sphere's outline, for the programs that find
// the sphere per pixel (shells, and globes seen from outside).
inline constexpr const char* kShellQuadVertex = GLSL_HEADER R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uP;
out vec3 vRay;
void main() {
  vRay = aPos;
  gl_Position = uP * vec4(aPos, 1.0);
}
)";
}  // namespace GlShaderChunks
