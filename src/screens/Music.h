#pragma once
// Background music of the screens: one looping track per camera, started and
// stopped as the camera's screen is shown and sound is switched on or off.
// Without an audio device nothing plays and nothing fails.
class Node;

namespace Music {
// Starts the track of the camera node; false when nothing could play.
bool play(Node* camera);
void stop(Node* camera);
bool playing(Node* camera);
}  // namespace Music
