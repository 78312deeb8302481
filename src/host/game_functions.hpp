#pragma once

#include <cstdint>

#include "host/fmemory.hpp"
#include "host/fstring.hpp"
#include "host/game_members.hpp"
#include "host/game_objects.hpp"
#include "host/linear_color.hpp"

struct UActorComponent;
struct FHitResult;
struct UTexture2D;
struct USoundBase;

// The game functions the plugin calls (the allocator's are in fmemory.hpp), by qualified name and
// type. Member functions take their object first. The game's own definitions are the host's; these
// types are what plugin and game agree on.
namespace cradlebond::game {

inline constexpr NamedFunction<AShooterCharacter*(AShooterPlayerController*)> kGetPlayerCharacter{
    "AShooterPlayerController.GetPlayerCharacter"};
inline constexpr NamedFunction<AActor*(
    APrimalCharacter* character, std::int32_t channel, UActorComponent** hit_component,
    float max_distance, float check_radius, std::int32_t* hit_body_index, FHitResult* hit_result,
    bool force_camera_location, bool force_update, bool force_actor_location)>
    kGetAimedActor{"APrimalCharacter.GetAimedActor"};
inline constexpr NamedFunction<UClass*()> kDinoStaticClass{
    "APrimalDinoCharacter.GetPrivateStaticClass"};
inline constexpr NamedFunction<bool(UObjectBaseUtility* object, UClass* type)> kIsA{
    "UObjectBaseUtility.IsA"};
inline constexpr NamedFunction<void(APrimalDinoCharacter* dino, float quality)>
    kUpdateImprintingQuality{"APrimalDinoCharacter.UpdateImprintingQuality"};
inline constexpr NamedFunction<void(AShooterPlayerController* controller, FString* message,
                                    FLinearColor color, float scale, float display_time,
                                    UTexture2D* icon, USoundBase* sound)>
    kNotify{"AShooterPlayerController.ClientServerSOTFNotificationCustom"};
// Sends an RCON client a packet: the id of the request it answers, its type (0, an answer) and
// its text.
inline constexpr NamedFunction<void(RCONClientConnection* connection, std::int32_t id,
                                    std::int32_t type, FString* message)>
    kRconSendMessage{"RCONClientConnection.SendMessageW"};

inline constexpr NamedField<void*> kPlayerStateField{"AController.PlayerState"};
inline constexpr NamedField<std::int32_t> kTargetingTeamField{"AActor.TargetingTeam"};
inline constexpr NamedBitField kIsBabyBitField{"APrimalDinoCharacter.bIsBaby"};
// The names an imprint's record gives: the player's as the game shows it, of the player state;
// the name a tribe gave its creature, empty until one is given; the creature's kind ("Rex").
inline constexpr NamedField<FString> kPlayerNameField{"APlayerState.PlayerName"};
inline constexpr NamedField<FString> kTamedNameField{"APrimalDinoCharacter.TamedName"};
inline constexpr NamedField<FString> kDescriptiveNameField{"APrimalCharacter.DescriptiveName"};

// Asks the host for every game member the plugin looks up, the allocator's included, and makes
// their kept names (LookupName). A load does this first, on the loading thread: every insert the
// host makes for a name it does not hold happens there, before any thread of the load exists;
// and the names are made before the library entry has finished attaching, so they are released
// only after it has ended the load, when no command that needs them can still be running.
inline void AskEveryGameMember() {
  AskEvery<kMalloc, kRealloc, kFree, kGetPlayerCharacter, kGetAimedActor, kDinoStaticClass, kIsA,
           kUpdateImprintingQuality, kNotify, kRconSendMessage, kPlayerStateField,
           kTargetingTeamField, kIsBabyBitField, kPlayerNameField, kTamedNameField,
           kDescriptiveNameField>();
}

}  // namespace cradlebond::game
