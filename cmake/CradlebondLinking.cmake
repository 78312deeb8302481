# Shared libraries that must be unloadable export only what they have to: a library that
# exports C++ template instances is bound by libstdc++'s unique symbols and then never unloads.
function(cradlebond_export_only target map_file)
  if(NOT WIN32)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${map_file}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map_file})
  endif()
endfunction()
