#pragma once
// Writing a whole file so that it is either complete or absent: the bytes go
// to a temporary file beside the target, are written, flushed to disk and
// closed, each step checked, and only then is the temporary renamed over the
// target. A full disk, a folder that takes no files or a failing device
// leaves no partial or empty file behind, and the error names the file and
// the reason ("shots/a.png: No space left on device").
//
//   std::string error;
//   if (!FileWriter::write("out.json", text, error)) report(error);
//   if (!FileWriter::writePng("x.png", w, h, rgba, FileWriter::TopDown, error)) report(error);
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace FileWriter {

bool write(const std::string& path, const void* data, size_t size, std::string& error);
inline bool write(const std::string& path, const std::string& bytes, std::string& error) {
  return write(path, bytes.data(), bytes.size(), error);
}

// RGBA, 8 bits a channel, `width * 4` bytes a row.
enum RowOrder { TopDown, BottomUp };
bool writePng(const std::string& path, int width, int height, const unsigned char* rgba, RowOrder order,
              std::string& error);
inline bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                     RowOrder order, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = path + ": no picture to write";
    return false;
  }
  return writePng(path, width, height, rgba.data(), order, error);
}

// The steps of a write, for the fault hook.
enum class Step { Open, Write, Sync, Close, Rename };
// Tests and fuzzers make writes fail on purpose: while a hook is set, each
// step asks it first, and a non-zero answer is taken as that step failing
// with that errno. Empty: no faults (the default).
void setFaultHook(std::function<int(Step, const std::string& path)> hook);

}  // namespace FileWriter
