// The commands for a person at the prompt: help, quit and exit, and how mistakes are answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "fake_plugin_host.hpp"
#include "sandbox/prompt/prompt_source.hpp"
#include "sandbox/script/command_table.hpp"
#include "sandbox/script/interpreter.hpp"

namespace {

using nlohmann::ordered_json;
using sandbox::script::Interpreter;

// Lines as a person types them at the prompt.
class TypedLines final : public sandbox::prompt::PromptSource {
 public:
  explicit TypedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // Having no value marks the end of the input, as distinct from an empty line, which is a string
  // like any other.
  std::optional<std::string> ReadLine() override {
    if (next_ == lines_.size()) {
      return std::nullopt;
    }
    return lines_[next_++];
  }
  // The number of lines handed out so far, which tells a test how far the interpreter read before
  // it stopped.
  [[nodiscard]] std::size_t Read() const { return next_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

class Typing : public ::testing::Test {
 protected:
  // What the session said to the person on standard error.
  std::string Type(std::vector<std::string> lines) {
    // The source lives only for this call, so its line count is copied to read. The capture must
    // begin before Run and end after it, or the answers would miss the returned text.
    TypedLines source(std::move(lines));
    ::testing::internal::CaptureStderr();
    interpreter.Run(source);
    read = source.Read();
    return ::testing::internal::GetCapturedStderr();
  }

  // The interpreter is built from the session and the message stream, so both are declared before
  // it and are destroyed after it.
  FakePluginHost session;
  std::ostringstream messages;
  Interpreter interpreter{*session, FakePluginPath(), messages};
  std::size_t read = 0;
};

TEST_F(Typing, EveryCommandHasASummaryAndUsageThatStartsWithItsName) {
  for (const sandbox::script::Command& command : interpreter.Commands().InOrder()) {
    EXPECT_FALSE(command.help.summary.empty()) << command.name;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the usage begins with the name.
    EXPECT_EQ(command.help.usage.rfind(command.name, 0), 0U) << command.name;
  }
}

TEST_F(Typing, HelpListsEachCommandOnOneLineWithItsSummary) {
  // The listing goes to messages, while Type returns standard error. An empty result therefore
  // means that help ran without a complaint.
  ASSERT_EQ(Type({"help"}), "");
  const std::string listing = messages.str();
  for (const sandbox::script::Command& command : interpreter.Commands().InOrder()) {
    // The newline and indent before the name and the space after it make this match a whole name
    // at the start of a line, not part of a longer name or of a summary.
    const std::size_t at = listing.find("\n  " + command.name + " ");
    ASSERT_NE(at, std::string::npos) << command.name;
    // On a last line without a newline this is npos, and substr then stops at the end of the text.
    const std::size_t end = listing.find('\n', at + 1);
    EXPECT_NE(listing.substr(at, end - at).find(command.help.summary), std::string::npos)
        << command.name;
  }
}

TEST_F(Typing, HelpForOneCommandGivesItsWords) {
  for (const sandbox::script::Command& command : interpreter.Commands().InOrder()) {
    // The stream keeps everything written to it, so it is emptied to let each command's help begin
    // at position 0.
    messages.str("");
    ASSERT_EQ(Type({"help " + command.name}), "") << command.name;
    const sandbox::script::CommandHelp& help = command.help;
    EXPECT_EQ(messages.str().rfind(help.summary + "\n", 0), 0U) << command.name;
    // A usage may run over several lines; only its first is looked for, behind the two-space
    // indent.
    EXPECT_NE(messages.str().find("  " + help.usage.substr(0, help.usage.find('\n'))),
              std::string::npos)
        << command.name;
  }
}

struct MistakeCase {
  const char* line;
  const char* answer;
};

std::ostream& operator<<(std::ostream& out, const MistakeCase& c) { return out << c.line; }

class Mistakes : public Typing, public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(Mistakes, AreAnsweredAndTheSessionGoesOn) {
  // The comparison covers all of standard error, so the mistake gets exactly one line and the echo
  // after it adds nothing.
  EXPECT_EQ(Type({GetParam().line, "echo after"}),
            std::string("error: ") + GetParam().answer + "\n");
  EXPECT_EQ(session.Field(sandbox::EventKind::kEcho, "text"), std::vector<ordered_json>{"after"});
  // A mistake typed at the prompt does not turn into a failing exit status.
  EXPECT_EQ(interpreter.ExitStatus(), 0);
}

// A near miss brings a suggestion, both for a command and for the word after help. "imprint" is
// answered without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mistakes,
    ::testing::Values(MistakeCase{"plaer alice", "unknown command \"plaer\"; did you mean player?"},
                      MistakeCase{"ecoh hi", "unknown command \"ecoh\"; did you mean echo?"},
                      MistakeCase{"imprint", "unknown command \"imprint\""},
                      MistakeCase{"help bogus", "no command is named bogus"},
                      MistakeCase{"help wiat", "no command is named wiat; did you mean wait?"},
                      MistakeCase{"help say more", "unexpected \"more\""},
                      MistakeCase{"quit now", "unexpected \"now\""}),
    test_support::NumberedCaseName());

class Quitting : public Typing, public ::testing::WithParamInterface<const char*> {};

TEST_P(Quitting, EndsTheSessionAtThatLine) {
  TypedLines source({"echo before", GetParam(), "echo after"});
  // Run is called directly because its result matters here: it returns false once the session has
  // been told to quit.
  EXPECT_FALSE(interpreter.Run(source));
  EXPECT_TRUE(interpreter.Quit());
  // Two of the three lines were taken, so the line after the quitting word was not even read.
  EXPECT_EQ(source.Read(), 2U);
  EXPECT_EQ(session.Field(sandbox::EventKind::kEcho, "text"), std::vector<ordered_json>{"before"});
  EXPECT_EQ(interpreter.ExitStatus(), 0);
}

// The last word shows that blanks around the command and a trailing comment do not hide it.
INSTANTIATE_TEST_SUITE_P(Words, Quitting, ::testing::Values("quit", "exit", "  quit  # done"),
                         test_support::NumberedCaseName());

}  // namespace
