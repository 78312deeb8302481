// A file or folder name may hold escape sequences as well as a file may; check-config shows
// names escaped, so that a name cannot act on the owner's terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/read_config.hpp"
#include "sandbox/check_config/check_config.hpp"
#include "sandbox/common/temporary_directory.hpp"

namespace {

namespace fs = std::filesystem;

// As raw bytes, ESC ]0; up to BEL sets a terminal's window title, and ESC [2J clears its screen.
constexpr const char* kHostile = "\x1b]0;owned\x07\x1b[2J";
constexpr const char* kEscaped = "\\u001B]0;owned\\u0007\\u001B[2J";

struct NamedFile {
  const char* name;
  std::string bytes;  // empty: no file
};

TEST(CheckConfigOfHostileNames, ShowsEveryNameEscaped) {
  const sandbox::TemporaryDirectory folder;
  const fs::path server = folder.Path() / (std::string("server") + kHostile);
  // Joined as strings because the suffix starts with a slash: with the path operator / an absolute
  // right side would replace the server folder.
  const fs::path plugin = server.string() + cradlebond::kConfigFileSuffix;
  fs::create_directories(plugin.parent_path());
  std::ofstream(plugin, std::ios::binary) << "{\"General\": {\"Unknown\": 1}}";
  std::ofstream(plugin.parent_path() / "PluginInfo.json", std::ios::binary) << "{,}";
  const std::vector<NamedFile> files = {
      {"a good file with a remark",
       R"({"General": {"RequireGroupToImprint": false, "AllowedGroup": "", )"
       R"("AllowAdultImprinting": false, "ImprintCommand": "/imprint", "Other": 1}})"},
      {"a refused file", "{\"General\": 1}"},
      {"a syntax error", "{,"},
      {"no file", ""},
  };
  sandbox::check_config::CheckConfigOptions options;
  options.server_dir = server.string();
  for (const NamedFile& file : files) {
    const fs::path path = folder.Path() / (std::string(file.name) + kHostile + ".json");
    // The path of a file that is not written is still passed on, so the name of a missing file is
    // tested too.
    if (!file.bytes.empty()) {
      std::ofstream(path, std::ios::binary) << file.bytes;
    }
    options.files.push_back(path.string());
  }
  std::ostringstream out;
  EXPECT_EQ(sandbox::check_config::CheckConfigs(options, out), 1);
  const std::string shown = out.str();
  // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
  // control characters. Line feeds are exempt because they end the output's own lines.
  const auto control = std::find_if(shown.begin(), shown.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\n';
  });
  EXPECT_EQ(control, shown.end()) << "byte " << (control - shown.begin()) << " in:\n" << shown;
  // Each file's header and each of its lines, and the server's folder in its three files.
  for (const NamedFile& file : files) {
    // The temporary folder's path is compared as it is, so it must hold nothing that gets escaped.
    EXPECT_NE(shown.find("Checking " + folder.Path().string() + "/" + file.name + kEscaped),
              std::string::npos)
        << file.name << " in:\n"
        << shown;
  }
  EXPECT_NE(
      shown.find(std::string("server") + kEscaped + "/ArkApi/Plugins/Cradlebond/config.json:"),
      std::string::npos)
      << shown;
  EXPECT_NE(shown.find(std::string("server") + kEscaped +
                       "/ArkApi/Plugins/Cradlebond/PluginInfo.json:1:2: error"),
            std::string::npos)
      << shown;
}

}  // namespace
