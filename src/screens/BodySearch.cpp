#include "screens/BodySearch.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "camera/SpaceCamera.h"
#include "camera/UniverseViewDriver.h"
#include "missions/SpacecraftType.h"
#include "missions/Spaceship.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Translator.h"
#include "universe/Universe.h"

namespace {
// Chinese names of the built-in satellites (their records carry the English one).
const std::pair<const char*, const char*> kSatelliteNames[] = {
    {"ISS", "国际空间站"},        {"Hubble", "哈勃空间望远镜"},        {"TESS", "凌日系外行星勘测卫星"},
    {"James Webb", "詹姆斯·韦布空间望远镜"}, {"Kepler", "开普勒空间望远镜"}, {"Sputnik 1", "斯普特尼克1号"},
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// 0: the name is the query, 1: it begins with it, 2: a word of it does; -1: no match.
int matchOf(const std::string& name, const std::string& q) {
  const std::string n = lower(name);
  if (n == q) return 0;
  if (n.rfind(q, 0) == 0) return 1;
  for (size_t i = 1; i < n.size(); ++i) {
    const char before = n[i - 1];
    if ((before == ' ' || before == '-' || before == '(' || before == '/') && n.compare(i, q.size(), q) == 0) return 2;
  }
  return -1;
}

int kindRank(spaceObjectType t) {
  switch (t) {
    case spaceObjectType::PLANET: return 0;
    case spaceObjectType::STAR: return 1;
    case spaceObjectType::STAR_SYSTEM: return 2;
    case spaceObjectType::SATELLITE: return 3;
    case spaceObjectType::SPACESHIP: return 4;
    default: return 5;
  }
}

const char* kindName(spaceObjectType t) {
  switch (t) {
    case spaceObjectType::PLANET: return "行星";
    case spaceObjectType::STAR: return "恒星";
    case spaceObjectType::STAR_SYSTEM: return "恒星系";
    case spaceObjectType::SATELLITE: return "卫星";
    case spaceObjectType::GALAXY: return "星系";
    case spaceObjectType::SUPERCLUSTER: return "超星系团";
    case spaceObjectType::UNIVERSE: return "宇宙";
    default: return "宇宙飞船";
  }
}

struct Entry {
  BodySearchResult result;
  std::vector<std::string> names;
  int rank;
};

// Every body and craft there is now, with the names it answers to.
std::vector<Entry> entries() {
  std::vector<Entry> out;
  if (!Universe::observableUniverse) return out;
  std::vector<SpaceObject*> objects;
  // Bodies far from the view are inactive, and still there to go to.
  Universe::observableUniverse->getComponentsInChildren<SpaceObject>(objects, true);
  int craftNumber = 0;
  for (SpaceObject* o : objects) {
    Node* n = o->node();
    if (!n) continue;
    Entry e;
    e.result.target = n;
    e.rank = kindRank(o->objectType);
    if (o->objectType == spaceObjectType::SPACESHIP) {
      const Spaceship* s = o->spaceshipObject;
      if (!s) continue;
      if (s->spaceshipModelType == SpaceshipModelType::ArtificialSatellite) {
        // A satellite switched off in the settings, or out of its years, is
        // not drawn: going there would follow an empty point.
        if (!s->satelliteInService()) continue;
        e.result.title = n->name;
        e.names = {n->name, "卫星", "人造卫星", "satellite"};
        for (const auto& [en, zh] : kSatelliteNames)
          if (n->name == en) {
            e.result.title = zh;
            e.names.push_back(zh);
          }
        e.result.detail = n->name + " · 人造卫星";
      } else {
        const SpacecraftType* type = SpacecraftType::get(s->spaceshipModelType);
        ++craftNumber;
        // A mission craft waiting for its launch window is nowhere yet: the
        // camera would stay where it is and the field close on nothing.
        if (!s->freeFlightMode && Globals.date.ticks < s->liftOffDate.ticks) continue;
        e.result.title = std::string(type ? type->displayName : "宇宙飞船") + " " + std::to_string(craftNumber);
        e.names = {e.result.title, "宇宙飞船", "飞船", "spaceship", "craft"};
        if (type) e.names.insert(e.names.end(), {type->displayName, type->enumName});
        e.result.detail = s->freeFlightMode ? "宇宙飞船 · 自由飞行" : "宇宙飞船";
      }
    } else {
      const std::string english = n->name;
      std::string shown = Translator::translate(english);
      if (o->label)
        if (const auto* t = o->label->getComponent<TextLabel>(); t && !t->text.empty())
          shown = Translator::translate(t->text);
      e.result.title = shown;
      e.names = {english, shown};
      e.result.detail = (shown != english ? english + " · " : std::string()) + kindName(o->objectType);
    }
    out.push_back(std::move(e));
  }
  return out;
}
}  // namespace

namespace BodySearch {

std::vector<BodySearchResult> find(const std::string& query, size_t limit) {
  const std::string q = lower(trim(query));
  if (q.empty()) return {};
  struct Hit {
    int match, rank;
    size_t length, order;
    BodySearchResult result;
  };
  std::vector<Hit> hits;
  std::vector<Entry> all = entries();
  for (size_t i = 0; i < all.size(); ++i) {
    int best = -1;
    size_t length = 0;
    for (const std::string& name : all[i].names) {
      const int m = matchOf(name, q);
      if (m >= 0 && (best < 0 || m < best || (m == best && name.size() < length))) {
        best = m;
        length = name.size();
      }
    }
    if (best >= 0) hits.push_back({best, all[i].rank, length, i, std::move(all[i].result)});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return std::tie(a.match, a.length, a.rank, a.order) < std::tie(b.match, b.length, b.rank, b.order);
  });
  std::vector<BodySearchResult> out;
  for (Hit& h : hits) {
    if (out.size() >= limit) break;
    out.push_back(std::move(h.result));
  }
  return out;
}

void goTo(Node* target) {
  SpaceCamera* cam = Universe::spaceCameraComponent;
  if (!cam || !target) return;
  if (Globals.cockpitMode) {
    Globals.cockpitMode = false;
    cam->exitCockpitMode();
  }
  Globals.selectedLagrangePoint = LagrangePoint::None;
  Globals.selectSpaceshipTarget = false;
  // The zoom towards the target runs for its time from now, as after a tap.
  Globals.timeClickTicks = Globals.newTime;
  if (cam->target != target) cam->selectNewTarget(target);
  cam->selectNewTarget(target);
  // A body asked for by name is shown lit, as a portrait of it is, not from
  // wherever the camera happened to be (often its night side, a black disc).
  // A craft keeps the camera's angles: near the ground they frame it upright.
  const SpaceObject* body = target->getComponent<SpaceObject>();
  float alt = 0, az = 0;
  if (body && body->objectType != spaceObjectType::SPACESHIP &&
      UniverseViewDriver::daySideOrientation(body, alt, az))
    cam->turnTo(alt, az);
}

void goHome() {
  if (Universe::earth) goTo(Universe::earth->node());
}
}  // namespace BodySearch
