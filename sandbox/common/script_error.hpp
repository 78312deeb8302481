#pragma once

#include <stdexcept>

namespace sandbox {

// A line the sandbox cannot carry out: unknown command, bad argument, unknown name, missing
// file. Reported as FILE:LINE: message; a script stops there.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sandbox
