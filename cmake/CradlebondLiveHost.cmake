# The plugin for a live server: built with the compiler the host was built with (Visual C++ for
# x64) and linked against the host's own import library in place of the sandbox's host. Only
# the plugin and its resident library are built; the sandbox, the tests and the benchmarks need
# the sandbox's host. Never built here (there is no Visual C++ on our machines).
#
# What this assumes of the host's development files, none of which is in this project:
# CRADLEBOND_HOST_IMPORT_LIBRARY is the import library of the host's ArkApi.dll, and
# CRADLEBOND_HOST_INCLUDE_DIR holds Logger/spdlog, the headers of spdlog 0.16 (with the fmt 4
# bundled inside it) that the host's sinks are built with, beside a JSON header of its own. The
# plugin's fmt and JSON library stay the project's own, found as in every other build; only the
# logging unit (src/common/log_record.cpp) sees the host's folder, and only its Logger folder,
# first on its path. Where a host's files are laid out otherwise, this file is the one place to
# change.
if(NOT MSVC)
  message(FATAL_ERROR "CRADLEBOND_HOST_IMPORT_LIBRARY is for a build with the live host's own "
    "compiler, Visual C++ (the windows-msvc preset); leave it empty for the sandbox's host")
endif()
if(NOT EXISTS "${CRADLEBOND_HOST_IMPORT_LIBRARY}")
  message(FATAL_ERROR "CRADLEBOND_HOST_IMPORT_LIBRARY: no such file: "
    "${CRADLEBOND_HOST_IMPORT_LIBRARY}; name the live host's import library (ArkApi.lib)")
endif()
if(NOT EXISTS "${CRADLEBOND_HOST_INCLUDE_DIR}/Logger/spdlog/logger.h")
  message(FATAL_ERROR "CRADLEBOND_HOST_INCLUDE_DIR: ${CRADLEBOND_HOST_INCLUDE_DIR}/Logger/spdlog "
    "is missing; name the include folder of the live host's development files")
endif()

# The host and its plugins share one C runtime and so one heap: the DLL form of Visual C++'s
# runtime, which a server has installed for its host. The packages therefore ship none. The
# host's objects (its sinks, the containers it hands out) are laid out for the release runtime;
# the debug runtime's differ, so a plugin built with it would misread them.
string(CONCAT debug_refusal "the live plugin cannot use Visual C++'s debug runtime "
  "(MultiThreadedDebugDLL): the host's objects are built for the release runtime. Build "
  "RelWithDebInfo (cmake --build --preset windows-msvc) or Release; debug in the sandbox's build")
if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR CMAKE_MSVC_RUNTIME_LIBRARY MATCHES "Debug")
  message(FATAL_ERROR "A Debug build: ${debug_refusal}")
endif()
set(CMAKE_MSVC_RUNTIME_LIBRARY MultiThreadedDLL)
# A multi-configuration generator still offers Debug: built, its first unit stops with the same.
file(WRITE ${PROJECT_BINARY_DIR}/refuse_debug_runtime.h "#error \"${debug_refusal}\"\n")
add_compile_options("$<$<CONFIG:Debug>:/FI${PROJECT_BINARY_DIR}/refuse_debug_runtime.h>")

# spdlog comes from the host's Logger folder only, header-only: the plugin and its resident
# library compile the code of their own loggers, and the sinks' code stays the host's.
set(CRADLEBOND_HOST_SPDLOG_0_16_DIR ${CRADLEBOND_HOST_INCLUDE_DIR}/Logger)

# The plugin links the host as Cradlebond::Host, which names this target here.
add_library(cradlebond_live_host UNKNOWN IMPORTED GLOBAL)
set_target_properties(cradlebond_live_host PROPERTIES
  IMPORTED_LOCATION ${CRADLEBOND_HOST_IMPORT_LIBRARY})
set(CRADLEBOND_HOST_TARGET cradlebond_live_host)
