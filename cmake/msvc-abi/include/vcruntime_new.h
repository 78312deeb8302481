// Test-only stand-in for Visual C++'s vcruntime_new.h: the replaceable allocation functions
// (defined in the startup library, over the UCRT's malloc and free) and the placement forms.
#pragma once
#include <vcruntime.h>

#ifdef __cplusplus
#pragma pack(push, _CRT_PACKING)
extern "C++" {
namespace std {
// The explicit constructor keeps a bare {} from turning into a nothrow_t when an overload is
// chosen.
struct nothrow_t {
  explicit nothrow_t() = default;
};
extern nothrow_t const nothrow;
// A scoped enum does not convert from size_t, which keeps operator delete(void*, size_t) and
// operator delete(void*, std::align_val_t) apart.
enum class align_val_t : size_t {};
}  // namespace std

// Reports failure by throwing std::bad_alloc; the nothrow form below returns null instead, so its
// callers must test the result.
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size);
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size,
                                                         std::nothrow_t const&) noexcept;
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size);
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size,
                                                           std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block) noexcept;
// A delete expression does not choose this form. It runs when a constructor throws inside new
// (std::nothrow).
void __cdecl operator delete(void* _Block, std::nothrow_t const&) noexcept;
void __cdecl operator delete[](void* _Block) noexcept;
void __cdecl operator delete[](void* _Block, std::nothrow_t const&) noexcept;
// The sized forms receive the size that was requested, and must release the same blocks as the
// unsized ones.
void __cdecl operator delete(void* _Block, size_t _Size) noexcept;
void __cdecl operator delete[](void* _Block, size_t _Size) noexcept;

// Chosen for types whose alignment exceeds the default for new. Such a block must go back through
// a delete that takes std::align_val_t, because the plain delete may not match how it was
// allocated.
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size, std::align_val_t _Al);
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size, std::align_val_t _Al,
                                                         std::nothrow_t const&) noexcept;
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size, std::align_val_t _Al);
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size, std::align_val_t _Al,
                                                           std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete(void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete[](void* _Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block, size_t _Size, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void* _Block, size_t _Size, std::align_val_t _Al) noexcept;

#ifndef __PLACEMENT_NEW_INLINE
#define __PLACEMENT_NEW_INLINE
// Constructs in storage that the caller owns and has made large and aligned enough. The guard
// macro lets another header supply the same definition without a clash.
[[nodiscard]] inline void* __cdecl operator new(size_t, void* _Where) noexcept { return _Where; }
// Called if the constructor throws during placement new; the storage still belongs to the caller,
// so nothing is freed.
inline void __cdecl operator delete(void*, void*) noexcept {}
#endif
#ifndef __PLACEMENT_VEC_NEW_INLINE
#define __PLACEMENT_VEC_NEW_INLINE
[[nodiscard]] inline void* __cdecl operator new[](size_t, void* _Where) noexcept { return _Where; }
inline void __cdecl operator delete[](void*, void*) noexcept {}
#endif
}
#pragma pack(pop)
#endif
