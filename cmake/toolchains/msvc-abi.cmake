# Test-only cross build in the Microsoft C++ ABI: clang in cl mode and lld-link, with the
# Microsoft STL over wine's C runtime and Windows headers, and cmake/msvc-abi's stand-in for
# Visual C++'s runtime headers and startup library. It proves the sources in the ABI and the
# standard library a live host is built with; its binaries run under wine and are never shipped.
# scripts/setup-msvc-abi prepares what it uses in build/msvc-abi ($CRADLEBOND_MSVC_ABI_DIR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

if(DEFINED ENV{CRADLEBOND_MSVC_ABI_DIR})
  set(CRADLEBOND_MSVC_ABI_DIR $ENV{CRADLEBOND_MSVC_ABI_DIR})
else()
  get_filename_component(CRADLEBOND_MSVC_ABI_DIR ${CMAKE_CURRENT_LIST_DIR}/../../build/msvc-abi
    ABSOLUTE)
endif()
if(NOT EXISTS ${CRADLEBOND_MSVC_ABI_DIR}/settings.cmake)
  message(FATAL_ERROR "${CRADLEBOND_MSVC_ABI_DIR} is not prepared: run scripts/setup-msvc-abi")
endif()
include(${CRADLEBOND_MSVC_ABI_DIR}/settings.cmake)

set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_LINKER lld-link)
set(CMAKE_AR llvm-lib)
set(CMAKE_RC_COMPILER llvm-rc)
set(CMAKE_MT llvm-mt)

# _MSC_VER of Visual Studio 2022 17.4, whose STL this is. wine has no debug runtime, so every
# configuration uses the release one; the STL's vector algorithms are left out (clang 14
# refuses their intrinsics), which changes speed only. WCHAR is wchar_t and GetExceptionCode
# the compiler's, as in the SDK.
set(flags "/X -fms-compatibility-version=19.34 /D_ITERATOR_DEBUG_LEVEL=0 /DUSE_COMPILER_EXCEPTIONS")
string(APPEND flags " /D_USE_STD_VECTOR_ALGORITHMS=0 /DWINE_UNICODE_NATIVE /D_WIN32_WINNT=0x0A00")
foreach(dir ${CRADLEBOND_MSVC_ABI_INCLUDE_DIRS})
  string(APPEND flags " -imsvc \"${dir}\"")
endforeach()
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")
set(CMAKE_MSVC_RUNTIME_LIBRARY MultiThreadedDLL)

# The STL's throw helpers of this module come before msvcp140.dll's, which wine only stubs. Each
# binary keeps a symbol table (no debug information), so llvm-nm shows its decorated names.
set(link_flags "/libpath:\"${CRADLEBOND_MSVC_ABI_LIB_DIR}\" /manifest:no /debug:symtab")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_C_STANDARD_LIBRARIES "stl_throw_helpers.lib kernel32.lib" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "stl_throw_helpers.lib kernel32.lib" CACHE STRING "" FORCE)

# Libraries and packages never come from the build machine.
set(CMAKE_FIND_ROOT_PATH ${CRADLEBOND_MSVC_ABI_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
