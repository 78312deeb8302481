#pragma once

#include <cstdint>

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

// Named by the host's other command callbacks, which the plugin does not use.
struct UWorld;
struct RCONClientConnection;
struct RCONPacket;

namespace EChatSendMode {
enum Type : std::int32_t {};
}  // namespace EChatSendMode
