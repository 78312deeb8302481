// Test-only: the SDK's Windows.h as the STL's sources use it: wine's, with the file-information
// forms of Windows 10 that wine 8's headers lack.
#pragma once
#include <windows.h>
#include <winternl.h>

#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif
#define FILE_DISPOSITION_FLAG_DELETE 0x00000001
#define FILE_DISPOSITION_FLAG_POSIX_SEMANTICS 0x00000002
#define FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE 0x00000010
typedef struct _FILE_DISPOSITION_INFO_EX {
  DWORD Flags;
} FILE_DISPOSITION_INFO_EX;
typedef FILE_ID_INFORMATION FILE_ID_INFO;
extern "C" DWORD WINAPI GetTempPath2W(DWORD, LPWSTR);
