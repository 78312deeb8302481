// Test-only: the entry point of a console program of this build: the UCRT's arguments and
// environment, every static initialiser, main, then exit, which runs the process's atexit
// functions (the program's static destructors among them) and the DLLs' detaches.
#include "crt_internal.hpp"

extern "C" {
enum _crt_app_type { _crt_unknown_app, _crt_console_app, _crt_gui_app };
enum _crt_argv_mode { _crt_argv_no_arguments, _crt_argv_unexpanded_arguments };
__declspec(dllimport) void __cdecl _set_app_type(_crt_app_type type);
__declspec(dllimport) int __cdecl _configure_narrow_argv(_crt_argv_mode mode);
__declspec(dllimport) int __cdecl _initialize_narrow_environment(void);
__declspec(dllimport) int* __cdecl __p___argc(void);
__declspec(dllimport) char*** __cdecl __p___argv(void);
__declspec(dllimport) char** __cdecl _get_initial_narrow_environment(void);
__declspec(dllimport) __declspec(noreturn) void __cdecl exit(int status);

int __cdecl main(int argc, char** argv, char** envp);

int mainCRTStartup(void) {
  __security_init_cookie();
  cradlebond_crt_detect_isa();
  cradlebond_crt_atexit_table._first = kProcessWideTable;
  _set_app_type(_crt_console_app);
  if (_configure_narrow_argv(_crt_argv_unexpanded_arguments) != 0 ||
      _initialize_narrow_environment() != 0 || _initterm_e(__xi_a, __xi_z) != 0) {
    exit(255);
  }
  _initterm(__xc_a, __xc_z);
  exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}
}
