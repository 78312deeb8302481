// The game's functions as the sandbox defines them, with exactly the types that plugin and game
// agree on. Each reports itself to the trace before it acts.
#include "sandbox/host/game_function_table.hpp"

#include <array>
#include <string>

#include "host/fmemory.hpp"
#include "host/game_functions.hpp"
#include "sandbox/host/allocator.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/event_log.hpp"
#include "sandbox/host/fstring_text.hpp"
#include "sandbox/host/running_session.hpp"
#include "sandbox/host/trace.hpp"

namespace sandbox {
namespace {

using nlohmann::ordered_json;

// Only the plugin's calls may be refused (Session::SetMallocRefusals): the host's own are made
// inside an UntracedScope.
bool Refused() {
  Session* session = Session::Current();
  // TakeMallocRefusal is asked last, so a call of the host's own never reaches it and cannot use
  // up a refusal meant for the plugin.
  return session != nullptr && !InsideUntracedScope() && session->TakeMallocRefusal();
}

void* Malloc(std::uint64_t bytes, std::uint32_t alignment) {
  void* block = Refused() ? nullptr : GameAllocator::Instance().Allocate(bytes, alignment);
  // Traced after the allocation, since the trace includes the block; a refused call is traced as
  // well, with null as its result.
  TraceCall(cradlebond::game::kMalloc.name, nullptr, [&] {
    return ordered_json{{"args", {bytes, alignment}}, {"result", PointerJson(block)}};
  });
  return block;
}

void* Realloc(void* block, std::uint64_t bytes) {
  // The block is named before the resize, while it is still the block that was passed.
  const bool traced = TraceWanted();
  // The wish for a trace is read once, so that the arguments built here and the emit below agree;
  // an untraced call builds no arguments.
  ordered_json args = traced ? ordered_json{PointerJson(block), bytes} : ordered_json();
  // Refused is not asked here, so refusals set for Malloc leave resizing alone.
  void* moved = GameAllocator::Instance().Resize(block, bytes);
  if (traced) {
    EmitCall(cradlebond::game::kRealloc.name, nullptr,
             {{"args", std::move(args)}, {"result", PointerJson(moved)}});
  }
  return moved;
}

void Free(void* block) {
  // Traced before the release, while the pointer still names a live block.
  TraceCall(cradlebond::game::kFree.name, nullptr, [&] {
    return ordered_json{{"args", {PointerJson(block)}}};
  });
  GameAllocator::Instance().Release(block);
}

AShooterCharacter* GetPlayerCharacter(AShooterPlayerController* controller) {
  const char* name = cradlebond::game::kGetPlayerCharacter.name;
  // The guard comes before the trace, so a call it throws on never reaches TraceCall.
  Player& player = GuardedOwner(controller, PlayerGuard::kAlive, name);
  TraceCall(name, controller, [] { return ordered_json{{"args", ordered_json::array()}}; });
  // A player who passes the guard may still have no character, and the plugin then gets null.
  return player.has_character ? &player.Character() : nullptr;
}

// Nothing is searched for: the answer is the aim stored with the player, whatever channel,
// distance or radius is passed. The two hit pointers and the body index pointer are only traced,
// never written, so their targets keep the values they had.
AActor* GetAimedActor(APrimalCharacter* character, std::int32_t channel,
                      UActorComponent** hit_component, float max_distance, float check_radius,
                      std::int32_t* hit_body_index, FHitResult* hit_result,
                      bool force_camera_location, bool force_update, bool force_actor_location) {
  const char* name = cradlebond::game::kGetAimedActor.name;
  const ObjectRef ref = ResolveObject(character, name);
  // PluginBug does not return, so below this check ref.player is the player whose character this
  // is.
  if (ref.kind != ObjectKind::kCharacter) {
    PluginBug(std::string(name) + " was called on " +
              *RunningSession(name).GetWorld().Describe(character) + ", which is not a character");
  }
  // Called for its check alone. The guard takes a controller, so the character's owner is reached
  // through ref.player.
  GuardedOwner(&ref.player->Controller(), PlayerGuard::kAlive, name);
  TraceCall(name, character, [&] {
    return ordered_json{
        {"args",
         {channel, PointerJson(hit_component), FloatJson(max_distance), FloatJson(check_radius),
          PointerJson(hit_body_index), PointerJson(hit_result), force_camera_location, force_update,
          force_actor_location}}};
  });
  return ref.player->aim;
}

UClass* DinoStaticClass() {
  const char* name = cradlebond::game::kDinoStaticClass.name;
  Session& session = RunningSession(name);
  TraceCall(name, nullptr, [] { return ordered_json{{"args", ordered_json::array()}}; });
  return session.GetWorld().CreatureClass();
}

bool IsA(UObjectBaseUtility* object, UClass* type) {
  const char* name = cradlebond::game::kIsA.name;
  const ObjectRef ref = ResolveObject(object, name);
  const ObjectRef type_ref = ResolveObject(type, name);
  // The creature class is the only class accepted, so the answer further down needs just the
  // object's kind: true for a creature, false for a controller or a character.
  if (type_ref.kind != ObjectKind::kCreatureClass) {
    PluginBug(std::string(name) + " was given a class argument that is no class");
  }
  TraceCall(name, object, [&] { return ordered_json{{"args", {PointerJson(type)}}}; });
  return ref.kind == ObjectKind::kCreature;
}

void UpdateImprintingQuality(APrimalDinoCharacter* dino, float quality) {
  const char* name = cradlebond::game::kUpdateImprintingQuality.name;
  const ObjectRef ref = ResolveObject(dino, name);
  if (ref.kind != ObjectKind::kCreature) {
    PluginBug(std::string(name) + " was called on " +
              *RunningSession(name).GetWorld().Describe(dino) + ", which is not a creature");
  }
  TraceCall(name, dino, [&] { return ordered_json{{"args", {FloatJson(quality)}}}; });
  // The quality is stored as given, without a clamp: 1.5 stays 1.5. It is stored whether or not
  // the session is recording; only the imprint event depends on that.
  ref.creature->imprinting_quality = quality;
  Session& session = RunningSession(name);
  if (session.Recording()) {
    session.Emit(EventKind::kImprint,
                 {{"dino", ref.creature->name}, {"quality", FloatJson(quality)}});
  }
}

void Notify(AShooterPlayerController* controller, FString* message, FLinearColor color, float scale,
            float display_time, UTexture2D* icon, USoundBase* sound) {
  const char* name = cradlebond::game::kNotify.name;
  // No PlayerGuard is passed here, unlike in GetPlayerCharacter, as a notification needs the
  // controller and not a living character.
  Player& player = ControllerOwner(controller, name);
  TraceCall(name, controller, [&] {
    return ordered_json{
        {"args",
         {TextJson(message),
          {FloatJson(color.R), FloatJson(color.G), FloatJson(color.B), FloatJson(color.A)},
          FloatJson(scale),
          FloatJson(display_time),
          PointerJson(icon),
          PointerJson(sound)}}};
  });
  Session& session = RunningSession(name);
  if (session.Recording()) {
    // The text is copied as UTF-8, so the record does not depend on the plugin's FString
    // afterwards; a null message is recorded as empty text. Icon and sound appear only in the
    // trace.
    session.RecordNotification(
        Notification{player.Name(), message == nullptr ? std::string() : FStringToUtf8(*message),
                     color, scale, display_time});
  }
  // The hook runs even when nothing is recorded, and after the record is made, so it can already
  // find this notification there.
  session.RunNotificationHook();
}

void RconSendMessage(RCONClientConnection* connection, std::int32_t id, std::int32_t type,
                     FString* message) {
  const char* name = cradlebond::game::kRconSendMessage.name;
  Session& session = RunningSession(name);
  TraceCall(name, nullptr, [&] { return ordered_json{{"args", {id, type, TextJson(message)}}}; });
  // Unlike in Notify, a null text ends the run. The check stands after the trace, so that the call
  // is reported first, and before the dereference below.
  if (message == nullptr) {
    PluginBug(std::string(name) + " was given a null text");
  }
  session.RecordRconReply(connection, id, type, FStringToUtf8(*message));
}

struct NamedAddress {
  std::string_view name;
  void* address;
};

// Binding through the declared NamedFunction makes the compiler check each definition's type.
template <class Function>
NamedAddress Bind(cradlebond::game::NamedFunction<Function> declared, Function* definition) {
  // The function's type is lost here. Whoever gets the address must cast it back to the type its
  // NamedFunction declares, since calling through another type is undefined.
  return {declared.name, reinterpret_cast<void*>(definition)};
}

const auto& GameFunctionTable() {
  // The array takes its length from the rows, so a new game function needs only its definition and
  // one row here. The table is built on first use and shared by both lookups below.
  static const std::array table = {
      Bind(cradlebond::game::kMalloc, &Malloc),
      Bind(cradlebond::game::kRealloc, &Realloc),
      Bind(cradlebond::game::kFree, &Free),
      Bind(cradlebond::game::kGetPlayerCharacter, &GetPlayerCharacter),
      Bind(cradlebond::game::kGetAimedActor, &GetAimedActor),
      Bind(cradlebond::game::kDinoStaticClass, &DinoStaticClass),
      Bind(cradlebond::game::kIsA, &IsA),
      Bind(cradlebond::game::kUpdateImprintingQuality, &UpdateImprintingQuality),
      Bind(cradlebond::game::kNotify, &Notify),
      Bind(cradlebond::game::kRconSendMessage, &RconSendMessage),
  };
  return table;
}

}  // namespace

void* FindGameFunction(std::string_view name) {
  for (const NamedAddress& entry : GameFunctionTable()) {
    if (entry.name == name) {
      return entry.address;
    }
  }
  // GetAddress in game_members.cpp takes null as a miss: it records the name and returns the
  // faulting page.
  return nullptr;
}

// GameMemberNames starts from this list and appends the fields, so a function bound in the table
// shows up there by itself.
std::vector<std::string> GameFunctionNames() {
  std::vector<std::string> names;
  for (const NamedAddress& entry : GameFunctionTable()) {
    names.emplace_back(entry.name);
  }
  return names;
}

}  // namespace sandbox
