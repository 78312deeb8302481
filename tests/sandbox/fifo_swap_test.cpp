// What lies at a file's path may change between the look at it and its open. A FIFO put there
// in between makes an ordinary open wait for a writer for good: the plugin's start, check-config
// and the sandbox's own reads would hang. Here a FIFO and a file take turns at the path as fast
// as they can while each of them reads it many times; none may wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/read_config.hpp"
#include "sandbox/check_config/check_config.hpp"
#include "sandbox/common/file_reading.hpp"
#include "sandbox/common/temporary_directory.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kReads = 3000;

// Puts a file and a FIFO at `path` by turns until told to stop. Every FIFO is one node, kept
// under a name of its own, so that a reader caught waiting on it can be let go.
class Swapper {
 public:
  Swapper(const fs::path& folder, fs::path path)
      : path_(std::move(path)), fifo_(folder / "fifo.kept"), staged_(folder / "staged") {
    EXPECT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    thread_ = std::thread([this] { Run(); });
  }
  ~Swapper() {
    stop_ = true;
    thread_.join();
  }
  Swapper(const Swapper&) = delete;
  Swapper& operator=(const Swapper&) = delete;

  // Lets go of every reader that waits for a writer of the FIFO.
  void ReleaseWaiters() const {
    const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
      ::close(writer);
    }
  }

 private:
  void Run() {
    std::error_code ignored;
    while (!stop_) {
      std::ofstream(staged_, std::ios::binary) << R"({"General": {"ImprintCommand": "/x"}})";
      fs::rename(staged_, path_, ignored);
      fs::create_hard_link(fifo_, staged_, ignored);
      fs::rename(staged_, path_, ignored);
    }
  }

  fs::path path_;
  fs::path fifo_;
  fs::path staged_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Reader {
  const char* name;
  std::function<void(const fs::path&)> read;
};

TEST(FifoSwappedIn, NoReaderWaitsOnIt) {
  const std::vector<Reader> readers = {
      {"the plugin's reader",
       [](const fs::path& path) {
         cradlebond::Settings settings;
         nlohmann::json document;
         try {
           cradlebond::ReadConfigFrom(path.string(), settings, document);
         } catch (const std::exception&) {  // a file caught half written
         }
       }},
      {"check-config",
       [](const fs::path& path) {
         std::ostringstream out;
         sandbox::check_config::CheckConfig(path.string(), false, out);
       }},
      {"the sandbox's file reading",
       [](const fs::path& path) {
         std::string error;
         sandbox::ReadFileBytes(path, error);
       }},
      {"the sandbox's look at a file", [](const fs::path& path) { sandbox::WhyUnreadable(path); }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.name);
    const sandbox::TemporaryDirectory folder;
    const fs::path path = folder.Path() / "config.json";
    Swapper swapper(folder.Path(), path);
    std::future<void> reads = std::async(std::launch::async, [&] {
      for (int i = 0; i < kReads; ++i) {
        reader.read(path);
      }
    });
    if (reads.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "a read waits on the FIFO";
      while (reads.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        swapper.ReleaseWaiters();
      }
    }
  }
}

}  // namespace
