#pragma once
// Runs the built program (or any fixed command line) as a user would from a
// shell, for the tests of the subcommands and the install: the exit status and
// everything it printed (stdout and stderr).
#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

struct CommandRun {
  int status = -1;
  std::string out;
};

// A whole shell command line; the tests build theirs from fixed paths only.
inline CommandRun runShell(const std::string& commandLine) {
  CommandRun r;
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

#ifdef COSMO_BINARY
// `args` follow the program's name; `environment` ("NAME=value ...") goes before it.
inline CommandRun runProgram(const std::string& args, const std::string& environment = "") {
  return runShell((environment.empty() ? "" : environment + " ") + std::string(COSMO_BINARY) + " " + args);
}
#endif
