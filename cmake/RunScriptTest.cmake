# Runs the sandbox on one script (see cradlebond_add_script_test), under EMULATOR if one is
# given, and checks its exit status. A chat callback that threw fails the script whatever its
# checks say: the host refuses what the plugin's guards should have stopped that way.
execute_process(
  COMMAND ${EMULATOR} ${SANDBOX} ${ARGS} ${SCRIPT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  RESULT_VARIABLE status)
message("${output}")
if(NOT status STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "${SCRIPT}: the sandbox exited with ${status}, expected ${EXPECTED_EXIT}")
endif()
if(output MATCHES "callback-error")
  message(FATAL_ERROR "${SCRIPT}: the plugin's chat callback threw")
endif()
