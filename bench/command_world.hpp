#pragma once

#include <cstdint>

#include "bench/bench_host.hpp"
#include "host/fstring.hpp"
#include "host/game_objects.hpp"
#include "host/host_api.hpp"

namespace bench {

// Where a command benchmark's player aims.
enum class Aim { kNothing, kBaby, kAdult, kForeignBaby };

// The real plugin, loaded and past its first refresh, in a world of one player of tribe 1 who is
// in the required group but not in "Admins", a baby and an adult of that tribe, and a baby of
// another tribe. Both groups hold 16 members.
class CommandWorld {
 public:
  // `own_texts`: the file gives every notice a text of its own, of about the default's length and
  // not all ASCII; `log_imprints`: each imprint is logged.
  explicit CommandWorld(bool trace = false, bool own_texts = false, bool log_imprints = false);

  void AimAt(Aim aim);
  // Hands the message to the callback the plugin registered, as the host does for a command.
  void Send(FString& message) const { (*callback_)(controller_, &message, EChatSendMode::Type{}); }

  [[nodiscard]] AShooterPlayerController* Controller() const { return controller_; }
  BenchHost& Host() { return session_; }

 private:
  BenchHost session_;
  AShooterPlayerController* controller_ = nullptr;
  const ArkApi::ChatCommandCallback* callback_ = nullptr;
};

}  // namespace bench
