#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/tarray.hpp"
#include "host/text_units.hpp"

// The game's string: UTF-16 units with a terminating zero that the count includes. The empty
// text has count 0 and no storage, so default-constructed strings never touch the allocator.
class FString {
 public:
  FString() noexcept = default;
  FString(FString&&) noexcept = default;
  FString& operator=(FString&&) noexcept = default;
  FString& operator=(const FString&) = delete;
  ~FString() = default;

  // A copy reserves exactly the source's count.
  FString(const FString& other) { units_.Append(other.units_.GetData(), other.units_.Num()); }

  // Narrow text: one unit per byte, bytes 0x80 and above become '?'.
  explicit FString(const char* narrow);
  explicit FString(std::string_view narrow);

  // Units up to the first zero unit, or up to `count` units when no zero comes first.
  static FString FromUnits(const FStringUnit* units, std::size_t count);
  static FString FromUnits(const FWideString& units) {
    return FromUnits(units.data(), units.size());
  }

  [[nodiscard]] const FStringUnit* GetData() const noexcept { return units_.GetData(); }
  // Units stored, terminating zero included; 0 for the empty text.
  [[nodiscard]] std::int32_t Count() const noexcept { return units_.Num(); }
  [[nodiscard]] std::int32_t Capacity() const noexcept { return units_.Max(); }
  // Characters before the terminating zero.
  [[nodiscard]] std::int32_t Len() const noexcept { return Count() > 0 ? Count() - 1 : 0; }

  // Compares unit for unit, terminating zero included; the empty text equals only itself.
  [[nodiscard]] bool Equals(const FStringUnit* units, std::int32_t length) const noexcept;

 private:
  void AssignUnits(const FStringUnit* units, std::size_t length);

  TArray<FStringUnit> units_;
};

static_assert(sizeof(FString) == 16, "pointer, count, capacity");

inline FString::FString(const char* narrow)
    : FString(narrow == nullptr ? std::string_view() : std::string_view(narrow)) {}

inline FString::FString(std::string_view narrow) {
  const std::size_t length = std::min(narrow.find('\0'), narrow.size());
  if (length == 0) {
    return;
  }
  units_.Reserve(cradlebond::game::GrownCapacity(static_cast<std::int64_t>(length) + 1, 0));
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(narrow[i]);
    units_.Emplace(static_cast<FStringUnit>(byte < 0x80 ? byte : '?'));
  }
  units_.Emplace(FStringUnit{0});
}

inline FString FString::FromUnits(const FStringUnit* units, std::size_t count) {
  std::size_t length = 0;
  while (length < count && units[length] != 0) {
    ++length;
  }
  FString text;
  text.AssignUnits(units, length);
  return text;
}

inline void FString::AssignUnits(const FStringUnit* units, std::size_t length) {
  if (length == 0) {
    return;
  }
  const std::int32_t capacity =
      cradlebond::game::GrownCapacity(static_cast<std::int64_t>(length) + 1, 0);
  units_.Reserve(capacity);
  for (std::size_t i = 0; i < length; ++i) {
    units_.Emplace(units[i]);
  }
  units_.Emplace(FStringUnit{0});
}

inline bool FString::Equals(const FStringUnit* units, std::int32_t length) const noexcept {
  if (Count() == 0 || length == 0) {
    return Count() == 0 && length == 0;
  }
  if (Len() != length) {
    return false;
  }
  const FStringUnit* own = GetData();
  for (std::int32_t i = 0; i < length; ++i) {
    if (own[i] != units[i]) {
      return false;
    }
  }
  return true;
}
