#include "platform/core/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/FileWriter.h"
#include "platform/core/Platform.h"

namespace fs = std::filesystem;
using nlohmann::json;

Preferences::Preferences(std::string file) : file_(std::move(file)) { load(); }

std::string Preferences::defaultPath() { return Platform::configDir() + "/preferences.json"; }

void Preferences::load() {
  values_.clear();
  error_.clear();
  damaged_ = false;
  if (file_.empty()) return;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;  // no file yet: every key at its default
  std::ifstream in(file_, std::ios::binary);
  if (!fs::is_regular_file(file_, ec) || !in) {
    error_ = file_ + ": cannot read settings; using default settings";
    Platform::warnOnce("prefs:" + file_, error_);
    return;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string problem;
  try {
    const json j = json::parse(ss.str());
    if (!j.is_object()) {
      problem = "expected an object of integers";
    } else {
      // One damaged value costs only its own key: the others (the music
      // switch, the display options) keep what the user chose.
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
          if (problem.empty()) problem = "\"" + it.key() + "\": expected an integer";
          continue;
        }
        values_[it.key()] = it->get<int>();
      }
    }
  } catch (const json::parse_error& e) {
    problem = "not valid JSON (byte " + std::to_string(e.byte) + ")";
  } catch (const json::exception&) {
    // The parser also throws for a number beyond a double's range (1e999).
    problem = "a number is out of range";
  }
  if (!problem.empty()) {
    // The file stays as it is until the next write, which first keeps a copy
    // of it beside the new one (file + ".bad") so that nothing is lost unseen.
    damaged_ = true;
    error_ = file_ + ": " + problem + (values_.empty() ? "; using default settings" : "; the other settings are kept");
    Platform::warnOnce("prefs:" + file_ + ":" + problem, error_);
  }
}

int Preferences::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void Preferences::setInt(const std::string& key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value && error_.empty()) return;
  values_[key] = value;
  save();
}

void Preferences::deleteKey(const std::string& key) {
  if (values_.erase(key)) save();
}

bool Preferences::save() {
  if (file_.empty()) return true;
  json j = json::object();
  for (auto& [k, v] : values_) j[k] = v;
  const std::string text = j.dump(2) + "\n";
  std::error_code ec;
  const fs::path target(file_);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (damaged_ && fs::exists(target, ec)) {
    // The damaged file goes aside first, whole or not at all: it may hold
    // settings worth reading by hand, and a half copy (a full disk) would
    // pass for the whole file.
    // Read with the stream's own checks (copying its buffer into another
    // stream hides a failed read, and an empty copy would pass for the file).
    std::ifstream in(file_, std::ios::binary);
    std::string old, why;
    char piece[1 << 16];
    errno = 0;
    while (in.read(piece, sizeof piece) || in.gcount() > 0) old.append(piece, static_cast<size_t>(in.gcount()));
    if (!in.is_open() || in.bad())
      why = std::string("cannot read the damaged settings: ") + (errno ? std::strerror(errno) : "read error");
    if (why.empty() && !FileWriter::write(file_ + ".bad", old, why)) why = "cannot keep a copy of the damaged settings: " + why;
    if (!why.empty()) {
      error_ = file_ + ": " + why;
      Platform::warnOnce("prefs-write:" + file_, error_);
      return false;
    }
  }
  damaged_ = false;
  // A temporary beside the file, flushed to disk and renamed over it: a crash
  // or a full disk leaves either the old or the new settings, never half.
  std::string why;
  if (!FileWriter::write(file_, text, why)) {
    error_ = "cannot write settings: " + why;
    Platform::warnOnce("prefs-write:" + file_, error_);
    return false;
  }
  error_.clear();
  return true;
}
