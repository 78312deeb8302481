# For a cross build that has no build of spdlog, fmt, nlohmann-json and CLI11 for its target:
# the build machine's headers of just these four, copied into the build tree, stand in for the
# packages. The build machine's include folder itself never goes on the cross compiler's path,
# where its C library and system headers would shadow the target's.
#
# fmt, nlohmann-json and CLI11 are used header-only. spdlog's code is compiled into the host
# library (see CRADLEBOND_SPDLOG_IN_HOST), whose sinks the plugin's logger writes through. The
# plugin and its resident library either use it from there, or, with
# CRADLEBOND_PLUGIN_COMPILES_SPDLOG, compile their own copy from the headers, as plugins do
# where a host hands out spdlog's headers: then each module has its own spdlog code, and what the
# plugin leaves in the host's sinks (the formatter) must come from the resident library.
set(CRADLEBOND_STAGED_HEADERS_FROM /usr/include CACHE PATH
  "Where the headers of spdlog, fmt, nlohmann-json and CLI11 are taken from")

if(NOT DEFINED CRADLEBOND_STAGED_FOLDERS)
  set(CRADLEBOND_STAGED_FOLDERS spdlog fmt nlohmann CLI)
endif()
set(staged_include ${PROJECT_BINARY_DIR}/staged-include)
foreach(folder ${CRADLEBOND_STAGED_FOLDERS})
  if(NOT IS_DIRECTORY ${CRADLEBOND_STAGED_HEADERS_FROM}/${folder})
    message(FATAL_ERROR "${CRADLEBOND_STAGED_HEADERS_FROM}/${folder} is missing: install "
      "libspdlog-dev, libfmt-dev, nlohmann-json3-dev and libcli11-dev (scripts/install-deps)")
  endif()
  file(COPY ${CRADLEBOND_STAGED_HEADERS_FROM}/${folder} DESTINATION ${staged_include})
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${staged_include}
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

option(CRADLEBOND_PLUGIN_COMPILES_SPDLOG
  "The plugin and its resident library compile spdlog themselves (header-only)" ON)
# A module with the target property CRADLEBOND_SPDLOG_HEADER_ONLY compiles spdlog itself.
add_library(spdlog::spdlog INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${staged_include}
  INTERFACE_COMPILE_DEFINITIONS
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:CRADLEBOND_SPDLOG_HEADER_ONLY>>>:SPDLOG_COMPILED_LIB>;SPDLOG_FMT_EXTERNAL"
  INTERFACE_LINK_LIBRARIES fmt::fmt)
set(CRADLEBOND_SPDLOG_IN_HOST ON)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${staged_include})

add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${staged_include})
