// Test-only: what the STL's own sources compiled here take from the Visual C++ runtime's
// internal header, which is not public: its heap helpers and one UCRT function.
#pragma once
#include <stdlib.h>

extern "C" _ACRTIMP unsigned int __cdecl ___lc_codepage_func(void);

#define _malloc_crt malloc
#define _calloc_crt calloc
#define _free_crt free

// Owns storage from malloc, freed with free.
template <class _Ty>
class __crt_unique_heap_ptr {
 public:
  __crt_unique_heap_ptr() noexcept = default;
  explicit __crt_unique_heap_ptr(_Ty* _Ptr) noexcept : _Ptr(_Ptr) {}
  __crt_unique_heap_ptr(__crt_unique_heap_ptr&& _Other) noexcept : _Ptr(_Other.release()) {}
  __crt_unique_heap_ptr& operator=(__crt_unique_heap_ptr&& _Other) noexcept {
    free(_Ptr);
    _Ptr = _Other.release();
    return *this;
  }
  ~__crt_unique_heap_ptr() { free(_Ptr); }
  _Ty* get() const noexcept { return _Ptr; }
  _Ty* release() noexcept {
    _Ty* const _Old = _Ptr;
    _Ptr = nullptr;
    return _Old;
  }
  explicit operator bool() const noexcept { return _Ptr != nullptr; }

 private:
  _Ty* _Ptr = nullptr;
};

#define _malloc_crt_t(_Ty, _Count) \
  __crt_unique_heap_ptr<_Ty>(static_cast<_Ty*>(malloc(sizeof(_Ty) * (_Count))))
