# cradlebond_program_test(NAME <name> COMMAND <command>... [TIMEOUT <seconds>]
#                         [SKIP_RETURN_CODE <code>])
#
# A test that a script or program of its own drives, passing when it exits with 0. Under an
# emulator (wine) it needs the fixture that runs the emulator's server, since what it runs is
# this build's Windows programs.
function(cradlebond_program_test)
  cmake_parse_arguments(PARSE_ARGV 0 PROGRAM_TEST "" "NAME;TIMEOUT;SKIP_RETURN_CODE" "COMMAND")
  if(NOT PROGRAM_TEST_NAME OR NOT PROGRAM_TEST_COMMAND)
    message(FATAL_ERROR "cradlebond_program_test needs NAME and COMMAND")
  endif()
  add_test(NAME ${PROGRAM_TEST_NAME} COMMAND ${PROGRAM_TEST_COMMAND})
  if(PROGRAM_TEST_TIMEOUT)
    set_tests_properties(${PROGRAM_TEST_NAME} PROPERTIES TIMEOUT ${PROGRAM_TEST_TIMEOUT})
  endif()
  if(DEFINED PROGRAM_TEST_SKIP_RETURN_CODE)
    set_tests_properties(${PROGRAM_TEST_NAME} PROPERTIES
      SKIP_RETURN_CODE ${PROGRAM_TEST_SKIP_RETURN_CODE})
  endif()
  cradlebond_test_needs_emulator(${PROGRAM_TEST_NAME})
endfunction()

# cradlebond_test_needs_emulator(<test>): under an emulator, the test runs with the fixture that
# keeps the emulator's server up; elsewhere nothing.
function(cradlebond_test_needs_emulator test)
  if(CRADLEBOND_EMULATOR)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
