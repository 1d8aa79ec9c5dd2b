#pragma once
// What a spaceship needs of the model that draws it.
//
// The flight code places the model's root node and reads two measures of the
// assembled stack; assembling the stages and animating them belongs to the
// model code, which installs a provider at start-up. Without one, a plain
// placeholder is used, so that flights are complete and visible on their own.
#include <vector>

class Node;
class Spaceship;

class SpaceshipModel {
 public:
  virtual ~SpaceshipModel() = default;

  // Assembles the model under `modelRoot` for a mission launch or a
  // satellite: copies of the templates given (any of them may be null or
  // empty; a satellite gives only its own node as `lander`, not copied).
  virtual void init(Spaceship* spaceship, Node* modelRoot, Node* boosterRocket,
                    const std::vector<Node*>& launcherModules, const std::vector<Node*>& spaceshipModules,
                    Node* lander) = 0;
  // Distance from the model's origin to the bottom of its stack, metres.
  virtual float liftOffPositionOffset() const = 0;
  // Audible range of the engines, metres.
  virtual float engineSoundRange() const = 0;
  // Height of the model's origin over the ground once it has landed and
  // rests there (its up axis straight up), metres.
  virtual float restingHeight() const { return 0.0f; }

  // The model of a craft's root node: the installed provider's (which may add
  // its component to the node), else the placeholder. Never null.
  static SpaceshipModel* forRoot(Node* modelRoot);
  using Provider = SpaceshipModel* (*)(Node* modelRoot);
  // Installed once at start-up by the model code; nullptr restores the placeholder.
  static void setProvider(Provider provider);
  static Provider provider();
};
