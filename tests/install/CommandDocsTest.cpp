// The manual page and the shell completion are written from the subcommands'
// own descriptions: a command registered anywhere, with its flags, shows up
// in both without editing the generators.
#include <gtest/gtest.h>

// GCC 12 reports a false overlap in "literal" + std::string chains (PR105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "app/Args.h"
#include "app/Cli.h"
#include "app/CommandDocs.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {
// A subcommand that only the tests have, declared the way every command is.
int runProbe(const std::vector<std::string>& argv) {
  Args a("probe-docs", "probe-docs --planet BODY [--into DIR] [--loud] [--mode fast|slow]");
  a.about("A command registered by the tests.")
      .option("planet", "BODY", "a body to look at")
      .option("into", "DIR", "a folder")
      .flag("loud", "say more")
      .option("mode", "fast|slow", "how");
  a.parse(argv);
  return 0;
}
const SubcommandRegistration kProbe("probe-docs", "probe-docs --planet BODY", runProbe);

// And one that ignores the convention: it prints instead of declaring flags.
const SubcommandRegistration kStray("probe-stray", "probe-stray   prints and returns", [](const auto&) {
  std::puts("this must not reach a generated document");
  return 0;
});

std::string bash(const std::string& script) {
  const fs::path file = fs::temp_directory_path() / ("cosmo-completion-" + std::to_string(getpid()) + ".sh");
  {
    std::ofstream out(file);
    out << script;
  }
  const std::string text = runShell("bash " + file.string()).out;
  fs::remove(file);
  return text;
}
}  // namespace

TEST(CommandDocs, EveryRegisteredCommandIsDescribedWithItsFlags) {
  const std::vector<CommandDoc> docs = describeCommands();
  std::set<std::string> names;
  for (const CommandDoc& d : docs) names.insert(d.command);
  for (const char* c : {"bodies", "format", "launch-window", "positions", "render", "window", "probe-docs"})
    EXPECT_TRUE(names.count(c)) << c;

  for (const CommandDoc& d : docs) {
    if (d.command == "probe-stray") {
      EXPECT_FALSE(d.fromArgs);
      continue;
    }
    // Every real command answers --help through its Args, so its flags are known.
    EXPECT_TRUE(d.fromArgs) << d.command << " does not describe its flags (parse them with Args first)";
  }

  const std::string page = manPage(docs);
  EXPECT_NE(page.find(".SS \"probe\\-docs\""), std::string::npos);
  EXPECT_NE(page.find("A command registered by the tests."), std::string::npos);
  EXPECT_NE(page.find("\\fB\\-\\-planet\\fR \\fIBODY\\fR\na body to look at"), std::string::npos);
  EXPECT_NE(page.find("\\fB\\-\\-loud\\fR\nsay more"), std::string::npos);
  EXPECT_NE(page.find("prints and returns"), std::string::npos);
  EXPECT_EQ(page.find("must not reach"), std::string::npos);
  // Each flag of each command is in the page, exactly as --help prints it.
  for (const CommandDoc& d : docs)
    for (const CommandDoc::Option& o : d.options) {
      std::string flag;
      for (char c : o.name) flag += c == '-' ? std::string("\\-") : std::string(1, c);
      EXPECT_NE(page.find("\\fB\\-\\-" + flag + "\\fR"), std::string::npos) << d.command << " --" << o.name;
    }
}

TEST(CommandDocs, EveryEnvironmentVariableTheProgramReadsIsDocumented) {
  std::set<std::string> documented;
  for (const EnvironmentDoc& e : environmentDocs()) documented.insert(e.name);
  const std::regex getenv(R"re((?:getenv|envOr)\("([A-Z_][A-Z0-9_]*)"\))re");
  int found = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(COSMO_SOURCE_DIR) / "src")) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator m(text.begin(), text.end(), getenv), end; m != end; ++m) {
      ++found;
      EXPECT_TRUE(documented.count((*m)[1])) << (*m)[1] << " is read in " << e.path() << " but not documented";
    }
  }
  EXPECT_GT(found, 0);
}

TEST(CommandDocs, BashCompletesCommandsFlagsAndBodyNames) {
  std::string error;
  const std::string script = bashCompletion(describeCommands(), error);
  ASSERT_TRUE(error.empty()) << error;
  // Each case: the words as the shell hands them over (a bash array; the
  // last word is the one being completed) and completions that must be offered.
  const struct {
    const char* words;
    std::vector<std::string> expect;
  } cases[] = {
      {"cosmodrome ren", {"render"}},
      {"cosmodrome probe", {"probe-docs"}},
      {"cosmodrome render --ta", {"--target"}},
      {"cosmodrome probe-docs --", {"--planet", "--into", "--loud", "--help"}},
      {"cosmodrome probe-docs --planet Jup", {"Jupiter"}},
      {"cosmodrome launch-window --from Ea", {"Earth"}},
      {"cosmodrome probe-docs --planet 'Alpha\\ Centauri\\ '", {"Alpha Centauri A", "Alpha Centauri B"}},
      {"cosmodrome --completion b", {"bash"}},
      {"cosmodrome help porkc", {"porkchop"}},
      {"cosmodrome probe-docs --mode s", {"slow"}},
  };
  // Outside an interactive shell compopt has nothing to act on.
  std::string driver = script + "\ncompopt() { :; }\n";
  for (const auto& c : cases)
    driver += std::string("COMP_WORDS=(") + c.words + "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); " +
              "COMPREPLY=(); _cosmodrome; printf '%s|' \"${COMPREPLY[@]}\"; echo\n";
  const std::string out = bash(driver);
  std::vector<std::string> lines;
  for (size_t s = 0, e; (e = out.find('\n', s)) != std::string::npos; s = e + 1) lines.push_back(out.substr(s, e - s));
  ASSERT_EQ(lines.size(), std::size(cases)) << out;
  for (size_t i = 0; i < lines.size(); ++i)
    for (const std::string& item : cases[i].expect)
      EXPECT_NE(("|" + lines[i]).find("|" + item + "|"), std::string::npos) << cases[i].words << " -> " << lines[i];
}
