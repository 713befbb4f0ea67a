# SDL3 and SDL3_image come from the prefix scripts/setup.sh builds; pass it as
# CMAKE_PREFIX_PATH. Without them the targets that need SDL are skipped unless
# TALVEX_REQUIRE_SDL is on.
#
# Targets for the program and its tests: SDL3::SDL3, SDL3_image::SDL3_image,
# PkgConfig::RSVG, and STB_INCLUDE_DIR for the stb headers (included as
# <stb/stb_truetype.h>). Talvex::cJSON comes from TalvexCjson.cmake.
find_package(SDL3 CONFIG QUIET)
find_package(SDL3_image CONFIG QUIET)
find_package(PkgConfig REQUIRED)
pkg_check_modules(RSVG IMPORTED_TARGET librsvg-2.0)

find_path(STB_INCLUDE_DIR stb/stb_truetype.h PATHS /usr/include)

if(SDL3_FOUND AND SDL3_image_FOUND AND RSVG_FOUND AND TARGET Talvex::cJSON AND STB_INCLUDE_DIR)
  set(TALVEX_HAVE_SDL ON)
elseif(TALVEX_REQUIRE_SDL)
  message(FATAL_ERROR "SDL3, SDL3_image, librsvg, cJSON or stb not found; run scripts/setup.sh")
else()
  set(TALVEX_HAVE_SDL OFF)
  message(STATUS "SDL3 or one of its companions not found: the program and its graphics tests are skipped")
endif()
