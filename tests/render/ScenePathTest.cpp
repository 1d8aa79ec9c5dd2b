// `--scene`: a path as given (from the current folder, or absolute) or a name
// in the data folder, and an error that names every place it looked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Args.h"
#include "app/ScenePath.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"

namespace fs = std::filesystem;

namespace {
class ScenePath : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    base = fs::temp_directory_path() / ("cosmo_scenepath_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "data" / "demo");
    fs::create_directories(base / "elsewhere");
    write(base / "data" / "demo" / "a.json", R"({"root": {"name": "InData", "children": [{"include": "demo/part.json"}]}})");
    write(base / "data" / "demo" / "part.json", R"({"root": {"name": "Part"}})");
    write(base / "elsewhere" / "b.json", R"({"root": {"name": "Outside", "children": [{"include": "part.json"}]}})");
    write(base / "elsewhere" / "part.json", R"({"root": {"name": "OwnPart"}})");
    previous = fs::current_path();
    fs::current_path(base);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(base);
    Engine::reset();
  }
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  std::string data() const { return (base / "data").string(); }

  fs::path base, previous;
};

TEST_F(ScenePath, PathsAndDataFolderNamesAreBothTaken) {
  struct Case {
    std::string argument, root, child;
  };
  const Case cases[] = {
      {"data/demo/a.json", "InData", "Part"},                     // from the current folder, inside the data folder
      {"demo/a.json", "InData", "Part"},                          // a name in the data folder
      {"elsewhere/b.json", "Outside", "OwnPart"},                 // outside it: includes come from its own folder
      {(fs::current_path() / "elsewhere/b.json").string(), "Outside", "OwnPart"},  // absolute
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    std::unique_ptr<Node> root = loadSceneArgument(c.argument, data());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, c.root);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->name, c.child);
  }
}

TEST_F(ScenePath, AMissingSceneNamesBothPlacesItLooked) {
  try {
    loadSceneArgument("demo/none.json", data());
    FAIL() << "no error";
  } catch (const UsageError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find((base / "demo/none.json").string()), std::string::npos) << m;
    EXPECT_NE(m.find((base / "data/demo/none.json").string()), std::string::npos) << m;
  }
  EXPECT_THROW(loadSceneArgument("/nonexistent/x.json", data()), UsageError);
  EXPECT_THROW(loadSceneArgument("", data()), UsageError);
}
}  // namespace
