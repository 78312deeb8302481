# Installs the server package's files into a new server folder and plays SCRIPT on the plugin
# installed there. Needs BUILD_DIR, SERVER_DIR, PLUGIN_FILE_NAME, SANDBOX and SCRIPT.
file(REMOVE_RECURSE ${SERVER_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component server --prefix ${SERVER_DIR}
  RESULT_VARIABLE status
  OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing the server package's files failed (${status})")
endif()
execute_process(
  COMMAND ${SANDBOX} --plugin ${SERVER_DIR}/ArkApi/Plugins/Cradlebond/${PLUGIN_FILE_NAME}
    --server-dir ${SERVER_DIR} ${SCRIPT}
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${SERVER_DIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed plugin failed its script (exit ${status})")
endif()
