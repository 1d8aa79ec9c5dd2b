#pragma once
// The command line: `cosmodrome [subcommand] [flags]`. Each subcommand is a
// function registered with its name and one-line help; unknown subcommands and
// flags print one line and a hint (`Try 'cosmodrome CMD --help'`) and return 2.
//
// A subcommand describes its flags with Args (app/Args.h) and parses them
// before doing anything else, so that `cosmodrome CMD --help` answers at
// once; the manual page and the shell completion are made by asking every
// registered subcommand for its help in the same way (see docs/manual.md).
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Args.h"

int cosmoMain(int argc, char** argv);

using Subcommand = std::function<int(const std::vector<std::string>& args)>;
struct SubcommandRegistration {
  SubcommandRegistration(const char* name, const char* usage, Subcommand run);
};

// Every registered subcommand's description, sorted by name, as its own
// `--help` gives it. A subcommand that does not answer --help through Args
// gets its registered usage line and no options.
std::vector<CommandDoc> describeCommands();
// Messages follow one form, whatever the subcommand:
//
//   cosmodrome: render: --frames: expected an integer, got "x"
//   Try 'cosmodrome render --help' for more information.
//
// A subcommand throws UsageError("--frames: ...") for a bad command line (the
// command line prints those two lines and exits 2) and reports a failure at
// run time with printError, naming the file and the reason, before returning
// a non-zero status. A message may already start with "COMMAND: "; it is not
// repeated.
void printError(const std::string& message);
// The two lines of a usage error of `command`, on stderr.
void printUsageError(const std::string& command, const std::string& message);
// "cosmodrome: COMMAND: message".
std::string commandMessage(const std::string& command, const std::string& message);

// The registered usage line of a subcommand (empty when there is none).
std::string registeredUsage(const std::string& name);

// A command's answer, made whole before any of it is printed: a command that
// fails halfway leaves no half table on stdout.
//   Answer out;
//   out.add("%-24s %16.9g\n", name, x);
//   out.print();
class Answer {
 public:
  template <class... Values>
  void add(const char* format, Values... values) {
    char line[512];
    const int n = std::snprintf(line, sizeof line, format, values...);
    if (n < 0) return;
    if (n < static_cast<int>(sizeof line)) {
      text_.append(line, static_cast<size_t>(n));
      return;
    }
    std::string longer(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(longer.data(), longer.size(), format, values...);
    text_.append(longer.data(), static_cast<size_t>(n));
  }
  void add(const std::string& text) { text_ += text; }
  void print() const { std::fputs(text_.c_str(), stdout); }

 private:
  std::string text_;
};
