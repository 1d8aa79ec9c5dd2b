#pragma once
// The fixture of the OpenGL backend's pixel tests: an offscreen backend of
// 640x360 with a fixed time step, and helpers that read and compare frames.
// The tests skip with a message when no OpenGL 3.3 context can be created.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <stb_image_write.h>

#include "platform/render/Effects.h"
#include "platform/render/GeneratedImages.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/core/Engine.h"
#include "platform/gl/GLBackend.h"
#include "platform/gl/GlBake.h"
#include "platform/gl/GlEffects.h"
#include "platform/render/Lines.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/ShapeBuilder.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/ScriptedEvents.h"
#include "platform/widgets/Text.h"

struct Rgb {
  int r, g, b;
};

// How far two frames of the same size are apart.
struct FrameDifference {
  int worst = 0;             // the largest difference of one channel
  double channelMean = 0;    // mean difference over every channel, alpha too
  int pixelsOver8 = 0;       // pixels whose colour differs by more than 8 levels somewhere
  double pixelMean = 0;      // mean over pixels of their largest colour difference
};
inline FrameDifference compareFrames(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  FrameDifference r;
  double channels = 0, pixels = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    int colour = 0;
    for (size_t k = 0; k < 4; ++k) {
      const int d = std::abs(int(a[i + k]) - int(b[i + k]));
      r.worst = std::max(r.worst, d);
      channels += d;
      if (k < 3) colour = std::max(colour, d);
    }
    r.pixelsOver8 += colour > 8;
    pixels += colour;
  }
  const double n = static_cast<double>(a.size() / 4);
  r.channelMean = channels / (4 * n);
  r.pixelMean = pixels / n;
  return r;
}

// Pixels whose red, green and blue add up to more than `level`.
inline int pixelsBrighterThan(const std::vector<unsigned char>& rgba, int level) {
  int count = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) count += rgba[i] + rgba[i + 1] + rgba[i + 2] > level;
  return count;
}

// A PNG whose first row is the top one, as image files store them.
inline bool writeTopDownPng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

class GlPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    GLBackendOptions o;
    o.offscreen = true;
    o.width = 640;
    o.height = 360;
    std::string error;
    auto b = GLBackend::create(o, error);
    if (!b) GTEST_SKIP() << "no OpenGL offscreen: " << error;
    gl = b.get();
    Engine& e = Engine::reset(std::move(b));
    e.setScreenSize(640, 360);
    e.useFixedTimeStep(1.0f / 60.0f);
  }
  void TearDown() override { Engine::reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame();
    ASSERT_TRUE(gl->readPixels(px));
  }
  Rgb at(int x, int y) const {  // bottom-left origin
    x = std::clamp(x, 0, gl->width() - 1);
    y = std::clamp(y, 0, gl->height() - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(gl->width()) + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  Rgb at(const Vector3& screen) const {
    return at(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
  }
  // Count of pixels in a box (bottom-left origin) that pass `pred`.
  template <class P>
  int count(int x0, int y0, int x1, int y1, P pred) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += pred(at(x, y));
    return n;
  }
  Node* ball(const char* name, Vector3 pos, float diameter, Color c, const char* shader = "unlit") {
    Node* n = Engine::get().root()->addChild(name);
    n->setPosition(pos);
    n->setLocalScale(diameter);
    auto* mr = n->addComponent<MeshRenderer>();
    mr->material.color = c;
    mr->material.shader = shader;
    return n;
  }
  // A sphere at the even scale `scale` is found per pixel through a quad;
  // under a scale a hair uneven it is drawn as its mesh. The first frame is
  // left in `quads`, the second in `px`, and the difference returned.
  FrameDifference quadsAgainstMesh(Node* n, float scale, int count, std::vector<unsigned char>& quads) {
    n->setLocalScale(Vector3(scale));
    frames(count);
    quads = px;
    n->setLocalScale(Vector3(scale, scale, scale * 1.0001f));
    frames(count);
    return compareFrames(px, quads);
  }

  GLBackend* gl = nullptr;
  std::vector<unsigned char> px;
};

