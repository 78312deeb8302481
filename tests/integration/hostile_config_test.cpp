// Configuration files a server owner might really end up with, broken or merely odd, through the
// real plugin's start. Each either starts the plugin with the file's word, or refuses the start
// with an error record that carries the reader's problem; either way the host runs on, the stop
// gives back every game-allocator block, and a later start with a good file works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "game_units.hpp"
#include "real_plugin_host.hpp"
#include "sandbox/host/text.hpp"
#include "special_files.hpp"
#include "tribe_world.hpp"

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
void ExpectOutcome(RealPluginHost& session, const std::optional<FWideString>& command,
                   const char* error) {
  ASSERT_EQ(session.Load(), error == nullptr || !RealPluginHost::kRefusalFailsTheLoad);
  EXPECT_EQ(session->RegisteredCommand(), command);
  if (error == nullptr) {
    EXPECT_FALSE(session->HasLog(spdlog::level::err, kRefused));
  } else {
    EXPECT_TRUE(
        session->HasLog(spdlog::level::err, std::string(kRefused) + session.ConfigFileInRecords()));
    EXPECT_TRUE(session->HasLog(spdlog::level::err, error)) << "expected: " << error;
  }
  if (session->IsLoaded()) {
    session->Unload();
  }
  EXPECT_EQ(session->OutstandingBlocks(), 0U);

  std::error_code ignored;
  fs::remove_all(session->ConfigFile(), ignored);
  session.WriteConfigText(kGood);
  ASSERT_TRUE(session.Load());
  EXPECT_EQ(session->RegisteredCommand(), test_support::Units(u"/imprint"));
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

struct BadFile {
  const char* name;
  std::string bytes;
  const char* error;  // what the error record carries of the reader's text
};

// A nesting of `depth` arrays, closed.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

constexpr const char* kTooLarge =
    "the file is larger than 64 KiB (65536 bytes), which no configuration comes near";
constexpr const char* kTooDeep =
    "the file nests arrays or objects more than 64 deep, which no configuration comes near";

TEST(HostileConfig, BadFilesRefuseTheStartAndTheHostRunsOn) {
  const std::vector<BadFile> files = {
      {"empty", "", "[json.exception.parse_error.101]"},
      {"only a byte-order mark", "\xEF\xBB\xBF", "[json.exception.parse_error.101]"},
      {"zero bytes", std::string(64, '\0'), "[json.exception.parse_error.101]"},
      {"ends inside a string", R"({"General": {"AllowedGroup": "Bree)",
       "[json.exception.parse_error.101]"},
      {"ends inside an escape", R"({"General": {"AllowedGroup": "\u00)",
       "[json.exception.parse_error.101]"},
      {"unclosed nesting", std::string(60, '['), "[json.exception.parse_error.101]"},
      // Refused before they are parsed: a file of millions of keys or of brackets would cost the
      // server's process gigabytes, and the end of it if an allocation failed in a destructor.
      {"unclosed deep nesting", std::string(65, '['), kTooDeep},
      {"a hundred thousand brackets", std::string(100'000, '['), kTooLarge},
      {"one byte more than 64 KiB", std::string(64 * 1024 + 1, ' ') + kGood, kTooLarge},
      {"millions of keys",
       [] {
         std::string keys = R"({"General": {)";
         for (int i = 0; i < 2'000'000; ++i) {
           keys += "\"k" + std::to_string(i) + "\":0,";
         }
         return keys + "}}";
       }(),
       kTooLarge},
      {"deep nesting beside the settings", R"({"Other": )" + Nested(64) + ", " + kGood.substr(1),
       kTooDeep},
      {"deep nesting after the value", kGood + Nested(65), kTooDeep},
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
      {"nesting for General", R"({"General": )" + Nested(63) + "}",
       "[json.exception.type_error.305]"},
      {"the deepest nesting for a flag",
       R"({"General": {"RequireGroupToImprint": )" + Nested(62) + "}}",
       "[json.exception.type_error.302] type must be boolean, but is array"},
      {"word missing", R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "",
       "AllowAdultImprinting": false}})",
       "[json.exception.type_error.302] type must be string, but is null"},
  };
  for (const BadFile& file : files) {
    SCOPED_TRACE(file.name);
    RealPluginHost session;
    session.WriteConfigText(file.bytes);
    ExpectOutcome(session, std::nullopt, file.error);
  }
}

