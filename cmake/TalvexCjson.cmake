# cJSON, which the replay reader parses portable replays with; the fuzz
# build needs it too, so it is found apart from SDL. Target: Talvex::cJSON.
#
# Debian's libcjson-dev ships a cJSONConfig.cmake whose imported target is
# plain "cjson" (include dir /usr/include, so <cjson/cJSON.h>); other
# distributions may only ship libcjson.pc. Talvex::cJSON hides which one won.
find_package(PkgConfig REQUIRED)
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
