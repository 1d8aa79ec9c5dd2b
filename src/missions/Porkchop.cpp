#include "missions/Porkchop.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "missions/Lambert.h"
#include "universe/Constants.h"
#include "universe/SpaceObject.h"

namespace {

struct BodyState {
  Vector3d r, v;  // relative to the parent, m and m/s
};

// Where the body is on its orbit at `date`, as the universe update places it.
BodyState stateAt(SpaceObject* body, DateTime date) {
  body->calculatePositionAndUpdate(date);
  return {body->calculatePositionDouble(date.ticks / 10000), Vector3d(body->calculateOrbitalSpeed_highPrecision())};
}

double gm(const SpaceObject* body) { return static_cast<double>(Constants::G) * body->mass; }

// Burn from a circular orbit of radius r around a body of G M `mu` onto a
// hyperbola with excess speed vInf (the same burn, reversed, captures).
double burnFromCircularOrbit(double vInf, double mu, double r) {
  if (!(mu > 0) || !(r > 0)) return vInf;  // a massless body: the excess speed is the whole change
  return std::sqrt(vInf * vInf + 2.0 * mu / r) - std::sqrt(mu / r);
}

bool isPlanetOrMoon(const SpaceObject* b) {
  return b->objectType == spaceObjectType::PLANET || b->objectType == spaceObjectType::SATELLITE;
}

}  // namespace

std::string porkchopRouteProblem(const SpaceObject* origin, const SpaceObject* destination) {
  if (!origin || !destination) return "no body given";
  if (origin == destination) return "origin and destination are the same body";
  for (const SpaceObject* b : {origin, destination}) {
    if (!isPlanetOrMoon(b)) return b->englishName() + " is not a planet or a moon";
  }
  if (!origin->parentSpaceObject || origin->parentSpaceObject != destination->parentSpaceObject) {
    return origin->englishName() + " and " + destination->englishName() +
           " do not orbit the same body; a transfer orbit joins two bodies around one centre";
  }
  if (!(origin->parentSpaceObject->mass > 0)) return "the central body has no mass";
  if (!(origin->semimajorAxis > 0) || !(destination->semimajorAxis > 0)) {
    return "a body that does not move on an orbit has no transfer map";
  }
  return {};
}

PorkchopGrid computePorkchop(const PorkchopRequest& req) {
  PorkchopGrid grid;
  const int nd = std::max(2, req.departSteps), nt = std::max(2, req.tofSteps);
  const double span = static_cast<double>(req.departTo - req.departFrom);
  for (int i = 0; i < nd; ++i) {
    grid.departures.push_back(DateTime::clamp(req.departFrom.ticks + static_cast<int64_t>(span * i / (nd - 1))));
  }
  for (int j = 0; j < nt; ++j) {
    grid.tofDays.push_back(req.tofMinDays + (req.tofMaxDays - req.tofMinDays) * j / (nt - 1));
  }
  grid.cells.resize(static_cast<size_t>(nd) * nt);

  // Positioning writes into the bodies, so the states are gathered here on
  // one thread (and the bodies' last positioning put back afterwards, which
  // the launch-window formulas read); only the solves are shared out.
  const SpaceObject::StoredPlacement savedOrigin = req.origin->storedPlacement(),
                                     savedDestination = req.destination->storedPlacement();
  std::vector<BodyState> depart(nd);
  std::vector<BodyState> arrive(grid.cells.size());
  for (int i = 0; i < nd; ++i) depart[i] = stateAt(req.origin, grid.departures[i]);
  for (int j = 0; j < nt; ++j) {
    for (int i = 0; i < nd; ++i) {
      const DateTime arrival = grid.departures[i].addTicksClamped(
          static_cast<int64_t>(grid.tofDays[j] * static_cast<double>(DateTime::TicksPerDay)));
      arrive[static_cast<size_t>(j) * nd + i] = stateAt(req.destination, arrival);
    }
  }
  req.origin->restorePlacement(savedOrigin);
  req.destination->restorePlacement(savedDestination);

  const double muCentre = gm(req.origin->parentSpaceObject);
  const double muOrigin = gm(req.origin), muDest = gm(req.destination);
  const double rPark = req.origin->radius + req.parkingAltitude;
  const double rCapture = req.destination->radius + req.captureAltitude;
  const auto solveRow = [&](int j) {
    const double tof = grid.tofDays[j] * 86400.0;
    for (int i = 0; i < nd; ++i) {
      const BodyState& a = depart[i];
      const BodyState& b = arrive[static_cast<size_t>(j) * nd + i];
      PorkchopCell& cell = grid.cells[static_cast<size_t>(j) * nd + i];
      // Prograde is the sense the origin itself moves in.
      const auto sol = solveLambert(a.r, b.r, tof, muCentre, glm::cross(a.r, a.v));
      if (!sol) continue;
      const double vInf1 = glm::length(sol->v1 - a.v), vInf2 = glm::length(sol->v2 - b.v);
      cell.valid = true;
      cell.vInfDepart = vInf1 / 1000.0;
      cell.vInfArrive = vInf2 / 1000.0;
      cell.c3 = cell.vInfDepart * cell.vInfDepart;
      cell.deltaV = (burnFromCircularOrbit(vInf1, muOrigin, rPark) + burnFromCircularOrbit(vInf2, muDest, rCapture)) /
                    1000.0;
    }
  };
  int threads = req.threads > 0 ? req.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, nt);
  if (threads == 1) {
    for (int j = 0; j < nt; ++j) solveRow(j);
  } else {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&, t] {
        for (int j = t; j < nt; j += threads) solveRow(j);
      });
    }
    for (std::thread& th : pool) th.join();
  }

  double best = 0;
  for (int j = 0; j < nt; ++j) {
    for (int i = 0; i < nd; ++i) {
      const PorkchopCell& c = grid.at(i, j);
      if (c.valid && (!grid.hasMinimum() || c.c3 < best)) {
        best = c.c3;
        grid.minDepart = i;
        grid.minTof = j;
      }
    }
  }
  return grid;
}
