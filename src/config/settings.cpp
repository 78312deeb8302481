#include "config/settings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "common/process_value_ranks.hpp"
#include "platform/library_entry.hpp"

CRADLEBOND_PROCESS_VALUES_FROM(CRADLEBOND_RANK_PLUGIN_SETTINGS)

namespace cradlebond {
namespace {

// The JSON type the reader converts a field from.
struct TypeOfField {
  constexpr nlohmann::json::value_t operator()(bool Settings::*) const {
    return nlohmann::json::value_t::boolean;
  }
  constexpr nlohmann::json::value_t operator()(std::optional<bool> Settings::*) const {
    return nlohmann::json::value_t::boolean;
  }
  constexpr nlohmann::json::value_t operator()(std::optional<std::int32_t> Settings::*) const {
    return nlohmann::json::value_t::number_integer;
  }
  constexpr nlohmann::json::value_t operator()(Message) const {
    return nlohmann::json::value_t::string;
  }
  template <class Text>
  constexpr nlohmann::json::value_t operator()(Text Settings::*) const {
    return nlohmann::json::value_t::string;
  }
};

// Whether a field can be left empty; only an optional setting may be absent from a file.
struct MayBeAbsent {
  constexpr bool operator()(Message) const { return true; }
  template <class Field>
  constexpr bool operator()(Field Settings::*) const {
    return false;
  }
  template <class Field>
  constexpr bool operator()(std::optional<Field> Settings::*) const {
    return true;
  }
};

// The reader picks its conversion by the field; the type that check-config names must agree,
// only an optional setting can be absent from a file, and only a number has a largest value.
constexpr bool TypesFitFields() {
  return std::all_of(kSettings.begin(), kSettings.end(), [](const Setting& setting) {
    const bool number = setting.type == nlohmann::json::value_t::number_integer;
    return setting.type == std::visit(TypeOfField{}, setting.field) &&
           std::visit(MayBeAbsent{}, setting.field) == (setting.presence == Presence::kOptional) &&
           number == (setting.most > 0);
  });
}
static_assert(TypesFitFields());

// The admin group's row shows the default that the refresh asks for.
constexpr bool AdminGroupRowShowsTheDefault() {
  return std::any_of(kSettings.begin(), kSettings.end(), [](const Setting& setting) {
    const auto* field = std::get_if<std::optional<FString> Settings::*>(&setting.field);
    return field != nullptr && *field == &Settings::AdminGroup &&
           setting.initial.size() == kDefaultAdminGroup.size() + 2 &&
           setting.initial.substr(1, kDefaultAdminGroup.size()) == kDefaultAdminGroup;
  });
}
static_assert(AdminGroupRowShowsTheDefault());

// A notice's default is its row's JSON text without the quotes, so that text must need no escape.
constexpr bool IsPlainJsonText(std::string_view json) {
  return json.size() >= 2 && json.front() == '"' && json.back() == '"' &&
         json.substr(1, json.size() - 2).find_first_of("\\\"") == std::string_view::npos;
}

constexpr const Setting* MessageRow(Message message) {
  for (const Setting& setting : kSettings) {
    const auto* held = std::get_if<Message>(&setting.field);
    if (held != nullptr && *held == message) {
      return &setting;
    }
  }
  return nullptr;
}

constexpr bool EveryMessageHasAPlainRow() {
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    const Setting* row = MessageRow(static_cast<Message>(i));
    if (row == nullptr || !IsPlainJsonText(row->initial) ||
        row->object != SettingsObject::kMessages || row->longest != kLongestMessage) {
      return false;
    }
  }
  return true;
}
static_assert(EveryMessageHasAPlainRow());

// The group rule's refusal said what the tribe rule's says until it had a text of its own.
static_assert(MessageRow(Message::kNotInGroup)->initial ==
              MessageRow(Message::kNotInTribe)->initial);

constexpr std::array<std::string_view, kMessageCount> DefaultTexts() {
  std::array<std::string_view, kMessageCount> texts{};
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    const std::string_view json = MessageRow(static_cast<Message>(i))->initial;
    texts[i] = json.substr(1, json.size() - 2);
  }
  return texts;
}
constexpr std::array<std::string_view, kMessageCount> kDefaultTexts = DefaultTexts();

// Every field has a row, so the search always ends on one.
template <class Field>
const Setting& RowOf(Field Settings::*field) {
  return *std::find_if(kSettings.begin(), kSettings.end(), [field](const Setting& setting) {
    const auto* held = std::get_if<Field Settings::*>(&setting.field);
    return held != nullptr && *held == field;
  });
}

}  // namespace

// Holds AllowedGroup before ImprintCommand, so ImprintCommand is released first.
Settings PluginSettings CRADLEBOND_PROCESS_VALUE(CRADLEBOND_RANK_PLUGIN_SETTINGS);
Mutex SettingsLock;

void ReplacePluginSettings(Settings fresh) {
  MutexLock lock(SettingsLock);
  std::swap(PluginSettings, fresh);
}  // the lock is released before `fresh`, now the old settings, is destroyed

std::string QualifiedKey(std::string_view key, SettingsObject object) {
  return std::string(ObjectName(object)) + "." + std::string(key);
}

const Setting& SettingOf(bool Settings::*field) { return RowOf(field); }
const Setting& SettingOf(FString Settings::*field) { return RowOf(field); }
const Setting& SettingOf(std::optional<FString> Settings::*field) { return RowOf(field); }
const Setting& SettingOf(Message message) { return *MessageRow(message); }
const Setting& SettingOf(std::optional<bool> Settings::*field) { return RowOf(field); }
const Setting& SettingOf(std::optional<std::int32_t> Settings::*field) { return RowOf(field); }

std::optional<std::string> NumberRefusal(const Setting& setting, const nlohmann::json& value) {
  if (!value.is_number()) {
    return std::nullopt;
  }
  // A number too large for 64 bits reads as a fraction, and is as far out of range.
  const bool in_range = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(setting.most)
                            : value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                                  value.get<std::int64_t>() <= setting.most;
  if (in_range) {
    return std::nullopt;
  }
  return fmt::format(
      "{} is not a whole number from 0 to {}; write one in that range, such as {}, and start the "
      "plugin again",
      value.dump(), setting.most, setting.example);
}

std::int32_t CooldownSeconds(const Settings& settings) {
  return settings.ImprintCooldownSeconds.value_or(0);
}

bool LogsImprints(const Settings& settings) { return settings.LogImprints.value_or(false); }

std::string_view DefaultText(Message message) {
  return kDefaultTexts[static_cast<std::size_t>(message)];
}

}  // namespace cradlebond
