#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "host/bit_field.hpp"

// Game members are found by their qualified names ("Class.Member") through the host, anew at
// every use: the game's layout is the host's to know, and nothing is cached between calls.
// After a game update the host may find nothing under a name; the lookup is never used then.
namespace ArkApi {
void* GetAddress(const char* name);
void* GetAddress(const void* object, const char* name);
BitField GetBitField(const void* object, const char* name);
}  // namespace ArkApi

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
  const char* name;
};

// The function as the host finds it now, or null when it finds none.
template <class Function>
Function* FindIfThere(NamedFunction<Function> function) noexcept {
  return reinterpret_cast<Function*>(ArkApi::GetAddress(function.name));
}

// The function as the host finds it now; throws MissingMember when it finds none.
template <class Function>
Function* Find(NamedFunction<Function> function) {
  Function* address = FindIfThere(function);
  if (address == nullptr) {
    throw MissingMember(function.name);
  }
  return address;
}

template <class Function, class... Args>
decltype(auto) Call(NamedFunction<Function> function, Args&&... args) {
  return Find(function)(std::forward<Args>(args)...);
}

template <class T>
T ReadField(const void* object, const char* name) {
  const void* address = ArkApi::GetAddress(object, name);
  if (address == nullptr) {
    throw MissingMember(name);
  }
  return *static_cast<const T*>(address);
}

inline bool BitFieldIsSet(const void* object, const char* name) {
  const BitField field = ArkApi::GetBitField(object, name);
  if (field.Word == nullptr) {
    throw MissingMember(name);
  }
  return BitFieldValue(field) != 0;
}

}  // namespace game
