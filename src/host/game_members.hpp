#pragma once

#include <atomic>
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
//
// The host keeps the game's members in one table, name to offset, and reads it with an insert on
// a miss: a name it does not hold is added with offset 0, and the answer is never null. A
// function it does not hold is the game's code base (calling it crashes the server), a field the
// object's own address, a bit field a record at the object's address with no bits. The insert
// changes the table, so a miss on one thread while another looks a name up is a race inside the
// host: every name is asked once at the start of a load, on the loading thread (AskEvery).
void* GetAddress(const std::string& name);
// The field's address as a number: the object's address plus the field's offset.
unsigned long long GetAddress(const void* base, const std::string& name);
BitField GetBitField(const void* base, const std::string& name);
BitField GetBitField(void* base, const std::string& name);
void* GetDataAddress(const std::string& name);

namespace cradlebond::game {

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

enum class MemberKind { kFunction, kField, kBitField };

// A game function's qualified name, typed with the function's signature.
template <class Function>
struct NamedFunction {
  using Signature = Function;
  static constexpr MemberKind kKind = MemberKind::kFunction;
  const char* name;
};

// A field's qualified name, typed with the field's type.
template <class T>
struct NamedField {
  using Type = T;
  static constexpr MemberKind kKind = MemberKind::kField;
  const char* name;
};

struct NamedBitField {
  static constexpr MemberKind kKind = MemberKind::kBitField;
  const char* name;
};

// No game member has this name (no identifier holds a space): the host's answer for it is its
// answer for every function it does not hold.
inline constexpr NamedFunction<void()> kNoSuchFunction{"Cradlebond no such function"};

// That answer as this library last asked it; 0 before. Atomic: a thread of an earlier load may
// read it while a new load asks again (the answer is the same each time).
inline std::atomic<std::uintptr_t> missing_function_address{0};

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

// Asks the host what it answers for a function it does not hold. Each library that looks
// functions up does this at the start of every load, on the loading thread, before anything of
// the load runs elsewhere.
inline void AskMissingFunctionAnswer() {
  missing_function_address.store(
      reinterpret_cast<std::uintptr_t>(::GetAddress(kNoSuchFunction.name)),
      std::memory_order_relaxed);
}

// Null stays missing too: it can only fault.
inline bool IsMissingFunction(const void* address) {
  const auto number = reinterpret_cast<std::uintptr_t>(address);
  return number == 0 || number == missing_function_address.load(std::memory_order_relaxed);
}

// Asks the host for the member once, so that the host holds its name from then on, found or
// not, and makes its kept name. Fields and bit fields are asked of no object: the host adds the
// offset to the object's address, which it never reads.
template <const auto& member>
void Ask() {
  constexpr MemberKind kind = std::remove_cvref_t<decltype(member)>::kKind;
  if constexpr (kind == MemberKind::kFunction) {
    static_cast<void>(::GetAddress(LookupName<member>()));
  } else if constexpr (kind == MemberKind::kField) {
    static_cast<void>(::GetAddress(static_cast<const void*>(nullptr), LookupName<member>()));
  } else {
    static_cast<void>(::GetBitField(static_cast<const void*>(nullptr), LookupName<member>()));
  }
}

// The start of a load: the missing function's answer first, then every member the library will
// ever look up, so that every insert the host makes for a name it does not hold happens here.
template <const auto&... members>
void AskEvery() {
  AskMissingFunctionAnswer();
  (Ask<members>(), ...);
}

template <const auto& function>
using SignatureOf = typename std::remove_cvref_t<decltype(function)>::Signature;

// The function as the host finds it now, or null when it finds none.
template <const auto& function>
SignatureOf<function>* FindIfThere() {
  void* address = ::GetAddress(LookupName<function>());
  return IsMissingFunction(address) ? nullptr : reinterpret_cast<SignatureOf<function>*>(address);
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

// Where the field lies in `object`, to be read in place: a game string is the game's, and a
// copy would cost its allocator a block.
template <const auto& field>
const auto* FieldOf(const void* object) {
  using T = typename std::remove_cvref_t<decltype(field)>::Type;
  const unsigned long long address = ::GetAddress(object, LookupName<field>());
  // No field is at offset 0, where the object's virtual table pointer is.
  if (address == 0 || address == reinterpret_cast<std::uintptr_t>(object)) {
    throw MissingMember(field.name);
  }
  return reinterpret_cast<const T*>(static_cast<std::uintptr_t>(address));
}

template <const auto& field>
auto ReadField(const void* object) {
  return *FieldOf<field>(object);
}

template <const auto& bit_field>
bool BitFieldIsSet(const void* object) {
  const BitField field = ::GetBitField(object, LookupName<bit_field>());
  if (field.num_bits == 0 || field.offset == 0) {
    throw MissingMember(bit_field.name);
  }
  return BitFieldValue(field) != 0;
}

}  // namespace cradlebond::game
