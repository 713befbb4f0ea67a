# SDL3 and SDL3_image come from the prefix scripts/setup.sh builds; pass it as
# CMAKE_PREFIX_PATH. Without them the targets that need SDL are skipped unless
# TALVEX_REQUIRE_SDL is on.
#
# Targets for the program and its tests: SDL3::SDL3, SDL3_image::SDL3_image,
# PkgConfig::RSVG, Talvex::cJSON, and STB_INCLUDE_DIR for the stb headers
# (included as <stb/stb_truetype.h>).
find_package(SDL3 CONFIG QUIET)
find_package(SDL3_image CONFIG QUIET)
find_package(PkgConfig REQUIRED)
pkg_check_modules(RSVG IMPORTED_TARGET librsvg-2.0)

# Debian's libcjson-dev ships a cJSONConfig.cmake whose imported target is
# plain "cjson" (include dir /usr/include, so <cjson/cJSON.h>); other
# distributions may only ship libcjson.pc. Talvex::cJSON hides which one won.
find_package(cJSON CONFIG QUIET)
if(cJSON_FOUND AND TARGET cjson)
  set(TALVEX_CJSON_LIB cjson)
else()
  pkg_check_modules(CJSON IMPORTED_TARGET libcjson)
  if(CJSON_FOUND)
    set(TALVEX_CJSON_LIB PkgConfig::CJSON)
  endif()
endif()
if(TALVEX_CJSON_LIB AND NOT TARGET Talvex::cJSON)
  add_library(Talvex::cJSON INTERFACE IMPORTED)
  target_link_libraries(Talvex::cJSON INTERFACE ${TALVEX_CJSON_LIB})
endif()

find_path(STB_INCLUDE_DIR stb/stb_truetype.h PATHS /usr/include)

if(SDL3_FOUND AND SDL3_image_FOUND AND RSVG_FOUND AND TARGET Talvex::cJSON AND STB_INCLUDE_DIR)
  set(TALVEX_HAVE_SDL ON)
elseif(TALVEX_REQUIRE_SDL)
  message(FATAL_ERROR "SDL3, SDL3_image, librsvg, cJSON or stb not found; run scripts/setup.sh")
else()
  set(TALVEX_HAVE_SDL OFF)
  message(STATUS "SDL3 or one of its companions not found: the program and its graphics tests are skipped")
endif()
