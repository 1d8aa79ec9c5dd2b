#include "app/RenderCommand.h"

#include "app/ScenePath.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <vector>

#include "app/Args.h"
#include "app/Cli.h"
#include "app/FrameMeter.h"
#include "app/WindowIcon.h"
#include "app/FrameOutput.h"
#include "platform/core/Engine.h"
#include "platform/gl/GLBackend.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/ScriptedEvents.h"
#include "universe/DateTime.h"

namespace {
std::function<int(const RenderOptions&)>& viewBuilder() {
  static std::function<int(const RenderOptions&)> b;
  return b;
}
std::function<int(const RenderOptions&)>& craftBuilder() {
  static std::function<int(const RenderOptions&)> b;
  return b;
}
std::function<void(Engine&)>& programScenes() {
  static std::function<void(Engine&)> r;
  return r;
}

Args makeArgs(const std::string& command) {
  const bool render = command == "render";
  Args a(command, render ? "render [--scene FILE] [--frames N] [--out FILE.png] [--width W] [--height H] "
                           "[--events FILE] [--fps] [--target BODY [--distance M] [--alt DEG] [--az DEG] "
                           "[--date ISO] [--time-scale X]] [--craft TYPE [--free-flight] [--burn] [--count N] [--staging S]] "
                           "[--follow-launch --from BODY --to BODY [plan flags] [--at SECONDS]] "
                           "[--out-dir DIR] [--every K] [--video FILE.mp4]"
                         : "[--scene FILE] [--width W] [--height H] [--events FILE] [--fps] [--frames N] "
                           "[--out FILE.png] [--craft TYPE [--free-flight] [--burn] [--count N] [--staging S]] "
                           "[--fullscreen]");
  a.option("scene", "FILE", "scene file, as a path or by its name in the data folder (default: the program's scenes)")
      .option("frames", "N", render ? "frames to run (default 1)" : "quit after N frames")
      .option("width", "W", "width in pixels (default 1280)")
      .option("height", "H", "height in pixels (default 720)")
      .option("events", "FILE", "scripted input to play (JSON)")
      .flag("fps", "print finished frames per second, CPU-ms per frame and the slowest frame, cumulative and "
                    "steady (the median of the last 5 s)")
      .option("fps-from", "N", "with --fps: measure from frame N on (default: after the first few frames), "
                               "e.g. only the frames of a scripted drag")
      .option("target", "BODY", "point the universe view at this body")
      .option("distance", "M", "camera distance from the target, metres")
      .option("alt", "DEG", "camera elevation above the target's orbital plane, degrees (with --craft: above the "
                            "craft's side view)")
      .option("az", "DEG", "camera azimuth around the target, degrees (without it: from the day side, 30 degrees off "
                           "the star, at --alt if given)")
      .option("date", "ISO", render ? "simulated date, e.g. 2030-01-01T00:00:00 (the view of --target, or the "
                                        "program's screens: their clock starts there)"
                                      : "simulated date, e.g. 2030-01-01T00:00:00 (with --target)");
  a.option("craft", "TYPE", "one assembled craft: STS, FalconHeavy, ..., a satellite (ISS, ...) or pad")
      .flag("free-flight", "with --craft: the free-flight assembly")
      .flag("burn", "with --craft: every engine at full throttle")
      .option("count", "N", "with --craft: N copies side by side (1..100; --craft STS --count 100: a hundred craft in view)")
      .option("staging", "SECONDS", "with --craft: the stack that long after lift-off on a launch to orbit");
  if (render)
    a.flag("follow-launch", "plan a mission (--from, --to and the other flags of `cosmodrome fly`), launch it "
                               "and follow the craft; --craft is then the craft type of the plan")
        .option("from", "BODY", "with --follow-launch: origin planet or moon")
        .option("to", "BODY", "with --follow-launch: destination planet or moon")
        .option("mission", "orbit|landing", "with --follow-launch: mission goal")
        .option("altitude", "M", "with --follow-launch: final orbit altitude, metres")
        .option("inclination", "DEG", "with --follow-launch: launch inclination, degrees")
        .option("deltav", "M/S", "with --follow-launch: cruise delta-v request")
        .option("at", "SECONDS", "with --follow-launch: the moment shown, seconds after lift-off (default 0)")
        .flag("satellites", "with --target: the built-in satellites fly, and --target may name one (ISS, ...)");
  a.option("out", "FILE.png", "write the last frame to this PNG file");
  if (!render) a.flag("fullscreen", "open the window full screen, at the desktop's resolution");
  if (render) {
    a.about("Runs the program's screens, a scene file or the universe view of one body offscreen, each frame "
            "1/60 s of the program's clock, and writes the last frame, numbered frames or a video. Long runs "
            "show their progress on standard error when it is a terminal.");
    a.option("time-scale", "X", "with --target: time runs X times faster, 1 to 100000000 (default 1)")
        .option("out-dir", "DIR", "write frames as DIR/frame-000001.png, frame-000002.png, ...")
        .flag("overwrite", "with --out-dir: remove the frames (frame-*.png) an earlier run left in DIR; without it "
                           "such a folder is refused")
        .option("every", "K", "keep every K-th frame for --out-dir and --video (default 1)")
        .option("video", "FILE.mp4", "pipe the frames into ffmpeg to make this video, 60/K frames per second");
  }
  return a;
}

int loadProgramScenes(Engine& engine) {
  if (!programScenes()) return -1;
  programScenes()(engine);
  for (int n : {0, 1}) {
    try {
      engine.loadScene(n);
      return n;
    } catch (const std::runtime_error&) {
    }
  }
  return -1;
}
}  // namespace

