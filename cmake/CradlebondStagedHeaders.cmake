# For a cross build that has no build of spdlog, fmt, nlohmann-json and CLI11 for its target:
# the build machine's headers of just these four, copied into the build tree, stand in for the
# packages. The build machine's include folder itself never goes on the cross compiler's path,
# where its C library and system headers would shadow the target's.
#
# fmt, nlohmann-json and CLI11 are used header-only. spdlog is not: its code is compiled once,
# into the host library (see CRADLEBOND_SPDLOG_IN_HOST), and every other module uses it from
# there, so that objects which outlive a plugin in the host's sinks (the formatter installed by
# set_pattern) have their code in the host and not in the plugin.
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

add_library(spdlog::spdlog INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${staged_include}
  INTERFACE_COMPILE_DEFINITIONS "SPDLOG_COMPILED_LIB;SPDLOG_FMT_EXTERNAL"
  INTERFACE_LINK_LIBRARIES fmt::fmt)
set(CRADLEBOND_SPDLOG_IN_HOST ON)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${staged_include})

add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${staged_include})
