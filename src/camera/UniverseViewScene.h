#pragma once
// The universe view as a scene: the universe from universe/universe.json, the
// main camera with its SpaceCamera, and a node with the clock and the driver
// that loads and updates the universe.
//
//   root
//   ├── Managers        TimeManager, UniverseViewDriver (first: they run first)
//   ├── Relativistic Space (the file's root) └── Universe └── ...
//   └── Main Camera     Camera, SpaceCamera, AudioSource
//        ├── Direction Arrow, Artificial Horizon, Spaceship Controls Camera, Cockpit
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "universe/DateTime.h"

class Engine;
class Node;
class SpaceObject;

struct UniverseViewOptions {
  std::string file = "universe/universe.json";  // relative to the data folder
  std::string dataDir;                           // empty: the program's data folder
  std::string target;                            // English or Chinese name; empty: the Earth
  double distance = 0;                           // metres; 0 or less: 2.5 radii
  float altitude = -0.7853982f;                  // camera angles, radians (negative: above)
  float azimuth = 0;
  // Instead of the two angles: the camera on the lit side, 30 degrees from
  // the direction of the body's star, so that a portrait shows its day face.
  bool daySide = false;
  // With daySide: keep `altitude` and take only the azimuth from the lit side.
  bool dayAzimuthOnly = false;
  std::optional<DateTime> date;                  // simulated start date; none: now
};

// Builds the scene (not woken). Throws SceneError naming the file and node.
std::unique_ptr<Node> buildUniverseViewScene(const UniverseViewOptions& options = {});
// The same around an already built relativistic-space tree (tests, tools).
std::unique_ptr<Node> assembleUniverseView(std::unique_ptr<Node> relativisticSpace,
                                           const UniverseViewOptions& options = {});

// A loaded body by its English name (any case) or its Chinese name; nullptr when none.
SpaceObject* findBodyByName(const std::string& name);
// Every loaded star, planet, moon and star system, English and Chinese names.
std::vector<std::string> bodyNames();
// Names close to `name` (same prefix or a small edit distance), best first.
std::vector<std::string> closeBodyNames(const std::string& name, const std::vector<std::string>& names,
                                        size_t max = 5);
