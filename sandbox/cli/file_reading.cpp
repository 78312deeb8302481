#include "sandbox/cli/file_reading.hpp"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sandbox::cli {
namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

}  // namespace

std::optional<std::string> WhyUnreadable(const std::filesystem::path& path, bool regular_only) {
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
  if (regular_only && status.type() != std::filesystem::file_type::regular) {
    return "it is not a regular file (a pipe, a device or a socket)";
  }
  errno = 0;
  const std::ifstream in(path, std::ios::binary);
  if (!in) {
    return errno != 0 ? SystemReason(errno) : "it cannot be opened";
  }
  return std::nullopt;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, bool regular_only,
                                         std::string& error) {
  if (const std::optional<std::string> reason = WhyUnreadable(path, regular_only)) {
    error = *reason;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = "reading it failed";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace sandbox::cli
