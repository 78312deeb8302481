// Configuration files a server owner might really end up with, broken or merely odd, through the
// real plugin's start. Each either starts the plugin with the file's word, or refuses the start
// with an error record that carries the reader's problem; either way the host runs on, the stop
// gives back every game-allocator block, and a later start with a good file works.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plugin_session.hpp"
#include "sandbox/host/text.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRefused = "Cradlebond did not start: cannot use the configuration file ";

std::string WithValues(const std::string& group, const std::string& command) {
  return R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": ")" + group +
         R"(", "AllowAdultImprinting": false, "ImprintCommand": ")" + command + "\"}}";
}

const std::string kGood = WithValues("Breeders", "/imprint");

// Loads, checks what the start did, stops, and checks what the stop gave back; then checks that
// the host still starts the plugin from a good file.
void ExpectOutcome(PluginSession& session, const std::optional<FWideString>& command,
                   const char* error) {
  ASSERT_TRUE(session.Load());
  EXPECT_EQ(session->RegisteredCommand(), command);
  if (error == nullptr) {
    EXPECT_FALSE(session->HasLog(spdlog::level::err, kRefused));
  } else {
    EXPECT_TRUE(session->HasLog(spdlog::level::err,
                                std::string(kRefused) + session->ConfigFile().string()));
    EXPECT_TRUE(session->HasLog(spdlog::level::err, error)) << "expected: " << error;
  }
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);

  std::error_code ignored;
  fs::remove_all(session->ConfigFile(), ignored);
  session.WriteConfigText(kGood);
  ASSERT_TRUE(session.Load());
  EXPECT_EQ(session->RegisteredCommand(), FWideString(u"/imprint"));
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

struct BadFile {
  const char* name;
  std::string bytes;
  const char* error;  // what the error record carries of the reader's text
};

TEST(HostileConfig, BadFilesRefuseTheStartAndTheHostRunsOn) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::vector<BadFile> files = {
      {"empty", "", "[json.exception.parse_error.101]"},
      {"only a byte-order mark", "\xEF\xBB\xBF", "[json.exception.parse_error.101]"},
      {"zero bytes", std::string(64, '\0'), "[json.exception.parse_error.101]"},
      {"ends inside a string", R"({"General": {"AllowedGroup": "Bree)",
       "[json.exception.parse_error.101]"},
      {"ends inside an escape", R"({"General": {"AllowedGroup": "\u00)",
       "[json.exception.parse_error.101]"},
      {"unclosed deep nesting", std::string(100'000, '['), "[json.exception.parse_error.101]"},
      {"overlong encoding", WithValues("\xC0\xAF", "/imprint"), "[json.exception.parse_error.101]"},
      {"encoded surrogate", WithValues("\xED\xA0\x80", "/imprint"),
       "[json.exception.parse_error.101]"},
      {"byte FF", WithValues("\xFF", "/imprint"), "[json.exception.parse_error.101]"},
      {"multibyte cut at the end", "{\"General\": {\"AllowedGroup\": \"\xE2\x82",
       "[json.exception.parse_error.101]"},
      {"invalid UTF-8 in a key", "{\"Gen\xE9ral\": {}}", "[json.exception.parse_error.101]"},
      {"lone surrogate escape", WithValues("\\ud800", "/imprint"),
       "[json.exception.parse_error.101]"},
      {"number out of range", R"({"General": {}, "Other": -1e400})",
       "[json.exception.out_of_range.406]"},
      {"deep nesting for General", R"({"General": )" + deep + "}",
       "[json.exception.type_error.305]"},
      {"deep nesting for a flag", R"({"General": {"RequireGroupToImprint": )" + deep + "}}",
       "[json.exception.type_error.302] type must be boolean, but is array"},
      {"word missing", R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
       "AllowAdultImprinting": false}})",
       "[json.exception.type_error.302] type must be string, but is null"},
  };
  for (const BadFile& file : files) {
    SCOPED_TRACE(file.name);
    PluginSession session;
    session.WriteConfigText(file.bytes);
    ExpectOutcome(session, std::nullopt, file.error);
  }
}

TEST(HostileConfig, EveryTruncationOfAGoodFileRefusesTheStart) {
  for (std::size_t length = 0; length < kGood.size(); ++length) {
    SCOPED_TRACE("the first " + std::to_string(length) + " bytes");
    PluginSession session;
    session.WriteConfigText(kGood.substr(0, length));
    ExpectOutcome(session, std::nullopt, "[json.exception.parse_error.101]");
  }
}

struct OddFile {
  const char* name;
  std::string bytes;
  FWideString command;
};

TEST(HostileConfig, OddButGoodFilesStartWithTheirWord) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string huge_group(4'000'000, 'g');
  const std::string huge_word = "/" + std::string(3'000'000, 'w');
  std::string emoji_word = "/";
  for (int i = 0; i < 500'000; ++i) {
    emoji_word += "\xF0\x9F\x98\x80";  // two units each
  }
  const std::vector<OddFile> files = {
      {"deep nesting beside the settings", R"({"Other": )" + deep + ", " + kGood.substr(1),
       u"/imprint"},
      {"a group name of four million characters", WithValues(huge_group, "/imprint"), u"/imprint"},
      {"a word of three million characters", WithValues("", huge_word),
       sandbox::FromUtf8(huge_word)},
      {"a word of a million units outside the basic plane", WithValues("", emoji_word),
       sandbox::FromUtf8(emoji_word)},
      {"a zero character cuts the word", WithValues("", "/imp\\u0000rint"), u"/imp"},
      {"an escaped word", WithValues("", "\\/\\u0069mprint"), u"/imprint"},
  };
  for (const OddFile& file : files) {
    SCOPED_TRACE(file.name);
    PluginSession session;
    session.WriteConfigText(file.bytes);
    ExpectOutcome(session, file.command, nullptr);
  }
}

TEST(HostileConfig, AHugeWordStillMatchesItsMessage) {
  const std::string huge_word = "/" + std::string(3'000'000, 'w');
  PluginSession session;
  session.WriteConfigText(WithValues("", huge_word));
  session->GetWorld().AddPlayer("alice", {});
  session->PlayerNamed("alice").aim = &session->GetWorld().AddCreature("pup", 1, true);
  ASSERT_TRUE(session.Load());
  session->Command("alice", huge_word + " now");
  EXPECT_EQ(session.LastAnswer(), "Dino Max Imprinted!");
  session->Command("alice", huge_word.substr(0, huge_word.size() - 1));
  EXPECT_EQ(session.LastAnswer(), "Invalid chat command!");
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

// A file that cannot be read is taken as no file: the plugin starts with its initial values.
TEST(HostileConfig, AFolderInTheFilesPlaceStartsWithTheInitialValues) {
  PluginSession session;
  fs::create_directories(session->ConfigFile());
  fs::create_directories(session->ConfigFile() / "inside");
  ExpectOutcome(session, FWideString(), nullptr);
}

TEST(HostileConfig, AnUnreadableFileStartsWithTheInitialValues) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "running as root, which reads a file whatever its permission bits say";
  }
  PluginSession session;
  session.WriteConfigText(kGood);
  fs::permissions(session->ConfigFile(), fs::perms::none);
  ExpectOutcome(session, FWideString(), nullptr);
}

}  // namespace
