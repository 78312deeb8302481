# Windows libraries are named as the host and its plugins name them ("ArkApi.dll",
# "Permissions.dll"), without the "lib" that MinGW's defaults would put in front.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")

# Every module uses one C++ runtime: the compiler's runtime libraries, shared, laid beside the
# programs so that they run as built, and shipped in the packages beside the plugin. With one
# libstdc++ there is one operator new and delete over one heap, so storage may be freed by
# another module than the one that allocated it (strings, vectors and callables copied by the
# host, exceptions thrown in one library and caught in another), one set of type information
# for matching exceptions across modules, and one winpthread whose mutexes and thread-local
# keys the host's spdlog sinks and the plugin both use.
#
# Linking the runtime statically into each library would give every module a private copy of
# all of that; it would work only as long as nothing of the C++ library ever crossed between the
# host and the plugin, and the host's interface hands std::function, std::string and spdlog's
# sinks across. A plugin shares the runtime of the host that loads it: this build shares the
# sandbox host's; a live host's is Visual C++'s, which only a Visual C++ build of the plugin
# can share (cmake/CradlebondLiveHost.cmake).
#
# The copies lose the debug information they come with (the compiler's own, of no use here),
# which would make the packages ten times the size.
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
    COMMAND ${CMAKE_COMMAND} -E copy ${dll_path} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND ${CMAKE_STRIP} --strip-debug ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll}
    DEPENDS ${dll_path}
    VERBATIM)
endforeach()
add_custom_target(cradlebond_mingw_runtime ALL DEPENDS ${runtime_copies})
