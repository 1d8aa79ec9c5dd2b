// Camera-facing quads, vector lines and text labels.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/GlRendererFrame.h"
#include "platform/widgets/Fonts.h"
#include "platform/render/Lines.h"
#include "platform/render/Effects.h"
#include "platform/core/Node.h"

using namespace glrender;

void GlRenderer::quad(std::vector<BbVertex>& out, const Vector3& c, float hx, float hy, float rotDeg,
                      const Color& color, float style, float inner) const {
  const float a = glm::radians(rotDeg), ca = std::cos(a), sa = std::sin(a);
  const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  BbVertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vector2 k = corners[i];
    const Vector2 r(k.x * hx * ca - k.y * hy * sa, k.x * hx * sa + k.y * hy * ca);
    v[i] = {c + Vector3(r, 0.0f), Vector2(k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f), color, Vector2(style, inner)};
  }
  out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlRenderer::drawBillboards(const Frame& f, const std::vector<BbVertex>& v, GLuint tex, bool additive) {
  if (v.empty()) return;
  if (!gatherBillboards_) {
    issueBillboards(f, v, tex, additive);
    return;
  }
  if (!bbGathered_.empty() && (tex != bbGatheredTex_ || additive != bbGatheredAdditive_)) flushBillboards(f);
  bbGathered_.insert(bbGathered_.end(), v.begin(), v.end());
  bbGatheredTex_ = tex;
  bbGatheredAdditive_ = additive;
}

void GlRenderer::flushBillboards(const Frame& f) {
  if (bbGathered_.empty()) return;
  issueBillboards(f, bbGathered_, bbGatheredTex_, bbGatheredAdditive_);
  bbGathered_.clear();
}

void GlRenderer::issueBillboards(const Frame& f, const std::vector<BbVertex>& v, GLuint tex, bool additive) {
  billboard_.use();
  setMat4(billboard_.loc("uP"), f.proj);
  glUniform1f(billboard_.loc("uLogC"), f.logC);
  glUniform1i(billboard_.loc("uHasTex"), tex != 0);
  glUniform1i(billboard_.loc("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_.white());
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(bbVao_);
  glBindBuffer(GL_ARRAY_BUFFER, bbVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BbVertex)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

// ---------------------------------------------------------------- lines

namespace {
struct LineSegment {  // one instance
  Vector3 a, b;
  Color color;
};
}  // namespace

void GlRenderer::uploadLine(VectorLine* line, GpuLine& g) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const GLsizei stride = sizeof(LineSegment);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineSegment, a)));
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineSegment, b)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineSegment, color)));
    glVertexAttribDivisor(2, 1);
  }
  const auto& pts = line->drawnPoints();
  const auto& cols = line->drawnColors();
  const bool discrete = line->lineType == LineType::Discrete;
  const size_t segs = cols.size();
  segScratch_.clear();
  segScratch_.reserve(segs * sizeof(LineSegment));
  for (size_t s = 0; s < segs; ++s) {
    const size_t i0 = discrete ? 2 * s : s, i1 = i0 + 1;
    if (i1 >= pts.size()) break;
    const LineSegment seg{pts[i0], pts[i1], cols[s]};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&seg);
    segScratch_.insert(segScratch_.end(), bytes, bytes + sizeof seg);
  }
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(segScratch_.size()), segScratch_.data(), GL_DYNAMIC_DRAW);
  g.count = static_cast<GLsizei>(segScratch_.size() / sizeof(LineSegment));
  g.version = line->drawVersion();
}

void GlRenderer::drawLines(const Frame& f) {
  line_.use();
  setMat4(line_.loc("uP"), f.proj);
  glUniform2f(line_.loc("uViewport"), f.viewport.x, f.viewport.y);
  glUniform1f(line_.loc("uNear"), f.cam->nearClip);
  glUniform1f(line_.loc("uLogC"), f.logC);
  glUniform1i(line_.loc("uScreen"), 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (VectorLine* l : VectorLine::all()) {
    if (!l->visible() || l->screenSpace || !f.cam->seesLayer(l->layer)) continue;
    GpuLine& g = lines_[l];
    g.seen = true;
    if (g.version != l->drawVersion()) uploadLine(l, g);
    if (!g.count) continue;
    const Matrix4 model = l->drawTransform ? l->drawTransform->localToWorldMatrix() : Matrix4(1.0f);
    setMat4(line_.loc("uMV"), f.modelView(model));
    glUniform1f(line_.loc("uWidth"), std::max(1.0f, l->lineWidth));
    glBindVertexArray(g.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, g.count);
  }
}

void GlRenderer::drawScreenLines(int width, int height) {
  bool any = false;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  for (VectorLine* l : VectorLine::all()) {
    if (!l->visible() || !l->screenSpace) continue;
    if (!any) {
      any = true;
      glViewport(0, 0, width, height);
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      line_.use();
      glUniform2f(line_.loc("uViewport"), static_cast<float>(width), static_cast<float>(height));
      glUniform1i(line_.loc("uScreen"), 1);
    }
    GpuLine& g = lines_[l];
    g.seen = true;
    if (g.version != l->drawVersion()) uploadLine(l, g);
    if (!g.count) continue;
    glUniform1f(line_.loc("uWidth"), std::max(1.0f, l->lineWidth));
    glBindVertexArray(g.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, g.count);
  }
  if (any) {
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

// ---------------------------------------------------------------- labels

// A label is a camera-facing block of glyph quads at the label's depth, so
// bodies in front of it hide it; the glyphs come from the widget font atlas.
void GlRenderer::drawLabel(const Frame& f, const TextLabel& label, const Vector3& centerView) {
  ImFont* font = Fonts::font();
  if (!font || !font->ContainerAtlas) return;
  const GLuint tex = static_cast<GLuint>(reinterpret_cast<intptr_t>(font->ContainerAtlas->TexID));
  if (!tex) return;
  const float lineHeight = label.worldLineHeight();
  const float unit = lineHeight / font->FontSize;  // world units per atlas pixel
  const char* text = label.text.c_str();
  const ImVec2 size = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text);
  const int a = static_cast<int>(label.anchor);
  // Top-left corner of the block in atlas pixels from the anchor point (y down).
  const float left = -size.x * 0.5f * static_cast<float>(a % 3);
  const float top = -size.y * 0.5f * static_cast<float>(a / 3);
  std::vector<BbVertex> bb;
  float penX = left, penY = top;
  Color color = label.color;
  color.a *= std::clamp(label.fade, 0.0f, 1.0f);
  const std::vector<uint32_t> cps = Fonts::decodeUtf8(label.text);
  for (uint32_t cp : cps) {
    if (cp == '\n') {
      penX = left;
      penY += font->FontSize;
      continue;
    }
    if (cp > 0xffff) continue;
    const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(cp));
    if (!g) continue;
    if (g->Visible) {
      const float x0 = (penX + g->X0) * unit, x1 = (penX + g->X1) * unit;
      const float y0 = -(penY + g->Y0) * unit, y1 = -(penY + g->Y1) * unit;  // view y is up
      const Vector3 c = centerView;
      const BbVertex v[4] = {{c + Vector3(x0, y1, 0), {g->U0, g->V1}, color, {0, 0}},
                             {c + Vector3(x1, y1, 0), {g->U1, g->V1}, color, {0, 0}},
                             {c + Vector3(x1, y0, 0), {g->U1, g->V0}, color, {0, 0}},
                             {c + Vector3(x0, y0, 0), {g->U0, g->V0}, color, {0, 0}}};
      bb.insert(bb.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
    penX += g->AdvanceX;
  }
  drawBillboards(f, bb, tex, false);
}
