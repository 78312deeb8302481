# Installs the plugin below a new server folder as the README says (cmake --install --strip),
# plays SCRIPT on the plugin installed there, and installs again over it, as an update does.
# The first install starts from the example configuration; the update keeps the owner's.
# Needs BUILD_DIR, SERVER_DIR, PLUGIN_FILE_NAME, SANDBOX, OBJDUMP and SCRIPT.
set(folder ${SERVER_DIR}/ArkApi/Plugins/Cradlebond)
function(install_into_server)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --strip --prefix ${SERVER_DIR}
    RESULT_VARIABLE status
    OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "installing into the server folder failed (${status})")
  endif()
endfunction()

file(REMOVE_RECURSE ${SERVER_DIR})
install_into_server()
file(READ ${folder}/config.example.json example)
file(READ ${folder}/config.json first)
if(NOT first STREQUAL example)
  message(FATAL_ERROR "a first install did not start config.json from config.example.json")
endif()
execute_process(COMMAND ${OBJDUMP} -h ${folder}/${PLUGIN_FILE_NAME} OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.debug_")
  message(FATAL_ERROR "the installed ${PLUGIN_FILE_NAME} is not stripped")
endif()

execute_process(
  COMMAND ${SANDBOX} --plugin ${folder}/${PLUGIN_FILE_NAME} --server-dir ${SERVER_DIR} ${SCRIPT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed plugin failed its script (exit ${status})")
endif()

set(owners [[{"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
  "AllowAdultImprinting": true, "ImprintCommand": "/tame"}}]])
file(WRITE ${folder}/config.json "${owners}")
install_into_server()
file(READ ${folder}/config.json kept)
file(REMOVE_RECURSE ${SERVER_DIR})
if(NOT kept STREQUAL owners)
  message(FATAL_ERROR "installing again replaced the owner's config.json")
endif()