void setUniverseViewBuilder(std::function<int(const RenderOptions&)> builder) {
  viewBuilder() = std::move(builder);
}
void setProgramScenes(std::function<void(Engine&)> registrar) { programScenes() = std::move(registrar); }
void setCraftViewBuilder(std::function<int(const RenderOptions&)> builder) { craftBuilder() = std::move(builder); }

RenderOptions parseRenderOptions(const std::string& command, const std::vector<std::string>& args) {
  Args a = makeArgs(command);
  a.parse(args);
  RenderOptions o;
  o.window = command != "render";
  o.scene = a.get("scene");
  if (a.has("scene") && o.scene.empty()) throw UsageError("--scene: expected a file name", a.help());
  o.frames = a.getInt("frames", o.window ? 0 : 1);
  if (o.frames < (o.window ? 0 : 1) || o.frames > 10000000)
    throw UsageError("--frames: expected a number of frames of at least 1", a.help());
  o.width = a.getInt("width", 1280);
  o.height = a.getInt("height", 720);
  if (o.width < 16 || o.width > 16384) throw UsageError("--width: expected 16..16384 pixels", a.help());
  if (o.height < 16 || o.height > 16384) throw UsageError("--height: expected 16..16384 pixels", a.help());
  o.events = a.get("events");
  o.fps = a.has("fps");
  o.fullscreen = a.has("fullscreen");
  if (a.has("fps-from")) {
    if (!o.fps) throw UsageError("--fps-from needs --fps", a.help());
    o.fpsFrom = a.getInt("fps-from", 0);
    if (o.fpsFrom < 0 || (o.frames > 0 && o.fpsFrom >= o.frames))
      throw UsageError("--fps-from: expected a frame before the last one (0.." + std::to_string(o.frames - 1) + ")",
                       a.help());
  }
  o.out = a.get("out");
  if (a.has("out") && o.out.empty()) throw UsageError("--out: expected a file name", a.help());
  o.targetSet = a.has("target");
  o.target = a.get("target");
  if (o.targetSet && o.target.empty()) throw UsageError("--target: expected a body name", a.help());
  o.distanceSet = a.has("distance");
  o.distance = a.getDouble("distance", 0);
  if (o.distanceSet && !(o.distance > 0 && std::isfinite(o.distance)))
    throw UsageError("--distance: expected a positive number of metres", a.help());
  o.altSet = a.has("alt");
  o.alt = a.getDouble("alt", 0, -90, 90);
  o.azSet = a.has("az");
  // Any azimuth is a direction; reduced to one turn so that a huge number
  // keeps its meaning in single precision.
  o.az = std::fmod(a.getDouble("az", 0), 360.0);
  o.dateSet = a.has("date");
  o.date = a.get("date");
  // The window's clock is the wall clock. Offscreen, a date starts the
  // program's own screens there too, so that a scripted session sees the
  // same sky on every run (the bodies a tap picks depend on it).
  if (!o.window && a.has("follow-launch")) {
    // The plan's flags go to the planner as they are; the view follows the
    // craft instead of a body (its distance and angles are the camera's).
    o.followLaunch = true;
    for (const char* name : {"from", "to", "mission", "craft", "altitude", "inclination", "deltav", "date"})
      if (a.has(name)) o.planFlags.insert(o.planFlags.end(), {std::string("--") + name, a.get(name)});
    if (!a.has("from") || !a.has("to")) throw UsageError("--follow-launch needs --from and --to", a.help());
    if (o.targetSet || !o.scene.empty()) throw UsageError("--follow-launch excludes --target and --scene", a.help());
    o.at = a.getDouble("at", 0, 0, 1e13);
    o.targetSet = true;
    o.target = a.get("from");
  } else {
    for (const char* name : {"from", "to", "mission", "altitude", "inclination", "deltav", "at"})
      if (a.has(name)) throw UsageError(std::string("--") + name + " needs --follow-launch", a.help());
  }
  o.satellites = a.has("satellites");
  if (o.satellites && !o.targetSet) throw UsageError("--satellites needs --target", a.help());
  o.timeScaleSet = a.has("time-scale");
  o.timeScale = std::llround(a.getDouble("time-scale", 1, 1, 100000000));
  if ((o.distanceSet || o.timeScaleSet) && !o.targetSet)
    throw UsageError("--distance and --time-scale need --target", a.help());
  if ((o.altSet || o.azSet) && !o.targetSet && !a.has("craft"))
    throw UsageError("--alt and --az need --target or --craft", a.help());
  if (o.dateSet && !o.targetSet && (o.window || !o.scene.empty() || a.has("craft")))
    throw UsageError("--date needs --target or the program's own screens offscreen", a.help());
  o.outDir = a.get("out-dir");
  if (a.has("out-dir") && o.outDir.empty()) throw UsageError("--out-dir: expected a folder", a.help());
  o.overwrite = a.has("overwrite");
  if (o.overwrite && o.outDir.empty()) throw UsageError("--overwrite needs --out-dir", a.help());
  o.video = a.get("video");
  if (a.has("video") && o.video.empty()) throw UsageError("--video: expected a file name", a.help());
  o.every = a.getInt("every", 1);
  if (o.every < 1) throw UsageError("--every: expected a number of frames of at least 1", a.help());
  if (a.has("every") && o.outDir.empty() && o.video.empty())
    throw UsageError("--every needs --out-dir or --video", a.help());
  if (o.targetSet && !o.scene.empty()) throw UsageError("--target and --scene exclude each other", a.help());
  if (!o.followLaunch) {
    o.craft = a.get("craft");
    if (a.has("craft") && o.craft.empty()) throw UsageError("--craft: expected a craft type", a.help());
    o.freeFlight = a.has("free-flight");
    o.burn = a.has("burn");
    o.count = a.getInt("count", 1);
    if (o.count < 1 || o.count > 100) throw UsageError("--count: expected 1..100 craft", a.help());
    if (a.has("staging")) {
      o.staging = a.getDouble("staging", 0);
      if (!(o.staging >= 0 && o.staging <= 1e6))
        throw UsageError("--staging: expected 0..1000000 seconds after lift-off", a.help());
      if (o.freeFlight || o.burn) throw UsageError("--staging excludes --free-flight and --burn", a.help());
    }
    if ((o.freeFlight || o.burn || a.has("count") || a.has("staging")) && o.craft.empty())
      throw UsageError("--free-flight, --burn, --count and --staging need --craft", a.help());
    if (!o.craft.empty() && (o.targetSet || !o.scene.empty()))
      throw UsageError("--craft excludes --target and --scene", a.help());
  }
  return o;
}

