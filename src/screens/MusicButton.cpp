#include "screens/MusicButton.h"

#include "platform/core/Audio.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Preferences.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "universe/Globals.h"

REGISTER_COMPONENT(MusicButton);

void MusicButton::awake() {
  buttonMusicOn = node()->child(0);
  buttonMusicOff = node()->child(1);
  Globals.soundEnabled = Engine::get().preferences().getInt("SoundEnabled", 1) != 0;
  if (buttonMusicOn) buttonMusicOn->setActive(Globals.soundEnabled);
  if (buttonMusicOff) buttonMusicOff->setActive(!Globals.soundEnabled);
}

void MusicButton::update() {
  const bool full = Globals.cinematicModeStatus == CinematicModeStatus::Full;
  // The stored choice stays as it is; only what the switch shows changes.
  const bool deaf = Audio::noDevice();
  if (deaf && !markedDeaf_ && buttonMusicOff) {
    markedDeaf_ = true;
    if (Text* t = buttonMusicOff->getComponentInChildren<Text>(true)) t->text = "无声音";
    if (auto* b = buttonMusicOff->getComponent<Button>()) b->interactable = false;
  }
  const bool on = Globals.soundEnabled && !deaf;
  if (buttonMusicOn) buttonMusicOn->setActive(!full && on);
  if (buttonMusicOff) buttonMusicOff->setActive(!full && !on);
}
