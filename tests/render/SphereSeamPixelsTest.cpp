// A globe and its cloud shell found per pixel read their maps' seam without
// a line: a 2x2 block of pixels shares one level of detail, so if its pixels
// disagree on which way the longitude is counted, the block reads the map's
// coarsest level and single pixels down the seam take the map's average.
// Skips without an OpenGL context.
#include "render/GlPixels.h"

class SphereSeam : public GlPixels {
 protected:
  int sum(int x, int y) const {
    const Rgb c = at(x, y);
    return c.r + c.g + c.b;
  }
  // Pixels of the box (bottom-left origin) brighter, by more than `step` in
  // red + green + blue, than the pixels two to their left and two to their
  // right: dots one or two pixels wide (a block's row shares its level).
  int isolatedBright(int x0, int y0, int x1, int y1, int step) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int s = sum(x, y);
        n += s > sum(x - 2, y) + step && s > sum(x + 2, y) + step;
      }
    return n;
  }
};

TEST_F(SphereSeam, GlobeAndCloudsShowNoLineAlongTheirMapsSeam) {
  Node* camNode = Engine::get().root()->addChild("Camera");
  Camera* cam = camNode->addComponent<Camera>();
  camNode->setPosition({0, 0, -9});
  Node* sun = Engine::get().root()->addChild("Sun");
  sun->setPosition({0, 0, -1e9f});  // behind the eye: the whole disc is lit
  sun->addComponent<Light>()->range = 2e9f;
  // Dark everywhere but a bright band on the far side, so the map's average
  // (its coarsest level) is much brighter than the texels about the seam.
  const int w = 128, h = 64;
  std::vector<unsigned char> map(w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char v = (x > w * 3 / 10 && x < w * 7 / 10) ? 255 : 20;
      for (int k = 0; k < 4; ++k) map[(y * w + x) * 4 + k] = k == 3 ? 255 : v;
    }
  // A map file, as the planets' and the clouds' are: mipmapped and wrapped.
  const std::string file = testing::TempDir() + "cosmo_seam_map_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(writePng(file, w, h, map));

  Node* planet = ball("planet", {0, 0, 0}, 4, Color(0.15f, 0.15f, 0.15f, 1), "planet");
  // The maps' seam (local +x) towards the camera, tilted, so that it runs
  // down the disc's middle at a slant as it does on a turned Earth.
  planet->setLocalRotation(glm::quat(glm::radians(Vector3(25, 90, 15))));
  Material& m = planet->getComponent<MeshRenderer>()->material;
  m.params = {0, 2, 0.3f, 0, 1};
  Node* shell = planet->addChild("shell");
  shell->setLocalScale(0.5f);  // the globe's mesh has a radius of a half
  auto* clouds = shell->addComponent<Cloudsphere>();
  clouds->color = Color(1, 1, 1, 0.9f);

  const Vector3 mid = cam->worldToScreenPoint({0, 0, 0});
  const int cx = static_cast<int>(mid.x), cy = static_cast<int>(mid.y);
  struct Case {
    const char* what;
    bool globeMap, clouds;
  } cases[] = {{"globe's map", true, false}, {"clouds' map over a plain globe", false, true}};
  for (const Case& c : cases) {
    m.texture = c.globeMap ? file : "";
    m.shader = c.globeMap ? "planet" : "lit";
    clouds->setEnabled(c.clouds);
    clouds->texture = c.clouds ? file : "";
    frames(2);
    // The middle of the disc, where the seam crosses it.
    const int dots = isolatedBright(cx - 60, cy - 60, cx + 60, cy + 60, 30);
    EXPECT_EQ(dots, 0) << c.what;
    // The seam is in view: the middle shows the dark side of the map.
    const Rgb centre = at(cx, cy);
    EXPECT_LT(centre.r + centre.g + centre.b, 3 * 120) << c.what;
  }
  std::remove(file.c_str());
}
