// KERNEL's resource calls: finding, loading and locking a module's
// resources, strings and accelerator tables. A module's resources are
// compiled from its resource script by the build (platform/tools/rc) into
// a table registered under the module's name when the module is loaded;
// the formats of the data are those of Windows 3.1 (platform/tools/rc/README).
#pragma once

#include "win/types.h"

typedef HANDLE HACCEL;

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)

// A name or type is a MAKEINTRESOURCE number, "#123", or a name (any case).
HRSRC FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType);
// A moveable global block holding a copy of the resource's bytes.
HGLOBAL LoadResource(HINSTANCE hInstance, HRSRC hResInfo);
void* LockResource(HGLOBAL hResData);
BOOL UnlockResource(HGLOBAL hResData);
BOOL FreeResource(HGLOBAL hResData);  // 0 on success
DWORD SizeofResource(HINSTANCE hInstance, HRSRC hResInfo);
// Copies string uID, cut to nBufferMax - 1 characters and NUL-terminated;
// returns the characters copied, 0 for a string the module does not have.
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax);
// The accelerator table's resource block, for TranslateAccelerator.
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);

namespace win16 {
// One compiled resource: type and name each by ordinal, or by name when
// the name is not null; the memory flags of the script; its bytes.
struct ResourceEntry {
  WORD type;
  const char* type_name;
  WORD ordinal;
  const char* name;
  WORD flags;
  const BYTE* data;
  DWORD size;
};
struct ResourceTable {
  const char* module;  // module name, upper case
  const ResourceEntry* entries;
  size_t count;
};
// Called at load time by the compiled resources of a module.
void RegisterResources(const ResourceTable* table);
struct ResourceRegistrar {
  explicit ResourceRegistrar(const ResourceTable* table) { RegisterResources(table); }
};
}  // namespace win16
