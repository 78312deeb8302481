#include "sandbox/check_config/written_config.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <memory>
#include <optional>
#include <streambuf>
#include <string_view>

#include "config/settings.hpp"
#include "host/text_units.hpp"
#include "sandbox/check_config/config_settings.hpp"
#include "sandbox/common/file_reading.hpp"
#include "sandbox/common/nearest_word.hpp"

namespace sandbox::check_config {
namespace {

using nlohmann::json;

// Where the JSON library is in the file, as it takes the bytes one by one: the line and
// column of the byte it takes next, where the last string it began starts, and where the first
// value starts. The library reads every byte exactly once, in order.
struct ReadingPlace {
  std::streambuf* bytes = nullptr;
  // Bytes taken so far, the whole file counted, not the line; the byte-order mark is matched by
  // it.
  std::size_t offset = 0;
  FilePosition next;
  FilePosition string_start;
  std::optional<FilePosition> first_value;
  bool in_string = false;
  // The byte before was a backslash inside a string and was not itself escaped, so the next byte
  // cannot close the string.
  bool escaped = false;
  // True while the bytes taken match the start of the byte-order mark; once false it stays false.
  bool bom_so_far = true;

  // Follow must run before `offset` and `next` move on, as it needs the place of this byte and not
  // of the one after it. Columns count bytes, so a two-byte character moves the column by two.
  void Take(char byte) {
    const FilePosition here = next;
    Follow(byte, here);
    ++offset;
    if (byte == '\n') {
      next = {next.line + 1, 1};
    } else {
      ++next.column;
    }
  }

 private:
  void Follow(char byte, const FilePosition& here) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    bom_so_far = bom_so_far && offset < kBom.size() && byte == kBom[offset];
    // With a byte-order mark, offsets 0 to 2 match it and are passed over; at offset 3 the size
    // test fails, `bom_so_far` turns false, and a "{" there becomes the first value.
    if (!first_value && !bom_so_far &&
        std::string_view(" \t\r\n").find(byte) == std::string::npos) {
      first_value = here;
    }
    // Strings are followed just closely enough to tell which quotes open one. In "a\"b" the
    // backslash sets `escaped`, the quote after it only clears that flag, and the last quote ends
    // the string. `string_start` outlives the closing quote, because KeyAt reads it after that.
    if (!in_string) {
      in_string = byte == '"';
      string_start = in_string ? here : string_start;
    } else if (escaped) {
      escaped = false;
    } else {
      escaped = byte == '\\';
      in_string = byte != '"';
    }
  }
};

// The bytes of a stream for the JSON library, each one followed in a ReadingPlace. A read
// error leaves the stream's buffer as std::ios_base::failure.
class PlaceReader {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  explicit PlaceReader(ReadingPlace* place) : place_(place) {}
  // The end of the bytes.
  PlaceReader() = default;

  reference operator*() const {
    return std::char_traits<char>::to_char_type(place_->bytes->sgetc());
  }
  // Copies share the place and the stream buffer, so advancing one advances them all. Must not be
  // called at the end: the end mark would be counted as a byte.
  PlaceReader& operator++() {
    place_->Take(std::char_traits<char>::to_char_type(place_->bytes->sbumpc()));
    return *this;
  }
  PlaceReader operator++(int) {
    PlaceReader before = *this;
    ++*this;
    return before;
  }
  // Tells only whether both readers, or neither, are at the end, which is what a loop up to the
  // default-constructed reader needs.
  bool operator==(const PlaceReader& other) const { return AtEnd() == other.AtEnd(); }
  bool operator!=(const PlaceReader& other) const { return !(*this == other); }

 private:
  [[nodiscard]] bool AtEnd() const {
    // The comparison is made before narrowing to char, so a byte 0xFF in the file is not taken for
    // the end.
    return place_ == nullptr || std::char_traits<char>::eq_int_type(place_->bytes->sgetc(),
                                                                    std::char_traits<char>::eof());
  }

  ReadingPlace* place_ = nullptr;
};

// A string's bytes as a stream buffer, without a copy.
class TextBuffer : public std::streambuf {
 public:
  // The get area points into `text`, which must outlive the buffer and stay unchanged. There is no
  // refill, so reading ends after the last byte.
  explicit TextBuffer(const std::string& text) {
    char* begin = const_cast<char*>(text.data());  // NOLINT: only ever read
    setg(begin, begin, begin + text.size());
  }
};

WrittenObject& ObjectOf(WrittenConfig& written, cradlebond::SettingsObject object) {
  return written.objects[static_cast<std::size_t>(object)];
}

// Keeps the first two levels of the value, and of their members only those that can be shown;
// deeper levels only move the depth.
class Collector {
 public:
  Collector(const ReadingPlace& place, WrittenConfig& written, KeepsValue keeps)
      : place_(place), written_(written), keeps_(keeps) {}

