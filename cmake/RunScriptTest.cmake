# Runs the sandbox on one script (see cradlebond_add_script_test), under EMULATOR if one is
# given, and checks its exit status.
execute_process(
  COMMAND ${EMULATOR} ${SANDBOX} ${ARGS} ${SCRIPT}
  RESULT_VARIABLE status)
if(NOT status STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "${SCRIPT}: the sandbox exited with ${status}, expected ${EXPECTED_EXIT}")
endif()
