# The plugin for a live server: built with the compiler the host was built with (Visual C++ for
# x64) and linked against the host's own import library in place of the sandbox's host. Only
# the plugin and its resident library are built; the sandbox, the tests and the benchmarks need
# the sandbox's host.
#
# What this assumes of the host's development files, none of which is in this project:
# CRADLEBOND_HOST_IMPORT_LIBRARY is the import library of the host's ArkApi.dll, and
# CRADLEBOND_HOST_INCLUDE_DIR holds the headers of spdlog, fmt and nlohmann-json that the host
# gives its plugins, spdlog's code being compiled into the host and exported from it. Where a
# host's files are laid out otherwise, this file is the one place to change.
if(NOT MSVC)
  message(FATAL_ERROR "CRADLEBOND_HOST_IMPORT_LIBRARY is for a build with the live host's own "
    "compiler, Visual C++ (the windows-msvc preset); leave it empty for the sandbox's host")
endif()
if(NOT EXISTS "${CRADLEBOND_HOST_IMPORT_LIBRARY}")
  message(FATAL_ERROR "CRADLEBOND_HOST_IMPORT_LIBRARY: no such file: "
    "${CRADLEBOND_HOST_IMPORT_LIBRARY}; name the live host's import library (ArkApi.lib)")
endif()
foreach(folder spdlog fmt nlohmann)
  if(NOT IS_DIRECTORY "${CRADLEBOND_HOST_INCLUDE_DIR}/${folder}")
    message(FATAL_ERROR "CRADLEBOND_HOST_INCLUDE_DIR: ${CRADLEBOND_HOST_INCLUDE_DIR}/${folder} "
      "is missing; name the include folder of the live host's development files")
  endif()
endforeach()

# The host and its plugins share one C runtime and so one heap: the release DLL form of Visual
# C++'s runtime, which a server has installed for its host. The packages therefore ship none. A
# Debug configuration keeps it too: the debug runtime lays out std::string and std::vector,
# which cross between host and plugin, otherwise.
set(CMAKE_MSVC_RUNTIME_LIBRARY MultiThreadedDLL)

set(CRADLEBOND_STAGED_HEADERS_FROM ${CRADLEBOND_HOST_INCLUDE_DIR})
set(CRADLEBOND_STAGED_FOLDERS spdlog fmt nlohmann)
include(${CMAKE_CURRENT_LIST_DIR}/CradlebondStagedHeaders.cmake)
# spdlog's functions and data are imported from the host's DLL.
set_property(TARGET spdlog::spdlog APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SPDLOG_SHARED_LIB)

# The plugin links the host as Cradlebond::Host, which names this target here.
add_library(cradlebond_live_host UNKNOWN IMPORTED GLOBAL)
set_target_properties(cradlebond_live_host PROPERTIES
  IMPORTED_LOCATION ${CRADLEBOND_HOST_IMPORT_LIBRARY}
  INTERFACE_LINK_LIBRARIES "nlohmann_json::nlohmann_json;spdlog::spdlog;fmt::fmt")
set(CRADLEBOND_HOST_TARGET cradlebond_live_host)
