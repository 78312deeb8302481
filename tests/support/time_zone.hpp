#pragma once

#include <cstdlib>
#include <ctime>

namespace test_support {

// Makes `zone` (a POSIX TZ value such as "LOC-10") this process's local time zone, so that a
// test can tell local time from UTC whatever zone the machine runs in.
inline void SetTimeZone(const char* zone) {
#ifdef _WIN32
  _putenv_s("TZ", zone);
  _tzset();
#else
  setenv("TZ", zone, 1);
  tzset();
#endif
}

}  // namespace test_support
