#include "screens/MusicButton.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Preferences.h"
#include "universe/Globals.h"

REGISTER_COMPONENT(MusicButton);

void MusicButton::awake() {
  buttonMusicOn = node()->child(0);
  buttonMusicOff = node()->child(1);
  Globals.soundEnabled = Engine::get().preferences().getInt("SoundEnabled", 1) != 0;
  if (buttonMusicOn) buttonMusicOn->setActive(Globals.soundEnabled);
  if (buttonMusicOff) buttonMusicOff->setActive(!Globals.soundEnabled);
}
