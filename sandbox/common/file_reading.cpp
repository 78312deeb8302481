#include "sandbox/common/file_reading.hpp"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "sandbox/platform/regular_file.hpp"

namespace sandbox {
namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Why `path` is no file to read, before anything opens it; nullopt when it may be one.
std::optional<std::string> WhyNoFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    return SystemReason(ENOENT);
  }
  if (error) {
    return error.message();
  }
  if (status.type() == std::filesystem::file_type::directory) {
    return "it is a folder, not a file";
  }
  if (status.type() != std::filesystem::file_type::regular) {
    return "it is not a regular file (a pipe, a device or a socket)";
  }
  return std::nullopt;
}

std::string TooLarge(std::size_t limit) {
  return fmt::format("it holds more than {} bytes, more than such a file ever needs", limit);
}

// Files under /proc say they are empty and are not; the size is only a first guess.
std::size_t ExpectedSize(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // Zero only means that nothing is reserved; the reading itself decides whether the file can be
  // read.
  return error ? 0 : static_cast<std::size_t>(size);
}

}  // namespace

std::string LastSystemReason() {
  // Zero means the library failed without setting errno. A caller that did not clear it first
  // would get an older error's reason.
  return errno != 0 ? SystemReason(errno) : "the system gives no reason";
}

std::optional<std::string> WhyUnreadable(const std::filesystem::path& path) {
  if (std::optional<std::string> reason = WhyNoFile(path)) {
    return reason;
  }
  // What was checked may have been replaced since by a FIFO, whose ordinary open would wait
  // for a writer; the file is opened as a regular one, without waiting.
  std::string reason;
  return platform::OpenRegularFile(path, reason) ? std::nullopt : std::optional(reason);
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::string& error,
                                         std::size_t limit) {
  if (const std::optional<std::string> reason = WhyNoFile(path)) {
    error = *reason;
    return std::nullopt;
  }
  if (ExpectedSize(path) > limit) {
    error = TooLarge(limit);
    return std::nullopt;
  }
  const platform::OpenedFile file = platform::OpenRegularFile(path, error);
  return file ? ReadOpenedBytes(file.get(), error, limit) : std::nullopt;
}

std::optional<std::string> ReadOpenedBytes(std::FILE* file, std::string& error, std::size_t limit) {
  std::string bytes;
  std::array<char, 64 * 1024> chunk{};
  errno = 0;
  for (std::size_t got = 0; (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
    if (bytes.size() + got > limit) {
      error = TooLarge(limit);
      return std::nullopt;
    }
    bytes.append(chunk.data(), got);
  }
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  if (std::ferror(file) != 0) {
    error = LastSystemReason();
    return std::nullopt;
  }
  return bytes;
}

FileBuffer::int_type FileBuffer::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  errno = 0;
  const std::size_t got = std::fread(chunk_.data(), 1, chunk_.size(), file_);
  // Once set, the flag stays. Bytes that arrived before the error are still handed out below.
  failed_ = failed_ || std::ferror(file_) != 0;
  if (got == 0) {
    return traits_type::eof();
  }
  setg(chunk_.data(), chunk_.data(), chunk_.data() + got);
  return traits_type::to_int_type(*gptr());
}

}  // namespace sandbox
