#include "platform/render/ModelMesh.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"

REGISTER_COMPONENT(ModelMesh);

using nlohmann::json;

void ModelMesh::setParts(std::vector<ShapePart> parts) {
  shared_ = std::make_shared<Shared>();
  shared_->parts = std::move(parts);
}

const std::vector<ShapePart>& ModelMesh::parts() const { return shared_->parts; }

std::shared_ptr<const ShapeGeometry> ModelMesh::sharedGeometry(int steps, int parts) const {
  steps = std::clamp(steps, 0, kDetailLevels - 1);
  parts = std::clamp(parts, 0, kDetailLevels - 1);
  auto& slot = shared_->geometry[steps][parts];
  if (slot) return slot;
  if (steps == 0 && parts == 0) {
    slot = std::make_shared<ShapeGeometry>(ShapeBuilder::build(shared_->parts));
  } else {
    // Parts below a few pixels at that size are left out.
    const ShapeGeometry& full = *sharedGeometry(0);
    const float size = glm::length(full.boundsMax - full.boundsMin);
    static const float kSegments[kDetailLevels] = {1.0f, 0.5f, 0.25f, 0.125f};
    static const float kSmallest[kDetailLevels] = {0.0f, 0.02f, 0.08f, 0.15f};
    slot = std::make_shared<ShapeGeometry>(
        ShapeBuilder::build(shared_->parts, kSegments[steps], kSmallest[parts] * size));
  }
  return slot;
}

float ModelMesh::crossShare() const {
  if (shared_->crossShare < 0) {
    const ShapeGeometry& g = geometry();
    Vector3 e = g.boundsMax - g.boundsMin;
    float ext[3] = {e.x, e.y, e.z};
    std::sort(ext, ext + 3);
    shared_->crossShare = g.radius > 0 ? std::min(1.0f, 0.5f * ext[1] / g.radius) : 1.0f;
  }
  return shared_->crossShare;
}

const ShapeGeometry& ModelMesh::geometry() const { return *sharedGeometry(); }

namespace {
// Reads one part; `bad` reports a problem naming the part.
class PartReader {
 public:
  PartReader(const json& j, size_t index, FieldReader& r) : j_(j), index_(index), r_(r) {}

