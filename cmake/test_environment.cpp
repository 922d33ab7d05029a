// Linked into every test program: the build and source folders, and the offscreen
// screen, are set before any test runs, whether CTest or a person starts the program.
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment()
    {
        setenv("ETQ_BUILD_DIR", ETQ_TEST_BUILD_DIR, 0);
        setenv("ETQ_SOURCE_DIR", ETQ_TEST_SOURCE_DIR, 0);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
};
const TestEnvironment environment;
} // namespace
