#pragma once

#include <cstdint>

// The host's description of a named bit field inside a game object. A null word means that the
// host found no such field.
//
// The host returns it by value, which means the caller provides the space and the host writes
// its whole record there. Only the first 24 bytes are known; the host's own record may be
// larger, and a copy as small as what the plugin reads would let the host write past it on the
// caller's stack. So the copy leaves room: 128 bytes in all, of which the plugin reads only the
// fields named here. Any size above 16 bytes is returned through the caller's space, so the
// room does not change how the call is made.
struct BitField {
  std::uint32_t* Word;          // bytes 0-7: the 32-bit word that holds the field
  std::uint32_t Position;       // bytes 8-11
  std::uint32_t Unread0;        // bytes 12-15
  std::uint64_t Width;          // bytes 16-23, in bits
  std::uint64_t Unread1;        // bytes 24-31
  std::uint64_t Room[12] = {};  // whatever more the host writes
};
static_assert(sizeof(BitField) == 128, "room for a larger record from the host");

// The field's value in a word that exists. Positions or widths outside the word would shift
// past 32 bits, which C++ leaves undefined; they read as the bits that do exist.
inline std::uint32_t BitFieldValue(const BitField& field) {
  if (field.Position >= 32 || field.Width == 0) {
    return 0;
  }
  const std::uint32_t shifted = *field.Word >> field.Position;
  if (field.Width >= 32) {
    return shifted;
  }
  return shifted & ((std::uint32_t{1} << field.Width) - 1U);
}
