# cradlebond_add_script_test(NAME <name> SCRIPT <file> [EXIT <code>] [ARGS <arg>...])
#
# A test that runs the sandbox on a script file and passes when the sandbox exits with <code>
# (default 0). ARGS go before the script on the sandbox's command line. The stand-in
# permissions library's folder is on the library search path of every script, so that a plugin
# that would load a library the host has not loaded finds one there (the Windows stage does the
# same with WINEPATH). Under an emulator (wine) the script needs the fixture that runs its server.
function(cradlebond_add_script_test)
  cmake_parse_arguments(PARSE_ARGV 0 SCRIPT_TEST "" "NAME;SCRIPT;EXIT" "ARGS")
  if(NOT SCRIPT_TEST_NAME OR NOT SCRIPT_TEST_SCRIPT)
    message(FATAL_ERROR "cradlebond_add_script_test needs NAME and SCRIPT")
  endif()
  if(NOT DEFINED SCRIPT_TEST_EXIT)
    set(SCRIPT_TEST_EXIT 0)
  endif()
  # Under wine too the script goes by its path as written here, which starts with a slash: the
  # sandbox takes no Windows-style options.
  get_filename_component(script ${SCRIPT_TEST_SCRIPT} ABSOLUTE)
  add_test(NAME ${SCRIPT_TEST_NAME}
    COMMAND ${CMAKE_COMMAND}
      -DSANDBOX=$<TARGET_FILE:cradlebond-sandbox>
      -DEMULATOR=${CRADLEBOND_EMULATOR}
      -DSCRIPT=${script}
      -DEXPECTED_EXIT=${SCRIPT_TEST_EXIT}
      "-DARGS=${SCRIPT_TEST_ARGS}"
      -P ${PROJECT_SOURCE_DIR}/cmake/RunScriptTest.cmake)
  if(NOT WIN32)
    set_tests_properties(${SCRIPT_TEST_NAME} PROPERTIES
      ENVIRONMENT "LD_LIBRARY_PATH=$<TARGET_FILE_DIR:Permissions>")
  elseif(CRADLEBOND_EMULATOR)
    string(REPLACE "/" "\\" permissions_folder "Z:${PROJECT_BINARY_DIR}/bin/permissions")
    set_tests_properties(${SCRIPT_TEST_NAME} PROPERTIES
      ENVIRONMENT "WINEPATH=${permissions_folder}"
      FIXTURES_REQUIRED wine)
  endif()
endfunction()

# cradlebond_add_folder_scripts(<prefix>): every .sbx file of the current source folder is a
# script test named <prefix>.<file name>, found anew at each configure.
function(cradlebond_add_folder_scripts prefix)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.sbx)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    cradlebond_add_script_test(NAME ${prefix}.${name} SCRIPT ${script})
  endforeach()
endfunction()
