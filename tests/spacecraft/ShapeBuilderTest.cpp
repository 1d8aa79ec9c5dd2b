// Model meshes built from shape data: closed parts enclose the volume they
// describe with outward faces (so back faces can be culled), concave
// outlines triangulate to their own area, and bad part data names the part.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/ShapeBuilder.h"

namespace {
constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: positive when every face winds
// counter-clockwise seen from outside.
double volume(const ShapeGeometry& g) {
  double v = 0;
  for (size_t t = 0; t < g.indices.size(); t += 3) {
    const glm::dvec3 a(g.positions[g.indices[t]]), b(g.positions[g.indices[t + 1]]), c(g.positions[g.indices[t + 2]]);
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Every face's winding agrees with the normals of its vertices.
int facesAgainstNormals(const ShapeGeometry& g) {
  int bad = 0;
  for (size_t t = 0; t < g.indices.size(); t += 3) {
    const uint32_t i = g.indices[t], j = g.indices[t + 1], k = g.indices[t + 2];
    const Vector3 f = glm::cross(g.positions[j] - g.positions[i], g.positions[k] - g.positions[i]);
    if (glm::length(f) < 1e-9f) continue;
    if (glm::dot(f, g.normals[i] + g.normals[j] + g.normals[k]) < 0) ++bad;
  }
  return bad;
}

ShapePart lathe(std::vector<Vector2> pts) {
  ShapePart p;
  p.kind = ShapePart::Kind::Lathe;
  p.points = std::move(pts);
  p.segments = 96;
  return p;
}
}  // namespace

TEST(ShapeBuilder, ClosedPartsEncloseTheirVolumeWithOutwardFaces) {
  struct Case {
    const char* name;
    ShapePart part;
    double expected;
  };
  std::vector<Case> cases;
  ShapePart box;
  box.size = {2, 3, 4};
  cases.push_back({"box", box, 24.0});
  cases.push_back({"capped cylinder", lathe({{0, 1}, {2, 1}}), kPi * 2});
  cases.push_back({"profile given tip first", lathe({{3, 0}, {0, 1}}), kPi / 3 * 3});  // cone
  ShapePart sphere;
  sphere.kind = ShapePart::Kind::Sphere;
  sphere.radius = 1;
  sphere.segments = 96;
  cases.push_back({"sphere", sphere, 4.0 / 3 * kPi});
  ShapePart tube;
  tube.kind = ShapePart::Kind::Tube;
  tube.from = {1, 1, 1};
  tube.to = {1, 4, 5};
  tube.radius = 0.5f;
  tube.segments = 96;
  cases.push_back({"tube", tube, kPi * 0.25 * 5});
  ShapePart wing;
  wing.kind = ShapePart::Kind::Extrude;
  wing.points = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};  // an L, clockwise or not
  wing.thickness = 0.5f;
  cases.push_back({"concave extrusion", wing, (4 + 2) * 0.5});
  ShapePart mirrored = wing;
  mirrored.mirror = 'x';
  mirrored.at = {2, 0, 0};
  cases.push_back({"mirrored copy", mirrored, 2 * (4 + 2) * 0.5});
  ShapePart shell = lathe({{0, 2}, {3, 2}});
  shell.wall = 0.5f;
  cases.push_back({"shell", shell, kPi * (4 - 2.25) * 3});
  ShapePart half = shell;
  half.arcStart = -90;
  half.arcEnd = 90;
  cases.push_back({"half shell (fairing half)", half, kPi * (4 - 2.25) * 3 / 2});
  ShapePart copies = box;
  copies.at = {5, 0, 0};
  copies.copies = 4;
  cases.push_back({"four copies about z", copies, 4 * 24.0});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShapeGeometry g = ShapeBuilder::build({c.part});
    ASSERT_FALSE(g.indices.empty());
    EXPECT_NEAR(volume(g), c.expected, 0.01 * c.expected);
    EXPECT_EQ(facesAgainstNormals(g), 0);
    EXPECT_EQ(g.closedIndices, g.indices.size());  // all of it may be culled
  }
}

// A sheet over part of a turn without a wall has no inside to hide it: its
// triangles come after those of the closed parts, at every level of detail,
// so that the renderer draws them from both sides.
TEST(ShapeBuilder, OpenSheetsComeAfterTheClosedParts) {
  ShapePart sheet = lathe({{0, 2}, {3, 2}});
  sheet.arcStart = 0;
  sheet.arcEnd = 180;
  ShapePart box;
  box.size = {1, 1, 1};
  ShapePart nozzle = lathe({{0, 1}, {2, 2}});
  nozzle.wall = 0.1f;
  EXPECT_FALSE(ShapeBuilder::isClosed(sheet));
  EXPECT_TRUE(ShapeBuilder::isClosed(box));
  EXPECT_TRUE(ShapeBuilder::isClosed(nozzle));
  const size_t boxIndices = ShapeBuilder::build({box}).indices.size();
  const size_t nozzleIndices = ShapeBuilder::build({nozzle}).indices.size();
  for (float detail : {1.0f, 0.5f}) {
    SCOPED_TRACE(detail);
    const ShapeGeometry g = ShapeBuilder::build({sheet, box, nozzle}, detail, 0.0f);
    if (detail == 1.0f) {
      EXPECT_EQ(g.closedIndices, boxIndices + nozzleIndices);
    }
    ASSERT_LT(g.closedIndices, g.indices.size());
    for (size_t i = g.closedIndices; i < g.indices.size(); ++i) {
      const Vector3 p = g.positions[g.indices[i]];
      EXPECT_NEAR(std::hypot(p.x, p.y), 2.0f, 1e-4f);  // the sheet's, radius 2
    }
  }
}

