// Files written whole or not at all: every step of a write that fails
// (open, write, flush to disk, close, rename) leaves the old file as it was
// and nothing else in the folder, and the error names the file and the
// reason. Pictures are written through the same path.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/core/FileWriter.h"

namespace fs = std::filesystem;
using FileWriter::Step;

namespace {
std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct NoFaults {
  ~NoFaults() { FileWriter::setFaultHook({}); }
};
}  // namespace

TEST(FileWriterTest, AFailedWriteLeavesTheOldFileAndNothingElse) {
  struct Case {
    Step step;
    int error;
  };
  const Case cases[] = {{Step::Open, EACCES}, {Step::Write, ENOSPC}, {Step::Sync, EIO},
                        {Step::Close, EDQUOT}, {Step::Rename, EXDEV}};
  NoFaults reset;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    ScratchDir dir;
    dir.write("settings.json", "old");
    const std::string file = dir.path() + "/settings.json";
    FileWriter::setFaultHook([&](Step s, const std::string&) { return s == c.step ? c.error : 0; });
    std::string error;
    EXPECT_FALSE(FileWriter::write(file, std::string(100000, 'x'), error));
    FileWriter::setFaultHook({});
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
    EXPECT_EQ(dir.read("settings.json"), "old");
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"settings.json"});
  }
}

TEST(FileWriterTest, RealFailuresNameTheFileAndTheReason) {
  ScratchDir dir;
  dir.write("plain", "a file");
  dir.write("taken/keep", "x");
  struct Case {
    std::string path, reason;
  };
  const Case cases[] = {
      {dir.path() + "/missing/out.png", std::strerror(ENOENT)},
      {dir.path() + "/plain/out.png", std::strerror(ENOTDIR)},
      {dir.path() + "/taken", "cannot replace it"},  // a folder in the file's place
      {"", "without a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(FileWriter::write(c.path, "bytes", error));
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"plain", "taken"}));
  EXPECT_EQ(listing(dir.path() + "/taken"), std::vector<std::string>{"keep"});
}

TEST(FileWriterTest, AWriteReplacesTheFileWhole) {
  ScratchDir dir;
  dir.write("a.txt", std::string(5000, 'o'));
  std::string error;
  ASSERT_TRUE(FileWriter::write(dir.path() + "/a.txt", "new", error)) << error;
  EXPECT_EQ(dir.read("a.txt"), "new");
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST(FileWriterTest, PicturesKeepTheirRowOrder) {
  ScratchDir dir;
  // Two rows: red on top in the file when written top-down.
  const std::vector<unsigned char> rows = {255, 0, 0, 255, 0, 0, 255, 255};
  for (auto order : {FileWriter::TopDown, FileWriter::BottomUp}) {
    const std::string file = dir.path() + "/p.png";
    std::string error;
    ASSERT_TRUE(FileWriter::writePng(file, 1, 2, rows, order, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(px);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(px[0], order == FileWriter::TopDown ? 255 : 0) << "top row red";
    stbi_image_free(px);
  }
  std::string error;
  EXPECT_FALSE(FileWriter::writePng(dir.path() + "/q.png", 4, 4, rows, FileWriter::TopDown, error));
  EXPECT_NE(error.find("q.png"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() + "/q.png"));
}
