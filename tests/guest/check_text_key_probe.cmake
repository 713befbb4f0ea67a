# A registered text compiles; an unregistered one fails with a message that
# says where to add it. Arguments: CXX, PROBE, INCLUDES (|-separated).
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS include_dirs)
  list(APPEND flags -I${dir})
endforeach()

execute_process(COMMAND ${CXX} ${flags} "-DTALVEX_PROBE_TEXT=\"Pick a game\"" ${PROBE}
  RESULT_VARIABLE known_result ERROR_VARIABLE known_errors)
if(NOT known_result EQUAL 0)
  message(FATAL_ERROR "a registered text did not compile:\n${known_errors}")
endif()

execute_process(COMMAND ${CXX} ${flags} "-DTALVEX_PROBE_TEXT=\"Pick a gam\"" ${PROBE}
  RESULT_VARIABLE unknown_result ERROR_VARIABLE unknown_errors)
if(unknown_result EQUAL 0)
  message(FATAL_ERROR "an unregistered text compiled")
endif()
if(NOT unknown_errors MATCHES "not in the guest literal table")
  message(FATAL_ERROR "an unregistered text failed for another reason:\n${unknown_errors}")
endif()
