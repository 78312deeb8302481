/*
 * Keeps three lists of commands and one mixed list of other callbacks, each in registration order.
 * Commands are added and removed through shared templates that compare the whole word, while a
 * line is matched by its first word alone. SetCurrentLoad has to run before a plugin registers its
 * commands, because each entry is stamped with the load current at that moment. The destructor
 * passes the callbacks still registered to KeepUntilExit.
 */
#include "sandbox/host/command_registry.hpp"

#include <algorithm>
#include <utility>

#include "sandbox/host/chat_words.hpp"
#include "sandbox/host/fstring_text.hpp"
#include "sandbox/host/kept_until_exit.hpp"

namespace sandbox {
namespace {

bool SameUnits(UnitView left, UnitView right) { return left == right; }

// The first entry whose word is `word` as `same` compares them.
template <class Entries>
auto FindWord(Entries& entries, UnitView word, bool (*same)(UnitView, UnitView)) {
  return std::find_if(entries.begin(), entries.end(),
                      [&](const auto& entry) { return same(entry->word, word); });
}

// The check for duplicates is exact, so "/Hi" and "/hi" can both be stored. A line with either
// then goes to the one registered first, and the second is reached only after the first is
// removed.
template <class Entries, class Callback>
void AddTo(Entries& entries, const FString& command, const Callback& callback, std::uint64_t load) {
  FWideString word = FStringUnits(command);
  if (FindWord(entries, word, &SameUnits) == entries.end()) {
    // make_unique cannot brace-initialise an aggregate, so the entry is built in braces and moved
    // to the heap. From then on a growing vector moves only the pointer, not the callback.
    entries.push_back(std::make_unique<typename Entries::value_type::element_type>(
        typename Entries::value_type::element_type{std::move(word), callback, load}));
  }
}

template <class Entries>
bool RemoveFrom(Entries& entries, const FString& command,
                bool (*same)(UnitView, UnitView) = &SameUnits) {
  // The temporary string behind the view lives to the end of this statement, as long as FindWord
  // needs it.
  const auto found = FindWord(entries, FStringUnits(command), same);
  if (found == entries.end()) {
    return false;
  }
  // This destroys the callback, and a pointer that a match gave for the entry dangles afterwards.
  // The entries behind it close the gap by their pointers alone.
  entries.erase(found);
  return true;
}

template <class Entries>
auto MatchIn(const Entries& entries, std::basic_string_view<FStringUnit> line)
    -> decltype(entries.front().get()) {
  // The line "  /Hi there" gives "/Hi", which matches an entry "/hi". A word registered with a
  // space in it never matches, and an empty first word matches only an entry whose word is empty.
  const UnitView word = FirstWord(line);
  for (const auto& entry : entries) {
    if (SameIgnoringAsciiCase(word, entry->word)) {
      return entry.get();
    }
  }
  return nullptr;
}

template <class Entries>
void KeepEntriesUntilExit(Entries& entries) {
  for (auto& entry : entries) {
    KeepUntilExit(std::move(entry));
  }
}

}  // namespace

CommandRegistry::~CommandRegistry() {
  KeepEntriesUntilExit(entries_);
  KeepEntriesUntilExit(console_entries_);
  KeepEntriesUntilExit(rcon_entries_);
  for (Other& other : others_) {
    // A shared_ptr destroys its callable with the last owner, so this owner is itself moved to the
    // heap and kept; the count then cannot reach zero.
    KeepUntilExit(std::make_unique<std::shared_ptr<const void>>(std::move(other.callable)));
  }
}

void CommandRegistry::AddOther(OtherKind kind, const FString& key,
                               std::shared_ptr<const void> callable) {
  // Duplicates are not looked for here: an id added twice is stored and counted twice, and one
  // removal takes away only the earlier.
  others_.push_back(Other{kind, FStringUnits(key), std::move(callable)});
}

void CommandRegistry::AddChatCommand(const FString& command,
                                     const ArkApi::ChatCommandCallback& callback) {
  AddTo(entries_, command, callback, current_load_);
}

bool CommandRegistry::RemoveChatCommand(const FString& command) {
  return RemoveFrom(entries_, command, &SameIgnoringAsciiCase);
}

void CommandRegistry::AddConsoleCommand(const FString& command,
                                        const ArkApi::ConsoleCommandCallback& callback) {
  AddTo(console_entries_, command, callback, current_load_);
}

void CommandRegistry::AddRconCommand(const FString& command,
                                     const ArkApi::RconCommandCallback& callback) {
  AddTo(rcon_entries_, command, callback, current_load_);
}

void CommandRegistry::AddOnTickCallback(const FString& id, const ArkApi::TickCallback& callback) {
  // The shared_ptr remembers how to destroy the real callback type even after it is converted to
  // const void, so one list can hold all three kinds.
  AddOther(OtherKind::kTick, id, std::make_shared<ArkApi::TickCallback>(callback));
}

void CommandRegistry::AddOnTimerCallback(const FString& id, const ArkApi::TimerCallback& callback) {
  AddOther(OtherKind::kTimer, id, std::make_shared<ArkApi::TimerCallback>(callback));
}

void CommandRegistry::AddOnChatMessageCallback(const FString& id,
                                               const ArkApi::ChatMessageCallback& callback) {
  AddOther(OtherKind::kChatMessage, id, std::make_shared<ArkApi::ChatMessageCallback>(callback));
}

bool CommandRegistry::RemoveConsoleCommand(const FString& command) {
  return RemoveFrom(console_entries_, command);
}

bool CommandRegistry::RemoveRconCommand(const FString& command) {
  return RemoveFrom(rcon_entries_, command);
}

bool CommandRegistry::RemoveOnTickCallback(const FString& id) {
  return RemoveOther(OtherKind::kTick, id);
}

bool CommandRegistry::RemoveOnTimerCallback(const FString& id) {
  return RemoveOther(OtherKind::kTimer, id);
}

bool CommandRegistry::RemoveOnChatMessageCallback(const FString& id) {
  return RemoveOther(OtherKind::kChatMessage, id);
}

bool CommandRegistry::RemoveOther(OtherKind kind, const FString& key) {
  const FWideString units = FStringUnits(key);
  const auto found = std::find_if(others_.begin(), others_.end(), [&](const Other& other) {
    // The kind is part of the key, so a timer and a tick callback may share an id and are removed
    // separately.
    return other.kind == kind && other.key == units;
  });
  if (found == others_.end()) {
    return false;
  }
  others_.erase(found);
  return true;
}

std::size_t CommandRegistry::Count(OtherKind kind) const {
  return static_cast<std::size_t>(std::count_if(
      others_.begin(), others_.end(), [kind](const Other& other) { return other.kind == kind; }));
}

const CommandRegistry::Entry* CommandRegistry::Match(
    std::basic_string_view<FStringUnit> message) const {
  return MatchIn(entries_, message);
}

const CommandRegistry::ConsoleEntry* CommandRegistry::MatchConsole(
    std::basic_string_view<FStringUnit> line) const {
  return MatchIn(console_entries_, line);
}

const CommandRegistry::RconEntry* CommandRegistry::MatchRcon(
    std::basic_string_view<FStringUnit> line) const {
  return MatchIn(rcon_entries_, line);
}

const CommandRegistry::Entry* CommandRegistry::First() const {
  return entries_.empty() ? nullptr : entries_.front().get();
}

}  // namespace sandbox
