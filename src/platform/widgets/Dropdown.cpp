#include "platform/widgets/Dropdown.h"

#include <algorithm>

#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldReader.h"
#include "platform/widgets/Image.h"
#include "platform/core/Node.h"
#include "platform/core/Platform.h"
#include "platform/widgets/RectTransform.h"
#include "platform/core/SceneLoader.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"

REGISTER_COMPONENT(Dropdown);

namespace {

// Sits on the list and on the click blocker of an open dropdown: tells the
// dropdown when they go away, and closes the list when the dropdown itself
// is hidden or disabled (its own update does not run then).
class DropdownListMarker : public ComponentOf<DropdownListMarker> {
 public:
  static constexpr const char* kTypeName = "DropdownListMarker";
  Transient<Dropdown*> owner;
  void update() override {
    if (owner.value && !owner.value->isActiveAndEnabled()) owner.value->hide();
  }
  void onDestroy() override {
    if (Dropdown* d = owner.value) {
      owner.value = nullptr;
      d->listDestroyed(node());
    }
  }
};

void setOwner(Node* n, Dropdown* d) {
  if (!n) return;
  if (auto* m = n->getComponent<DropdownListMarker>()) m->owner.value = d;
}

Node* canvasRootOf(Node* n) {
  Node* found = nullptr;
  for (Node* p = n; p; p = p->parent())
    if (const Canvas* c = p->getComponent<Canvas>(); c && c->isRootCanvas()) found = p;
  return found;
}

RectTransform* addRect(Node* n, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
                       Vector2 size) {
  auto* rt = n->getComponent<RectTransform>();
  if (!rt) rt = n->addComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

}  // namespace

void Dropdown::awake() {
  if (itemTemplate.empty() || pristineTemplate_) return;
  if (Node* t = findNodeByPath(node(), itemTemplate)) {
    Engine::SuppressAwake quiet;
    pristineTemplate_ = std::shared_ptr<Node>(t->clone().release());
  }
}

void Dropdown::start() {
  if (!itemTemplate.empty()) {
    if (Node* t = findNodeByPath(node(), itemTemplate))
      t->setActive(false);  // a template is never shown itself
    else if (!SceneTemplates::find(itemTemplate))
      Platform::warnOnce(
          "dropdown-template:" + node()->path(),
          node()->path() + ": Dropdown.itemTemplate: no node or template \"" + itemTemplate + "\"");
  }
  value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
  refreshShownValue();
}

void Dropdown::update() {
  const auto closed = closed_.value;
  for (Node* n : closed) n->destroy();
  refreshShownValue();
  if (!isExpanded()) return;
  Engine& e = Engine::get();
  // The back key closes the list; so does a new screen size (the list was
  // placed for the old one) or the dropdown turning non-interactable.
  const Vector2 screen(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()));
  if (!interactable || e.input().backPressed() || screen != openedScreen_.value) hide();
}

std::string Dropdown::captionString() const {
  if (value_ < 0 || value_ >= static_cast<int>(options.size())) return {};
  return options[static_cast<size_t>(value_)];
}

void Dropdown::refreshShownValue() {
  if (captionText.empty() || !node()) return;
  if (Node* n = findNodeByPath(node(), captionText))
    if (Text* t = n->getComponent<Text>()) t->text = captionString();
}

void Dropdown::setValueWithoutNotify(int v) {
  value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  refreshShownValue();
}

void Dropdown::setValue(int v) {
  const int old = value_;
  setValueWithoutNotify(v);
  if (value_ != old) onValueChanged.invoke(value_);
}

void Dropdown::setOptions(std::vector<std::string> newOptions) {
  options = std::move(newOptions);
  if (isExpanded()) hide();
  setValueWithoutNotify(value_);
}

void Dropdown::pointerClick(const PointerEvent&) {
  if (isExpanded())
    hide();
  else
    show();
}

const Node* Dropdown::rowTemplate() {
  if (itemTemplate.empty()) return nullptr;
  if (pristineTemplate_) return pristineTemplate_.get();
  if (Node* t = findNodeByPath(node(), itemTemplate)) {
    // Added after the template woke (built by code): copy it as it is.
    Engine::SuppressAwake quiet;
    pristineTemplate_ = std::shared_ptr<Node>(t->clone().release());
    return pristineTemplate_.get();
  }
  return SceneTemplates::find(itemTemplate);
}

