#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <streambuf>
#include <string>

namespace sandbox {

inline constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

// Why `path` cannot be read as a file, in the system's words where it has some ("No such file
// or directory", "it is a folder"); nothing when it can be opened for reading. Anything but a
// regular file (a FIFO, a device) is refused: before it is opened when it is seen as such, and
// by an open that never waits when it has been put there since, so that nothing waits on it.
std::optional<std::string> WhyUnreadable(const std::filesystem::path& path);

// The file's bytes; nothing, with the reason in `error`, when they cannot be read (as
// WhyUnreadable says, or the system's reason for a failed read), or when the file holds more
// than `limit` bytes.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::string& error,
                                         std::size_t limit = kUnbounded);

// The bytes of an opened file, as ReadFileBytes reads them.
std::optional<std::string> ReadOpenedBytes(std::FILE* file, std::string& error,
                                           std::size_t limit = kUnbounded);

// An opened file as a stream buffer, read a chunk at a time, so that a stream can follow a
// file of any size without holding it. A failed read ends the bytes and sets `Failed`.
class FileBuffer : public std::streambuf {
 public:
  explicit FileBuffer(std::FILE* file) : file_(file) {}
  [[nodiscard]] bool Failed() const { return failed_; }

 protected:
  int_type underflow() override;

 private:
  std::FILE* file_;
  std::array<char, 64 * 1024> chunk_{};
  bool failed_ = false;
};

// The system's reason for the read or open that just failed, as errno gives it.
std::string LastSystemReason();

}  // namespace sandbox