  bool null() { return Scalar(json::value_t::null, json()); }
  bool boolean(bool value) { return Scalar(json::value_t::boolean, value); }
  bool number_integer(json::number_integer_t value) {
    return Scalar(json::value_t::number_integer, value, std::to_string(value));
  }
  bool number_unsigned(json::number_unsigned_t value) {
    return Scalar(json::value_t::number_unsigned, value, std::to_string(value));
  }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    return Scalar(json::value_t::number_float, value, text);
  }
  bool string(json::string_t& value) {
    const bool cut = value.size() > kKeptTextBytes;
    if (cut) {
      std::size_t end = kKeptTextBytes;
      while (end > 0 && IsUtf8Continuation(value[end])) {
        --end;
      }
      value.resize(end);
    }
    if (WrittenMember* member = Member()) {
      member->cut = cut;
    }
    return Scalar(json::value_t::string, std::move(value));
  }
  bool binary(json::binary_t& /*value*/) { return Scalar(json::value_t::binary, json()); }
  bool start_object(std::size_t /*elements*/) { return Open(json::value_t::object); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*elements*/) { return Open(json::value_t::array); }
  bool end_array() { return Close(); }

  bool key(json::string_t& key) {
    if (depth_ == 1) {
      TopKey(key);
    } else if (depth_ == 2 && in_object_) {
      ObjectKey(key);
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& /*error*/) {
    // Returning false ends the parse without an exception, so the members collected before the
    // error remain.
    written_.stopped_after = position;
    return false;
  }

 private:
  // A member whose key the library has just read: it has taken the key's closing quote.
  std::shared_ptr<WrittenMember> KeyAt(const std::string& key) const {
    auto member = std::make_shared<WrittenMember>();
    member->key = key;
    member->at = place_.string_start;
    return member;
  }

  void TopKey(const std::string& key) {
    top_ = KeyAt(key);
    in_object_.reset();
    used_ = false;
    const auto exact = std::find_if(
        cradlebond::kSettingsObjects.begin(), cradlebond::kSettingsObjects.end(),
        [&key](cradlebond::SettingsObject object) { return key == ObjectName(object); });
    if (exact != cradlebond::kSettingsObjects.end()) {
      // The reader takes the last one of a name: what an earlier one held counts no more.
      WrittenObject& object = ObjectOf(written_, *exact);
      FirstFew<FilePosition> before = std::move(object.before);
      if (object.member) {
        before.Add(object.member->at);
      }
      object = WrittenObject{};
      object.member = top_;
      object.before = std::move(before);
      used_ = true;
    } else {
      written_.unread_top.Add({key, top_->at});
    }
    if (keeps_ != nullptr) {
      for (const cradlebond::Setting& setting : cradlebond::kSettings) {
        if (SameIgnoringCase(key, setting.key)) {
          written_.elsewhere[RowOf(setting)].outside.last = top_;
        }
      }
    }
  }

  void ObjectKey(const std::string& key) {
    inner_ = KeyAt(key);
    const std::size_t order = members_++;
    if (used_) {
      InUsedObject(inner_, order);
    }
    if (keeps_ == nullptr) {
      return;
    }
    const std::optional<std::string> nearest = NearestSetting(key, *in_object_);
    for (const cradlebond::Setting& setting : cradlebond::kSettings) {
      WrittenElsewhere& elsewhere = written_.elsewhere[RowOf(setting)];
      if (setting.object != *in_object_) {
        continue;
      }
      if (SameIgnoringCase(key, setting.key)) {
        elsewhere.any_case.last = inner_;
      } else if (nearest == setting.key) {
        elsewhere.misspelt.last = inner_;
      }
    }
  }

  void InUsedObject(const std::shared_ptr<WrittenMember>& member, std::size_t order) {
    WrittenObject& object = ObjectOf(written_, *in_object_);
    const cradlebond::Setting* setting = SettingRow(member->key, *in_object_);
    if (setting == nullptr) {
      object.unknown.Add({member->key, member->at});
      return;
    }
    WrittenObject::Last& last = object.last[RowOf(*setting)];
    if (last.member) {
      const GivenAgain again{last.order, setting, last.member->at, member->at.line};
      const auto later =
          std::find_if(object.again.begin(), object.again.end(),
                       [&again](const GivenAgain& other) { return other.order > again.order; });
      object.again.insert(later, again);
      if (object.again.size() > kShownOfAKind + 1) {
        object.again.pop_back();
      }
      ++object.again_count;
    }
    last = {order, member};
  }

  const std::shared_ptr<WrittenMember>& Owner() const { return depth_ == 1 ? top_ : inner_; }

  // The member whose value comes next, if it is one that is kept.
  WrittenMember* Member() const {
    if (depth_ == 1 || (depth_ == 2 && in_object_)) {
      return Owner().get();
    }
    return nullptr;
  }

  // A member's value has come: the suggestion may keep it where its key stands.
  void Valued() {
    const std::shared_ptr<WrittenMember>& member = Owner();
    if (keeps_ == nullptr || !member) {
      return;
    }
    for (const cradlebond::Setting& setting : cradlebond::kSettings) {
      WrittenElsewhere& elsewhere = written_.elsewhere[RowOf(setting)];
      for (WrittenElsewhere::Kind* kind :
           {&elsewhere.any_case, &elsewhere.misspelt, &elsewhere.outside}) {
        if (kind->last == member && keeps_(setting, *member)) {
          kind->last_kept = kind->last;
        }
      }
    }
  }

  void Begin(json::value_t type) {
    if (depth_ == 0) {
      written_.top_type = type;
      // By now the library has read past the value, or into it, so the place noted at its first
      // byte is used.
      written_.top_at = place_.first_value.value_or(place_.next);
    }
  }

  bool Scalar(json::value_t type, json value, std::string number_text = {}) {
    Begin(type);
    WrittenMember* member = Member();
    if (member == nullptr) {
      return true;
    }
    member->type = type;
    member->has_value = true;
    // Only what is looked at again keeps its value: a million unknown keys keep none.
    if (Owner().use_count() > 1) {
      member->value = std::move(value);
      member->number_text = std::move(number_text);
    }
    Valued();
    return true;
  }

  bool Open(json::value_t type) {
    Begin(type);
    if (WrittenMember* member = Member()) {
      member->type = type;
      member->has_value = true;
      Valued();
      if (depth_ == 1 && type == json::value_t::object) {
        in_object_ = NamedObject(member->key);
      }
    }
    ++depth_;
    return true;
  }

  bool Close() {
    --depth_;
    if (depth_ == 1) {
      in_object_.reset();
      used_ = false;
    }
    return true;
  }

  const ReadingPlace& place_;
  WrittenConfig& written_;
  KeepsValue keeps_;
  std::size_t depth_ = 0;
  // The top-level member being read, and the member of an object meant as a settings' object.
  std::shared_ptr<WrittenMember> top_;
  std::shared_ptr<WrittenMember> inner_;
  // The settings' object the top-level object is meant as, and whether it is the one the
  // reader uses so far.
  std::optional<cradlebond::SettingsObject> in_object_;
  bool used_ = false;
  // The members of the settings' objects so far, all of them, in the file's order.
  std::size_t members_ = 0;
};

// The plugin's reader stops after the first value, as the library reads it here: one byte past
// it only for a number.
std::optional<FilePosition> RestAfterTheValue(ReadingPlace& place) {
  constexpr std::string_view kSpace = " \t\r\n";
  for (PlaceReader byte(&place), end; byte != end; ++byte) {
    if (kSpace.find(*byte) == std::string_view::npos) {
      return place.next;
    }
  }
  return std::nullopt;
}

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

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<cradlebond::SettingsObject> NamedObject(std::string_view key) {
  // Longer keys are no one's typing mistake, and their edit distance costs too much.
  constexpr std::size_t kLongestGuessed = 16;
  for (const cradlebond::SettingsObject object : cradlebond::kSettingsObjects) {
    const char* name = cradlebond::ObjectName(object);
    if (SameIgnoringCase(key, name) ||
        (key.size() <= kLongestGuessed && NearestWord(key, {name}))) {
      return object;
    }
  }
  return std::nullopt;
}

std::size_t RowOf(const cradlebond::Setting& setting) {
  return static_cast<std::size_t>(&setting - cradlebond::kSettings.data());
}

const WrittenObject& ObjectOf(const WrittenConfig& written, cradlebond::SettingsObject object) {
  return written.objects[static_cast<std::size_t>(object)];
}

const WrittenMember* LastObject(const WrittenConfig& written, cradlebond::SettingsObject object) {
  return ObjectOf(written, object).member.get();
}

const WrittenMember* LastSetting(const WrittenConfig& written, std::string_view key,
                                 cradlebond::SettingsObject object) {
  const cradlebond::Setting* setting = SettingRow(key, object);
  const WrittenMember* top = LastObject(written, object);
  if (setting == nullptr || top == nullptr || top->type != json::value_t::object) {
    return nullptr;
  }
  return ObjectOf(written, object).last[RowOf(*setting)].member.get();
}

const WrittenMember* LastSetting(const WrittenConfig& written, const cradlebond::Setting& setting) {
  return LastSetting(written, setting.key, setting.object);
}

FilePosition SettingPlace(const WrittenConfig& written, const cradlebond::Setting& setting) {
  if (const WrittenMember* member = LastSetting(written, setting)) {
    return member->at;
  }
  if (const WrittenMember* object = LastObject(written, setting.object)) {
    return object->at;
  }
  return written.top_at;
}

WrittenConfig ReadWrittenConfig(std::istream& in, KeepsValue keeps) {
  WrittenConfig written;
  ReadingPlace place;
  place.bytes = in.rdbuf();
  Collector collector(place, written, keeps);
  try {
    errno = 0;
    if (json::sax_parse(PlaceReader(&place), PlaceReader(), &collector, json::input_format_t::json,
                        /*strict=*/false)) {
      written.rest_at = RestAfterTheValue(place);
    }
  } catch (const std::ios_base::failure&) {
    written.read_error = LastSystemReason();
  }
  return written;
}

WrittenConfig ReadWrittenConfig(const std::string& text, KeepsValue keeps) {
  TextBuffer buffer(text);
  std::istream in(&buffer);
  return ReadWrittenConfig(in, keeps);
}

}  // namespace sandbox::check_config
