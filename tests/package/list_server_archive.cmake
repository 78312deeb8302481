# Makes the server package into OUTPUT_DIR and checks what an owner unpacks: the plugin's
# folder with both libraries, the example configuration under its own name, the readme and the
# licence, and nothing else; above all no config.json, which would replace an owner's.
# Needs BUILD_DIR, OUTPUT_DIR, ARCHIVE and EXPECTED (the files, relative to the archive's top).
file(REMOVE_RECURSE ${OUTPUT_DIR})
execute_process(
  COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUTPUT_DIR}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${output}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar tf ${OUTPUT_DIR}/${ARCHIVE}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${OUTPUT_DIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${ARCHIVE} cannot be read")
endif()
string(REPLACE "\n" ";" entries "${listing}")
set(files)
foreach(entry ${entries})
  if(NOT entry MATCHES "/$")
    list(APPEND files ${entry})
  endif()
endforeach()
list(SORT files)
list(SORT EXPECTED)
if(NOT files STREQUAL EXPECTED)
  message(FATAL_ERROR "${ARCHIVE} holds\n  ${files}\nand should hold\n  ${EXPECTED}")
endif()
