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
