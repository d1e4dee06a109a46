// The layer's own access to a module's compiled resources, for the
// resource calls and for USER and GDI (dialog templates, menus, pictures):
// the bytes in place, without a global block.
#pragma once

#include <optional>
#include <span>

#include "win/resources.h"

namespace win16::resources {

// The bytes of a resource of the module of hInstance; nothing when the
// module or the resource is unknown.
std::optional<std::span<const BYTE>> FindData(HINSTANCE hInstance, LPCSTR name, LPCSTR type);

}  // namespace win16::resources
