#pragma once
// The search field of the universe view. "/" or Ctrl+F (or the search button
// by the bottom row) opens it; typed text lists the matching bodies
// (BodySearch) in its rows; a click on a row, or Return for the marked one
// (Up and Down move the mark), flies the camera there. Escape closes the
// field, and H goes back to the Earth while it is closed. While it is open
// the keyboard is the field's: the camera and the free-flight keys do not
// see the letters typed.
//
// Children (by name): "Panel" (shown while open) with "Field/Query" (the
// typed text), "Nothing Found" (a text) and "Results/Result 0".."Result N"
// (buttons, each with a "Label" and a "Detail" text).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "screens/BodySearch.h"

class Node;
class Text;
class Image;

class BodySearchPanel : public ComponentOf<BodySearchPanel> {
 public:
  static constexpr const char* kTypeName = "BodySearchPanel";
  static BodySearchPanel* instance;

  std::string query;
  std::vector<BodySearchResult> results;
  int marked = 0;

  bool isOpen() const;
  void open();
  void close();
  // Opens a closed field, closes an open one (the search button).
  void toggle();
  // Flies to the result in row i and closes the field.
  void choose(int i);
  void setQuery(const std::string& q);

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  void refresh();
  Node* panel_ = nullptr;
  Text* queryText_ = nullptr;
  Node* nothingFound_ = nullptr;
  struct Row {
    Node* node = nullptr;
    Text* label = nullptr;
    Text* detail = nullptr;
    Image* image = nullptr;
  };
  std::vector<Row> rows_;
  bool openedThisFrame_ = false;
};
