// Skips a desktop test when the X tools are missing, except in CI, which
// installs them (scripts/setup.sh): there a missing tool is a failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop_run.h"

#define TALVEX_REQUIRE_DESKTOP_TOOLS()                                                        \
    do {                                                                                      \
        if (!::talvex::desktop::desktop_tools_available()) {                                  \
            if (std::getenv("CI") != nullptr) FAIL() << "Xvfb, xdotool and xwd are required"; \
            GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";                          \
        }                                                                                     \
    } while (0)
