#pragma once

#include <cstddef>
#include <cstdint>

// The host's description of a named bit field inside a game object, as the host returns it by
// value. A width of 0 means that the host holds no such field: the record then stands at the
// object's own address, whose word is no field.
struct BitField {
  unsigned long long offset;    // the address of the 32-bit word that holds the field
  unsigned long bit_position;   // 32 bits on Windows, 64 on Linux: the offsets stay the same
  unsigned long long num_bits;  // the width
  unsigned long long length;    // not read
};
static_assert(sizeof(BitField) == 32 && offsetof(BitField, bit_position) == 8 &&
                  offsetof(BitField, num_bits) == 16 && offsetof(BitField, length) == 24,
              "the host's layout");

// The field's value in a word that exists: the word at `offset`, shifted right by the position,
// masked to the width. Positions or widths outside the word would shift past 32 bits, which C++
// leaves undefined; they read as the bits that do exist.
inline std::uint32_t BitFieldValue(const BitField& field) {
  if (field.bit_position >= 32 || field.num_bits == 0) {
    return 0;
  }
  const auto* word =
      reinterpret_cast<const std::uint32_t*>(static_cast<std::uintptr_t>(field.offset));
  const std::uint32_t shifted = *word >> field.bit_position;
  if (field.num_bits >= 32) {
    return shifted;
  }
  return shifted & ((std::uint32_t{1} << field.num_bits) - 1U);
}
