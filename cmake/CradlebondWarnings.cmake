# cradlebond_warnings: the warning options of every target of the project, in the spelling of
# the compiler at hand, and as errors where CRADLEBOND_WARNINGS_AS_ERRORS is on. With Visual C++
# it also asks for standard conformance and reads the sources as UTF-8, as g++ and clang do.
add_library(cradlebond_warnings INTERFACE)
if(MSVC)
  target_compile_options(cradlebond_warnings INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus
    $<$<BOOL:${CRADLEBOND_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(cradlebond_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
    $<$<CXX_COMPILER_ID:Clang>:-Wthread-safety>
    $<$<BOOL:${CRADLEBOND_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
