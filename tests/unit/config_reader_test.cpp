/*
 * Checks how the bytes of a configuration file become settings, and what is said when they do not.
 * The fixture gives each test a folder of its own, writes files there and hands them to
 * ReadConfigFrom, which reports by result or exception, or to ReadConfigForStart, which returns
 * the failure and the record to log. Most tests walk a table of cases, resetting or replacing the
 * settings for each, because a refused file leaves behind the settings read before the error. The
 * later tests cover the hints for misnamed files, the notices' texts, the fuzzer's dictionary and
 * the optional keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "config/read_config.hpp"
#include "config/setting_text.hpp"
#include "config/settings.hpp"

namespace {

namespace fs = std::filesystem;

// Narrows each unit by itself, so a unit 0xE4 would come out as the lone byte E4, which is not
// UTF-8. Texts with characters past ASCII are compared as UTF-16 units or through
// cradlebond::Utf8Of instead.
std::string Utf8Of(const FString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.Len(); ++i) {
    out += static_cast<char>(text.GetData()[i]);  // the cases below check ASCII texts this way
  }
  return out;
}

// Holds one file's path and the settings and document last read from it. Tests that need several
// paths make subfolders of dir_, which TearDown removes with everything in them.
class ConfigReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the folder's name keeps tests of this fixture that run at the same time,
    // each in its own process, out of one another's files.
    dir_ =
        fs::temp_directory_path() /
        ("cradlebond-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "config.json").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps Windows from turning "\n" into two bytes, which would change the bytes under
  // test. The stream is a temporary, so the file is flushed and closed at the end of the
  // statement, before a reader opens it. Each call replaces the earlier content.
  void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

  // Reads `bytes` as the file; returns the exception's text, or nullopt when none was thrown.
  std::optional<std::string> Read(const std::string& bytes) {
    Write(bytes);
    // A refused file leaves the settings read before its error. Without this reset, values from
    // the previous case would count as read from this one.
    settings_ = cradlebond::Settings{};
    document_ = nullptr;
    // Only the JSON library's exceptions become a text. One of another type leaves Read and fails
    // the test.
    try {
      cradlebond::ReadConfigFrom(path_, settings_, document_);
    } catch (const nlohmann::json::exception& error) {
      return std::string(error.what());
    }
    return std::nullopt;
  }

  fs::path dir_;
  std::string path_;
  cradlebond::Settings settings_;
  nlohmann::json document_;
};

const std::string kValid =
    R"({"General": {"RequireGroupToImprint": true, "AllowedGroup": "Breeders",
  "AllowAdultImprinting": true, "ImprintCommand": "/imprint"}})";

// Count includes the terminating zero: "Breeders" and "/imprint" have 8 characters and count 9.
// The capacity agrees with n + 3n/8 + 16 in whole numbers: 9 + 3 + 16 = 28.
TEST_F(ConfigReader, ValidFileSetsAllFourValues) {
  ASSERT_EQ(Read(kValid), std::nullopt);
  EXPECT_TRUE(settings_.RequireGroupToImprint);
  EXPECT_TRUE(settings_.AllowAdultImprinting);
  EXPECT_EQ(Utf8Of(settings_.AllowedGroup), "Breeders");
  EXPECT_EQ(settings_.AllowedGroup.Count(), 9);
  EXPECT_EQ(settings_.AllowedGroup.Capacity(), 28);
  EXPECT_EQ(Utf8Of(settings_.ImprintCommand), "/imprint");
  EXPECT_EQ(settings_.ImprintCommand.Count(), 9);
  EXPECT_EQ(settings_.ImprintCommand.Capacity(), 28);
}

TEST_F(ConfigReader, AValidFileIsRead) {
  Write(kValid);
  // Calls the reader directly, because Read drops the result and reports only an exception.
  const cradlebond::ConfigReadResult result =
      cradlebond::ReadConfigFrom(path_, settings_, document_);
  EXPECT_EQ(result.state, cradlebond::ConfigFileState::kRead);
  EXPECT_EQ(result.detail, "");
}

// The plugin's file below a name as long as the host can hand a plugin may be another folder's:
// only a name that long, ending in the plugin's part, is suspected.
TEST(HostFolderCut, IsSuspectedOnlyOfTheLongestNameTheHostCanGive) {
  // The limit is a parameter, so a short one serves here. With 20, a folder of 19 characters is
  // not suspected, and those of 20 and 25 are. A long folder with another file's name is not, nor
  // is a path one character shorter than the suffix, where taking the suffix's length away would
  // go below zero.
  constexpr std::size_t kLongest = 20;
  const std::string part = cradlebond::kConfigFileSuffix;
  const struct {
    std::string path;
    bool suspected;
  } cases[] = {
      {std::string(kLongest - 1, 'a') + part, false},
      {std::string(kLongest, 'a') + part, true},
      {std::string(kLongest + 5, 'a') + part, true},
      {std::string(kLongest, 'a') + "/other.json", false},
      {part.substr(1), false},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.path);
    EXPECT_EQ(cradlebond::BelowAFolderTheHostMayHaveCut(entry.path, kLongest), entry.suspected);
  }
}

// What lies at the path when it is not a file that can be read (the FIFO, the socket and the
// unreadable file are the plugin's tests, HostileConfig). Each changes nothing, says what it is,
// and is never opened.
struct NotRead {
  const char* name;
  // A plain function pointer, so the lambdas in the table capture nothing and work from the path
  // alone. The path's parent folder exists when it is called; the path itself does not.
  void (*make)(const fs::path& path);
  cradlebond::ConfigFileState state;
  std::string detail;
};

TEST_F(ConfigReader, WhatIsNotAReadableFileChangesNothingAndSaysWhatItIs) {
  const std::vector<NotRead> cases = {
      {"nothing there", [](const fs::path&) {}, cradlebond::ConfigFileState::kAbsent, ""},
      {"a folder", [](const fs::path& path) { fs::create_directories(path / "inside"); },
       cradlebond::ConfigFileState::kNotARegularFile, "a folder"},
#ifndef _WIN32
      // wine makes no symbolic link (creating one fails as not implemented).
      {"a link to nothing", [](const fs::path& path) { fs::create_symlink("gone.json", path); },
       cradlebond::ConfigFileState::kAbsent, ""},
      {"a link to a folder",
       [](const fs::path& path) {
         // The link's target is relative, so it is resolved from the link's own folder. The target
         // folder must therefore lie beside the link.
         fs::create_directories(path.parent_path() / "folder");
         fs::create_directory_symlink("folder", path);
       },
       cradlebond::ConfigFileState::kNotARegularFile, "a folder"},
      {"a link to itself", [](const fs::path& path) { fs::create_symlink(path.filename(), path); },
       cradlebond::ConfigFileState::kUnreadable,
       std::make_error_code(std::errc::too_many_symbolic_link_levels).message()},
      // The devices of /dev are Linux's.
      {"a link to a device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
       cradlebond::ConfigFileState::kNotARegularFile, "a device"},
#endif
  };
  for (const NotRead& entry : cases) {
    SCOPED_TRACE(entry.name);
    // Each case has a folder of its own, since all of them use the name config.json and what one
    // leaves there would be in the next one's way.
    const fs::path path = dir_ / entry.name / "config.json";
    fs::create_directories(path.parent_path());
    entry.make(path);
    settings_ = cradlebond::Settings{};
    // Set away from its default, false, so that a reader that reset the settings would be noticed
    // as well as one that filled them.
    settings_.RequireGroupToImprint = true;
    const cradlebond::ConfigReadResult result =
        cradlebond::ReadConfigFrom(path.string(), settings_, document_);
    EXPECT_EQ(result.state, entry.state);
    EXPECT_EQ(result.detail, entry.detail);
    EXPECT_TRUE(settings_.RequireGroupToImprint);
    // Null data, not merely an empty text: the reader has assigned nothing to the group.
    EXPECT_EQ(settings_.AllowedGroup.GetData(), nullptr);
    // The document is not reset between the cases, so it has to stay null through all of them.
    EXPECT_TRUE(document_.is_null());
  }
}

// Every bad file, with the exact text the reader throws and how many of the four settings
// (in file order) hold values from the file afterwards.
struct Failure {
  const char* name;
  std::string bytes;
  std::string text;  // a prefix for parse errors, which go on to quote what was last read
  // The settings are read in the order RequireGroupToImprint, AllowedGroup, AllowAdultImprinting,
  // ImprintCommand, and reading stops at the first error. With the adult flag written as text this
  // is 2: the first flag and the group hold, the other two do not.
  int settings_read;
};

TEST_F(ConfigReader, BadFilesThrowTheLibrarysErrorAndKeepEarlierSettings) {
  const std::string boolean_is = "[json.exception.type_error.302] type must be boolean, but is ";
  const std::string string_is = "[json.exception.type_error.302] type must be string, but is ";
  // Comes from indexing a value that is neither an object nor null. A null is indexed like an
  // object without keys, so null, {} and {"General": null} get past the indexing and fail at the
  // first flag, as type error 302 with "but is null".
  const std::string index_with =
      "[json.exception.type_error.305] cannot use operator[] with a string argument with ";
  const std::string parse = "[json.exception.parse_error.101] parse error at line ";
  // The rows run from files that do not parse, through a wrong top level or "General", to one
  // wrong setting after another. The UTF-16 bytes are given with their length, 6, because a plain
  // literal would end at its first zero, after 3 bytes.
  const std::vector<Failure> failures = {
      {"empty file", "", parse, 0},
      {"spaces only", " \t\r\n", parse, 0},
      {"malformed", R"({"General": )", parse, 0},
      {"bad byte-order mark", "\xEF\xBB{}",
       "[json.exception.parse_error.101] parse error at line 1, column 3: syntax error while "
       "parsing value - invalid BOM; must be 0xEF 0xBB 0xBF if given",
       0},
      {"ill-formed UTF-8 in a string", "{\"General\": {\"AllowedGroup\": \"\xC3\x28\"}}", parse, 0},
      {"control character in a string", "{\"General\": {\"AllowedGroup\": \"a\tb\"}}", parse, 0},
      {"UTF-16 file", std::string("\xFF\xFE{\0}\0", 6), parse, 0},
      {"number too large", R"({"General": {}, "Other": 1e999})",
       "[json.exception.out_of_range.406] number overflow parsing '1e999'", 0},
      {"top level array", "[]", index_with + "array", 0},
      {"top level string", R"("General")", index_with + "string", 0},
      {"top level number", "7", index_with + "number", 0},
      {"top level boolean", "true", index_with + "boolean", 0},
      {"General array", R"({"General": []})", index_with + "array", 0},
      {"General string", R"({"General": "x"})", index_with + "string", 0},
      {"General number", R"({"General": 1.5})", index_with + "number", 0},
      {"General boolean", R"({"General": false})", index_with + "boolean", 0},
      {"top level null", "null", boolean_is + "null", 0},
      {"empty object", "{}", boolean_is + "null", 0},
      {"General null", R"({"General": null})", boolean_is + "null", 0},
      {"General empty", R"({"General": {}})", boolean_is + "null", 0},
      {"flag as number", R"({"General": {"RequireGroupToImprint": 1}})", boolean_is + "number", 0},
      {"flag as string", R"({"General": {"RequireGroupToImprint": "true"}})", boolean_is + "string",
       0},
      {"key in other case", R"({"General": {"requireGroupToImprint": true}})", boolean_is + "null",
       0},
      {"group missing", R"({"General": {"RequireGroupToImprint": true}})", string_is + "null", 1},
      {"group as number", R"({"General": {"RequireGroupToImprint": true, "AllowedGroup": 5}})",
       string_is + "number", 1},
      {"adult flag as string",
       R"({"General": {"RequireGroupToImprint": true, "AllowedGroup": "B", "AllowAdultImprinting": "no"}})",
       boolean_is + "string", 2},
      {"command missing",
       R"({"General": {"RequireGroupToImprint": true, "AllowedGroup": "B", "AllowAdultImprinting": true}})",
       string_is + "null", 3},
      {"command as array",
       R"({"General": {"RequireGroupToImprint": true, "AllowedGroup": "B", "AllowAdultImprinting": true, "ImprintCommand": []}})",
       string_is + "array", 3},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    const std::optional<std::string> error = Read(failure.bytes);
    // Stops the test when the file was accepted, since the comparisons below read through the
    // optional.
    ASSERT_TRUE(error.has_value());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins so. A parse error is then compared by its prefix, any other error in full.
    if (failure.text.rfind("[json.exception.parse_error", 0) == 0) {
      EXPECT_EQ(error->rfind(failure.text, 0), 0U) << *error;
    } else {
      EXPECT_EQ(*error, failure.text);
    }
    EXPECT_EQ(settings_.RequireGroupToImprint, failure.settings_read >= 1);
    // Where the group was read it is "B", which counts 2 with its terminating zero. Where it was
    // not, the text is still unassigned and counts 0.
    EXPECT_EQ(settings_.AllowedGroup.Count(), failure.settings_read >= 2 ? 2 : 0);
    EXPECT_EQ(settings_.AllowAdultImprinting, failure.settings_read >= 3);
    // The command is read last, so no failure in this table can leave one behind.
    EXPECT_EQ(settings_.ImprintCommand.Count(), 0);
  }
}

// Files that read, with what they leave in the command word.
struct Success {
  const char* name;
  std::string bytes;
  // UTF-16 units, not characters: the word with U+1F600 after the slash has 3, because that
  // character takes a surrogate pair.
  std::u16string command;  // units before the terminating zero
};

// The argument goes in as raw JSON, with its own quotes, so a case can choose between an escape
// and the bytes themselves. ImprintCommand stands last, so that closing the two objects completes
// the file.
std::string WithCommand(const std::string& command_json) {
  return R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "", "AllowAdultImprinting": false, "ImprintCommand": )" +
         command_json + "}}";
}

TEST_F(ConfigReader, GoodFilesReadTheirCommandWord) {
  const std::vector<Success> successes = {
      {"byte-order mark", "\xEF\xBB\xBF" + WithCommand(R"("/imprint")"), u"/imprint"},
      {"text after the value", WithCommand(R"("/imprint")") + R"( {"General": 1} garbage)",
       u"/imprint"},
      {"later duplicate wins",
       R"({"General": {"ImprintCommand": "/first", "RequireGroupToImprint": false, "AllowedGroup": "", "AllowAdultImprinting": false, "ImprintCommand": "/second"}})",
       u"/second"},
      {"extra members",
       R"({"Other": [1, 2], "General": {"Extra": {}, "RequireGroupToImprint": false, "AllowedGroup": "", "AllowAdultImprinting": false, "ImprintCommand": "/i"}})",
       u"/i"},
      {"UTF-8 written directly", WithCommand("\"/pr\xC3\xA4gen\""), u"/pr\u00e4gen"},
      {"JSON escape", WithCommand(R"("/pr\u00e4gen")"), u"/pr\u00e4gen"},
      {"outside the basic plane", WithCommand("\"/\xF0\x9F\x98\x80\""), u"/\U0001F600"},
      {"zero character cuts the word", WithCommand(R"("ab\u0000cd")"), u"ab"},
      {"empty word", WithCommand(R"("")"), u""},
  };
  for (const Success& success : successes) {
    SCOPED_TRACE(success.name);
    ASSERT_EQ(Read(success.bytes), std::nullopt);
    const FString& command = settings_.ImprintCommand;
    // An empty word leaves the text without a buffer: its count is 0, not 1 for a lone terminating
    // zero.
    if (success.command.empty()) {
      EXPECT_EQ(command.GetData(), nullptr);
      EXPECT_EQ(command.Count(), 0);
      EXPECT_EQ(command.Capacity(), 0);
      continue;
    }
    // The count is the units and the terminating zero, so U+1F600 after a slash gives 3 + 1 = 4.
    // It is asserted because the next lines read that many units from the buffer.
    ASSERT_EQ(command.Count(), static_cast<std::int32_t>(success.command.size()) + 1);
    EXPECT_EQ(std::u16string(command.GetData(), command.GetData() + command.Len()),
              success.command);
    EXPECT_EQ(command.GetData()[command.Len()], 0);
  }
}

// Three characters and the zero make 4, which fits a first capacity of 4. One character more makes
// 5, and the capacity goes to 22, which agrees with 5 + 3*5/8 + 16 = 5 + 1 + 16 in whole numbers.
TEST_F(ConfigReader, WordLengthsAtTheCapacityStep) {
  ASSERT_EQ(Read(WithCommand(R"("abc")")), std::nullopt);
  EXPECT_EQ(settings_.ImprintCommand.Count(), 4);
  EXPECT_EQ(settings_.ImprintCommand.Capacity(), 4);
  ASSERT_EQ(Read(WithCommand(R"("abcd")")), std::nullopt);
  EXPECT_EQ(settings_.ImprintCommand.Count(), 5);
  EXPECT_EQ(settings_.ImprintCommand.Capacity(), 22);
}

// What a start writes about the file: the one record for each way a file goes, its level and
// its exact text ("{path}" stands for the file's path).
struct StartRecord {
  const char* name;
  // Puts the case's file, folder or link at the path, or nothing at all. It captures nothing, and
  // rows whose path is no written file ignore the bytes.
  void (*make)(const fs::path& path, const std::string& bytes);
  std::string bytes;
  std::optional<cradlebond::resident::RecordLevel> level;  // none: no record
  std::string text;                                        // a prefix for parse errors
};

// A free function, so that its address can stand as a row's make.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// ReadConfigForStart is called without a try: a refusal comes back in start.failure, with the
// record to log beside it.
TEST_F(ConfigReader, AStartWritesOneRecordAboutTheFileNamingTheSettingBeingRead) {
  using cradlebond::resident::RecordLevel;
  const std::string refused =
      "Cradlebond did not start: cannot use the configuration file {path}: ";
  // What follows every refusal of the JSON library's, after its own advice.
  const std::string check = ". Check the file with cradlebond-sandbox check-config.";
  // Left open after the command's colon, so the row adds the word and closes both objects.
  const std::string with_word =
      R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "", "AllowAdultImprinting": false, "ImprintCommand": )";
  const std::vector<StartRecord> records = {
      {"a good file", &WriteBytes, kValid, std::nullopt, ""},
      {"a parse error names no setting", &WriteBytes, R"({"General": )", RecordLevel::kError,
       refused + "[json.exception.parse_error.101] parse error at line 1, column 13"},
      {"a number overflow names no setting", &WriteBytes, R"({"Other": 1e999})",
       RecordLevel::kError,
       refused + "[json.exception.out_of_range.406] number overflow parsing '1e999'" + check},
      // The object holds no keys: the record names it, not the key that was asked for.
      {"a top level that is no object fails at the settings' object", &WriteBytes, "[]",
       RecordLevel::kError,
       refused +
           "while reading General: [json.exception.type_error.305] cannot use operator[] with a "
           "string argument with array" +
           check},
      {"a settings' object that is no object", &WriteBytes, R"({"General": 5})",
       RecordLevel::kError,
       refused +
           "while reading General: [json.exception.type_error.305] cannot use operator[] with a "
           "string argument with number" +
           check},
      {"a settings' object that is null reads as one without keys", &WriteBytes,
       R"({"General": null})", RecordLevel::kError,
       refused +
           "while reading General.RequireGroupToImprint: [json.exception.type_error.302] "
           "type must be boolean, but is null" +
           check},
      {"a missing key", &WriteBytes, R"({"General": {"RequireGroupToImprint": true}})",
       RecordLevel::kError,
       refused +
           "while reading General.AllowedGroup: [json.exception.type_error.302] type must be "
           "string, but is null" +
           check},
      {"a misspelt key", &WriteBytes,
       R"({"General": {"RequireGroupToImprint": true, "AllowedGroup": "B", "AllowAdultImprinting": false, "Imprintcommand": "/i"}})",
       RecordLevel::kError,
       refused +
           "while reading General.ImprintCommand: [json.exception.type_error.302] type must be "
           "string, but is null. The file has \"Imprintcommand\": did you mean ImprintCommand? "
           "Check the file with cradlebond-sandbox check-config."},
      {"a flag written as text", &WriteBytes,
       R"({"General": {"RequireGroupToImprint": true, "AllowedGroup": "B", "AllowAdultImprinting": "true"}})",
       RecordLevel::kError,
       refused +
           "while reading General.AllowAdultImprinting: [json.exception.type_error.302] type "
           "must be boolean, but is string" +
           check},
      {"an empty command word", &WriteBytes, with_word + R"(""}})", RecordLevel::kWarning,
       "The imprint command is off: no command word is configured. Set \"ImprintCommand\" in "
       "{path} and start the plugin again."},
      {"no file", [](const fs::path&, const std::string&) {}, "", RecordLevel::kWarning,
       "no configuration file at {path}: the imprint command is off; write the file there, with "
       "its settings in \"General\" as in config.example.json, and start the plugin again."},
      {"a folder", [](const fs::path& path, const std::string&) { fs::create_directory(path); }, "",
       RecordLevel::kWarning,
       "Configuration not read: {path} is a folder, not a regular file, so Cradlebond starts as "
       "without a configuration file: the imprint command is off. Put the configuration file in "
       "its place and start the plugin again."},
#ifdef __linux__
      // Opens as a regular file, and every read of it fails.
      {"a file that cannot be read",
       [](const fs::path& path, const std::string&) { fs::create_symlink("/proc/self/mem", path); },
       "", RecordLevel::kError, refused + std::make_error_code(std::errc::io_error).message()},
#endif
  };
  for (const StartRecord& record : records) {
    SCOPED_TRACE(record.name);
    // Each row has its own folder: one makes config.json a folder and another a link, and neither
    // could be written over as a file by the next.
    const fs::path folder = dir_ / record.name;
    fs::create_directories(folder);
    const fs::path path = folder / "config.json";
    record.make(path, record.bytes);
    cradlebond::Settings settings;
    nlohmann::json document;
    const cradlebond::ConfigStart start =
        cradlebond::ReadConfigForStart(path.string(), settings, document);
    // A failure goes with an error record and with nothing else. A warning, as for a missing file
    // or an empty command word, leaves the start to go on without a failure.
    EXPECT_EQ(start.failure != nullptr, record.level == RecordLevel::kError);
    // Asserted, so that below this line a missing record can only mean that the row expects none.
    ASSERT_EQ(start.record.has_value(), record.level.has_value());
    if (!start.record) {
      continue;
    }
    EXPECT_EQ(start.record->level, record.level);
    std::string text = record.text;
    // Each row with a record holds "{path}" exactly once. In a row without it, find would give
    // npos and replace would throw, so a new row needs the placeholder. The 6 is the placeholder's
    // length.
    text.replace(text.find("{path}"), 6, path.string());
    if (text.find("parse_error") != std::string::npos) {
      EXPECT_EQ(start.record->text.rfind(text, 0), 0U) << start.record->text;
    } else {
      EXPECT_EQ(start.record->text, text);
    }
  }
}

// Beside a missing file, what the warning names of the folder's other files.
struct NearNames {
  const char* name;
  std::vector<const char*> files;  // in the folder
  // Begins with the space that parts it from the advice. Empty where no file's name is near
  // enough.
  std::string hint;                // the warning's end, after its advice
};

TEST_F(ConfigReader, AMissingFilesWarningNamesTheFilesOfANearName) {
  // The warning names at most three files, in the order of their names and not that of their
  // creation: of the five in the last row, config.json.txt and onfig.json go unnamed. The remark
  // about hidden extensions comes only where a named file has something after config.json, so not
  // for config.jsn. Another letter case is left out on Windows, whose file system by default takes
  // Config.json for config.json itself.
  const std::vector<NearNames> folders = {
      {"an empty folder", {}, ""},
      {"files of other names", {"config.example.json", "notes.txt", "settings.json", "json"}, ""},
      {"an editor's extension",
       {"config.json.txt"},
       " That folder holds a file of a near name: config.json.txt. If one is the configuration "
       "file, rename it to config.json (Windows may hide the extension after it)."},
      {"letters off",
       {"config.jsn", "confg.json"},
       " That folder holds files of near names: confg.json, config.jsn. If one is the "
       "configuration file, rename it to config.json."},
#ifndef _WIN32
      {"another letter case",
       {"Config.json"},
       " That folder holds a file of a near name: Config.json. If one is the configuration "
       "file, rename it to config.json."},
#endif
      {"more than are named",
       {"config.json.json", "config.json.txt", "config.jso", "config.js", "onfig.json"},
       " That folder holds files of near names: config.js, config.jso, config.json.json. If one "
       "is the configuration file, rename it to config.json (Windows may hide the extension "
       "after it)."},
  };
  const std::string advice =
      ": the imprint command is off; write the file there, with its settings in \"General\" as "
      "in config.example.json, and start the plugin again.";
  for (const NearNames& folder : folders) {
    SCOPED_TRACE(folder.name);
    // Only the near names are put here, never config.json, so that the folder is one in which the
    // file is missing.
    const fs::path at = dir_ / folder.name;
    fs::create_directories(at);
    for (const char* file : folder.files) {
      WriteBytes(at / file, "{}");
    }
    const std::string path = (at / "config.json").string();
    EXPECT_EQ(cradlebond::MissingConfigWarning(path),
              "no configuration file at " + path + advice + folder.hint);
  }
}

// The notices' texts: each key of "Messages" at its default, changed, too long, of the wrong
// type; keys that are none, and an object that is null or no object.
struct MessagesCase {
  const char* name;
  // Raw JSON, so that a case can give an array, a text or null in the object's place.
  std::string messages;              // the "Messages" member's JSON, or empty for none
  std::optional<std::string> error;  // the reader's text, when it refuses the file
  // Lists every text that must be held. A message not listed must have none, and a row that stops
  // before this field expects none at all.
  std::vector<std::pair<cradlebond::Message, std::string>> given = {};  // the texts held
};

TEST_F(ConfigReader, TheNoticesTextsAreReadFromMessages) {
  using cradlebond::Message;
  const std::string general =
      R"("General": {"RequireGroupToImprint": true, "AllowedGroup": "B", "AllowAdultImprinting": true, "ImprintCommand": "/imprint"})";
  // The limit counts characters, not bytes: 513 letters are refused, while 512 characters of two
  // bytes each, 1024 bytes in all, pass.
  const std::string too_long =
      "the text is 513 characters long, more than the 512 a notice may hold; shorten it and "
      "start the plugin again";
  const std::string string_is = "[json.exception.type_error.302] type must be string, but is ";
  const std::string at_the_limit = [] {
    std::string text;
    for (int i = 0; i < 512; ++i) {
      text += "\u00e9";
    }
    return text;
  }();
  std::vector<MessagesCase> cases = {
      {"no Messages", "", std::nullopt},
      {"empty Messages", "{}", std::nullopt},
      {"null Messages", "null", std::nullopt},
      {"keys that are none", R"({"imprinted": "x", "Imprint": "y", "AdminGroup": "z"})",
       std::nullopt},
      {"Messages an array", R"(["Dino Max Imprinted!"])",
       "[json.exception.type_error.305] cannot use operator[] with a string argument with array"},
      {"Messages a text", R"("Dino Max Imprinted!")",
       "[json.exception.type_error.305] cannot use operator[] with a string argument with string"},
      {"512 characters of two bytes",
       R"({"NotBaby": ")" + at_the_limit + R"("})",
       std::nullopt,
       {{Message::kNotBaby,
         [] {
           std::string text;
           for (int i = 0; i < 512; ++i) {
             text += "\xC3\xA9";
           }
           return text;
         }()}}},
      {"a text that is empty", R"({"Imprinted": ""})", std::nullopt, {{Message::kImprinted, ""}}},
  };
  // Each key gets the four cases added below, so a message added to the plugin needs its row here
  // to be tested in the same way.
  const std::vector<std::pair<Message, const char*>> keys = {
      {Message::kImprinted, "Imprinted"},
      {Message::kInvalidCommand, "InvalidCommand"},
      {Message::kInvalidTarget, "InvalidTarget"},
      {Message::kNotInTribe, "NotInTribe"},
      {Message::kNotBaby, "NotBaby"},
      {Message::kNotInGroup, "NotInGroup"},
      {Message::kCooldown, "Cooldown"},
  };
  for (const auto& [message, key] : keys) {
    const std::string k = key;
    // The file's text uses JSON escapes, and the surrogate pair d83e dd96 must come back as the
    // one character U+1F996, in four bytes. The placeholders stay as written, since reading does
    // not fill them in. The expected literal is split after \x9C because the "be" of "ber" are hex
    // digits and would join the escape.
    cases.push_back({key,
                     R"({")" + k + R"(": "\u00dcber {0} {seconds} \ud83e\udd96"})",
                     std::nullopt,
                     {{message,
                       "\xC3\x9C"
                       "ber {0} {seconds} \xF0\x9F\xA6\x96"}}});
    cases.push_back({key, R"({")" + k + R"(": ")" + std::string(513, 'a') + R"("})", too_long});
    cases.push_back({key, R"({")" + k + R"(": 5})", string_is + "number"});
    cases.push_back({key, R"({")" + k + R"(": null})", string_is + "null"});
  }
  for (const MessagesCase& c : cases) {
    // Cut to 80 bytes, so that a failure does not print a text of 512 characters.
    SCOPED_TRACE(std::string(c.name) + ": " + c.messages.substr(0, 80));
    // With no text for the member, the file has no "Messages" key at all, which is a different
    // case from an empty object or null.
    Write("{" + general + (c.messages.empty() ? "" : ", \"Messages\": " + c.messages) + "}");
    settings_ = cradlebond::Settings{};
    document_ = nullptr;
    std::optional<std::string> error;
    // Takes any std::exception, where Read takes only the JSON library's, because the refusal of a
    // long text is the plugin's own wording.
    try {
      cradlebond::ReadConfigFrom(path_, settings_, document_);
    } catch (const std::exception& refused) {
      error = refused.what();
    }
    EXPECT_EQ(error, c.error);
    // The required settings come first, and keep what the file gave them.
    EXPECT_TRUE(settings_.RequireGroupToImprint);
    EXPECT_EQ(Utf8Of(settings_.ImprintCommand), "/imprint");
    // Goes through every message and not just those the case names, so a text stored under the
    // wrong message fails too. An unknown key, or one in another letter case such as "imprinted",
    // must leave all of them unset.
    for (std::size_t i = 0; i < cradlebond::kMessageCount; ++i) {
      const auto given = std::find_if(c.given.begin(), c.given.end(), [i](const auto& text) {
        return static_cast<std::size_t>(text.first) == i;
      });
      const std::optional<FString>& held = settings_.Messages.at(i);
      // Asserted, because a text held but not expected would leave given at the end, and the
      // comparison below reads through it.
      ASSERT_EQ(held.has_value(), given != c.given.end()) << "message " << i;
      if (held) {
        // The plugin's own conversion, not this file's Utf8Of, because these texts hold characters
        // past ASCII.
        EXPECT_EQ(cradlebond::Utf8Of(*held), given->second);
      }
    }
  }
}

// Without a text of the file's, each notice shows the one it always showed.
TEST(DefaultTexts, AreTheNoticesOfOld) {
  using cradlebond::DefaultText;
  using cradlebond::Message;
  EXPECT_EQ(DefaultText(Message::kImprinted), "Dino Max Imprinted!");
  EXPECT_EQ(DefaultText(Message::kInvalidCommand), "Invalid chat command!");
  EXPECT_EQ(DefaultText(Message::kInvalidTarget), "Invalid target!");
  EXPECT_EQ(DefaultText(Message::kNotInTribe), "Dino is not in your tribe!");
  EXPECT_EQ(DefaultText(Message::kNotBaby), "Dino is not a baby!");
  // The same text as for kNotInTribe: by default a player cannot tell the two refusals apart, and
  // only a "NotInGroup" text in the file separates them.
  EXPECT_EQ(DefaultText(Message::kNotInGroup), "Dino is not in your tribe!");
  // The default holds the placeholder itself; the number of seconds is not part of this text.
  EXPECT_EQ(DefaultText(Message::kCooldown), "Imprinting again in {seconds} s!");
}

// The fuzzer finds its way into the settings through its dictionary's words.
TEST(FuzzDictionary, HoldsEveryKeyTheReaderReads) {
  std::ifstream file(CRADLEBOND_FUZZ_DICTIONARY);
  ASSERT_TRUE(file.is_open()) << CRADLEBOND_FUZZ_DICTIONARY;
  std::vector<std::string> words;
  for (std::string line; std::getline(file, line);) {
    words.push_back(line);
  }
  // A key counts only as a whole line in quotes, such as "General". A line with a name before the
  // quoted word, or with anything after it, does not match.
  const auto holds = [&words](const std::string& key) {
    return std::find(words.begin(), words.end(), '"' + key + '"') != words.end();
  };
  // Walks the plugin's own lists of objects and settings, so a key added there fails this test
  // until the dictionary has it too.
  for (const cradlebond::SettingsObject object : cradlebond::kSettingsObjects) {
    EXPECT_TRUE(holds(cradlebond::ObjectName(object)));
  }
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    EXPECT_TRUE(holds(setting.key)) << setting.key;
  }
}

}  // namespace

// A value of one of the optional keys after the four, and what the start makes of it: the value
// read, or the record of the refusal after the file's path.
struct LaterValue {
  const char* name;
  // Without a comma in front, which the test adds when this is not empty.
  std::string members;  // after the four keys, within "General"
  // Empty where the file does not give the key, which is not the same as 0: a cooldown written as
  // 0 is held as 0.
  std::optional<std::int32_t> cooldown;
  std::optional<bool> log_imprints;
  // Begins after the file's path and runs to the end of the record, because the whole record is
  // compared.
  std::string refusal;  // empty: the start goes on
};

TEST_F(ConfigReader, TheCooldownAndTheImprintRecordTakeTheirValuesOrRefuseTheFile) {
  const std::string cooldown = "while reading General.ImprintCooldownSeconds: ";
  // This refusal is the plugin's own and follows the value as the file's number prints. It carries
  // its own advice, so the sentence about check-config does not come after it.
  const std::string out_of_range =
      " is not a whole number from 0 to 86400; write one in that range, such as 60, and start the "
      "plugin again";
  const std::string number_is = "[json.exception.type_error.302] type must be number, but is ";
  const std::string check = ". Check the file with cradlebond-sandbox check-config.";
  // Both ends of the range are accepted, 0 and 86400, and their neighbours -1 and 86401 refused.
  // 1.5 is refused, not cut to 1. 4294967326 is 2^32 + 30 and would pass as 30 if narrowed to 32
  // bits first. A number in quotes is not converted, and null is not taken for a missing key.
  const std::vector<LaterValue> values = {
      {"neither", "", std::nullopt, std::nullopt, ""},
      {"no cooldown", R"("ImprintCooldownSeconds": 0)", 0, std::nullopt, ""},
      {"a minute", R"("ImprintCooldownSeconds": 60)", 60, std::nullopt, ""},
      {"a day", R"("ImprintCooldownSeconds": 86400)", 86400, std::nullopt, ""},
      {"a day and a second", R"("ImprintCooldownSeconds": 86401)", std::nullopt, std::nullopt,
       cooldown + "86401" + out_of_range},
      {"below zero", R"("ImprintCooldownSeconds": -1)", std::nullopt, std::nullopt,
       cooldown + "-1" + out_of_range},
      {"a fraction", R"("ImprintCooldownSeconds": 1.5)", std::nullopt, std::nullopt,
       cooldown + "1.5" + out_of_range},
      // Past 32 bits, where a narrowing read would wrap into the range.
      {"past 32 bits", R"("ImprintCooldownSeconds": 4294967326)", std::nullopt, std::nullopt,
       cooldown + "4294967326" + out_of_range},
      // The JSON library reads it as a fraction.
      {"past 64 bits", R"("ImprintCooldownSeconds": 18446744073709551646)", std::nullopt,
       std::nullopt, cooldown + "1.8446744073709552e+19" + out_of_range},
      {"a whole number in quotes", R"("ImprintCooldownSeconds": "30")", std::nullopt, std::nullopt,
       cooldown + number_is + "string" + check},
      {"null", R"("ImprintCooldownSeconds": null)", std::nullopt, std::nullopt,
       cooldown + number_is + "null" + check},
      {"imprints logged", R"("LogImprints": true)", std::nullopt, true, ""},
      {"imprints not logged, with a cooldown",
       R"("ImprintCooldownSeconds": 5, "LogImprints": false)", 5, false, ""},
      {"the record as text", R"("LogImprints": "yes")", std::nullopt, std::nullopt,
       "while reading General.LogImprints: [json.exception.type_error.302] type must be boolean, "
       "but is string" +
           check},
  };
  for (const LaterValue& value : values) {
    SCOPED_TRACE(value.name);
    Write(
        R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "", "AllowAdultImprinting": false, "ImprintCommand": "/i")" +
        (value.members.empty() ? "" : ", " + value.members) + "}}");
    // New for each row, so an optional value that is expected to be unset cannot be one left by
    // the row before.
    cradlebond::Settings settings;
    nlohmann::json document;
    const cradlebond::ConfigStart start = cradlebond::ReadConfigForStart(path_, settings, document);
    EXPECT_EQ(start.failure != nullptr, !value.refusal.empty());
    // A refused row ends with its record. The expected values are compared only where the start
    // goes on, so in a refused row those two fields are not used.
    if (!value.refusal.empty()) {
      ASSERT_TRUE(start.record.has_value());
      EXPECT_EQ(start.record->text, "Cradlebond did not start: cannot use the configuration file " +
                                        path_ + ": " + value.refusal);
      continue;
    }
    EXPECT_EQ(settings.ImprintCooldownSeconds, value.cooldown);
    EXPECT_EQ(settings.LogImprints, value.log_imprints);
  }
}
