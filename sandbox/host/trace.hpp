#pragma once

#include <nlohmann/json.hpp>

#include "host/fstring.hpp"

// With trace on, every game-member lookup and game function call the plugin makes becomes an
// event. The host's own uses of the same members (building the chat message it hands over, the
// stand-in permissions library building its answer) are not the plugin's and stay out of it.
namespace sandbox {

// While one exists on a thread, nothing that thread looks up or calls is traced.
class UntracedScope {
 public:
  UntracedScope();
  ~UntracedScope();
  UntracedScope(const UntracedScope&) = delete;
  UntracedScope& operator=(const UntracedScope&) = delete;
};

// This thread is inside an UntracedScope: what it looks up is the host's own use, not the plugin's.
[[nodiscard]] bool InsideUntracedScope();

// A session is running with trace on, and this thread is not inside an UntracedScope.
[[nodiscard]] bool TraceWanted();

// `object` is null for a function or static member lookup.
void TraceLookup(const char* name, const void* object);
// The event of a traced call: `fields` holds "args" and whatever else the call reports;
// "object" is added for members.
void EmitCall(const char* name, const void* object, nlohmann::ordered_json fields);
// EmitCall with the fields that `make_fields` gives, made only when the call is traced, so that
// an untraced call builds no JSON.
template <class MakeFields>
void TraceCall(const char* name, const void* object, MakeFields make_fields) {
  if (TraceWanted()) {
    EmitCall(name, object, make_fields());
  }
}

// How an argument appears in a call event: null, a world object's name, an allocator block as
// "block#N", any other pointer as "pointer".
[[nodiscard]] nlohmann::ordered_json PointerJson(const void* pointer);
// The text an FString holds, or null for a null pointer.
[[nodiscard]] nlohmann::ordered_json TextJson(const FString* text);

}  // namespace sandbox
