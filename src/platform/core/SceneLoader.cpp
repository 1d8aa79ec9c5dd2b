#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Platform.h"

namespace fs = std::filesystem;
using nlohmann::json;

// ---------------------------------------------------------------- templates
namespace {
struct TemplateStore {
  std::map<std::string, std::unique_ptr<Node>> byName;
  // Replaced templates stay alive: components may still hold pointers to them.
  std::vector<std::unique_ptr<Node>> retired;
};
// Kept to the very end of the process, past the exit-time destructors: the
// program may copy templates until it stops.
TemplateStore& store() {
  static TemplateStore* s = new TemplateStore;
  return *s;
}
}  // namespace

namespace SceneTemplates {
const Node* find(const std::string& name) {
  auto it = store().byName.find(name);
  return it == store().byName.end() ? nullptr : it->second.get();
}
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (auto& [n, _] : store().byName) out.push_back(n);
  return out;
}
void clear() {
  for (auto& [_, node] : store().byName) store().retired.push_back(std::move(node));
  store().byName.clear();
}
}  // namespace SceneTemplates

// ---------------------------------------------------------------- loader
//
// How overrides are applied: a node with "template" or "include" is expanded
// to the JSON of the node it copies, with the overriding keys merged in
// (docs/scene-format.md), and the result is built like any other node. Each
// node and component object carries "$file" (the file it was written in),
// and merged keys carry "$files": {key: file}, so that an error always names
// the file where the offending value was written.
namespace {
// Each level of nesting costs the loader (and later the node tree's own
// walks) a stack frame, so nesting is limited well below what would overflow
// the stack; real scenes nest a dozen levels. A node level is two JSON levels
// (the node object and its "children" array).
constexpr size_t kMaxJsonDepth = 256;
constexpr int kMaxNodeDepth = 100;
// Templates and includes that copy templates and includes that copy ...
constexpr int kMaxCopyDepth = 100;

const char* const kNodeKeys[] = {"name",       "active",   "layer",    "position", "rotation", "scale",
                                 "components", "children", "template", "include",  "$file",    "$files"};

bool isNodeKey(const std::string& k) {
  for (const char* n : kNodeKeys)
    if (k == n) return true;
  return false;
}

std::string lineColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix.
std::string parseReason(const std::string& what) {
  const size_t col = what.find("column ");
  if (col != std::string::npos) {
    const size_t colon = what.find(": ", col);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const size_t br = what.find("] ");
  return br == std::string::npos ? what : what.substr(br + 2);
}
// JSON keeps the last of two equal keys without a word; in a scene file that
// is almost always a copy-and-paste slip that would silently drop a value, so
// it is an error naming where the key is, e.g. /root/children/0/components/1.
json parseRejectingDuplicates(const std::string& text, const std::string& display) {
  struct Frame {
    bool array = false;
    int index = -1;
    std::string key;
    std::set<std::string> keys;
  };
  std::vector<Frame> stack;
  auto where = [&] {
    std::string p;
    for (size_t i = 0; i + 1 < stack.size(); ++i) {
      p.push_back('/');
      p.append(stack[i].array ? std::to_string(stack[i].index) : stack[i].key);
    }
    return p.empty() ? std::string("/") : p;
  };
  json::parser_callback_t cb = [&](int, json::parse_event_t ev, json& parsed) {
    using E = json::parse_event_t;
    switch (ev) {
      case E::object_start:
      case E::array_start:
        if (!stack.empty() && stack.back().array) ++stack.back().index;
        stack.push_back(Frame{ev == E::array_start, -1, {}, {}});
        if (stack.size() > kMaxJsonDepth)
          throw SceneError(display + ": " + where() + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                           " levels");
        break;
      case E::value:
        if (!stack.empty() && stack.back().array) ++stack.back().index;
        break;
      case E::key: {
        Frame& f = stack.back();
        f.key = parsed.get<std::string>();
        if (!f.keys.insert(f.key).second) {
          // where() names the object holding the key (every frame but this one).
          throw SceneError(display + ": " + where() + ": duplicate key \"" + f.key + "\"");
        }
        break;
      }
      case E::object_end:
      case E::array_end:
        stack.pop_back();
        break;
    }
    return true;
  };
  try {
    return json::parse(text, cb);
  } catch (const json::out_of_range& e) {
    // A number beyond a double's range (1e999): name the field holding it.
    std::string field = where();
    if (!stack.empty()) {
      const Frame& f = stack.back();
      if (field != "/") field.push_back('/');
      field += f.array ? std::to_string(f.index + 1) : f.key;
    }
    throw SceneError(display + ": " + field + ": " + parseReason(e.what()));
  }
}
}  // namespace

struct SceneLoader::Impl {
  std::string dataDir;
  std::string dataName;  // how the data folder is named in messages ("data")

