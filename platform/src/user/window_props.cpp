// Window properties: SetProp, GetProp and RemoveProp, by name (without
// regard to case) or atom.
#include <string>

#include "core/core.h"
#include "user/window.h"

using namespace win16::user;

namespace {

// Makes one key form for both kinds of name: "Icon" becomes "ICON", and atom 5 becomes "#5". An
// atom is a number in the pointer's place and must not be read as a string.
std::string PropName(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(WORD(uintptr_t(name)));
  std::string upper(name);
  for (char& c : upper) c = char(toupper((unsigned char)c));
  return upper;
}

}  // namespace

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  auto w = FindWindowRecord(hwnd);
  // A null name has to stop here, as PropName would take it for atom 0.
  if (!w || !name) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
  w->props[PropName(name)] = data;
  return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !name) return 0;
  std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
  auto it = w->props.find(PropName(name));
  // A property stored with the value 0 looks the same to the caller as a missing one.
  return it == w->props.end() ? 0 : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !name) return 0;
  std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
  auto it = w->props.find(PropName(name));
  if (it == w->props.end()) return 0;
  HANDLE data = it->second;
  // Only the entry goes; the handle itself is returned to the caller and not freed.
  w->props.erase(it);
  return data;
}
