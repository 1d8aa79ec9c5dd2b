#pragma once
// Pictures of a render run beyond its last frame: numbered PNG files in a
// folder, a video made by the ffmpeg program, and a progress line.
//
//   cosmodrome render --frames 600 --out-dir frames --every 10   frames/frame-000001.png ... 000060
//   cosmodrome render --frames 600 --video orbit.mp4              600 frames at 60 per second
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GLBackend;

struct FrameOutputOptions {
  std::string outDir;  // empty: no numbered frames
  int every = 1;       // keep frames every, 2·every, ... (counting from 1)
  std::string video;   // empty: no video
  int width = 0, height = 0;
  // A folder that already holds frames (frame-*.png) is refused, so old and
  // new frames never mix; with `overwrite` those files are removed first.
  bool overwrite = false;
};

class FrameOutput {
 public:
  // Checks what can be checked before anything is drawn: the folder can be
  // made and holds no frames of an earlier run (unless `overwrite`), ffmpeg
  // is installed. Null with `error` set otherwise. Nothing is removed or
  // started yet: a run refused later (a body that does not exist) leaves the
  // old frames and an old video as they were.
  static std::unique_ptr<FrameOutput> open(const FrameOutputOptions& options, std::string& error);
  // Once the run will draw: removes the old frames (with `overwrite`; `note`
  // then says how many) and starts ffmpeg. False with `error` set.
  bool start(std::string& error, std::string* note = nullptr);
  ~FrameOutput();
  FrameOutput(const FrameOutput&) = delete;
  FrameOutput& operator=(const FrameOutput&) = delete;

  // After frame `frame` (counting from 1) was drawn; false with `error` set
  // when a picture cannot be written or ffmpeg stopped.
  bool add(int frame, const GLBackend& backend, std::string& error);
  // Ends the video, waits for ffmpeg and puts the video in place; false with
  // `error` when ffmpeg failed or the file cannot be stored (nothing is then
  // left, and an earlier video stays).
  bool finish(std::string& error);
  // Ends a run that failed: ffmpeg's file is removed (also when the object
  // goes without finish()).
  void abandon();

  int framesWritten() const { return written_; }
  // ffmpeg's input rate: the run's 60 frames per second, thinned by --every.
  static std::string videoRate(int every);
  // The ffmpeg command line for the options (the program name first).
  static std::vector<std::string> ffmpegArguments(const FrameOutputOptions& options);
  // The absolute path of a program found in $PATH; empty when none.
  static std::string findProgram(const std::string& name);
  // "frame-000001.png" for the first kept frame.
  static std::string frameName(int number);

 private:
  FrameOutput() = default;
  bool end(bool keep, std::string& error);
  FrameOutputOptions o_;
  std::vector<unsigned char> pixels_;
  int written_ = 0;
  std::vector<std::filesystem::path> oldFrames_;  // removed by start()
  std::string ffmpeg_;                             // the program, found by open()
  std::string videoTmp_;                           // what ffmpeg writes, renamed by finish()
  bool started_ = false;
  int ffmpegPid_ = -1;
  int pipe_ = -1;
  void (*oldSigpipe_)(int) = nullptr;
};

// "frame 120/600  41.3 fps  0:11 left" on standard error, redrawn in place a
// few times a second while the run lasts longer than a second, and only when
// standard error is a terminal.
class RenderProgress {
 public:
  RenderProgress(int totalFrames, bool enabled);
  void update(int framesDone);
  void finish();
  static std::string line(int done, int total, double seconds);

 private:
  using Clock = std::chrono::steady_clock;
  int total_;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now(), last_{};
};