  struct File {
    std::string display;  // e.g. data/universe/solar_system.json
    json doc;
  };
  std::map<std::string, std::unique_ptr<File>> files;  // by normalised relative path
  std::vector<std::string> loading;                    // import chain, for cycles
  std::vector<std::string> including;                  // include chain, for cycles

  struct Template {
    const json* node = nullptr;
    const File* file = nullptr;
    json expanded;
    int state = 0;  // 0 not expanded, 1 expanding, 2 done
  };
  std::map<std::string, Template> templates;

  [[noreturn]] static void fail(const std::string& file, const std::string& path, const std::string& key,
                                const std::string& message) {
    std::string s = file + ": " + path;
    if (!key.empty()) s += ": " + key;
    throw SceneError(s + ": " + message);
  }

  static std::string fileOf(const json& node, const std::string& key, const std::string& fallback) {
    auto files = node.find("$files");
    if (files != node.end() && files->is_object()) {
      auto f = files->find(key);
      if (f != files->end() && f->is_string()) return f->get<std::string>();
    }
    auto f = node.find("$file");
    if (f != node.end() && f->is_string()) return f->get<std::string>();
    return fallback;
  }

  std::string display(const std::string& rel) const { return dataName + "/" + rel; }

  // Marks every node and component object with the file it comes from and
  // refuses keys that look like the loader's own bookkeeping.
  // `parentPath` + the node's name is its path in messages.
  static void annotate(json& node, const std::string& file, const std::string& parentPath,
                       const std::string& fallbackName = "Node") {
    if (!node.is_object()) return;
    std::string childBase = parentPath + "/" + fallbackName;
    if (auto n = node.find("name"); n != node.end() && n->is_string())
      childBase = parentPath + "/" + n->get<std::string>();
    for (auto it = node.begin(); it != node.end(); ++it)
      if (!it.key().empty() && it.key()[0] == '$') fail(file, childBase, it.key(), "unknown key");
    node["$file"] = file;
    if (auto c = node.find("components"); c != node.end() && c->is_array()) {
      for (size_t i = 0; i < c->size(); ++i) {
        json& comp = (*c)[i];
        if (!comp.is_object()) continue;
        for (auto it = comp.begin(); it != comp.end(); ++it)
          if (!it.key().empty() && it.key()[0] == '$')
            fail(file, childBase, "components[" + std::to_string(i) + "]." + it.key(), "unknown field");
        comp["$file"] = file;
      }
    }
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
      for (auto& child : *ch) annotate(child, file, childBase);
  }

