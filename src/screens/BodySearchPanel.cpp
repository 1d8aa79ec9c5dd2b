#include "screens/BodySearchPanel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "universe/Globals.h"

REGISTER_COMPONENT(BodySearchPanel);

BodySearchPanel* BodySearchPanel::instance = nullptr;

namespace {
const Color kRowColor{0.10f, 0.16f, 0.24f, 0.92f};
const Color kMarkedColor{0.0f, 0.55f, 0.62f, 0.95f};

// Drops the last UTF-8 character.
void popCharacter(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xc0) != 0x80) break;
  }
}

// Keeps the printable part of typed text (no control characters).
std::string printable(const std::string& s) {
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  return out;
}
}  // namespace

void BodySearchPanel::awake() {
  instance = this;
  Node* n = node();
  panel_ = n->find("Panel");
  if (!panel_) return;
  if (Node* q = panel_->find("Field/Query")) queryText_ = q->getComponent<Text>();
  nothingFound_ = panel_->find("Nothing Found");
  if (Node* list = panel_->find("Results")) {
    for (int i = 0; i < list->childCount(); ++i) {
      Row r;
      r.node = list->child(i);
      r.image = r.node->getComponent<Image>();
      if (Node* l = r.node->find("Label")) r.label = l->getComponent<Text>();
      if (Node* d = r.node->find("Detail")) r.detail = d->getComponent<Text>();
      if (auto* b = r.node->getComponent<Button>()) b->onClick.addListener([this, i] { choose(i); });
      rows_.push_back(r);
    }
  }
  panel_->setActive(false);
}

void BodySearchPanel::onDestroy() {
  if (instance == this) instance = nullptr;
}

bool BodySearchPanel::isOpen() const { return panel_ && panel_->activeSelf(); }

void BodySearchPanel::open() {
  if (!panel_ || isOpen()) return;
  panel_->setActive(true);
  openedThisFrame_ = true;
  Engine::get().input().holdTextEntry();
  setQuery("");
}

void BodySearchPanel::close() {
  if (!panel_) return;
  panel_->setActive(false);
  Engine::get().input().releaseTextEntry();
}

void BodySearchPanel::toggle() {
  if (isOpen())
    close();
  else
    open();
}

void BodySearchPanel::setQuery(const std::string& q) {
  query = q;
  marked = 0;
  refresh();
}

void BodySearchPanel::choose(int i) {
  if (i < 0 || i >= static_cast<int>(results.size())) return;
  Node* target = results[static_cast<size_t>(i)].target;
  close();
  BodySearch::goTo(target);
}

void BodySearchPanel::refresh() {
  results = BodySearch::find(query, rows_.size());
  if (queryText_) queryText_->text = query.empty() ? "<color=#8899aa>搜索: 输入名称, 如 土星 或 Saturn</color>" : "搜索: " + query + "|";
  if (nothingFound_) nothingFound_->setActive(!query.empty() && results.empty());
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& r = rows_[i];
    const bool used = i < results.size();
    r.node->setActive(used);
    if (!used) continue;
    if (r.label) r.label->text = results[i].title;
    if (r.detail) r.detail->text = results[i].detail;
    if (r.image) r.image->color = static_cast<int>(i) == marked ? kMarkedColor : kRowColor;
  }
}

void BodySearchPanel::update() {
  Input& in = Engine::get().input();
  if (!isOpen()) {
    if (!Globals.mainScreenView || in.textEntry()) return;
    if (in.keyDown(Key::Slash) || (in.key(Key::Ctrl) && in.keyDown(Key::F))) {
      open();
    } else if (in.keyDown(Key::H)) {
      BodySearch::goHome();
    }
    return;
  }
  if (!Globals.mainScreenView) {
    close();
    return;
  }
  in.holdTextEntry();
  // The key that opened the field may also arrive as typed text ("/").
  const bool opening = openedThisFrame_;
  openedThisFrame_ = false;
  if (in.textKeyDown(Key::Escape)) {
    in.consume(Key::Escape);  // closing the field is all the back key does now
    close();
    return;
  }
  std::string q = query;
  if (!opening) q += printable(in.text());
  if (in.textKeyDown(Key::Backspace)) popCharacter(q);
  if (q != query) setQuery(q);
  const int n = static_cast<int>(results.size());
  if (n > 0 && (in.textKeyDown(Key::Down) || in.textKeyDown(Key::Up))) {
    marked = (marked + (in.textKeyDown(Key::Down) ? 1 : n - 1)) % n;
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].image) rows_[i].image->color = static_cast<int>(i) == marked ? kMarkedColor : kRowColor;
  }
  if (in.textKeyDown(Key::Return) && n > 0) choose(marked);
}
