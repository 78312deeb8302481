#pragma once

#include <filesystem>
#include <string>

// Binding libraries at run time. What may fail returns null, empty or false, with the system's
// reason in its `error` argument.
namespace cradlebond::platform {

using LibraryHandle = void*;

// The file name the platform gives a library called `base` ("Permissions.dll",
// "libPermissions.so").
std::string LibraryFileName(const std::string& base);

// Binds a library by file name (found among loaded libraries first, then on the platform's
// search path) or by path. Null when it cannot be bound; `error` then says why.
LibraryHandle OpenLibrary(const std::filesystem::path& name, std::string& error);
// Binds a library that the process has loaded already, by file name, taking a counted reference
// so that it stays loaded until CloseLibrary; never loads one. Null when none of that name is
// loaded; `error` then says why.
LibraryHandle BindLoadedLibrary(const std::string& name, std::string& error);
void CloseLibrary(LibraryHandle library);
// Null when the library has no such symbol.
void* FindSymbol(LibraryHandle library, const char* symbol);
// The symbol of a library the process has loaded already, by file name; null when none of that
// name is loaded or it has no such symbol. Never loads a library, and keeps no reference: the
// symbol stays valid only while that library stays loaded. Safe inside the library entry.
void* FindSymbolInLoadedLibrary(const std::string& name, const char* symbol);

// The file of the loaded library (or program) that holds `address`; empty if none does.
std::filesystem::path PathOfLibraryHolding(const void* address);

// The file of the program that runs this process; empty if the system cannot tell.
std::filesystem::path ProgramFile();

// Keeps the library that holds `address` loaded until the process ends. False if it cannot;
// `error` then says why.
bool PinLibraryHolding(const void* address, std::string& error);

}  // namespace cradlebond::platform
