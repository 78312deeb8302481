/*
 * Opens a path for reading only if a regular file lies there, and can insist that it is one
 * particular file. OpenAny opens first and then judges the open handle, not the path, so a swap at
 * the path in between cannot change the answer. IdentityOf supplies the device and file number
 * that OpenRegularFile compares.
 */
#include "sandbox/platform/regular_file.hpp"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sandbox::platform {
namespace {

constexpr const char* kNotRegular = "it is no longer a regular file";
constexpr const char* kReplaced = "it was replaced by another file while it was checked";

std::string SystemReason(int reason) {
  // A reason of 0 would read as success, so it is reported as an input/output error.
  return std::generic_category().message(reason != 0 ? reason : EIO);
}

#ifdef _WIN32

// Named pipes and devices have no place among a folder's files here, so a path that names a
// file opens without waiting; the handle's type still tells a disk file from a console.
OpenedFile OpenAny(const std::filesystem::path& path, std::string& error) {
  // Cleared first, so that an older error is not reported as the reason for this failure.
  errno = 0;
  OpenedFile file(_wfopen(path.c_str(), L"rb"));
  if (!file) {
    error = SystemReason(errno);
    return nullptr;
  }
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    error = kNotRegular;
    return nullptr;
  }
  return file;
}

#else

OpenedFile OpenAny(const std::filesystem::path& path, std::string& error) {
  // With O_NONBLOCK a FIFO that has no writer opens at once, and the check below then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = SystemReason(errno);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = kNotRegular;
    ::close(fd);
    return nullptr;
  }
  // Reads of a regular file never wait anyway; the flag only kept the open from waiting.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  OpenedFile file(::fdopen(fd, "rb"));
  if (!file) {
    // The reason is read before close, which may change errno. A failed fdopen leaves the
    // descriptor with us, so it is closed here.
    error = SystemReason(errno);
    ::close(fd);
  }
  return file;
}

#endif

}  // namespace

std::optional<FileIdentity> IdentityOf(std::FILE* file) {
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), &info) ==
      0) {
    return std::nullopt;
  }
  // Joins the two 32-bit halves into one number: high 1 and low 5 give 4294967301.
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow};
#else
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
#endif
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  std::string ignored;
  const OpenedFile file = OpenAny(path, ignored);
  return file ? IdentityOf(file.get()) : std::nullopt;
}

OpenedFile OpenRegularFile(const std::filesystem::path& path, std::string& error,
                           const std::optional<FileIdentity>& expected) {
  OpenedFile file = OpenAny(path, error);
  // An identity that cannot be read is an empty optional, which differs from the expected one, so
  // that file is refused as well. Returning null closes it.
  if (file && expected && IdentityOf(file.get()) != expected) {
    error = kReplaced;
    return nullptr;
  }
  return file;
}

}  // namespace sandbox::platform
