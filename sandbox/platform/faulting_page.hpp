#pragma once

// A page of this process that faults on every access, a call included: what the real host
// answers for a game function it does not hold is a real address that crashes whoever calls it,
// and a sandbox that answered null instead would let a plugin's wrong check pass.
namespace sandbox::platform {

// The same page each time, reserved at the first call and kept until the process ends.
[[nodiscard]] void* FaultingPage();

}  // namespace sandbox::platform
