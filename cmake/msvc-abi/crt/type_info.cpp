// Test-only: type_info's destructor and its vftable, which every type descriptor of a module's
// RTTI points to. The compiler emits a vftable where an object of the class is built, so this
// unit builds one (never called). Compiled without RTTI, so that the vftable does not refer to a
// descriptor of type_info itself. Also the root of the cache of undecorated names that
// type_info::name fills.
#define CRADLEBOND_CRT_TYPE_INFO_UNIT
#include <vcruntime_typeinfo.h>

#include <new>

extern "C" {
struct alignas(16) __type_info_node {
  void* _Header[2];
};
__type_info_node __type_info_root_node{};
}

type_info::~type_info() noexcept {}

struct cradlebond_type_info_vftable {
  static void Build(void* storage) { ::new (storage) type_info(); }
};
extern "C" void (*const cradlebond_crt_type_info_builder)(void*) =
    &cradlebond_type_info_vftable::Build;
