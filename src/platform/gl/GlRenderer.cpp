#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <functional>
#include <unordered_set>

#include "platform/gl/GlRendererFrame.h"
#include "platform/render/GroundView.h"
#include "platform/render/Effects.h"
#include "platform/core/Engine.h"
#include "platform/render/Lines.h"
#include "platform/render/Mesh.h"
#include "platform/render/ModelMesh.h"
#include "platform/core/Node.h"

using namespace glrender;

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (!ready_) return;
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(3, m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [k, l] : lines_) {
    glDeleteVertexArrays(1, &l.vao);
    glDeleteBuffers(1, &l.vbo);
  }
  const auto drop = [](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(3, m.vbo);
    glDeleteBuffers(1, &m.ebo);
  };
  for (auto& [k, m] : skyBandMeshes_) drop(m);
  for (auto& [k, m] : ringBandMeshes_) drop(m);
  for (auto& [k, t] : ringStrips_) glDeleteTextures(1, &t.id);
  for (auto& [k, s] : skyStars_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
  }
  for (auto& [k, s] : starfields_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
  }
  glDeleteVertexArrays(1, &bbVao_);
  glDeleteBuffers(1, &bbVbo_);
}

bool GlRenderer::init(std::string& error) {
  struct P {
    GlProgram* p;
    const char* name;
    const char* defines = "";
  } progs[] = {{&lit_, "lit"},         {&unlit_, "unlit"},       {&sky_, "sky"},       {&atmosphere_, "atmosphere"}, {&atmosphereQuad_, "atmosphere-quad", "#define IMPOSTOR\n"},
               {&clouds_, "clouds"},   {&cloudsMapped_, "clouds", "#define HAS_TEX\n"},
               {&cloudsQuad_, "clouds-quad", "#define IMPOSTOR\n"},
               {&cloudsMappedQuad_, "clouds-quad", "#define IMPOSTOR\n#define HAS_TEX\n"},
               {&ringShadow_, "ringshadow"},         {&thruster_, "thruster"},
               {&line_, "line"},       {&billboard_, "billboard"}, {&stars_, "stars"},
               {&skyBaked_, "sky", "#define BAKED\n"}, {&skyBake_, "sky-bake", "#define BAKE\n"},
               {&skyBandBaked_, "sky", "#define BAKED\n#define NO_STARS\n"}, {&skyStarBake_, "sky-star-bake"},
               {&skyStarsProgram_, "sky-stars"}};
  // Built when first drawn with (see GlProgram::prepare); buildPrograms()
  // builds them all at once.
  for (auto& p : progs) p.p->prepare(p.name, p.defines);
  programs_.clear();
  for (auto& p : progs) programs_.push_back(p.p);
  for (int mapped = 0; mapped < 2; ++mapped)
    for (int shadow = 0; shadow < 2; ++shadow)
      for (int unlit = 0; unlit < 2; ++unlit) {
        GlProgram& p = rings_[mapped][shadow][unlit];
        p.prepare("ring", std::string(mapped ? "#define HAS_TEX\n" : "") + (shadow ? "#define PLANET_SHADOW\n" : "") +
                              (unlit ? "#define UNLIT_FACE\n" : ""));
        programs_.push_back(&p);
      }
  GLfloat pointSizes[2] = {1, 1};
  glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
  maxPointSize_ = pointSizes[1];
  if (!effects_.init(error)) return false;
  if (!models_.init(error)) return false;
  glGenVertexArrays(1, &bbVao_);
  glGenBuffers(1, &bbVbo_);
  glBindVertexArray(bbVao_);
  glBindBuffer(GL_ARRAY_BUFFER, bbVbo_);
  const GLsizei stride = sizeof(BbVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BbVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BbVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BbVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BbVertex, style)));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

bool GlRenderer::buildPrograms(std::string& error) {
  for (GlProgram* p : programs_)
    if (!p->ensureBuilt(error)) return false;
  return effects_.buildPrograms(error) && models_.buildPrograms(error) && ground_.buildProgram(error);
}

GlRenderer::GpuMesh& GlRenderer::mesh(MeshShape shape, int segments, float inner) {
  if (shape == MeshShape::Box || shape == MeshShape::Quad) segments = 0;
  const int innerKey = shape == MeshShape::Ring ? static_cast<int>(std::lround(inner * 1000)) : 0;
  const auto key = std::make_tuple(static_cast<int>(shape), segments, innerKey);
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  return meshes_.emplace(key, upload(Meshes::make(shape, std::max(segments, 3), inner))).first->second;
}

GlRenderer::GpuMesh GlRenderer::upload(const MeshData& d) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(3, g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.positions.size() * sizeof(Vector3)), d.positions.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.normals.size() * sizeof(Vector3)), d.normals.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo[2]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.uvs.size() * sizeof(Vector2)), d.uvs.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &g.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(d.indices.size());
  glBindVertexArray(0);
  return g;
}