  // Reads, parses and registers a file (once per load). `from*` name the
  // place that asked for it, for the error when it cannot be found.
  const File& openFile(const std::string& rel, const std::string& fromFile, const std::string& fromPath,
                       const std::string& fromKey, const std::string* text = nullptr) {
    const std::string problem = Assets::checkRelative(rel);
    if (!problem.empty()) {
      // The scene asked for by name (not by another file) has nobody to blame but itself.
      if (fromFile.empty())
        throw SceneError("\"" + rel + "\": " + problem + " (scene files are named from the data folder)");
      fail(fromFile, fromPath, fromKey, problem + ": \"" + rel + "\"");
    }
    const std::string key = fs::path(rel).lexically_normal().generic_string();
    if (auto it = files.find(key); it != files.end()) return *it->second;
    if (std::find(loading.begin(), loading.end(), key) != loading.end())
      fail(fromFile, fromPath, fromKey, "\"" + rel + "\" includes itself");

    auto f = std::make_unique<File>();
    f->display = display(key);
    std::string content;
    if (text) {
      content = *text;
    } else {
      std::string resolved, error;
      if (!Assets::resolveIn(dataDir, key, resolved, error)) {
        if (fromFile.empty()) throw SceneError(f->display + ": cannot open: no such file");
        fail(fromFile, fromPath, fromKey, error);
      }
      std::ifstream in(resolved, std::ios::binary);
      if (!in) throw SceneError(f->display + ": cannot open: " + std::strerror(errno));
      std::stringstream ss;
      ss << in.rdbuf();
      content = ss.str();
    }
    try {
      f->doc = parseRejectingDuplicates(content, f->display);
    } catch (const json::parse_error& e) {
      throw SceneError(f->display + ":" + lineColumn(content, e.byte) + ": " + parseReason(e.what()));
    }
    const std::string& d = f->display;
    if (!f->doc.is_object()) throw SceneError(d + ": expected an object with \"root\" and/or \"templates\"");
    for (auto it = f->doc.begin(); it != f->doc.end(); ++it)
      if (it.key() != "root" && it.key() != "templates" && it.key() != "imports")
        throw SceneError(d + ": " + it.key() + ": unknown key (expected root, templates or imports)");

    if (auto t = f->doc.find("templates"); t != f->doc.end()) {
      if (!t->is_object()) throw SceneError(d + ": templates: expected an object of named nodes");
      for (auto it = t->begin(); it != t->end(); ++it) {
        if (!it->is_object()) throw SceneError(d + ": templates." + it.key() + ": expected a node object");
        annotate(*it, d, "", it.key());
      }
    }
    if (auto r = f->doc.find("root"); r != f->doc.end()) {
      if (!r->is_object()) throw SceneError(d + ": root: expected a node object");
      annotate(*r, d, "");
    }

    File* raw = f.get();
    files[key] = std::move(f);
    loading.push_back(key);
    // Register the templates before the imports so that a file's own
    // templates are known even when an import refers back to this file.
    if (auto t = raw->doc.find("templates"); t != raw->doc.end()) {
      for (auto it = t->begin(); it != t->end(); ++it) {
        auto prev = templates.find(it.key());
        if (prev != templates.end())
          throw SceneError(d + ": templates." + it.key() + ": template already defined in " +
                           prev->second.file->display);
        templates[it.key()] = Template{&*it, raw, json(), 0};
      }
    }
    if (auto im = raw->doc.find("imports"); im != raw->doc.end()) {
      if (!im->is_array()) throw SceneError(d + ": imports: expected an array of file names");
      for (size_t i = 0; i < im->size(); ++i) {
        const std::string k = "imports[" + std::to_string(i) + "]";
        if (!(*im)[i].is_string()) throw SceneError(d + ": " + k + ": expected a file name");
        const std::string name = (*im)[i].get<std::string>();
        const std::string problem2 = Assets::checkRelative(name);
        if (!problem2.empty()) throw SceneError(d + ": " + k + ": " + problem2 + ": \"" + name + "\"");
        openFile(name, d, "", k);
      }
    }
    loading.pop_back();
    return *raw;
  }

  // ------------------------------------------------------------- expansion
  static bool hasCopySource(const json& n) {
    return n.is_object() && (n.contains("template") || n.contains("include"));
  }

  // The name a child will have once built, for matching overrides to it.
  std::string effectiveName(const json& child, const std::string& path) {
    if (auto n = child.find("name"); n != child.end())
      return n->is_string() ? n->get<std::string>() : std::string();
    if (hasCopySource(child)) {
      const json e = expand(child, path);
      if (auto n = e.find("name"); n != e.end() && n->is_string()) return n->get<std::string>();
    }
    return "Node";
  }

