#pragma once

#include <cstdint>

#include "sandbox/host/world.hpp"

namespace test_support {

// The creatures a command is tried on: a baby and an adult of one tribe, and a baby of another,
// so that the stranger is refused for its tribe alone and never for its age.
struct TribeWorld {
  sandbox::Creature& pup;
  sandbox::Creature& grown;
  sandbox::Creature& stranger;
};

struct TribeSetup {
  std::int32_t tribe = 1;
  std::int32_t stranger_tribe = 2;
};

// Named "pup", "grown" and "stranger", the names scripts and traces speak of.
inline TribeWorld AddTribeWorld(sandbox::World& world, const TribeSetup& setup = {}) {
  return {world.AddCreature("pup", {.team = setup.tribe, .baby = true}),
          world.AddCreature("grown", {.team = setup.tribe, .baby = false}),
          world.AddCreature("stranger", {.team = setup.stranger_tribe, .baby = true})};
}

}  // namespace test_support
