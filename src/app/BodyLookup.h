#pragma once
// Bodies named on the command line: every star, planet and moon of the loaded
// universe, looked up by English or displayed name (any case), with close
// matches offered when a name is not found.
#include <string>
#include <vector>

class Args;
class SpaceObject;

// Every star, planet and moon of every system, in registry order.
std::vector<SpaceObject*> allBodies();

// The body named `name`; a UsageError naming the flag and listing close
// matches when there is none.
SpaceObject* findBody(const std::vector<SpaceObject*>& bodies, const std::string& flag, const std::string& name,
                      const Args& args);

