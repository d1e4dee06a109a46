// CGdiObject and its kinds, CDC and the window DCs.
#include "afx/afxgdi.h"
#include "afx/afxwnd.h"
#include "afx_internal.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// Temporaries are filed by kind as well as by handle, so GDI objects and DCs are looked up
// separately.
constexpr UINT kTempGdi = 2;
constexpr UINT kTempDC = 3;

// Both detach callbacks clear the wrapper without deleting the handle, because a temporary only
// borrows it.
void DetachTempGdi(CObject* p) { static_cast<CGdiObject*>(p)->m_hObject = 0; }
void DetachTempDC(CObject* p) {
  CDC* dc = static_cast<CDC*>(p);
  dc->m_hDC = 0;
  dc->m_hAttribDC = 0;
}

// A temporary of the wanted kind for a handle; an earlier temporary of
// another kind for the same handle is replaced.
template <typename T>
T* TempGdi(HGDIOBJ h) {
  if (!h) return nullptr;
  if (CObject* t = AfxFindTempObject(kTempGdi, h)) {
    // The cast accepts a derived kind: after CPen::FromHandle(h), CGdiObject::FromHandle(h)
    // returns that same CPen. In the opposite order the cast to CPen fails, and a new CPen is
    // added below.
    if (T* same = dynamic_cast<T*>(t)) return same;
  }
  T* p = new T;
  p->m_hObject = h;
  AfxAddTempObject(kTempGdi, h, p, DetachTempGdi);
  return p;
}

}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return TempGdi<CGdiObject>(h); }
CPen* CPen::FromHandle(HPEN h) { return TempGdi<CPen>(h); }
CBrush* CBrush::FromHandle(HBRUSH h) { return TempGdi<CBrush>(h); }
CFont* CFont::FromHandle(HFONT h) { return TempGdi<CFont>(h); }
CBitmap* CBitmap::FromHandle(HBITMAP h) { return TempGdi<CBitmap>(h); }

// Refusing zero lets the creating methods pass the API's result straight in and return FALSE when
// it failed. An object that already holds a handle keeps it.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (!hObject || m_hObject) return FALSE;
  m_hObject = hObject;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = 0;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach runs before the API call, so the object is empty afterwards even if the deletion fails,
  // and a second call returns FALSE.
  return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : 0, nWidth, nHeight));
}

// ---- CDC ---------------------------------------------------------------------------
CDC::~CDC() {
  // Among the methods here only CreateCompatibleDC sets this flag; a DC attached from elsewhere is
  // left for its owner to release.
  if (m_bDeleteDC) DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC) {
  if (!hDC) return nullptr;
  // The static cast relies on FromHandle filing nothing but CDC objects under this kind.
  if (CObject* t = AfxFindTempObject(kTempDC, hDC)) return static_cast<CDC*>(t);
  CDC* p = new CDC;
  p->m_hDC = p->m_hAttribDC = hDC;
  AfxAddTempObject(kTempDC, hDC, p, DetachTempDC);
  return p;
}

BOOL CDC::Attach(HDC hDC) {
  if (!hDC || m_hDC) return FALSE;
  m_hDC = m_hAttribDC = hDC;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = 0;
  // Ownership leaves with the handle; with the flag still set, a DC attached later would be
  // deleted by the destructor.
  m_bDeleteDC = FALSE;
  return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  if (!Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : 0))) return FALSE;
  // Set only once Attach has succeeded, so the flag goes with a handle this object owns.
  m_bDeleteDC = TRUE;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

// The result wraps the handle that was selected before, so it need not be the CPen object the
// program selected earlier; compare handles, not pointers. It is nullptr when the selection fails.
CPen* CDC::SelectObject(CPen* pPen) {
  return CPen::FromHandle(::SelectObject(m_hDC, pPen ? pPen->m_hObject : 0));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return CBrush::FromHandle(::SelectObject(m_hDC, pBrush ? pBrush->m_hObject : 0));
}
CFont* CDC::SelectObject(CFont* pFont) {
  return CFont::FromHandle(::SelectObject(m_hDC, pFont ? pFont->m_hObject : 0));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return CBitmap::FromHandle(::SelectObject(m_hDC, pBitmap ? pBitmap->m_hObject : 0));
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPoint CDC::MoveTo(int x, int y) {
  // Stays at 0,0 if the call fails, so the result is defined either way.
  POINT previous{0, 0};
  ::MoveToEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint(m_hDC, lpszString, nCount, &size);
  return CSize(size);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : 0) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
// EndPaint needs the same window and the m_ps that BeginPaint filled. Detach then empties the base
// before its destructor runs.
CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  Detach();
}

// A null pWnd gives the DC of the whole screen. The window is remembered because ReleaseDC needs
// it again.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : 0) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : 0) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
