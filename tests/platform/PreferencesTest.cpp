// The integer preference store and its file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <filesystem>

#include "TestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Platform.h"
#include "platform/core/FileWriter.h"
#include "platform/core/Preferences.h"

namespace fs = std::filesystem;

namespace {
// Captures what the code under test prints on stderr.
class StderrCapture {
 public:
  StderrCapture() { ::testing::internal::CaptureStderr(); }
  std::string text() { return ::testing::internal::GetCapturedStderr(); }
};
}  // namespace

TEST(PreferencesTest, ValuesSurviveARestart) {
  ScratchDir dir;
  const std::string file = dir.path() + "/sub/preferences.json";
  {
    Preferences p(file);
    EXPECT_EQ(p.getInt("SoundEnabled", 1), 1);
    EXPECT_FALSE(p.hasKey("SoundEnabled"));
    p.setInt("SoundEnabled", 0);
    p.setInt("config_trajectory", 2);
    p.setInt("negative", -5);
    EXPECT_TRUE(p.lastError().empty()) << p.lastError();
  }
  Preferences again(file);
  EXPECT_EQ(again.getInt("SoundEnabled", 1), 0);
  EXPECT_EQ(again.getInt("config_trajectory"), 2);
  EXPECT_EQ(again.getInt("negative"), -5);
  again.deleteKey("negative");
  EXPECT_FALSE(Preferences(file).hasKey("negative"));
  // Only the file itself is left: no temporary files beside it.
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path() + "/sub")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(PreferencesTest, CorruptFileIsReportedOnceAndKeptUntilTheNextWrite) {
  ScratchDir dir;
  const std::string file = dir.path() + "/preferences.json";
  const struct {
    const char* content;
    const char* problem;
  } cases[] = {
      {"{\"SoundEnabled\": 1,", "not valid JSON"},
      {"[1, 2]", "expected an object of integers"},
      {"{\"SoundEnabled\": \"yes\"}", "\"SoundEnabled\": expected an integer"},
      {"{\"a\": 99999999999}", "\"a\": expected an integer"},
      {"{\"SoundEnabled\": 1e999}", "a number is out of range"},
  };
  for (const auto& c : cases) {
    dir.write("preferences.json", c.content);
    StderrCapture cap;
    Preferences p1(file);
    Preferences p2(file);  // the same file read again: no second warning
    const std::string err = cap.text();
    EXPECT_NE(err.find(file), std::string::npos) << err;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    EXPECT_EQ(err.find("warning"), err.rfind("warning")) << "reported more than once: " << err;
    EXPECT_EQ(p1.getInt("SoundEnabled", 7), 7);  // defaults
    EXPECT_FALSE(p1.lastError().empty());
    // Reading leaves the file as it was.
    EXPECT_EQ(dir.read("preferences.json"), c.content);
    p1.setInt("config_stars", 0);
    EXPECT_TRUE(p1.lastError().empty());
    EXPECT_EQ(Preferences(file).getInt("config_stars", 1), 0);
  }
}

TEST(PreferencesTest, ADamagedValueCostsOnlyItsKeyAndTheFileIsKeptAside) {
  ScratchDir dir;
  const std::string file = dir.path() + "/preferences.json";
  const std::string damaged = "{\"SoundEnabled\": 0, \"config_stars\": \"no\", \"config_trajectory\": 2}";
  dir.write("preferences.json", damaged);
  StderrCapture cap;
  Preferences p(file);
  const std::string err = cap.text();
  EXPECT_NE(err.find("\"config_stars\": expected an integer"), std::string::npos) << err;
  // The music stays off and the detail level stays High: only the bad key is lost.
  EXPECT_EQ(p.getInt("SoundEnabled", 1), 0);
  EXPECT_EQ(p.getInt("config_trajectory", 1), 2);
  EXPECT_EQ(p.getInt("config_stars", 1), 1);
  p.setInt("config_clouds", 0);
  Preferences again(file);
  EXPECT_TRUE(again.lastError().empty()) << again.lastError();
  EXPECT_EQ(again.getInt("SoundEnabled", 1), 0);
  EXPECT_EQ(again.getInt("config_clouds", 1), 0);
  // What the user had written is still there to read.
  EXPECT_EQ(dir.read("preferences.json.bad"), damaged);
  // A sound file is replaced without a copy.
  again.setInt("config_clouds", 1);
  EXPECT_EQ(dir.read("preferences.json.bad"), damaged);
}

