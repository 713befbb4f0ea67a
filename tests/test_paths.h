// Where the tests find the source tree and the build tree. Each test target
// reads them through TALVEX_SOURCE_DIR, TALVEX_TEST_BUILD_DIR and
// TALVEX_DESKTOP_TEST_DIR, which call these functions: only test_paths.cpp
// is compiled with the trees' absolute paths, so a clone at another path
// still finds every other test object in the compiler cache.
#pragma once

extern "C" const char *talvex_test_source_dir(void);
extern "C" const char *talvex_test_build_dir(void);
// The desktop tests' folder in the source tree (their page scripts).
extern "C" const char *talvex_test_desktop_dir(void);
