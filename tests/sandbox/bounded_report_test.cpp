// A file of many mistakes of one kind gets a report of a few lines, in words and in JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings.hpp"
#include "sandbox/check_config/check_config.hpp"
#include "sandbox/common/temporary_directory.hpp"

namespace {

// As many as fit in the largest file the plugin reads.
constexpr int kMany = 2'000;
constexpr const char* kSettings =
    R"("RequireGroupToImprint": false, "AllowedGroup": "", "AllowAdultImprinting": false, )"
    R"("ImprintCommand": "/imprint")";

// The function gets the running index, which only UnknownKey uses to make its keys differ.
struct ManyOfAKind {
  const char* name;
  std::string (*member)(int i);
  bool in_general;   // the members go into "General", else beside it
  std::string rest;  // the line that counts what is not shown
};

std::string UnknownKey(int i) { return "\"k" + std::to_string(i) + "\": 1"; }
std::string RepeatedSetting(int /*i*/) { return R"("ImprintCommand": "/imprint")"; }
std::string RepeatedGeneral(int /*i*/) { return R"("General": {})"; }

std::string FileOf(const ManyOfAKind& kind) {
  std::string members;
  for (int i = 0; i < kMany; ++i) {
    // The trailing comma is always followed by more text, the settings or the last "General", so
    // the JSON stays valid.
    members += kind.member(i) + ", ";
  }
  // Every "General" but the last is not read; the last holds the settings.
  return kind.in_general ? "{\"General\": {" + members + kSettings + "}}"
                         : "{" + members + "\"General\": {" + kSettings + "}}";
}

TEST(CheckConfigOfManyMistakes, ShowsAFewOfEachKindAndCountsTheRest) {
  const std::vector<ManyOfAKind> kinds = {
      {"unknown keys", UnknownKey, true,
       "... and 1995 more keys in \"General\" that are not settings"},
      {"a setting given again and again", RepeatedSetting, true,
       "... and 1995 more settings given again"},
      {"keys beside \"General\"", UnknownKey, false,
       "... and 1995 more keys outside \"General\" and \"Messages\" that are not read"},
      {"\"General\" given again and again", RepeatedGeneral, false,
       "... and 1995 more \"General\" objects given again"},
  };
  const sandbox::TemporaryDirectory folder;
  for (const ManyOfAKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::filesystem::path file = folder.Path() / "config.json";
    std::ofstream(file, std::ios::binary) << FileOf(kind);
    std::ostringstream text;
    std::ostringstream json_text;
    EXPECT_EQ(sandbox::check_config::CheckConfig(file.string(), false, text), 0);
    EXPECT_EQ(sandbox::check_config::CheckConfig(file.string(), true, json_text), 0);
    const std::string shown = text.str();
    // A line a setting, as the plugin would use it, and some eighteen more, however many
    // mistakes.
    EXPECT_LT(std::count(shown.begin(), shown.end(), '\n'),
              static_cast<std::ptrdiff_t>(cradlebond::kSettings.size() + 18))
        << shown;
    EXPECT_NE(shown.find(kind.rest), std::string::npos) << shown;
    const nlohmann::json verdict = nlohmann::json::parse(json_text.str());
    ASSERT_EQ(verdict["problems"].size(), 6U) << verdict["problems"].dump(1);
    EXPECT_NE(verdict["problems"][5].get<std::string>().find(kind.rest), std::string::npos);
    EXPECT_EQ(verdict["diagnostics"][5]["severity"], "note");
  }
}

}  // namespace
