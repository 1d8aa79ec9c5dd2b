// `cosmodrome porkchop --from BODY --to BODY [--depart FROM..TO] [--tof MIN..MAX]
// [--grid N] [--out FILE.png] [--json]`: the launch-window map between two
// bodies that orbit the same body, from a Lambert solve per cell.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Args.h"
#include "app/BodyLookup.h"
#include "app/Cli.h"
#include "app/SkyCommand.h"
#include "missions/Porkchop.h"
#include "missions/PorkchopPlot.h"
#include "platform/core/Engine.h"
#include "platform/render/RasterImage.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"

namespace {

constexpr const char* kUsage =
    "porkchop --from BODY --to BODY [--depart FROM..TO] [--tof MIN..MAX] [--grid N] [--out FILE.png [--contours c3,vinf]] [--json]";

struct Range {
  std::string lo, hi;
};

Range splitRange(const Args& args, const std::string& flag) {
  const std::string text = args.get(flag);
  const size_t dots = text.find("..");
  if (dots == std::string::npos || dots == 0 || dots + 2 >= text.size()) {
    throw UsageError("porkchop: --" + flag + " \"" + text + "\": expected FROM..TO", args.help());
  }
  return {text.substr(0, dots), text.substr(dots + 2)};
}

DateTime parseDate(const Args& args, const std::string& flag, const std::string& text) {
  const auto parsed = DateTime::parseIso(text);
  if (!parsed) throw UsageError("porkchop: --" + flag + " \"" + text + "\": " + parsed.error, args.help());
  return *parsed.value;
}

double parseDays(const Args& args, const std::string& text) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || !std::isfinite(v) || v <= 0 || v > 36500) {
    throw UsageError("porkchop: --tof \"" + text + "\": expected a number of days above 0 and at most 36500",
                     args.help());
  }
  return v;
}

nlohmann::json orNull(bool valid, double v) { return valid ? nlohmann::json(v) : nlohmann::json(nullptr); }

