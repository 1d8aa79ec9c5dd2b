#include "app/FrameOutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/gl/GLBackend.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  return true;
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

std::string FrameOutput::frameName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", number);
  return name;
}

std::string FrameOutput::videoRate(int every) { return every <= 1 ? "60" : "60/" + std::to_string(every); }

std::string FrameOutput::findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + name;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

std::vector<std::string> FrameOutput::ffmpegArguments(const FrameOutputOptions& o) {
  std::vector<std::string> a = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                "-f", "rawvideo", "-pix_fmt", "rgba",
                                "-video_size", std::to_string(o.width) + "x" + std::to_string(o.height),
                                "-framerate", videoRate(o.every), "-i", "pipe:0"};
  // Frames arrive bottom row first.
  std::string filter = "vflip";
  if (endsWith(o.video, ".mp4") || endsWith(o.video, ".mkv") || endsWith(o.video, ".mov") ||
      endsWith(o.video, ".m4v")) {
    // H.264 in 4:2:0, which every player reads, needs even sizes.
    filter += ",pad=ceil(iw/2)*2:ceil(ih/2)*2";
    for (const char* s : {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "20"}) a.push_back(s);
    if (!endsWith(o.video, ".mkv"))
      for (const char* s : {"-movflags", "+faststart"}) a.push_back(s);
  }
  a.push_back("-vf");
  a.push_back(filter);
  // "file:" keeps ffmpeg from reading the name as an option or as another
  // protocol ("-x.mp4", "http://...", "pipe:1").
  a.push_back("file:" + o.video);
  return a;
}

namespace {
// The frames a run may have left in `dir`: frame-<digits>.png.
std::vector<fs::path> framesIn(const std::string& dir, std::error_code& ec) {
  std::vector<fs::path> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 10 && name.rfind("frame-", 0) == 0 && name.compare(name.size() - 4, 4, ".png") == 0 &&
        name.find_first_not_of("0123456789", 6) == name.size() - 4)
      found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}
}  // namespace

std::unique_ptr<FrameOutput> FrameOutput::open(const FrameOutputOptions& options, std::string& error) {
  std::unique_ptr<FrameOutput> f(new FrameOutput());
  f->o_ = options;
  if (f->o_.every < 1) f->o_.every = 1;
  if (!options.outDir.empty()) {
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (!fs::is_directory(options.outDir)) {
      error = "--out-dir " + options.outDir + ": cannot make the folder" + (ec ? ": " + ec.message() : std::string());
      return nullptr;
    }
    const std::vector<fs::path> old = framesIn(options.outDir, ec);
    if (ec) {
      error = "--out-dir " + options.outDir + ": cannot read the folder: " + ec.message();
      return nullptr;
    }
    if (!old.empty() && !options.overwrite) {
      error = "--out-dir " + options.outDir + ": the folder already holds " + std::to_string(old.size()) +
              " frames (" + old.front().filename().string() + (old.size() > 1 ? " ... " + old.back().filename().string() : "") +
              "); give --overwrite to remove them first, or another folder";
      return nullptr;
    }
    f->oldFrames_ = old;
  }
  if (!options.video.empty()) {
    f->ffmpeg_ = findProgram("ffmpeg");
    if (f->ffmpeg_.empty()) {
      error = "--video needs the ffmpeg program, which is not installed (Debian: apt-get install ffmpeg); "
              "--out-dir DIR writes the frames as PNG files instead";
      return nullptr;
    }
  }
  return f;
}

