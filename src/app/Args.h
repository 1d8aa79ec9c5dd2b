#pragma once
// Flags of one subcommand: `--name value` options, `--flag` switches and
// positional arguments, declared first, then parsed.
//
//   Args a("render", "render --scene N --out FILE [--frames N]");
//   a.option("out", "FILE", "image to write").option("frames", "N", "frames to run");
//   a.flag("fps", "print frame times");
//   a.about("Runs the scenes offscreen and writes the last frame.");
//   a.parse(args);                        // throws UsageError
//   int frames = a.getInt("frames", 1);   // throws UsageError naming the flag
//
// A UsageError that leaves a subcommand makes the command line print
// "cosmodrome: COMMAND: <message>" and a line pointing at `--help`, and exit
// with status 2 (see Cli.h); subcommands need not catch it. Messages about a
// flag start with it: "--frames: expected an integer, got \"x\"".
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What one subcommand accepts, as its Args declare it: the source of its
// `--help`, of the manual page and of the shell completion.
struct CommandDoc {
  struct Option {
    std::string name;       // without the leading "--"
    std::string valueName;  // empty: a switch
    std::string help;
  };
  std::string command;   // "render"
  std::string synopsis;  // "render [--scene FILE] ..."
  std::string about;     // a paragraph saying what the command does; may be empty
  std::vector<Option> options;
  std::string positionalName;  // empty: no positional arguments
  bool fromArgs = false;       // described by its Args (not just its registered usage line)
};

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message, std::string usage = {})
      : std::runtime_error(message), usage_(std::move(usage)) {}
  // The subcommand's help text (may be empty).
  const std::string& usage() const { return usage_; }

 private:
  std::string usage_;
};
// `--help` or `-h` among a subcommand's arguments: print the help, exit 0.
// Carries the command's description, so tools can list every subcommand's
// flags by asking each one for its help.
class HelpRequested : public UsageError {
 public:
  HelpRequested(const std::string& message, std::string usage, CommandDoc doc = {})
      : UsageError(message, std::move(usage)), doc_(std::move(doc)) {}
  const CommandDoc& doc() const { return doc_; }

 private:
  CommandDoc doc_;
};

class Args {
 public:
  Args(std::string command, std::string usage = {});

  // What the command does, in a sentence or two (shown by --help and in the
  // manual page).
  Args& about(const std::string& text);
  Args& option(const std::string& name, const std::string& valueName, const std::string& help);
  Args& flag(const std::string& name, const std::string& help);
  // Allows up to `max` positional arguments, named in the help as `name`.
  Args& positional(const std::string& name, size_t max = 1);

  // `--name value` and `--name=value` are both accepted; `--` ends the flags.
  void parse(const std::vector<std::string>& args);

  bool has(const std::string& name) const;  // option given or switch set
  std::string get(const std::string& name, const std::string& fallback = {}) const;
  int getInt(const std::string& name, int fallback = 0) const;
  int64_t getInt64(const std::string& name, int64_t fallback = 0) const;
  double getDouble(const std::string& name, double fallback = 0.0) const;
  // The same, refusing values outside lo..hi (inclusive) with a usage error
  // that names the range.
  int getInt(const std::string& name, int fallback, int lo, int hi) const;
  double getDouble(const std::string& name, double fallback, double lo, double hi) const;
  const std::vector<std::string>& positionals() const { return positionals_; }

  // "usage: cosmodrome <usage>" and one line per flag.
  std::string help() const;
  const std::string& command() const { return command_; }
  CommandDoc doc() const;

 private:
  struct Spec {
    std::string valueName;  // empty: switch
    std::string help;
  };
  [[noreturn]] void fail(const std::string& message) const;
  const Spec* spec(const std::string& name) const;
  std::string command_, usage_, about_;
  std::vector<std::pair<std::string, Spec>> specs_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> positionals_;
  std::string positionalName_;
  size_t maxPositional_ = 0;
};
