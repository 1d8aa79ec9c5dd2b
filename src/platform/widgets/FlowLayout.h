#pragma once
// Lays out some children of its node in a row, left to right in the order
// named, leaving out the ones that show nothing (inactive, or all of whose
// own children are hidden: a button holder whose button is off), so the row
// keeps no holes. An item that would pass the right edge of the node's
// rectangle starts a new row, above the last one (rows from the bottom) or
// below it (rows from the top). Positions are canvas units from the node's
// bottom-left or top-left corner. Runs after every update, once the items
// have decided what they show.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class FieldReader;

class FlowLayout : public ComponentOf<FlowLayout> {
 public:
  static constexpr const char* kTypeName = "FlowLayout";
  std::vector<std::string> items;  // names of children, in order
  Vector2 start{8.0f, 10.0f};       // first item's corner from the node's corner
  float spacing = 4;               // between items in a row
  float lineSpacing = 4;           // between rows
  bool fromTop = false;            // rows run down from the top edge instead of up from the bottom

  void lateUpdate() override;
  void read(FieldReader& r) override;
  // Lays the items out now (also called each frame).
  void apply();
};
