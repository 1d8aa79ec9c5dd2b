#include <gtest/gtest.h>

#include "app/Args.h"
#include "app/RenderCommand.h"

// The window shows the views of one craft as render does, so that anyone can
// measure a hundred craft in view on screen; the same checks hold.
TEST(RenderOptions, TheWindowTakesTheCraftViews) {
  const RenderOptions o = parseRenderOptions("window", {"--craft", "STS", "--count", "100", "--fps"});
  EXPECT_TRUE(o.window);
  EXPECT_EQ(o.craft, "STS");
  EXPECT_EQ(o.count, 100);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } bad[] = {
      {{"--count", "5"}, "--free-flight, --burn, --count and --staging need --craft"},
      {{"--craft", "STS", "--count", "101"}, "--count: expected 1..100 craft"},
      {{"--craft", "STS", "--target", "Earth"}, "--craft excludes --target and --scene"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.message);
    for (const char* command : {"window", "render"}) {
      try {
        parseRenderOptions(command, b.args);
        ADD_FAILURE() << command;
      } catch (const UsageError& e) {
        EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
      }
    }
  }
}
