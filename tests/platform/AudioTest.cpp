// Audio sources with and without a device.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "TestSupport.h"
#include "platform/core/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneLoader.h"

namespace {
// A short mono 16-bit WAV of silence.
std::string wav(int samples) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const uint32_t data = static_cast<uint32_t>(samples) * 2;
  std::string s = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) +
                  u16(2) + u16(16) + "data" + u32(data);
  s.append(data, '\0');
  return s;
}
// One second of a mono 16-bit 22.05 kHz sine at `hz`, amplitude 0.5.
std::string sineWav(double hz) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const int n = 22050;
  std::string s = "RIFF" + u32(36 + n * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) +
                  u16(2) + u16(16) + "data" + u32(n * 2);
  for (int i = 0; i < n; ++i)
    s += u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(16383 * std::sin(2 * M_PI * hz * i / 22050)))));
  return s;
}
}  // namespace

TEST(AudioTest, HeadlessRunKeepsPlayingState) {
  Engine::reset();
  ScratchDir dir;
  dir.write("sounds/music.wav", wav(100));
  auto root =
      SceneLoader(dir.path())
          .loadText(
              R"({"root": {"components": [{"type": "AudioSource", "clip": "sounds/music.wav", "loop": true,
          "volume": 0.5, "range": 100, "playOnAwake": true}]}})",
              "s.json");
  auto* src = root->getComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->volume, 0.5f);
  EXPECT_FALSE(src->isPlaying());  // playOnAwake waits for awake
  Engine::get().setScene(std::move(root));
  EXPECT_TRUE(Audio::silent());
  EXPECT_TRUE(src->isPlaying());
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  src->play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FALSE(Audio::deviceOpen());  // nothing was opened in a headless run

  // A copy starts stopped and plays on its own.
  Node* copy = Engine::get().instantiate(*Engine::get().root(), Engine::get().root());
  auto* c = copy->getComponent<AudioSource>();
  EXPECT_TRUE(c->isPlaying());  // its own playOnAwake
  c->stop();
  EXPECT_TRUE(src->isPlaying());

  try {
    SceneLoader(dir.path())
        .loadText(R"({"root": {"components": [{"type": "AudioSource", "volume": 2}]}})", "s.json");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("AudioSource.volume: expected a number in 0..1"), std::string::npos);
  }
}

TEST(AudioTest, NoSoundCardFallsBackToTheDummyDriver) {
  Engine::reset();
  ScratchDir dir;
  dir.write("beep.wav", wav(2205));  // 0.1 s
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::setSilent(false);
  Node n;
  auto* src = n.addComponent<AudioSource>();
  src->clip = dir.path() + "/beep.wav";
  ::testing::internal::CaptureStderr();
  src->play();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Audio::deviceOpen());
  EXPECT_NE(err.find("sound is off"), std::string::npos) << err;
  EXPECT_TRUE(src->isPlaying());
  src->stop();
  EXPECT_FALSE(src->isPlaying());

  // Two sources on separate channels do not stop each other.
  auto* other = n.addComponent<AudioSource>();
  other->clip = src->clip;
  other->loop = true;
  src->loop = true;
  src->play();
  other->play();
  src->stop();
  EXPECT_TRUE(other->isPlaying());
  other->stop();
  Audio::setSilent(true);
}

// A clip is converted to the device's format at its own length (the mixer's
// loader kept a buffer four times that size) and still holds the same sound.
TEST(AudioTest, ClipConvertedToTheDeviceFormatKeepsItsLengthAndSound) {
  Engine::reset();
  ScratchDir dir;
  dir.write("tone.wav", sineWav(441));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::setSilent(false);
  Node n;
  auto* src = n.addComponent<AudioSource>();
  src->clip = dir.path() + "/tone.wav";
  ::testing::internal::CaptureStderr();
  src->play();
  ::testing::internal::GetCapturedStderr();
  const Audio::DecodedClip d = Audio::decodedClip(src->clip);
  src->stop();
  Audio::setSilent(true);
  ASSERT_TRUE(d.samples);
  ASSERT_GT(d.rate, 0);
  const size_t frame = static_cast<size_t>(d.channels * d.bitsPerSample / 8);
  ASSERT_GT(frame, 0u);
  ASSERT_EQ(d.bytes % frame, 0u);
  const size_t frames = d.bytes / frame;
  EXPECT_EQ(frames, static_cast<size_t>(d.rate)) << "one second at the device's rate, its end included";
  // Held in a block of its own size, not in the conversion's working buffer.
  EXPECT_LT(malloc_usable_size(const_cast<void*>(d.samples)), d.bytes + 8192);
  ASSERT_TRUE(d.bitsPerSample == 16 && !d.floatSamples) << "the mixer opens 16-bit devices";
  const auto* s = static_cast<const int16_t*>(d.samples);
  // Every channel carries the sine, sample for sample, away from the ends.
  double worst = 0;
  for (size_t i = frames / 10; i < frames * 9 / 10; ++i)
    for (int c = 0; c < d.channels; ++c) {
      const double want = 16383 * std::sin(2 * M_PI * 441.0 * static_cast<double>(i) / d.rate);
      worst = std::max(worst, std::abs(s[i * static_cast<size_t>(d.channels) + static_cast<size_t>(c)] - want));
    }
  EXPECT_LT(worst, 16383 * 0.02);
}

// Closing the mixer frees the decoded clips (they were kept until the
// process ended, which the leak checker reported); a later play opens it again.
TEST(AudioTest, ShutdownFreesTheClipsAndTheMixerOpensAgain) {
  Engine::reset();
  ScratchDir dir;
  dir.write("beep.wav", wav(2205));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::setSilent(false);
  Node n;
  auto* src = n.addComponent<AudioSource>();
  src->clip = dir.path() + "/beep.wav";
  src->loop = true;
  ::testing::internal::CaptureStderr();
  src->play();
  ASSERT_TRUE(Audio::deviceOpen());
  ASSERT_TRUE(Audio::decodedClip(src->clip).samples);
  Audio::shutdown();
  EXPECT_FALSE(Audio::deviceOpen());
  EXPECT_FALSE(Audio::decodedClip(src->clip).samples);
  EXPECT_FALSE(src->isPlaying() && Audio::deviceOpen());
  src->play();
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Audio::deviceOpen());
  EXPECT_TRUE(Audio::decodedClip(src->clip).samples);
  src->stop();
  Audio::shutdown();
  Audio::setSilent(true);
}
