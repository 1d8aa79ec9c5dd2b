#include "app/FrameMeter.h"

#include <gtest/gtest.h>

namespace {
// Frames at `fps` for `seconds` from `t`, each costing `cpuMs` of CPU.
void run(std::deque<FrameMeter::Sample>& s, double& t, double& cpu, double fps, double seconds, double cpuMs) {
  const int n = static_cast<int>(fps * seconds + 0.5);
  for (int i = 0; i < n; ++i) {
    t += 1.0 / fps;
    cpu += cpuMs / 1000.0;
    s.push_back({t, cpu});
  }
}
}  // namespace

// The steady figure is the median of the last seconds: the slow frames of a
// menu and a bake before them, or one hitch among them, do not move it.
TEST(FrameMeter, SteadyFigureIsTheMedianOfTheLastSeconds) {
  std::deque<FrameMeter::Sample> s{{0.0, 0.0}};
  double t = 0, cpu = 0;
  run(s, t, cpu, 10, 3, 90);   // a slow start (bake, menu)
  run(s, t, cpu, 80, 6, 12.5);  // the view
  FrameMeter::Steady st = FrameMeter::steady(s, 5);
  EXPECT_EQ(st.seconds, 5);
  EXPECT_NEAR(st.fps, 80, 1);
  EXPECT_NEAR(st.cpuMs, 12.5, 0.2);
  // One second of a stall within the window.
  run(s, t, cpu, 2, 1, 400);
  run(s, t, cpu, 80, 2, 12.5);
  st = FrameMeter::steady(s, 5);
  EXPECT_NEAR(st.fps, 80, 1);
  EXPECT_NEAR(st.cpuMs, 12.5, 0.2);
  // A window longer than the run: as many whole seconds as there are.
  std::deque<FrameMeter::Sample> shortRun{{0.0, 0.0}};
  t = cpu = 0;
  run(shortRun, t, cpu, 50, 2.5, 20);
  st = FrameMeter::steady(shortRun, 5);
  EXPECT_EQ(st.seconds, 2);
  EXPECT_NEAR(st.fps, 50, 1);
  EXPECT_NEAR(st.cpuMs, 20, 0.5);
  // Under a second of frames: no steady figure.
  std::deque<FrameMeter::Sample> tiny{{0.0, 0.0}};
  t = cpu = 0;
  run(tiny, t, cpu, 50, 0.5, 20);
  EXPECT_EQ(FrameMeter::steady(tiny, 5).seconds, 0);
  EXPECT_EQ(FrameMeter::steady({}, 5).seconds, 0);
}
