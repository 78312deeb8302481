/*
 * Turns setting texts from UTF-16 units into quoted UTF-8 for records. Units are joined into code
 * points and encoded, then the result is escaped, and only then measured and cut. No state is kept
 * between calls, so they need no order.
 */
#include "config/setting_text.hpp"

#include <cstddef>
#include <cstdint>

#include "common/shown_text.hpp"
#include "config/character_classes.hpp"
#include "config/settings.hpp"
#include "host/text_units.hpp"

namespace cradlebond {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A word of any length may stand in a file; a record names it, not the file's whole text.
constexpr std::size_t kQuotedBytes = 200;

// Expects no surrogate: the caller replaces unpaired ones first. For example, 0xE9 takes the
// two-byte branch and gives C3 A9.
void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80U) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800U) {
    out += static_cast<char>(0xC0U | (code_point >> 6U));
    out += static_cast<char>(0x80U | (code_point & 0x3FU));
  } else if (code_point < 0x10000U) {
    out += static_cast<char>(0xE0U | (code_point >> 12U));
    out += static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (code_point & 0x3FU));
  } else {
    out += static_cast<char>(0xF0U | (code_point >> 18U));
    out += static_cast<char>(0x80U | ((code_point >> 12U) & 0x3FU));
    out += static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (code_point & 0x3FU));
  }
}

bool IsHigh(char32_t unit) { return unit >= 0xD800U && unit <= 0xDBFFU; }
bool IsLow(char32_t unit) { return unit >= 0xDC00U && unit <= 0xDFFFU; }

}  // namespace

std::string Utf8Of(const FString& text) {
  // Null data counts as length 0, so the loop never reads through the pointer.
  return Utf8Of(text.GetData(), text.GetData() == nullptr ? 0 : text.Len());
}

std::string Utf8Of(const FStringUnit* units, std::int32_t length) {
  std::string out;
  for (std::int32_t i = 0; i < length; ++i) {
    const auto unit = static_cast<char32_t>(units[i]);
    // The bound is tested before the next unit is read, so a high half at the end becomes U+FFFD.
    if (IsHigh(unit) && i + 1 < length && IsLow(static_cast<char32_t>(units[i + 1]))) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The increment consumes the low half,
      // which would otherwise be written again as U+FFFD.
      AppendUtf8(out, 0x10000U + ((unit - 0xD800U) << 10U) +
                          (static_cast<char32_t>(units[++i]) - 0xDC00U));
    } else {
      AppendUtf8(out, IsHigh(unit) || IsLow(unit) ? kReplacement : unit);
    }
  }
  return out;
}

std::string QuotedSettingText(const FString& text) { return QuotedText(Utf8Of(text)); }

std::string QuotedText(std::string_view utf8) {
  std::string shown = WithUnseenEscaped(utf8);
  // The limit counts escaped bytes, without the quotes or the cut mark.
  if (shown.size() <= kQuotedBytes) {
    return "\"" + shown + "\"";
  }
  const std::size_t kept = WholeCharactersWithin(shown, kQuotedBytes);
  return "\"" + shown.substr(0, kept) + "\" [... " + std::to_string(shown.size() - kept) +
         " more bytes cut]";
}

std::string QuotedAdminGroup(const std::optional<FString>& admin_group) {
  // A group set to an empty text is quoted as empty; only an absent one shows the default.
  return admin_group ? QuotedSettingText(*admin_group)
                     : "\"" + std::string(kDefaultAdminGroup) + "\"";
}

}  // namespace cradlebond