TEST(PreferencesTest, AFailedWriteIsReportedAndLeavesNoFileBehind) {
  struct Case {
    const char* name;
    std::string before;           // the file on disk first ("" none)
    FileWriter::Step step;        // where the write fails
    int error;
    std::vector<std::string> after;  // what is left in the folder
  };
  const std::string damaged = "{\"SoundEnabled\": 0, oops";
  const Case cases[] = {
      {"full disk, new file", "", FileWriter::Step::Write, ENOSPC, {}},
      {"full disk, sound file", "{\"a\": 1}", FileWriter::Step::Sync, ENOSPC, {"preferences.json"}},
      // The copy of a damaged file is whole or absent: never a 0-byte .bad.
      {"full disk, damaged file", damaged, FileWriter::Step::Write, ENOSPC, {"preferences.json"}},
      {"read-only folder", "{\"a\": 1}", FileWriter::Step::Open, EROFS, {"preferences.json"}},
      {"rename refused", "{\"a\": 1}", FileWriter::Step::Rename, EACCES, {"preferences.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    if (!c.before.empty()) dir.write("prefs/preferences.json", c.before);
    fs::create_directories(dir.path() + "/prefs");
    const std::string file = dir.path() + "/prefs/preferences.json";
    StderrCapture cap;
    Preferences p(file);
    FileWriter::setFaultHook([&](FileWriter::Step s, const std::string&) { return s == c.step ? c.error : 0; });
    p.setInt("a", 2);
    FileWriter::setFaultHook({});
    const std::string err = cap.text();
    EXPECT_NE(p.lastError().find(file), std::string::npos) << p.lastError();
    EXPECT_NE(p.lastError().find(std::strerror(c.error)), std::string::npos) << p.lastError();
    EXPECT_NE(err.find(std::strerror(c.error)), std::string::npos) << err;
    EXPECT_EQ(p.getInt("a"), 2);  // the running program keeps the new value
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir.path() + "/prefs")) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, c.after);
    if (!c.before.empty()) {
      EXPECT_EQ(dir.read("prefs/preferences.json"), c.before);
    }
  }
}

TEST(PreferencesTest, AFolderInTheFilesPlaceIsReported) {
  ScratchDir dir;
  // The final rename fails even for root.
  dir.write("prefs/preferences.json/keep", "x");
  Preferences p(dir.path() + "/prefs/preferences.json");
  StderrCapture cap;
  p.setInt("a", 2);
  const std::string err = cap.text();
  EXPECT_NE(p.lastError().find("cannot replace it"), std::string::npos) << p.lastError();
  EXPECT_NE(err.find("cannot replace it"), std::string::npos) << err;
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path() + "/prefs")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// A damaged file that cannot be read back when its copy is made (here a
// folder put in its place since it was read) gives no empty copy.
TEST(PreferencesTest, ADamagedFileThatCannotBeReadAgainGetsNoEmptyCopy) {
  ScratchDir dir;
  dir.write("preferences.json", "{ damaged");
  const std::string file = dir.path() + "/preferences.json";
  Preferences p(file);
  ASSERT_FALSE(p.lastError().empty());
  fs::remove(file);
  fs::create_directories(file + "/inside");
  StderrCapture cap;
  p.setInt("a", 2);
  EXPECT_NE(p.lastError().find(file + ": cannot read the damaged settings: Is a directory"), std::string::npos)
      << p.lastError();
  EXPECT_FALSE(fs::exists(file + ".bad"));
}

TEST(PreferencesTest, InMemoryStoreAndXdgPaths) {
  Preferences mem;
  mem.setInt("k", 3);
  EXPECT_EQ(mem.getInt("k"), 3);

  ScratchDir dir;
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "", savedData = oldData ? oldData : "";
  setenv("XDG_CONFIG_HOME", (dir.path() + "/cfg").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir.path() + "/share").c_str(), 1);
  EXPECT_EQ(Preferences::defaultPath(), dir.path() + "/cfg/cosmodrome/preferences.json");
  EXPECT_EQ(Platform::userDataDir(), dir.path() + "/share/cosmodrome");
  EXPECT_TRUE(fs::is_directory(dir.path() + "/share/cosmodrome"));
  setenv("XDG_CONFIG_HOME", "relative/path", 1);  // not absolute: ignored
  EXPECT_NE(Preferences::defaultPath().rfind("relative", 0), 0u);
  if (oldConfig)
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  if (oldData)
    setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST(PreferencesTest, EngineStoreCanBeReplaced) {
  Engine& e = Engine::reset();
  e.setPreferences(std::make_unique<Preferences>());
  e.preferences().setInt("SoundEnabled", 0);
  EXPECT_TRUE(e.preferences().file().empty());
  EXPECT_EQ(e.preferences().getInt("SoundEnabled", 1), 0);
}
