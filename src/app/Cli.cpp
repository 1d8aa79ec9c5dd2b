#include "app/Cli.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/Args.h"

namespace {
struct Entry {
  std::string name;
  std::string usage;
  Subcommand run;
};

std::vector<Entry>& registry() {
  static std::vector<Entry> r;
  return r;
}

const Entry* findCommand(const std::string& name) {
  for (auto& e : registry())
    if (e.name == name) return &e;
  // The window may register itself as "" or as "window".
  if (name.empty())
    for (auto& e : registry())
      if (e.name == "window") return &e;
  return nullptr;
}

std::string usageText() {
  std::vector<const Entry*> list;
  for (auto& e : registry()) list.push_back(&e);
  std::sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });
  std::string out = "usage: cosmodrome [command] [flags]\n\ncommands:\n";
  for (const Entry* e : list) out += "  cosmodrome " + e->usage + "\n";
  out += "  cosmodrome --help\n";
  return out;
}
}  // namespace

SubcommandRegistration::SubcommandRegistration(const char* name, const char* usage, Subcommand run) {
  registry().push_back(Entry{name, usage && *usage ? usage : name, std::move(run)});
}

int cosmoMain(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 1));
  std::string name;
  if (!args.empty()) {
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
      std::fputs(usageText().c_str(), stdout);
      return 0;
    }
    // Flags without a command belong to the window ("cosmodrome --fps").
    if (first.empty() || first[0] != '-') {
      name = first;
      args.erase(args.begin());
    }
  }
  const Entry* cmd = findCommand(name);
  if (!cmd) {
    if (name.empty())
      std::fputs("cosmodrome: this build has no window; choose a command\n", stderr);
    else
      std::fprintf(stderr, "cosmodrome: unknown command \"%s\"\n", name.c_str());
    std::fputs(usageText().c_str(), stderr);
    return 2;
  }
  try {
    return cmd->run(args);
  } catch (const HelpRequested& h) {
    std::fputs((h.usage().empty() ? "usage: cosmodrome " + cmd->usage + "\n" : h.usage()).c_str(), stdout);
    return 0;
  } catch (const UsageError& e) {
    std::fprintf(stderr, "cosmodrome: %s\n", e.what());
    std::fputs((e.usage().empty() ? "usage: cosmodrome " + cmd->usage + "\n" : e.usage()).c_str(), stderr);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cosmodrome: %s\n", e.what());
    return 1;
  }
}
