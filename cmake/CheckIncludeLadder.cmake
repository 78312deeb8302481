# cmake -DSOURCE_DIR=<repository> -P CheckIncludeLadder.cmake
#
# The folders of the plugin's code (src/) form a ladder, top first, and so do the sandbox's
# (sandbox/). A file includes from its own folder or from a folder lower down its ladder, never
# from one above it nor from outside, so that each folder builds and reads without those above
# it. The sandbox may include the plugin's headers (by their path in src/, from any of its
# folders), since it plays the plugin's host; the plugin never includes the sandbox.
set(src_ladder plugin imprint permissions config common resident host platform)
set(sandbox_ladder program check_config script prompt common permissions host platform)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(wrong "")

# An include in `file` (of the rung `rung` of `ladder`) of `included`; its faults go to `wrong`.
function(check_include tree file rung included)
  set(ladder ${${tree}_ladder})
  if(tree STREQUAL "sandbox" AND included MATCHES "^sandbox/")
    string(REGEX REPLACE "^sandbox/" "" included_in_tree "${included}")
  elseif(tree STREQUAL "sandbox")
    # The plugin's headers, which the sandbox may use from any of its rungs.
    string(REGEX MATCH "^[^/]+" target_folder "${included}")
    list(FIND src_ladder "${target_folder}" target_rung)
    if(target_rung EQUAL -1)
      set(wrong "${wrong}\n  sandbox/${file}: \"${included}\" is outside both ladders" PARENT_SCOPE)
    endif()
    return()
  else()
    set(included_in_tree "${included}")
  endif()
  string(REGEX MATCH "^[^/]+" target_folder "${included_in_tree}")
  list(FIND ladder "${target_folder}" target_rung)
  if(target_rung EQUAL -1)
    set(wrong "${wrong}\n  ${tree}/${file}: \"${included}\" is outside the ladder" PARENT_SCOPE)
  elseif(target_rung LESS rung)
    string(REGEX MATCH "^[^/]+" folder "${file}")
    set(wrong "${wrong}\n  ${tree}/${file}: \"${included}\" goes up from ${folder}/" PARENT_SCOPE)
  endif()
endfunction()

set(count 0)
foreach(tree IN ITEMS src sandbox)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/${tree}
    ${SOURCE_DIR}/${tree}/*.hpp ${SOURCE_DIR}/${tree}/*.cpp)
  list(SORT files)
  list(LENGTH files tree_count)
  math(EXPR count "${count} + ${tree_count}")
  foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" folder "${file}")
    list(FIND ${tree}_ladder "${folder}" rung)
    if(rung EQUAL -1)
      string(APPEND wrong "\n  ${tree}/${file}: its folder ${folder}/ is on no rung of the ladder")
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${tree}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
      if(NOT included MATCHES "/")
        string(APPEND wrong "\n  ${tree}/${file}: \"${included}\" names no folder")
        continue()
      endif()
      check_include(${tree} "${file}" ${rung} "${included}")
    endforeach()
  endforeach()
endforeach()

if(wrong)
  list(JOIN src_ladder " > " src_order)
  list(JOIN sandbox_ladder " > " sandbox_order)
  message(FATAL_ERROR "Includes that leave their ladder (src: ${src_order}; sandbox: "
    "${sandbox_order}):${wrong}")
endif()
message(STATUS "${count} files include only down their ladders")
