// Linked into every test binary: preferences, screenshots and other user
// files written by tests go to scratch folders of the build, never to the
// user's own ~/.config and ~/.local/share. Runs before main(), so child
// processes started by tests inherit the same folders.
#include <cstdlib>

namespace {
const bool kTestHomeSet = [] {
  setenv("XDG_CONFIG_HOME", COSMO_TEST_HOME "/config", 1);
  setenv("XDG_DATA_HOME", COSMO_TEST_HOME "/data", 1);
  return true;
}();
}  // namespace