  [[noreturn]] void bad(const std::string& key, const std::string& what) const {
    r_.fail("parts", "part " + std::to_string(index_) + (key.empty() ? "" : " \"" + key + "\"") + ": " + what);
  }
  const json* get(const char* key) const {
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  float number(const char* key, float def, float lo, float hi) const {
    const json* v = get(key);
    if (!v) return def;
    if (!v->is_number()) bad(key, "expected a number");
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) bad(key, "expected a number in " + range(lo, hi));
    return static_cast<float>(d);
  }
  int integer(const char* key, int def, int lo, int hi) const {
    const json* v = get(key);
    if (!v) return def;
    if (!v->is_number_integer() || v->get<int64_t>() < lo || v->get<int64_t>() > hi)
      bad(key, "expected an integer in " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v->get<int64_t>());
  }
  Vector3 vec3(const json& v, const char* key) const {
    if (!v.is_array() || v.size() != 3) bad(key, "expected [x, y, z]");
    Vector3 out;
    for (int i = 0; i < 3; ++i) {
      if (!v[static_cast<size_t>(i)].is_number()) bad(key, "expected [x, y, z]");
      const double d = v[static_cast<size_t>(i)].get<double>();
      if (!std::isfinite(d) || std::fabs(d) > 1e9) bad(key, "number out of range");
      out[i] = static_cast<float>(d);
    }
    return out;
  }
  Vector3 vec3(const char* key, Vector3 def) const {
    const json* v = get(key);
    return v ? vec3(*v, key) : def;
  }
  std::vector<Vector2> points(const json& v, const char* key, size_t minCount) const {
    if (!v.is_array() || v.size() < minCount)
      bad(key, "expected a list of at least " + std::to_string(minCount) + " points [a, b]");
    if (v.size() > 4096) bad(key, "too many points (at most 4096)");
    std::vector<Vector2> out;
    for (const auto& p : v) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) bad(key, "expected points [a, b]");
      const double a = p[0].get<double>(), b = p[1].get<double>();
      if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e9 || std::fabs(b) > 1e9)
        bad(key, "number out of range");
      out.emplace_back(static_cast<float>(a), static_cast<float>(b));
    }
    return out;
  }
  void ends(const json& v, const char* key, ShapePart& p) const {
    if (!v.is_array() || v.size() != 2) bad(key, "expected two ends [[x, y, z], [x, y, z]]");
    p.from = vec3(v[0], key);
    p.to = vec3(v[1], key);
  }

  ShapePart read() const {
    if (!j_.is_object()) bad("", "expected an object");
    static const char* kKinds[] = {"lathe", "extrude", "box", "tube", "sphere", "truss"};
    static const char* kCommon[] = {"color",  "specular", "metallic", "glow",     "at",      "rotation",
                                    "scale",  "copies",   "copyPhase", "mirror",  "segments", "crease",
                                    "plane",  "thickness", "radius",   "width",   "bays",    "arc",      "wall"};
    ShapePart p;
    int kinds = 0;
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      bool known = false;
      for (int k = 0; k < 6; ++k)
        if (it.key() == kKinds[k]) {
          p.kind = static_cast<ShapePart::Kind>(k);
          ++kinds;
          known = true;
        }
      for (const char* c : kCommon) known = known || it.key() == c;
      if (!known) bad(it.key(), "unknown key");
    }
    if (kinds != 1) bad("", "expected exactly one of lathe, extrude, box, tube, sphere, truss");
    switch (p.kind) {
      case ShapePart::Kind::Lathe:
        p.points = points(*get("lathe"), "lathe", 2);
        if (const json* a = get("arc")) {
          const std::vector<Vector2> arc = points(json::array({*a}), "arc", 1);
          p.arcStart = arc[0].x;
          p.arcEnd = arc[0].y;
        }
        p.wall = number("wall", 0, 0, 1e6f);
        break;
      case ShapePart::Kind::Extrude: {
        p.points = points(*get("extrude"), "extrude", 3);
        if (const json* pl = get("plane")) {
          const std::string s = pl->is_string() ? pl->get<std::string>() : "";
          if (s == "xz")
            p.plane = 0;
          else if (s == "yz")
            p.plane = 1;
          else if (s == "xy")
            p.plane = 2;
          else
            bad("plane", "expected \"xz\", \"yz\" or \"xy\"");
        }
        p.thickness = number("thickness", 0.1f, 0, 1e6f);
        break;
      }
      case ShapePart::Kind::Box:
        p.size = vec3(*get("box"), "box");
        break;
      case ShapePart::Kind::Tube:
        ends(*get("tube"), "tube", p);
        p.radius = number("radius", 0.05f, 0, 1e6f);
        p.segments = 10;
        break;
      case ShapePart::Kind::Sphere:
        p.radius = number("sphere", 0.5f, 0, 1e9f);
        break;
      case ShapePart::Kind::Truss:
        ends(*get("truss"), "truss", p);
        p.width = number("width", 1.0f, 0, 1e6f);
        p.bays = integer("bays", 4, 1, 500);
        p.radius = number("radius", 0.05f, 0, 1e6f);
        break;
    }
    if (const json* c = get("color")) {
      bool ok = c->is_array() && (c->size() == 3 || c->size() == 4);
      float f[4] = {0, 0, 0, 1};
      for (size_t i = 0; ok && i < c->size(); ++i) {
        ok = (*c)[i].is_number() && (*c)[i].get<double>() >= 0 && (*c)[i].get<double>() <= 1;
        if (ok) f[i] = (*c)[i].get<float>();
      }
      if (!ok) bad("color", "expected a colour [r, g, b] or [r, g, b, a] in 0..1");
      p.color = Color(f[0], f[1], f[2], f[3]);
    }
    p.specular = number("specular", p.specular, 0, 1);
    p.metallic = number("metallic", p.metallic, 0, 1);
    p.glow = number("glow", p.glow, 0, 10);
    p.at = vec3("at", p.at);
    p.rotation = vec3("rotation", p.rotation);
    if (const json* s = get("scale")) {
      if (s->is_number()) {
        const float k = number("scale", 1, -1e6f, 1e6f);
        p.scale = Vector3(k);
      } else {
        p.scale = vec3(*s, "scale");
      }
    }
    p.copies = integer("copies", 1, 1, 256);
    p.copyPhaseDegrees = number("copyPhase", 0, -360, 360);
    if (const json* m = get("mirror")) {
      const std::string s = m->is_string() ? m->get<std::string>() : "";
      if (s != "x" && s != "y" && s != "z") bad("mirror", "expected \"x\", \"y\" or \"z\"");
      p.mirror = s[0];
    }
    p.segments = integer("segments", p.segments, 3, 256);
    p.creaseDegrees = number("crease", p.creaseDegrees, 0, 180);
    return p;
  }

 private:
  static std::string range(float lo, float hi) {
    auto f = [](float v) {
      std::string s = std::to_string(v);
      s.erase(s.find_last_not_of('0') + 1);
      if (!s.empty() && s.back() == '.') s.pop_back();
      return s;
    };
    return f(lo) + ".." + f(hi);
  }
  const json& j_;
  size_t index_;
  FieldReader& r_;
};
}  // namespace

void ModelMesh::read(FieldReader& r) {
  if (const json* parts = r.readJson("parts")) {
    if (!parts->is_array()) r.fail("parts", "expected a list of parts");
    if (parts->size() > 10000) r.fail("parts", "too many parts (at most 10000)");
    std::vector<ShapePart> list;
    list.reserve(parts->size());
    for (size_t i = 0; i < parts->size(); ++i) list.push_back(PartReader((*parts)[i], i, r).read());
    setParts(std::move(list));
  }
  r.readEnabled(*this);
}
