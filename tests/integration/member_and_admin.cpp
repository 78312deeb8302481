#include "member_and_admin.hpp"

namespace member_and_admin {

void Populate(RealPluginHost& session) {
  session.Configure({.require_group = true, .group = "Breeders"});
  sandbox::World& world = session->GetWorld();
  sandbox::Creature& pup = world.AddCreature("pup", 1, true);
  sandbox::Creature& stranger = world.AddCreature("stranger", 5, true);
  world.AddPlayer("member", {.id = kMemberId, .team = 1}).aim = &pup;
  world.AddPlayer("admin", {.id = kAdminId, .team = 9}).aim = &stranger;
  session->Groups().Add("Breeders", {kMemberId});
  session->Groups().Add("Admins", {kAdminId});
}

}  // namespace member_and_admin
