// `cosmodrome render --target NAME`: the universe view of one body, seen from
// a given real distance and direction at a given date.
#include <cstdio>
#include <string>
#include <strings.h>

#include "app/FlightPlan.h"
#include "app/Cli.h"
#include "app/RenderCommand.h"
#include "camera/UniverseViewDriver.h"
#include "camera/UniverseViewScene.h"
#include "missions/SpaceshipList.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "universe/DateTime.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

namespace {
constexpr double kDegToRad = 0.017453292519943295;

int buildUniverseView(const RenderOptions& o) {
  UniverseViewOptions view;
  view.target = o.target;
  view.distance = o.distanceSet ? o.distance : 0.0;
  // The command line speaks of elevation above the plane; the camera's
  // altitude angle is positive below it.
  if (o.altSet) view.altitude = static_cast<float>(-o.alt * kDegToRad);
  if (o.azSet) view.azimuth = static_cast<float>(o.az * kDegToRad);
  // Without a chosen direction a portrait is taken from the day side.
  // An elevation alone keeps the lit side: the azimuth is the day side's.
  view.daySide = !o.azSet;
  view.dayAzimuthOnly = o.altSet;
  if (o.dateSet) {
    const DateTime::ParseResult parsed = DateTime::parseIso(o.date);
    if (!parsed) throw UsageError("--date: " + parsed.error);
    view.date = *parsed.value;
  } else {
    // The clock starts at the engine's present on the first frame: the view is
    // set up for that moment too, so that the day side is found from where
    // the first frame has the bodies (a close planet of another star moves a
    // good part of its orbit between the date at load and now).
    view.date = DateTime::clamp(Engine::get().utcNowTicks());
  }

  Engine& engine = Engine::get();
  try {
    engine.setScene(buildUniverseViewScene(view));
  } catch (const SceneError& e) {
    printError(e.what());
    return 1;
  }
  // Load now, so that a wrong name is reported before anything is drawn.
  UniverseViewDriver* driver = engine.root()->getComponentInChildren<UniverseViewDriver>(true);
  if (!driver) return 1;
  if (o.satellites) Globals.config_satellites = true;
  driver->startUniverse();
  if (o.timeScaleSet) Globals.timeScale = o.timeScale;
  if (o.satellites && !findBodyByName(o.target)) return followSatellite(o);
  if (!findBodyByName(o.target)) {
    // The built-in satellites fly only with --satellites: their names would
    // otherwise be answered with some body's that merely looks alike.
    for (const SpaceshipList::SatelliteRow& row : SpaceshipList::satelliteTable())
      if (strcasecmp(row.name, o.target.c_str()) == 0)
        throw UsageError("--target: \"" + o.target + "\" is a satellite: add --satellites to fly it");
    std::string message = "--target: no body named \"" + o.target + "\"";
    const std::vector<std::string> close = closeBodyNames(o.target, bodyNames());
    if (!close.empty()) {
      message += "; did you mean";
      for (size_t i = 0; i < close.size(); ++i) message += (i ? ", " : " ") + close[i];
      message += "?";
    } else {
      message += " (`cosmodrome bodies` lists them)";
    }
    throw UsageError(message);
  }
  if (o.followLaunch) return followLaunch(o, *driver);
  return 0;
}

const bool kRegistered = [] {
  setUniverseViewBuilder(buildUniverseView);
  return true;
}();
}  // namespace
