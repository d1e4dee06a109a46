// Dialog 111: the file pane's filter, chosen from the recent ones or
// typed, and whether the pane filters at all.
#include "dialogs.h"
#include "vnprint_dialog_ids.h"
#include "vnprint_doc.h"

namespace {
constexpr int kFilterMax = 13;
constexpr int kRecentFilters = 10;
}  // namespace

void AddRecentFilter(CStringList& filters, const CString& text) {
  // Taking the old copy out first moves a filter that is chosen again to the head, so it doesn't
  // stand in the list twice.
  if (POSITION at = filters.Find(text)) filters.RemoveAt(at);
  filters.AddHead(text);
  while (filters.GetCount() > kRecentFilters) filters.RemoveTail();
}

CFilterDlg::CFilterDlg(CWnd* parent, CVnprintDoc* doc)
    : CDialog(IDD_FILTER, parent), m_bFilterOn(doc->m_bFilterOn ? 1 : 0), m_pDoc(doc) {
  // The head is the filter chosen last; with an empty list the text starts empty.
  if (!doc->m_filters.IsEmpty()) m_strFilter = doc->m_filters.GetHead();
}

BOOL CFilterDlg::OnInitDialog() {
  // The entries go in before the base call, whose data exchange then puts m_strFilter into the
  // filled combo.
  for (POSITION at = m_pDoc->m_filters.GetHeadPosition(); at;) {
    CString entry = m_pDoc->m_filters.GetNext(at);
    ::SendDlgItemMessage(m_hWnd, IDC_FILTER_TEXT, CB_ADDSTRING, 0, LPARAM(static_cast<LPCSTR>(entry)));
  }
  CDialog::OnInitDialog();
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_FILTER_TEXT));
  // FALSE tells the dialog manager to leave the focus where it was just set.
  return FALSE;
}

void CFilterDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBString(pDX, IDC_FILTER_TEXT, m_strFilter);
  DDV_MaxChars(pDX, m_strFilter, kFilterMax);
  DDX_Check(pDX, IDC_FILTER_ON, m_bFilterOn);
}

void CFilterDlg::OnOK() {
  // A failed length check keeps the dialog open, with the document still untouched.
  if (!UpdateData(TRUE)) return;
  m_pDoc->SetModifiedFlag(TRUE);
  m_pDoc->m_bFilterOn = WORD(m_bFilterOn ? 1 : 0);
  AddRecentFilter(m_pDoc->m_filters, m_strFilter);
  EndDialog(IDOK);
}
