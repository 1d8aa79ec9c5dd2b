#include "platform/widgets/WidgetDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/core/Engine.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Image.h"
#include "platform/core/Node.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/RichText.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMetrics.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetWalk.h"

std::function<void*(const std::string& path)> textureResolver;

namespace {

ImFont* currentFont() {
  if (ImFont* f = Fonts::font()) return f;
  if (!ImGui::GetCurrentContext()) return nullptr;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (!atlas || atlas->Fonts.Size == 0 || !atlas->IsBuilt()) return nullptr;
  return atlas->Fonts[0];
}

// Widget layout measures with the drawn font whenever there is one.
const bool kMeasureInstalled = [] {
  TextMetrics::setWidthFunction([](std::string_view s, float size) -> float {
    // Measured with the font the text is drawn with: the one made at its size.
    ImFont* f = Fonts::fontFor(size);
    if (!f) f = currentFont();
    if (!f || !f->ContainerAtlas || !f->ContainerAtlas->IsBuilt()) return -1.0f;
    return f->CalcTextSizeA(size, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
  });
  return true;
}();

struct Painter {
  ImDrawList* dl;
  ImFont* font;
  float screenH;

  ImVec2 pt(Vector2 p) const { return ImVec2(p.x, screenH - p.y); }
  ImVec2 topLeft(const Rect& r) const { return ImVec2(r.x, screenH - r.yMax()); }
  ImVec2 bottomRight(const Rect& r) const { return ImVec2(r.xMax(), screenH - r.y); }
  static ImU32 col(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
  }

  void rect(const Rect& r, const Color& c, float rounding = 0) const {
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    dl->AddRectFilled(topLeft(r), bottomRight(r), col(c), rounding);
  }

  void image(const Image& img, const RectFrame& f) const {
    const Color c = img.displayColor();
    if (c.a <= 0 || f.rect.width <= 0 || f.rect.height <= 0) return;
    const float rounding = img.cornerRadius * std::abs(f.scale.y);
    void* tex = (!img.texture.empty() && textureResolver) ? textureResolver(img.texture) : nullptr;
    if (!tex) {
      rect(f.rect, c, rounding);
      return;
    }
    const Rect r = img.drawRect(f.rect);
    // Textures keep GL's order, bottom row first, while the draw list runs
    // from the top of the screen down: v goes from 1 at the top to 0.
    if (rounding > 0)
      dl->AddImageRounded(tex, topLeft(r), bottomRight(r), ImVec2(0, 1), ImVec2(1, 0), col(c), rounding);
    else
      dl->AddImage(tex, topLeft(r), bottomRight(r), ImVec2(0, 1), ImVec2(1, 0), col(c));
  }

  void runs(const TextLayout& l, const Color& tint) const {
    if (!font) return;
    for (const auto& r : l.runs) {
      const Color c = r.color * tint;
      if (c.a <= 0 || r.text.empty()) continue;
      // Glyphs made at this size, placed on whole pixels, are drawn one texel
      // to a pixel: crisp at every window size.
      ImFont* f = Fonts::fontFor(r.size);
      if (!f) f = font;
      const ImVec2 p = pt(r.topLeft);
      dl->AddText(f, f == font ? r.size : f->FontSize, ImVec2(std::round(p.x), std::round(p.y)), col(c),
                  r.text.data(), r.text.data() + r.text.size());
    }
  }

  void text(const Text& t, const RectFrame& f) const {
    if (t.text.empty()) return;
    runs(t.layoutIn(f), t.tint());
  }

  void slider(const Slider& s, const Rect& r) const {
    const Slider::Geometry g = Slider::geometry(r);
    const Color tint = s.currentTint();
    const float half = std::max(1.0f, r.height * 0.15f);
    const float hx = g.left + (g.right - g.left) * s.normalizedValue();
    rect(Rect{g.left, g.centerY - half, g.right - g.left, 2 * half}, s.backgroundColor * tint, half);
    rect(Rect{g.left, g.centerY - half, hx - g.left, 2 * half}, s.fillColor * tint, half);
    if (g.handleRadius > 0)
      dl->AddCircleFilled(pt(Vector2(hx, g.centerY)), g.handleRadius, col(s.handleColor * tint));
  }

  void toggle(const Toggle& t, const Rect& r) const {
    if (!t.checkmark.empty() || !t.showBox) return;
    const float side = std::min(r.width, r.height) * 0.7f;
    const float inset = (std::min(r.width, r.height) - side) * 0.5f;
    const Rect box{r.x + inset, r.center().y - side * 0.5f, side, side};
    const Color tint = t.currentTint();
    rect(box, t.boxColor * tint, side * 0.15f);
    if (t.isOn()) {
      const float in = side * 0.25f;
      rect(Rect{box.x + in, box.y + in, side - 2 * in, side - 2 * in}, t.checkColor * tint, side * 0.1f);
    }
  }

  void dropdown(const Dropdown& d, const RectFrame& f) const {
    if (!d.captionText.empty()) return;
    const Rect& r = f.rect;
    const Color tint = d.currentTint();
    TextStyle st;
    st.fontSize = d.fontSize > 0 ? static_cast<float>(d.fontSize) * std::abs(f.scale.y) : r.height * 0.5f;
    st.color = d.textColor;
    st.alignment = TextAnchor::MiddleLeft;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    const float pad = r.height * 0.3f;
    runs(layoutText(d.captionString(), st, Rect{r.x + pad, r.y, r.width - pad - r.height, r.height}), tint);
    // The arrow: pointing down while closed, up while open.
    const Vector2 c(r.xMax() - r.height * 0.5f, r.center().y);
    const float a = r.height * 0.15f;
    const float dir = d.isExpanded() ? 1.0f : -1.0f;
    dl->AddTriangleFilled(pt(c + Vector2(-a, -dir * a * 0.5f)), pt(c + Vector2(a, -dir * a * 0.5f)),
                          pt(c + Vector2(0, dir * a * 0.7f)), col(d.textColor * tint));
  }

  void node(const Node& n, const RectFrame& f) const {
    for (const auto& c : n.components()) {
      if (!c->enabled()) continue;
      const Component* comp = c.get();
      if (const auto* img = dynamic_cast<const Image*>(comp))
        image(*img, f);
      else if (const auto* t = dynamic_cast<const Text*>(comp))
        text(*t, f);
      else if (const auto* s = dynamic_cast<const Slider*>(comp))
        slider(*s, f.rect);
      else if (const auto* tg = dynamic_cast<const Toggle*>(comp))
        toggle(*tg, f.rect);
      else if (const auto* d = dynamic_cast<const Dropdown*>(comp))
        dropdown(*d, f);
    }
  }

  void canvas(const Node* root) const {
    walkLaidOut(
        root, [this](const Node& n, const RectFrame& f, const Rect&) { node(n, f); },
        [this](const Rect& clip) { dl->PushClipRect(topLeft(clip), bottomRight(clip), true); },
        [this] { dl->PopClipRect(); });
  }
};

// The pixel sizes the texts of one node are drawn at, laid out as the painter does.
void reportSizes(const Node& n, const RectFrame& f) {
  for (const auto& c : n.components()) {
    if (!c->enabled()) continue;
    if (const auto* t = dynamic_cast<const Text*>(c.get())) {
      if (t->text.empty()) continue;
      for (const auto& r : t->layoutIn(f).runs) Fonts::useSize(r.size);
    } else if (const auto* d = dynamic_cast<const Dropdown*>(c.get())) {
      if (d->captionText.empty())
        Fonts::useSize(d->fontSize > 0 ? static_cast<float>(d->fontSize) * std::abs(f.scale.y) : f.rect.height * 0.5f);
    }
  }
}

void visitStrings(const Node* n, const std::function<void(const std::string&)>& visit) {
  for (const auto& c : n->components()) {
    if (const auto* t = dynamic_cast<const Text*>(c.get())) {
      if (!t->text.empty()) visit(t->richText ? RichText::plainText(t->text) : t->text);
    } else if (const auto* d = dynamic_cast<const Dropdown*>(c.get())) {
      for (const auto& o : d->options) visit(o);
    }
  }
  for (const auto& ch : n->children()) visitStrings(ch.get(), visit);
}

// Text layouts are cached; a different font or a rebuilt atlas (new glyphs)
// changes the widths under them.
void noticeFontChanges(ImFont* font) {
  static ImFont* lastFont = nullptr;
  static int lastGlyphs = -1;
  static ImTextureID lastTexture = nullptr;
  static int lastBuild = -1;
  const int glyphs = font ? font->Glyphs.Size : -1;
  const ImTextureID tex = (font && font->ContainerAtlas) ? font->ContainerAtlas->TexID : nullptr;
  const int build = Fonts::atlasGeneration();
  if (font == lastFont && glyphs == lastGlyphs && tex == lastTexture && build == lastBuild) return;
  lastFont = font;
  lastGlyphs = glyphs;
  lastTexture = tex;
  lastBuild = build;
  TextMetrics::invalidate();
}

}  // namespace

void drawWidgets(Engine& engine, ImDrawList* drawList) {
  if (!drawList) return;
  (void)kMeasureInstalled;
  ImFont* font = currentFont();
  noticeFontChanges(font);
  const Painter p{drawList, font, static_cast<float>(engine.screenHeight())};
  for (const Canvas* c : Canvas::activeCanvases()) p.canvas(c->node());
}

void forEachWidgetString(Engine&, const std::function<void(const std::string&)>& visit) {
  Fonts::beginSizes();
  for (const Canvas* c : Canvas::activeCanvases()) {
    visitStrings(c->node(), visit);
    walkLaidOut(c->node(), [](const Node& n, const RectFrame& f, const Rect&) { reportSizes(n, f); });
  }
  Fonts::endSizes();
}
