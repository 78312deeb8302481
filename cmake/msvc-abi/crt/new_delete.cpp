// Test-only: the replaceable allocation functions over the UCRT's heap, which every module of
// the process shares, so that storage allocated in one module may be freed in another. A failed
// allocation calls the new handler until it gives up, then throws.
#include <malloc.h>
#include <new.h>
#include <stdint.h>
#include <stdlib.h>

#include <new>

namespace {
// Visual C++ asks for SIZE_MAX bytes when an array's byte count overflows, so that size is
// reported as a bad length, not as exhausted memory.
[[noreturn]] void ThrowBadAlloc(size_t size) {
  if (size == SIZE_MAX) {
    throw std::bad_array_new_length();
  }
  throw std::bad_alloc();
}
}  // namespace

void* __cdecl operator new(size_t size) {
  for (;;) {
    // malloc(0) may return null, which would look like a failure here; one byte gives even an
    // empty request its own address.
    if (void* block = malloc(size == 0 ? 1 : size)) {
      return block;
    }
    // Zero means that no handler is installed or that it could free nothing; any other result is
    // worth another malloc. The handler may also leave the loop by throwing.
    if (_callnewh(size) == 0) {
      ThrowBadAlloc(size);
    }
  }
}
void* __cdecl operator new[](size_t size) { return operator new(size); }
void* __cdecl operator new(size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the process, so whatever the throwing form
  // or the new handler throws becomes null.
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* __cdecl operator new[](size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void __cdecl operator delete(void* block) noexcept { free(block); }
void __cdecl operator delete[](void* block) noexcept { free(block); }
// The size goes unused, since the heap knows each block's extent.
void __cdecl operator delete(void* block, size_t) noexcept { free(block); }
void __cdecl operator delete[](void* block, size_t) noexcept { free(block); }
// Called when a constructor throws inside a new (std::nothrow) expression; the block came from
// malloc all the same.
void __cdecl operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void __cdecl operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }

void* __cdecl operator new(size_t size, std::align_val_t alignment) {
  for (;;) {
    // _aligned_malloc returns an address inside a larger block, which free cannot take. Each
    // delete with an align_val_t below therefore uses _aligned_free, and the two families must not
    // be mixed.
    if (void* block = _aligned_malloc(size == 0 ? 1 : size, static_cast<size_t>(alignment))) {
      return block;
    }
    if (_callnewh(size) == 0) {
      ThrowBadAlloc(size);
    }
  }
}
void* __cdecl operator new[](size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}
void* __cdecl operator new(size_t size, std::align_val_t alignment,
                           const std::nothrow_t&) noexcept {
  try {
    return operator new(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
void* __cdecl operator new[](size_t size, std::align_val_t alignment,
                             const std::nothrow_t&) noexcept {
  return operator new(size, alignment, std::nothrow);
}
void __cdecl operator delete(void* block, std::align_val_t) noexcept { _aligned_free(block); }
void __cdecl operator delete[](void* block, std::align_val_t) noexcept { _aligned_free(block); }
void __cdecl operator delete(void* block, size_t, std::align_val_t) noexcept {
  _aligned_free(block);
}
void __cdecl operator delete[](void* block, size_t, std::align_val_t) noexcept {
  _aligned_free(block);
}
void __cdecl operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  _aligned_free(block);
}
void __cdecl operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  _aligned_free(block);
}
