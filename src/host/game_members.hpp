#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "host/bit_field.hpp"

// Game members are found by their qualified names ("Class.Member") through the host, anew at
// every use: the game's layout is the host's to know, and nothing is cached between calls.
// After a game update the host may find nothing under a name; the lookup is never used then.
// The host exports these in the global namespace.
void* GetAddress(const std::string& name);
// The field's address as a number; 0 when the host finds none.
unsigned long long GetAddress(const void* base, const std::string& name);
BitField GetBitField(const void* base, const std::string& name);
BitField GetBitField(void* base, const std::string& name);
void* GetDataAddress(const std::string& name);

namespace game {

// A game member that the host's lookup did not find. Thrown where the lookup is made, so that
// nothing that needed the member runs; `Name` is the qualified name, which lives for the load.
class MissingMember : public std::runtime_error {
 public:
  explicit MissingMember(const char* name)
      : std::runtime_error(std::string("the host finds no game member ") + name), name_(name) {}
  [[nodiscard]] const char* Name() const noexcept { return name_; }

 private:
  const char* name_;
};

// A game function's qualified name, typed with the function's signature.
template <class Function>
struct NamedFunction {
  using Signature = Function;
  const char* name;
};

// A field's qualified name, typed with the field's type.
template <class T>
struct NamedField {
  using Type = T;
  const char* name;
};

struct NamedBitField {
  const char* name;
};

// The longest name that std::string holds in itself, without an allocation, in both standard
// libraries that build the plugin (libstdc++ and Microsoft's).
inline constexpr std::size_t kInlineNameLength = 15;

template <const auto& member>
constexpr bool IsInlineName() {
  return std::char_traits<char>::length(member.name) <= kInlineNameLength;
}

// The member's name as the host's lookups take it. A name longer than the inline length would
// cost an allocation at every lookup, so it is made once, at its first use, and kept until the
// library unloads; a short one is made where it is used, at no cost. Names looked up while the
// process-wide values are released (the allocator's) must be short: the kept ones are gone then.
template <const auto& member>
decltype(auto) LookupName() {
  if constexpr (IsInlineName<member>()) {
    return std::string(member.name);
  } else {
    static const std::string kept(member.name);
    return static_cast<const std::string&>(kept);
  }
}

template <const auto&... members>
void KeepNames() {
  (static_cast<void>(LookupName<members>()), ...);
}

template <const auto& function>
using SignatureOf = typename std::remove_cvref_t<decltype(function)>::Signature;

// The function as the host finds it now, or null when it finds none.
template <const auto& function>
SignatureOf<function>* FindIfThere() {
  return reinterpret_cast<SignatureOf<function>*>(::GetAddress(LookupName<function>()));
}

// The function as the host finds it now; throws MissingMember when it finds none.
template <const auto& function>
SignatureOf<function>* Find() {
  auto* address = FindIfThere<function>();
  if (address == nullptr) {
    throw MissingMember(function.name);
  }
  return address;
}

template <const auto& function, class... Args>
decltype(auto) Call(Args&&... args) {
  return Find<function>()(std::forward<Args>(args)...);
}

template <const auto& field>
auto ReadField(const void* object) {
  using T = typename std::remove_cvref_t<decltype(field)>::Type;
  const unsigned long long address = ::GetAddress(object, LookupName<field>());
  if (address == 0) {
    throw MissingMember(field.name);
  }
  return *reinterpret_cast<const T*>(static_cast<std::uintptr_t>(address));
}

template <const auto& bit_field>
bool BitFieldIsSet(const void* object) {
  const BitField field = ::GetBitField(object, LookupName<bit_field>());
  if (field.offset == 0) {
    throw MissingMember(bit_field.name);
  }
  return BitFieldValue(field) != 0;
}

}  // namespace game
