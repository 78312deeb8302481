# Makes the Linux packages into OUTPUT_DIR and tries them as an owner gets them, each unpacked
# into an empty folder:
# - the for-sandbox package is the folder plugin-for-sandbox with both libraries, its readme and
#   the licence, and nothing else: nothing of a server's layout, above all no config.json; the
#   host's PluginInfo.json is checked as built (check_plugin_info.py);
# - the sandbox package runs the demo and check-config from its own folder, with nothing on the
#   library path, and the demo with the for-sandbox package's plugin unpacked beside it.
# Needs BUILD_DIR, OUTPUT_DIR, SERVER_ARCHIVE (the for-sandbox package), SANDBOX_ARCHIVE,
# EXPECTED (the for-sandbox package's files, relative to its top), PLUGIN_FILE_NAME, PYTHON and
# VERSION (the project's).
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
    ${BUILD_DIR}/owner-texts/server/PluginInfo.json ${VERSION}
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

# The for-sandbox package's plugin, unpacked beside the sandbox as its readme says.
unpack(${SERVER_ARCHIVE} ${sandbox})
run_sandbox(0 "To play yourself" --plugin plugin-for-sandbox/${PLUGIN_FILE_NAME} examples/demo.sbx)
file(REMOVE_RECURSE ${OUTPUT_DIR})
