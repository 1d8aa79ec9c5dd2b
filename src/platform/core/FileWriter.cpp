#include "platform/core/FileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stb_image_write.h>

namespace FileWriter {
namespace {
std::function<int(Step, const std::string&)>& faultHook() {
  static std::function<int(Step, const std::string&)> hook;
  return hook;
}

// Runs one step: a fault from the hook counts as its failure, errno set.
template <class F>
bool step(Step s, const std::string& path, F run) {
  if (auto& hook = faultHook()) {
    if (const int fault = hook(s, path)) {
      errno = fault;
      return false;
    }
  }
  return run();
}
}  // namespace

void setFaultHook(std::function<int(Step, const std::string&)> hook) { faultHook() = std::move(hook); }

bool write(const std::string& path, const void* data, size_t size, std::string& error) {
  if (path.empty()) {
    error = "cannot write a file without a name";
    return false;
  }
  // The temporary is a sibling, so that the rename stays on one file system
  // and replaces the target in one step; its name is unique to this process.
  static unsigned counter = 0;
  const std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
  int fd = -1;
  auto fail = [&](const char* what) {
    const int saved = errno;
    error = path + ": " + what + std::strerror(saved);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return false;
  };
  if (!step(Step::Open, tmp, [&] {
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd >= 0;
      })) {
    fd = -1;
    return fail("");
  }
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = -1;
    if (!step(Step::Write, tmp, [&] {
          n = ::write(fd, bytes + done, size - done);
          return n >= 0;
        })) {
      if (errno == EINTR) continue;
      return fail("");
    }
    done += static_cast<size_t>(n);
  }
  // A full disk often shows only here: the blocks are allocated when written back.
  if (!step(Step::Sync, tmp, [&] { return ::fsync(fd) == 0; })) return fail("");
  const int closing = fd;
  fd = -1;
  bool closed = false;  // a simulated fault leaves it open; a real failed close must not be repeated
  if (!step(Step::Close, tmp, [&] {
        closed = true;
        return ::close(closing) == 0;
      })) {
    if (!closed) ::close(closing);
    return fail("");
  }
  if (!step(Step::Rename, path, [&] { return std::rename(tmp.c_str(), path.c_str()) == 0; }))
    return fail("cannot replace it: ");
  // The rename itself made durable.
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool writePng(const std::string& path, int width, int height, const unsigned char* rgba, RowOrder order,
              std::string& error) {
  std::vector<unsigned char> png;
  png.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) + 1024);
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* d = static_cast<const unsigned char*>(data);
    out->insert(out->end(), d, d + size);
  };
  // Bottom-up rows are handed over from the last row with a negative stride
  // instead of flipping the encoder's global setting.
  const unsigned char* first = order == BottomUp ? rgba + static_cast<size_t>(height - 1) * width * 4 : rgba;
  const int stride = order == BottomUp ? -width * 4 : width * 4;
  if (!stbi_write_png_to_func(append, &png, width, height, 4, first, stride)) {
    error = path + ": cannot encode the picture";
    return false;
  }
  return write(path, png.data(), png.size(), error);
}

}  // namespace FileWriter
