#include "screens/SelectedObjectInfo.h"

#include <cmath>

#include "camera/SpaceCamera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/widgets/Text.h"
#include "screens/PanelText.h"
#include "universe/Format.h"
#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/StarSystemObject.h"
#include "universe/Universe.h"
#include "universe/Utils.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipTrajectory.h"

REGISTER_COMPONENT(SelectedObjectInfo);

void SelectedObjectInfo::awake() { textSelectedObjectInfo = node()->getComponent<Text>(); }

namespace {

// Relativistic effects are shown once they reach a twentieth of a per mille.
constexpr double kRelativisticLorentz = 1.00005;
// Beyond this distance from a star system's centre a free flight is interstellar (1000 au).
constexpr double kInterstellarDistance = 1.496e14;

bool relativistic() { return Globals.lorentzFactor > kRelativisticLorentz; }

std::string percent(const char* label, double value) { return cosmo::format(label, {value}); }

// Universe-frame distance between two nodes in metres.
double metresBetween(const Node* a, const Node* b) {
  if (!a || !b || Globals.Scale <= 0) return 0;
  return glm::length(a->position() - b->position()) / Globals.Scale;
}

std::string freeFlightBlock(const Spaceship& s) {
  const SpaceObject* P = s.getParent();
  const std::string parentName = P ? PanelText::labelText(P) : "";
  const bool parentIsSystem = P && P->objectType == spaceObjectType::STAR_SYSTEM;
  const bool interstellar = parentIsSystem && s.distanceFromParent > kInterstellarDistance;
  const double parentRadius = P && !parentIsSystem ? P->radius : 0.0;
  const bool ramjet = s.spaceshipModelType == SpaceshipModelType::BussardRamjet;
  std::string b;
  if (s.usedDeltaV < s.MaxDeltaV || ramjet) {
    b += "\n速度增量: " + Utils::speedToString(s.usedDeltaV);
    if (!ramjet) {
      const double u = s.MaxDeltaV > 0 ? s.usedDeltaV / s.MaxDeltaV * 100.0 : 100.0;
      b += u < 60 ? "<color=green> " : u < 90 ? "<color=yellow> " : "<color=red> ";
      b += cosmo::format("({0:f2} %)", {u}) + "</color>";
    }
  } else {
    b += "\n<color=red>燃料不足</color>";
  }
  if (interstellar) {
    b += "\n在星际空间";
  } else {
    b += "\n绕轨道运行 ";
    b += parentName;
  }

  const Vector3 r = s.positionFromParent;
  const double rLen = glm::length(r);
  double h = rLen;
  if (relativistic()) {
    const double dirLen = glm::length(Globals.spaceshipDirection);
    const double cosT = rLen > 0 && dirLen > 0 ? glm::dot(r, Globals.spaceshipDirection) / (rLen * dirLen) : 0.0;
    h *= 1.0 - Globals.lengthContraction * std::fabs(cosT);
  }
  h -= parentRadius;
  b += "\n  距离 " + parentName + ": " + Utils::distanceToString(h);

  if (interstellar) {
    if (relativistic()) {
      b += percent("\n  时间膨胀: {0:f2} %", (Globals.lorentzFactor - 1.0) * 100.0);
      b += percent("\n  长度收缩: {0:f2} %", Globals.lengthContraction * 100.0);
      b += "\n\n";
    } else {
      b += "\n\n\n\n";
    }
  } else {
    b += "\n  逃逸速度: " + Utils::speedToString(s.escapeVelocity);
    b += "\n  圆周速度: " + Utils::speedToString(s.escapeVelocity / std::sqrt(2.0));
    const double e = s.spaceshipObject ? s.spaceshipObject->eccentricity : 0.0;
    if (std::fabs(e) < 0.98) {
      const double rp = s.semiLatusRectum / (1.0 + e) - parentRadius;
      const double ra = s.semiLatusRectum / (1.0 - e) - parentRadius;
      if (rp <= 0)
        b += "\n  <color=red>近地点: 碰撞</color>";
      else if (h < rp * 1.001)
        b += "\n  <color=green>近地点: " + Utils::distanceToString(rp) + "</color>";
      else
        b += "\n  近地点: " + Utils::distanceToString(rp);
      if (h > ra * 0.999)
        b += "\n  <color=green>远地点: " + Utils::distanceToString(ra) + "</color>";
      else
        b += "\n  远地点: " + Utils::distanceToString(ra);
      if (s.inStableTrajectory) {
        const bool periapsisFirst = s.periapsisDate <= s.apoapsisDate;
        const DateTime when = periapsisFirst ? s.periapsisDate : s.apoapsisDate;
        b += periapsisFirst ? "\n  到达近地点时间:\n     " : "\n  到达远地点时间:\n     ";
        b += Utils::timeToString((when.ticks - Globals.date.ticks) / DateTime::TicksPerSecond);
      } else {
        b += "\n\n";
      }
    } else {
      b += "\n";
    }
  }

  const double vMag = s.vMag;
  const Vector3d v(s.Vx, s.Vy, s.Vz);
  const Vector3d radial = rLen > 0 ? Vector3d(r) / rLen : Vector3d(0.0);
  const double vr = glm::dot(v, radial);
  // The transverse speed from the velocity itself: |V|^2 - Vr^2 with the
  // single-precision |V| is all rounding near light speed (a craft flying
  // straight out at 0.9 c showed some 40 km/s across).
  const double vt = glm::length(v - vr * radial);
  b += "\n  |V| = " + Utils::speedToString(vMag);
  b += "\n  Vr = " + Utils::speedToString(vr);
  b += "\n  Vt = " + Utils::speedToString(vt);
  return b;
}

std::string missionBlock(const Spaceship& s) {
  const SpaceshipTrajectory* S = s.currentTrajectory;
  if (!S) return {};
  const bool linear = S->isLinearTrajectory();
  constexpr int64_t tps = DateTime::TicksPerSecond;
  const int64_t now = Globals.date.ticks;
  int64_t tStop, tNext;
  if (linear) {
    tStop = (s.starshipAccelerationTime - s.starshipElapsedTime) / tps;
    tNext = (s.starshipTravelTime - s.starshipElapsedTime) / tps;
  } else {
    tStop = (S->stopAccelerationV1.ticks - now) / tps + 1;
    tNext = (S->endDate.ticks - now) / tps + 1;
  }
  std::string b = "\n";
  b += Utils::getSpaceshipStatus(&s);
  if (s.flightPhase == FlightPhase::Landing) {
    if (s.mission == MissionType::Landing) b += "\n抵达 " + Utils::timeToString(tNext);
  } else if (s.restsOnSurface()) {
    // Landed: no phase follows.
  } else if (S->endDate < DateTime::MaxValue()) {
    b += "\n下一阶段 " + Utils::timeToString(tNext);
  }
  if (tStop > 0 && s.flightPhase != FlightPhase::NotFlying && s.flightPhase != FlightPhase::LiftOff) {
    b += "\n停止发动机 " + Utils::timeToString(tStop);
  } else if (S->startAccelerationV2 != S->endDate && Globals.date < S->startAccelerationV2) {
    const int64_t a = linear ? s.starshipTravelTime - s.starshipAccelerationTime - s.starshipElapsedTime
                             : S->startAccelerationV2.ticks - now;
    b += "\n启动发动机 " + Utils::timeToString(a / tps + 1);
  }

  const SpaceObject* B = S->parentObject;
  auto nodeName = [](const SpaceObject* o) { return o && o->node() ? o->node()->name : std::string(); };
  if (B && (B->objectType == spaceObjectType::STAR || B->objectType == spaceObjectType::STAR_SYSTEM)) {
    b += "\n距离 " + nodeName(B) + ": " + Utils::distanceToString(glm::length(S->currentPosition));
  } else if (linear) {
    const Node* ship = s.spaceshipObject ? s.spaceshipObject->node() : nullptr;
    const SpaceObject* O = s.originObject;
    const SpaceObject* D = s.destinationObject;
    double d1 = metresBetween(ship, O ? O->node() : nullptr);
    double d2 = metresBetween(ship, D ? D->node() : nullptr);
    if (relativistic()) {
      d1 *= 1.0 - Globals.lengthContraction;
      d2 *= 1.0 - Globals.lengthContraction;
    }
    b += "\n距离 " + nodeName(O) + ": " + Utils::distanceToString(d1 - (O ? O->radius : 0.0f));
    b += "\n距离 " + nodeName(D) + ": " + Utils::distanceToString(d2 - (D ? D->radius : 0.0f));
    b += "\nV = " + Utils::speedToString(S->getVr());
    if (relativistic()) {
      b += percent("\n 时间膨胀: {0:f2} %", (Globals.lorentzFactor - 1.0) * 100.0);
      b += percent("\n 长度收缩: {0:f2} %", Globals.lengthContraction * 100.0);
    }
  } else if (B) {
    const double altitude = glm::length(S->currentPosition) - B->radius;
    if (altitude > 10) b += "\n距离 " + nodeName(B) + ": " + Utils::distanceToString(altitude);
  }
  return b;
}

}  // namespace

