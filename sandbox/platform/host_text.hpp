#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The sandbox's texts are UTF-8; a file name crosses into the system and into the plugin here.
// The plugin, as the live host's plugins do, takes its server's folder as narrow text in the
// system's ANSI code page and opens that text as it is; on Linux every text is bytes and nothing
// is converted.
namespace sandbox::platform {

// A file name given in UTF-8, as the system names that file, and back.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// `folder` with `relative` (written with "/") appended in the separator the folder is written in,
// so that a Windows path shows one kind: C:\srv\ArkApi\..., not C:\srv/ArkApi/...
std::string Joined(const std::string& folder, std::string relative);

// A path as the live host hands it to a plugin (GetModuleFileNameA): narrow text in the ANSI code
// page with the system's separator. `exact` is false where a character has no place in that code
// page and stands as "?", a name the plugin then cannot open.
struct HostPath {
  std::string text;
  bool exact = true;
};
HostPath ToHostPath(const std::filesystem::path& path);

// Lets a console on standard output and error show UTF-8 text as the characters it stands for.
void ShowUtf8OnConsole();

#ifdef _WIN32
// Text the system gives in UTF-16 (what is typed at a console, a wide argument), in UTF-8; a
// lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);
#endif

}  // namespace sandbox::platform
