#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Opening a file that was judged a moment ago: what lies at its path may have been replaced
// since, by a FIFO whose opening waits for a writer or by another file.
namespace sandbox::platform {

// Which file a path led to: the device and the file's number on it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct ClosesFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<std::FILE, ClosesFile>;

// The regular file at `path`, opened for reading in binary; nothing, with the reason in
// `error`, when something else lies there. Opening never waits: a FIFO is opened without
// blocking and closed unread. With `expected`, a file other than that one is refused too.
OpenedFile OpenRegularFile(const std::filesystem::path& path, std::string& error,
                           const std::optional<FileIdentity>& expected = std::nullopt);

// The identity of an opened file.
std::optional<FileIdentity> IdentityOf(std::FILE* file);

// The identity of the regular file at `path`, opened as OpenRegularFile opens it.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

}  // namespace sandbox::platform