std::string SelectedObjectInfo::describeSpaceship(const SpaceObject* t) {
  const Spaceship* s = t->spaceshipObject;
  if (!s) return {};
  return s->freeFlightMode ? freeFlightBlock(*s) : missionBlock(*s);
}

std::string SelectedObjectInfo::describe(const SpaceObject* t, double distance, int fontSize) {
  std::string s = "距离: " + Utils::distanceToString(distance);
  switch (t->objectType) {
    case spaceObjectType::STAR:
      s += "\n星级: " + t->starClass;
      s += "\n质量: " + Utils::largeMassToString(t->mass, fontSize);
      s += "\nT = " + PanelText::general(t->surfaceTemperature) + " K";
      break;
    case spaceObjectType::PLANET:
    case spaceObjectType::SATELLITE: {
      s += "\n质量: " + Utils::largeMassToString(t->mass, fontSize);
      const long f = PanelText::roundHalfEven(Utils::kelvinToFahrenheit(t->surfaceTemperature));
      const long c = PanelText::roundHalfEven(Utils::kelvinToCelsius(t->surfaceTemperature));
      s += "\nT = " + PanelText::general(t->surfaceTemperature) + " K" + " = " + std::to_string(f) + " °F" +
           " = " + std::to_string(c) + " °C";
      break;
    }
    case spaceObjectType::STAR_SYSTEM: {
      const auto* sys = t->node() ? t->node()->getComponent<StarSystemObject>() : nullptr;
      s += "\n星级: " + (sys ? sys->starClass : t->starClass);
      if (t->solarSystemIndex() == 0) {
        s += "\n行星: 8\n矮行星: 5";
      } else {
        const SolarSystem* ss = Universe::getSolarSystem(t->solarSystemIndex());
        s += "\n已确认的行星: " + std::to_string(ss ? ss->getTotalPlanets() : 0);
        s += "\n与太阳的距离 " + cosmo::format("{0:f2} 光年", {sys ? sys->distanceFromSun : 0.0f});
      }
      break;
    }
    case spaceObjectType::SPACESHIP:
      s += describeSpaceship(t);
      break;
    default:
      break;
  }
  return s;
}

void SelectedObjectInfo::update() {
  if (!textSelectedObjectInfo) return;
  if (Globals.cinematicModeStatus != CinematicModeStatus::Inactive || Globals.selectSpaceshipTarget) {
    textSelectedObjectInfo->text.clear();
    return;
  }
  const SpaceCamera* cam = Universe::spaceCameraComponent;
  const SpaceObject* t = cam ? cam->targetComponent : nullptr;
  if (!t) return;
  if (t->objectType == spaceObjectType::GALAXY || t->objectType == spaceObjectType::SUPERCLUSTER ||
      t->objectType == spaceObjectType::UNIVERSE)
    return;
  textSelectedObjectInfo->text = describe(t, cam->getDistaceFromTarget(), textSelectedObjectInfo->fontSize);
}
