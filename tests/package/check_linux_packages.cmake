# Makes the Linux packages into OUTPUT_DIR and tries them as an owner gets them, each unpacked
# into an empty folder:
# - the server package holds the plugin's folder with both libraries, the host's PluginInfo.json
#   (check_plugin_info.py), the example configuration under its own name, the readme and the
#   licence, and nothing else; above all no config.json, which would replace an owner's;
# - the sandbox package runs the demo and check-config from its own folder, with nothing on the
#   library path, and loads the server package's plugin as a server would (SCRIPT).
# Needs BUILD_DIR, OUTPUT_DIR, SERVER_ARCHIVE, SANDBOX_ARCHIVE, EXPECTED (the server package's
# files, relative to its top), PLUGIN_FILE_NAME, SCRIPT, PYTHON and VERSION (the project's).
cmake_minimum_required(VERSION 3.25)

function(unpack archive folder)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${OUTPUT_DIR}/${archive}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${archive} cannot be unpacked")
  endif()
endfunction()

function(check_server_files folder)
  file(GLOB_RECURSE files RELATIVE ${folder} ${folder}/*)
  list(SORT files)
  set(expected ${EXPECTED})
  list(SORT expected)
  if(NOT files STREQUAL expected)
    message(FATAL_ERROR "${SERVER_ARCHIVE} holds\n  ${files}\nand should hold\n  ${expected}")
  endif()
endfunction()

# run_sandbox(EXIT_STATUS TEXT ARGUMENT...): the unpacked sandbox, in its own folder.
function(run_sandbox expected text)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH= ./cradlebond-sandbox ${ARGN}
    WORKING_DIRECTORY ${sandbox}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output
    TIMEOUT 60)
  string(FIND "${output}" "${text}" at)
  if(NOT status STREQUAL expected OR at EQUAL -1)
    message(FATAL_ERROR "cradlebond-sandbox ${ARGN} in the unpacked sandbox package: exit "
      "${status} (expected ${expected}, with \"${text}\"); its output:\n${output}")
  endif()
  message(STATUS "ok   cradlebond-sandbox ${ARGN}")
endfunction()

file(REMOVE_RECURSE ${OUTPUT_DIR})
execute_process(
  COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUTPUT_DIR}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${output}")
endif()

set(server ${OUTPUT_DIR}/server)
unpack(${SERVER_ARCHIVE} ${server})
check_server_files(${server})
execute_process(
  COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check_plugin_info.py
    ${server}/ArkApi/Plugins/Cradlebond/PluginInfo.json ${VERSION}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SERVER_ARCHIVE}: ${output}")
endif()

unpack(${SANDBOX_ARCHIVE} ${OUTPUT_DIR}/sandbox)
string(REGEX REPLACE "\\.tar\\.gz$" "" sandbox_top ${SANDBOX_ARCHIVE})
set(sandbox ${OUTPUT_DIR}/sandbox/${sandbox_top})
run_sandbox(0 "Dino Max Imprinted!" examples/demo.sbx)
run_sandbox(0 "ImprintCommand" check-config examples/config.json)
run_sandbox(1 "" check-config examples/broken-config.json)

# The server package's plugin, set up as its readme says, loaded by the sandbox package's host.
set(plugin_folder ${server}/ArkApi/Plugins/Cradlebond)
file(COPY_FILE ${plugin_folder}/config.example.json ${plugin_folder}/config.json)
run_sandbox(0 "Dino Max Imprinted!" --plugin ${plugin_folder}/${PLUGIN_FILE_NAME}
  --server-dir ${server} ${SCRIPT})
file(REMOVE_RECURSE ${OUTPUT_DIR})
