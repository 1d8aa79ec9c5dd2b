#include "platform/gl/GLBackend.h"

#include <SDL.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/core/FileWriter.h"
#include "platform/core/Engine.h"
#include "platform/widgets/Fonts.h"
#include "platform/gl/GlRenderer.h"
#include "platform/core/Input.h"
#include "platform/core/Platform.h"

// Last: with the X11 video driver this brings in Xlib, whose macros (None,
// Bool, Status...) must not reach the headers above.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#define COSMO_X11_WINDOW_GUARD 1
#endif

// The widget layer, when it is linked in: its per-frame drawing, the texts it
// may show (for the font atlas) and its texture look-up.
void drawWidgets(Engine&, ImDrawList*) __attribute__((weak));
void forEachWidgetString(Engine&, const std::function<void(const std::string&)>&) __attribute__((weak));
extern std::function<void*(const std::string& path)> textureResolver __attribute__((weak));

namespace {
GLBackend::OverlayDrawer& overlayDrawer() {
  static auto* d = new GLBackend::OverlayDrawer;  // outlives the engine at exit
  return *d;
}

#if COSMO_X11_WINDOW_GUARD
// A window can vanish under the program: a tool destroys it (xdotool
// windowclose), the window manager crashes, a session ends. The next swap then
// draws into a window that no longer exists, and Xlib's default answer to that
// error is to end the process with status 1. While our window lives, errors
// about it are taken as "the window is gone" and the program quits as if the
// window had been closed; every other error still goes to the handler before.
// Xlib is SDL's (loaded at run time), so it is looked up in the process rather
// than linked.
namespace x11guard {
using SetHandler = XErrorHandler (*)(XErrorHandler);
XErrorHandler previous = nullptr;
SetHandler setHandler = nullptr;
unsigned long watched = 0;  // our window's id, 0: none
bool lost = false;

int onError(Display* display, XErrorEvent* e) {
  if (watched != 0 && e->resourceid == watched) {
    lost = true;
    return 0;
  }
  return previous ? previous(display, e) : 0;
}

// Returns the id of the window now watched (0: none). A newer window (a
// backend replacing this one) takes the watch over.
unsigned long watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  if (!setHandler) {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return 0;
    setHandler = reinterpret_cast<SetHandler>(dlsym(lib, "XSetErrorHandler"));
    if (!setHandler) return 0;
  }
  const XErrorHandler before = setHandler(onError);
  if (before != onError) previous = before;
  lost = false;
  watched = static_cast<unsigned long>(info.info.x11.window);
  return watched;
}

// After the window and the display connection are gone.
void unwatch(unsigned long id) {
  if (id == 0 || id != watched) return;
  watched = 0;
  setHandler(previous);
  previous = nullptr;
}
}  // namespace x11guard
#endif

bool windowLost() {
#if COSMO_X11_WINDOW_GUARD
  return x11guard::lost;
#else
  return false;
#endif
}
}  // namespace

void GLBackend::setOverlayDrawer(OverlayDrawer drawer) { overlayDrawer() = std::move(drawer); }

bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string* error) {
  std::string why;
  const bool ok = FileWriter::writePng(path, width, height, rgba, FileWriter::BottomUp, why);
  if (error) *error = why;
  return ok;
}

namespace {
// A whole file mapped read-only; unmapped when it goes. `data` is null when
// the file cannot be opened or mapped.
struct MappedFile {
  void* data = nullptr;
  size_t size = 0;
  explicit MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        data = p;
        size = static_cast<size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data) ::munmap(data, size);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
};
}  // namespace

struct GLBackend::Impl {
  GLBackendOptions opt;
  // offscreen
  EGLDisplay eglDisplay = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;
  // window
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;

