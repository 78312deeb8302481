# Runs `cradlebond-sandbox ARGS` and checks its exit status, that its standard output holds
# EXPECTED_OUTPUT, and that its standard error holds EXPECTED_ERROR (is empty when that is not
# given). See cradlebond_add_output_test.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(
  COMMAND ${EMULATOR} ${SANDBOX} ${args}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
# A Windows program's standard streams end lines with CR LF.
string(REPLACE "\r\n" "\n" output "${output}")
string(REPLACE "\r\n" "\n" errors "${errors}")
if(NOT status STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "${ARGS} exited with ${status}, expected ${EXPECTED_EXIT}:\n${output}${errors}")
endif()
string(FIND "${output}" "${EXPECTED_OUTPUT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${ARGS} printed\n${output}\nwhich lacks\n${EXPECTED_OUTPUT}")
endif()
if(DEFINED EXPECTED_ERROR)
  string(FIND "${errors}" "${EXPECTED_ERROR}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${ARGS} wrote to standard error\n${errors}\nwhich lacks\n${EXPECTED_ERROR}")
  endif()
elseif(NOT errors STREQUAL "")
  message(FATAL_ERROR "${ARGS} wrote to standard error:\n${errors}")
endif()
