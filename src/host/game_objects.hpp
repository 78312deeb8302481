#pragma once

#include <cstdint>

#include "host/fstring.hpp"

// Game objects are opaque to the plugin: it reaches their members only by name through the host.
// The hierarchy exists so that a controller converts to the base types that host calls take.
struct UObjectBase {};
struct UObjectBaseUtility : UObjectBase {};
struct UObject : UObjectBaseUtility {};
struct UClass : UObject {};
struct AActor : UObject {};
struct AController : AActor {};
struct APlayerController : AController {};
struct AShooterPlayerController : APlayerController {};
struct APrimalCharacter : AActor {};
struct AShooterCharacter : APrimalCharacter {};
struct APrimalDinoCharacter : APrimalCharacter {};

struct UWorld : UObject {};
// An RCON client's connection; the answer to its request goes out through a game function on it.
struct RCONClientConnection {};

// An RCON client's request as the host hands it to an RCON command: the answer carries its id,
// and its body is the whole command line.
struct RCONPacket {
  std::int32_t Length;
  std::int32_t Id;
  std::int32_t Type;
  FString Body;
};

namespace EChatSendMode {
enum Type : std::int32_t {};
}  // namespace EChatSendMode
