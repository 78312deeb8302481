# Runs `cradlebond-sandbox check-config FILE` and checks its exit status and that its standard
# output is exactly EXPECTED_OUTPUT.
execute_process(
  COMMAND ${SANDBOX} check-config ${FILE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output)
if(NOT status STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "check-config ${FILE} exited with ${status}, expected ${EXPECTED_EXIT}")
endif()
if(NOT output STREQUAL EXPECTED_OUTPUT)
  message(FATAL_ERROR "check-config ${FILE} printed\n${output}\ninstead of\n${EXPECTED_OUTPUT}")
endif()
