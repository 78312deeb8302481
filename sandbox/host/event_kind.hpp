#pragma once

#include <optional>
#include <string_view>

namespace sandbox {

// What happened. Each kind's name is the "event" member of its JSON form, which scripts,
// the JSON lines and the transcript all read.
enum class EventKind {
  kLoad,
  kUnload,
  kChat,
  kCommand,
  kNotification,
  kImprint,
  kPermissions,
  kLog,
  kExpect,
  kLookup,
  kCall,
  kShutdown,
  kEcho,
  kTaskError,
  kCallbackError,
  kConsole,
  kRcon,
  kChatDropped,
};

std::string_view EventKindName(EventKind kind);
// The kind a name stands for; none for a name no event has.
std::optional<EventKind> EventKindNamed(std::string_view name);

}  // namespace sandbox
