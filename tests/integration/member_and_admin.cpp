/*
 * Prepares a session's configuration, creatures, players and groups but does not load the plugin,
 * which is left to the caller.
 */
#include "member_and_admin.hpp"

#include "tribe_world.hpp"

namespace member_and_admin {

void Populate(RealPluginHost& session) {
  session.Configure({.require_group = true, .group = "Breeders"});
  sandbox::World& world = session->GetWorld();
  // Tribes' teams as a server has them, large numbers.
  const test_support::TribeWorld creatures =
      test_support::AddTribeWorld(world, {.tribe = 1'234'567'890, .stranger_tribe = 1'876'543'210});
  world.AddPlayer("member", {.id = kMemberId, .team = 1'234'567'890}).aim = &creatures.pup;
  // This team matches neither tribe above, 1'234'567'890 nor 1'876'543'210, so the player can
  // imprint the stranger only through the "Admins" list.
  world.AddPlayer("admin", {.id = kAdminId, .team = 1'398'107'429}).aim = &creatures.stranger;
  session->Groups().Add("Breeders", {kMemberId});
  session->Groups().Add("Admins", {kAdminId});
}

}  // namespace member_and_admin