bool FrameOutput::start(std::string& error, std::string* note) {
  if (started_) return true;
  started_ = true;
  std::error_code ec;
  for (const fs::path& p : oldFrames_) {
    if (!fs::remove(p, ec) && ec) {
      error = p.string() + ": cannot remove the old frame: " + ec.message();
      return false;
    }
  }
  if (!oldFrames_.empty() && note)
    *note = "removed " + std::to_string(oldFrames_.size()) + " old frames (frame-*.png) from " + o_.outDir;
  oldFrames_.clear();
  if (!ffmpeg_.empty()) {
    const std::string& ffmpeg = ffmpeg_;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      error = std::string("--video: cannot make a pipe: ") + std::strerror(errno);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // ffmpeg writes a temporary beside the video (with its extension, which
    // chooses the format); finish() renames it into place once ffmpeg
    // succeeded, so a failed or cut run leaves an earlier video as it was.
    const fs::path target(o_.video);
    videoTmp_ = (target.parent_path() / (target.stem().string() + ".tmp." + std::to_string(getpid()) +
                                         target.extension().string()))
                    .string();
    FrameOutputOptions toTemporary = o_;
    toTemporary.video = videoTmp_;
    std::vector<std::string> args = ffmpegArguments(toTemporary);
    std::vector<char*> argv;
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
      close(fds[1]);
      error = "--video: cannot start " + ffmpeg + ": " + std::strerror(rc);
      return false;
    }
    ffmpegPid_ = pid;
    pipe_ = fds[1];
    // A write to a stopped ffmpeg must fail with EPIPE, not end the program.
    oldSigpipe_ = std::signal(SIGPIPE, SIG_IGN);
  }
  return true;
}

bool FrameOutput::add(int frame, const GLBackend& backend, std::string& error) {
  if (frame % o_.every != 0) return true;
  if (o_.outDir.empty() && pipe_ < 0) return true;
  if (!backend.readPixels(pixels_)) {
    error = "cannot read frame " + std::to_string(frame) + " back";
    return false;
  }
  ++written_;
  if (!o_.outDir.empty()) {
    const std::string path = (fs::path(o_.outDir) / frameName(written_)).string();
    if (!writePng(path, o_.width, o_.height, pixels_, &error)) return false;
  }
  if (pipe_ >= 0 && !writeAll(pipe_, pixels_.data(), pixels_.size())) {
    error = "--video: ffmpeg stopped reading frames (" + std::string(std::strerror(errno)) + ")";
    return false;
  }
  return true;
}

bool FrameOutput::finish(std::string& error) { return end(true, error); }

void FrameOutput::abandon() {
  std::string ignored;
  end(false, ignored);
}

bool FrameOutput::end(bool keep, std::string& error) {
  if (ffmpegPid_ < 0) return true;
  close(pipe_);
  pipe_ = -1;
  int status = 0;
  while (waitpid(ffmpegPid_, &status, 0) < 0 && errno == EINTR) {
  }
  ffmpegPid_ = -1;
  std::signal(SIGPIPE, oldSigpipe_ ? oldSigpipe_ : SIG_DFL);
  const auto discard = [&] { ::unlink(videoTmp_.c_str()); };
  if (!keep) {
    discard();
    return true;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    discard();
    error = "--video " + o_.video + ": ffmpeg failed" +
            (WIFEXITED(status) ? " with status " + std::to_string(WEXITSTATUS(status)) : std::string());
    return false;
  }
  // On the disk before it replaces an earlier video.
  const int fd = ::open(videoTmp_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    error = o_.video + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    discard();
    return false;
  }
  ::close(fd);
  if (std::rename(videoTmp_.c_str(), o_.video.c_str()) != 0) {
    error = o_.video + ": cannot replace it: " + std::strerror(errno);
    discard();
    return false;
  }
  return true;
}

FrameOutput::~FrameOutput() { abandon(); }

RenderProgress::RenderProgress(int totalFrames, bool enabled) : total_(totalFrames), enabled_(enabled) {}

std::string RenderProgress::line(int done, int total, double seconds) {
  char buf[96];
  const double fps = seconds > 0 ? done / seconds : 0;
  if (fps > 0 && total > done) {
    const long left = static_cast<long>((total - done) / fps + 0.5);
    std::snprintf(buf, sizeof buf, "frame %d/%d  %.1f fps  %ld:%02ld left", done, total, fps, left / 60, left % 60);
  } else {
    std::snprintf(buf, sizeof buf, "frame %d/%d  %.1f fps", done, total, fps);
  }
  return buf;
}

void RenderProgress::update(int done) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  const double t = std::chrono::duration<double>(now - start_).count();
  if (t < 1.0 || now - last_ < std::chrono::milliseconds(250)) return;
  last_ = now;
  shown_ = true;
  std::fprintf(stderr, "\r\033[K%s", line(done, total_, t).c_str());
  std::fflush(stderr);
}

void RenderProgress::finish() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}
