/*
 * Turns lookups and calls into events on the running session while TraceWanted allows it. A
 * per-thread depth, raised and lowered by UntracedScope, silences the host's own use on that
 * thread alone. PointerJson and TextJson make the JSON values that stand for arguments.
 */
#include "sandbox/host/trace.hpp"

#include <string>

#include "sandbox/host/allocator.hpp"
#include "sandbox/host/fstring_text.hpp"
#include "sandbox/host/session.hpp"

namespace sandbox {
namespace {

// A count rather than a flag, so that leaving an inner scope does not end the outer one.
thread_local int untraced_depth = 0;

}  // namespace

UntracedScope::UntracedScope() { ++untraced_depth; }
UntracedScope::~UntracedScope() { --untraced_depth; }

bool InsideUntracedScope() { return untraced_depth > 0; }

bool TraceWanted() {
  const Session* session = Session::Current();
  return session != nullptr && session->Tracing() && session->Recording() && untraced_depth == 0;
}

void TraceLookup(const char* name, const void* object) {
  if (!TraceWanted()) {
    return;
  }
  nlohmann::ordered_json fields = {{"name", name}};
  if (object != nullptr) {
    fields["object"] = PointerJson(object);
  }
  Session::Current()->Emit(EventKind::kLookup, std::move(fields));
}

// Needs a running session and does not check for one; TraceCall does so through TraceWanted. A key
// in `fields` equal to "name" or "object" would replace the value set here.
void EmitCall(const char* name, const void* object, nlohmann::ordered_json fields) {
  nlohmann::ordered_json event = {{"name", name}};
  if (object != nullptr) {
    event["object"] = PointerJson(object);
  }
  for (auto& [key, value] : fields.items()) {
    event[key] = std::move(value);
  }
  Session::Current()->Emit(EventKind::kCall, std::move(event));
}

nlohmann::ordered_json PointerJson(const void* pointer) {
  if (pointer == nullptr) {
    return nullptr;
  }
  if (Session* session = Session::Current()) {
    if (std::optional<std::string> name = session->GetWorld().Describe(pointer)) {
      return *name;
    }
  }
  if (std::optional<std::uint64_t> id = GameAllocator::Instance().BlockId(pointer)) {
    return "block#" + std::to_string(*id);
  }
  return "pointer";
}

nlohmann::ordered_json TextJson(const FString* text) {
  if (text == nullptr) {
    return nullptr;
  }
  return FStringToUtf8(*text);
}

}  // namespace sandbox
