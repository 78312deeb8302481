/*
 * Writes the message to standard error, flushes it, then aborts without returning.
 */
#include "sandbox/host/errors.hpp"

#include <cstdio>
#include <cstdlib>

namespace sandbox {

void PluginBug(const std::string& what) {
  std::fprintf(stderr, "cradlebond-sandbox: plugin bug: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace sandbox
