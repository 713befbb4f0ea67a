# Compiler settings shared by every target of the project.
add_compile_options(-Wall -Wextra)
if(TALVEX_WERROR)
  add_compile_options(-Werror)
endif()

# TALVEX_SANITIZE: ON (address and undefined behaviour), thread, or OFF.
set(TALVEX_SANITIZE_ADDRESS OFF)
if(TALVEX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(TALVEX_SANITIZE)
  set(TALVEX_SANITIZE_ADDRESS ON)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# GCC 12 optimising without AddressSanitizer warns of overlapping copies in
# `"text" + std::string` where none can happen (fixed in GCC 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND NOT TALVEX_SANITIZE_ADDRESS)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()

if(TALVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TALVEX_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
