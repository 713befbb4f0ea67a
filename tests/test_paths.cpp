/*
 * Returns paths fixed at compile time as string literals, which callers must not free.
 */
#include "test_paths.h"

extern "C" const char *talvex_test_source_dir(void) {
    return TALVEX_PATHS_SOURCE_DIR;
}

extern "C" const char *talvex_test_build_dir(void) {
    return TALVEX_PATHS_BUILD_DIR;
}

extern "C" const char *talvex_test_desktop_dir(void) {
    return TALVEX_PATHS_SOURCE_DIR "/tests/desktop";
}
