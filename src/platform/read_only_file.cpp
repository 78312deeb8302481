/*
 * Opens a path for reading, tells from the resulting handle what was opened, and reads its bytes,
 * on Windows and POSIX systems alike. Each Open takes a handle and an errno value from OpenHandle,
 * then, if that worked, asks TypeOf about the handle. The handle is kept as an integer, with -1
 * for none on either system, and its one owner closes it. Read and ReadAtMost do not look at the
 * type themselves, so a caller checks IsOpen and Type before reading. A failed read replaces the
 * stored error.
 */
#include "platform/read_only_file.hpp"

#include <cerrno>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include "platform/host_folder.hpp"
// MAX_PATH counts the terminating null, so the longest text is one character shorter: 259 for 260.
static_assert(cradlebond::platform::kLongestHostFolder == MAX_PATH - 1);
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cradlebond::platform {
namespace {

#ifdef _WIN32

// The C library's numbers for the system's reasons, so that a record says the same on both.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    default:
      // Never 0, so an unlisted reason still counts as a failure.
      return EIO;
  }
}

FileType TypeOf(HANDLE handle) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info{};
      // Only a confirmed directory attribute makes a folder; if the query fails, a disk handle
      // counts as regular.
      if (GetFileInformationByHandle(handle, &info) != 0 &&
          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileType::kFolder;
      }
      return FileType::kRegular;
    }
    case FILE_TYPE_PIPE:
      return FileType::kFifo;
    case FILE_TYPE_CHAR:
      return FileType::kDevice;
    default:
      return FileType::kOther;
  }
}

// Opening a named pipe never waits for its server (a busy one answers ERROR_PIPE_BUSY); a
// folder opens (for its type) only with backup semantics, which a file's open ignores.
template <class Char, class CreateFile>
std::pair<std::intptr_t, int> OpenHandle(const Char* path, CreateFile create_file) {
  // The share flags let others write, rename or delete the file while it is open here, and
  // OPEN_EXISTING never creates one.
  HANDLE handle =
      create_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {-1, ErrnoOf(GetLastError())};
  }
  return {reinterpret_cast<std::intptr_t>(handle), 0};
}

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

#else

FileType TypeOf(int descriptor) {
  struct stat status {};
  // With no status to judge by, the answer is kOther, so the handle is not taken for a regular
  // file.
  if (::fstat(descriptor, &status) != 0) {
    return FileType::kOther;
  }
  if (S_ISREG(status.st_mode)) {
    return FileType::kRegular;
  }
  if (S_ISDIR(status.st_mode)) {
    return FileType::kFolder;
  }
  if (S_ISFIFO(status.st_mode)) {
    return FileType::kFifo;
  }
  if (S_ISSOCK(status.st_mode)) {
    return FileType::kSocket;
  }
  return S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? FileType::kDevice : FileType::kOther;
}

std::pair<std::intptr_t, int> OpenHandle(const char* path) {
  // O_NONBLOCK: a FIFO's open returns at once instead of waiting for a writer. O_NOCTTY: a
  // terminal named here never becomes the process's.
  const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    return {-1, errno};
  }
  return {descriptor, 0};
}

#endif

// Accepts -1, which is also INVALID_HANDLE_VALUE as an integer, so objects that failed to open,
// were moved from or were released can be destroyed without a system call.
void Close(std::intptr_t handle) {
  if (handle == -1) {
    return;
  }
#ifdef _WIN32
  CloseHandle(HandleOf(handle));
#else
  ::close(static_cast<int>(handle));
#endif
}

}  // namespace

ReadOnlyFile ReadOnlyFile::Open(const std::string& path) {
  ReadOnlyFile file;
#ifdef _WIN32
  std::tie(file.handle_, file.error_) = OpenHandle(path.c_str(), CreateFileA);
#else
  std::tie(file.handle_, file.error_) = OpenHandle(path.c_str());
#endif
  if (file.IsOpen()) {
#ifdef _WIN32
    file.type_ = TypeOf(HandleOf(file.handle_));
#else
    file.type_ = TypeOf(static_cast<int>(file.handle_));
    if (file.type_ == FileType::kRegular) {
      // A regular file's reads never wait anyway; the flag was for the open.
      const int descriptor = static_cast<int>(file.handle_);
      ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    }
#endif
  }
  return file;
}

ReadOnlyFile ReadOnlyFile::Open(const std::filesystem::path& path) {
#ifdef _WIN32
  ReadOnlyFile file;
  std::tie(file.handle_, file.error_) = OpenHandle(path.c_str(), CreateFileW);
  if (file.IsOpen()) {
    file.type_ = TypeOf(HandleOf(file.handle_));
  }
  return file;
#else
  return Open(path.native());
#endif
}

// The source gives up its handle, or both destructors would close the same one; it keeps its error
// and type.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), error_(other.error_), type_(other.type_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  // Without this test, a self-move would close the handle and then keep its stale number.
  if (this != &other) {
    Close(handle_);
    handle_ = std::exchange(other.handle_, -1);
    error_ = other.error_;
    type_ = other.type_;
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() { Close(handle_); }

bool ReadOnlyFile::IsOpen() const { return handle_ != -1; }

std::optional<std::size_t> ReadOnlyFile::Read(char* into, std::size_t size) {
#ifdef _WIN32
  DWORD got = 0;
  // ReadFile takes a 32-bit count, so a request for 5 GiB asks for 4294967295 bytes; the caller
  // sees a short read and may ask again.
  const DWORD asked = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  if (ReadFile(HandleOf(handle_), into, asked, &got, nullptr) == 0) {
    error_ = ErrnoOf(GetLastError());
    return std::nullopt;
  }
  return got;
#else
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), into, size);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    // A signal that interrupts the read before any byte arrives is no failure: the loop asks
    // again.
    if (errno != EINTR) {
      error_ = errno;
      return std::nullopt;
    }
  }
#endif
}

std::intptr_t ReadOnlyFile::Release() { return std::exchange(handle_, -1); }

std::optional<std::string> ReadAtMost(ReadOnlyFile& file, std::size_t limit) {
  // The extra byte tells a full file from one that is too large. With a limit of 4, a 4-byte file
  // leaves room in the 5-byte buffer, and the next read returns 0; a 5-byte file fills it and is
  // refused. The whole buffer is allocated up front, so the limit, not the file's size, sets the
  // memory used.
  std::string bytes(limit + 1, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const std::optional<std::size_t> got = file.Read(bytes.data() + filled, bytes.size() - filled);
    if (!got) {
      return std::nullopt;
    }
    if (*got == 0) {
      bytes.resize(filled);
      return bytes;
    }
    // A read may return fewer bytes than asked, so the next one continues where it stopped; only a
    // count of 0 means the end.
    filled += *got;
  }
  return std::nullopt;
}

}  // namespace cradlebond::platform
