# Windows libraries are named as the host and its plugins name them ("ArkApi.dll",
# "Permissions.dll"), without the "lib" that MinGW's defaults would put in front.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")

# Every module uses one C++ runtime: the compiler's runtime libraries, laid beside the programs
# so that they run as built. With one libstdc++ there is one operator new and delete over one
# heap, so storage may be freed by another module than the one that allocated it (strings,
# vectors and callables copied by the host, exceptions thrown in one library and caught in
# another), and one set of type information for matching exceptions across modules.
set(CRADLEBOND_MINGW_RUNTIME_DLLS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
set(runtime_copies)
foreach(dll ${CRADLEBOND_MINGW_RUNTIME_DLLS})
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE dll_path
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "The compiler's runtime library ${dll} was not found")
  endif()
  list(APPEND runtime_copies ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll})
  add_custom_command(
    OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll_path} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    DEPENDS ${dll_path}
    VERBATIM)
endforeach()
add_custom_target(cradlebond_mingw_runtime ALL DEPENDS ${runtime_copies})
