#include "platform/core/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/core/Platform.h"

REGISTER_COMPONENT(AudioSource);

namespace {
constexpr int kChannels = 32;

struct Mixer {
  int forcedSilent = -1;  // -1: decide from the backend
  bool tried = false;
  bool open = false;
  bool dummy = false;  // opened on SDL's dummy driver: no sound is heard
  const Node* listener = nullptr;
  // Which source owns each channel, so a finished channel reused by another
  // source is not mistaken for ours.
  std::vector<const AudioSource*> owners;
  // Decoded clips are kept while the mixer is open: sounds repeat (engines,
  // music). They are freed when it closes (Audio::shutdown, at exit at the
  // latest), before SDL's audio goes.
  std::map<std::string, Mix_Chunk*> chunks;
};

Mixer& mixer() {
  static Mixer m;
  return m;
}

bool isSilent() {
  Mixer& m = mixer();
  if (m.forcedSilent >= 0) return m.forcedSilent == 1;
  if (std::getenv("COSMO_NO_AUDIO")) return true;
  return std::string(Engine::get().backend().name()) == "headless";
}

// Some drivers' libraries (ALSA) print their own lines on stderr when no
// device exists; the one warning below says it better, so they are muted
// for the attempt.
class MuteStderr {
 public:
  MuteStderr() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && devnull >= 0) ::dup2(devnull, 2);
    if (devnull >= 0) ::close(devnull);
  }
  ~MuteStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }

 private:
  int saved_ = -1;
};

bool tryOpen() {
  MuteStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Opens the mixer once; false when even the dummy driver cannot be used.
bool ensureOpen() {
  Mixer& m = mixer();
  if (m.tried) return m.open;
  m.tried = true;
  Mix_Init(MIX_INIT_OGG);
  if (!tryOpen()) {
    const std::string why = SDL_GetError();
    // No usable sound device: the dummy driver plays into nothing, which
    // keeps channel timing (and so isPlaying) real.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!tryOpen()) {
      Platform::warnOnce("audio",
                         "no sound device (" + why + "), and SDL's dummy driver failed: sound is off");
      return false;
    }
    Platform::warnOnce("audio", "no sound device (" + why + "): sound is off");
    m.dummy = true;
  }
  Mix_AllocateChannels(kChannels);
  m.owners.assign(kChannels, nullptr);
  m.open = true;
  // Registered after the mixer's own storage was made, so it runs before that goes.
  static const bool closesAtExit = std::atexit(Audio::shutdown) == 0;
  (void)closesAtExit;
  return true;
}

// A WAV clip in the mixer's format. SDL_mixer's own loader converts in one
// buffer sized for the widest step of the conversion (samples as floats,
// both channels, the higher rate) and keeps that buffer: a 12 s mono 22 kHz
// loop of 0.5 MB held 8.5 MB resident instead of the 2.1 MB it plays. Put
// through an audio stream piece by piece, the clip takes its own size and
// the conversion only a few small buffers. Null when the file is not a WAV
// SDL can read (the mixer's loader then tries the other formats).
Mix_Chunk* loadWavExact(const std::string& path) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
  SDL_AudioSpec spec{};
  Uint8* wav = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &wav, &len)) return nullptr;
  SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, format,
                                               static_cast<Uint8>(channels), freq);
  const int outFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  const Uint32 inFrame = std::max<Uint32>(1, SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
  const Uint32 whole = len / inFrame * inFrame;  // a torn last frame is dropped
  const size_t inFrames = whole / inFrame;
  const size_t srcRate = static_cast<size_t>(std::max(1, spec.freq));
  // The clip's length at the device's rate, as the mixer's loader makes it.
  const size_t wanted =
      (inFrames * static_cast<size_t>(freq) + srcRate - 1) / srcRate * static_cast<size_t>(outFrame);
  size_t capacity = wanted + 256 * static_cast<size_t>(outFrame);
  Uint8* out = stream ? static_cast<Uint8*>(SDL_malloc(capacity)) : nullptr;
  size_t outLen = 0;
  bool ok = out != nullptr;
  // The samples are drained as each piece is converted, so the stream never
  // holds more than a piece.
  const auto drain = [&] {
    while (ok) {
      const int ready = SDL_AudioStreamAvailable(stream);
      if (ready <= 0) return;
      if (outLen + static_cast<size_t>(ready) > capacity) {
        capacity = outLen + static_cast<size_t>(ready) + capacity / 8;
        auto* grown = static_cast<Uint8*>(SDL_realloc(out, capacity));
        if (!grown) {
          ok = false;
          return;
        }
        out = grown;
      }
      const int got = SDL_AudioStreamGet(stream, out + outLen, ready);
      if (got <= 0) {
        ok = got == 0;
        return;
      }
      outLen += static_cast<size_t>(got);
    }
  };
  constexpr Uint32 kPiece = 64 * 1024;
  for (Uint32 at = 0; ok && at < whole; at += kPiece) {
    ok = SDL_AudioStreamPut(stream, wav + at, static_cast<int>(std::min(kPiece, whole - at))) == 0;
    drain();
  }
  // The resampler holds back the last samples until it has seen what
  // follows them, and SDL's flush loses them when the clip was put in large
  // pieces. A tenth of a second of silence after the clip brings them out;
  // what it adds beyond the clip's length is cut.
  if (ok) {
    std::vector<Uint8> silence(inFrame * (srcRate / 10 + 64), spec.silence);
    ok = SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0;
    drain();
  }
  ok = ok && SDL_AudioStreamFlush(stream) == 0;
  drain();
  outLen = std::min(outLen, wanted);
  if (stream) SDL_FreeAudioStream(stream);
  if (!ok || outLen == 0 || outLen > 0xffffffffu) {
    SDL_free(out);
    out = nullptr;
  } else if (outLen < capacity) {
    if (auto* exact = static_cast<Uint8*>(SDL_realloc(out, outLen))) out = exact;
  }
  SDL_FreeWAV(wav);
  if (!out) return nullptr;
  Mix_Chunk* c = Mix_QuickLoad_RAW(out, static_cast<Uint32>(outLen));
  if (!c) {
    SDL_free(out);
    return nullptr;
  }
  c->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
  return c;
}