bool Dropdown::anyExpanded() {
  for (const Canvas* c : Canvas::activeCanvases())
    for (const auto& ch : c->node()->children())
      if (ch->activeSelf())
        if (const auto* m = ch->getComponent<DropdownListMarker>(); m && m->owner.value &&
                                                                   m->owner.value->isExpanded())
          return true;
  return false;
}

void Dropdown::show() {
  if (isExpanded() || !node() || options.empty()) return;
  Node* canvasNode = canvasRootOf(node());
  if (!canvasNode) return;
  Engine& engine = Engine::get();
  const RectFrame canvasFrame = frameOf(canvasNode);
  const Vector2 cs = glm::max(glm::abs(canvasFrame.scale), Vector2(1e-6f));
  const Rect own = frameOf(node()).rect;
  const Node* tmpl = rowTemplate();

  float rowH = rowHeight;
  if (rowH <= 0 && tmpl)
    if (const auto* trt = tmpl->getComponent<RectTransform>(); trt && trt->anchorMin.y == trt->anchorMax.y)
      rowH = trt->sizeDelta.y;
  if (rowH <= 0) rowH = own.height / cs.y;
  rowH = std::max(rowH, 1.0f);

  // A full-screen invisible button under the list: a click beside the list closes it.
  Node* blocker = canvasNode->addChild("Dropdown Blocker");
  blocker->layer = node()->layer;
  addRect(blocker, Vector2(0), Vector2(1), Vector2(0.5f), Vector2(0), Vector2(0));
  blocker->addComponent<Image>()->color = Colors::clear;
  blocker->addComponent<Button>()->onClick.addListener([this] { hide(); });
  blocker->addComponent<DropdownListMarker>()->owner.value = this;

  // The list below the dropdown, or above it when there is more room there.
  const float n = static_cast<float>(options.size());
  const float wantPx = n * rowH * cs.y;
  const float below = own.y, above = static_cast<float>(engine.screenHeight()) - own.yMax();
  const bool up = wantPx > below && above > below;
  const float listPx = std::max(std::min(wantPx, up ? above : below), std::min(wantPx, rowH * cs.y));
  Node* list = canvasNode->addChild("Dropdown List");
  list->layer = node()->layer;
  addRect(list, Vector2(0), Vector2(0), Vector2(0, up ? 0.0f : 1.0f),
          Vector2(own.x / cs.x, (up ? own.yMax() : own.y) / cs.y), Vector2(own.width / cs.x, listPx / cs.y));
  list->addComponent<Image>()->color = listColor;
  auto* scroll = list->addComponent<ScrollRect>();
  scroll->scrollSensitivity = rowH;
  list->addComponent<DropdownListMarker>()->owner.value = this;
  Node* content = list->addChild("Content");
  addRect(content, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1), Vector2(0), Vector2(0, n * rowH));

  std::vector<Node*> rows;
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string label = "Item " + std::to_string(i) + ": " + options[i];
    Node* row = nullptr;
    Toggle* toggle = nullptr;
    if (tmpl) {
      {
        Engine::SuppressAwake quiet;  // the row wakes once its text is in place
        row = content->adoptChild(tmpl->clone());
      }
      row->name = label;
      row->setActive(true);
      Text* t = nullptr;
      if (!itemText.empty()) {
        if (Node* tn = findNodeByPath(row, itemText)) t = tn->getComponent<Text>();
      } else {
        t = row->getComponentInChildren<Text>(true);
      }
      if (t) t->text = options[i];
      RectTransform* rt = row->getComponent<RectTransform>();
      if (!rt)
        rt = addRect(row, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1), Vector2(0), Vector2(0, rowH));
      rt->anchorMin.y = rt->anchorMax.y = 1.0f;
      rt->pivot.y = 1.0f;
      rt->anchoredPosition.y = -static_cast<float>(i) * rowH;
      rt->sizeDelta.y = rowH;
      {
        Engine::SuppressAwake quiet;
        toggle = row->getComponent<Toggle>();
        if (!toggle) toggle = row->getComponentInChildren<Toggle>(true);
        if (!toggle) {
          toggle = row->addComponent<Toggle>();
          toggle->showBox = false;
        }
        toggle->setIsOnWithoutNotify(static_cast<int>(i) == value_);
      }
      engine.awakeTree(row);
    } else {
      row = content->addChild(label);
      row->layer = node()->layer;
      addRect(row, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1), Vector2(0, -static_cast<float>(i) * rowH),
              Vector2(0, rowH));
      row->addComponent<Image>()->color = Color(1, 1, 1, static_cast<int>(i) == value_ ? 0.12f : 0.04f);
      toggle = row->addComponent<Toggle>();
      toggle->setIsOnWithoutNotify(static_cast<int>(i) == value_);
      Node* labelNode = row->addChild("Item Label");
      labelNode->layer = node()->layer;
      auto* lrt = addRect(labelNode, Vector2(0), Vector2(1), Vector2(0.5f), Vector2(0), Vector2(0));
      lrt->setOffsetMin(Vector2(rowH, 0));
      lrt->setOffsetMax(Vector2(-rowH * 0.25f, 0));
      auto* t = labelNode->addComponent<Text>();
      t->text = options[i];
      t->fontSize = fontSize > 0 ? fontSize : std::max(1, static_cast<int>(rowH * 0.5f));
      t->color = textColor;
      t->alignment = TextAnchor::MiddleLeft;
      t->horizontalOverflow = HorizontalWrapMode::Overflow;
    }
    toggle->onValueChanged.addListener([this, i](bool) { chooseRow(static_cast<int>(i)); });
    rows.push_back(row);
  }
  list_.value = list;
  blocker_.value = blocker;
  openedScreen_.value = Vector2(static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight()));
  rows_.value = std::move(rows);
  // Bring the chosen row into view, centred when the list scrolls.
  const float viewUnits = listPx / cs.y;
  scroll->setScrollPosition(static_cast<float>(value_) * rowH - (viewUnits - rowH) * 0.5f);
}

