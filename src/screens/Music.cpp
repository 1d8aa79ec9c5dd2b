#include "screens/Music.h"

#include "platform/Audio.h"
#include "platform/Node.h"

namespace {
// One screen's music at a time: the track that starts takes over from the
// one that played before, whose screen has gone.
AudioSource* g_current = nullptr;
}  // namespace

bool Music::play(Node* camera) {
  AudioSource* src = camera ? camera->getComponent<AudioSource>() : nullptr;
  if (!src || src->clip.empty()) return false;
  if (g_current && g_current != src) g_current->stop();
  src->loop = true;
  if (!src->isPlaying()) src->play();
  g_current = src;
  return true;
}

void Music::stop(Node* camera) {
  AudioSource* src = camera ? camera->getComponent<AudioSource>() : nullptr;
  if (!src) return;
  src->stop();
  if (g_current == src) g_current = nullptr;
}
