// `cosmodrome bodies [--date ISO] [--json]`: every body of the universe scene
// with its indices and the values derived when it is initialised; with a date,
// also the orientation its surface is drawn with then: the pole's J2000 right
// ascension and declination and the prime meridian's angle W.
#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Args.h"
#include "app/BodyJson.h"
#include "app/Cli.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "universe/BodyRotation.h"
#include "universe/DateTime.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceSurface.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseScene.h"

namespace {

constexpr const char* kUsage = "bodies [--date YYYY-MM-DDThh:mm:ssZ] [--json]";

const char* rotationName(const SpaceObject* so) {
  if (so->rotationPeriod != 0.0 && so->rotationPeriod == so->translationPeriod) return "locked";
  switch (so->rotationElements.model) {
    case RotationModel::IAU: return "IAU";
    case RotationModel::Earth: return "Earth";
    default: return "period";
  }
}

struct Orientation {
  double ra, dec, w;
  const char* model;
};

// Where every body and surface is at the date, as one frame draws them.
void placeAt(DateTime date) {
  Globals.date = date;
  Globals.localDate = date;
  Globals.timeMs = date.ticks / 10000;
  forEachBody([](SpaceObject* so) { so->updatePosition(); });
  forEachBody([](SpaceObject* so) {
    if (so->surfaceComponent) so->surfaceComponent->UpdateRotation();
  });
}

std::optional<Orientation> orientationOf(const SpaceObject* so) {
  BodyRotation::Axes axes;
  if (so->objectType == spaceObjectType::STAR_SYSTEM || !so->drawnSurfaceAxes(axes)) return std::nullopt;
  Orientation o{};
  BodyRotation::poleAndMeridian(axes, o.ra, o.dec, o.w);
  o.model = rotationName(so);
  return o;
}

int runBodies(const std::vector<std::string>& argv) {
  Args args("bodies", kUsage);
  args.option("date", "DATE",
              "UTC date and time, ISO 8601: add each body's pole (J2000 right ascension and declination) and prime "
              "meridian angle W in degrees, as its surface is drawn then");
  args.flag("json", "print JSON instead of a table");
  args.parse(argv);
  std::optional<DateTime> date;
  if (args.has("date")) {
    const std::string text = args.get("date");
    const DateTime::ParseResult parsed = DateTime::parseIso(text);
    if (!parsed) throw UsageError("bodies: --date \"" + text + "\": " + parsed.error);
    date = *parsed.value;
  }

  Engine::reset();
  std::string error;
  if (!loadUniverseScene(error)) {
    printError(error);
    return 1;
  }
  if (date) placeAt(*date);

  if (args.has("json")) {
    nlohmann::json bodies = nlohmann::json::array();
    forEachBody([&](SpaceObject* so) {
      nlohmann::json b = bodyIdentityJson(so);
      b["mass"] = static_cast<double>(so->mass);
      b["radius"] = static_cast<double>(so->radius);
      b["hillSphereRadius"] = so->hillSphereRadius;
      b["realHillSphereRadius"] = so->realHillSphereRadius;
      b["luminosity"] = static_cast<double>(so->luminosity);
      b["absoluteMagnitude"] = static_cast<double>(so->absoluteMagnitude);
      b["surfaceGravity"] = static_cast<double>(so->surfaceGravity);
      if (date) {
        if (const std::optional<Orientation> o = orientationOf(so)) {
          b["rotation"] = o->model;
          b["pole"] = {{"ra_deg", o->ra}, {"dec_deg", o->dec}};
          b["primeMeridian_deg"] = o->w;
        } else {
          b["rotation"] = nullptr;
          b["pole"] = nullptr;
          b["primeMeridian_deg"] = nullptr;
        }
      }
      bodies.push_back(std::move(b));
    });
    std::printf("%s\n", nlohmann::json{{"bodies", bodies}}.dump(1).c_str());
    return 0;
  }

  // The displayed (Chinese) name goes last: column widths count bytes, not glyphs.
  std::printf("%-4s %-4s %-4s %-4s %-11s %-24s %12s %12s %12s %12s %9s %8s %9s", "sys", "star", "plan", "moon",
              "type", "name", "mass_kg", "radius_m", "hill_m", "realHill_m", "lum", "absMag", "g_m/s2");
  if (date) std::printf(" %9s %9s %9s %-8s", "pole_ra", "pole_dec", "W_deg", "rotation");
  std::printf("  %s\n", "display");
  forEachBody([&](SpaceObject* so) {
    std::printf("%-4d %-4d %-4d %-4d %-11s %-24s %12.5g %12.5g %12.5g %12.5g %9.4g %8.3f %9.4g",
                so->solarSystemIndex(), so->starIndex(), so->planetIndex(), so->satelliteIndex(),
                toString(so->objectType), so->englishName().c_str(), static_cast<double>(so->mass),
                static_cast<double>(so->radius), so->hillSphereRadius, so->realHillSphereRadius,
                static_cast<double>(so->luminosity), static_cast<double>(so->absoluteMagnitude),
                static_cast<double>(so->surfaceGravity));
    if (date) {
      if (const std::optional<Orientation> o = orientationOf(so))
        std::printf(" %9.4f %9.4f %9.4f %-8s", o->ra, o->dec, o->w, o->model);
      else
        std::printf(" %9s %9s %9s %-8s", "-", "-", "-", "-");
    }
    std::printf("  %s\n", so->displayName().c_str());
  });
  return 0;
}

const SubcommandRegistration reg("bodies",
                                 "bodies [--date ISO] [--json]   list every body with its indices and derived values "
                                 "(with a date: its pole and prime meridian)",
                                 runBodies);

}  // namespace
