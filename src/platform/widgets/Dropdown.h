#pragma once
// Drop-down list. A click opens a list of its options below it (above when
// there is more room there), on top of the whole canvas, scrollable when
// long; a click on a row selects that option and closes the list, a click
// anywhere else closes it. Rows are copies of `itemTemplate` (a node below
// the dropdown, normally inactive) whose `itemText` Text gets the option;
// the option text is set before the row's components wake, so a component on
// the template can read it at creation. Without a template plain rows are
// drawn. A row whose Toggle is not interactable cannot be chosen. The back
// key closes the list.
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/Widgets.h"

class Node;
class Text;

class Dropdown : public WidgetOf<Dropdown, Selectable> {
 public:
  static constexpr const char* kTypeName = "Dropdown";
  UiEvent<int> onValueChanged;
  std::vector<std::string> options;
  std::string captionText;  // Text (path below the dropdown) showing the chosen option; empty: drawn
  // Row template: a node below the dropdown (path), else a scene template of
  // that name (SceneTemplates); empty: plain rows.
  std::string itemTemplate;
  std::string itemText;  // Text in a row (path below the row); empty: the row's first Text
  float rowHeight = 0;   // canvas units; 0: the template's height, else the dropdown's
  int fontSize = 0;      // caption and plain rows; 0: half the dropdown's height
  Color textColor = Colors::white;
  Color listColor{0.08f, 0.1f, 0.16f, 0.96f};

  int value() const { return value_; }
  void setValue(int v);  // clamped to the options; notifies when it changes
  void setValueWithoutNotify(int v);
  void setOptions(std::vector<std::string> newOptions);  // keeps the value in range
  // The chosen option ("" when there are none).
  std::string captionString() const;

  void show();
  void hide();
  bool isExpanded() const { return list_.value != nullptr; }
  // Whether any drop-down of the active canvases has its list open: the list
  // is then above everything and takes the pointer.
  static bool anyExpanded();
  // Rows of the open list, in option order (empty when closed).
  const std::vector<Node*>& rows() const { return rows_.value; }

  void awake() override;
  void start() override;
  void update() override;
  void pointerClick(const PointerEvent& e) override;
  void onDestroy() override;
  void read(FieldReader& r) override;

  // Used by the list's nodes to report that they are gone.
  void listDestroyed(Node* n);

 private:
  void refreshShownValue();
  const Node* rowTemplate();
  void discard(Node* n);
  void chooseRow(int index);
  int value_ = 0;
  Transient<Node*> list_;
  Transient<Node*> blocker_;
  Transient<std::vector<Node*>> rows_;
  Transient<std::vector<Node*>> closed_;  // hidden lists waiting to be destroyed inside a frame
  Transient<Vector2> openedScreen_;         // screen size the open list was placed for
  // Copy of a row template below the dropdown, taken before its components
  // woke, so that rows made from it wake and start like new nodes.
  std::shared_ptr<Node> pristineTemplate_;
};