  const json& expandTemplate(const std::string& name, const json& user, const std::string& path) {
    auto it = templates.find(name);
    if (it == templates.end())
      fail(fileOf(user, "template", ""), path, "template", "unknown template \"" + name + "\"");
    Template& t = it->second;
    if (t.state == 2) return t.expanded;
    if (t.state == 1) fail(t.file->display, "/" + name, "template", "template copies itself");
    t.state = 1;
    t.expanded = hasCopySource(*t.node) ? expand(*t.node, "/" + name) : *t.node;
    t.state = 2;
    return t.expanded;
  }

  // A copy of the node `n` refers to, with n's own keys merged in. `n` must
  // have "template" or "include".
  json expand(const json& n, const std::string& path) {
    const bool hasT = n.contains("template"), hasI = n.contains("include");
    const std::string file = fileOf(n, hasT ? "template" : "include", "");
    DepthGuard depth(copyDepth, kMaxCopyDepth, file, path, hasT ? "template" : "include",
                     "templates and includes copying each other");
    if (hasT && hasI) fail(file, path, "template", "a node cannot have both template and include");
    json base;
    if (hasT) {
      const json& t = n["template"];
      if (!t.is_string()) fail(file, path, "template", "expected a template name");
      base = expandTemplate(t.get<std::string>(), n, path);
    } else {
      const json& inc = n["include"];
      if (!inc.is_string()) fail(file, path, "include", "expected a file name");
      const File& f = openFile(inc.get<std::string>(), file, path, "include");
      auto r = f.doc.find("root");
      if (r == f.doc.end()) fail(file, path, "include", f.display + " has no root node");
      const std::string key = fs::path(inc.get<std::string>()).lexically_normal().generic_string();
      if (std::find(including.begin(), including.end(), key) != including.end())
        fail(file, path, "include", "\"" + inc.get<std::string>() + "\" includes itself");
      including.push_back(key);
      base = hasCopySource(*r) ? expand(*r, path) : *r;
      including.pop_back();
    }
    merge(base, n, path);
    base.erase("template");
    base.erase("include");
    return base;
  }

  static void setFrom(json& target, const std::string& key, const std::string& file) {
    target["$files"][key] = file;
  }

  // Applies the keys of `over` (a node written by the user) to `base` (an
  // expanded copy): plain keys replace, components of a type the copy has set
  // its fields, children of a name the copy has are merged into that child.
  void merge(json& base, const json& over, const std::string& path) {
    const std::string overFile = fileOf(over, "", "");
    for (auto it = over.begin(); it != over.end(); ++it) {
      const std::string& k = it.key();
      if (k == "template" || k == "include" || k == "$file" || k == "$files") continue;
      const std::string file = fileOf(over, k, overFile);
      if ((k == "components" || k == "children") && it->is_array() && !base.contains(k))
        base[k] = json::array();
      if (k == "components" && it->is_array() && base[k].is_array()) {
        json& comps = base["components"];
        std::map<std::string, int> seen;  // the k-th entry of a type sets the k-th component of it
        for (const json& entry : *it) {
          bool merged = false;
          if (entry.is_object() && entry.contains("type") && entry["type"].is_string()) {
            const std::string type = entry["type"].get<std::string>();
            int want = seen[type]++;
            for (json& c : comps) {
              if (!c.is_object() || !c.contains("type") || c["type"] != type) continue;
              if (want-- > 0) continue;
              const std::string entryFile = fileOf(entry, "", file);
              for (auto f = entry.begin(); f != entry.end(); ++f) {
                if (f.key() == "type" || f.key() == "$file" || f.key() == "$files") continue;
                c[f.key()] = f.value();
                setFrom(c, f.key(), fileOf(entry, f.key(), entryFile));
              }
              merged = true;
              break;
            }
          }
          if (!merged) comps.push_back(entry);
        }
      } else if (k == "children" && it->is_array() && base[k].is_array()) {
        json& kids = base["children"];
        std::vector<bool> used(kids.size(), false);
        const size_t copied = kids.size();
        for (const json& child : *it) {
          bool merged = false;
          if (child.is_object() && !hasCopySource(child) && child.contains("name") &&
              child["name"].is_string()) {
            const std::string name = child["name"].get<std::string>();
            for (size_t i = 0; i < copied && !merged; ++i) {
              if (used[i] || !kids[i].is_object()) continue;
              const std::string childPath = path + "/" + name;
              if (effectiveName(kids[i], childPath) != name) continue;
              if (hasCopySource(kids[i])) kids[i] = expand(kids[i], childPath);
              merge(kids[i], child, childPath);
              used[i] = merged = true;
            }
          }
          if (!merged) kids.push_back(child);
        }
      } else {
        base[k] = *it;
        setFrom(base, k, file);
      }
    }
  }

