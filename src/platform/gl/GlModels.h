#pragma once
// Models built from shape data (ModelMesh) and engine flames (Thruster) for
// the renderer: their programs, the GPU copies of the merged model meshes
// (one per distinct geometry, shared by every copy of a template) and the
// flame envelope.
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/gl/GlShaders.h"
#include "platform/render/Effects.h"

struct ShapeGeometry;

namespace GlModelSources {
GlShaders::Source get(const std::string& name);  // "model", "flame"
}

class GlModels {
 public:
  GlModels() = default;
  ~GlModels();
  GlModels(const GlModels&) = delete;
  GlModels& operator=(const GlModels&) = delete;
  bool init(std::string& error);
  // Builds the programs now (they are otherwise built when first drawn).
  bool buildPrograms(std::string& error) {
    for (GlProgram& p : model_)
      if (!p.ensureBuilt(error)) return false;
    return flame_.ensureBuilt(error);
  }

  // The model program for this many lights (0 to kMaxLights; more are
  // clamped): one program per count, so the lights' loop has a fixed length.
  static constexpr int kMaxLights = 4;
  GlProgram& modelProgram(int lights) { return model_[std::clamp(lights, 0, kMaxLights)]; }
  GlProgram& flameProgram() { return flame_; }
  // Draws a model mesh with `program`, a model program in use (uniforms set by the
  // caller): outward faces of its closed parts, both sides of open ones.
  // `mirrored`: the model matrix reflects (its winding is turned).
  void drawModel(GlProgram& program, const std::shared_ptr<const ShapeGeometry>& g, bool mirrored = false);
  // Sets the flame's look for its style and throttle, then draws the
  // envelope (flame program in use, model matrix set by the caller: unit
  // length along +z from the nozzle, unit nozzle radius).
  void drawFlame(const Thruster& t, float time);
  // Colour of the bright base of a flame (for the glow at its nozzle).
  static Color nozzleColor(const Thruster& t);

 private:
  struct Gpu {
    std::shared_ptr<const ShapeGeometry> keep;
    GLuint vao = 0, vbo[4] = {0, 0, 0, 0}, ebo = 0;
    GLsizei count = 0;
  };
  Gpu& upload(const std::shared_ptr<const ShapeGeometry>& g);
  GlProgram model_[kMaxLights + 1], flame_;
  std::unordered_map<const ShapeGeometry*, Gpu> gpu_;
  std::shared_ptr<const ShapeGeometry> envelope_;
};