  int width = 0, height = 0;
  int samples = 0;
  int windowDepthBits = 0;
  bool direct = false;  // drawn straight into the window's buffer (see `readable`)
  // Drawn straight into the window, a frame to be saved is read from the
  // window's buffer before the swap and kept here (RGBA, bottom row first).
  std::vector<unsigned char> kept;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;                 // drawn into
  GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;  // read back / shown
  bool haveFrame = false;
  // The previous frame's completion: a new frame is not submitted before it
  // is done, so at most one frame is queued in the driver (an offscreen run
  // never waits for a display, and queued frames would pile up in memory).
  // The wait comes after the new frame's commands have been issued, just
  // before it is submitted: a software rasteriser does the vertex work and
  // binning of those commands on this thread while its own threads are still
  // rasterising the previous frame. The fence was flushed when it was made,
  // so waiting does not flush the new frame's half-built commands early.
  GLsync inFlight = nullptr;
  void waitForFrame() {
    if (!inFlight) return;
    glClientWaitSync(inFlight, 0, GLuint64(10) * 1000 * 1000 * 1000);
    glDeleteSync(inFlight);
    inFlight = nullptr;
  }
  ImGuiContext* imgui = nullptr;
  std::vector<ImWchar> ranges;
  std::unique_ptr<GlRenderer> renderer = std::make_unique<GlRenderer>();
  bool fingerAsMouse = false;
  // Window events kept for the next frame (see pollEvents).
  std::deque<SDL_Event> held;
  unsigned long x11Window = 0;  // watched for being destroyed under us

  // The backend whose renderer serves the widgets' textures and whose font
  // the labels use (the newest one while an old one is still being replaced).
  static Impl*& owner() {
    static Impl* o = nullptr;
    return o;
  }
  ImFont* font = nullptr;
  GLuint fontTexture = 0;  // the atlas, one channel (see uploadFontAtlas)

