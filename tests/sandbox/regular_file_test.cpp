// check-config reads a file twice: for the verdict, then to explain it. Whatever took the
// file's place in between is refused without waiting on it.
#include "sandbox/platform/regular_file.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sandbox/common/temporary_directory.hpp"

namespace {

namespace fs = std::filesystem;

struct Swap {
  const char* name;
  void (*replace)(const fs::path& file);
  const char* error;  // empty: the file opens
};

void Keep(const fs::path& /*file*/) {}

// As an editor saves: a new file renamed over the old one.
void Rewrite(const fs::path& file) {
  const fs::path saved = file.string() + ".new";
  std::ofstream(saved, std::ios::binary) << "{\"General\": {}}";
  fs::rename(saved, file);
}

void Remove(const fs::path& file) { fs::remove(file); }

#ifndef _WIN32
// Opening a FIFO for reading waits for a writer; no writer ever comes here.
void Fifo(const fs::path& file) {
  fs::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
}
#endif

TEST(OpenRegularFile, OpensOnlyTheFileFirstJudged) {
  const std::vector<Swap> swaps = {
      {"the same file", Keep, ""},
      {"another file saved in its place", Rewrite, "it was replaced by another file"},
      {"removed", Remove, "No such file or directory"},
#ifndef _WIN32
      {"a FIFO in its place", Fifo, "it is no longer a regular file"},
#endif
  };
  for (const Swap& swap : swaps) {
    SCOPED_TRACE(swap.name);
    const sandbox::TemporaryDirectory folder;
    const fs::path file = folder.Path() / "config.json";
    std::ofstream(file, std::ios::binary) << "{}";
    const std::optional<sandbox::platform::FileIdentity> first =
        sandbox::platform::IdentityOf(file);
    ASSERT_TRUE(first.has_value());
    swap.replace(file);
    std::string error;
    const sandbox::platform::OpenedFile opened =
        sandbox::platform::OpenRegularFile(file, error, first);
    EXPECT_EQ(opened != nullptr, std::string(swap.error).empty()) << error;
    EXPECT_NE(error.find(swap.error), std::string::npos) << error;
  }
}

}  // namespace
