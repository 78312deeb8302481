#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// A file that an owner or a script names, opened for reading. What lies at a path may change
// between a check of it and its open: a FIFO put there makes an ordinary open wait for a writer
// for good, and a device's open may wait or act. So the open itself never waits, and what it
// opened is judged on the open handle, not on the path.
namespace cradlebond::platform {

enum class FileType { kRegular, kFolder, kFifo, kSocket, kDevice, kOther };

class ReadOnlyFile {
 public:
  // `path` in the host's narrow text (UTF-8 on Linux, the ANSI code page on Windows, as the
  // host gives the plugin its folder), or as a path.
  static ReadOnlyFile Open(const std::string& path);
  static ReadOnlyFile Open(const std::filesystem::path& path);

  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  // Whether the open succeeded; what it opened may still be no regular file.
  [[nodiscard]] bool IsOpen() const;
  // The open's failure as an errno value (ENOENT for nothing there, EACCES, ...); 0 when open.
  [[nodiscard]] int Error() const { return error_; }
  // What was opened. Only a regular file is ever read.
  [[nodiscard]] FileType Type() const { return type_; }

  // Reads at most `size` bytes into `into`: their count, 0 at the end, nullopt on a failed read
  // (Error() then says why).
  std::optional<std::size_t> Read(char* into, std::size_t size);

  // The system's handle (a file descriptor, or a HANDLE), given up by this object, which is
  // left closed; for wrapping it in the C library's stream.
  std::intptr_t Release();

 private:
  ReadOnlyFile() = default;
  std::intptr_t handle_ = -1;
  int error_ = 0;
  FileType type_ = FileType::kOther;
};

// The bytes of an open file when it holds at most `limit`; nullopt when it holds more (Error()
// 0) or a read failed (Error() says why). Of a larger file no more than `limit` + 1 are read.
std::optional<std::string> ReadAtMost(ReadOnlyFile& file, std::size_t limit);

}  // namespace cradlebond::platform
