#include "resident/resident_handle.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "platform/dynamic_library.hpp"

namespace cradlebond {
namespace {

// Only its address is used: it names this library to the loader.
const char kThisLibrary = 0;

std::string VersionMismatch(const std::filesystem::path& path, const std::string& found) {
  return fmt::format(
      "Group members will not be refreshed: the resident library {} that this server has "
      "loaded is of another version of Cradlebond ({}, this plugin needs interface {}). It stays "
      "loaded until the server ends: restart the server after an update of Cradlebond.",
      path.string(), found, resident::kInterfaceVersion);
}

}  // namespace

std::optional<ResidentHandle> ResidentHandle::Bind(std::string& problem) {
  // The directory comes from the file that holds this code: with this library at /a/b/p.so, the
  // resident library is looked for in /a/b, whatever the working directory is.
  const std::filesystem::path path = platform::PathOfLibraryHolding(&kThisLibrary).parent_path() /
                                     platform::LibraryFileName("CradlebondResident");
  std::string error;
  platform::LibraryHandle library = platform::OpenLibrary(path, error);
  if (library == nullptr) {
    problem = fmt::format(
        "Group members will not be refreshed: cannot bind the resident library {}: {}. Install "
        "both files of the package in the plugin's folder.",
        path.string(), error);
    return std::nullopt;
  }
  using InterfaceFunction = const resident::Interface* (*)();
  // Nothing checks this cast: InterfaceFunction must stay the same as the export's declaration in
  // resident_interface.hpp.
  const auto get_interface = reinterpret_cast<InterfaceFunction>(
      platform::FindSymbol(library, "CradlebondResidentInterface"));
  if (get_interface == nullptr) {
    problem = VersionMismatch(path, "an earlier interface");
    platform::CloseLibrary(library);
    return std::nullopt;
  }
  // Only the version is read before it is known to match; the rest may be laid out otherwise.
  const resident::Interface* bound = get_interface();
  // Null is ruled out first because the version is read through the pointer. A resident library
  // that answers 4 where 5 is needed ends here and is reported as "interface 4".
  if (bound == nullptr || bound->version != resident::kInterfaceVersion) {
    // Composed before the close, since `bound` points into a library that may be unmapped by it.
    problem = VersionMismatch(
        path, bound == nullptr ? "no interface" : fmt::format("interface {}", bound->version));
    platform::CloseLibrary(library);
    return std::nullopt;
  }
  // The handle is never closed: the library must outlive every task the host keeps.
  if (!platform::PinLibraryHolding(reinterpret_cast<const void*>(get_interface), error)) {
    problem = fmt::format(
        "Group members will not be refreshed: the resident library {} cannot be pinned: {}.",
        path.string(), error);
    platform::CloseLibrary(library);
    return std::nullopt;
  }
  return ResidentHandle(*bound);
}

void ResidentHandle::BeginLoad() const { interface_->begin_load(); }

void ResidentHandle::EndLoad(bool process_ending) const { interface_->end_load(process_ending); }

std::function<void()> ResidentHandle::MakeTask(void (*target)()) const {
  // The table's functions fill an object that the caller owns, so both libraries must agree on the
  // layout of std::function.
  std::function<void()> task;
  interface_->make_task(target, &task);
  return task;
}

std::function<void()> ResidentHandle::MakeRefreshTask(const resident::RefreshSteps& steps,
                                                      const std::string& library,
                                                      const char* symbol) const {
  std::function<void()> task;
  // The pointers need to last only for this call: the resident library copies the steps and both
  // strings into the task.
  interface_->make_refresh_task(&steps, library.c_str(), symbol, &task);
  return task;
}

ArkApi::ChatCommandCallback ResidentHandle::MakeChatCallback(resident::ChatCommand command) const {
  ArkApi::ChatCommandCallback callback;
  interface_->make_chat_callback(command, &callback);
  return callback;
}

ArkApi::ConsoleCommandCallback ResidentHandle::MakeConsoleCallback(
    resident::ConsoleCommand command) const {
  ArkApi::ConsoleCommandCallback callback;
  interface_->make_console_callback(command, &callback);
  return callback;
}

ArkApi::RconCommandCallback ResidentHandle::MakeRconCallback(resident::RconCommand command) const {
  ArkApi::RconCommandCallback callback;
  interface_->make_rcon_callback(command, &callback);
  return callback;
}

// Filled in place: only the logging unit, which includes the logging library, holds a formatter.
void ResidentHandle::MakeLogFormatter(const char* pattern,
                                      std::unique_ptr<spdlog::formatter>& formatter) const {
  interface_->make_log_formatter(pattern, &formatter);
}

std::uint32_t ResidentHandle::TakeReentries() const { return interface_->take_reentries(); }

bool ResidentHandle::HoldsLoadLock() const { return interface_->holds_load_lock(); }

void ResidentHandle::MakeRecordWriter(const char* logger_name, const char* pattern) const {
  interface_->make_record_writer(logger_name, pattern);
}

void ResidentHandle::KeepRecord(resident::RecordLevel level, const std::string& text) const {
  // The text is copied into the kept record, so `text` may go as soon as this returns.
  interface_->keep_record(level, text.c_str());
}

}  // namespace cradlebond
