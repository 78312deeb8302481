// A server in a folder whose name is longer than the live host can hand a plugin: on Windows the
// host cuts the name to its buffer, and below the cut name lies another folder's file. The
// plugin reads no file there, rather than one that is not its own; elsewhere the name is whole
// and the plugin reads its own file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "config/read_config.hpp"
#include "game_units.hpp"
#include "host/host_api.hpp"
#include "in_process_host.hpp"
#include "platform/host_folder.hpp"
#include "plugin_config_text.hpp"

namespace {

namespace fs = std::filesystem;

void WriteConfig(const fs::path& server, const std::string& word) {
  const fs::path file =
      server / fs::path(cradlebond::kConfigFileSuffix).relative_path().make_preferred();
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << PluginConfigText(
      {.require_group = false, .group = "", .allow_adults = false, .command = word});
}

TEST(LongServerFolder, NoFileBelowTheCutNameIsTakenForThePluginsOwn) {
  const fs::path top = InProcessHost::FreshFolder("cradlebond-long-");
  fs::create_directories(top);
  // A name past the host's buffer wherever the temporary folder is, of a folder that is short
  // on disk: the 150 steps that stay where they are hold the cut, so the cut name is `top`.
  fs::path server = top;
  for (int step = 0; step < 150; ++step) {
    server /= ".";
  }
  server /= "server";
  InProcessHost host(server, /*trace=*/false);
  WriteConfig(server, "/imprint");
  const std::string named = ArkApi::Tools::GetCurrentDir();
  const bool cut = named.size() < server.string().size();
  EXPECT_EQ(cut,
            cradlebond::platform::kLongestHostFolder != std::numeric_limits<std::size_t>::max());
  if (cut) {
    EXPECT_EQ(named.size(), cradlebond::platform::kLongestHostFolder);
    // A folder at the cut name, as the owner's other server or anyone who can write there has.
    WriteConfig(fs::path(named), "/wrong");
  }

  ASSERT_TRUE(host->Load(InProcessHost::PluginPath()).loaded);
  if (cut) {
    EXPECT_EQ(host->RegisteredCommand(), std::nullopt);
    EXPECT_TRUE(host->HasLog(spdlog::level::warn,
                             "characters long, the most the host can name, so it may be cut"));
  } else {
    EXPECT_EQ(host->RegisteredCommand(), test_support::Units(u"/imprint"));
  }
  host->Unload();
  std::error_code ignored;
  fs::remove_all(top, ignored);
}

}  // namespace
