/*
 * Copies an FString's units into a string of its own, and converts that to UTF-8 on request.
 */
#include "sandbox/host/fstring_text.hpp"

#include "sandbox/host/errors.hpp"
#include "sandbox/host/text.hpp"

namespace sandbox {

FWideString FStringUnits(const FString& text) {
  const std::int32_t count = text.Count();
  if (count <= 0) {
    return {};
  }
  const FStringUnit* units = text.GetData();
  if (units == nullptr) {
    PluginBug("an FString has a count of " + std::to_string(count) + " but no storage");
  }
  FWideString out;
  // A count of 6 over "Hello" and its zero gives 5 units; data without a zero ends at the count.
  for (std::int32_t i = 0; i < count && units[i] != 0; ++i) {
    out += units[i];
  }
  return out;
}

std::string FStringToUtf8(const FString& text) { return ToUtf8(FStringUnits(text)); }

}  // namespace sandbox
