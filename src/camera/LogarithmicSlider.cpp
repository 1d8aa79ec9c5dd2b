#include "camera/LogarithmicSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetRects.h"
#include "universe/Format.h"

namespace {
std::unique_ptr<VectorLine> screenLine(const char* name, Vector3 a, Vector3 b, const Color& c, float w) {
  auto line = std::make_unique<VectorLine>(name, std::vector<Vector3>{a, b}, c, w);
  line->screenSpace = true;
  return line;
}
}  // namespace

Text* LogarithmicSlider::addLabel(Node* parentObject, const char* nameFormat, int index,
                                  const std::string& text, int fontSize, float px, float py) {
  Node* n = parentObject->addChild(cosmo::format(nameFormat, {index}));
  n->layer = parentObject->layer;
  // The slider is measured in screen pixels; the labels live in canvas units,
  // which a scaled canvas stretches, so they are placed in pixels divided by
  // that scale.
  const Vector2 scale = frameOf(parentObject).scale;
  const float sx = scale.x > 0 ? scale.x : 1.0f, sy = scale.y > 0 ? scale.y : 1.0f;
  const int size = std::max(1, static_cast<int>(std::lround(fontSize / sy)));
  auto* rect = n->addComponent<RectTransform>();
  rect->anchorMin = Vector2(0, 0);
  rect->anchorMax = Vector2(0, 0);
  rect->sizeDelta = Vector2(3.0f * size, 2.0f * size);
  rect->anchoredPosition = Vector2(px / sx, py / sy);
  objectRectTransfrom = rect;
  auto* t = n->addComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = sliderColor;
  t->font = "unispace_rg";
  return t;
}

void LogarithmicSlider::initSlider(int posX, int posY, int widthDest, int heightDest, double startValue,
                                   double endValue, bool roundValue, Node* parentObject, const Color& color) {
  const int h = heightDest;
  const int half = h / 2;
  const int P = static_cast<int>(std::floor(std::log10(endValue)));
  const int S = static_cast<int>(std::floor(std::log10(startValue)));
  mantissaEndValue = static_cast<int>(endValue / std::pow(10.0, P) + 0.5);
  const int M = mantissaEndValue;

  width = widthDest;
  height = heightDest;
  x = posX;
  y = posY;
  minSliderValue = startValue;
  maxSliderValue = endValue;
  rounded = roundValue;
  sliderColor = color;
  logMaxSliderValue = std::log10(endValue);

  const float fy = static_cast<float>(y);
  sliderValueLine = screenLine("Logarithmic Slider Value", Vector3(half, fy - 0.75f * h, 0),
                               Vector3(half + h / 10.0f, fy - 0.75f * h, 0), Colors::red, 0.46f * h);
  sliderValueLine->draw();
  horizontalLine = screenLine("Logarithmic Slider Base", Vector3(x + half, fy - h, 0),
                              Vector3(x + width - half, fy - h, 0), sliderColor, 1.5f);
  horizontalLine->draw();

  numberSteps = P - S + 1 + (M > 1 ? 1 : 0);
  const double L = (width - 2.0 * half) / (P - S + std::log10(static_cast<double>(M)));
  stepPositionX.assign(static_cast<size_t>(numberSteps), 0.0f);
  verticalLines.clear();
  verticalLines.resize(static_cast<size_t>(std::max(0, numberSteps * 9 - 8)));
  mantissaObjects.assign(static_cast<size_t>(numberSteps), nullptr);
  mantissaTexts.assign(static_cast<size_t>(numberSteps), nullptr);
  exponentObjects.assign(static_cast<size_t>(numberSteps), nullptr);
  exponentTexts.assign(static_cast<size_t>(numberSteps), nullptr);

  const int mantissaFont = half;
  size_t tick = 0;
  auto addTick = [&](float tx, float top) {
    if (tick >= verticalLines.size()) return;
    verticalLines[tick] =
        screenLine("Logarithmic Slider Tick", Vector3(tx, fy - h, 0), Vector3(tx, top, 0), sliderColor, 2.0f);
    verticalLines[tick]->draw();
    ++tick;
  };
  for (int k = 0; S + k <= P; ++k) {
    const int D = S + k;
    stepPositionX[static_cast<size_t>(k)] = static_cast<float>(static_cast<int>(half + L * D));
    const float sx = stepPositionX[static_cast<size_t>(k)];
    addTick(sx, fy - half);
    for (int j = 1; (j <= 8 && D < P) || (j < M && D == P); ++j) {
      const float tx = static_cast<float>(static_cast<int>(half + L * D + L * std::log10(j + 1.0)));
      const bool endMantissa = D == P && j + 1 == M;
      addTick(tx, endMantissa ? fy - half : fy - 2.0f * h / 3.0f);
    }
    const bool topLabel = D == P && M == 1;
    const std::string mantissa = k == 0 ? "1" : (topLabel ? "最大" : "10");
    Text* t = addLabel(parentObject, "Logarithmic Slider M {0}", k, mantissa, mantissaFont, sx,
                       posY - mantissaFont / 2.0f);
    mantissaObjects[static_cast<size_t>(k)] = t->node();
    mantissaTexts[static_cast<size_t>(k)] = t;
    if (k > 0 && !topLabel) {
      Text* e = addLabel(parentObject, "Logarithmic Slider E {0}", k, std::to_string(D), h / 4,
                         sx + 0.9f * mantissaFont + 1, posY - mantissaFont / 3.0f);
      exponentObjects[static_cast<size_t>(k)] = e->node();
      exponentTexts[static_cast<size_t>(k)] = e;
    }
  }
  if (M >= 2) {
    const int k = numberSteps - 1;
    Text* t = addLabel(parentObject, "Logarithmic Slider M {0}", k, "最大", mantissaFont,
                       static_cast<float>(posX + widthDest - mantissaFont), posY - mantissaFont / 2.0f);
    mantissaObjects[static_cast<size_t>(k)] = t->node();
    mantissaTexts[static_cast<size_t>(k)] = t;
  }
  drawSlider();
  reserveArea(horizontalLine && horizontalLine->active);
}

