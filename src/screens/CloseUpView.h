#pragma once
// Shared work of the two close-up cameras (main menu, object information):
// a copy of one body's surface shown under the camera's child 0, lit by the
// light of child 1, and the camera's background music.
#include <memory>

#include "platform/core/Math.h"

class Node;
class SpaceObject;
class SpaceSurface;

namespace CloseUpView {
// Puts `instance` under `holder`, moves it to `layer`, prepares it for the
// close-up with `body` and the light node `star` (first put back at
// `starHome`, its local position in the scene, then turned to the body);
// returns its surface component.
SpaceSurface* place(std::unique_ptr<Node> instance, Node* holder, int layer, SpaceObject* body, Node* star,
                    const Vector3& starHome);
// Leans a placed copy's axis back towards the close-up's up where the sky
// leans it by more than the body's own tilt (an orbit seen edge-on).
void upright(Node* copy, const SpaceObject* body);
// Turns a placed copy about its axis so that the face its body's star lights
// at this hour faces the light node `star`, and puts that light on the side
// of the copy's equator that `eye` (if any) looks from (a ringed planet shows its
// rings' lit face).
void faceTheLight(Node* copy, const SpaceObject* body, Node* star, const Node* eye);
// Moves the holder to the offset for the window's current shape.
void placeHolder(Node* holder, const Vector3& landscape, const Vector3& portrait);
// Spins a loaded copy (display speed).
void animate(SpaceSurface* surface);
// Destroys whatever hangs under `holder`.
void clear(Node* holder);
// Starts or stops the music of a camera as sound is switched on or off.
void updateMusic(Node* camera);
}  // namespace CloseUpView
