// The configuration reader on arbitrary file bytes. Every file ends one of three ways: all four
// settings read, holding the file's own values, one of the JSON library's three exception
// kinds (parse_error, type_error, out_of_range), or the reader's refusal of a file too large or
// too deep to be a configuration (only where it is one). Either way the game allocator's account is
// back where it was once the settings are gone. Anything else is a finding: another exception,
// a setting that differs from the file, an unbalanced account, or a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <type_traits>
#include <variant>

#include "config/read_config.hpp"
#include "sandbox/host/allocator.hpp"
#include "sandbox/host/fstring_text.hpp"

namespace {

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "config reader finding: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// One file per process, so that parallel fuzzing jobs do not share it.
const std::string& InputPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("cradlebond-fuzz-config-" + std::to_string(std::random_device{}()) + ".json"))
          .string();
  return path;
}

// A game string is either empty without storage, or its units up to a single terminating zero.
void CheckShape(const FString& text, const char* name) {
  if (text.Count() == 0) {
    if (text.GetData() != nullptr && text.Capacity() == 0) {
      Finding(std::string(name) + " has storage but no capacity");
    }
    return;
  }
  if (text.Count() > text.Capacity() || text.GetData()[text.Count() - 1] != 0) {
    Finding(std::string(name) + " is not zero-terminated within its capacity");
  }
  for (std::int32_t i = 0; i + 1 < text.Count(); ++i) {
    if (text.GetData()[i] == 0) {
      Finding(std::string(name) + " holds a zero before its end");
    }
  }
}

// The file's text up to its first zero character, which ends a game string.
void CheckText(const FString& text, const nlohmann::json& value, const char* name) {
  CheckShape(text, name);
  const std::string written = value.get<std::string>();
  if (sandbox::FStringToUtf8(text) != written.substr(0, written.find('\0'))) {
    Finding(std::string(name) + " differs from the file's \"" + written + "\"");
  }
}

void CheckOptionalText(const std::optional<FString>& held, const nlohmann::json& object,
                       const cradlebond::Setting& setting) {
  const bool given = object.is_object() && object.contains(setting.key);
  if (held.has_value() != given) {
    Finding(std::string(setting.key) + " is held where the file has none, or the reverse");
  } else if (held) {
    CheckText(*held, object.at(setting.key), setting.key);
  }
}

// A flag or a number, held as the file gives it.
template <class Value>
void CheckOptionalValue(const std::optional<Value>& held, const nlohmann::json& object,
                        const cradlebond::Setting& setting) {
  const bool given = object.is_object() && object.contains(setting.key);
  if (held.has_value() != given) {
    Finding(std::string(setting.key) + " is held where the file has none, or the reverse");
  } else if (held && *held != object.at(setting.key).template get<Value>()) {
    Finding(std::string(setting.key) + " differs from the file");
  }
}

void CheckSetting(const cradlebond::Settings& settings, const nlohmann::json& object,
                  const cradlebond::Setting& setting) {
  std::visit(
      [&](auto field) {
        if constexpr (std::is_same_v<decltype(field), cradlebond::Message>) {
          CheckOptionalText(settings.Messages[static_cast<std::size_t>(field)], object, setting);
        } else {
          const auto& held = settings.*field;
          using Held = std::remove_cvref_t<decltype(held)>;
          if constexpr (std::is_same_v<Held, bool>) {
            if (held != object.at(setting.key).template get<bool>()) {
              Finding(std::string(setting.key) + " differs from the file");
            }
          } else if constexpr (std::is_same_v<Held, FString>) {
            CheckText(held, object.at(setting.key), setting.key);
          } else if constexpr (std::is_same_v<Held, std::optional<FString>>) {
            CheckOptionalText(held, object, setting);
          } else {
            CheckOptionalValue(held, object, setting);
          }
        }
      },
      setting.field);
}

void CheckSettings(const cradlebond::Settings& settings, const nlohmann::json& document) {
  for (const cradlebond::Setting& setting : cradlebond::kSettings) {
    const char* name = cradlebond::ObjectName(setting.object);
    CheckSetting(settings, document.contains(name) ? document.at(name) : nlohmann::json(), setting);
  }
}

// A refusal needs a file larger than any configuration, or more opening brackets than the
// deepest nesting allows.
void CheckRefusal(const std::uint8_t* data, std::size_t size, const char* what) {
  const auto openings = static_cast<std::size_t>(std::count_if(
      data, data + size, [](std::uint8_t byte) { return byte == '[' || byte == '{'; }));
  if (size <= cradlebond::kLargestConfigFile && openings <= cradlebond::kDeepestConfigNesting) {
    Finding(std::string("a refusal of a small shallow file: ") + what);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream file(InputPath(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::size_t blocks_before = sandbox::GameAllocator::Instance().Outstanding();
  {
    cradlebond::Settings settings;
    nlohmann::json document;
    bool read = false;
    try {
      cradlebond::ReadConfigFrom(InputPath(), settings, document);
      read = true;
    } catch (const nlohmann::json::parse_error&) {
    } catch (const nlohmann::json::type_error&) {
    } catch (const nlohmann::json::out_of_range&) {
    } catch (const cradlebond::ConfigFileRefused& error) {
      CheckRefusal(data, size, error.what());
    } catch (const cradlebond::SettingRefused&) {
    } catch (const std::exception& error) {
      Finding(std::string("unexpected exception: ") + error.what());
    } catch (...) {
      Finding("an exception that is no std::exception");
    }
    if (read) {
      CheckSettings(settings, document);
    }
  }
  if (sandbox::GameAllocator::Instance().Outstanding() != blocks_before) {
    Finding("the settings did not give back every game-allocator block");
  }
  return 0;
}
