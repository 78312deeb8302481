#pragma once

#include <utility>

#include "host/bit_field.hpp"

// Game members are found by their qualified names ("Class.Member") through the host, anew at
// every use: the game's layout is the host's to know, and nothing is cached between calls.
namespace ArkApi {
void* GetAddress(const char* name);
void* GetAddress(const void* object, const char* name);
BitField GetBitField(const void* object, const char* name);
}  // namespace ArkApi

namespace game {

// A game function's qualified name, typed with the function's signature.
template <class Function>
struct NamedFunction {
  const char* name;
};

template <class Function, class... Args>
decltype(auto) Call(NamedFunction<Function> function, Args&&... args) {
  auto* address = reinterpret_cast<Function*>(ArkApi::GetAddress(function.name));
  return address(std::forward<Args>(args)...);
}

template <class T>
T ReadField(const void* object, const char* name) {
  return *static_cast<const T*>(ArkApi::GetAddress(object, name));
}

inline bool BitFieldIsSet(const void* object, const char* name) {
  return BitFieldValue(ArkApi::GetBitField(object, name)) != 0;
}

}  // namespace game
