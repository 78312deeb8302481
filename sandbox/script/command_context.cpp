/*
 * Supplies command handlers with the words of their line, records the outcome of expects and ends
 * the process on shutdown. Words come off a shared cursor in order, so RequireNoMoreWords belongs
 * after a handler's last Require.
 */
#include "sandbox/script/command_context.hpp"

#include <cstdio>
#include <iostream>

#include "sandbox/common/script_error.hpp"
#include "sandbox/platform/process_exit.hpp"

namespace sandbox::script {

Word CommandContext::Require(std::string_view what, Escapes escapes) {
  std::optional<Word> word = cursor_.Next(escapes);
  if (!word) {
    throw ScriptError("missing " + std::string(what));
  }
  return std::move(*word);
}

void CommandContext::RequireNoMoreWords() {
  if (std::optional<Word> extra = cursor_.Next()) {
    throw ScriptError("unexpected \"" + extra->text + "\"");
  }
}

void CommandContext::Shutdown() {
  if (state_.before_shutdown) {
    state_.before_shutdown();
  }
  // EndProcess skips destructors, so text still buffered in the C++ streams and in C stdio is
  // written out here. It comes after before_shutdown, whose own output is then flushed too.
  std::cout << std::flush;
  std::cerr << std::flush;
  std::fflush(nullptr);
  platform::EndProcess(state_.failed_expects > 0 ? 1 : 0);
}

void CommandContext::Expect(bool ok, const std::string& message) {
  ++state_.expects;
  if (!ok) {
    ++state_.failed_expects;
  }
  state_.session.Emit(EventKind::kExpect, {{"line", where_.line},
                                           {"ok", ok},
                                           {"message", message},
                                           {"file", where_.file},
                                           {"command", std::string(line_)}});
}

}  // namespace sandbox::script
