// Pixel tests of the procedural sky: drawn in parts or per pixel, and
// behind everything.
#include "render/GlPixels.h"

namespace {

// The procedural sky drawn as its band's strip and its stars' list shows the
// same stars, at the same pixels, as the sphere computed per pixel.
TEST_F(GlPixels, SkyFromItsStarListMatchesTheSkyComputedPerPixel) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  camNode->setRotation(glm::quat(glm::radians(Vector3(20, 35, 0))));
  Node* sky = ball("sky", {0, 0, 0}, 1e6f, Color(1, 1, 1, 1), "background");
  sky->getComponent<MeshRenderer>()->segments = 64;
  Material& m = sky->getComponent<MeshRenderer>()->material;
  struct Case {
    const char* what;
    float band, fov;
    Color clear;
    int worst;  // the band is baked in one and computed in the other
  } cases[] = {{"stars", 0, 60, Color(0, 0, 0, 1), 2},
               {"stars through a telescope", 0, 4, Color(0, 0, 0, 1), 2},
               {"stars and band", 1, 60, Color(0, 0, 0, 1), 8},
               {"over a grey screen", 1, 60, Color(0.3f, 0.3f, 0.3f, 1), 8}};
  for (const Case& c : cases) {
    m.params = {c.band, 7};
    cam->fieldOfView = c.fov;
    cam->clearColor = c.clear;
    GlBake::setEnabled(true);
    frames(1);
    const std::vector<unsigned char> parts = px;
    GlBake::setEnabled(false);
    frames(1);
    GlBake::setEnabled(true);
    const FrameDifference d = compareFrames(px, parts);
    int lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += px[i] > 60;
    EXPECT_GT(lit, 3) << c.what << ": no stars to compare";
    EXPECT_LE(d.worst, c.worst) << c.what;
    EXPECT_LT(d.channelMean, 0.05) << c.what;
  }
}

// The procedural sky is drawn after the opaque bodies, where they left the
// cleared depth: it must still lie behind everything, opaque bodies nearer
// and farther than its sphere as well as what is blended over it, whether it
// is drawn in parts or per pixel.
TEST_F(GlPixels, ProceduralSkyStaysBehindOpaqueAndShowsThroughBlendedBodies) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  cam->nearClip = 0.01f;
  cam->farClip = 1e30f;
  // Looking along the band (the sky sphere's equator), made bright.
  Node* sky = ball("sky", {0, 0, 0}, 1e6f, Color(1, 1, 1, 1), "background");
  sky->getComponent<MeshRenderer>()->material.params = {40, 7};
  ball("near", {-0.2f, 0, 1}, 0.2f, Colors::red);                          // in front of the sky sphere
  ball("far", {0.2f * 1e9f, 0, 1e9f}, 0.2e9f, Colors::green);              // far beyond it
  ball("glass", {0, 0, 1}, 0.2f, Color(0, 0, 1, 0.5f), "transparent");    // blended over the sky
  for (const bool baked : {true, false}) {
    GlBake::setEnabled(baked);
    sky->setActive(true);
    frames(1);
    const Rgb band = at(cam->worldToScreenPoint({0, 0.06f, 1}));
    const Rgb nearPx = at(cam->worldToScreenPoint({-0.2f, 0, 1}));
    const Rgb farPx = at(cam->worldToScreenPoint({0.2f, 0, 1}));
    const Rgb glass = at(cam->worldToScreenPoint({0, 0, 1}));
    sky->setActive(false);
    frames(1);
    const Rgb glassAlone = at(cam->worldToScreenPoint({0, 0, 1}));
    EXPECT_GT(band.r + band.g, 60) << "baked " << baked << ": the band is not bright enough to test";
    EXPECT_EQ(nearPx.r, 255) << baked;
    EXPECT_EQ(nearPx.g + nearPx.b, 0) << baked;
    EXPECT_EQ(farPx.r + farPx.b, 0) << baked;
    EXPECT_GT(farPx.g, 200) << baked;
    // The band shows through the glass, which still tints it blue.
    EXPECT_GT(glass.r + glass.g, glassAlone.r + glassAlone.g + 30) << baked;
    EXPECT_GE(glass.b, glassAlone.b) << baked;
  }
  GlBake::setEnabled(true);
}

// The galaxy seen from outside is baked into a map of its quad; it must look
// as it does computed per pixel, face-on and tilted, and a new seed is a new
}  // namespace
