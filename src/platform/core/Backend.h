#pragma once
// What the engine needs from a display backend. The headless backend draws
// nothing; the SDL2 + OpenGL backend opens a window or an offscreen surface.
#include <string>

class Engine;
class Node;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Moves pending window/input events into engine.input(); false when the
  // window was closed.
  virtual bool pollEvents(Engine& engine) = 0;
  // Draws the scene (cameras, widgets) for the current frame.
  virtual void render(Engine& engine) = 0;
  // Reads back the last drawn frame as a PNG file, whole or not at all;
  // false with `error` naming the file and the reason. Headless has no frame.
  virtual bool saveFrame(const std::string& path, std::string& error) = 0;
  // Returns when every frame drawn so far is finished (not only submitted),
  // so that a frame-rate measurement counts finished frames.
  virtual void finishFrames() {}
  // The nodes under `subtree` are about to go (a screen's close-up body, say):
  // what was made to draw them alone (baked surfaces, maps no other renderer
  // reads) is freed now instead of lingering in the caches of a view that is
  // gone. Anything still needed is made again when it is next drawn.
  virtual void release(const Node& /*subtree*/) {}
};

class HeadlessBackend : public Backend {
 public:
  const char* name() const override { return "headless"; }
  bool pollEvents(Engine&) override { return true; }
  void render(Engine&) override {}
  bool saveFrame(const std::string& path, std::string& error) override {
    error = path + ": the headless engine draws no frames";
    return false;
  }
};
