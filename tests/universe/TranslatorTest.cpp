// The English to Chinese name dictionary and its use on widgets.
#include <gtest/gtest.h>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "universe/Translator.h"

TEST(Translator, ExactWholeNameMatchesOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Sun", "太阳"},          {"Sirius A", "天狼星A"},   {"sirius a", "sirius a"}, {"Sirius A ", "Sirius A "},
      {"Proxima b", "Proxima b"}, {"TRAPPIST-1", "特拉比斯特-1"}, {"Luyten's Star", "鲁坦星"}, {"", ""},
      {"Formalhaut", "南鱼座"}, {"Gamma Cephei", "少卫增八"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translator::translate(c.in), c.out) << c.in;
}

TEST(Translator, DictionaryHasAllEntriesAndNoTranslationIsAKey) {
  const auto& d = Translator::dictionary();
  EXPECT_EQ(d.size(), 44u);
  for (const auto& [en, zh] : d) EXPECT_EQ(d.count(zh), 0u) << zh;
}

TEST(Translator, MissionScreenButtonsAreTranslatedFromTheNextFrame) {
  Engine::reset();
  Node* root = Engine::get().root();
  Node* screen = root->addChild("Screen");
  Node* dest = screen->addChild("Destination");
  Text* destText = dest->addComponent<Text>();
  Node* moon = screen->addChild("Moon");
  Text* moonText = moon->addComponent<Text>();
  auto* t = screen->addComponent<Translator>();
  t->DestinationStarSystem = dest;
  t->ButtonDestinationMoon = moon;
  EXPECT_EQ(Translator::Instance(), t);

  destText->text = "Alpha Centauri";
  moonText->text = "Io";
  Engine::get().runFrame();
  EXPECT_EQ(destText->text, "阿尔法半人马座");
  EXPECT_EQ(moonText->text, "Io");
  destText->text = "Sirius";
  Engine::get().runFrame();
  EXPECT_EQ(destText->text, "天狼星");
  Engine::reset();
}

TEST(Translator, InstanceWithoutComponentIsEmpty) {
  Engine::reset();
  Translator* t = Translator::Instance();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->translator.empty());
  EXPECT_EQ(Translator::Instance(), t);
}
