// Test-only stand-in for Visual C++'s vcruntime_typeinfo.h: type_info over vcruntime140.dll's
// __std_type_info_* functions. Its destructor and vftable are in the startup library.
#pragma once
#include <vcruntime.h>
#include <vcruntime_exception.h>

#pragma pack(push, _CRT_PACKING)
extern "C" {
// Left incomplete, as this header only passes the root node's address to __std_type_info_name.
struct __type_info_node;
extern __type_info_node __type_info_root_node;
// The decorated name runs on past its declared length of 1: the compiler emits each descriptor
// with room for the whole zero-terminated string. Copying would take only the first character,
// hence the deleted copies.
struct __std_type_info_data {
  char const* _UndecoratedName;
  char const _DecoratedName[1];
#ifdef CRADLEBOND_CRT_TYPE_INFO_UNIT
  __std_type_info_data() noexcept : _UndecoratedName(nullptr), _DecoratedName{} {}
#else
  __std_type_info_data() = delete;
#endif
  __std_type_info_data(const __std_type_info_data&) = delete;
  __std_type_info_data& operator=(const __std_type_info_data&) = delete;
};
_VCRTIMP int __cdecl __std_type_info_compare(__std_type_info_data const* _Lhs,
                                             __std_type_info_data const* _Rhs);
_VCRTIMP size_t __cdecl __std_type_info_hash(__std_type_info_data const* _Data);
_VCRTIMP char const* __cdecl __std_type_info_name(__std_type_info_data* _Data,
                                                  __type_info_node* _RootNode);
}

// Matches the type descriptors the compiler emits: the vftable pointer from the virtual
// destructor, then _Data. Adding or reordering members would break every typeid result.
class type_info {
 public:
  type_info(const type_info&) = delete;
  type_info& operator=(const type_info&) = delete;
  size_t hash_code() const noexcept { return __std_type_info_hash(&_Data); }
  // Compares through the runtime instead of by address, since one type can have a descriptor in
  // each module.
  bool operator==(const type_info& _Other) const noexcept {
    return __std_type_info_compare(&_Data, &_Other._Data) == 0;
  }
  bool before(const type_info& _Other) const noexcept {
    return __std_type_info_compare(&_Data, &_Other._Data) < 0;
  }
  // The runtime undecorates the name on first use and keeps the result in _UndecoratedName, which
  // is why a const method needs _Data to be mutable.
  const char* name() const noexcept { return __std_type_info_name(&_Data, &__type_info_root_node); }
  const char* raw_name() const noexcept { return _Data._DecoratedName; }
  virtual ~type_info() noexcept;

 private:
#ifdef CRADLEBOND_CRT_TYPE_INFO_UNIT
  // Lets the startup library's unit construct one, which makes the compiler emit the vftable.
  friend struct cradlebond_type_info_vftable;
  // Value-initialising _Data uses the constructor that exists only under this macro; elsewhere it
  // is deleted.
  type_info() noexcept : _Data() {}
#endif
  mutable __std_type_info_data _Data;
};

namespace std {
using ::type_info;

class bad_cast : public exception {
 public:
  // The int selects the base constructor that keeps the pointer without copying the text, so the
  // message must outlive the exception, as a string literal does.
  bad_cast() noexcept : exception("bad cast", 1) {}
  static bad_cast __construct_from_string_literal(const char* const _Message) noexcept {
    return bad_cast(_Message, 1);
  }

 private:
  bad_cast(const char* const _Message, int) noexcept : exception(_Message, 1) {}
};

class bad_typeid : public exception {
 public:
  bad_typeid() noexcept : exception("bad typeid", 1) {}
  static bad_typeid __construct_from_string_literal(const char* const _Message) noexcept {
    return bad_typeid(_Message, 1);
  }

 private:
  // __non_rtti_object needs the private constructor below to pass its own message up.
  friend class __non_rtti_object;
  bad_typeid(const char* const _Message, int) noexcept : exception(_Message, 1) {}
};

// Derives from bad_typeid, so a handler for bad_typeid catches it too.
class __non_rtti_object : public bad_typeid {
 public:
  static __non_rtti_object __construct_from_string_literal(const char* const _Message) noexcept {
    return __non_rtti_object(_Message, 1);
  }

 private:
  __non_rtti_object(const char* const _Message, int) noexcept : bad_typeid(_Message, 1) {}
};
}  // namespace std
#pragma pack(pop)
