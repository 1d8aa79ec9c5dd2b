#pragma once
// Effect shaders for meshes whose look is computed rather than painted:
//  * "planet": a body's surface. Params: style (0 rocky and cratered, 1 banded
//    gas giant, 2 icy), seed, albedo, temperature (K), has-map flag. With a
//    map that loaded, the map is drawn; otherwise (no map, or the image is
//    missing) the pattern of the style, tinted by the material colour.
//  * a "transparent" or "additive" material whose first param is 2: a spiral
//    galaxy seen from outside on a quad (params: 2, seed).
// Both are drawn through the renderer's mesh path; this class only owns the
// programs, their baked maps and sets their own uniforms.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlBake.h"
#include "platform/gl/GlShaders.h"

struct Material;

namespace GlEffectSources {
// Vertex and fragment sources of the effect programs ("planet", "galaxy"),
// null for other names (GlShaders::get falls back here).
GlShaders::Source get(const std::string& name);
}  // namespace GlEffectSources

class GlEffects {
 public:
  static constexpr float kGalaxyDisc = 2;

  bool init(std::string& error);
  // Builds every surface variant and the galaxy now (each is otherwise built
  // when a body first needs it); false with the first failure's log.
  bool buildPrograms(std::string& error);
  // The program that draws this material, or null when it is not an effect
  // (or its program does not build: warned once, drawn plain).
  // `baked`: the surface is read from the body's map (see surfaceMap, bound
  // to texture unit 1 as uSurface).
  // `ringShadow`: the variant that darkens the surface by a ring's shadow
  // (its uniforms as RING_SHADOW_FRAG names them); planets only.
  // `impostor`: the globe drawn through a quad around its outline, each pixel
  // finding its point of the sphere (see GlRenderer::shellQuad); planets only.
  GlProgram* programFor(const Material& m, bool textureLoaded, bool baked = false, bool ringShadow = false,
                        bool impostor = false);
  // The baked surface of a planet material whose disc is `radiusPixels` on
  // the screen, from `cache` or baked now; 0 when it is drawn live (a map of
  // its own, a small disc, no planet).
  GLuint surfaceMap(const Material& m, bool textureLoaded, float radiusPixels, GlBakeCache& cache);
  static constexpr float kBakeMinRadius = 24;
  // The baked disc of a galaxy material whose quad has a bounding radius of
  // `radiusPixels` on the screen (a 2D map of the quad, bound to texture
  // unit 1 as uDisc with the baked program); 0 when it is drawn live.
  GLuint galaxyMap(const Material& m, float radiusPixels, GlBakeCache& cache);
  static constexpr int kGalaxyMaxMap = 1024;
  // Drops what was baked for this material (its surface or galaxy map, and
  // the program that baked a surface): its body is gone.
  void forget(const Material& m, GlBakeCache& cache);
  // The effect's own uniforms, after the common mesh uniforms are set.
  void setUniforms(GlProgram& p, const Material& m);
  // Whether the effect is lit by the scene's lights.
  static bool lit(const Material& m) { return isPlanet(m); }
  static bool isPlanet(const Material& m);
  static bool isGalaxy(const Material& m);
  // A planet material's surface style (0 rock ... 4 photosphere) and whether
  // it glows on its night side.
  static int styleOf(const Material& m);
  static bool hot(const Material& m);
  static bool mapped(const Material& m, bool textureLoaded);

 private:
  enum class Stage { Live, Bake, Baked };
  // What the bake of a material's surface (galaxy disc) is filed under.
  static std::vector<float> surfaceKey(const Material& m);
  static std::vector<float> galaxyKey(const Material& m);
  static int variantKey(int style, bool mapped, bool hot, Stage stage, bool ringShadow, bool impostor);
  GlProgram* planet(int style, bool mapped, bool hot, Stage stage, std::string& error, bool ringShadow = false,
                    bool impostor = false);
  std::map<int, std::unique_ptr<GlProgram>> planets_;  // null: did not build
  GlProgram galaxy_, galaxyBake_, galaxyBaked_;
};
