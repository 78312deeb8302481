#pragma once

#include <cstdint>

#include "host/fstring.hpp"

// The game's string record as the host hands it to a chat command: pointer, count, capacity.
// Tests build it by hand to give the plugin messages that no well-formed FString would make (no
// terminating zero, a count that stops early, any capacity), and pass it where an FString is
// expected, as the host does across the library boundary.
struct MessageRecord {
  FStringUnit* units;
  std::int32_t count;
  std::int32_t capacity;

  FString* AsFString() { return reinterpret_cast<FString*>(this); }
};

static_assert(sizeof(MessageRecord) == sizeof(FString) &&
              alignof(MessageRecord) == alignof(FString));
