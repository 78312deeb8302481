#pragma once

#include "bench/command_world.hpp"
#include "bench/host_floor.hpp"

namespace bench {

// One way a chat command ends, and what it takes to get there.
struct CommandCase {
  const char* name;  // appended to the benchmark's name; "" for the accepted command
  const char* word;  // the whole message
  Aim aim;
  Outcome outcome;
};

inline constexpr CommandCase kCommandCases[] = {
    {"", "/imprint", Aim::kBaby, Outcome::kImprinted},
    {"/invalid_chat_command", "/imprin", Aim::kBaby, Outcome::kInvalidCommand},
    {"/invalid_target", "/imprint", Aim::kNothing, Outcome::kInvalidTarget},
    {"/not_in_tribe", "/imprint", Aim::kForeignBaby, Outcome::kNotInTribe},
    {"/not_a_baby", "/imprint", Aim::kAdult, Outcome::kNotBaby},
};

}  // namespace bench
