# Every test's name as ctest lists it reads in a terminal: no parameter dumps, quotes,
# backslashes or blanks, and a case of a parameterized test says which case it is, not only
# its number. Needs BUILD_DIR.
execute_process(
  COMMAND ${CMAKE_CTEST_COMMAND} -N --test-dir ${BUILD_DIR}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${status})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(unreadable)
set(count 0)
foreach(line ${lines})
  if(NOT line MATCHES "^ *Test +#[0-9]+: (.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  math(EXPR count "${count} + 1")
  if(name MATCHES "[ #\"\\\\]" OR name MATCHES "/[0-9]+$")
    list(APPEND unreadable "${name}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "ctest -N listed no tests")
endif()
if(unreadable)
  list(JOIN unreadable "\n  " shown)
  message(FATAL_ERROR "names that do not read in a terminal:\n  ${shown}")
endif()
