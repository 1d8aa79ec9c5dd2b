// `cosmodrome launch-window --from Earth --to Mars [--date ISO] [--json]`: the
// next Hohmann launch window between two bodies of one star system, as the
// information panel computes it for the camera target.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Args.h"
#include "app/BodyLookup.h"
#include "app/Cli.h"
#include "app/SkyCommand.h"
#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

namespace {

int runLaunchWindow(const std::vector<std::string>& argv) {
  Args args("launch-window", "launch-window --from BODY --to BODY [--date ISO] [--json]");
  args.about("Finds the next launch window between two bodies that orbit the same body and prints when it opens "
             "and closes and how long it is until then.");
  args.option("from", "BODY", "planet or moon the craft leaves (English or displayed name)")
      .option("to", "BODY", "planet or moon of the same system, orbiting the same body")
      .option("date", "ISO", "date to search from, e.g. 2026-12-23T00:00:00Z (default: now)")
      .option("scene", "FILE", "universe scene file inside the data folder (default: universe/universe.json)")
      .flag("json", "print one JSON object");
  args.parse(argv);
  if (!args.has("from") || !args.has("to")) throw UsageError("launch-window: --from and --to are required", args.help());

  if (!loadSkyAt(args, commandDate(args))) return 1;
  const std::vector<SpaceObject*> bodies = allBodies();
  SpaceObject* from = findBody(bodies, "from", args.get("from"), args);
  SpaceObject* to = findBody(bodies, "to", args.get("to"), args);
  const auto usage = [&](const std::string& m) { throw UsageError("launch-window: " + m, args.help()); };
  if (from == to) usage("--from and --to name the same body");
  for (SpaceObject* b : {from, to}) {
    if (b->objectType != spaceObjectType::PLANET && b->objectType != spaceObjectType::SATELLITE) {
      usage(b->englishName() + " is not a planet or a moon");
    }
  }
  if (from->solarSystemIndex() != to->solarSystemIndex()) {
    usage(from->englishName() + " and " + to->englishName() +
          " belong to different star systems; a launch window joins two bodies of one system");
  }
  if (from->parentSpaceObject != to->parentSpaceObject) {
    const auto parentName = [](const SpaceObject* b) {
      return b->parentSpaceObject ? b->parentSpaceObject->englishName() : std::string("nothing");
    };
    usage(from->englishName() + " orbits " + parentName(from) + " but " + to->englishName() + " orbits " +
          parentName(to) + "; a transfer orbit joins two bodies around the same body");
  }

  // The formula reads the mean anomalies of the last positioning.
  from->calculatePositionAndUpdate(Globals.date);
  to->calculatePositionAndUpdate(Globals.date);
  const int64_t waitMs = Utils::calculateLaunchWaitTime(from, to);
  // A window that would open (or close) after the last date the calendar
  // holds is no window: the clock never gets there.
  const int64_t windowTicks = 60 * DateTime::TicksPerSecond;
  const int64_t ticksLeft = DateTime::MaxValue().ticks - Globals.date.ticks;
  const bool exists = waitMs != Utils::NoLaunchWindow;
  const bool found = exists && waitMs >= 0 && ticksLeft >= windowTicks &&
                     waitMs <= (ticksLeft - windowTicks) / DateTime::TicksPerMillisecond;
  const DateTime start = found ? Globals.date.addTicks(waitMs * DateTime::TicksPerMillisecond) : DateTime();
  const DateTime end = start.addTicksClamped(windowTicks);
  const double waitDays = static_cast<double>(waitMs) / 86400000.0;

  if (args.has("json")) {
    // One shape whatever the result: without a window its fields are null
    // and `reason` says why.
    const nlohmann::json none(nullptr);
    const nlohmann::json out = {
        {"from", from->englishName()},
        {"to", to->englishName()},
        {"date", Globals.date.toIsoString()},
        {"window", found},
        {"reason", found    ? none
                   : exists ? nlohmann::json("after the end of the date range")
                            : nlohmann::json("the two bodies keep their phase or have nothing to orbit")},
        {"start", found ? nlohmann::json(start.toIsoString()) : none},
        {"end", found ? nlohmann::json(end.toIsoString()) : none},
        {"waitMs", found ? nlohmann::json(waitMs) : none},
        {"waitDays", found ? nlohmann::json(waitDays) : none}};
    std::printf("%s\n", out.dump().c_str());
    return 0;
  }
  std::printf("launch window %s -> %s, searched from %s\n", from->englishName().c_str(), to->englishName().c_str(),
              Globals.date.toIsoString().c_str());
  if (!found) {
    if (exists)
      std::printf("  none before the end of the date range (%s)\n", DateTime::MaxValue().toIsoString().c_str());
    else
      std::printf("  none: the two bodies keep their phase (same orbital period) or have nothing to orbit\n");
    return 0;
  }
  std::printf("  start: %s  (%s)\n", start.toIsoString().c_str(), Utils::dateToString(start).c_str());
  std::printf("  end:   %s  (%s)\n", end.toIsoString().c_str(), Utils::dateToString(end).c_str());
  std::printf("  wait:  %.2f days  (%s)\n", waitDays, Utils::timeToString(waitMs / 1000).c_str());
  return 0;
}

const SubcommandRegistration kLaunchWindow("launch-window",
                                           "launch-window --from BODY --to BODY [--date ISO] [--json]",
                                           runLaunchWindow);

}  // namespace
