# cradlebond_warnings: the warning options of every target of the project, in the spelling of
# the compiler at hand; CMAKE_COMPILE_WARNING_AS_ERROR makes them errors. With Visual C++ it also
# asks for standard conformance and reads the sources as UTF-8, as g++ and clang do.
add_library(cradlebond_warnings INTERFACE)
if(MSVC)
  target_compile_options(cradlebond_warnings INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
else()
  target_compile_options(cradlebond_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
    $<$<CXX_COMPILER_ID:Clang>:-Wthread-safety>)
endif()
