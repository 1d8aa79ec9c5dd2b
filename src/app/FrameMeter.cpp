#include "app/FrameMeter.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

FrameMeter::Steady FrameMeter::steady(const std::deque<Sample>& samples, int window) {
  Steady out;
  if (samples.size() < 2 || window < 1) return out;
  const Sample& last = samples.back();
  const double span = last.seconds - samples.front().seconds;
  const int seconds = std::min(window, static_cast<int>(span));
  if (seconds < 1) return out;
  std::vector<double> fps, cpu;
  // Second k runs from last - (k + 1) to last - k: its frames are those
  // finished after its start, up to its end; their CPU time is the change
  // across it, from the last frame before it.
  for (int k = 0; k < seconds; ++k) {
    const double end = last.seconds - k, begin = end - 1.0;
    int frames = 0;
    const Sample* before = nullptr;
    const Sample* atEnd = nullptr;
    for (const Sample& s : samples) {
      if (s.seconds <= begin) before = &s;
      else if (s.seconds <= end) {
        ++frames;
        atEnd = &s;
      }
    }
    fps.push_back(frames);
    if (frames > 0 && before) cpu.push_back((atEnd->cpu - before->cpu) * 1000.0 / frames);
  }
  const auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  };
  out.fps = median(fps);
  out.cpuMs = cpu.empty() ? 0 : median(cpu);
  out.seconds = seconds;
  return out;
}

void FrameMeter::start() {
  wall_ = Clock::now();
  last_ = wall_;
  slowest_ = 0;
  cpu_ = cpuSeconds();
  samples_.clear();
  samples_.push_back({0.0, cpu_});
}

void FrameMeter::frameDone() {
  const Clock::time_point now = Clock::now();
  slowest_ = std::max(slowest_, std::chrono::duration<double>(now - last_).count());
  last_ = now;
  const double t = std::chrono::duration<double>(now - wall_).count();
  samples_.push_back({t, cpuSeconds()});
  // Keep one frame older than the window, for the CPU time at its start.
  while (samples_.size() > 2 && samples_[1].seconds < t - kSteadySeconds - 1.0) samples_.pop_front();
}

double FrameMeter::seconds() const { return std::chrono::duration<double>(Clock::now() - wall_).count(); }

void FrameMeter::print(int frames) const {
  const double t = seconds();
  if (frames <= 0 || t <= 0) {
    std::printf("fps: n/a (too few frames)\n");
  } else {
    std::printf("fps: %.1f (%d frames, %.1f CPU-ms per frame), slowest frame %.1f ms", frames / t, frames,
                (cpuSeconds() - cpu_) * 1000.0 / frames, slowest_ * 1000.0);
    const Steady s = steady(samples_, kSteadySeconds);
    if (s.seconds > 0)
      std::printf("; steady: %.1f fps, %.1f CPU-ms per frame (median of the last %d s)", s.fps, s.cpuMs, s.seconds);
    std::printf("\n");
  }
  std::fflush(stdout);
}

double FrameMeter::cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto sec = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec * 1e-6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}
