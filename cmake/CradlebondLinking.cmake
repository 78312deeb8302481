# cradlebond_export_only(<target> <map-file> [<def-file>])
#
# Shared libraries that must be unloadable export only what they have to: a library that
# exports C++ template instances is bound by libstdc++'s unique symbols and then never unloads.
# On Linux <map-file> is the version script. On Windows <def-file> lists the exports; without
# one the library exports nothing (MinGW's linker would otherwise export every symbol).
function(cradlebond_export_only target map_file)
  if(NOT WIN32)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${map_file}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map_file})
  elseif(ARGC GREATER 2)
    target_sources(${target} PRIVATE ${ARGV2})
  elseif(MINGW)
    target_link_options(${target} PRIVATE "-Wl,--exclude-all-symbols")
  endif()
endfunction()
