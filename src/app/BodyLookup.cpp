#include "app/BodyLookup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/Args.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<SpaceObject*> allBodies() {
  std::vector<SpaceObject*> out;
  for (SolarSystem& sys : Universe::solarSystems) {
    for (Star& star : sys.stars) {
      if (star.starComponent) out.push_back(star.starComponent);
    }
    for (int k = 0; k < sys.getTotalPlanets(); ++k) {
      Planet* planet = sys.getPlanet(k);
      if (!planet) continue;
      if (planet->planetObjectComponent) out.push_back(planet->planetObjectComponent);
      for (Satellite& moon : planet->satellites) {
        if (moon.satelliteObjectComponent) out.push_back(moon.satelliteObjectComponent);
      }
    }
  }
  return out;
}

SpaceObject* findBody(const std::vector<SpaceObject*>& bodies, const std::string& flag, const std::string& name,
                      const Args& args) {
  const std::string wanted = lower(name);
  for (SpaceObject* b : bodies) {
    if (lower(b->englishName()) == wanted || lower(b->displayName()) == wanted) return b;
  }
  std::vector<std::pair<size_t, std::string>> close;
  for (SpaceObject* b : bodies) {
    const std::string n = lower(b->englishName());
    const size_t d = editDistance(wanted, n);
    const bool contains = !wanted.empty() && n.find(wanted) != std::string::npos;
    if (d <= std::max<size_t>(2, wanted.size() / 3) || contains) close.emplace_back(contains ? 0 : d, b->englishName());
  }
  std::sort(close.begin(), close.end());
  std::string message = "--" + flag + ": no body named \"" + name + "\"";
  if (!close.empty()) {
    message += "; close matches:";
    for (size_t i = 0; i < close.size() && i < 6; ++i) message += (i ? ", " : " ") + close[i].second;
  }
  throw UsageError(args.command() + ": " + message, args.help());
}

