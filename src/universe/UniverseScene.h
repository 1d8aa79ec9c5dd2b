#pragma once
// Loading the universe scene for tools and tests: reads the scene file (the
// relativistic-space node is its root, the universe node its first child),
// makes it the engine's scene and builds the universe registry from it.
#include <functional>
#include <string>

class Node;
class SpaceObject;

inline constexpr const char* kUniverseSceneFile = "universe/universe.json";

// `file` is relative to the data folder (`dataDir`, empty: the program's data
// folder). Returns false with a one-line message naming the file and the node
// when the file cannot be read or does not follow the universe layout; the
// engine's current scene is then left as it was.
bool loadUniverseScene(std::string& error, const std::string& file = kUniverseSceneFile,
                       const std::string& dataDir = {});

// The universe node of the loaded scene (nullptr before a successful load).
Node* universeNode();

// Every body of the loaded universe in load (and init) order: for each system
// its node, then each star followed by its planets and their moons, then the
// system's own planets and their moons. Parents always come before children.
void forEachBody(const std::function<void(SpaceObject*)>& visit);
