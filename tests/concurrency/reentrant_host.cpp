// A host that calls back into the plugin from inside the plugin's own call, on the same thread:
// it unloads the plugin from inside its chat command, or hands the command another message while
// an unload on another thread waits for the first. Neither may hang: the first would wait for
// its own hold of the load lock, the second (with a writer-preferring lock, as Windows' is)
// for a writer that waits for the first. The first runs against a stand-in plugin in this
// program, since the real one would be unmapped under its own command; the second against the
// real plugin too. A plain program, so that the Windows build runs it under wine and the
// sanitizer builds run it as well. Exit status 0 when every case held.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/dynamic_library.hpp"
#include "real_plugin_host.hpp"
#include "resident/resident_interface.hpp"
#include "sandbox/host/session.hpp"
#include "tribe_world.hpp"

namespace {

constexpr auto kNested = static_cast<std::uint32_t>(cradlebond::resident::Reentry::kNestedCall);
constexpr auto kEndInside =
    static_cast<std::uint32_t>(cradlebond::resident::Reentry::kEndInsideCall);

bool Check(bool held, const char* what) {
  if (!held) {
    std::fprintf(stderr, "failed: %s\n", what);
  }
  return held;
}

const cradlebond::resident::Interface* BindResident() {
  std::string error;
  const cradlebond::platform::LibraryHandle library = cradlebond::platform::OpenLibrary(
      sandbox::ExecutableDirectory() / cradlebond::platform::LibraryFileName("CradlebondResident"),
      error);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot bind the resident library: %s\n", error.c_str());
    return nullptr;
  }
  const auto get = reinterpret_cast<const cradlebond::resident::Interface* (*)()>(
      cradlebond::platform::FindSymbol(library, "CradlebondResidentInterface"));
  const cradlebond::resident::Interface* bound = get == nullptr ? nullptr : get();
  if (bound == nullptr || bound->version != cradlebond::resident::kInterfaceVersion) {
    std::fprintf(stderr, "the resident library is of another interface\n");
    return nullptr;
  }
  return bound;
}

// The stand-in plugin's state: its commands are plain functions, as the plugin's are.
struct StandIn {
  const cradlebond::resident::Interface* resident = nullptr;
  ArkApi::ChatCommandCallback callback;  // the host's copy
  std::atomic<int> entries{0};
  std::atomic<bool> inside{false};
};
StandIn stand_in;
thread_local int depth = 0;

void Call(const ArkApi::ChatCommandCallback& callback) {
  callback(nullptr, nullptr, EChatSendMode::Type{});
}

// Ends its own load, as a host's unload from inside the command does, then is handed another
// message from there.
void EndingCommand(AShooterPlayerController* /*controller*/, FString* /*message*/,
                   EChatSendMode::Type /*mode*/) {
  stand_in.entries.fetch_add(1);
  if (++depth == 1) {
    stand_in.resident->end_load(false);
    Call(stand_in.callback);
  }
  --depth;
}

bool UnloadInsideTheCommand(const cradlebond::resident::Interface& resident) {
  stand_in.resident = &resident;
  resident.begin_load();
  resident.make_chat_callback(&EndingCommand, &stand_in.callback);
  Call(stand_in.callback);
  bool held = Check(stand_in.entries.load() == 1, "the call after the end entered the plugin");
  held &= Check(resident.take_reentries() == kEndInside, "the end inside was not noted alone");
  held &= Check(resident.take_reentries() == 0, "a reentry was handed out twice");
  // The hold that the end gave up is not released twice: the lock works as before, for the next
  // load and against another thread.
  resident.begin_load();
  ArkApi::ChatCommandCallback next;
  resident.make_chat_callback(&EndingCommand, &next);
  std::thread([&] { Call(stand_in.callback); }).join();
  held &= Check(stand_in.entries.load() == 1, "a callback of the ended load entered");
  std::thread([&] {
    ++depth;  // so that this one only counts
    Call(next);
  }).join();
  resident.end_load(false);
  held &= Check(stand_in.entries.load() == 2, "the next load's callback did not enter");
  held &= Check(resident.take_reentries() == 0, "a plain load noted a reentry");
  return held;
}

// While the first message holds the load, the host hands over more from inside it, until one
// finds the load ended: the end on the other thread has begun, and waits for this one.
void HoldingCommand(AShooterPlayerController* /*controller*/, FString* /*message*/,
                    EChatSendMode::Type /*mode*/) {
  stand_in.entries.fetch_add(1);
  if (++depth == 1) {
    stand_in.inside.store(true);
    int before = 0;
    do {
      before = stand_in.entries.load();
      Call(stand_in.callback);
    } while (stand_in.entries.load() != before);
    // More of them, now that the writer is waiting or about to.
    for (int more = 0; more < 100; ++more) {
      Call(stand_in.callback);
    }
  }
  --depth;
}

bool NestedCommandWhileAnEndWaits(const cradlebond::resident::Interface& resident) {
  stand_in.entries.store(0);
  stand_in.inside.store(false);
  resident.begin_load();
  resident.make_chat_callback(&HoldingCommand, &stand_in.callback);
  std::thread chat([] { Call(stand_in.callback); });
  while (!stand_in.inside.load()) {
    std::this_thread::yield();
  }
  resident.end_load(false);
  chat.join();
  return Check((resident.take_reentries() & kNested) != 0, "the nested call was not noted");
}

// The real plugin: its command's notification calls the command again while an unload on this
// thread waits for it. The plugin warns once, and the unload ends.
int NestWhileUnloading(RealPluginHost& host, sandbox::Player& player) {
  const ArkApi::ChatCommandCallback callback = host->Commands().First()->callback;
  FString message("/imprint");
  std::atomic<bool> inside{false};
  std::atomic<int> notifications{0};
  host->SetNotificationHook([&] {
    notifications.fetch_add(1);
    if (++depth == 1) {
      inside.store(true);
      int before = 0;
      do {
        before = notifications.load();
        callback(&player.Controller(), &message, EChatSendMode::Type{});
      } while (notifications.load() != before);
    }
    --depth;
  });
  std::thread chat([&] { callback(&player.Controller(), &message, EChatSendMode::Type{}); });
  while (!inside.load()) {
    std::this_thread::yield();
  }
  host->Unload(true);
  chat.join();
  host->SetNotificationHook(nullptr);
  return notifications.load();
}

bool RealPluginNestedWhileUnloading() {
  RealPluginHost host;
  host.Configure({});
  sandbox::Creature& pup = test_support::AddTribeWorld(host->GetWorld()).pup;
  sandbox::Player& alice = host->GetWorld().AddPlayer("alice", {.id = 1, .team = 1});
  alice.aim = &pup;
  if (!Check(host.Load(), "the plugin did not load")) {
    return false;
  }
  bool held = Check(NestWhileUnloading(host, alice) >= 2, "the nested command never entered");
  held &= Check(host.CountLogs("warning",
                               "called Cradlebond again on a thread that was inside "
                               "Cradlebond already") == 1,
                "the nested call was not warned of exactly once");
  held &= Check(host->OutstandingBlocks() == 0, "blocks of the game allocator are left");
  return held;
}

}  // namespace

int main() {
  const cradlebond::resident::Interface* resident = BindResident();
  if (resident == nullptr) {
    return 1;
  }
  const bool held = UnloadInsideTheCommand(*resident) && NestedCommandWhileAnEndWaits(*resident) &&
                    RealPluginNestedWhileUnloading();
  if (held) {
    std::printf(
        "an unload inside the command and a nested command while an unload waits: both "
        "ended\n");
  }
  return held ? 0 : 1;
}
