#include "platform/dynamic_library.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace cradlebond::platform {

#ifdef _WIN32

std::string LibraryFileName(const std::string& base) { return base + ".dll"; }

namespace {

std::string Utf8(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// The system's own words for an error, and its number, which is what an owner can look up: "The
// specified module could not be found. (error 126)".
std::string SystemReason(DWORD code) {
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPWSTR>(&words), 0, nullptr);
  std::wstring said = length == 0 ? std::wstring() : std::wstring(words, length);
  LocalFree(words);
  while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L' ')) {
    said.pop_back();
  }
  return (said.empty() ? std::string() : Utf8(said) + " ") + "(error " + std::to_string(code) + ")";
}

}  // namespace

// Paths are passed on as UTF-16, so that folders named in any language load. The reason names
// the file, as the loader's own does on Linux.
LibraryHandle OpenLibrary(const std::filesystem::path& name, std::string& error) {
  HMODULE module = LoadLibraryW(name.c_str());
  if (module == nullptr) {
    const DWORD code = GetLastError();
    error = Utf8(name.wstring()) + ": " + SystemReason(code);
  }
  return reinterpret_cast<LibraryHandle>(module);
}

// Without GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT the handle is a counted reference, which
// FreeLibrary gives back.
LibraryHandle BindLoadedLibrary(const std::string& name, std::string& error) {
  HMODULE module = nullptr;
  const std::filesystem::path file(name);
  if (GetModuleHandleExW(0, file.c_str(), &module) == 0) {
    const DWORD code = GetLastError();
    error = code == ERROR_MOD_NOT_FOUND ? "the server has not loaded it"
                                        : "GetModuleHandleEx failed: " + SystemReason(code);
    return nullptr;
  }
  return reinterpret_cast<LibraryHandle>(module);
}

void CloseLibrary(LibraryHandle library) {
  if (library != nullptr) {
    FreeLibrary(reinterpret_cast<HMODULE>(library));
  }
}

// No reference is taken, so none is given back: FreeLibrary has no place inside DllMain.
void* FindSymbolInLoadedLibrary(const std::string& name, const char* symbol) {
  HMODULE module = nullptr;
  const std::filesystem::path file(name);
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, file.c_str(), &module) ==
      0) {
    return nullptr;
  }
  return reinterpret_cast<void*>(GetProcAddress(module, symbol));
}

void* FindSymbol(LibraryHandle library, const char* symbol) {
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), symbol));
}

namespace {

// The file of a loaded module, or of the program for null.
std::filesystem::path ModuleFileName(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::filesystem::path PathOfLibraryHolding(const void* address) {
  HMODULE module = nullptr;
  if (GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module) == 0) {
    return {};
  }
  return ModuleFileName(module);
}

std::filesystem::path ProgramFile() { return ModuleFileName(nullptr); }

bool PinLibraryHolding(const void* address, std::string& error) {
  HMODULE module = nullptr;
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                         static_cast<LPCSTR>(address), &module) == 0) {
    error = "GetModuleHandleEx failed: " + SystemReason(GetLastError());
    return false;
  }
  return true;
}

#else

std::string LibraryFileName(const std::string& base) { return "lib" + base + ".so"; }

LibraryHandle OpenLibrary(const std::filesystem::path& name, std::string& error) {
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "dlopen failed";
  }
  return library;
}

// RTLD_NOLOAD finds a loaded library (by its path or its soname) and counts one more reference
// to it, which dlclose gives back; it never searches the library path.
LibraryHandle BindLoadedLibrary(const std::string& name, std::string& error) {
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (library == nullptr) {
    // The loader's own text says the file cannot be opened, as if it were missing; it was only
    // not loaded, which is what the owner must know.
    dlerror();
    error = "the server has not loaded it";
  }
  return library;
}

void CloseLibrary(LibraryHandle library) {
  if (library != nullptr) {
    dlclose(library);
  }
}

void* FindSymbol(LibraryHandle library, const char* symbol) { return dlsym(library, symbol); }

// A reference RTLD_NOLOAD counts is given back at once; dlclose of a library that stays loaded
// is safe inside a library's constructor, where a start runs on Linux.
void* FindSymbolInLoadedLibrary(const std::string& name, const char* symbol) {
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (library == nullptr) {
    dlerror();
    return nullptr;
  }
  void* found = dlsym(library, symbol);
  dlclose(library);
  return found;
}

std::filesystem::path PathOfLibraryHolding(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return info.dli_fname;
}

std::filesystem::path ProgramFile() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

bool PinLibraryHolding(const void* address, std::string& error) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    error = "no loaded library holds it";
    return false;
  }
  // Opening again with NODELETE marks the loaded library as never to be unloaded.
  if (dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "dlopen failed";
    return false;
  }
  return true;
}

#endif

}  // namespace cradlebond::platform
