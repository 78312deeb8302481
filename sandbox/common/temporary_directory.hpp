#pragma once

#include <filesystem>

namespace sandbox {

// A new, empty directory under the system's temporary directory, removed with its contents
// when this goes, and also when the program ends without running destructors (exit, a signal
// that ends it), through RemoveAllNow.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

  // Removes every temporary directory of the process that is still there; for a program that
  // is about to end. Safe from any thread, though not inside a signal handler.
  static void RemoveAllNow();

 private:
  std::filesystem::path path_;
};

}  // namespace sandbox
