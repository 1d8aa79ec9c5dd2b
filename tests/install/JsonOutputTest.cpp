// The `--json` output of every command holds exactly the keys docs/json.md
// lists for it, with the types it gives: scripts that read the output can
// rely on the page, and a key added to a command is added to the page.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Cli.h"
#include "support/RunProgram.h"

namespace {

struct Documented {
  std::set<std::string> types;  // "string", "number", ..., "null"
};
using KeyTable = std::map<std::string, Documented>;  // "bodies[].mass" -> types

// The page's tables, by command: a section "## `COMMAND --json`" and its rows
// "| `key` | type [or null] | unit | meaning |".
std::map<std::string, KeyTable> readPage(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, KeyTable> out;
  const std::regex heading(R"(^## `([a-z-]+) --json`)");
  const std::regex row(R"(^\| `([^`]+)` \| ([a-z]+)( or null)? \|)");
  std::string line, command;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, heading)) {
      command = m[1];
      out[command];
    } else if (line.rfind("## ", 0) == 0) {
      command.clear();
    } else if (!command.empty() && std::regex_search(line, m, row)) {
      Documented& d = out[command][m[1]];
      d.types.insert(m[2]);
      if (m[3].matched) d.types.insert("null");
    }
  }
  return out;
}

bool hasType(const nlohmann::json& v, const std::set<std::string>& types) {
  if (v.is_null()) return types.count("null") > 0;
  if (v.is_boolean()) return types.count("boolean") > 0;
  if (v.is_number_integer() && types.count("integer")) return true;
  if (v.is_number()) return types.count("number") > 0;
  if (v.is_string()) return types.count("string") > 0;
  if (v.is_array()) return types.count("array") > 0;
  return v.is_object() && types.count("object") > 0;
}

// Every key of `v` under `path`, checked against the table; arrays of
// objects are entered as "list[]".
void walk(const nlohmann::json& v, const std::string& path, const KeyTable& table, std::set<std::string>& seen,
          const std::string& where) {
  if (v.is_array()) {
    for (const auto& item : v)
      if (item.is_object()) walk(item, path + "[]", table, seen, where);
    return;
  }
  if (!v.is_object()) return;
  for (const auto& [key, value] : v.items()) {
    const std::string name = path.empty() ? key : path + "." + key;
    const bool first = seen.insert(name).second;
    auto it = table.find(name);
    if (it == table.end()) {
      if (first) ADD_FAILURE() << where << ": key \"" << name << "\" is not in docs/json.md";
      continue;
    }
    EXPECT_TRUE(hasType(value, it->second.types)) << where << ": \"" << name << "\" is " << value.type_name();
    walk(value, name, table, seen, where);
  }
}

TEST(JsonOutput, EveryKeyIsDocumented) {
  const std::map<std::string, KeyTable> page = readPage(std::string(COSMO_SOURCE_DIR) + "/docs/json.md");
  // Each command with the flags that change what it prints; together the
  // runs of a command must show every key its table lists.
  const std::map<std::string, std::vector<std::string>> runs = {
      {"bodies", {"bodies --json", "bodies --json --date 2027-03-20T12:00:00Z"}},
      {"fly", {"fly --from Earth --to Moon --date 2026-01-01T00:00:00Z --samples 3 --json"}},
      {"launch-window",
       {"launch-window --from Earth --to Mars --date 2026-01-01T00:00:00Z --json",
        "launch-window --from Earth --to Mars --date 9999-12-31T00:00:00Z --json"}},
      {"plan",
       {"plan --from Earth --to Mars --date 2026-01-01T00:00:00Z --json",
        "plan --from Earth --to Moon --mission landing --date 2026-01-01T00:00:00Z --json"}},
      {"porkchop", {"porkchop --from Earth --to Mars --date 2026-01-01T00:00:00Z --grid 4 --json"}},
      {"positions",
       {"positions --date 2026-01-01T00:00:00Z --json",
        "positions --date 1960-01-01T00:00:00Z --frame ecliptic-of-date --geocentric --satellites --json",
        "positions --date 2027-03-20T12:00:00Z --apparent --json"}},
  };
  // A command that offers --json is run here and documented there.
  for (const CommandDoc& c : describeCommands()) {
    for (const CommandDoc::Option& o : c.options) {
      if (o.name != "json") continue;
      EXPECT_TRUE(runs.count(c.command)) << c.command << " --json is not run by this test";
      EXPECT_TRUE(page.count(c.command)) << c.command << " --json has no table in docs/json.md";
    }
  }
  for (const auto& [command, lines] : runs) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(page.count(command)) << "no table for " << command << " in docs/json.md";
    const KeyTable& table = page.at(command);
    std::set<std::string> seen;
    for (const std::string& args : lines) {
      // Standard output alone: notes on standard error are not part of it.
      const CommandRun r = runShell("{ " + std::string(COSMO_BINARY) + " " + args + " 2>/dev/null; }");
      ASSERT_EQ(r.status, 0) << args << "\n" << r.out.substr(0, 400);
      const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
      ASSERT_TRUE(j.is_object()) << args << ": not one JSON object\n" << r.out.substr(0, 400);
      walk(j, "", table, seen, args);
    }
    for (const auto& [key, d] : table) EXPECT_TRUE(seen.count(key)) << "\"" << key << "\" is documented but never printed";
  }
}

}  // namespace
