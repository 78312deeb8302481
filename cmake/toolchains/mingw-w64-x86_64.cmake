# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::shared_mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CRADLEBOND_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CRADLEBOND_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CRADLEBOND_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CRADLEBOND_MINGW_TRIPLE}-windres)

# Libraries and packages come from the Windows sysroot only, never from the build machine;
# build tools may come from anywhere.
set(CMAKE_FIND_ROOT_PATH /usr/${CRADLEBOND_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
