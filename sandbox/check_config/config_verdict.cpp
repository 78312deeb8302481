#include "sandbox/check_config/config_verdict.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <type_traits>
#include <variant>

#include "config/read_config.hpp"
#include "config/settings.hpp"
#include "sandbox/check_config/config_problem.hpp"
#include "sandbox/check_config/shown_value.hpp"
#include "sandbox/check_config/suggested_config.hpp"
#include "sandbox/common/file_reading.hpp"
#include "sandbox/host/fstring_text.hpp"
#include "sandbox/platform/host_text.hpp"
#include "sandbox/platform/regular_file.hpp"

namespace sandbox::check_config {
namespace {

// Explaining a file means holding it; the plugin reads none larger than this, and a file that
// has grown past it since the reader's read is not held either.
constexpr std::size_t kLargestExplainedFile = cradlebond::kLargestConfigFile;

// Remarks that stand on their own come in the file's order, after the error and its notes.
void Append(std::vector<ConfigProblem>& to, std::vector<ConfigProblem> more) {
  std::stable_sort(more.begin(), more.end(), [](const ConfigProblem& a, const ConfigProblem& b) {
    const FilePosition first = a.at.value_or(FilePosition{});
    const FilePosition second = b.at.value_or(FilePosition{});
    return first.line != second.line ? first.line < second.line : first.column < second.column;
  });
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// The slip the reader stopped at has its note among the problems already.
std::vector<ConfigProblem> NotSaidYet(const std::vector<ConfigProblem>& said,
                                      std::vector<ConfigProblem> notes) {
  const auto same = [](const ConfigProblem& a, const ConfigProblem& b) {
    return a.text == b.text && a.at.has_value() == b.at.has_value() &&
           (!a.at || (a.at->line == b.at->line && a.at->column == b.at->column));
  };
  notes.erase(std::remove_if(notes.begin(), notes.end(),
                             [&](const ConfigProblem& note) {
                               return std::any_of(said.begin(), said.end(),
                                                  [&](const ConfigProblem& problem) {
                                                    return same(note, problem);
                                                  });
                             }),
              notes.end());
  return notes;
}

ConfigVerdict& Unreadable(ConfigVerdict& verdict, const std::string& reason) {
  verdict.problems.push_back({std::nullopt, Severity::kError, reason});
  verdict.problems.push_back(
      {std::nullopt, Severity::kNote,
       "a check of a file that is not there or cannot be read fails; on a server the plugin "
       "starts without it, with the imprint command off, and logs the warning above"});
  return verdict;
}

// What the plugin's reader made of the file. Its document and settings are gone by then, so
// that what check-config reads next never sits beside them.
struct ReaderAnswer {
  std::optional<std::string> record;
  std::optional<std::string> unreadable = std::nullopt;
  std::optional<ConfigValues> values = std::nullopt;
  std::optional<ReaderRefusal> refusal = std::nullopt;
};

ReaderRefusal RefusalOf(const std::exception& error, const nlohmann::json& document) {
  ReaderRefusal refusal;
  refusal.what = error.what();
  if (dynamic_cast<const nlohmann::json::parse_error*>(&error) != nullptr) {
    refusal.kind = ReaderRefusal::Kind::kSyntax;
  } else if (dynamic_cast<const nlohmann::json::out_of_range*>(&error) != nullptr) {
    refusal.kind = ReaderRefusal::Kind::kNumber;
  } else if (dynamic_cast<const cradlebond::SettingRefused*>(&error) != nullptr) {
    refusal.kind = ReaderRefusal::Kind::kUnfitValue;
  } else if (dynamic_cast<const nlohmann::json::exception*>(&error) == nullptr) {
    refusal.kind = ReaderRefusal::Kind::kOther;
  }
  refusal.top_shown = ShownJson(document);
  if (const auto general =
          document.is_object() ? document.find(cradlebond::kSettingsObject) : document.end();
      document.is_object() && general != document.end()) {
    refusal.general_shown = ShownJson(*general);
  }
  return refusal;
}

nlohmann::ordered_json Shown(bool value) { return value; }
nlohmann::ordered_json Shown(std::int32_t value) { return value; }
nlohmann::ordered_json Shown(const FString& value) { return FStringToUtf8(value); }

// A setting the file does not give is shown with the value in force without it.
template <class Value>
nlohmann::ordered_json Shown(const std::optional<Value>& value, const cradlebond::Setting& row) {
  return value ? Shown(*value) : nlohmann::ordered_json::parse(row.initial);
}
template <class Value>
nlohmann::ordered_json Shown(const Value& value, const cradlebond::Setting& /*row*/) {
  return Shown(value);
}

// The notices' texts stand in an object of their own, as in the file.
nlohmann::ordered_json& PlaceOf(ConfigValues& values, const cradlebond::Setting& row) {
  if (row.object == cradlebond::SettingsObject::kGeneral) {
    return values.by_key[row.key];
  }
  return values.by_key[cradlebond::ObjectName(row.object)][row.key];
}

ConfigValues ValuesOf(const cradlebond::Settings& settings) {
  ConfigValues values;
  for (const cradlebond::Setting& row : cradlebond::kSettings) {
    std::visit(
        [&](auto field) {
          if constexpr (std::is_same_v<decltype(field), cradlebond::Message>) {
            PlaceOf(values, row) = Shown(settings.Messages[static_cast<std::size_t>(field)], row);
          } else {
            PlaceOf(values, row) = Shown(settings.*field, row);
          }
        },
        row.field);
  }
  return values;
}

// The JSON library's destructor moves a container's members into a vector that it allocates,
// and an allocation that fails there ends the process, since a destructor may not throw. Taken
// apart from its leaves, the document is freed without allocating; its nesting is bounded by
// the reader's, so that each of the many walks down is short.
class DocumentTakenApart {
 public:
  DocumentTakenApart() = default;
  DocumentTakenApart(const DocumentTakenApart&) = delete;
  DocumentTakenApart& operator=(const DocumentTakenApart&) = delete;
  ~DocumentTakenApart() {
    while (document_.is_structured() && !document_.empty()) {
      RemoveOneLeaf();
    }
  }

  nlohmann::json& Document() { return document_; }

 private:
  static bool HoldsMore(const nlohmann::json& value) {
    return value.is_structured() && !value.empty();
  }

  void RemoveOneLeaf() {
    nlohmann::json* node = &document_;
    for (;;) {
      if (node->is_array()) {
        auto& members = node->get_ref<nlohmann::json::array_t&>();
        if (!HoldsMore(members.back())) {
          members.pop_back();
          return;
        }
        node = &members.back();
      } else {
        auto& members = node->get_ref<nlohmann::json::object_t&>();
        const auto last = std::prev(members.end());
        if (!HoldsMore(last->second)) {
          members.erase(last);
          return;
        }
        node = &last->second;
      }
    }
  }

  nlohmann::json document_;
};

ReaderAnswer AskTheReader(const std::string& path) {
  cradlebond::Settings settings;
  DocumentTakenApart taken_apart;
  nlohmann::json& document = taken_apart.Document();
  const cradlebond::ConfigStart start = cradlebond::ReadConfigForStart(path, settings, document);
  ReaderAnswer answer{start.record ? std::optional(start.record->text) : std::nullopt};
  if (start.failure) {
    try {
      std::rethrow_exception(start.failure);
    } catch (const std::bad_alloc&) {
      throw;  // the check's own memory, not the file: no verdict can be given
    } catch (const std::system_error& error) {
      answer.refusal = ReaderRefusal{ReaderRefusal::Kind::kRead, error.code().message(), "", {}};
    } catch (const cradlebond::ConfigFileRefused& error) {
      answer.refusal = ReaderRefusal{ReaderRefusal::Kind::kBounds, error.what(), "", {}};
    } catch (const std::exception& error) {
      answer.refusal = RefusalOf(error, document);
    }
  } else if (start.read.state != cradlebond::ConfigFileState::kRead) {
    answer.unreadable = answer.record;
  } else {
    answer.values = ValuesOf(settings);
    answer.values->warnings = start.value_warnings;
  }
  return answer;
}

// What the reader read, read once more to explain it, never anything that took its place.
struct ReadAgain {
  platform::OpenedFile file;
  std::string error;
};

ReadAgain OpenAgain(const ConfigVerdict& verdict,
                    const std::optional<platform::FileIdentity>& identity) {
  ReadAgain again;
  if (!identity) {
    again.error = "it is no longer the file that was read";
    return again;
  }
  again.file =
      platform::OpenRegularFile(platform::PathFromUtf8(verdict.path), again.error, identity);
  return again;
}

WrittenConfig WrittenIn(const ReadAgain& again) {
  if (!again.file) {
    WrittenConfig unread;
    unread.read_error = again.error;
    return unread;
  }
  FileBuffer buffer(again.file.get());
  std::istream in(&buffer);
  WrittenConfig written = ReadWrittenConfig(in);
  if (buffer.Failed() && !written.read_error) {
    written.read_error = LastSystemReason();
  }
  return written;
}

// A file that starts is read once more, without holding its text, to say where things stand.
ConfigVerdict& Started(ConfigVerdict& verdict, ConfigValues values,
                       const std::optional<platform::FileIdentity>& identity) {
  const WrittenConfig written = WrittenIn(OpenAgain(verdict, identity));
  verdict.starts = true;
  if (written.read_error) {
    verdict.problems.push_back(
        {std::nullopt, Severity::kWarning,
         "the file could not be read again to explain it: " + *written.read_error});
  }
  std::vector<ConfigProblem> remarks = LikelyMistakes(written);
  Append(remarks, UnusableValues(written, values));
  Append(verdict.problems, std::move(remarks));
  verdict.settings = std::move(values);
  return verdict;
}

ConfigVerdict& Refused(ConfigVerdict& verdict, const ReaderRefusal& refusal,
                       const std::optional<platform::FileIdentity>& identity) {
  verdict.refused = true;
  if (refusal.kind == ReaderRefusal::Kind::kRead) {
    verdict.problems.push_back({std::nullopt, Severity::kError, "cannot be read: " + refusal.what});
    return verdict;
  }
  // What the plugin does not read is not read to explain it either: no configuration is so
  // large or so deep, and holding it could cost what the plugin's bound saves.
  if (refusal.kind == ReaderRefusal::Kind::kBounds) {
    verdict.problems.push_back({std::nullopt, Severity::kError, refusal.what});
    return verdict;
  }
  ReadAgain again = OpenAgain(verdict, identity);
  std::string& reason = again.error;
  std::optional<std::string> text =
      again.file ? ReadOpenedBytes(again.file.get(), reason, kLargestExplainedFile) : std::nullopt;
  again.file.reset();
  if (!text) {
    verdict.problems.push_back({std::nullopt, Severity::kError, CutText(refusal.what)});
    verdict.problems.push_back({std::nullopt, Severity::kWarning,
                                "the file cannot be read again to explain it: " + reason});
    return verdict;
  }
  const WrittenConfig written = ReadWrittenConfig(*text, SuggestionKeeps);
  verdict.problems = ExplainRefusal(*text, written, refusal, verdict.marked);
  Append(verdict.problems, LikelyMistakes(written));
  Suggestion suggestion = SuggestedConfig(std::move(*text), written);
  verdict.suggestion = std::move(suggestion.file);
  if (verdict.suggestion) {
    verdict.suggestion_notes = NotSaidYet(verdict.problems, std::move(suggestion.read_through));
    verdict.suggestion_notes.insert(verdict.suggestion_notes.end(),
                                    std::make_move_iterator(suggestion.filled_in.begin()),
                                    std::make_move_iterator(suggestion.filled_in.end()));
  }
  return verdict;
}

// The plugin takes its folder's name in the system's ANSI code page: a name with a character
// outside it reaches the plugin with a "?" there, and names no file.
ConfigVerdict& NotInCodePage(ConfigVerdict& verdict) {
  verdict.problems.push_back(
      {std::nullopt, Severity::kError,
       "this path cannot be written in the system's ANSI code page, the only one in which the "
       "plugin can be given its folder: on a server it would not find this file",
       "keep the server in a folder whose path has only characters of that code page"});
  return verdict;
}

// The record names the file in the code page the plugin was given it in; shown, it is UTF-8 as
// every other text.
std::string InUtf8(std::string record, const std::string& host_text, const std::string& utf8) {
  for (std::size_t at = record.find(host_text); !host_text.empty() && at != std::string::npos;
       at = record.find(host_text, at + utf8.size())) {
    record.replace(at, host_text.size(), utf8);
  }
  return record;
}

}  // namespace

ConfigVerdict JudgeConfig(const std::string& file, const std::string& path) {
  ConfigVerdict verdict;
  verdict.file = file;
  verdict.path = path.empty() ? AbsolutePath(file) : path;
  const platform::HostPath host_path = platform::ToHostPath(platform::PathFromUtf8(verdict.path));
  if (!host_path.exact) {
    return NotInCodePage(verdict);
  }
  // Taken first, so that what is read again to explain the verdict is the file the reader read.
  const std::optional<platform::FileIdentity> identity =
      platform::IdentityOf(platform::PathFromUtf8(verdict.path));
  // The reader names the file as a server's log would, and leaves a FIFO unopened.
  ReaderAnswer answer = AskTheReader(host_path.text);
  verdict.record = std::move(answer.record);
  if (verdict.record) {
    verdict.record = InUtf8(*verdict.record, host_path.text, verdict.path);
  }
  if (answer.unreadable) {
    return Unreadable(verdict, *answer.unreadable);
  }
  if (answer.refusal) {
    return Refused(verdict, *answer.refusal, identity);
  }
  return Started(verdict, std::move(*answer.values), identity);
}

std::string AbsolutePath(const std::string& file) {
  const std::filesystem::path given = platform::PathFromUtf8(file);
  // A path that is whole already is kept as written, as the plugin keeps the host's folder: on
  // Windows its "C:\srv/ArkApi/..." would otherwise come back as "C:\srv\ArkApi\...".
  if (given.is_absolute()) {
    return file;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(given, error);
  return error ? file : platform::Utf8FromPath(absolute.lexically_normal());
}

const std::string& FileOf(const ConfigVerdict& verdict, const ConfigProblem& problem) {
  return problem.file.empty() ? verdict.file : problem.file;
}

std::string ProblemLine(const ConfigVerdict& verdict, const ConfigProblem& problem) {
  std::string line = FileOf(verdict, problem);
  if (problem.at) {
    line += ":" + std::to_string(problem.at->line) + ":" + std::to_string(problem.at->column);
  }
  line += ": ";
  line += SeverityName(problem.severity);
  line += ": " + problem.text;
  // The texts escape what they quote of the file, but names (the file's, its folders', and
  // the reader's record of them) come as they are.
  return ShownName(problem.hint.empty() ? line : line + "; " + problem.hint);
}

nlohmann::ordered_json ProblemObject(const ConfigVerdict& verdict, const ConfigProblem& problem) {
  using nlohmann::ordered_json;
  const auto or_null = [](const std::string& text) {
    return text.empty() ? ordered_json(nullptr) : ordered_json(text);
  };
  return {{"severity", SeverityName(problem.severity)},
          {"line", problem.at ? ordered_json(problem.at->line) : ordered_json(nullptr)},
          {"column", problem.at ? ordered_json(problem.at->column) : ordered_json(nullptr)},
          {"setting", or_null(problem.setting)},
          {"message", problem.text},
          {"hint", or_null(problem.hint)},
          {"file", FileOf(verdict, problem)}};
}

}  // namespace sandbox::check_config