LogarithmicSlider::~LogarithmicSlider() { WidgetRects::release(this); }

// The slider's lines are drawn on the screen, not as widgets: while shown it
// keeps its area free of the bodies' name labels.
void LogarithmicSlider::reserveArea(bool shown) {
  if (shown)
    WidgetRects::reserve(this, Rect{static_cast<float>(x), static_cast<float>(y - height),
                                    static_cast<float>(width), static_cast<float>(height)});
  else
    WidgetRects::release(this);
}

void LogarithmicSlider::setActive(bool newValue) {
  reserveArea(newValue);
  if (horizontalLine) horizontalLine->active = newValue;
  if (sliderValueLine) sliderValueLine->active = newValue;
  for (auto& l : verticalLines)
    if (l) l->active = newValue;
  for (Node* n : mantissaObjects)
    if (n) n->setActive(newValue);
  for (Node* n : exponentObjects)
    if (n) n->setActive(newValue);
}

bool LogarithmicSlider::checkSlider(float posX, float posY) const {
  return x < posX && posX < x + width && y - height <= posY && posY < y;
}

void LogarithmicSlider::setSlider(float posX) {
  if (stepPositionX.size() < 2) return;
  // The pointer's place in decades, held to the slider's ends first: a drag
  // that ends far past an edge (or at no number at all) must give the end
  // value, not a power of ten too large for any number.
  double decades = (posX - stepPositionX[0] - x) / (stepPositionX[1] - stepPositionX[0]);
  if (!std::isfinite(decades) || decades < 0) decades = 0;
  decades = std::min(decades, std::max(logMaxSliderValue, 0.0) + 1.0);
  double v = std::pow(10.0, decades);
  if (v <= 1) v = 1;
  const double e = std::pow(10.0, static_cast<int>(std::log10(v)));
  if (rounded)
    v = e * std::trunc(v / e);
  else
    v = e * std::trunc(100.0 * v / e) / 100.0;
  v = std::clamp(v, minSliderValue, maxSliderValue);
  sliderValue = v;
  sliderLogValue = std::log10(v);
  drawSlider();
}

void LogarithmicSlider::setSliderValue(double newValue) {
  if (std::isnan(newValue)) newValue = minSliderValue;
  sliderValue = std::clamp(newValue, minSliderValue, maxSliderValue);
  sliderLogValue = std::log10(sliderValue);
  drawSlider();
}

void LogarithmicSlider::drawSlider(float, const Color&) { drawSlider(); }

void LogarithmicSlider::drawSlider() {
  if (!sliderValueLine) return;
  const float f = static_cast<float>(sliderLogValue / logMaxSliderValue);
  const Color c = f < 0.5f ? Color(2 * f, 1, 0, 1) : Color(1, 2 * (1 - f), 0, 1);
  const int h = height, half = h / 2;
  const float end = std::max(
      static_cast<float>(half + sliderLogValue * (width - 2.0 * half) / logMaxSliderValue), h / 10.0f + half);
  const float by = y - 0.75f * h;
  sliderValueLine->setPoints({Vector3(half, by, 0), Vector3(end, by, 0)});
  sliderValueLine->setColor(c);
  sliderValueLine->draw();
}
