#include "app/SkyCommand.h"
#include "app/Cli.h"

#include <cstdio>
#include <string>

#include "app/Args.h"
#include "platform/core/Engine.h"
#include "universe/Globals.h"
#include "universe/UniverseScene.h"

DateTime commandDate(const Args& args) {
  if (!args.has("date")) return DateTime::clamp(Engine::get().utcNowTicks());
  const auto parsed = DateTime::parseIso(args.get("date"));
  if (!parsed) throw UsageError(args.command() + ": --date: " + parsed.error, args.help());
  return *parsed.value;
}

bool loadSkyAt(const Args& args, DateTime date) {
  resetGlobals();
  Globals.date = date;
  Globals.timeMs = Globals.date.ticks / DateTime::TicksPerMillisecond;
  std::string error;
  if (!loadUniverseScene(error, args.get("scene", kUniverseSceneFile))) {
    printError(error);
    return false;
  }
  return true;
}
