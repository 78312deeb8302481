#include "member_and_admin.hpp"

namespace member_and_admin {

void Populate(RealPluginHost& session) {
  session.Configure({.require_group = true, .group = "Breeders"});
  sandbox::World& world = session->GetWorld();
  // Tribes' teams as a server has them, large numbers.
  sandbox::Creature& pup = world.AddCreature("pup", 1'234'567'890, true);
  sandbox::Creature& stranger = world.AddCreature("stranger", 1'876'543'210, true);
  world.AddPlayer("member", {.id = kMemberId, .team = 1'234'567'890}).aim = &pup;
  world.AddPlayer("admin", {.id = kAdminId, .team = 1'398'107'429}).aim = &stranger;
  session->Groups().Add("Breeders", {kMemberId});
  session->Groups().Add("Admins", {kAdminId});
}

}  // namespace member_and_admin
