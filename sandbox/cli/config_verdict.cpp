/*
 * Judges a configuration file by reading it twice: first as raw bytes, to learn what the owner
 * wrote and where, then through the plugin's own reader, whose answer decides whether the file
 * starts. A refusal yields the explained error, the likely mistakes and a suggested file; a
 * success yields the values in UTF-8 with remarks on them. When either reading cannot get at the
 * file, the verdict holds a single error without a position.
 */
#include "sandbox/cli/config_verdict.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "config/read_config.hpp"
#include "config/settings.hpp"
#include "sandbox/cli/config_problem.hpp"
#include "sandbox/cli/file_reading.hpp"
#include "sandbox/host/fstring_text.hpp"

namespace sandbox::cli {
namespace {

std::string AbsolutePath(const std::string& file) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  // On failure the path stays as given, so the reader still has one to try. Normalizing works on
  // the text alone: from /srv, "cfg/../a.json" becomes "/srv/a.json", whether or not cfg exists.
  return error ? file : absolute.lexically_normal().string();
}

// Remarks that stand on their own come in the file's order, after the error and its notes.
void Append(std::vector<ConfigProblem>& to, std::vector<ConfigProblem> more) {
  // Sorts only `more`; what `to` already holds stays in front. Being stable, it keeps remarks on
  // the same position in the order they were made.
  std::stable_sort(more.begin(), more.end(), [](const ConfigProblem& a, const ConfigProblem& b) {
    const FilePosition first = a.at.value_or(FilePosition{});
    const FilePosition second = b.at.value_or(FilePosition{});
    return first.line != second.line ? first.line < second.line : first.column < second.column;
  });
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

ConfigVerdict JudgeConfig(const std::string& file) {
  ConfigVerdict verdict;
  verdict.file = file;
  verdict.path = AbsolutePath(file);
  // Must run while `problems` is still empty, so that this error stands alone; `starts` keeps its
  // false.
  const auto unreadable = [&verdict](const std::string& reason) {
    verdict.problems.push_back(
        {std::nullopt, "error",
         "cannot be read: " + reason +
             ". A check of a file that is not there fails; on a server without a readable file "
             "the plugin starts with its initial values: it registers no chat command and "
             "writes a warning to the log"});
    return verdict;
  };
  std::string reason;
  // Checked before the reader opens it: a pipe in the file's place would keep it waiting.
  const std::optional<std::string> text = ReadFileBytes(file, true, reason);
  if (!text) {
    return unreadable(reason);
  }
  const WrittenConfig written = ReadWrittenConfig(*text);
  cradlebond::Settings settings;
  nlohmann::json document;
  // The file may have gone or changed since it was read above; the reader's own answer holds.
  const cradlebond::ConfigStart start =
      cradlebond::ReadConfigForStart(verdict.path, settings, document);
  if (start.record) {
    verdict.record = start.record->text;
  }
  if (start.failure) {
    try {
      std::rethrow_exception(start.failure);
    } catch (const std::exception& error) {
      verdict.problems = ExplainRefusal(*text, written, error, document, verdict.marked);
    }
    Append(verdict.problems, LikelyMistakes(written));
    verdict.suggestion = SuggestedConfig(written);
    return verdict;
  }
  // Each state but kRead returns here, so `settings` is turned into values only after a completed
  // read.
  switch (start.read.state) {
    case cradlebond::ConfigFileState::kRead:
      break;
    case cradlebond::ConfigFileState::kAbsent:
      return unreadable("it is no longer there");
    case cradlebond::ConfigFileState::kNotARegularFile:
      return unreadable("it is now " + start.read.detail + ", not a regular file");
    case cradlebond::ConfigFileState::kUnreadable:
      return unreadable(start.read.detail);
  }
  verdict.starts = true;
  const ConfigValues values{settings.RequireGroupToImprint, FStringToUtf8(settings.AllowedGroup),
                            settings.AllowAdultImprinting, FStringToUtf8(settings.ImprintCommand)};
  std::vector<ConfigProblem> remarks = LikelyMistakes(written);
  Append(remarks, UnusableValues(written, values));
  Append(verdict.problems, std::move(remarks));
  verdict.settings = values;
  return verdict;
}

std::string ProblemLine(const ConfigVerdict& verdict, const ConfigProblem& problem) {
  std::string line = verdict.file;
  if (problem.at) {
    line += ":" + std::to_string(problem.at->line) + ":" + std::to_string(problem.at->column);
  }
  return line + ": " + problem.severity + ": " + problem.text;
}

}  // namespace sandbox::cli
