// Loading strings: from the module of the resource handle, else, for the
// framework's own ids, the framework's built-in text.
#include <cstring>

#include "afx/afxres.h"
#include "afx_internal.h"

namespace {

struct BuiltinString {
  UINT id;
  const char* text;
};

constexpr BuiltinString kBuiltinStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {AFX_IDS_OPENFILE, "File Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save Changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
};

}  // namespace

// Takes the first match in table order and returns nullptr for an id the table lacks. The text is
// a static literal, so callers must not free it.
const char* AfxBuiltinString(UINT nID) {
  for (const BuiltinString& s : kBuiltinStrings) {
    if (s.id == nID) return s.text;
  }
  return nullptr;
}

// Returns the length without the terminator. The module's own string wins over the built-in one; 0
// means neither was found, or there was no buffer to fill.
int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf) {
  if (!lpszBuf || nMaxBuf == 0) return 0;
  // Terminated up front, so a lookup that finds nothing still leaves the caller an empty string.
  lpszBuf[0] = '\0';
  int n = LoadString(AfxGetResourceHandle(), nID, lpszBuf, static_cast<int>(nMaxBuf));
  if (n > 0) return n;
  const char* builtin = AfxBuiltinString(nID);
  if (!builtin) return 0;
  // Long text is cut to fit with its terminator: "Untitled" in a 6-byte buffer becomes "Untit",
  // and the result is 5.
  lstrcpyn(lpszBuf, builtin, static_cast<int>(nMaxBuf));
  return lstrlen(lpszBuf);
}

// Holds at most 255 characters of the resource. On failure the old value is cleared, not kept.
BOOL CString::LoadString(UINT nID) {
  char buffer[256];
  int n = AfxLoadString(nID, buffer, sizeof buffer);
  if (n <= 0) {
    Empty();
    return FALSE;
  }
  *this = CString(buffer, n);
  return TRUE;
}
