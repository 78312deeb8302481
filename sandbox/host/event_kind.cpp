/*
 * Turns event kinds into names and back through one table, whose order is checked at compile time
 * so that a lookup by kind is a plain index.
 */
#include "sandbox/host/event_kind.hpp"

#include <array>
#include <utility>

namespace sandbox {
namespace {

constexpr std::array<std::pair<EventKind, std::string_view>, 18> kNames{{
    {EventKind::kLoad, "load"},
    {EventKind::kUnload, "unload"},
    {EventKind::kChat, "chat"},
    {EventKind::kCommand, "command"},
    {EventKind::kNotification, "notification"},
    {EventKind::kImprint, "imprint"},
    {EventKind::kPermissions, "permissions"},
    {EventKind::kLog, "log"},
    {EventKind::kExpect, "expect"},
    {EventKind::kLookup, "lookup"},
    {EventKind::kCall, "call"},
    {EventKind::kShutdown, "shutdown"},
    {EventKind::kEcho, "echo"},
    {EventKind::kTaskError, "task-error"},
    {EventKind::kCallbackError, "callback-error"},
    {EventKind::kConsole, "console"},
    {EventKind::kRcon, "rcon"},
    {EventKind::kChatDropped, "chat-dropped"},
}};

// The table is in the enum's order, so a kind is its own index.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // Rows missing from the end would be zero-filled, with kind 0 at a later index, and so fail
    // here too.
    if (static_cast<std::size_t>(kNames[i].first) != i) {
      return false;
    }
  }
  return true;
}
static_assert(InEnumOrder());
// kChatDropped is 17 and the table has 18 rows. A kind added after it must take its place in this
// line, or its missing row goes unnoticed.
static_assert(static_cast<std::size_t>(EventKind::kChatDropped) + 1 == kNames.size());

}  // namespace

std::string_view EventKindName(EventKind kind) {
  // The index is not checked, so the kind must be one of the enumerators.
  return kNames[static_cast<std::size_t>(kind)].second;
}

std::optional<EventKind> EventKindNamed(std::string_view name) {
  for (const auto& [kind, kind_name] : kNames) {
    if (kind_name == name) {
      return kind;
    }
  }
  return std::nullopt;
}

}  // namespace sandbox
