#pragma once
// A test suite over the real universe scene, loaded once for the whole suite,
// with its bodies found by their English names.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Node.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseScene.h"

class LoadedUniverse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    loaded() = loadUniverseScene(error);
    loadError() = error;
  }
  void SetUp() override { ASSERT_TRUE(loaded()) << loadError(); }

  static SpaceObject* body(const std::string& name) {
    SpaceObject* found = nullptr;
    forEachBody([&](SpaceObject* o) {
      if (!found && o->node()->name == name) found = o;
    });
    return found;
  }

 private:
  static bool& loaded() {
    static bool value = false;
    return value;
  }
  static std::string& loadError() {
    static std::string value;
    return value;
  }
};