int buildRenderScene(Engine& engine, const RenderOptions& o) {
  if (!o.craft.empty()) {
    if (!craftBuilder()) {
      printError("--craft needs the spacecraft models, which this build does not have");
      return 1;
    }
    return craftBuilder()(o);
  }
  if (o.targetSet) {
    if (!viewBuilder()) {
      printError("--target needs the universe view, which this build does not have");
      return 1;
    }
    return viewBuilder()(o);
  }
  if (!o.scene.empty()) {
    engine.setScene(loadSceneArgument(o.scene));
  } else if (loadProgramScenes(engine) < 0) {
    printError("this build has no scenes of its own; give one with --scene FILE");
    return 1;
  }
  return 0;
}

int runRender(const RenderOptions& o) {
  // The events file is checked whole before anything opens, so a mistake in
  // it costs no window and no scene load.
  static ScriptedEvents script;  // lives as long as the engine's hook
  if (!o.events.empty()) script = ScriptedEvents::parseFile(o.events);
  // The date of the program's own screens, checked before anything opens
  // (the view of one body reads its own).
  std::optional<DateTime> startDate;
  if (o.dateSet && !o.targetSet) {
    const DateTime::ParseResult parsed = DateTime::parseIso(o.date);
    if (!parsed) throw UsageError("--date: " + parsed.error);
    startDate = *parsed.value;
  }

  // Frames and video are checked before anything opens as well: a folder
  // that cannot be made or a missing ffmpeg costs no rendering.
  std::unique_ptr<FrameOutput> pictures;
  if (!o.outDir.empty() || !o.video.empty()) {
    std::string why;
    pictures = FrameOutput::open({o.outDir, o.every, o.video, o.width, o.height, o.overwrite}, why);
    if (!pictures) {
      printError(why);
      return 1;
    }
  }

  GLBackendOptions bo;
  bo.offscreen = !o.window;
  bo.width = o.width;
  bo.height = o.height;
  bo.vsync = !o.fps;  // a frame-rate measurement must not wait for the display
  bo.readable = !o.window || !o.out.empty();
  bo.fullscreen = o.fullscreen;
  if (o.window) {
    // Docks match the window to org.cosmodrome.Cosmodrome.desktop by its class.
    bo.appId = "org.cosmodrome.Cosmodrome";
    bo.iconPng = std::string(windowIconPng());
  }
  std::string error;
  std::unique_ptr<GLBackend> backend = GLBackend::create(bo, error);
  if (!backend) {
    printError(std::string("cannot ") + (o.window ? "open the window" : "render offscreen") + ": " + error);
    return 1;
  }
  const int fbW = backend->width(), fbH = backend->height();
  Engine& engine = Engine::reset(std::move(backend));
  engine.setScreenSize(fbW, fbH);
  // Offscreen runs are reproducible: every frame advances the clock by 1/60 s
  // and the random numbers (menu planet, quotation) repeat. The window draws
  // a new planet and quotation each time the program starts.
  if (!o.window) engine.useFixedTimeStep(1.0f / 60.0f);
  else engine.seedRandom(std::random_device{}());
  if (startDate) engine.setFixedClock(startDate->ticks);

  if (const int rc = buildRenderScene(engine, o); rc != 0) return rc;
  if (!o.events.empty()) script.install(engine);
  // Old frames go and ffmpeg starts only now that the scene is there: a run
  // refused while it was built (a body or craft that does not exist) leaves
  // the folder and an earlier video as they were.
  if (pictures) {
    std::string why, note;
    const bool started = pictures->start(why, &note);
    if (!note.empty()) printError(note);
    if (!started) {
      printError(why);
      return 1;
    }
  }

  // The first frames load textures and build the font atlas; they are left
  // out of the measurement. A frame counts once it is finished, not when it
  // was handed to the driver.
  const int warmup = o.fpsFrom >= 0 ? o.fpsFrom : o.frames > 0 ? std::min(5, o.frames / 4) : 5;
  FrameMeter meter;
  int measured = 0;
  double lastReport = 0;
  RenderProgress progress(o.frames, !o.window && isatty(STDERR_FILENO));
  const auto* gl = dynamic_cast<const GLBackend*>(&engine.backend());
  for (int i = 0; o.frames == 0 || i < o.frames; ++i) {
    if (i == warmup && o.fps) {
      engine.backend().finishFrames();
      meter.start();
    }
    engine.runFrame();
    if (i >= warmup) {
      ++measured;
      if (o.fps) meter.frameDone();
    }
    if (pictures && gl) {
      std::string why;
      if (!pictures->add(i + 1, *gl, why)) {
        progress.finish();
        printError(why);
        pictures->abandon();
        return 1;
      }
    }
    progress.update(i + 1);
    if (engine.quitRequested()) break;
    if (o.window && o.fps && measured > 0 && meter.seconds() - lastReport >= 2.0) {
      lastReport = meter.seconds();
      meter.print(measured);
    }
  }
  progress.finish();
  if (pictures) {
    std::string why;
    if (!pictures->finish(why)) {
      printError(why);
      return 1;
    }
  }
  if (o.fps) {
    engine.backend().finishFrames();
    meter.print(measured);
  }
  std::string why;
  if (!o.out.empty() && !engine.backend().saveFrame(o.out, why)) {
    printError(why);
    return 1;
  }
  return 0;
}

namespace {
const SubcommandRegistration kRender(
    "render",
    "render [--scene FILE] [--frames N] [--out FILE.png] [--width W] [--height H] "
    "[--events FILE] [--fps] [--target BODY ...] [--out-dir DIR] [--video FILE.mp4]",
    [](const std::vector<std::string>& args) { return runRender(parseRenderOptions("render", args)); });
}  // namespace