TEST(ShapeBuilder, DegeneratePartsAddNothing) {
  ShapePart one = lathe({{0, 1}});
  ShapePart line;
  line.kind = ShapePart::Kind::Extrude;
  line.points = {{0, 0}, {1, 1}, {2, 2}};
  ShapePart zeroTube;
  zeroTube.kind = ShapePart::Kind::Tube;
  zeroTube.from = zeroTube.to = {1, 1, 1};
  EXPECT_TRUE(ShapeBuilder::build({one, line, zeroTube}).indices.empty());
}

// A thin stack's turns are a fraction of its radius on screen: it takes
// fewer steps around than a round model of the same size, but keeps the
// same parts; a round model's steps go with its parts.
TEST(ModelMesh, ThinStacksTakeFewerStepsAroundThanRoundModels) {
  ModelMesh thin, round;
  ShapePart booster;
  booster.kind = ShapePart::Kind::Lathe;
  booster.points = {{0, 0.5f}, {20, 0.5f}, {22, 0}};
  thin.setParts({booster});
  ShapePart ball;
  ball.kind = ShapePart::Kind::Sphere;
  ball.radius = 11;
  round.setParts({ball});
  EXPECT_LT(thin.crossShare(), 0.1f);
  EXPECT_FLOAT_EQ(round.crossShare(), 1.0f);
  for (float pixels : {300.0f, 100.0f, 30.0f, 10.0f}) {
    SCOPED_TRACE(pixels);
    int steps, parts;
    round.detailFor(pixels, steps, parts);
    EXPECT_EQ(steps, ModelMesh::detailFor(pixels));
    EXPECT_EQ(parts, ModelMesh::detailFor(pixels));
    thin.detailFor(pixels, steps, parts);
    EXPECT_EQ(parts, ModelMesh::detailFor(pixels));
    EXPECT_GT(steps, std::min(parts, 2));
    EXPECT_LT(thin.sharedGeometry(steps, parts)->triangleCount(),
              thin.sharedGeometry(parts)->triangleCount() + (parts == 3 ? 1u : 0u));
  }
}

TEST(ModelMesh, ReadsPartsAndNamesTheFaultyPart) {
  SceneLoader loader;
  const char* good = R"({"root": {"name": "M", "components": [{"type": "ModelMesh", "parts": [
      {"lathe": [[0, 1], [2, 1]], "color": [1, 0.5, 0], "specular": 0.5, "arc": [0, 180], "wall": 0.1},
      {"box": [1, 2, 3], "at": [0, 0, 5], "rotation": [0, 90, 0], "scale": 2, "mirror": "x"},
      {"truss": [[0, 0, 0], [0, 0, 10]], "width": 1, "bays": 3, "radius": 0.05}]}]}})";
  std::unique_ptr<Node> n = loader.loadText(good, "test/model.json");
  auto* mm = n->getComponent<ModelMesh>();
  ASSERT_NE(mm, nullptr);
  ASSERT_EQ(mm->parts().size(), 3u);
  EXPECT_FLOAT_EQ(mm->parts()[0].arcEnd, 180);
  EXPECT_EQ(mm->parts()[1].mirror, 'x');
  EXPECT_GT(mm->geometry().triangleCount(), 100u);
  // A copy shares the built geometry.
  std::unique_ptr<Node> copy = n->clone();
  EXPECT_EQ(copy->getComponent<ModelMesh>()->sharedGeometry(), mm->sharedGeometry());
  // Smaller on screen, coarser: every level has fewer triangles than the
  // one before and keeps the model's extent (its large parts).
  for (const auto& [pixels, level] : std::vector<std::pair<float, int>>{{400, 0}, {100, 1}, {30, 2}, {10, 3}, {1, 3}})
    EXPECT_EQ(ModelMesh::detailFor(pixels), level) << pixels;
  for (int d = 1; d < ModelMesh::kDetailLevels; ++d) {
    SCOPED_TRACE(d);
    const ShapeGeometry& finer = *mm->sharedGeometry(d - 1);
    const ShapeGeometry& coarser = *mm->sharedGeometry(d);
    EXPECT_LT(coarser.triangleCount(), finer.triangleCount());
    EXPECT_NEAR(coarser.boundingRadius(), mm->geometry().boundingRadius(), 0.05f * mm->geometry().boundingRadius());
  }

  struct Bad {
    const char* parts;
    const char* message;
  };
  const Bad bad[] = {
      {R"([{"box": [1, 1, 1], "colour": [1, 1, 1]}])", "part 0 \"colour\": unknown key"},
      {R"([{"box": [1, 1, 1]}, {"box": [1, 1, 1], "sphere": 1}])", "part 1: expected exactly one of"},
      {R"([{"lathe": [[0, 1]]}])", "part 0 \"lathe\": expected a list of at least 2 points"},
      {R"([{"box": [1, 1, 1], "color": [2, 0, 0]}])", "part 0 \"color\": expected a colour"},
      {R"([{"extrude": [[0, 0], [1, 0], [0, 1]], "plane": "xx"}])", "part 0 \"plane\""},
      {R"([{"box": [1, 1]}])", "part 0 \"box\": expected [x, y, z]"},
      {R"({"box": [1, 1, 1]})", "expected a list of parts"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.parts);
    const std::string text =
        std::string(R"({"root": {"name": "M", "components": [{"type": "ModelMesh", "parts": )") + b.parts + "}]}}";
    try {
      loader.loadText(text, "test/bad.json");
      ADD_FAILURE() << "no error";
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("test/bad.json: /M: ModelMesh.parts"), std::string::npos) << what;
      EXPECT_NE(what.find(b.message), std::string::npos) << what;
    }
  }
}
