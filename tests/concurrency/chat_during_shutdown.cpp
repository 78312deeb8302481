// Chat delivered on a second thread while the plugin shuts down, as a host whose chat thread is
// not the one that unloads plugins may do. The host's copy of the chat callback is called on
// through the unload and after it, and destroyed only after it: a command that is running when
// the shutdown begins finishes before the plugin's code goes, and later calls do nothing. A
// plain program rather than a test framework's, so that the Windows build runs it under wine as
// the Linux builds do (also under ThreadSanitizer). Exit status 0 when every cycle held.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "platform/dynamic_library.hpp"
#include "sandbox/host/session.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kCycles = 100;
constexpr const char* kConfig =
    R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "", )"
    R"("AllowAdultImprinting": false, "ImprintCommand": "/imprint"}})";

void WaitForCalls(const std::atomic<long>& calls, long wanted) {
  while (calls.load() < wanted) {
    std::this_thread::yield();
  }
}

// One load: chat runs from before the unload to after it; the callback is destroyed last.
bool ChatThroughUnload(sandbox::Session& session, AShooterPlayerController* controller, int cycle) {
  if (!session.Load(sandbox::ExecutableDirectory() /
                    cradlebond::platform::LibraryFileName("Cradlebond"))) {
    std::fprintf(stderr, "cycle %d: the plugin did not load\n", cycle);
    return false;
  }
  const sandbox::CommandRegistry::Entry* entry = session.Commands().First();
  if (entry == nullptr) {
    std::fprintf(stderr, "cycle %d: no chat command registered\n", cycle);
    return false;
  }
  ArkApi::ChatCommandCallback callback = entry->callback;  // the host's own copy
  std::atomic<long> calls{0};
  std::atomic<bool> done{false};
  std::thread chat([&] {
    FString message("/imprint");
    while (!done.load()) {
      callback(controller, &message, EChatSendMode::Type{});
      calls.fetch_add(1);
    }
  });
  WaitForCalls(calls, cycle % 7);  // the unload lands before, inside or between commands
  session.Unload(true);
  WaitForCalls(calls, calls.load() + 3);  // calls into a closed load
  done.store(true);
  chat.join();
  callback = nullptr;
  return true;
}

int Run(const fs::path& server) {
  sandbox::Session session(
      {.server_dir = server, .permissions_library = {}, .trace = false, .note = {}});
  if (!session.WriteConfig(kConfig)) {
    std::fprintf(stderr, "cannot write the configuration file\n");
    return 1;
  }
  sandbox::Creature& pup = session.GetWorld().AddCreature("pup", {.team = 1, .baby = true});
  sandbox::Player& alice = session.GetWorld().AddPlayer("alice", {.id = 1, .team = 1});
  alice.aim = &pup;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    if (!ChatThroughUnload(session, &alice.Controller(), cycle)) {
      return 1;
    }
  }
  if (pup.imprinting_quality != 1.0F) {
    std::fprintf(stderr, "no command imprinted the creature\n");
    return 1;
  }
  if (session.OutstandingBlocks() != 0) {
    std::fprintf(stderr, "%zu blocks of the game allocator left\n", session.OutstandingBlocks());
    return 1;
  }
  std::printf("%d unloads with chat on another thread: every one ended, nothing left\n", kCycles);
  return 0;
}

}  // namespace

int main() {
  const fs::path server =
      fs::temp_directory_path() / ("cradlebond-chat-" + std::to_string(std::random_device{}()));
  fs::create_directories(server);
  const int status = Run(server);
  std::error_code ignored;
  fs::remove_all(server, ignored);
  return status;
}
