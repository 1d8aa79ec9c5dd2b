#include "app/Args.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

Args::Args(std::string command, std::string usage) : command_(std::move(command)), usage_(std::move(usage)) {
  if (usage_.empty()) usage_ = command_;
}

Args& Args::about(const std::string& text) {
  about_ = text;
  return *this;
}

Args& Args::option(const std::string& name, const std::string& valueName, const std::string& help) {
  specs_.push_back({name, Spec{valueName.empty() ? "VALUE" : valueName, help}});
  return *this;
}

Args& Args::flag(const std::string& name, const std::string& help) {
  specs_.push_back({name, Spec{{}, help}});
  return *this;
}

Args& Args::positional(const std::string& name, size_t max) {
  positionalName_ = name;
  maxPositional_ = max;
  return *this;
}

const Args::Spec* Args::spec(const std::string& name) const {
  for (auto& [n, s] : specs_)
    if (n == name) return &s;
  return nullptr;
}

void Args::fail(const std::string& message) const { throw UsageError(command_ + ": " + message, help()); }

void Args::parse(const std::vector<std::string>& args) {
  values_.clear();
  positionals_.clear();
  bool flagsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool looksLikeFlag = !flagsEnded && a.size() > 1 && a[0] == '-' &&
                               !std::isdigit(static_cast<unsigned char>(a[1])) && a[1] != '.';
    if (!looksLikeFlag) {
      if (positionals_.size() >= maxPositional_) fail("unexpected argument \"" + a + "\"");
      positionals_.push_back(a);
      continue;
    }
    if (a == "--") {
      flagsEnded = true;
      continue;
    }
    if (a == "-h" || a == "--help") throw HelpRequested(command_ + ": help", help(), doc());
    if (a[1] != '-') fail(a + ": unknown flag");
    std::string name = a.substr(2), value;
    bool inlineValue = false;
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const Spec* s = spec(name);
    if (!s) fail("--" + name + ": unknown flag");
    if (values_.count(name)) fail("--" + name + ": given twice");
    if (s->valueName.empty()) {
      if (inlineValue) fail("--" + name + ": takes no value");
      values_.emplace(name, std::string(1, '1'));
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) fail("--" + name + ": expected a value (" + s->valueName + ")");
      value = args[++i];
    }
    values_.emplace(name, std::move(value));
  }
}

bool Args::has(const std::string& name) const { return values_.count(name) > 0; }

std::string Args::get(const std::string& name, const std::string& fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

int64_t Args::getInt64(const std::string& name, int64_t fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const std::string& s = it->second;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno == ERANGE)
    fail("--" + name + ": expected an integer, got \"" + s + "\"");
  return v;
}

int Args::getInt(const std::string& name, int fallback) const {
  const int64_t v = getInt64(name, fallback);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    fail("--" + name + ": integer out of range");
  return static_cast<int>(v);
}

double Args::getDouble(const std::string& name, double fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const std::string& s = it->second;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || !std::isfinite(v))
    fail("--" + name + ": expected a number, got \"" + s + "\"");
  return v;
}

int Args::getInt(const std::string& name, int fallback, int lo, int hi) const {
  const int v = getInt(name, fallback);
  if (has(name) && (v < lo || v > hi))
    fail("--" + name + ": expected an integer in " + std::to_string(lo) + ".." + std::to_string(hi) + ", got \"" +
         get(name) + "\"");
  return v;
}

double Args::getDouble(const std::string& name, double fallback, double lo, double hi) const {
  const double v = getDouble(name, fallback);
  if (has(name) && !(v >= lo && v <= hi)) {
    char range[64];
    std::snprintf(range, sizeof range, "%g..%g", lo, hi);
    fail("--" + name + ": expected a number in " + range + ", got \"" + get(name) + "\"");
  }
  return v;
}

CommandDoc Args::doc() const {
  CommandDoc d;
  d.command = command_;
  d.synopsis = usage_;
  d.about = about_;
  d.fromArgs = true;
  for (auto& [n, s] : specs_) d.options.push_back({n, s.valueName, s.help});
  if (maxPositional_ > 0) d.positionalName = positionalName_.empty() ? "ARG" : positionalName_;
  return d;
}

std::string Args::help() const {
  std::string out = "usage: cosmodrome " + usage_ + "\n";
  if (!about_.empty()) out += "\n" + about_ + "\n\n";
  for (auto& [n, s] : specs_) {
    std::string left = "  --" + n + (s.valueName.empty() ? "" : " " + s.valueName);
    if (left.size() < 24)
      left.resize(24, ' ');
    else
      left += "  ";
    out += left + s.help + "\n";
  }
  return out;
}
