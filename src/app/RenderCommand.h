#pragma once
// `cosmodrome render`: runs scenes offscreen for a number of frames and writes
// the last frame as a PNG, and `cosmodrome` alone: the same scenes in a window.
//
//   cosmodrome render --scene demo/demo.json --frames 3 --out /tmp/x.png
//   cosmodrome render --frames 120 --fps            (the program's own scenes)
//   cosmodrome render --target Earth --distance 2e7 --out earth.png
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Engine;

struct RenderOptions {
  std::string scene;  // scene file under the data folder; empty: the program's scenes
  int frames = 1;
  std::string out;  // PNG of the last frame (also when the window closes); empty: none
  int width = 1280;
  int height = 720;
  std::string events;  // scripted input file; empty: none
  bool fps = false;    // print finished frames per second and CPU-ms per frame after the first frames
  bool fullscreen = false;  // the window at the desktop's resolution
  int fpsFrom = -1;    // first frame measured by --fps (-1: after the first few frames)

  // Universe view set-up (filled in by the universe view builder).
  std::string target;
  bool targetSet = false;
  double distance = 0;  // metres from the target
  bool distanceSet = false;
  double alt = 0, az = 0;  // degrees: camera elevation and azimuth around the target
  bool altSet = false, azSet = false;
  std::string date;  // ISO 8601 simulated date
  bool dateSet = false;

  // One assembled craft (render --craft TYPE): a craft type, a satellite or
  // the lift-off platform, at template size, lit against the stars.
  std::string craft;
  bool freeFlight = false;  // the free-flight assembly of the type
  bool burn = false;        // every engine at full throttle
  int count = 1;            // copies of the craft, side by side
  double staging = -1;      // >= 0: the stack that many seconds into a launch to orbit
  // Pictures along the run (render only).
  std::string outDir;  // numbered PNG frames; empty: none
  bool overwrite = false;  // remove the frames an earlier run left in outDir
  int every = 1;       // keep every K-th frame for --out-dir and --video
  std::string video;   // video file made by ffmpeg; empty: none
  int64_t timeScale = 1;  // with --target: simulated seconds per real second
  bool timeScaleSet = false;
  // A planned mission followed by the camera (render --follow-launch): the
  // plan's flags as `fly` takes them, and the moment after lift-off.
  bool followLaunch = false;
  bool satellites = false;  // the built-in satellites fly (and --target may name one)
  std::vector<std::string> planFlags;
  double at = 0;  // seconds after lift-off

  bool window = false;  // false: offscreen
};

// Set-up of the view of one craft for --craft (like the universe view builder).
void setCraftViewBuilder(std::function<int(const RenderOptions&)> builder);

// Set-up of the universe view for --target: called after the engine and its
// backend are in place instead of loading --scene; returns 0 on success or the
// exit status to stop with (after printing why).
void setUniverseViewBuilder(std::function<int(const RenderOptions&)> builder);

// The program's scenes (loading scene 0, main scene 1): registers them with
// the given engine. Without one, render needs --scene and the window has
// nothing to show.
void setProgramScenes(std::function<void(Engine&)> registrar);

// Puts what the options show into the engine, whose backend is in place: one
// craft, the universe view of a body or a followed launch, a scene file or
// the program's scenes. 0, or the exit status to stop with (after printing
// why). Throws for a bad scene file.
int buildRenderScene(Engine& engine, const RenderOptions& options);

// Runs render (offscreen) or the window with the given options; returns the
// exit status. Throws for bad scene or event files (the command line prints
// the message and exits with 1).
int runRender(const RenderOptions& options);

// Parses the flags of render / the window; throws UsageError.
RenderOptions parseRenderOptions(const std::string& command, const std::vector<std::string>& args);
