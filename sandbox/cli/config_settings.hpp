#pragma once

#include <nlohmann/json.hpp>

// The four settings as check-config speaks of them to an owner.
namespace sandbox::cli {

struct SettingKind {
  const char* key;
  nlohmann::json::value_t type;
  const char* wanted;  // what the value must be, in an owner's words
  const char* usual;   // the suggested file's value where the owner's cannot be read, as JSON
};

// In the order the reader takes them.
inline constexpr SettingKind kSettings[] = {
    {"RequireGroupToImprint", nlohmann::json::value_t::boolean, "true or false", "false"},
    {"AllowedGroup", nlohmann::json::value_t::string,
     "a text in double quotes, such as \"Breeders\"", "\"\""},
    {"AllowAdultImprinting", nlohmann::json::value_t::boolean, "true or false", "false"},
    {"ImprintCommand", nlohmann::json::value_t::string,
     "a text in double quotes, such as \"/imprint\"", "\"/imprint\""},
};

}  // namespace sandbox::cli
