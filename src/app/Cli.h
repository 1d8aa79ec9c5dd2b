#pragma once
// The command line: `cosmodrome [subcommand] [flags]`. Each subcommand is a
// function registered with its name and one-line help; unknown subcommands and
// flags print the usage and return 2.
#include <functional>
#include <string>
#include <vector>

int cosmoMain(int argc, char** argv);

using Subcommand = std::function<int(const std::vector<std::string>& args)>;
struct SubcommandRegistration {
  SubcommandRegistration(const char* name, const char* usage, Subcommand run);
};
