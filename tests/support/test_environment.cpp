// Linked into every test program: before any test runs, the user's own state, cache and
// configuration folders are out of reach (the build's folders stand in for them: no test touches a real
// Font.tmp or BinTemp.bin) and the line memory is off, so the probe
// keeps its prescribed order. A test that needs the memory turns it on itself, in a folder
// of its own. Programs that the tests start inherit both.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("XDG_STATE_HOME", VFD_TEST_STATE_HOME, 1);
    setenv("XDG_CACHE_HOME", VFD_TEST_CACHE_HOME, 1);
    setenv("XDG_CONFIG_HOME", VFD_TEST_CONFIG_HOME, 1);
    setenv("VFDCONFIG_NO_MEMORY", "1", 1);
  }
};
const TestEnvironment kTestEnvironment;

}  // namespace
