// check-config on arbitrary file bytes. Every file gets a verdict that the words and the JSON
// agree on, with no control character of the file reaching the terminal, and a suggested file,
// where there is one, that the plugin would start with. Anything else is a finding: a status
// other than 0 or 1, JSON that is not one object on one line, a raw control character, a
// suggestion that would not start, or a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "sandbox/check_config/check_config.hpp"

namespace {

[[noreturn]] void Finding(const std::string& what, const std::string& output) {
  std::fprintf(stderr, "check-config finding: %s\n%s\n", what.c_str(), output.c_str());
  std::fflush(stderr);
  std::abort();
}

// One folder per process, so that parallel fuzzing jobs do not share their files.
std::string PathOf(const char* name) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("cradlebond-fuzz-check-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

int Checked(const std::string& path, bool json, std::string& output) {
  std::ostringstream out;
  const int status = sandbox::check_config::CheckConfig(path, json, out);
  output = out.str();
  if (status != 0 && status != 1) {
    Finding("exit status " + std::to_string(status), output);
  }
  // JSON escapes what is below 0x20 and may hold DEL as it is; the words escape both.
  const bool raw_control = std::any_of(output.begin(), output.end(), [json](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n') || (byte == 0x7F && !json);
  });
  if (raw_control) {
    Finding("a raw control character in the output", output);
  }
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = PathOf("config.json");
  Write(path, std::string(reinterpret_cast<const char*>(data), size));
  std::string text;
  std::string json_text;
  const int status = Checked(path, false, text);
  if (Checked(path, true, json_text) != status) {
    Finding("the words and the JSON differ in their status", text + json_text);
  }
  if (json_text.empty() || json_text.find('\n') != json_text.size() - 1) {
    Finding("the JSON is not one line", json_text);
  }
  const nlohmann::json verdict = nlohmann::json::parse(json_text, nullptr, false);
  if (!verdict.is_object() || verdict["starts"] != (status == 0)) {
    Finding("the JSON is no verdict that agrees with the status", json_text);
  }
  if (verdict["suggestion"].is_object()) {
    const std::string suggested = PathOf("suggested.json");
    Write(suggested, verdict["suggestion"].dump());
    std::string again;
    if (Checked(suggested, false, again) != 0) {
      Finding("the suggested file would not start the plugin", json_text + again);
    }
  }
  return 0;
}
