/*
 * Reads whole files and puts into words why one cannot be read. Both entry points look at the
 * file's type before opening it, because opening a pipe can block, and only then try a stream; one
 * returns the reason, the other the bytes.
 */
#include "sandbox/cli/file_reading.hpp"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sandbox::cli {
namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Why `path` is no file to read, before anything opens it; nullopt when it may be one.
std::optional<std::string> WhyNoFile(const std::filesystem::path& path, bool regular_only) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Tested before `error`, which a missing file may set as well. The status follows symbolic
  // links, so a link to a folder counts as a folder below.
  if (status.type() == std::filesystem::file_type::not_found) {
    return SystemReason(ENOENT);
  }
  if (error) {
    return error.message();
  }
  if (status.type() == std::filesystem::file_type::directory) {
    return "it is a folder, not a file";
  }
  if (regular_only && status.type() != std::filesystem::file_type::regular) {
    return "it is not a regular file (a pipe, a device or a socket)";
  }
  return std::nullopt;
}

// Why the stream just opened on a file is not open.
std::string WhyNotOpened() { return errno != 0 ? SystemReason(errno) : "it cannot be opened"; }

}  // namespace

std::optional<std::string> WhyUnreadable(const std::filesystem::path& path, bool regular_only) {
  if (std::optional<std::string> reason = WhyNoFile(path, regular_only)) {
    return reason;
  }
  // Cleared first, or a value left by an earlier call could be reported as the reason for this
  // failure.
  errno = 0;
  const std::ifstream in(path, std::ios::binary);
  if (!in) {
    return WhyNotOpened();
  }
  return std::nullopt;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, bool regular_only,
                                         std::string& error) {
  if (const std::optional<std::string> reason = WhyNoFile(path, regular_only)) {
    error = *reason;
    return std::nullopt;
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = WhyNotOpened();
    return std::nullopt;
  }
  // An empty file gives an empty string; nullopt is kept for failures, with the reason in `error`.
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = "reading it failed";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace sandbox::cli