  // Two backends live at once while one replaces the other: GL calls must go
  // to this backend's own context.
  void makeCurrent() const {
    if (eglContext != EGL_NO_CONTEXT)
      eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext);
    else if (sdlContext)
      SDL_GL_MakeCurrent(window, sdlContext);
  }

  ~Impl() {
    const bool owning = owner() == this;
    if (owning) {
      owner() = nullptr;
      if (&textureResolver) textureResolver = nullptr;
    }
    makeCurrent();
    if (imgui) {
      ImGuiContext* previous = ImGui::GetCurrentContext();
      ImGui::SetCurrentContext(imgui);
      if (fontTexture) glDeleteTextures(1, &fontTexture);
      ImGui_ImplOpenGL3_Shutdown();
      ImGui::DestroyContext(imgui);
      ImGui::SetCurrentContext(previous == imgui ? nullptr : previous);
      if (Fonts::font() == font) {
        Fonts::setFont(nullptr);
        Fonts::setSizedFonts({});
      }
    }
    if (inFlight) glDeleteSync(inFlight);
    renderer.reset();  // its GL objects go while the context is current
    deleteTargets();
    if (eglContext != EGL_NO_CONTEXT) {
      eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(eglDisplay, eglContext);
    }
    if (sdlContext) SDL_GL_DeleteContext(sdlContext);
    if (window) {
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if COSMO_X11_WINDOW_GUARD
      x11guard::unwatch(x11Window);
#endif
    }
  }

  void deleteTargets() {
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    if (msColor) glDeleteRenderbuffers(1, &msColor);
    if (msDepth) glDeleteRenderbuffers(1, &msDepth);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    if (resolveDepth) glDeleteRenderbuffers(1, &resolveDepth);
    msFbo = msColor = msDepth = resolveFbo = resolveColor = resolveDepth = 0;
  }

  bool makeTargets(int w, int h, std::string& error) {
    deleteTargets();
    width = std::max(1, w);
    height = std::max(1, h);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int wanted = opt.samples;
    // Mesa's software rasterisers pay ten times the frame time for 4x
    // multisampling; without a GPU the frame is drawn without it.
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rn = rendererName ? rendererName : "";
    if (rn.find("llvmpipe") != std::string::npos || rn.find("softpipe") != std::string::npos) wanted = 0;
    // COSMO_MSAA overrides the multisampling (0 turns it off: software
    // rasterisers draw much faster without it).
    if (const char* env = std::getenv("COSMO_MSAA"); env && *env) wanted = std::atoi(env);
    samples = std::clamp(wanted, 0, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;
    // A 24-bit depth holds the logarithmic depth as finely as a float one
    // does over most of its range (both about 6e-8 near 1).
    direct = window && !opt.readable && samples == 0 && windowDepthBits >= 24;
    if (direct) {
      haveFrame = false;
      return true;
    }
    auto build = [&](GLuint& fbo, GLuint& color, GLuint& depth, int s) {
      glGenFramebuffers(1, &fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT32F, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
      return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!build(resolveFbo, resolveColor, resolveDepth, 0)) {
      error = "cannot create the frame buffer";
      return false;
    }
    if (samples > 0 && !build(msFbo, msColor, msDepth, samples)) {
      glDeleteFramebuffers(1, &msFbo);
      msFbo = 0;
      samples = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    haveFrame = false;
    return true;
  }

  GLuint drawFbo() const { return msFbo ? msFbo : direct ? 0 : resolveFbo; }

  // The frame in `fbo` (0: the window's back buffer) as RGBA rows, bottom
  // row first.
  void readFrom(GLuint fbo, std::vector<unsigned char>& rgba) const {
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (fbo == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }

  bool initOffscreen(std::string& error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
      error = "EGL has no eglGetPlatformDisplayEXT";
      return false;
    }
    eglDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (eglDisplay == EGL_NO_DISPLAY || !eglInitialize(eglDisplay, &major, &minor)) {
      error = "cannot open a surfaceless EGL display (EGL_MESA_platform_surfaceless)";
      return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
      error = "EGL cannot bind the OpenGL API";
      return false;
    }
    const EGLint ctxAttr[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    eglContext = eglCreateContext(eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttr);
    if (eglContext == EGL_NO_CONTEXT) {
      error = "cannot create an OpenGL 3.3 core context with EGL";
      return false;
    }
    if (!eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext)) {
      error = "cannot make the EGL context current";
      return false;
    }
    return true;
  }

  bool initWindow(std::string& error) {
    // Read when SDL makes the window; a class set by the user stays.
    if (!opt.appId.empty()) {
      setenv("SDL_VIDEO_X11_WMCLASS", opt.appId.c_str(), 0);
      setenv("SDL_VIDEO_WAYLAND_WMCLASS", opt.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start SDL video: ") + SDL_GetError();
      return false;
    }
    // With no display SDL falls back to its invisible drivers: the program
    // would run with a window nobody can see or close. Those drivers are
    // used only when asked for by name (SDL_VIDEODRIVER, as the tests do).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
      error = "no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
              "\"cosmodrome render\" draws without one";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Drawn straight into, the window needs a depth buffer of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, opt.readable ? 0 : 24);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Full screen starts at the desktop's size, so the window covers the
    // screen also where no window manager takes it there.
    int windowW = opt.width, windowH = opt.height;
    SDL_DisplayMode desktop;
    if (opt.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      windowW = desktop.w;
      windowH = desktop.h;
    }
    window =
        SDL_CreateWindow(opt.title.c_str(), opt.fullscreen ? 0 : SDL_WINDOWPOS_CENTERED,
                         opt.fullscreen ? 0 : SDL_WINDOWPOS_CENTERED, windowW, windowH, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                          (opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    setWindowIcon();
    sdlContext = SDL_GL_CreateContext(window);
    if (!sdlContext) {
      error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window, sdlContext);
    SDL_GL_SetSwapInterval(opt.vsync ? 1 : 0);
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &windowDepthBits) != 0) windowDepthBits = 0;
#if COSMO_X11_WINDOW_GUARD
    x11Window = x11guard::watch(window);
#endif
    return true;
  }

  void setWindowIcon() {
    if (opt.iconPng.empty() || opt.iconPng.size() > INT32_MAX) return;
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(opt.iconPng.data()),
                                                static_cast<int>(opt.iconPng.size()), &w, &h, &n, 4);
    if (!rgba) return;
    // Bytes R, G, B, A in memory whatever the machine's byte order.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (s) {
      SDL_SetWindowIcon(window, s);
      SDL_FreeSurface(s);
    }
    stbi_image_free(rgba);
  }

  void drawableSize(int& w, int& h) const {
    if (window) {
      SDL_GL_GetDrawableSize(window, &w, &h);
    } else {
      w = opt.width;
      h = opt.height;
    }
  }

  void rebuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    const std::vector<uint16_t> r = Fonts::glyphRanges();
    ranges.assign(r.begin(), r.end());
    ImFontConfig cfg;
    cfg.FontNo = Fonts::fontFace();
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    const std::string file = Fonts::fontFile();
    ImFont* f = nullptr;
    // The CJK font file is about 19 MB, of which the atlas needs a few
    // thousand glyphs. It is mapped rather than read, for the build only: just
    // the pages the glyph rasteriser touches become resident, and they are
    // released as soon as the atlas is made (a later rebuild maps it again).
    // (The atlas copies data it does not own, so it is handed the mapping as
    // its own and let go of it before it could free it.)
    MappedFile ttf(file);
    // The 3D labels scale the glyphs of kAtlasPixelSize; the widgets draw each
    // text from glyphs made at its own pixel size (Fonts::sizes).
    const bool usable = ttf.data && ttf.size <= static_cast<size_t>(INT32_MAX);
    auto add = [&](float px) -> ImFont* {
      ImFont* added = nullptr;
      if (usable) {
        // Every size reads the one mapping (handed over as the atlas's own,
        // let go of below, as for the first).
        ImFontConfig c = cfg;
        added = io.Fonts->AddFontFromMemoryTTF(ttf.data, static_cast<int>(ttf.size), px, &c, ranges.data());
      }
      if (!added) {
        ImFontConfig def;
        def.SizePixels = px;
        added = io.Fonts->AddFontDefault(&def);
      }
      return added;
    };
    if (usable) f = add(Fonts::kAtlasPixelSize);
    if (!f || !usable) {
      Platform::warnOnce("font", (file.empty() ? Fonts::fontError() : file + ": cannot load the font") +
                                     "; Chinese texts will not show");
      if (!f) f = add(Fonts::kAtlasPixelSize);
    }
    std::vector<std::pair<int, ImFont*>> sized;
    for (int px : Fonts::sizes())
      if (px != static_cast<int>(Fonts::kAtlasPixelSize)) sized.emplace_back(px, add(static_cast<float>(px)));
      else sized.emplace_back(px, f);
    io.Fonts->Build();
    Fonts::setSizedFonts(sized);
    // Nothing reads the font file after the build, and the mapping goes
    // with `ttf`: the atlas keeps no pointer into it.
    for (ImFontConfig& c : io.Fonts->ConfigData)
      if (c.FontData == ttf.data) c.FontData = nullptr;
    io.Fonts->ClearInputData();
    font = f;
    Fonts::setFont(f);
    Fonts::atlasBuilt();
  }

  bool initImGui(std::string& error) {
    IMGUI_CHECKVERSION();
    imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui);  // CreateContext keeps an existing context current
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
      error = "Dear ImGui cannot use this OpenGL context";
      return false;
    }
    rebuildFonts();
    // The 3D labels use the atlas texture before the first widget frame.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    uploadFontAtlas();
    return true;
  }

  // The atlas is white glyphs with coverage in alpha. Dear ImGui's backend
  // expands it to four channels and keeps both copies in memory; here the
  // coverage alone is uploaded and swizzled to (1, 1, 1, coverage), which
  // samples exactly as the expanded texture does, and the CPU copies go.
  void uploadFontAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    if (!fontTexture) glGenTextures(1, &fontTexture);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    static const GLint kWhiteWithCoverage[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, kWhiteWithCoverage);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture)));
    // Rebuilding the atlas makes new pixels; nothing reads these again.
    io.Fonts->ClearTexData();
  }

  void feedImGui(Engine& e) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = std::max(1e-4f, e.deltaTime());
    const Input& in = e.input();
    Vector2 p = in.mousePosition();
    bool down = in.mouseButton();
    if (in.touchCount() > 0) {
      p = in.getTouch(0).position;
      down = in.getTouch(0).phase != TouchPhase::Ended && in.getTouch(0).phase != TouchPhase::Canceled;
    }
    io.MousePos = ImVec2(p.x, static_cast<float>(height) - p.y);
    io.MouseDown[0] = down;
    io.MouseWheel = in.mouseWheel();
  }


};