  // ------------------------------------------------------------- building
  // Transforms are single precision: a larger number would be infinite.
  static float toFloat(const json& v, const std::string& file, const std::string& path, const std::string& key) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      fail(file, path, key, "number out of range (beyond single precision)");
    return static_cast<float>(d);
  }

  static Vector3 vec3(const json& v, const std::string& file, const std::string& path, const char* key) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      fail(file, path, key, "expected [x, y, z]");
    Vector3 out;
    for (int i = 0; i < 3; ++i) out[i] = toFloat(v[size_t(i)], file, path, std::string(key) + "[" + std::to_string(i) + "]");
    return out;
  }

  // Counts the depth of a recursion and refuses to go beyond `limit`.
  struct DepthGuard {
    int& depth;
    DepthGuard(int& d, int limit, const std::string& file, const std::string& path, const std::string& key,
               const std::string& what)
        : depth(d) {
      if (depth >= limit) fail(file, path, key, what + " deeper than " + std::to_string(limit) + " levels");
      ++depth;
    }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
  };
  int nodeDepth = 0, copyDepth = 0;

  std::unique_ptr<Node> build(const json& in, const std::string& parentPath, int parentLayer,
                              const std::string& where, const std::string& parentFile) {
    if (!in.is_object()) fail(parentFile, parentPath, where, "expected a node object");
    DepthGuard depth(nodeDepth, kMaxNodeDepth, parentFile, parentPath, where, "nodes nested");
    json expanded;
    const std::string provisional = parentPath + "/" + where;
    if (hasCopySource(in)) expanded = expand(in, provisional);
    const json& n = hasCopySource(in) ? expanded : in;
    // While the subtree of an included file is built, that file is on the
    // include chain, so a file including itself further down is caught.
    size_t chain = including.size();
    if (auto inc = in.find("include"); inc != in.end() && inc->is_string())
      including.push_back(fs::path(inc->get<std::string>()).lexically_normal().generic_string());
    struct PopChain {
      std::vector<std::string>& v;
      size_t n;
      ~PopChain() { v.resize(n); }
    } popChain{including, chain};
    const std::string nodeFile = fileOf(n, "", parentFile);

    std::string name = "Node";
    if (auto it = n.find("name"); it != n.end()) {
      if (!it->is_string()) fail(fileOf(n, "name", nodeFile), provisional, "name", "expected a string");
      name = it->get<std::string>();
    }
    const std::string path = parentPath + "/" + name;
    auto node = std::make_unique<Node>(name);
    node->layer = parentLayer;

    for (auto it = n.begin(); it != n.end(); ++it) {
      const std::string& k = it.key();
      if (!isNodeKey(k)) fail(fileOf(n, k, nodeFile), path, k, "unknown key");
      const std::string file = fileOf(n, k, nodeFile);
      const json& v = it.value();
      if (k == "active") {
        if (!v.is_boolean()) fail(file, path, k, "expected true or false");
        node->setActive(v.get<bool>());
      } else if (k == "layer") {
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
          fail(file, path, k, "expected an integer in 0..31");
        node->layer = v.get<int>();
      } else if (k == "position") {
        node->setLocalPosition(vec3(v, file, path, "position"));
      } else if (k == "rotation") {
        node->setLocalEulerAngles(vec3(v, file, path, "rotation"));
      } else if (k == "scale") {
        if (v.is_number())
          node->setLocalScale(toFloat(v, file, path, "scale"));
        else if (v.is_array())
          node->setLocalScale(vec3(v, file, path, "scale"));
        else
          fail(file, path, k, "expected a number or [x, y, z]");
      } else if ((k == "components" || k == "children") && !v.is_array()) {
        fail(file, path, k, "expected an array");
      }
    }

    if (auto comps = n.find("components"); comps != n.end()) {
      for (size_t i = 0; i < comps->size(); ++i) {
        const json& entry = (*comps)[i];
        const std::string key = "components[" + std::to_string(i) + "]";
        const std::string file = fileOf(n, "components", nodeFile);
        if (!entry.is_object()) fail(file, path, key, "expected an object with a \"type\"");
        const std::string entryFile = fileOf(entry, "", file);
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) fail(entryFile, path, key, "missing \"type\"");
        const std::string typeName = type->get<std::string>();
        std::unique_ptr<Component> c = ComponentRegistry::instance().create(typeName);
        if (!c) fail(entryFile, path, key, "unknown component type \"" + typeName + "\"");
        Component* raw = node->addComponent(std::move(c));
        FieldReader reader(entry, entryFile, path, typeName);
        try {
          raw->read(reader);
        } catch (const SceneError&) {
          throw;
        } catch (const std::exception& e) {
          fail(entryFile, path, typeName, e.what());
        }
        reader.checkAllRead();
      }
    }

    if (auto kids = n.find("children"); kids != n.end()) {
      const std::string file = fileOf(n, "children", nodeFile);
      for (size_t i = 0; i < kids->size(); ++i) {
        const json& child = (*kids)[i];
        const std::string childWhere = "children[" + std::to_string(i) + "]";
        const std::string childFile = child.is_object() ? fileOf(child, "", file) : file;
        node->adoptChild(build(child, path, node->layer, childWhere, childFile));
      }
    }
    return node;
  }

  std::unique_ptr<Node> loadRoot(const File& f) {
    auto r = f.doc.find("root");
    if (r == f.doc.end()) throw SceneError(f.display + ": no root node");
    std::unique_ptr<Node> root = build(*r, "", 0, "root", f.display);
    // Build every template of the load on its own: that checks templates no
    // node used yet, and gives the program the copies it instantiates later.
    std::map<std::string, std::unique_ptr<Node>> built;
    for (auto& [name, t] : templates) {
      json copy = expandTemplate(name, *t.node, "/" + name);
      if (!copy.contains("name")) copy["name"] = name;
      built[name] = build(copy, "", 0, name, t.file->display);
    }
    TemplateStore& s = store();
    for (auto& [name, node] : built) {
      auto it = s.byName.find(name);
      if (it != s.byName.end()) s.retired.push_back(std::move(it->second));
      s.byName[name] = std::move(node);
    }
    return root;
  }
};

