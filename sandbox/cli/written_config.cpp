#include "sandbox/cli/written_config.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace sandbox::cli {
namespace {

using nlohmann::json;

// Reads the text byte by byte for the JSON library and keeps, where the owner of the count can
// see it, how many bytes the library has taken so far.
class CountingReader {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingReader(const std::string& text, std::size_t* taken) : text_(&text), taken_(taken) {}
  // The end of the text.
  explicit CountingReader(const std::string& text) : text_(&text) {}

  reference operator*() const { return (*text_)[*taken_]; }
  CountingReader& operator++() {
    ++*taken_;
    return *this;
  }
  CountingReader operator++(int) {
    CountingReader before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingReader& other) const { return Offset() == other.Offset(); }
  bool operator!=(const CountingReader& other) const { return !(*this == other); }

 private:
  [[nodiscard]] std::size_t Offset() const { return taken_ == nullptr ? text_->size() : *taken_; }

  const std::string* text_;
  std::size_t* taken_ = nullptr;
};

bool IsGeneralInAnyCase(std::string_view key) {
  constexpr std::string_view kGeneral = "general";
  return key.size() == kGeneral.size() &&
         std::equal(key.begin(), key.end(), kGeneral.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// Keeps the first two levels of the value; deeper levels only move the depth.
class Collector {
 public:
  Collector(const std::string& text, const std::size_t& taken, WrittenConfig& written)
      : text_(text), taken_(taken), written_(written) {}

  bool null() { return Scalar(json::value_t::null, json()); }
  bool boolean(bool value) { return Scalar(json::value_t::boolean, value); }
  bool number_integer(json::number_integer_t value) {
    return Scalar(json::value_t::number_integer, value);
  }
  bool number_unsigned(json::number_unsigned_t value) {
    return Scalar(json::value_t::number_unsigned, value);
  }
  bool number_float(json::number_float_t value, const json::string_t& /*text*/) {
    return Scalar(json::value_t::number_float, value);
  }
  bool string(json::string_t& value) { return Scalar(json::value_t::string, value); }
  bool binary(json::binary_t& /*value*/) { return Scalar(json::value_t::binary, json()); }
  bool start_object(std::size_t /*elements*/) { return Open(json::value_t::object); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*elements*/) { return Open(json::value_t::array); }
  bool end_array() { return Close(); }

  bool key(json::string_t& key) {
    if (depth_ == 1) {
      written_.top_members.push_back({key, At(KeyStart()), json::value_t::null, json()});
      in_general_ = false;
    } else if (depth_ == 2 && in_general_) {
      written_.general_members.push_back(
          {written_.top_members.size() - 1, {key, At(KeyStart()), json::value_t::null, json()}});
    }
    return true;
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& /*error*/) {
    return false;
  }

 private:
  // The member whose value comes next, if it is one that is kept.
  WrittenMember* Member() {
    if (depth_ == 1 && !written_.top_members.empty()) {
      return &written_.top_members.back();
    }
    if (depth_ == 2 && in_general_ && !written_.general_members.empty()) {
      return &written_.general_members.back().member;
    }
    return nullptr;
  }

  void Begin(json::value_t type) {
    if (depth_ == 0) {
      written_.top_type = type;
      written_.top_at = At(ValueStart());
    }
  }

  bool Scalar(json::value_t type, json value) {
    Begin(type);
    if (WrittenMember* member = Member()) {
      member->type = type;
      member->value = std::move(value);
    }
    return true;
  }

  bool Open(json::value_t type) {
    Begin(type);
    if (WrittenMember* member = Member()) {
      member->type = type;
      if (depth_ == 1 && type == json::value_t::object && IsGeneralInAnyCase(member->key)) {
        in_general_ = true;
      }
    }
    ++depth_;
    return true;
  }

  bool Close() {
    --depth_;
    if (depth_ == 1) {
      in_general_ = false;
    }
    return true;
  }

  // The library has just taken a key's closing quote; its opening quote is the nearest one
  // before that no backslash escapes.
  [[nodiscard]] std::size_t KeyStart() const {
    std::size_t at = taken_ - 1;
    while (at > 0) {
      --at;
      if (text_[at] != '"') {
        continue;
      }
      std::size_t backslashes = 0;
      while (backslashes < at && text_[at - 1 - backslashes] == '\\') {
        ++backslashes;
      }
      if (backslashes % 2 == 0) {
        return at;
      }
    }
    return at;
  }

  // The first value starts at the first byte that is neither space nor a byte-order mark.
  [[nodiscard]] std::size_t ValueStart() const {
    std::size_t at = text_.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text_.size() && std::string_view(" \t\r\n").find(text_[at]) != std::string::npos) {
      ++at;
    }
    return at;
  }

  // Offsets come in the file's order, so lines are counted once, from where the last ended.
  FilePosition At(std::size_t offset) {
    for (; counted_to_ < offset && counted_to_ < text_.size(); ++counted_to_) {
      if (text_[counted_to_] == '\n') {
        ++line_;
        line_start_ = counted_to_ + 1;
      }
    }
    return {line_, offset - line_start_ + 1};
  }

  const std::string& text_;
  const std::size_t& taken_;
  WrittenConfig& written_;
  std::size_t depth_ = 0;
  bool in_general_ = false;
  std::size_t counted_to_ = 0;
  std::size_t line_ = 1;
  std::size_t line_start_ = 0;
};

}  // namespace

FilePosition PositionOf(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::size_t line_start = offset == 0 ? 0 : text.rfind('\n', offset - 1);
  FilePosition position;
  position.line = 1 + static_cast<std::size_t>(std::count(
                          text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  position.column =
      line_start == std::string::npos || offset == 0 ? offset + 1 : offset - line_start;
  return position;
}

WrittenConfig ReadWrittenConfig(const std::string& text) {
  WrittenConfig written;
  std::size_t taken = 0;
  Collector collector(text, taken, written);
  json::sax_parse(CountingReader(text, &taken), CountingReader(text), &collector,
                  json::input_format_t::json, /*strict=*/false);
  return written;
}

}  // namespace sandbox::cli
