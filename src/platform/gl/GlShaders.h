#pragma once
// GLSL programs of the renderer, one source pair per kind of thing drawn, so
// that the look of each effect can be refined on its own.
//
// Every 3D program writes a logarithmic depth (see kLogDepth*): the universe
// is drawn at true scale with one camera from 0.01 to 1e30 units, a range a
// linear depth buffer cannot hold.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace GlShaders {
// Vertex and fragment sources of a named program: "lit", "unlit", "additive",
// "transparent", "line", "billboard", "stars", "atmosphere", "clouds", "ring",
// "thruster", "blit". Null sources for an unknown name.
struct Source {
  const char* vertex = nullptr;
  const char* fragment = nullptr;
};
Source get(const std::string& name);
}  // namespace GlShaders

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  // Compiles and links; on failure returns false with the compiler's log.
  // `defines` ("#define NAME value" lines) go right after the version line:
  // variants of one source that leave out what a material does not use.
  bool build(const std::string& name, std::string& error, const std::string& defines = "");
  // Remembers what to build; the program is compiled and linked when it is
  // first used. Each linked program costs the software rasteriser about a
  // megabyte, and a view draws with a few of them only. A program that does
  // not build is reported once, by name, and draws nothing.
  void prepare(const std::string& name, const std::string& defines = "");
  // Builds a prepared program now; false with the compiler's log if it fails.
  bool ensureBuilt(std::string& error);
  void use() {
    buildIfPrepared();
    glUseProgram(id_);
  }
  GLint loc(const char* uniform);
  GLuint id() {
    buildIfPrepared();
    return id_;
  }

 private:
  void buildIfPrepared();
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locs_;
  // Set by prepare() until the build was tried.
  bool pending_ = false;
  std::string name_, defines_;
};
