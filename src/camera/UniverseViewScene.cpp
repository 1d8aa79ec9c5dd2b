#include "camera/UniverseViewScene.h"

#include <algorithm>
#include <cctype>

#include "camera/SpaceCamera.h"
#include "platform/widgets/LabelPlacement.h"
#include "camera/UniverseViewDriver.h"
#include "platform/core/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "platform/core/SceneLoader.h"
#include "universe/Constants.h"
#include "universe/SpaceObject.h"
#include "universe/TimeManager.h"
#include "universe/Universe.h"
#include "universe/UniverseScene.h"

std::unique_ptr<Node> buildUniverseViewScene(const UniverseViewOptions& options) {
  SceneLoader loader(options.dataDir);
  return assembleUniverseView(loader.loadFile(options.file), options);
}

std::unique_ptr<Node> assembleUniverseView(std::unique_ptr<Node> relativisticSpace,
                                           const UniverseViewOptions& options) {
  auto root = std::make_unique<Node>("Universe View");
  Engine::SuppressAwake quiet;  // the engine wakes the finished scene

  Node* managers = root->addChild("Managers");
  managers->addComponent<TimeManager>();
  auto* driver = managers->addComponent<UniverseViewDriver>();
  driver->startTarget = options.target;
  driver->startDistance = options.distance;
  driver->startAltitude = options.altitude;
  driver->startAzimuth = options.azimuth;
  driver->startOnDaySide = options.daySide;
  driver->startAzimuthOnDaySide = options.dayAzimuthOnly;
  if (options.date) {
    driver->useStartDate = true;
    driver->startDate = *options.date;
  }

  root->adoptChild(std::move(relativisticSpace));

  Node* cameraNode = root->addChild("Main Camera");
  auto* camera = cameraNode->addComponent<Camera>();
  camera->fieldOfView = Constants::FOV;
  cameraNode->addComponent<SpaceCamera>();
  cameraNode->addComponent<LabelPlacement>();
  auto* music = cameraNode->addComponent<AudioSource>();
  music->loop = true;
  for (const char* name : {"Direction Arrow", "Artificial Horizon", "Spaceship Controls Camera", "Cockpit"})
    cameraNode->addChild(name)->setActive(false);
  return root;
}

// ---------------------------------------------------------------- names

namespace {
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Levenshtein distance over bytes (Chinese names compare per UTF-8 byte,
// which still ranks near spellings first).
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}
}  // namespace

SpaceObject* findBodyByName(const std::string& name) {
  const std::string wanted = lower(name);
  SpaceObject* found = nullptr;
  forEachBody([&](SpaceObject* o) {
    if (found || !o || !o->node()) return;
    if (lower(o->englishName()) == wanted || o->displayName() == name) found = o;
  });
  return found;
}

std::vector<std::string> bodyNames() {
  std::vector<std::string> names;
  forEachBody([&](SpaceObject* o) {
    if (!o || !o->node()) return;
    names.push_back(o->englishName());
    const std::string shown = o->displayName();
    if (shown != names.back()) names.push_back(shown);
  });
  return names;
}

std::vector<std::string> closeBodyNames(const std::string& name, const std::vector<std::string>& names, size_t max) {
  const std::string wanted = lower(name);
  std::vector<std::pair<size_t, std::string>> scored;
  for (const std::string& candidate : names) {
    const std::string c = lower(candidate);
    const bool prefix = !wanted.empty() && (c.rfind(wanted, 0) == 0 || wanted.rfind(c, 0) == 0);
    const size_t d = editDistance(wanted, c);
    const size_t allowed = std::max<size_t>(2, wanted.size() / 3);
    if (prefix) scored.emplace_back(0, candidate);
    else if (d <= allowed) scored.emplace_back(d, candidate);
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& s : scored) {
    if (std::find(out.begin(), out.end(), s.second) == out.end()) out.push_back(s.second);
    if (out.size() >= max) break;
  }
  return out;
}
