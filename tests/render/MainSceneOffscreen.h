#pragma once
// The program's main scene (on its main menu) run by the OpenGL backend in an
// offscreen frame of w x h pixels, each frame 1/60 s. Null, with `error`
// set, when no OpenGL context can be made (the test then skips).
#include <string>

#include "camera/InterfaceManager.h"
#include "platform/core/Engine.h"
#include "platform/gl/GLBackend.h"
#include "screens/MainScene.h"
#include "universe/Globals.h"
#include "universe/Universe.h"

inline GLBackend* startMainSceneOffscreen(int w, int h, std::string& error) {
  GLBackendOptions o;
  o.offscreen = true;
  o.width = w;
  o.height = h;
  auto b = GLBackend::create(o, error);
  if (!b) return nullptr;
  GLBackend* gl = b.get();
  resetGlobals();
  Universe::reset();
  InterfaceManager::resetStatics();
  Engine& e = Engine::reset(std::move(b));
  e.setScreenSize(w, h);
  e.useFixedTimeStep(1.0f / 60.0f);
  MainScene::registerScenes(e);
  e.loadScene(1);
  return gl;
}
