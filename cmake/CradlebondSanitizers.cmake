# The sanitizers of a build: CRADLEBOND_SANITIZERS lists them (the asan, tsan and fuzz presets set
# it), and every target of the project, the shared libraries that the sandbox loads included, is
# compiled and linked with them, since a module built without the runtime's hooks hides its
# faults from it. Undefined behaviour stops the program like any other finding, so that the test
# fails instead of printing and going on. Fuzz builds also instrument every target for coverage,
# which libFuzzer's own targets link (fuzz/).
set(CRADLEBOND_SANITIZERS "" CACHE STRING
  "Sanitizers every target is built with, e.g. address;undefined or thread (clang or g++)")

function(cradlebond_enable_sanitizers)
  if(NOT CRADLEBOND_SANITIZERS)
    return()
  endif()
  if(MSVC)
    message(FATAL_ERROR "CRADLEBOND_SANITIZERS: the sanitizer builds use clang or g++")
  endif()
  list(JOIN CRADLEBOND_SANITIZERS "," sanitizers)
  set(compile_only)
  if(CRADLEBOND_BUILD_FUZZERS)
    set(compile_only -fsanitize=fuzzer-no-link)
  endif()
  if("undefined" IN_LIST CRADLEBOND_SANITIZERS)
    list(APPEND compile_only -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(-fsanitize=${sanitizers} ${compile_only} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${sanitizers})
  message(STATUS "Sanitizers: ${sanitizers}")
endfunction()
