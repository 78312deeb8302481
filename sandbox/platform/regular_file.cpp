/*
 * Opens a path as a C stream only if it leads to a regular file and, on request, to the same file
 * as before. Type and identity are asked of the open file, not of the path, so a swap of the path
 * after the open cannot alter the answer. A caller takes an identity with IdentityOf and later
 * passes it to OpenRegularFile.
 */
#include "sandbox/platform/regular_file.hpp"

#include <cerrno>
#include <system_error>

#include "platform/read_only_file.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sandbox::platform {
namespace {

constexpr const char* kNotRegular = "it is no longer a regular file";
constexpr const char* kReplaced = "it was replaced by another file while it was checked";

std::string SystemReason(int reason) {
  // A reason of 0 would read as success in a failure message, so it is shown as EIO.
  return std::generic_category().message(reason != 0 ? reason : EIO);
}

// The open never waits (a FIFO's would, for a writer) and judges the handle it opened.
OpenedFile OpenAny(const std::filesystem::path& path, std::string& error) {
  cradlebond::platform::ReadOnlyFile file = cradlebond::platform::ReadOnlyFile::Open(path);
  if (!file.IsOpen()) {
    error = SystemReason(file.Error());
    return nullptr;
  }
  if (file.Type() != cradlebond::platform::FileType::kRegular) {
    error = kNotRegular;
    return nullptr;
  }
  // From here this function must close the handle itself. Ownership moves from handle to
  // descriptor to stream, and a failure closes whichever holds it at that point.
  const std::intptr_t handle = file.Release();
#ifdef _WIN32
  const int descriptor = _open_osfhandle(handle, _O_RDONLY | _O_BINARY);
  if (descriptor == -1) {
    error = SystemReason(errno);
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    return nullptr;
  }
  OpenedFile opened(_fdopen(descriptor, "rb"));
  if (!opened) {
    error = SystemReason(errno);
    _close(descriptor);
  }
#else
  const int descriptor = static_cast<int>(handle);
  OpenedFile opened(::fdopen(descriptor, "rb"));
  if (!opened) {
    error = SystemReason(errno);
    ::close(descriptor);
  }
#endif
  return opened;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(std::FILE* file) {
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), &info) ==
      0) {
    return std::nullopt;
  }
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined;
  // halves 1 and 2 give 0x100000002.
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
  // An identity that cannot be read is empty and so differs from the expected one: the file is
  // then refused as replaced.
  if (file && expected && IdentityOf(file.get()) != expected) {
    error = kReplaced;
    return nullptr;
  }
  return file;
}

}  // namespace sandbox::platform