int runPorkchop(const std::vector<std::string>& argv) {
  Args args("porkchop", kUsage);
  args.option("from", "BODY", "planet or moon the transfer leaves (English or displayed name)")
      .option("to", "BODY", "planet or moon that orbits the same body")
      .option("depart", "FROM..TO", "departure dates, ISO 8601 (default: around the next Hohmann window)")
      .option("tof", "MIN..MAX", "times of flight in days (default: about 0.35 to 1.8 Hohmann transfer times)")
      .option("grid", "N", "grid points along each axis, 2 to 1000 (default 150)")
      .option("date", "ISO", "date the default window is searched from (default: now)")
      .option("altitude", "M", "circular parking orbit above the origin, metres (default 200000)")
      .option("capture-altitude", "M", "circular capture orbit above the destination, metres (default 400000)")
      .option("out", "FILE.png", "write the map as a picture")
      .option("contours", "LIST", "contour lines on the picture, comma-separated: c3 (departure C3, km²/s²) and "
                                  "vinf (arrival v-infinity, km/s, dashed); default c3")
      .option("scene", "FILE", "universe scene file inside the data folder (default: universe/universe.json)")
      .flag("json", "print the grid and its minimum as one JSON object");
  args.parse(argv);
  if (!args.has("from") || !args.has("to")) throw UsageError("porkchop: --from and --to are required", args.help());
  // Refused before the map is computed, as render refuses it.
  if (args.has("out") && args.get("out").empty()) throw UsageError("--out: expected a file name", args.help());
  bool c3Contours = true, vInfContours = false;
  if (args.has("contours")) {
    c3Contours = false;
    const std::string list = args.get("contours");
    size_t start = 0;
    do {
      const size_t comma = list.find(',', start);
      const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (item == "c3") c3Contours = true;
      else if (item == "vinf") vInfContours = true;
      else throw UsageError("--contours: expected c3, vinf or c3,vinf, got \"" + list + "\"");
      start = comma == std::string::npos ? std::string::npos : comma + 1;
    } while (start != std::string::npos);
    if (!args.has("out")) throw UsageError("--contours needs --out");
  }
  const int gridN = args.getInt("grid", 150);
  if (gridN < 2 || gridN > 1000) throw UsageError("porkchop: --grid: expected 2 to 1000", args.help());
  const double parking = args.getDouble("altitude", 200e3), capture = args.getDouble("capture-altitude", 400e3);
  for (const auto& [flag, v] : {std::pair{"altitude", parking}, std::pair{"capture-altitude", capture}}) {
    if (!std::isfinite(v) || v < 0 || v > 1e12) {
      throw UsageError(std::string("porkchop: --") + flag + ": expected metres from 0 to 1e12", args.help());
    }
  }
  std::optional<Range> depart, tof;
  if (args.has("depart")) depart = splitRange(args, "depart");
  if (args.has("tof")) tof = splitRange(args, "tof");
  // The Hohmann window is looked for from --date, else from the first
  // departure asked for, else from now.
  DateTime searchFrom = DateTime::clamp(Engine::get().utcNowTicks());
  if (args.has("date")) {
    searchFrom = parseDate(args, "date", args.get("date"));
  } else if (depart) {
    searchFrom = parseDate(args, "depart", depart->lo);
  }

  const std::string scene = sceneOf(args);
  resetGlobals();
  Globals.date = searchFrom;
  Globals.timeMs = Globals.date.ticks / DateTime::TicksPerMillisecond;
  std::string error;
  if (!loadUniverseScene(error, scene)) {
    printError(error);
    return 1;
  }
  const std::vector<SpaceObject*> bodies = allBodies();
  PorkchopRequest req;
  req.origin = findBody(bodies, "from", args.get("from"), args);
  req.destination = findBody(bodies, "to", args.get("to"), args);
  if (const std::string problem = porkchopRouteProblem(req.origin, req.destination); !problem.empty()) {
    throw UsageError("porkchop: " + problem, args.help());
  }
  req.departSteps = req.tofSteps = gridN;
  req.parkingAltitude = parking;
  req.captureAltitude = capture;

  // The program's own Hohmann estimate, the same as `launch-window`.
  SpaceObject* centre = req.origin->parentSpaceObject;
  const double hohmannDays = Utils::calculateHohmannTransferTime(centre, req.origin, req.destination) / 86400.0;
  req.origin->calculatePositionAndUpdate(searchFrom);
  req.destination->calculatePositionAndUpdate(searchFrom);
  const int64_t waitMs = Utils::calculateLaunchWaitTime(req.origin, req.destination);
  std::optional<DateTime> window;
  if (waitMs != Utils::NoLaunchWindow) {
    const int64_t limit = (DateTime::MaxTicks - searchFrom.ticks) / DateTime::TicksPerMillisecond;
    if (waitMs <= limit) window = searchFrom.addTicksClamped(waitMs * DateTime::TicksPerMillisecond);
  }

  const double p1 = req.origin->translationPeriod, p2 = req.destination->translationPeriod;
  const double synodicDays = std::fabs(p1 - p2) > 1e-9 ? std::fabs(p1 * p2 / (p1 - p2)) : std::max(p1, p2);
  if (depart) {
    req.departFrom = parseDate(args, "depart", depart->lo);
    req.departTo = parseDate(args, "depart", depart->hi);
    if (!(req.departTo > req.departFrom)) {
      throw UsageError("porkchop: --depart: the range must end after it starts", args.help());
    }
  } else {
    // A quarter of the synodic period either side of the window.
    const double half = std::clamp(synodicDays / 4.0, 1.0, 3650.0);
    const DateTime centreDate = window.value_or(searchFrom);
    req.departFrom = centreDate.addTicksClamped(static_cast<int64_t>(-half * DateTime::TicksPerDay));
    req.departTo = centreDate.addTicksClamped(static_cast<int64_t>(half * DateTime::TicksPerDay));
    if (!(req.departTo > req.departFrom)) {
      throw UsageError("porkchop: no departure dates left before the end of the date range; give --depart",
                       args.help());
    }
  }
  if (tof) {
    req.tofMinDays = parseDays(args, tof->lo);
    req.tofMaxDays = parseDays(args, tof->hi);
    if (!(req.tofMaxDays > req.tofMinDays)) {
      throw UsageError("porkchop: --tof: the longest flight must be longer than the shortest", args.help());
    }
  } else {
    req.tofMinDays = std::max(0.01, 0.35 * hohmannDays);
    req.tofMaxDays = std::max(req.tofMinDays * 2, 1.8 * hohmannDays);
  }
  const int64_t latestArrival = static_cast<int64_t>(req.tofMaxDays * DateTime::TicksPerDay);
  if (!req.departTo.canAdd(latestArrival)) {
    throw UsageError("porkchop: the latest arrival would fall after the end of the date range (9999-12-31)",
                     args.help());
  }

  const auto t0 = std::chrono::steady_clock::now();
  const PorkchopGrid grid = computePorkchop(req);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  const std::string from = req.origin->englishName(), to = req.destination->englishName();
  if (args.has("out")) {
    PorkchopMarks marks;
    marks.title = from + " \xE2\x86\x92 " + to + ": departure C3 of ballistic transfers" +
                  (vInfContours ? ", arrival v\xE2\x88\x9E" : "");
    marks.c3Contours = c3Contours;
    marks.vInfContours = vInfContours;
    // Every window in view: search again half a synodic period after each one.
    marks.hohmannTofDays = hohmannDays;
    for (std::optional<DateTime> w = window; w && *w <= req.departTo && marks.hohmannDepartures.size() < 50;) {
      if (*w >= req.departFrom) marks.hohmannDepartures.push_back(*w);
      const DateTime next = w->addTicksClamped(static_cast<int64_t>(synodicDays / 2 * DateTime::TicksPerDay));
      req.origin->calculatePositionAndUpdate(next);
      req.destination->calculatePositionAndUpdate(next);
      Globals.date = next;
      const int64_t ms = Utils::calculateLaunchWaitTime(req.origin, req.destination);
      const int64_t room = (DateTime::MaxTicks - next.ticks) / DateTime::TicksPerMillisecond;
      w = ms == Utils::NoLaunchWindow || ms > room ? std::nullopt
                                                    : std::optional(next.addTicksClamped(ms * DateTime::TicksPerMillisecond));
    }
    RasterImage image(1280, 800, Colors::white);
    drawPorkchop(image, grid, marks);
    if (!image.writePng(args.get("out"), error)) {
      printError(error);
      return 1;
    }
  }

  const PorkchopCell* best = grid.hasMinimum() ? &grid.at(grid.minDepart, grid.minTof) : nullptr;
  const auto arrivalOf = [&](int i, int j) {
    return grid.departures[i].addTicksClamped(static_cast<int64_t>(grid.tofDays[j] * DateTime::TicksPerDay));
  };
  if (args.has("json")) {
    nlohmann::json out;
    out["from"] = from;
    out["to"] = to;
    out["parkingAltitude"] = parking;
    out["captureAltitude"] = capture;
    out["departures"] = nlohmann::json::array();
    for (const DateTime& d : grid.departures) out["departures"].push_back(d.toIsoString());
    out["tofDays"] = grid.tofDays;
    nlohmann::json c3 = nlohmann::json::array(), vinf = nlohmann::json::array(), dv = nlohmann::json::array();
    for (size_t j = 0; j < grid.tofDays.size(); ++j) {
      nlohmann::json r1 = nlohmann::json::array(), r2 = nlohmann::json::array(), r3 = nlohmann::json::array();
      for (size_t i = 0; i < grid.departures.size(); ++i) {
        const PorkchopCell& c = grid.at(static_cast<int>(i), static_cast<int>(j));
        r1.push_back(orNull(c.valid, c.c3));
        r2.push_back(orNull(c.valid, c.vInfArrive));
        r3.push_back(orNull(c.valid, c.deltaV));
      }
      c3.push_back(std::move(r1));
      vinf.push_back(std::move(r2));
      dv.push_back(std::move(r3));
    }
    // One row per time of flight; the units are listed in docs/json.md.
    out["c3"] = std::move(c3);
    out["vInfArrive"] = std::move(vinf);
    out["deltaV"] = std::move(dv);
    if (best) {
      out["minimum"] = {{"depart", grid.departures[grid.minDepart].toIsoString()},
                        {"tofDays", grid.tofDays[grid.minTof]},
                        {"arrive", arrivalOf(grid.minDepart, grid.minTof).toIsoString()},
                        {"c3", best->c3},
                        {"vInfDepart", best->vInfDepart},
                        {"vInfArrive", best->vInfArrive},
                        {"deltaV", best->deltaV}};
    } else {
      out["minimum"] = nullptr;
    }
    out["hohmann"] = window ? nlohmann::json{{"depart", window->toIsoString()}, {"tofDays", hohmannDays}}
                            : nlohmann::json(nullptr);
    std::printf("%s\n", out.dump().c_str());
    return 0;
  }
  std::printf("porkchop %s -> %s: %zu x %zu transfers in %.3f s\n", from.c_str(), to.c_str(), grid.departures.size(),
              grid.tofDays.size(), seconds);
  std::printf("  departures %s .. %s, flights %.1f .. %.1f days\n", req.departFrom.toIsoString().c_str(),
              req.departTo.toIsoString().c_str(), req.tofMinDays, req.tofMaxDays);
  if (best) {
    std::printf("  least C3:   %.3f km2/s2 departing %s, %.1f days, arriving %s\n", best->c3,
                grid.departures[grid.minDepart].toIsoString().c_str(), grid.tofDays[grid.minTof],
                arrivalOf(grid.minDepart, grid.minTof).toIsoString().c_str());
    std::printf("              arrival v-inf %.3f km/s, total delta-v %.3f km/s (parking %.0f m, capture %.0f m)\n",
                best->vInfArrive, best->deltaV, parking, capture);
  } else {
    std::printf("  no ballistic transfer in this grid\n");
  }
  if (window) {
    std::printf("  Hohmann:    departing %s, %.1f days\n", window->toIsoString().c_str(), hohmannDays);
  }
  if (args.has("out")) std::printf("  map: %s\n", args.get("out").c_str());
  return 0;
}

const SubcommandRegistration kPorkchop("porkchop", kUsage, runPorkchop);

}  // namespace
