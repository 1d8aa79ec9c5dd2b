#include "app/Cli.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <exception>

#include "app/Args.h"
#include "app/CommandDocs.h"
#include "platform/core/Platform.h"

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

// The subcommand being run ("render"; "window" for the window), for the
// prefix of its messages.
std::string& runningCommand() {
  static std::string name;
  return name;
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
  out += "  cosmodrome --help | --version | --manpage | --completion bash\n";
  out += "\n`cosmodrome help COMMAND` (or `cosmodrome COMMAND --help`) lists the flags of one command; "
         "`man cosmodrome` describes them all.\n";
  return out;
}

// Runs `run` with stdout sent to /dev/null, so that a subcommand that prints
// instead of throwing HelpRequested cannot spoil a generated document.
template <class F>
void withStdoutDiscarded(F run) {
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, 1);
  if (null >= 0) close(null);
  try {
    run();
  } catch (...) {
    std::fflush(stdout);
    if (saved >= 0) dup2(saved, 1), close(saved);
    throw;
  }
  std::fflush(stdout);
  if (saved >= 0) dup2(saved, 1), close(saved);
}
}  // namespace

std::string commandMessage(const std::string& command, const std::string& message) {
  std::string text = message;
  // Messages made before the command was known may already carry its name.
  if (!command.empty() && text.compare(0, command.size() + 2, command + ": ") == 0) text.erase(0, command.size() + 2);
  return "cosmodrome: " + (command.empty() ? "" : command + ": ") + text;
}

void printError(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", commandMessage(runningCommand(), message).c_str());
}

void printUsageError(const std::string& command, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\nTry 'cosmodrome %s --help' for more information.\n", commandMessage(command, message).c_str(),
               command.c_str());
}

std::string registeredUsage(const std::string& name) {
  for (auto& e : registry())
    if (e.name == name) return e.usage;
  return {};
}

std::vector<CommandDoc> describeCommands() {
  std::vector<CommandDoc> docs;
  for (auto& e : registry()) {
    CommandDoc doc;
    bool described = false;
    withStdoutDiscarded([&] {
      try {
        e.run({"--help"});
      } catch (const HelpRequested& h) {
        doc = h.doc();
        described = doc.fromArgs;
      } catch (const std::exception&) {
      }
    });
    if (!described) {
      doc = CommandDoc{};
      doc.command = e.name;
      doc.synopsis = e.usage;
    }
    doc.command = e.name;
    // Registrations may follow the synopsis with a short description after
    // three spaces ("bodies [--json]   list every body ...").
    if (const size_t gap = e.usage.find("   "); gap != std::string::npos) {
      if (doc.about.empty()) {
        size_t start = e.usage.find_first_not_of(' ', gap);
        if (start != std::string::npos) doc.about = e.usage.substr(start);
      }
      if (!described) doc.synopsis = e.usage.substr(0, gap);
    }
    docs.push_back(std::move(doc));
  }
  std::sort(docs.begin(), docs.end(), [](const CommandDoc& a, const CommandDoc& b) { return a.command < b.command; });
  return docs;
}

SubcommandRegistration::SubcommandRegistration(const char* name, const char* usage, Subcommand run) {
  registry().push_back(Entry{name, usage && *usage ? usage : name, std::move(run)});
}

namespace {
// `cosmodrome help [COMMAND]`: the overview, or one command's own --help.
int runHelp(const std::vector<std::string>& args) {
  // `help --help` asks what help itself does: the overview says it.
  if (args.empty() || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  const Entry* cmd = args.size() == 1 ? findCommand(args[0]) : nullptr;
  if (!cmd) {
    std::fflush(stdout);
    std::fprintf(stderr, "cosmodrome: help: %s\nTry 'cosmodrome --help' for more information.\n",
                 args.size() == 1 ? ("unknown command \"" + args[0] + "\"").c_str() : "expected one command");
    return 2;
  }
  try {
    withStdoutDiscarded([&] { cmd->run({"--help"}); });
  } catch (const HelpRequested& h) {
    std::fputs((h.usage().empty() ? "usage: cosmodrome " + cmd->usage + "\n" : h.usage()).c_str(), stdout);
    return 0;
  } catch (const std::exception&) {
  }
  std::printf("usage: cosmodrome %s\n", cmd->usage.c_str());
  return 0;
}

int unknownUsage(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "cosmodrome: %s\nTry 'cosmodrome --help' for more information.\n", message.c_str());
  return 2;
}
}  // namespace

namespace {
int runCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 1));
  std::string name;
  if (!args.empty()) {
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
      std::fputs(usageText().c_str(), stdout);
      return 0;
    }
    if (first == "help") return runHelp(std::vector<std::string>(args.begin() + 1, args.end()));
    if (first == "--version") {
      std::printf("cosmodrome %s\ndata: %s\n", COSMO_VERSION, Platform::dataDir().c_str());
      return 0;
    }
    if (first == "--manpage" || first == "--completion") {
      std::string text, error;
      if (first == "--manpage" && args.size() == 1) {
        text = manPage(describeCommands());
      } else if (first == "--completion" && args.size() == 2 && args[1] == "bash") {
        text = bashCompletion(describeCommands(), error);
      } else {
        return unknownUsage(first == "--manpage" ? "--manpage takes no arguments" : "--completion: expected \"bash\"");
      }
      if (!error.empty()) {
        std::fprintf(stderr, "cosmodrome: %s\n", error.c_str());
        return 1;
      }
      std::fputs(text.c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Flags without a command belong to the window ("cosmodrome --fps").
    if (first.empty() || first[0] != '-') {
      name = first;
      args.erase(args.begin());
    }
  }
  const Entry* cmd = findCommand(name);
  if (!cmd) {
    if (name.empty()) return unknownUsage("this build has no window; choose a command");
    return unknownUsage("unknown command \"" + name + "\"");
  }
  runningCommand() = cmd->name;
  try {
    return cmd->run(args);
  } catch (const HelpRequested& h) {
    std::fputs((h.usage().empty() ? "usage: cosmodrome " + cmd->usage + "\n" : h.usage()).c_str(), stdout);
    return 0;
  } catch (const UsageError& e) {
    printUsageError(cmd->name, e.what());
    return 2;
  } catch (const std::exception& e) {
    printError(e.what());
    return 1;
  }
}
}  // namespace

int cosmoMain(int argc, char** argv) {
  std::clearerr(stdout);
  runningCommand().clear();
  int status = runCommandLine(argc, argv);
  // An answer that never reached its reader (a full disk, a closed pipe, a
  // device that takes nothing) is a failure, whatever the command made of it.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int why = errno;
  if (!flushed || std::ferror(stdout)) {
    std::fprintf(stderr, "%s\n",
                 commandMessage(runningCommand(), std::string("write error") + (why ? ": " + std::string(std::strerror(why)) : ""))
                     .c_str());
    std::clearerr(stdout);
    if (status == 0) status = 1;
  }
  return status;
}