void GlRenderer::drawMesh(const GpuMesh& m) {
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::render(Engine& engine, int width, int height) {
  labels_.clear();
  bakes_.nextFrame();
  for (auto& [k, g] : lines_) g.seen = false;
  for (auto& [k, g] : starfields_) g.seen = false;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  const std::vector<Camera*> cams = Camera::activeCameras(engine.root());
  // The first camera usually clears the whole screen itself; clearing it here
  // as well would cost a full-screen pass for nothing.
  const bool firstClearsAll = !cams.empty() && cams.front()->clearScreen &&
                              cams.front()->viewport == Vector4(0, 0, 1, 1);
  if (!firstClearsAll) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* cam : cams) drawCamera(engine, *cam, width, height);
  glDisable(GL_SCISSOR_TEST);
  // Buffers of lines and fields that are gone (their owners deleted them).
  const std::unordered_set<const VectorLine*> live(VectorLine::all().begin(), VectorLine::all().end());
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (!live.count(it->first)) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = starfields_.begin(); it != starfields_.end();) {
    if (!it->second.seen) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      it = starfields_.erase(it);
    } else {
      ++it;
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

namespace {
// Every component on nodes active in the hierarchy whose layer the camera sees.
void collect(Node* n, const Camera& cam, const std::function<void(Component*)>& f) {
  if (!n->activeSelf()) return;
  if (cam.seesLayer(n->layer))
    for (auto& c : n->components())
      if (c->enabled()) f(c.get());
  for (auto& ch : n->children()) collect(ch.get(), cam, f);
}
}  // namespace

void GlRenderer::drawCamera(Engine& engine, Camera& cam, int width, int height) {
  Frame f;
  f.cam = &cam;
  const Vector4 vp = cam.viewport;
  const int x = static_cast<int>(std::lround(vp.x * static_cast<float>(width)));
  const int y = static_cast<int>(std::lround(vp.y * static_cast<float>(height)));
  const int w = std::max(1, static_cast<int>(std::lround(vp.z * static_cast<float>(width))));
  const int h = std::max(1, static_cast<int>(std::lround(vp.w * static_cast<float>(height))));
  f.viewport = {static_cast<float>(w), static_cast<float>(h)};
  f.origin = {static_cast<float>(x), static_cast<float>(y)};
  const Quaternion q = cam.node()->rotation();
  f.eye = glm::dvec3(cam.node()->position());
  f.view = glm::mat4_cast(glm::conjugate(glm::dquat(q))) * glm::translate(glm::dmat4(1.0), -f.eye);
  f.proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), static_cast<float>(w) / static_cast<float>(h),
                                 cam.nearClip, cam.farClip);
  f.logC = static_cast<float>(1.0 / std::log2(static_cast<double>(cam.farClip) + 1.0));

  std::vector<Light*> lights;
  engine.root()->getComponentsInChildren<Light>(lights, false);
  // A light lights only what the cameras that see its layer draw: the close-up
  // planet behind the menu has a star of its own, and the universe's Sun, in
  // range of it on the frame the universe is first placed, burnt its upper
  // half white (and the close-up's star would light the universe likewise).
  for (Light* l : lights)
    if (l->enabled() && cam.seesLayer(l->node()->layer))
      f.lights.push_back({l, glm::dvec3(l->node()->position()), Vector3(l->color) * l->intensity,
                          static_cast<double>(l->range), l->intensity});

  // Near a body's ground its exact sphere is drawn per pixel (GlGround), and
  // casts its shadow: the star below the horizon lights nothing standing there.
  std::vector<GroundView*> grounds;
  {
    std::vector<GroundView*> all;
    engine.root()->getComponentsInChildren<GroundView>(all, false);
    for (GroundView* g : all)
      if (g->enabled() && g->node()->activeInHierarchy() && cam.seesLayer(g->node()->layer) &&
          GlGround::near(f.eye, *g, kGroundReach)) {
        grounds.push_back(g);
        const double r = static_cast<double>(g->radius) * std::fabs(static_cast<double>(g->node()->lossyScale().x));
        f.occluders.emplace_back(glm::dvec3(g->node()->position()), r);
        f.ambient = glm::max(f.ambient, 1.2f * Vector3(g->nightLight.r, g->nightLight.g, g->nightLight.b));
      }
  }

  glEnable(GL_SCISSOR_TEST);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  if (cam.clearScreen) {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  std::vector<Deferred> later;
  std::vector<std::function<void()>> background, opaque;
  // Whether every background is the procedural sky, whose programs leave
  // the depth to the rasteriser (see below).
  bool skyOnly = true;
  // Ring shadows in view: a planet globe that one falls on darkens itself in
  // its own program and takes it; the others are drawn as a shell over their
  // sphere. (A deque: the draws keep pointers to its elements.)
  std::deque<ShadowCast> shadows;
  std::vector<std::function<void()>> shells;
  auto takeShadow = [&shadows](const Vector3& center, float radius) -> ShadowCast* {
    for (ShadowCast& s : shadows)
      if (!s.taken && glm::length(s.center - center) <= 1e-3f * s.radius &&
          std::fabs(s.radius - radius) <= 1e-3f * s.radius) {
        s.taken = true;
        return &s;
      }
    return nullptr;
  };
  int order = 0;
  auto defer = [&](const Vector3& at, std::function<void()> fn, bool billboardsOnly = false) {
    later.push_back({f.distance(at), order++, std::move(fn), billboardsOnly});
  };
  const float pixelScale = f.proj[1][1] * f.viewport.y * 0.5f;

  auto meshUniforms = [&](GlProgram& p, const Matrix4& model) {
    const Matrix4 mv = f.modelView(model);
    setMat4(p.loc("uMV"), mv);
    setMat4(p.loc("uP"), f.proj);
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(mv)));
    glUniformMatrix3fv(p.loc("uNormalMat"), 1, GL_FALSE, glm::value_ptr(nm));
    glUniform1f(p.loc("uLogC"), f.logC);
  };

  collect(engine.root(), cam, [&](Component* c) {
    Node* n = c->node();
    if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
      const Vector3 pos = n->position();
      if (!cam.sphereInView(pos, mr->boundingRadius() * maxAbs(n->lossyScale()))) return;
      const Material& m = mr->material;
      const float radiusPixels =
          mr->boundingRadius() * maxAbs(n->lossyScale()) /
          std::max(1e-30f, cam.worldUnitsPerPixel(static_cast<float>(f.distance(pos))));
      // Nothing lies under the first background of a camera that clears to black.
      const bool overBlack = m.shader == "background" && background.empty() && cam.clearScreen &&
                             std::max({cam.clearColor.r, cam.clearColor.g, cam.clearColor.b}) <= 0.0f;
      const bool blended = m.shader == "additive" || m.shader == "transparent" || m.color.a < 0.999f;
      // An opaque planet globe may carry a ring's shadow in its own program.
      const bool mayShade = !blended && mr->shape == MeshShape::Sphere && GlEffects::isPlanet(m);
      auto drawIt = [this, &f, mr, n, meshUniforms, pos, radiusPixels, overBlack, mayShade, &takeShadow]() {
        const Material& mat = mr->material;
        // Loaded first: a map that is merely not loaded yet must not pass for
        // a missing one (the first frame would show, and bake, the pattern).
        // A planet's map keeps the mip levels its disc can read (see
        // getForSphere); other textures are kept whole.
        const GLuint map = GlEffects::isPlanet(mat) ? textures_.getForSphere(mat.texture, radiusPixels)
                                                    : textures_.get(mat.texture);
        const bool loaded = textures_.loaded(mat.texture);
        const GLuint surface = effects_.surfaceMap(mat, loaded, radiusPixels, bakes_);
        const GLuint disc = surface ? 0 : effects_.galaxyMap(mat, radiusPixels, bakes_);
        // The unit sphere mesh has radius 0.5.
        const float globe = 0.5f * maxAbs(n->lossyScale());
        ShadowCast* shadow = mayShade ? takeShadow(pos, globe) : nullptr;
        // A globe seen from outside is found per pixel through a quad around
        // its outline: its thousands of small triangles cost the software
        // rasteriser more than their pixels. Near it, or under an uneven
        // scale, the mesh.
        const bool quad = mayShade && roundScale(*n) && shellQuad(f, pos, globe);
        GlProgram* fx = effects_.programFor(mat, loaded, surface != 0 || disc != 0, shadow != nullptr, quad);
        if (shadow && !fx) shadow->taken = false;  // no program: the shell draws it
        const bool lit = mat.shader == "lit" || GlEffects::lit(mat);  // background: unlit, drawn first
        // A background with parameters and no texture is the procedural sky.
        const bool sky = mat.shader == "background" && mat.texture.empty() && !mat.params.empty();
        const GLuint band = sky ? skyBand(mat.params.size() > 1 ? mat.params[1] : 0.0f) : 0;
        if (sky && drawSkyInParts(f, *mr, band, overBlack)) return;
        GlProgram& chosen = fx ? *fx : lit ? lit_ : sky ? (band ? skyBaked_ : sky_) : unlit_;
        // What the program reads; `withShadow`: the ring's shadow as well.
        const auto setUp = [&](GlProgram& p, bool withShadow) {
          p.use();
          if (disc) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, disc);
            glUniform1i(p.loc("uDisc"), 1);
          }
          if (surface || band) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_CUBE_MAP, surface ? surface : band);
            glUniform1i(p.loc(surface ? "uSurface" : "uBandMap"), 1);
          }
          if (quad && fx) {
            shellQuadUniforms(p, f, n->localToWorldMatrix(), pos, globe, mr->segments);
          } else {
            meshUniforms(p, n->localToWorldMatrix());
          }
          setColor(p.loc("uColor"), mat.color);
          setColor(p.loc("uEmission"), mat.emission);
          glUniform1i(p.loc("uTex"), 0);
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, map);
          if (fx) effects_.setUniforms(p, mat);
          if (shadow && withShadow) setRingShadow(p, f, *shadow);
          if (sky) {
            glUniform1f(p.loc("uBand"), mat.params.size() > 0 ? mat.params[0] : 1.0f);
            glUniform1f(p.loc("uSeed"), mat.params.size() > 1 ? mat.params[1] : 0.0f);
          }
          if (lit) {
            setLights(p, f, pos);
            const bool flat = mr->shape == MeshShape::Quad || mr->shape == MeshShape::Disc || mr->shape == MeshShape::Ring;
            glUniform1i(p.loc("uTwoSided"), flat);
          }
        };
        setUp(chosen, fx != nullptr);
        if (quad && fx) {
          // The quad's winding follows its corners, not the globe's faces.
          glDisable(GL_CULL_FACE);
          glBindVertexArray(bbVao_);
          // Only the part of the screen the ring's shadow may reach is drawn
          // by the program that looks for it, the rest by the one without. A
          // small disc is drawn whole by the program with the shadow: finding
          // the shadow's reach (2304 cells of its disc) costs more than its
          // pixels, and the plain variant is then not even built.
          constexpr float kReachWorthPixels = 24.0f;
          GlProgram* plain = shadow && radiusPixels >= kReachWorthPixels
                                 ? effects_.programFor(mat, loaded, surface != 0 || disc != 0, false, true)
                                 : nullptr;
          int box[4] = {0, 0, 0, 0};
          const ShadowReach reach = plain ? ringShadowReach(f, *shadow, box) : ShadowReach::Everywhere;
          if (reach == ShadowReach::Everywhere) {
            glDrawArrays(GL_TRIANGLES, 0, shellQuadVertices_);
            return;
          }
          GLint scissorWas[4];
          glGetIntegerv(GL_SCISSOR_BOX, scissorWas);
          const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
          glEnable(GL_SCISSOR_TEST);
          const int vx = static_cast<int>(f.origin.x), vy = static_cast<int>(f.origin.y);
          const int vw = static_cast<int>(f.viewport.x), vh = static_cast<int>(f.viewport.y);
          const auto drawIn = [&](int x0, int y0, int x1, int y1) {  // pixels x0 <= x < x1
            x0 = std::max(x0, vx), y0 = std::max(y0, vy), x1 = std::min(x1, vx + vw), y1 = std::min(y1, vy + vh);
            if (x1 <= x0 || y1 <= y0) return;
            glScissor(x0, y0, x1 - x0, y1 - y0);
            glDrawArrays(GL_TRIANGLES, 0, shellQuadVertices_);
          };
          if (reach == ShadowReach::Box) drawIn(box[0], box[1], box[2], box[3]);
          setUp(*plain, false);
          glBindVertexArray(bbVao_);
          if (reach == ShadowReach::Box) {
            drawIn(vx, vy, vx + vw, box[1]);            // below
            drawIn(vx, box[3], vx + vw, vy + vh);       // above
            drawIn(vx, box[1], box[0], box[3]);         // left
            drawIn(box[2], box[1], vx + vw, box[3]);    // right
          } else {
            drawIn(vx, vy, vx + vw, vy + vh);
          }
          glScissor(scissorWas[0], scissorWas[1], scissorWas[2], scissorWas[3]);
          if (!scissorOn) glDisable(GL_SCISSOR_TEST);
          return;
        }
        drawMesh(mesh(mr->shape, mr->segments, mr->innerRadius));
      };
      if (m.shader == "background") {
        skyOnly = skyOnly && m.texture.empty() && !m.params.empty();
        background.push_back(drawIt);
      } else if (!blended) {
        const bool closed = mr->shape == MeshShape::Sphere || mr->shape == MeshShape::Cylinder ||
                            mr->shape == MeshShape::Cone || mr->shape == MeshShape::Box;
        if (closed) {
          // A closed opaque shape never shows its far side: culling it halves
          // the pixels its (often costly) surface program shades.
          opaque.push_back([drawIt, n] {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // Outward faces wind clockwise on screen with the left-handed
            // view; a mirroring scale turns them.
            glFrontFace(glm::determinant(glm::mat3(n->localToWorldMatrix())) < 0 ? GL_CCW : GL_CW);
            drawIt();
            glDisable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
          });
        } else {
          opaque.push_back(drawIt);
        }
      } else {
        const bool add = m.shader == "additive";
        defer(pos, [drawIt, add] {
          glBlendFunc(GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
          drawIt();
        });
      }
    } else if (auto* sp = dynamic_cast<Sprite*>(c)) {
      const Vector3 pos = n->position();
      const Vector3 s = n->lossyScale() * sp->scale;
      const Vector3 v = f.toView(pos);
      if (v.z <= cam.nearClip) return;
      defer(pos, [this, &f, sp, v, s] {
        std::vector<BbVertex> bb;
        quad(bb, v, 0.5f * std::fabs(s.x), 0.5f * std::fabs(s.y), sp->rotation, sp->color, 0, 0);
        drawBillboards(f, bb, sp->texture.empty() ? 0 : textures_.get(sp->texture), sp->additive);
      }, true);
    } else if (auto* lf = dynamic_cast<LensFlare*>(c)) {
      const Vector3 pos = n->position();
      const Vector3 v = f.toView(pos);
      if (v.z <= cam.nearClip || lf->brightness <= 0) return;
      const float r = lf->brightness * 0.08f * static_cast<float>(f.distance(pos));
      defer(pos, [this, &f, lf, v, r] {
        std::vector<BbVertex> bb;
        // Drawn slightly in front of the body so its own surface does not hide it.
        const Vector3 front = v * 0.98f;
        quad(bb, front, r * 0.98f, r * 0.98f, 0, lf->color, 1, 0);
        drawBillboards(f, bb, 0, true);
      }, true);
    } else if (auto* tl = dynamic_cast<TextLabel*>(c)) {
      if (tl->text.empty() || !(tl->fade > 0)) return;
      const Vector3 pos = n->position();
      const Vector3 sp = cam.worldToScreenPoint(pos);
      if (sp.z <= cam.nearClip) return;
      const float px = tl->worldLineHeight() / cam.worldUnitsPerPixel(sp.z);
      if (!(px >= 1.0f) || px > 4000.0f) return;
      labels_.push_back({tl->text, Vector2(sp.x, static_cast<float>(height) - sp.y), px, tl->color, tl->anchor});
      defer(pos, [this, &f, tl, pos] { drawLabel(f, *tl, f.toView(pos)); }, true);
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
      if (ps->particles().empty()) return;
      defer(n->position(), [this, &f, ps, n] {
        std::vector<BbVertex> bb;
        const float half = 0.5f * ps->startSize * maxAbs(n->lossyScale());
        for (const auto& p : ps->particles()) {
          const Vector3 v = f.toView(ps->worldPosition(p));
          if (v.z <= f.cam->nearClip) continue;
          Color col = ps->startColor;
          col.a *= 1.0f - p.age / std::max(1e-6f, ps->lifetime);
          quad(bb, v, half, half, 0, col, 4, 0);
        }
        drawBillboards(f, bb, 0, ps->additive);
      }, true);
    } else if (auto* mm = dynamic_cast<ModelMesh*>(c)) {
      const Vector3 pos = n->position();
      const Matrix4 model = n->localToWorldMatrix();
      if (std::fabs(glm::determinant(glm::mat3(model))) < 1e-30f) return;  // scaled to nothing
      const float radius = mm->boundingRadius() * maxAbs(n->lossyScale());
      if (!cam.sphereInView(pos, radius)) return;
      // Models smaller than a pixel are not drawn; small ones coarser.
      const float depth = f.toView(pos).z;
      const float pixels = depth > 0 ? radius / cam.worldUnitsPerPixel(depth) : 1e9f;
      if (pixels < 0.5f) return;
      opaque.push_back([this, &f, mm, model, meshUniforms, pos, pixels] {
        GlProgram& p = models_.modelProgram(static_cast<int>(lightsReaching(f, pos).size()));
        p.use();
        meshUniforms(p, model);
        setLights(p, f, pos);
        int steps, parts;
        mm->detailFor(pixels, steps, parts);
        models_.drawModel(p, mm->sharedGeometry(steps, parts), glm::determinant(glm::mat3(model)) < 0);
      });
    } else if (auto* th = dynamic_cast<Thruster*>(c)) {
      if (th->throttle() <= 0) return;
      const Vector3 pos = n->position();
      const float scale = maxAbs(n->lossyScale());
      if (!(scale > 0) || !cam.sphereInView(pos, th->length * scale)) return;
      const float time = static_cast<float>(engine.time());
      defer(pos, [this, &f, th, n, meshUniforms, pos, scale, time] {
        const float len = std::max(th->length * (0.4f + 0.6f * th->throttle()), 1e-6f);
        // The envelope runs along +z from the nozzle; the exhaust leaves along -z.
        const Matrix4 model = n->localToWorldMatrix() * glm::rotate(Matrix4(1.0f), glm::pi<float>(), Vector3(1, 0, 0)) *
                              glm::scale(Matrix4(1.0f), Vector3(th->radius, th->radius, len));
        GlProgram& p = models_.flameProgram();
        p.use();
        meshUniforms(p, model);
        glBlendFunc(GL_ONE, GL_ONE);
        models_.drawFlame(*th, time);
        // A glow at the nozzle keeps a burning engine visible when the flame
        // itself is smaller than a pixel.
        const Vector3 v = f.toView(pos);
        if (v.z > f.cam->nearClip) {
          const float minHalf = 1.5f * f.cam->worldUnitsPerPixel(v.z);
          const float half = std::max(th->radius * scale * 2.2f, minHalf);
          std::vector<BbVertex> bb;
          quad(bb, v, half, half, 0, GlModels::nozzleColor(*th), 0, 0);
          drawBillboards(f, bb, 0, true);
        }
      });
    } else if (auto* at = dynamic_cast<Atmosphere*>(c)) {
      const Vector3 pos = n->position();
      const float rad = (1 + at->height) * maxAbs(n->lossyScale());
      if (!cam.sphereInView(pos, rad)) return;
      defer(pos, [this, &f, at, n, pos, rad, meshUniforms] {
        // Towards the middle of the disc the glow, (1 - |n.v|)^2.5 times the
        // colour, the brightness and at most 1.5 of light, stays below the
        // half level an 8-bit frame rounds away: those pixels add nothing.
        // |n.v| = sqrt(1 - s^2) where s is the sine of the ray's angle from the
        // centre over that of the outline, so rays within s0 are left out.
        const float peak = std::max({std::fabs(at->color.r), std::fabs(at->color.g), std::fabs(at->color.b)}) *
                           std::fabs(at->brightness) * 1.5f;
        double hole = 0.0;
        if (peak > 0.0f) {
          const double t0 = std::pow(0.4 / 255.0 / peak, 0.4);
          // Against the program's sphere, a hair smaller than `rad`.
          if (t0 < 1.0) hole = std::sqrt(1.0 - (1.0 - t0) * (1.0 - t0)) * facetsMidway(64);
        }
        const bool quad = roundScale(*n) && shellQuad(f, pos, rad, hole);
        GlProgram& p = quad ? atmosphereQuad_ : atmosphere_;
        p.use();
        const Matrix4 model = n->localToWorldMatrix() * glm::scale(Matrix4(1.0f), Vector3(2 * (1 + at->height)));
        if (quad) {
          shellQuadUniforms(p, f, model, pos, rad);
        } else {
          meshUniforms(p, model);
        }
        setColor(p.loc("uColor"), at->color);
        glUniform1f(p.loc("uBrightness"), at->brightness);
        // Seen from outside the shell, its glow beside the globe fades out.
        const bool outside = glm::length(glm::dvec3(pos) - f.eye) > rad;
        glUniform1f(p.loc("uSurface"), outside ? 1.0f / (1.0f + at->height) : 0.0f);
        bool selfLit = false;
        if (!at->lights.empty()) {
          setLights(p, lightsOf(f, at->lights), pos);
        } else {
          setLights(p, f, pos);
          selfLit = f.lights.empty();
        }
        glUniform1i(p.loc("uSelfLit"), selfLit);
        glBlendFunc(GL_ONE, GL_ONE);
        if (quad) {
          glBindVertexArray(bbVao_);
          glDrawArrays(GL_TRIANGLES, 0, shellQuadVertices_);
        } else {
          drawOuterShell();
        }
      });
    } else if (auto* cl = dynamic_cast<Cloudsphere*>(c)) {
      const Vector3 pos = n->position();
      if (!cam.sphereInView(pos, cl->radius * maxAbs(n->lossyScale()))) return;
      defer(pos, [this, &f, cl, n, pos, meshUniforms] {
        const float rad = cl->radius * maxAbs(n->lossyScale());
        const bool quad = roundScale(*n) && shellQuad(f, pos, rad);
        GlProgram& cp = quad ? (cl->texture.empty() ? cloudsQuad_ : cloudsMappedQuad_)
                             : (cl->texture.empty() ? clouds_ : cloudsMapped_);
        cp.use();
        const Matrix4 model = n->localToWorldMatrix() * glm::scale(Matrix4(1.0f), Vector3(2 * cl->radius));
        if (quad) {
          shellQuadUniforms(cp, f, model, pos, rad);
        } else {
          meshUniforms(cp, model);
        }
        setColor(cp.loc("uColor"), cl->color);
        glUniform1i(cp.loc("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_.get(cl->texture));
        // Black-to-white span of the brightness gradient.
        float lo = 0, hi = 1;
        for (const auto& k : cl->lightingBrightness.colorKeys) {
          const float lum = std::max({k.color.r, k.color.g, k.color.b});
          if (lum < 0.01f) lo = std::max(lo, k.time);
          if (lum > 0.99f) hi = std::min(hi, std::max(k.time, lo + 1e-3f));
        }
        glUniform1f(cp.loc("uGradLow"), lo >= hi ? 0.0f : lo);
        glUniform1f(cp.loc("uGradHigh"), hi);
        setLights(cp, lightsOf(f, cl->lights), pos);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (quad) {
          glBindVertexArray(bbVao_);
          glDrawArrays(GL_TRIANGLES, 0, shellQuadVertices_);
        } else {
          drawOuterShell();
        }
      });
    } else if (auto* rg = dynamic_cast<Ring*>(c)) {
      const Vector3 pos = n->position();
      if (!cam.sphereInView(pos, rg->outerRadius * maxAbs(n->lossyScale()))) return;
      defer(pos, [this, &f, rg, n, pos, meshUniforms] {
        const Matrix4 model = n->localToWorldMatrix() *
                              glm::rotate(Matrix4(1.0f), glm::half_pi<float>(), Vector3(1, 0, 0)) *
                              glm::scale(Matrix4(1.0f), Vector3(2 * rg->outerRadius));
        const Frame only = lightsOf(f, rg->lights);
        // The ring is authored around a planet of radius 1 at its centre.
        const Vector3 pc = f.toView(pos);
        const float planetRadius = maxAbs(n->lossyScale());
        const float inner = std::clamp(rg->innerRadius / std::max(1e-6f, rg->outerRadius), 0.0f, 0.999f);
        // The procedural bands or the map, in the planet's shadow or not:
        // one program each, so that the pixels the shadow cannot reach do
        // not look for it.
        const auto setUp = [&](GlProgram& rp) {
          rp.use();
          meshUniforms(rp, model);
          setColor(rp.loc("uColor"), rg->color);
          if (!rg->texture.empty()) {
            const GLuint strip = ringStrip(rg->texture);
            glUniform1i(rp.loc("uTex"), 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_1D, strip);
          }
          setLights(rp, only, pos);
          glUniform3f(rp.loc("uPlanetCenter"), pc.x, pc.y, pc.z);
          glUniform1f(rp.loc("uPlanetRadius"), planetRadius);
          glUniform1f(rp.loc("uInner"), inner);
          // A strip's alpha is the square root of tau over its scale; bands
          // without one have their colour's alpha as cover (1 - e^-tau).
          glUniform1f(rp.loc("uTau"), !rg->texture.empty() ? kRingStripTau * rg->color.a
                                                           : -std::log(std::max(1.0f - rg->color.a, 1e-4f)));
          glUniform1f(rp.loc("uRoundness"), ringRoundness(rg->segments));
        };
        const std::vector<bool> shaded = bandInPlanetShadow(*rg, inner, only, pos, planetRadius);
        // The eye sees the face the light falls on, or the other one.
        const std::vector<const LightInfo*> ringLights = lightsReaching(only, pos);
        const glm::dvec3 axis(n->up());
        const bool unlitFace = !ringLights.empty() && glm::dot(f.eye - glm::dvec3(pos), axis) *
                                                              glm::dot(ringLights.front()->world - glm::dvec3(pos), axis) <
                                                          0.0;
        // One sheet for both faces (they cover the same pixels); the shader
        // gives what the ring scatters premultiplied, over what shows through.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const GpuMesh& band = ringBandMesh(inner, rg->segments);
        glBindVertexArray(band.vao);
        GlProgram* current = nullptr;
        for (int i = 0; i < kRingBandSides;) {
          int j = i + 1;
          while (j < kRingBandSides && shaded[static_cast<size_t>(j)] == shaded[static_cast<size_t>(i)]) ++j;
          GlProgram& rp = rings_[rg->texture.empty() ? 0 : 1][shaded[static_cast<size_t>(i)] ? 1 : 0][unlitFace ? 1 : 0];
          if (&rp != current) setUp(rp);
          current = &rp;
          glBindVertexArray(band.vao);
          glDrawElements(GL_TRIANGLES, 6 * (j - i), GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(static_cast<uintptr_t>(6 * i) * sizeof(uint32_t)));
          i = j;
        }
      });
    } else if (auto* rs = dynamic_cast<RingShadow*>(c)) {
      if (!rs->ring) rs->recompute();
      Ring* rg = rs->ring;
      if (!rg || !rg->node() || !rg->node()->activeInHierarchy() || !rg->enabled()) return;
      const Vector3 pos = n->position();
      const float radius = rs->planetRadius * maxAbs(n->lossyScale());
      const float rad = radius * 1.002f;
      if (!cam.sphereInView(pos, rad)) return;
      ShadowCast* sc = &shadows.emplace_back(ShadowCast{rs, rg, pos, radius, false});
      // Over the opaque globe, before anything blended: the ring in front of
      // it and the glow around it are not in the shadow.
      shells.push_back([this, &f, sc, pos, rad, meshUniforms] {
        if (sc->taken) return;  // its globe drew it
        ringShadow_.use();
        const Matrix4 model = glm::translate(Matrix4(1.0f), pos) * glm::scale(Matrix4(1.0f), Vector3(2 * rad));
        meshUniforms(ringShadow_, model);
        setRingShadow(ringShadow_, f, *sc);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawOuterShell();
      });
    } else if (auto* co = dynamic_cast<Corona*>(c)) {
      const Vector3 pos = n->position();
      const Vector3 v = f.toView(pos);
      const float r = co->size * maxAbs(n->lossyScale());
      if (v.z + r <= cam.nearClip) return;
      defer(pos, [this, &f, co, v, r] {
        std::vector<BbVertex> bb;
        Color col = co->color * co->densityGradient.evaluate(0.0f);
        quad(bb, v, r, r, 0, col, 2, 1.0f / std::max(1.0f, co->size));
        drawBillboards(f, bb, 0, true);
      }, true);
    } else if (auto* pr = dynamic_cast<Prominence*>(c)) {
      const Vector3 pos = n->position();
      const Vector3 v = f.toView(pos);
      const float r = pr->size * maxAbs(n->lossyScale());
      if (v.z + r <= cam.nearClip) return;
      defer(pos, [this, &f, pr, v, r] {
        std::vector<BbVertex> bb;
        Color col = pr->color;
        col = Color(Vector3(col) * pr->brightness, col.a);
        quad(bb, v, r, r, 0, col, 3, 1.0f / std::max(1.0f, pr->size));
        drawBillboards(f, bb, 0, true);
      }, true);
    } else if (auto* sf = dynamic_cast<Starfield*>(c)) {
      if (sf->stars().empty()) return;
      const Vector3 pos = n->position();
      defer(pos, [this, &f, sf, n, pixelScale] {
        GpuStars& g = starfields_[sf];
        g.seen = true;
        if (!g.vao || g.version != sf->version()) {
          if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
          }
          std::vector<float> data;
          data.reserve(sf->stars().size() * 8);
          for (const auto& s : sf->stars())
            data.insert(data.end(), {s.position.x, s.position.y, s.position.z, s.size, s.color.r, s.color.g,
                                     s.color.b, s.color.a});
          glBindVertexArray(g.vao);
          glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
          glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                       GL_STATIC_DRAW);
          glEnableVertexAttribArray(0);
          glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
          glEnableVertexAttribArray(1);
          glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
          glEnableVertexAttribArray(2);
          glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
          g.count = static_cast<GLsizei>(sf->stars().size());
          g.version = sf->version();
        }
        stars_.use();
        setMat4(stars_.loc("uMV"), f.modelView(n->localToWorldMatrix()));
        setMat4(stars_.loc("uP"), f.proj);
        glUniform1f(stars_.loc("uLogC"), f.logC);
        glUniform1f(stars_.loc("uSizeScale"), maxAbs(n->lossyScale()));
        glUniform1f(stars_.loc("uPixelScale"), pixelScale);
        glUniform4f(stars_.loc("uTint"), 1, 1, 1, 1);
        glEnable(GL_PROGRAM_POINT_SIZE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBindVertexArray(g.vao);
        glDrawArrays(GL_POINTS, 0, g.count);
      });
    }
  });

  // The sky behind everything: blended over the clear colour, leaving the
  // depth buffer to what comes after. Opaque bodies replace whatever lies
  // under them, so the sky may as well come after them, only where they left
  // the cleared depth: the rasteriser then skips its pixels behind a planet
  // before shading them (a planet filling a quarter of the screen hides
  // nearly half of the galactic band there). That needs the sky's programs
  // not to write their own depth, as the procedural sky's do not; other
  // backgrounds keep going first.
  const auto drawBackground = [&](bool afterOpaque) {
    if (background.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (afterOpaque) {
      // At the far end of the depth range, where the buffer was cleared.
      glDepthRange(1.0, 1.0);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    for (auto& d : background) d();
    glDepthRange(0.0, 1.0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  };
  if (!skyOnly) drawBackground(false);
  for (auto& d : opaque) d();
  if (skyOnly) drawBackground(true);
  for (GroundView* g : grounds) drawGround(f, *g);
  if (!shells.empty()) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (auto& d : shells) d();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // 3D lines over the opaque bodies (hidden behind them), under the glows.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  drawLines(f);

  std::stable_sort(later.begin(), later.end(), [](const Deferred& a, const Deferred& b) {
    return a.distance > b.distance;
  });
  // Within one draw the driver keeps the order of the triangles, so gathering
  // quads that follow one another changes nothing of the blending; anything
  // else drawn in between first draws what was gathered.
  gatherBillboards_ = true;
  for (Deferred& d : later) {
    if (!d.billboardsOnly) flushBillboards(f);
    d.draw();
  }
  flushBillboards(f);
  gatherBillboards_ = false;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::release(const Node& subtree) {
  std::vector<MeshRenderer*> going;
  subtree.getComponentsInChildren<MeshRenderer>(going);
  if (going.empty()) return;
  // Maps read by meshes that stay (the universe's own copy of a body shown
  // close up, say) are kept: dropping them would mean decoding the file again
  // on their next frame.
  const Node* root = &subtree;
  while (root->parent()) root = root->parent();
  std::vector<MeshRenderer*> all;
  root->getComponentsInChildren<MeshRenderer>(all);
  const std::unordered_set<const MeshRenderer*> leaving(going.begin(), going.end());
  std::unordered_set<std::string> kept;
  for (const MeshRenderer* mr : all)
    if (!leaving.count(mr)) kept.insert(mr->material.texture);
  for (const MeshRenderer* mr : going) {
    const Material& m = mr->material;
    effects_.forget(m, bakes_);
    if (m.texture.empty() || kept.count(m.texture)) continue;
    textures_.drop(m.texture);
    if (auto it = ringStrips_.find(m.texture); it != ringStrips_.end()) {
      glDeleteTextures(1, &it->second.id);
      ringStrips_.erase(it);
    }
  }
}
