#pragma once
// Small text helpers of the information panels.
#include <string>

class Node;
class SpaceObject;

namespace PanelText {
// A number in general format with at most 7 significant digits (287.5, 5778),
// with the display locale's decimal separator.
std::string general(float value);
// Rounded to an integer, halves to the even neighbour (14.5 -> 14, 15.5 -> 16).
long roundHalfEven(float value);
// The text of a body's 3D name label; the node name when it has no label.
std::string labelText(const SpaceObject* body);
}  // namespace PanelText
