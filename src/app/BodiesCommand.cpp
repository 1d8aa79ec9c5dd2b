// `cosmodrome bodies [--json]`: every body of the universe scene with its
// indices and the values derived when it is initialised.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Args.h"
#include "app/BodyJson.h"
#include "app/Cli.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "universe/Enums.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseScene.h"

namespace {

int runBodies(const std::vector<std::string>& argv) {
  Args args("bodies", "bodies [--json]");
  args.flag("json", "print JSON instead of a table");
  args.parse(argv);

  Engine::reset();
  std::string error;
  if (!loadUniverseScene(error)) {
    printError(error);
    return 1;
  }

  if (args.has("json")) {
    nlohmann::json bodies = nlohmann::json::array();
    forEachBody([&bodies](SpaceObject* so) {
      nlohmann::json b = bodyIdentityJson(so);
      b["mass"] = static_cast<double>(so->mass);
      b["radius"] = static_cast<double>(so->radius);
      b["hillSphereRadius"] = so->hillSphereRadius;
      b["realHillSphereRadius"] = so->realHillSphereRadius;
      b["luminosity"] = static_cast<double>(so->luminosity);
      b["absoluteMagnitude"] = static_cast<double>(so->absoluteMagnitude);
      b["surfaceGravity"] = static_cast<double>(so->surfaceGravity);
      bodies.push_back(std::move(b));
    });
    std::printf("%s\n", nlohmann::json{{"bodies", bodies}}.dump(1).c_str());
    return 0;
  }

  // The displayed (Chinese) name goes last: column widths count bytes, not glyphs.
  std::printf("%-4s %-4s %-4s %-4s %-11s %-24s %12s %12s %12s %12s %9s %8s %9s  %s\n", "sys", "star", "plan", "moon",
              "type", "name", "mass_kg", "radius_m", "hill_m", "realHill_m", "lum", "absMag", "g_m/s2", "display");
  forEachBody([](SpaceObject* so) {
    std::printf("%-4d %-4d %-4d %-4d %-11s %-24s %12.5g %12.5g %12.5g %12.5g %9.4g %8.3f %9.4g  %s\n",
                so->solarSystemIndex(), so->starIndex(), so->planetIndex(), so->satelliteIndex(),
                toString(so->objectType), so->englishName().c_str(), static_cast<double>(so->mass),
                static_cast<double>(so->radius), so->hillSphereRadius, so->realHillSphereRadius,
                static_cast<double>(so->luminosity), static_cast<double>(so->absoluteMagnitude),
                static_cast<double>(so->surfaceGravity), so->displayName().c_str());
  });
  return 0;
}

const SubcommandRegistration reg("bodies", "bodies [--json]   list every body with its indices and derived values",
                                 runBodies);

}  // namespace
