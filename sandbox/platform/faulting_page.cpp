#include "sandbox/platform/faulting_page.hpp"

#include <cstddef>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace sandbox::platform {
namespace {

void* ReservePage() {
  constexpr std::size_t kPage = 4096;
#ifdef _WIN32
  // Reserved and never committed: every access faults.
  void* page = VirtualAlloc(nullptr, kPage, MEM_RESERVE, PAGE_NOACCESS);
#else
  void* page = mmap(nullptr, kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    page = nullptr;
  }
#endif
  // Without it the host could only answer null, which is not the real host's answer.
  if (page == nullptr) {
    std::abort();
  }
  return page;
}

}  // namespace

void* FaultingPage() {
  static void* const page = ReservePage();
  return page;
}

}  // namespace sandbox::platform