SceneLoader::SceneLoader(std::string dataDir) : impl_(std::make_unique<Impl>()) {
  impl_->dataDir = dataDir.empty() ? Platform::dataDir() : std::move(dataDir);
  std::string d = impl_->dataDir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  impl_->dataName = fs::path(d).filename().string();
  if (impl_->dataName.empty()) impl_->dataName = d;
}

SceneLoader::~SceneLoader() = default;

std::unique_ptr<Node> SceneLoader::loadFile(const std::string& file) {
  Engine::SuppressAwake quiet;  // woken by whoever puts the tree in the scene
  Assets::ScopedDataDir data(impl_->dataDir);
  impl_->files.clear();
  impl_->templates.clear();
  impl_->including = {fs::path(file).lexically_normal().generic_string()};
  const Impl::File& f = impl_->openFile(file, "", "", "");
  return impl_->loadRoot(f);
}

std::unique_ptr<Node> SceneLoader::loadText(const std::string& text, const std::string& file) {
  Engine::SuppressAwake quiet;
  Assets::ScopedDataDir data(impl_->dataDir);
  impl_->files.clear();
  impl_->templates.clear();
  impl_->including = {fs::path(file).lexically_normal().generic_string()};
  const Impl::File& f = impl_->openFile(file, "", "", "", &text);
  return impl_->loadRoot(f);
}

Engine::SceneFactory SceneLoader::factory(const std::string& file, const std::string& dataDir) {
  return [file, dataDir] { return SceneLoader(dataDir).loadFile(file); };
}