GLBackend::GLBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GLBackend::~GLBackend() = default;

namespace {

// Mesa's software rasteriser starts one thread per processor it may run on,
// and each of them takes part in every frame's tiles. Beyond eight the frame
// gets barely faster while the hand-over between threads costs more CPU than
// they save (the Earth view on 15 processors: 235 frames a second at 53
// CPU-ms each with 15 threads, 200 at 40 with 8); on few processors one more
// thread than processors keeps them busy while the main thread prepares the
// next frame (two processors: about 50 instead of 40 frames a second). The
// driver reads its setting once, when it is loaded; a value the user set is
// kept, and GPU drivers ignore it.
void chooseSoftwareRasteriserThreads() {
  if (std::getenv("LP_NUM_THREADS")) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  if (processors <= 0) processors = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  setenv("LP_NUM_THREADS", std::to_string(std::min(processors + 1, 8)).c_str(), 0);
}

}  // namespace

std::unique_ptr<GLBackend> GLBackend::create(const GLBackendOptions& options, std::string& error) {
  chooseSoftwareRasteriserThreads();
  auto impl = std::make_unique<Impl>();
  impl->opt = options;
  impl->opt.width = std::clamp(options.width, 1, 16384);
  impl->opt.height = std::clamp(options.height, 1, 16384);
  if (!(options.offscreen ? impl->initOffscreen(error) : impl->initWindow(error))) return nullptr;
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is required, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  int w = 0, h = 0;
  impl->drawableSize(w, h);
  if (!impl->makeTargets(w, h, error)) return nullptr;
  if (!impl->renderer->init(error)) return nullptr;
  if (!impl->initImGui(error)) return nullptr;
  Impl::owner() = impl.get();
  if (&textureResolver) {
    GlRenderer* r = impl->renderer.get();
    textureResolver = [r](const std::string& path) -> void* {
      return reinterpret_cast<void*>(static_cast<intptr_t>(r->textures().get(path)));
    };
  }
  return std::unique_ptr<GLBackend>(new GLBackend(std::move(impl)));
}

