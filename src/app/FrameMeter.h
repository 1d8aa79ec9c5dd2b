#pragma once
// Frames per second and the CPU time of the whole process per frame (user +
// system of every thread, the software rasteriser's included), counted over
// finished frames: cumulatively from the start of the measurement, and
// steadily, as the median of the last few seconds, which leaves out the
// menu's frames, a planet's bake or a scripted click that came before.
#include <chrono>
#include <cstddef>
#include <deque>

class FrameMeter {
 public:
  // One finished frame: when it was done and the process's CPU seconds then.
  struct Sample {
    double seconds;
    double cpu;
  };
  struct Steady {
    double fps = 0;
    double cpuMs = 0;  // per frame
    int seconds = 0;   // whole seconds the median was taken over; 0: too few frames
  };
  // The median, over each of the last `window` whole seconds before the
  // last sample, of the frames finished in that second and their CPU time
  // each. Seconds are counted back from the last frame; a second of no
  // frames counts as 0 fps.
  static Steady steady(const std::deque<Sample>& samples, int window);
  static constexpr int kSteadySeconds = 5;

  void start();
  // After each frame: with one frame in flight, the time since the previous
  // call is how long that frame held the program up.
  void frameDone();
  double seconds() const;
  // "fps: R (N frames, C CPU-ms per frame), slowest frame S ms; steady: ..."
  void print(int frames) const;

 private:
  using Clock = std::chrono::steady_clock;
  static double cpuSeconds();
  Clock::time_point wall_, last_;
  double slowest_ = 0;
  double cpu_ = 0;
  std::deque<Sample> samples_;  // the last kSteadySeconds and a little more
};