Mix_Chunk* chunkFor(const std::string& path) {
  Mixer& m = mixer();
  auto it = m.chunks.find(path);
  if (it != m.chunks.end()) return it->second;
  Mix_Chunk* c = loadWavExact(path);
  if (!c) c = Mix_LoadWAV(path.c_str());
  if (!c) Platform::warnOnce("clip:" + path, "cannot play " + path + ": " + Mix_GetError());
  m.chunks[path] = c;  // a failed clip is remembered too: warn once, not every frame
  return c;
}
}  // namespace

namespace Audio {
void setSilent(bool s) { mixer().forcedSilent = s ? 1 : 0; }
bool silent() { return isSilent(); }
bool deviceOpen() { return mixer().open; }

bool noDevice() {
  if (isSilent()) return false;
  ensureOpen();
  return mixer().dummy || !mixer().open;
}
void setListener(const Node* listener) { mixer().listener = listener; }
DecodedClip decodedClip(const std::string& path) {
  DecodedClip d;
  const Mixer& m = mixer();
  const auto it = m.chunks.find(path);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!m.open || it == m.chunks.end() || !it->second || !Mix_QuerySpec(&freq, &format, &channels)) return d;
  d.samples = it->second->abuf;
  d.bytes = it->second->alen;
  d.rate = freq;
  d.channels = channels;
  d.bitsPerSample = SDL_AUDIO_BITSIZE(format);
  d.floatSamples = SDL_AUDIO_ISFLOAT(format);
  return d;
}
}  // namespace Audio

AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o),
      clip(o.clip),
      loop(o.loop),
      volume(o.volume),
      range(o.range),
      playOnAwake(o.playOnAwake) {}

float AudioSource::effectiveVolume() const {
  float v = std::clamp(volume, 0.0f, 1.0f);
  const Node* l = mixer().listener;
  if (l && range > 0.0f && node()) {
    const float d = glm::length(node()->position() - l->position());
    v *= std::clamp(1.0f - d / range, 0.0f, 1.0f);
  }
  return v;
}

void AudioSource::play() {
  stop();
  playing_ = true;
  if (clip.empty() || isSilent() || !ensureOpen()) return;
  Mix_Chunk* c = chunkFor(clip);
  if (!c) return;
  const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return;  // all channels busy: stays logically playing
  channel_ = ch;
  mixer().owners[static_cast<size_t>(ch)] = this;
  Mix_Volume(ch, static_cast<int>(effectiveVolume() * MIX_MAX_VOLUME));
}

void AudioSource::stop() {
  playing_ = false;
  if (channel_ >= 0) {
    Mixer& m = mixer();
    if (m.open && m.owners[static_cast<size_t>(channel_)] == this) {
      Mix_HaltChannel(channel_);
      m.owners[static_cast<size_t>(channel_)] = nullptr;
    }
    channel_ = -1;
  }
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (channel_ < 0 || loop) return true;
  const Mixer& m = mixer();
  return m.open && m.owners[static_cast<size_t>(channel_)] == this && Mix_Playing(channel_);
}

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::update() {
  if (channel_ < 0) return;
  Mixer& m = mixer();
  if (!m.open || m.owners[static_cast<size_t>(channel_)] != this) return;
  if (!loop && !Mix_Playing(channel_)) {
    playing_ = false;
    m.owners[static_cast<size_t>(channel_)] = nullptr;
    channel_ = -1;
    return;
  }
  Mix_Volume(channel_, static_cast<int>(effectiveVolume() * MIX_MAX_VOLUME));
}

void AudioSource::onDestroy() { stop(); }

void AudioSource::read(FieldReader& r) {
  r.readAssetPath("clip", clip);
  r.read("loop", loop);
  r.read("volume", volume);
  r.read("range", range);
  r.read("playOnAwake", playOnAwake);
  if (volume < 0.0f || volume > 1.0f) r.fail("volume", "expected a number in 0..1");
  if (range < 0.0f) r.fail("range", "expected a number >= 0");
}

void Audio::shutdown() {
  Mixer& m = mixer();
  if (m.open) {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m.chunks)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (m.tried) Mix_Quit();
  m.chunks.clear();
  m.owners.assign(m.owners.size(), nullptr);
  m.open = false;
  m.tried = false;
}
