#include "sandbox/host/command_registry.hpp"

#include <algorithm>
#include <utility>

#include "sandbox/host/fstring_text.hpp"
#include "sandbox/host/kept_until_exit.hpp"

namespace sandbox {
namespace {

FStringUnit FoldAsciiCase(FStringUnit unit) {
  return unit >= 'A' && unit <= 'Z' ? static_cast<FStringUnit>(unit - 'A' + 'a') : unit;
}

bool StartsWithIgnoringAsciiCase(std::basic_string_view<FStringUnit> text,
                                 std::basic_string_view<FStringUnit> prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](FStringUnit a, FStringUnit b) {
           return FoldAsciiCase(a) == FoldAsciiCase(b);
         });
}

}  // namespace

CommandRegistry::~CommandRegistry() {
  for (std::unique_ptr<Entry>& entry : entries_) {
    KeepUntilExit(std::move(entry));
  }
}

bool CommandRegistry::RegisterChatCommand(const FString& command,
                                          const ArkApi::ChatCommandCallback& callback) {
  FWideString word = FStringUnits(command);
  const bool taken = std::any_of(entries_.begin(), entries_.end(),
                                 [&](const auto& entry) { return entry->word == word; });
  if (taken) {
    return false;
  }
  entries_.push_back(std::make_unique<Entry>(Entry{std::move(word), callback, current_load_}));
  return true;
}

bool CommandRegistry::UnregisterChatCommand(const FString& command) {
  const FWideString word = FStringUnits(command);
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const auto& entry) { return entry->word == word; });
  if (found == entries_.end()) {
    return false;
  }
  entries_.erase(found);
  return true;
}

const CommandRegistry::Entry* CommandRegistry::Match(
    std::basic_string_view<FStringUnit> message) const {
  const std::size_t start = std::min(message.find_first_not_of(FStringUnit{' '}), message.size());
  const std::basic_string_view<FStringUnit> rest = message.substr(start);
  for (const auto& entry : entries_) {
    if (StartsWithIgnoringAsciiCase(rest, entry->word)) {
      return entry.get();
    }
  }
  return nullptr;
}

const CommandRegistry::Entry* CommandRegistry::First() const {
  return entries_.empty() ? nullptr : entries_.front().get();
}

}  // namespace sandbox
