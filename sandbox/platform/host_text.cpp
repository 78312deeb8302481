/*
 * Carries text between UTF-8 and the form in which the system names files. On Windows the
 * conversions go through two helpers, each of which calls the system twice, first to measure and
 * then to fill a string of that length. Elsewhere the bytes pass through unchanged.
 */
#include "sandbox/platform/host_text.hpp"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace sandbox::platform {

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  // The explicit size keeps a terminating zero out of the count: the two bytes of "é" give a
  // length of 1. Malformed bytes become U+FFFD, and an empty text gives 0 and so an empty result.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

// `used_default`: where the code page allows asking, whether a character had no place in it.
std::string Narrow(std::wstring_view wide, UINT code_page, BOOL* used_default) {
  const int size = static_cast<int>(wide.size());
  // Best fit would turn "ě" into an "e" of another file's name; "?" names none.
  const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  // For CP_UTF8 used_default must be null, or the call fails. Both calls take the same flags, so
  // that the measured length fits.
  const int length =
      WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, used_default);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), size, narrow.data(), length, nullptr,
                      used_default);
  return narrow;
}

}  // namespace

std::filesystem::path PathFromUtf8(const std::string& utf8) { return Wide(utf8); }

std::string Utf8FromPath(const std::filesystem::path& path) {
  // make_preferred changes a path in place, so it is given a copy.
  return Narrow(std::filesystem::path(path).make_preferred().native(), CP_UTF8, nullptr);
}

HostPath ToHostPath(const std::filesystem::path& path) {
  BOOL used_default = FALSE;
  std::string text =
      Narrow(std::filesystem::path(path).make_preferred().native(), CP_ACP, &used_default);
  return {std::move(text), used_default == FALSE};
}

std::string Joined(const std::string& folder, std::string relative) {
  // No separator is added between the two, so the folder must end in its own: "C:\srv\" and "a/b"
  // give "C:\srv\a\b".
  if (folder.find('\\') != std::string::npos) {
    std::replace(relative.begin(), relative.end(), '/', '\\');
  }
  return folder + relative;
}

void ShowUtf8OnConsole() { SetConsoleOutputCP(CP_UTF8); }

std::string Utf8FromWide(std::wstring_view wide) { return Narrow(wide, CP_UTF8, nullptr); }

#else

std::filesystem::path PathFromUtf8(const std::string& utf8) { return utf8; }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

std::string Joined(const std::string& folder, std::string relative) { return folder + relative; }

HostPath ToHostPath(const std::filesystem::path& path) { return {path.string(), true}; }

void ShowUtf8OnConsole() {}

#endif

}  // namespace sandbox::platform
