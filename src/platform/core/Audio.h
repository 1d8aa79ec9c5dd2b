#pragma once
// Sound through SDL2_mixer. One process-wide mixer is opened the first time a
// source plays. Without a sound device the mixer falls back to SDL's dummy
// driver (one warning on stderr) so the program never fails for lack of a
// sound card. Headless runs (the headless backend, or COSMO_NO_AUDIO set) stay
// silent: sources keep their playing state but nothing reaches a device.
#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  std::string clip;  // resolved path of a WAV or Ogg file; empty: no sound
  bool loop = false;
  float volume = 1.0f;  // 0..1
  // Distance (world units) from the listener at which the sound has faded to
  // nothing; 0 disables distance fading. Fading applies only while a listener
  // is set (Audio::setListener).
  float range = 0.0f;
  bool playOnAwake = false;

  // Starts the clip from the beginning (restarts it when already playing).
  void play();
  void stop();
  // True from play() until stop(), or until a non-looping clip has finished
  // on a real device. A silent run keeps true until stop().
  bool isPlaying() const;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void read(FieldReader& r) override;

  AudioSource() = default;
  AudioSource(const AudioSource& o);  // copies settings, not the playback
  AudioSource& operator=(const AudioSource&) = delete;

 private:
  float effectiveVolume() const;
  bool playing_ = false;
  int channel_ = -1;
};

namespace Audio {
// Forces silence (true) or allows a real device (false) regardless of the
// backend; by default a headless backend means silence.
void setSilent(bool silent);
bool silent();
// Whether the mixer has been opened on a device (possibly the dummy one).
bool deviceOpen();
// There is no sound device to hear anything on (the mixer is tried first).
// False while sound is silenced on purpose (headless runs, COSMO_NO_AUDIO).
bool noDevice();
// Stops every sound, frees the decoded clips and closes the mixer (it opens
// again when a source next plays). Runs at exit by itself.
void shutdown();
// Node whose world position is the listener for distance fading; null: none.
void setListener(const class Node* listener);
// A clip as the mixer plays it (decoded when a source first played it):
// interleaved samples at the device's rate and format. Empty when the clip
// has not been loaded or could not be.
struct DecodedClip {
  const void* samples = nullptr;
  size_t bytes = 0;
  int rate = 0, channels = 0;
  int bitsPerSample = 0;
  bool floatSamples = false;
};
DecodedClip decodedClip(const std::string& path);
}  // namespace Audio