const char* GLBackend::name() const { return impl_->window ? "gl-window" : "gl-offscreen"; }
int GLBackend::width() const { return impl_->width; }
int GLBackend::height() const { return impl_->height; }

std::string GLBackend::glInfo() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(r ? r : "?") + ", OpenGL " + (v ? v : "?");
}

bool GLBackend::buildPrograms(std::string& error) {
  impl_->makeCurrent();
  return impl_->renderer->buildPrograms(error);
}

namespace {
bool mapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_a:
      out = Key::A;
      return true;
    case SDLK_d:
      out = Key::D;
      return true;
    case SDLK_w:
      out = Key::W;
      return true;
    case SDLK_s:
      out = Key::S;
      return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      out = Key::Escape;
      return true;
    case SDLK_SPACE:
      out = Key::Space;
      return true;
    case SDLK_e:
      out = Key::E;
      return true;
    case SDLK_r:
      out = Key::R;
      return true;
    case SDLK_t:
      out = Key::T;
      return true;
    case SDLK_h:
      out = Key::H;
      return true;
    case SDLK_f:
      out = Key::F;
      return true;
    case SDLK_SLASH:
    case SDLK_KP_DIVIDE:
      out = Key::Slash;
      return true;
    case SDLK_BACKSPACE:
      out = Key::Backspace;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = Key::Return;
      return true;
    case SDLK_UP:
      out = Key::Up;
      return true;
    case SDLK_DOWN:
      out = Key::Down;
      return true;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      out = Key::Ctrl;
      return true;
    default:
      return false;
  }
}
}  // namespace

namespace {
// What one frame's events have already done to the buttons, keys and fingers.
// A press and its release are two frames of the program, as they are for the
// scripted input (a tap or click of one frame ends on the next): a quick click,
// key stroke or tap whose events arrive between two frames would otherwise
// begin and end within one frame, and readers that look at the phase of a
// finger (Began, then Ended) or at a button being held would never see it.
struct FrameEdges {
  bool mouseDown = false, mouseUp = false;
  std::vector<Key> keysDown, keysUp;
  std::vector<SDL_FingerID> fingersDown, fingersUp;

