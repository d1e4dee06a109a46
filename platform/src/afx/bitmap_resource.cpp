// CBitmap::LoadBitmap: a bitmap resource of the resource handle's module.
#include "afx/afxapp.h"
#include "afx/afxgdi.h"

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  if (m_hObject) return FALSE;  // the object holds a bitmap already
  return Attach(::LoadBitmap(AfxGetResourceHandle(), lpszResourceName));
}
