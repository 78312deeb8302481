# cradlebond_add_output_test(NAME <name> ARGS <args> EXIT <code> OUTPUT <text> [ERROR <text>]
#                            [WORKING_DIRECTORY <dir>])
#
# A test that runs `cradlebond-sandbox <args>` (one string, split as a shell would) and passes
# when it exits with <code>, its standard output holds <text>, and its standard error holds the
# ERROR text (is empty when none is given). Under an emulator (wine) the program runs there, with
# the fixture that runs its server, and its line ends are read as line feeds.
function(cradlebond_add_output_test)
  cmake_parse_arguments(PARSE_ARGV 0 OUTPUT_TEST "" "NAME;ARGS;EXIT;OUTPUT;ERROR;WORKING_DIRECTORY"
    "")
  if(NOT OUTPUT_TEST_NAME OR NOT DEFINED OUTPUT_TEST_EXIT)
    message(FATAL_ERROR "cradlebond_add_output_test needs NAME and EXIT")
  endif()
  set(error_check "")
  if(DEFINED OUTPUT_TEST_ERROR)
    set(error_check "-DEXPECTED_ERROR=${OUTPUT_TEST_ERROR}")
  endif()
  if(NOT OUTPUT_TEST_WORKING_DIRECTORY)
    set(OUTPUT_TEST_WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_test(NAME ${OUTPUT_TEST_NAME}
    COMMAND ${CMAKE_COMMAND}
      -DSANDBOX=$<TARGET_FILE:cradlebond-sandbox>
      -DEMULATOR=${CRADLEBOND_EMULATOR}
      "-DARGS=${OUTPUT_TEST_ARGS}"
      -DEXPECTED_EXIT=${OUTPUT_TEST_EXIT}
      "-DEXPECTED_OUTPUT=${OUTPUT_TEST_OUTPUT}"
      ${error_check}
      -P ${PROJECT_SOURCE_DIR}/cmake/RunOutputTest.cmake)
  set_tests_properties(${OUTPUT_TEST_NAME} PROPERTIES
    WORKING_DIRECTORY ${OUTPUT_TEST_WORKING_DIRECTORY})
  cradlebond_test_needs_emulator(${OUTPUT_TEST_NAME})
endfunction()