void Dropdown::chooseRow(int index) {
  if (!isExpanded()) return;
  setValue(index);
  hide();
}

void Dropdown::discard(Node* n) {
  if (!n) return;
  if (Engine::destroysDeferred()) {
    n->destroy();  // at the end of the frame: callers up the stack may still use it
  } else {
    n->setActive(false);
    if (std::find(closed_.value.begin(), closed_.value.end(), n) == closed_.value.end())
      closed_.value.push_back(n);
  }
}

void Dropdown::hide() {
  Node* list = list_.value;
  Node* blocker = blocker_.value;
  if (!list && !blocker) return;
  list_.value = blocker_.value = nullptr;
  rows_.value.clear();
  discard(blocker);
  discard(list);
}

void Dropdown::listDestroyed(Node* n) {
  if (list_.value == n) {
    list_.value = nullptr;
    rows_.value.clear();
  }
  if (blocker_.value == n) blocker_.value = nullptr;
  std::erase(closed_.value, n);
}

void Dropdown::onDestroy() {
  std::vector<Node*> nodes = closed_.value;
  if (list_.value) nodes.push_back(list_.value);
  if (blocker_.value) nodes.push_back(blocker_.value);
  list_.value = blocker_.value = nullptr;
  closed_.value.clear();
  rows_.value.clear();
  for (Node* n : nodes) {
    setOwner(n, nullptr);
    // Outside a frame (scene teardown) the canvas may be destroying them right now.
    if (Engine::destroysDeferred())
      n->destroy();
    else
      n->setActive(false);
  }
  Selectable::onDestroy();
}

void Dropdown::read(FieldReader& r) {
  readSelectable(r);
  r.read("options", options);
  r.read("value", value_);
  r.read("captionText", captionText);
  r.read("itemTemplate", itemTemplate);
  r.read("itemText", itemText);
  if (r.read("rowHeight", rowHeight) && rowHeight < 0) r.fail("rowHeight", "must not be negative");
  if (r.read("fontSize", fontSize) && fontSize < 0) r.fail("fontSize", "must not be negative");
  r.read("textColor", textColor);
  r.read("listColor", listColor);
}
