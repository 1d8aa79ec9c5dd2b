#pragma once
// A horizontal slider drawn in screen space whose value runs logarithmically
// over many decades (the time scale 1..1e8, the cruise delta-v 1..3e8 m/s).
//
// It draws a base line, a tick per decade and per mantissa 2..9, a "10" label
// with a small exponent at each decade, "最大" at the top end and a value bar
// from the left end to the current value, green through yellow to red. It is a
// plain object owned by InterfaceManager, which feeds it pointer positions.
// Screen coordinates are pixels with the origin at the bottom-left; (x, y) is
// the top-left corner of the touch area, which spans y - height .. y.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Lines.h"
#include "platform/core/Math.h"

class Node;
class Text;
class RectTransform;

class LogarithmicSlider {
 public:
  LogarithmicSlider() = default;
  LogarithmicSlider(const LogarithmicSlider&) = delete;
  LogarithmicSlider& operator=(const LogarithmicSlider&) = delete;
  // Gives back the screen area it kept from the name labels.
  ~LogarithmicSlider();
  double sliderValue = 1;
  int width = 0, height = 0;
  int x = 0, y = 0;
  std::vector<float> stepPositionX;
  int numberSteps = 0;
  int mantissaEndValue = 1;
  double minSliderValue = 1, maxSliderValue = 1;
  double logMaxSliderValue = 0;
  double sliderLogValue = 0;
  bool rounded = false;
  std::unique_ptr<VectorLine> horizontalLine;
  std::vector<std::unique_ptr<VectorLine>> verticalLines;
  std::unique_ptr<VectorLine> sliderValueLine;
  std::vector<Node*> mantissaObjects;
  std::vector<Text*> mantissaTexts;
  std::vector<Node*> exponentObjects;
  std::vector<Text*> exponentTexts;
  RectTransform* objectRectTransfrom = nullptr;
  Color sliderColor = Colors::white;

  void initSlider(int posX, int posY, int widthDest, int heightDest, double startValue, double endValue,
                  bool roundValue, Node* parentObject, const Color& color);
  void setActive(bool newValue);
  bool checkSlider(float posX, float posY) const;
  void setSlider(float posX);
  void setSliderValue(double newValue);
  double getSliderValue() const { return sliderValue; }
  void drawSlider();
  void drawSlider(float transparency, const Color& color);

  // Half the slider height, the margin left of the first tick.
  int halfHeight() const { return height / 2; }

 private:
  Text* addLabel(Node* parentObject, const char* nameFormat, int index, const std::string& text, int fontSize,
                 float px, float py);
  void reserveArea(bool shown);
};