  template <class T>
  static bool has(const std::vector<T>& v, T x) {
    return std::find(v.begin(), v.end(), x) != v.end();
  }
  // True when `ev` would undo an edge of this frame: it waits for the next.
  bool undoes(const SDL_Event& ev) const {
    switch (ev.type) {
      case SDL_MOUSEBUTTONDOWN:
        return ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT && mouseUp;
      case SDL_MOUSEBUTTONUP:
        return ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT && mouseDown;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        Key k;
        if (ev.key.repeat || !mapKey(ev.key.keysym.sym, k)) return false;
        return ev.type == SDL_KEYDOWN ? has(keysUp, k) : has(keysDown, k);
      }
      case SDL_FINGERDOWN:
        return has(fingersUp, ev.tfinger.fingerId);
      case SDL_FINGERUP:
        return has(fingersDown, ev.tfinger.fingerId);
      default:
        return false;
    }
  }
};
}  // namespace

bool GLBackend::pollEvents(Engine& engine) {
  Impl& m = *impl_;
  m.makeCurrent();
  bool open = true;
  if (m.window) {
    // Window events come in window points; the engine works in drawable pixels.
    auto toEngine = [&](int x, int y) {
      int winW = 1, winH = 1;
      SDL_GetWindowSize(m.window, &winW, &winH);
      const float sx = static_cast<float>(m.width) / static_cast<float>(std::max(1, winW));
      const float sy = static_cast<float>(m.height) / static_cast<float>(std::max(1, winH));
      return Vector2(static_cast<float>(x) * sx, static_cast<float>(m.height) - static_cast<float>(y) * sy);
    };
    Input& in = engine.input();
    FrameEdges edges;
    SDL_Event ev;
    // Events held back by the last frame come first, in their order.
    auto next = [&m](SDL_Event& e) {
      if (!m.held.empty()) {
        e = m.held.front();
        m.held.pop_front();
        return true;
      }
      return SDL_PollEvent(&e) != 0;
    };
    while (next(ev)) {
      if (edges.undoes(ev)) {
        // This one and everything after it (still in SDL's queue) wait.
        m.held.push_front(ev);
        break;
      }
      switch (ev.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            m.drawableSize(w, h);
            std::string err;
            if ((w != m.width || h != m.height) && !m.makeTargets(w, h, err))
              Platform::warnOnce("window-resize", "window resized to " + std::to_string(w) + "x" +
                                                      std::to_string(h) + ": " + err);
          }
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which != SDL_TOUCH_MOUSEID) in.mouseMove(toEngine(ev.motion.x, ev.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
            in.mousePress(toEngine(ev.button.x, ev.button.y));
            edges.mouseDown = true;
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
            in.mouseRelease(toEngine(ev.button.x, ev.button.y));
            edges.mouseUp = true;
          }
          break;
        case SDL_MOUSEWHEEL: {
          float y = static_cast<float>(ev.wheel.y);
          if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
          in.wheel(y);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          Key k;
          if (ev.key.repeat || !mapKey(ev.key.keysym.sym, k)) break;
          if (ev.type == SDL_KEYDOWN) {
            in.keyPress(k);
            edges.keysDown.push_back(k);
          } else {
            in.keyRelease(k);
            edges.keysUp.push_back(k);
          }
          break;
        }
        case SDL_TEXTINPUT:
          in.typeText(ev.text.text);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // Finger positions are normalised to the window, top-left origin.
          const Vector2 p(ev.tfinger.x * static_cast<float>(m.width),
                          (1.0f - ev.tfinger.y) * static_cast<float>(m.height));
          const int id = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
          if (ev.type == SDL_FINGERDOWN) {
            in.touchBegin(id, p);
            edges.fingersDown.push_back(ev.tfinger.fingerId);
          } else if (ev.type == SDL_FINGERMOTION) {
            in.touchMove(id, p);
          } else {
            in.touchEnd(id, p);
            edges.fingersUp.push_back(ev.tfinger.fingerId);
          }
          break;
        }
        default:
          break;
      }
    }
    if (windowLost()) open = false;
  }
  if (engine.screenWidth() != m.width || engine.screenHeight() != m.height)
    engine.setScreenSize(m.width, m.height);
  return open;
}

