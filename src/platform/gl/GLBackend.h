#pragma once
// SDL2 + OpenGL 3.3 core backend. Onscreen it opens a resizable SDL window and
// feeds its mouse, wheel, keyboard and touch events into Engine::input();
// offscreen it renders with no display server at all (EGL surfaceless, Mesa's
// software rasteriser when there is no GPU). The frame is drawn into an
// off-screen framebuffer first, so saveFrame() can read back exactly what
// was shown (a window that is not read back may skip it, see `readable`).
// Dear ImGui draws the widgets; its font atlas also gives the glyphs of the
// 3D text labels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"

class Engine;
struct ImDrawList;

struct GLBackendOptions {
  bool offscreen = false;
  int width = 1280;
  int height = 720;
  int samples = 4;  // multisampling of the frame (0 or 1: none)
  bool vsync = true;
  // A window whose frames are never read back may be drawn straight into its
  // own buffer when it is not multisampled: the software rasteriser then
  // skips copying a frame of ours into the window every frame (and the frame
  // of ours is not allocated). saveFrame() needs the frame of our own.
  bool readable = true;
  std::string title = "Cosmodrome";
  // The window only: full screen at the desktop's resolution, the class
  // desktops match it to its desktop entry by (X11 WM_CLASS, Wayland app id),
  // and its icon as a PNG file's bytes (none when empty).
  bool fullscreen = false;
  std::string appId;
  std::string iconPng;
};

class GLBackend : public Backend {
 public:
  // Null with `error` set when no GL 3.3 context can be created.
  static std::unique_ptr<GLBackend> create(const GLBackendOptions& options, std::string& error);
  ~GLBackend() override;

  const char* name() const override;
  bool pollEvents(Engine& engine) override;
  void render(Engine& engine) override;
  bool saveFrame(const std::string& path, std::string& error) override;
  void finishFrames() override;
  void release(const Node& subtree) override;

  // Whether the interface (widgets and screen lines) is drawn over the 3D
  // view; tests that look at the 3D view alone turn it off.
  bool drawsInterface = true;

  int width() const;
  int height() const;
  // Reads the last frame as RGBA rows, bottom row first; false for a window
  // drawn straight into its own buffer.
  bool readPixels(std::vector<unsigned char>& rgba) const;
  // Whether frames go straight into the window's buffer (see `readable`).
  bool drawsIntoWindow() const;
  // Renderer and version strings of the GL context.
  std::string glInfo() const;
  // How many baked maps and textures the renderer holds (to see what a
  // release freed).
  struct CacheSizes {
    size_t bakedMaps = 0, textures = 0;
  };
  CacheSizes cacheSizes() const;
  // Compiles and links every shader program now; they are otherwise built
  // when first drawn with. False with the compiler's log of the first that
  // fails.
  bool buildPrograms(std::string& error);

  // Drawn each frame after the 3D pass and the labels, inside the ImGui
  // frame (the widget layer registers itself here).
  using OverlayDrawer = std::function<void(Engine&, ImDrawList*)>;
  static void setOverlayDrawer(OverlayDrawer drawer);

  struct Impl;

 private:
  explicit GLBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA pixels (bottom row first, as GL reads them) to a PNG file, whole
// or not at all (FileWriter); `error` names the file and the reason.
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgbaBottomUp,
              std::string* error = nullptr);