#ifndef _WIN32  // /proc, whose memory file opens and then fails every read, is Linux's
// A file that opens and then fails at every read (EIO) is refused with the system's reason, the
// record naming the file, rather than with the stream's own text or an exception let through.
TEST(HostileConfig, AFileThatCannotBeReadIsRefusedWithTheSystemsReason) {
  RealPluginHost session;
  const fs::path path = session->ConfigFile();
  fs::create_directories(path.parent_path());
  fs::create_symlink("/proc/self/mem", path);
  ASSERT_TRUE(session.Load());
  EXPECT_EQ(session->RegisteredCommand(), std::nullopt);
  EXPECT_EQ(session.LogTexts("error"),
            std::vector<std::string>{std::string(kRefused) + path.string() + ": " +
                                     std::make_error_code(std::errc::io_error).message()});
  EXPECT_TRUE(session.LogTexts("warning").empty());
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}
#endif

// The reader quotes what it last read: for a string that never ends, the rest of the file.
TEST(HostileConfig, ALargeBadFileWritesOneRecordOfAFewKilobytes) {
  RealPluginHost session;
  session.WriteConfigText(R"({"General": {"AllowedGroup": ")" + std::string(60'000, 'a'));
  ASSERT_EQ(session.Load(), !RealPluginHost::kRefusalFailsTheLoad);
  EXPECT_EQ(session->RegisteredCommand(), std::nullopt);
  std::vector<std::string> errors;
  for (const sandbox::Event& record : session->Events().OfKind(sandbox::EventKind::kLog)) {
    errors.push_back(record["text"]);
  }
  ASSERT_EQ(errors.size(), 1U);
  const std::string& record = errors.front();
  EXPECT_LT(record.size(), 5'000U);
  const std::string start = std::string(kRefused) + session.ConfigFileInRecords() +
                            ": [json.exception.parse_error.101] parse error at line 1, column ";
  EXPECT_EQ(record.substr(0, start.size()), start);
  // What to do follows the cut.
  EXPECT_NE(record.find("aaaa [... 56062 more bytes cut]. The file is not valid JSON at line 1"),
            std::string::npos)
      << record.substr(4000);
  if (session->IsLoaded()) {
    session->Unload();
  }
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

TEST(HostileConfig, EveryTruncationOfAGoodFileRefusesTheStart) {
  for (std::size_t length = 0; length < kGood.size(); ++length) {
    SCOPED_TRACE("the first " + std::to_string(length) + " bytes");
    RealPluginHost session;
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
  const std::string huge_group(60'000, 'g');
  const std::string huge_word = "/" + std::string(60'000, 'w');
  std::string emoji_word = "/";
  for (int i = 0; i < 15'000; ++i) {
    emoji_word += "\xF0\x9F\x98\x80";  // two units each
  }
  const std::vector<OddFile> files = {
      {"the deepest nesting beside the settings",
       R"({"Other": )" + Nested(63) + ", " + kGood.substr(1), test_support::Units(u"/imprint")},
      {"a file of exactly 64 KiB", kGood + std::string(64 * 1024 - kGood.size(), ' '),
       test_support::Units(u"/imprint")},
      {"a group name of sixty thousand characters", WithValues(huge_group, "/imprint"),
       test_support::Units(u"/imprint")},
      {"a word of sixty thousand characters", WithValues("", huge_word),
       sandbox::FromUtf8(huge_word)},
      {"a word of thirty thousand units outside the basic plane", WithValues("", emoji_word),
       sandbox::FromUtf8(emoji_word)},
      {"a zero character cuts the word", WithValues("", "/imp\\u0000rint"),
       test_support::Units(u"/imp")},
      {"an escaped word", WithValues("", "\\/\\u0069mprint"), test_support::Units(u"/imprint")},
  };
  for (const OddFile& file : files) {
    SCOPED_TRACE(file.name);
    RealPluginHost session;
    session.WriteConfigText(file.bytes);
    ExpectOutcome(session, file.command, nullptr);
  }
}

TEST(HostileConfig, AHugeWordStillMatchesItsMessage) {
  const std::string huge_word = "/" + std::string(60'000, 'w');
  RealPluginHost session;
  session.WriteConfigText(WithValues("", huge_word));
  session->GetWorld().AddPlayer("alice", {});
  session->PlayerNamed("alice").aim = &test_support::AddTribeWorld(session->GetWorld()).pup;
  ASSERT_TRUE(session.Load());
  session->Command("alice", huge_word + " now");
  EXPECT_EQ(session.LastAnswer(), "Dino Max Imprinted!");
  session->Command("alice", huge_word.substr(0, huge_word.size() - 1));
  EXPECT_EQ(session.LastAnswer(), "Invalid chat command!");
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

// Something at the file's place that is no file the plugin can read: what it is, made at the
// given path, and what the warning says of it. `only_as_user` marks what root reads anyway.
struct NoReadableFile {
  const char* name;
  void (*make)(const fs::path& path);
  std::string what;
  bool only_as_user = false;
};

// Such a path is never opened: the plugin starts as without a file, with one warning that names
// the path and what is there, and says that the imprint command is off; the warning of an empty
// command word, which the file may well have, does not follow.
TEST(HostileConfig, WhatIsNoReadableFileStartsAsWithoutAFileAndSaysWhatItIs) {
  const std::vector<NoReadableFile> places = {
      {"a folder", [](const fs::path& path) { fs::create_directories(path / "inside"); },
       " is a folder, not a regular file"},
#ifndef _WIN32
      // Windows' file system names no FIFO and no socket.
      {"a FIFO", &test_support::MakeFifo, " is a FIFO (named pipe), not a regular file"},
      {"a socket", &test_support::MakeSocket, " is a socket, not a regular file"},
      // The devices of /dev are Linux's.
      {"a link to a device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
       " is a device, not a regular file"},
      // wine makes no symbolic link (creating one fails as not implemented).
      {"a link to itself", [](const fs::path& path) { fs::create_symlink("config.json", path); },
       ": " + std::make_error_code(std::errc::too_many_symbolic_link_levels).message()},
      // Windows' permission bits only mark a file read-only; none keeps a reader out.
      {"a file without read permission",
       [](const fs::path& path) {
         std::ofstream(path) << kGood;
         fs::permissions(path, fs::perms::none);
       },
       ": " + std::make_error_code(std::errc::permission_denied).message(), true},
#endif
  };
  for (const NoReadableFile& place : places) {
    SCOPED_TRACE(place.name);
    if (place.only_as_user && test_support::ReadsPastPermissionBits()) {
      std::cout << "skipped as root, who reads a file whatever its permission bits say: "
                << place.name << '\n';
      continue;
    }
    RealPluginHost session;
    const fs::path path = session->ConfigFile();
    fs::create_directories(path.parent_path());
    place.make(path);
    test_support::FifoWatchdog watchdog(path);
    const bool loaded = session.Load();
    ASSERT_FALSE(watchdog.Finish()) << "the start opened the FIFO and waited for a writer";
    ASSERT_TRUE(loaded);
    EXPECT_EQ(session->RegisteredCommand(), std::nullopt);
    EXPECT_EQ(session.CountLogs("warning", "Configuration not read"), 1U);
    EXPECT_EQ(session.CountLogs("warning", session.ConfigFileInRecords() + place.what), 1U);
    EXPECT_EQ(session.CountLogs("warning", "the imprint command is off"), 1U);
    EXPECT_EQ(session.CountLogs("warning", "no command word is configured"), 0U);
    EXPECT_FALSE(session->HasLog(spdlog::level::err, "Cradlebond did not start"));
    session->Unload();
    EXPECT_EQ(session->OutstandingBlocks(), 0U);
    // The same again while the place is unchanged; a file's permission bits need no restoring
    // for it to be removed there.
    ExpectOutcome(session, std::nullopt, nullptr);
  }
}

}  // namespace
