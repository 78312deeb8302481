# No two files of src/ and sandbox/ share a path below their folder, so that a name in an
# include, a log or a review says which one is meant. Every folder has its CMakeLists.txt; those
# are the build's, not namesakes. Needs SOURCE_DIR.
#
# Namesakes when this test came. The list only shrinks: whoever renames one removes it here in
# the same commit.
cmake_minimum_required(VERSION 3.25)
set(exempt)

file(GLOB_RECURSE plugin_files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
file(GLOB_RECURSE sandbox_files RELATIVE ${SOURCE_DIR}/sandbox ${SOURCE_DIR}/sandbox/*)
set(shared)
foreach(file IN LISTS plugin_files)
  get_filename_component(name ${file} NAME)
  if(NOT name STREQUAL "CMakeLists.txt" AND file IN_LIST sandbox_files)
    list(APPEND shared ${file})
  endif()
endforeach()

set(named)
foreach(file IN LISTS shared)
  if(NOT file IN_LIST exempt)
    list(APPEND named "in both src/ and sandbox/: ${file}")
  endif()
endforeach()
foreach(file IN LISTS exempt)
  if(NOT file IN_LIST shared)
    list(APPEND named "no longer in both: ${file}: remove it from the list in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endforeach()
if(named)
  list(JOIN named "\n  " shown)
  message(FATAL_ERROR "${shown}")
endif()
list(LENGTH plugin_files plugin_count)
list(LENGTH sandbox_files sandbox_count)
message(STATUS "${plugin_count} files in src/ and ${sandbox_count} in sandbox/, no two of the same path")
