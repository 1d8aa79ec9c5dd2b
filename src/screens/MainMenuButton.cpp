#include "screens/MainMenuButton.h"

#include "platform/ComponentRegistry.h"
#include "platform/Node.h"

REGISTER_COMPONENT(MainMenuButton);

void MainMenuButton::awake() {
  buttonObject = node()->child(0);
  node()->setActive(false);
}
