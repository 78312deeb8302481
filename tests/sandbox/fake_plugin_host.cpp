#include "fake_plugin_host.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace fs = std::filesystem;

namespace {

// Named after the running test rather than at random: a death test's child runs the test again
// in a new process and dies without cleaning up, and its parent, which uses the same folder,
// removes it afterwards.
fs::path FolderOfThisTest() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      c = '_';
    }
  }
  return fs::temp_directory_path() / ("cradlebond-sandbox-test-" + name);
}

}  // namespace

FakePluginHost::FakePluginHost(bool trace) : InProcessHost(FolderOfThisTest(), trace) {}

void FakePluginHost::WriteConfig(const std::string& text) const {
  ASSERT_TRUE(GetSession().WriteConfig(text));
}

std::vector<nlohmann::ordered_json> FakePluginHost::Field(sandbox::EventKind kind,
                                                          const std::string& field) const {
  std::vector<nlohmann::ordered_json> values;
  for (const sandbox::Event& event : GetSession().Events().OfKind(kind)) {
    values.push_back(event.value(field, nlohmann::ordered_json()));
  }
  return values;
}

fs::path FakePluginPath() { return FAKE_PLUGIN; }
