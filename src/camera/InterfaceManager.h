#pragma once
// The component on the root of the user interface (the canvas). It publishes
// the nine screen panels, builds the time slider across the top of the
// universe view and the delta-v slider across the mission design screen,
// handles the back key, and routes presses and drags that land on a slider to
// it, raising Globals.movingSlider so that the camera leaves that input alone.
#include <cstdint>
#include <functional>
#include <memory>

#include "camera/LogarithmicSlider.h"
#include "platform/core/Component.h"

class RectTransform;

class InterfaceManager : public ComponentOf<InterfaceManager> {
 public:
  static constexpr const char* kTypeName = "InterfaceManager";

  Node* timeSliderParent = nullptr;
  Node* deltaVSliderParent = nullptr;
  // Shared so that copies of the component (templates) never own the lines twice.
  std::shared_ptr<LogarithmicSlider> timeSlider = std::make_shared<LogarithmicSlider>();
  std::shared_ptr<LogarithmicSlider> deltaVSlider = std::make_shared<LogarithmicSlider>();
  bool timeSliderActive = true;
  bool deltaVSliderActive = true;
  RectTransform* rectTransfromSpaceshipDesign = nullptr;

  // The canvas and its nine panels, children 0..8 in this order.
  static Node* canvas;
  static Node* mainScreen;
  static Node* spaceshipDesignScreen;
  static Node* spaceshipDetailsScreen;
  static Node* objectInfoScreen;
  static Node* mainMenuScreen;
  static Node* creditsScreen;
  static Node* tutorialsScreen;
  static Node* configScreen;
  static Node* askForRating;
  static InterfaceManager* instance;
  // What the back key leads to from the universe view: the screen flow, which
  // sits above the camera and its input, sets it while it lives.
  static std::function<void()> enterMainMenu;

  void awake() override;
  void update() override;
  void onDestroy() override;

  void setTimeScale(int64_t newTimeScale);
  void setDeltaV(double newDeltaV);
  void ButtonPressed();
  void checkTouchInput();

  // Clears the published references (tests build several scenes in one process).
  static void resetStatics();

 private:
  // Builds both sliders for the current screen size (again after a resize:
  // they are drawn in screen pixels).
  void buildSliders();
  int builtWidth_ = 0, builtHeight_ = 0;
  bool timeSliderShown() const;
  bool deltaVSliderShown() const;
  void pressAt(float px, float py);
  void dragTo(float px);
  void releasePointer();
};
