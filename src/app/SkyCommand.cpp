#include "app/SkyCommand.h"
#include "app/Cli.h"

#include <cstdio>
#include <string>

#include "app/Args.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "universe/Globals.h"
#include "universe/UniverseScene.h"

DateTime commandDate(const Args& args) {
  if (!args.has("date")) return DateTime::clamp(Engine::get().utcNowTicks());
  const auto parsed = DateTime::parseIso(args.get("date"));
  if (!parsed) throw UsageError(args.command() + ": --date: " + parsed.error, args.help());
  return *parsed.value;
}

std::string sceneOf(const Args& args) {
  if (!args.has("scene")) return kUniverseSceneFile;
  const std::string name = args.get("scene");
  // Refused as a bad value of the flag, as render refuses it.
  if (name.empty()) throw UsageError("--scene: expected a file name", args.help());
  std::string found, why;
  if (!Assets::resolve(name, found, why)) throw UsageError("--scene " + name + ": " + why, args.help());
  return name;
}

bool loadSkyAt(const Args& args, DateTime date) {
  const std::string scene = sceneOf(args);
  resetGlobals();
  Globals.date = date;
  Globals.timeMs = Globals.date.ticks / DateTime::TicksPerMillisecond;
  std::string error;
  if (!loadUniverseScene(error, scene)) {
    printError(error);
    return false;
  }
  return true;
}
