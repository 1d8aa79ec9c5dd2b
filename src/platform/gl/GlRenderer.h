#pragma once
// Draws the scene of the engine with OpenGL 3.3 core into the bound
// framebuffer: for each active camera in depth order, opaque meshes, 3D lines,
// then glows and transparent effects back to front; afterwards screen-space
// lines. Text labels are glyph quads from the widget font atlas, at their
// depth among the glows.
#include <epoxy/gl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/gl/GlBake.h"
#include "platform/gl/GlEffects.h"
#include "platform/gl/GlGround.h"
#include "platform/gl/GlModels.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlTexture.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Render.h"

class Engine;
class Node;
class VectorLine;
class Starfield;
class GroundView;

// One label drawn this frame (where it appears in the widget pass's
// coordinates: pixels, origin top-left), for glyph bookkeeping and tests.
struct LabelDraw {
  std::string text;
  Vector2 anchorPoint;  // where the anchor of the text sits
  float pixelHeight;    // of a line
  Color color;
  TextAnchor anchor;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  bool init(std::string& error);
  // Compiles and links every program the renderer may draw with (each is
  // otherwise built when first used); false with the first failure's log.
  bool buildPrograms(std::string& error);
  // Draws the cameras into the bound framebuffer of size width x height.
  void render(Engine& engine, int width, int height);
  // Screen-space lines, over everything (the backend calls it after the widgets,
  // as the sliders drawn with lines sit on top of the interface).
  void drawScreenLines(int width, int height);
  const std::vector<LabelDraw>& labels() const { return labels_; }
  GlTextureCache& textures() { return textures_; }
  // Frees what was made to draw the meshes under `subtree` alone (see
  // Backend::release): their baked maps, and the maps and ring strips of
  // texture files that no mesh elsewhere in the scene reads.
  void release(const Node& subtree);
  // What the caches hold, to see that released things are gone.
  size_t bakedMaps() const { return bakes_.count(); }
  size_t textureCount() const { return textures_.count(); }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo[3] = {0, 0, 0}, ebo = 0;
    GLsizei count = 0;
  };
  struct GpuLine {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    bool seen = false;
  };
  struct GpuStars {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    bool seen = false;
  };
  struct BbVertex {
    Vector3 pos;
    Vector2 uv;
    Color color;
    Vector2 style;
  };
  struct Deferred {
    double distance;
    int order;  // ties: later first-drawn
    std::function<void()> draw;
    bool billboardsOnly = false;  // draws through drawBillboards alone
  };
  struct LightInfo;
  struct Frame;  // per camera state
  // A ring's shadow in view this frame and the sphere it falls on (world).
  struct ShadowCast {
    RingShadow* shadow;
    Ring* ring;
    Vector3 center;
    float radius;
    bool taken;  // drawn by the sphere's own program
  };

  // The sky's stars as a list, baked once per pattern seed.
  struct SkyStars {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    bool ok = false;
  };

  GpuMesh& mesh(MeshShape shape, int segments, float inner);
  GpuMesh upload(const MeshData& d);
  // The part of the sky sphere its galactic band can light: within `reachY`
  // (sine of the latitude) of its equator.
  GpuMesh& skyBandMesh(int segments, float reachY);
  // A ring's band as few large triangles around it, in the xy plane with
  // radius 0.5 outside; its shader cuts the exact annulus per pixel (inner
  // edge `inner` of the outer, both met halfway into the facets of a mesh of
  // `segments`, whose outline the ring keeps: radii times `roundness`).
  GpuMesh& ringBandMesh(float inner, int segments);
  static float ringRoundness(int segments);
  // Which quads of a ring's band the planet's shadow may reach (the planet
  // of `planetRadius` at `centre`, world), by the first light of `f` that
  // reaches it.
  std::vector<bool> bandInPlanetShadow(const Ring& rg, float inner, const Frame& f, const Vector3& centre,
                                       float planetRadius) const;
  static constexpr int kRingBandSides = 32;
  // The optical depth of a ring strip's alpha 1 (alpha is sqrt(tau / this):
  // 8 bits keep the thin C ring's depths to a few percent and the B ring's
  // opaque core). The strip's maker writes it so.
  static constexpr float kRingStripTau = 5.0f;
  // The ring's programs: [with a strip][looking for the planet's shadow][the
  // eye on the unlit face]. The eye and the light are each on one side of
  // the ring's plane for the whole ring, so each face's lighting is a
  // program of its own.
  GlProgram rings_[2][2][2];
  // A ring's map (a radial strip read along its middle row) as a 1D texture:
  // each level holds what the strip's level gives at v = 0.5, so it samples
  // the same colours with half the texels and none of the second axis.
  GLuint ringStrip(const std::string& path);
  const SkyStars& skyStars(float seed);
  // The procedural sky as its band's strip and its stars' list, when that
  // leaves the same picture as the whole sphere; false: not drawn.
  bool drawSkyInParts(const Frame& f, const MeshRenderer& mr, GLuint band, bool overBlack);
  void drawMesh(const GpuMesh& m);
  void drawCamera(Engine& engine, Camera& cam, int width, int height);
  void setLights(GlProgram& p, const Frame& f, const Vector3& worldPos);
  // Lights of `f` that reach `worldPos`, the strongest first, then the nearest.
  std::vector<const LightInfo*> lightsReaching(const Frame& f, const Vector3& worldPos) const;
  // The uniforms of RING_SHADOW_FRAG for `s`, its map on texture unit 2.
  void setRingShadow(GlProgram& p, const Frame& f, const ShadowCast& s);
  // Where on the screen a ring's shadow may darken its sphere: nowhere, in
  // `box` (framebuffer pixels x0, y0, x1, y1, ends excluded), or anywhere.
  enum class ShadowReach { Nowhere, Box, Everywhere };
  ShadowReach ringShadowReach(const Frame& f, const ShadowCast& s, int box[4]) const;
  // Lights of `f` limited to `only` (all of them when `only` is empty).
  Frame lightsOf(const Frame& f, const std::vector<Light*>& only) const;
  // The near half of a unit sphere (outward faces), as shells around a body draw.
  void drawOuterShell();
  // Uploads a quad (view space, into the billboard buffer) around the outline
  // of a sphere, for the shells that find their sphere per pixel; false when
  // the eye is too near it for that.
  // `hole`: rays closer to the centre than this sine of the sphere's angular
  // radius are left out (the quad becomes a ring; 0: none). The vertex count
  // is left in shellQuadVertices_.
  bool shellQuad(const Frame& f, const Vector3& centerWorld, float radius, double hole = 0.0);
  int shellQuadVertices_ = 18;  // an octagon as a fan; 48 as a ring
  // The radius, as a share of the mesh's, of the sphere met halfway into the
  // facets of a mesh of `segments` around (they lie inside it by up to
  // 1 - cos(pi/segments)): drawn per pixel, that sphere keeps the mesh's outline.
  static float facetsMidway(int segments);
  // Their sphere (centre, radius, the directions of the shell's own space).
  // `segments`: the mesh's around the equator, whose outline the sphere keeps.
  void shellQuadUniforms(GlProgram& p, const Frame& f, const Matrix4& model, const Vector3& centerWorld, float radius,
                         int segments = 64);
  // Spheres only stay spheres under an even scale.
  static bool roundScale(const Node& n);
  // The sky's galactic band for a pattern seed, baked into a cube map.
  GLuint skyBand(float seed);
  void drawLines(const Frame& f);
  // Within this many radii of a GroundView's surface the eye sees its ground
  // and sky drawn per pixel (see GlGround).
  static constexpr double kGroundReach = 0.05;
  // The ground, horizon and sky of `g`, with the engine glows near it.
  void drawGround(const Frame& f, const GroundView& g);
  void uploadLine(VectorLine* line, GpuLine& g);
  // Camera-facing quads in view space. While the blended bodies are drawn in
  // their order (`gatherBillboards_`), quads that follow one another with
  // the same map and blending are gathered and go to the driver as one draw:
  // a view at the Earth has some sixty, mostly far bodies' flares a few
  // pixels wide, and each draw costs the software rasteriser its state checks
  // and set-up whatever it covers. `flushBillboards` draws what is gathered.
  void drawBillboards(const Frame& f, const std::vector<BbVertex>& v, GLuint tex, bool additive);
  void flushBillboards(const Frame& f);
  // One draw of `v`, now.
  void issueBillboards(const Frame& f, const std::vector<BbVertex>& v, GLuint tex, bool additive);
  void drawLabel(const Frame& f, const TextLabel& label, const Vector3& centerView);
  void quad(std::vector<BbVertex>& out, const Vector3& centerView, float hx, float hy, float rotDeg,
            const Color& c, float style, float inner) const;

  GlProgram lit_, unlit_, sky_, atmosphere_, clouds_, cloudsMapped_, ringShadow_, thruster_, line_, billboard_, stars_;
  std::map<std::tuple<int, int, int>, GpuMesh> meshes_;
  std::unordered_map<const VectorLine*, GpuLine> lines_;
  std::unordered_map<const Starfield*, GpuStars> starfields_;
  GLuint bbVao_ = 0, bbVbo_ = 0;
  bool gatherBillboards_ = false;
  std::vector<BbVertex> bbGathered_;
  GLuint bbGatheredTex_ = 0;
  bool bbGatheredAdditive_ = false;
  GlEffects effects_;
  GlGround ground_;
  // Baked planet surfaces and sky bands (a few MB each).
  GlBakeCache bakes_{48u << 20};
  GlProgram atmosphereQuad_, cloudsQuad_, cloudsMappedQuad_;
  GlProgram skyBaked_, skyBake_, skyBandBaked_, skyStarBake_, skyStarsProgram_;
  std::map<int, GpuMesh> skyBandMeshes_;
  std::map<std::pair<int, int>, GpuMesh> ringBandMeshes_;
  struct RingStrip {
    GLuint id = 0;
    GLuint source = 0;      // the strip's 2D texture it was made from
    uint64_t version = 0;   // of a generated strip
  };
  std::map<std::string, RingStrip> ringStrips_;  // by thousandths of the inner edge, segments
  std::map<float, SkyStars> skyStars_;
  float maxPointSize_ = 1;
  GlModels models_;
  GlTextureCache textures_;
  std::vector<LabelDraw> labels_;
  std::vector<unsigned char> segScratch_;
  std::vector<GlProgram*> programs_;  // the renderer's own, for buildPrograms()
  bool ready_ = false;
};
