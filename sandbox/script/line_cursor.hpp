#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox::script {

struct Word {
  std::string text;
  // Written in double quotes: `"none"` is a word, `none` a keyword.
  bool quoted = false;
};

// Reads one script line word by word. Words are separated by spaces or tabs; `#` outside quotes
// starts a comment. Inside quotes \" \\ \n \t \uXXXX (one UTF-16 unit) are escapes, and \xHH (one
// raw byte) where the command allows it. Text is UTF-8; a \u escape of a lone surrogate gives
// that surrogate's three-byte form, a \u pair of surrogates the character they make.
// What a backslash in a quoted word may start, beyond the escapes of every word.
enum class Escapes {
  kWord,
  kConfigText,  // also \xHH, one raw byte
  kPath,        // a backslash before anything that is no escape is kept: Windows' separator
};

class LineCursor {
 public:
  // The line must outlive the cursor.
  explicit LineCursor(std::string_view line) : line_(line) {}

  // True when nothing but spaces, tabs or a comment is left.
  [[nodiscard]] bool AtEnd();
  // The next word; none at the end of the line. Throws ScriptError for an unterminated quote,
  // an unknown escape (but in a path) or text straight after a closing quote.
  std::optional<Word> Next(Escapes escapes = Escapes::kWord);
  // A command's TEXT: when what is left is exactly one quoted word, that word's text; otherwise
  // the rest of the line as written, without its comment and without trailing spaces and tabs.
  // A malformed quoted word at its start throws as Next does.
  std::string Text();

 private:
  void SkipBlanks();
  [[nodiscard]] bool AtCommentOrEnd() const;
  Word ReadQuoted(Escapes escapes);
  Word ReadPlain();

  std::string_view line_;
  std::size_t position_ = 0;
};

}  // namespace sandbox::script
