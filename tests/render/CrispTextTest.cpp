// Interface text is drawn from glyphs rasterised at its own pixel size (not
// scaled from one atlas size) at every window size, in the program's own
// screens drawn by the OpenGL backend offscreen. Skips without OpenGL.
#include <gtest/gtest.h>

#include <imgui.h>

#include "MainSceneOffscreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace {
// Every run of every shown text widget below `n`, with its pixel size.
void runSizes(const Node* n, std::vector<std::pair<std::string, float>>& out) {
  if (!n->activeInHierarchy()) return;
  if (const auto* t = n->getComponent<Text>(); t && t->enabled() && !t->text.empty())
    for (const auto& r : t->layoutIn(frameOf(n)).runs)
      if (!r.text.empty()) out.emplace_back(r.text, r.size);
  for (const auto& c : n->children()) runSizes(c.get(), out);
}
}  // namespace

TEST(CrispText, EveryTextIsDrawnFromGlyphsOfItsOwnPixelSize) {
  for (const auto& [w, h] : {std::pair{1280, 720}, {900, 600}, {720, 1280}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    std::string error;
    if (!startMainSceneOffscreen(w, h, error)) GTEST_SKIP() << "no OpenGL offscreen: " << error;
    Engine& e = Engine::get();
    for (int i = 0; i < 3; ++i) e.runFrame();
    std::vector<std::pair<std::string, float>> runs;
    for (const Canvas* c : Canvas::activeCanvases()) runSizes(c->node(), runs);
    ASSERT_GT(runs.size(), 5u) << "the main menu shows its texts";
    for (const auto& [text, size] : runs) {
      ImFont* f = Fonts::fontFor(size);
      ASSERT_NE(f, nullptr);
      EXPECT_NE(f, Fonts::font()) << "\"" << text << "\" at " << size << " px is scaled from the label font";
      EXPECT_EQ(f->FontSize, static_cast<float>(Fonts::pixelSize(size))) << "\"" << text << "\" at " << size;
    }
    Engine::reset();
  }
}

// The atlas is made once for a window's sizes and then kept: a text drawn at
// the labels' own 40 px (20-unit texts in a window 1440 high, 22-unit ones
// 1309 high) is already in it, and must not make it outdated again each
// frame, which rebuilt every glyph at every size on every frame.
TEST(CrispText, TheAtlasIsBuiltOnceForAWindowsSizes) {
  for (const auto& [w, h] : {std::pair{1280, 720}, {2560, 1440}, {1309, 1309}, {1800, 1800}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    std::string error;
    if (!startMainSceneOffscreen(w, h, error)) GTEST_SKIP() << "no OpenGL offscreen: " << error;
    Engine& e = Engine::get();
    for (int i = 0; i < 5; ++i) e.runFrame();
    const int built = Fonts::atlasGeneration();
    for (int i = 0; i < 5; ++i) e.runFrame();
    EXPECT_EQ(Fonts::atlasGeneration(), built);
    Engine::reset();
  }
}