void GLBackend::render(Engine& engine) {
  Impl& m = *impl_;
  m.makeCurrent();
  ImGui::SetCurrentContext(m.imgui);
  Fonts::setFont(m.font);
  if (engine.screenWidth() != m.width || engine.screenHeight() != m.height)
    engine.setScreenSize(m.width, m.height);
  const auto refreshAtlas = [&m] {
    if (!Fonts::atlasOutdated()) return;
    m.rebuildFonts();
    m.uploadFontAtlas();
  };
  // Characters registered since the last frame (names set up with the scene,
  // texts built at run time) must be in the atlas before the 3D labels are
  // drawn from it, or the first frame shows them as question marks.
  refreshAtlas();
  glBindFramebuffer(GL_FRAMEBUFFER, m.drawFbo());
  m.renderer->render(engine, m.width, m.height);

  if (forEachWidgetString) forEachWidgetString(engine, [](const std::string& s) { Fonts::addGlyphs(s); });
  for (const LabelDraw& l : m.renderer->labels()) Fonts::addGlyphs(l.text);
  refreshAtlas();
  ImGui_ImplOpenGL3_NewFrame();
  m.feedImGui(engine);
  ImGui::NewFrame();
  if (drawWidgets && drawsInterface) drawWidgets(engine, ImGui::GetForegroundDrawList());
  if (overlayDrawer() && drawsInterface) overlayDrawer()(engine, ImGui::GetForegroundDrawList());
  ImGui::Render();
  glBindFramebuffer(GL_FRAMEBUFFER, m.drawFbo());
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  glBindFramebuffer(GL_FRAMEBUFFER, m.drawFbo());
  if (drawsInterface) m.renderer->drawScreenLines(m.width, m.height);

  // Everything of this frame is issued; it is submitted once the previous
  // one has finished (see waitForFrame).
  m.waitForFrame();
  if (m.msFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolveFbo);
    glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, m.width, m.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // A screenshot of a window drawn into directly: its buffer is read before
  // the swap gives it away.
  const bool keep = m.direct && engine.screenshotPending();
  if (keep) {
    m.readFrom(0, m.kept);
  } else if (m.direct) {
    std::vector<unsigned char>().swap(m.kept);
  }
  if (m.window && !windowLost()) {
    if (!m.direct) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, m.resolveFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, m.width, m.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    SDL_GL_SwapWindow(m.window);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m.inFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  m.haveFrame = !m.direct || keep;  // a swapped window buffer cannot be read back
}

GLBackend::CacheSizes GLBackend::cacheSizes() const {
  return {impl_->renderer->bakedMaps(), impl_->renderer->textureCount()};
}

void GLBackend::release(const Node& subtree) {
  impl_->makeCurrent();
  impl_->renderer->release(subtree);
}

void GLBackend::finishFrames() {
  impl_->makeCurrent();
  impl_->waitForFrame();
  glFinish();
}

bool GLBackend::readPixels(std::vector<unsigned char>& rgba) const {
  const Impl& m = *impl_;
  if (!m.haveFrame) return false;
  if (m.direct) {
    if (m.kept.size() != static_cast<size_t>(m.width) * static_cast<size_t>(m.height) * 4) return false;
    rgba = m.kept;
  } else {
    m.makeCurrent();
    m.readFrom(m.resolveFbo, rgba);
  }
  // What blending left in the alpha channel is not transparency: the screen
  // is opaque, and so is its picture.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return m.direct || glGetError() == GL_NO_ERROR;
}

bool GLBackend::drawsIntoWindow() const { return impl_->direct; }

bool GLBackend::saveFrame(const std::string& path, std::string& error) {
  std::vector<unsigned char> px;
  if (!readPixels(px)) {
    error = path + ": cannot read the frame back";
    return false;
  }
  return writePng(path, impl_->width, impl_->height, px, &error);
}
