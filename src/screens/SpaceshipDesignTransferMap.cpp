#include "screens/SpaceshipDesignTransferMap.h"

#include <algorithm>
#include <cmath>

#include "missions/Porkchop.h"
#include "missions/PorkchopPlot.h"
#include "missions/SpaceshipDesignScreen.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/render/GeneratedImages.h"
#include "platform/render/RasterImage.h"
#include "platform/widgets/Image.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Translator.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

REGISTER_COMPONENT(SpaceshipDesignTransferMap);

namespace {
using S = SpaceshipDesignScreen;
constexpr const char* kPicture = "design-transfer-map";
constexpr int kGrid = 48;

SpaceObject* body(int system, int planet, int moon) {
  SolarSystem* s = Universe::getSolarSystem(system);
  return s ? s->getObject(planet, moon) : nullptr;
}

}  // namespace

void SpaceshipDesignTransferMap::read(FieldReader& r) {
  if (r.read("width", width) && (width < 120 || width > 2048)) r.fail("width", "must be 120 to 2048 pixels");
  if (r.read("height", height) && (height < 80 || height > 2048)) r.fail("height", "must be 80 to 2048 pixels");
}

void SpaceshipDesignTransferMap::awake() {
  mapObject = node()->child(0);
  mapImage = mapObject ? mapObject->getComponent<Image>() : nullptr;
  if (mapObject) mapObject->setActive(false);
}

void SpaceshipDesignTransferMap::update() {
  if (!mapImage) return;
  // Only planets of one star (moons stay out: their transfers are short hops
  // the map would not help with).
  SpaceObject* from = S::originSatelliteIndex < 0 ? body(S::originSolarSystemIndex, S::originPlanetIndex, -1) : nullptr;
  SpaceObject* to = S::destinationSatelliteIndex < 0 && S::destinationSolarSystemIndex == S::originSolarSystemIndex
                        ? body(S::destinationSolarSystemIndex, S::destinationPlanetIndex, -1)
                        : nullptr;
  const bool mapped = from && to && porkchopRouteProblem(from, to).empty() && S::transitTime > 0;
  mapObject->setActive(mapped);
  if (!mapped) return;

  const std::string route = from->englishName() + ">" + to->englishName();
  const double tofDays = S::transitTime / 86400.0;
  const bool inView = S::transitDate >= drawnFrom_ && S::transitDate <= drawnTo_;
  if (route == drawnRoute_ && inView && S::transitDate == drawnDeparture_ && tofDays == drawnTof_) return;

  PorkchopRequest req;
  req.origin = from;
  req.destination = to;
  const double hohmann = Utils::calculateHohmannTransferTime(from->parentSpaceObject, from, to) / 86400.0;
  const double p1 = from->translationPeriod, p2 = to->translationPeriod;
  const double synodic = std::fabs(p1 - p2) > 1e-9 ? std::fabs(p1 * p2 / (p1 - p2)) : std::max(p1, p2);
  if (route != drawnRoute_ || !inView) {
    // A new span around the planned departure.
    const double half = std::clamp(synodic / 4.0, 1.0, 3650.0);
    drawnFrom_ = S::transitDate.addTicksClamped(static_cast<int64_t>(-half * DateTime::TicksPerDay));
    drawnTo_ = S::transitDate.addTicksClamped(static_cast<int64_t>(half * DateTime::TicksPerDay));
  }
  req.departFrom = drawnFrom_;
  req.departTo = drawnTo_;
  req.tofMinDays = std::max(0.01, std::min(0.35 * hohmann, 0.8 * tofDays));
  req.tofMaxDays = std::max({req.tofMinDays * 2, 1.8 * hohmann, tofDays * 1.1});
  req.departSteps = req.tofSteps = kGrid;
  req.threads = 2;
  if (!(req.departTo > req.departFrom) || !req.departTo.canAdd(static_cast<int64_t>(req.tofMaxDays * DateTime::TicksPerDay))) {
    mapObject->setActive(false);
    return;
  }
  // The map itself depends only on the route, the span and the range of
  // flight times; dragging a slider mostly moves the plan's mark, which is
  // drawn over the map drawn once. A map whose times still hold the plan with
  // its margins is kept; one made again because the plan left them gets more
  // room, so that a drag towards short or long flights does not make a new
  // map on every step.
  const bool sameSpan = route == drawnRoute_ && req.departFrom == gridFrom_ && req.departTo == gridTo_ && !map_.empty();
  const bool sameMap = sameSpan && gridTofMin_ <= req.tofMinDays && req.tofMaxDays <= gridTofMax_;
  if (sameSpan && !sameMap) {
    req.tofMinDays = std::max(0.01, std::min(req.tofMinDays, 0.6 * tofDays));
    req.tofMaxDays = std::max(req.tofMaxDays, 1.4 * tofDays);
  }
  PorkchopMarks marks;
  marks.compact = true;
  if (!sameMap) {
    grid_ = computePorkchop(req);
    marks.title = Translator::translate(from->englishName()) + " \xE2\x86\x92 " +
                  Translator::translate(to->englishName()) + "  C3 (km\xC2\xB2/s\xC2\xB2)";
    RasterImage picture(width, height, Colors::white);
    drawPorkchop(picture, grid_, marks);
    map_ = picture.rgba8();
    gridFrom_ = req.departFrom;
    gridTo_ = req.departTo;
    gridTofMin_ = req.tofMinDays;
    gridTofMax_ = req.tofMaxDays;
  }
  marks.planDeparture = S::transitDate;
  marks.planTofDays = tofDays;
  std::vector<unsigned char> rgba = map_;
  drawPorkchopPlanMark(rgba, width, height, grid_, marks);
  GeneratedImages::set(kPicture, width, height, std::move(rgba));
  mapImage->texture = GeneratedImages::textureName(kPicture);

  drawnRoute_ = route;
  drawnDeparture_ = S::transitDate;
  drawnTof_ = tofDays;
}
