// Dialog 137: the direct connection's copies, margin, form, page header,
// outlines, rules, ESC O and mode, the controls a mode has no use for
// disabled; and the storing of what the user chose.
#include <cstdlib>
#include <cstring>

#include "dialogs.h"
#include "messages.h"
#include "vnprint_dialog_ids.h"
#include "vnprint_ids.h"

BEGIN_MESSAGE_MAP(CDirectSettingsDlg, CDialog)
ON_BN_CLICKED(IDC_DIRECT_MODE_0, OnMode0)
ON_BN_CLICKED(IDC_DIRECT_MODE_1, OnMode1)
ON_BN_CLICKED(IDC_DIRECT_MODE_2, OnMode2)
ON_BN_CLICKED(IDC_DIRECT_WIDTH_80, OnWidth80)
ON_BN_CLICKED(IDC_DIRECT_WIDTH_132, OnWidth132)
ON_BN_CLICKED(IDC_DIRECT_ONE_FORM, OnOneForm)
ON_BN_CLICKED(IDC_DIRECT_TWO_FORMS, OnTwoForms)
END_MESSAGE_MAP()

namespace {

// Controls that only mode 0 uses; EnableForMode switches them together.
constexpr int kFormControls[] = {IDC_DIRECT_WIDTH_80,  IDC_DIRECT_WIDTH_132,   IDC_DIRECT_ONE_FORM,
                                 IDC_DIRECT_TWO_FORMS, IDC_DIRECT_PAGE_HEADER, IDC_DIRECT_OUTLINES,
                                 IDC_DIRECT_RULES};

// Text that does not start with a number gives 0, which the callers then bring into range.
int Number(const CString& text) { return std::atoi(static_cast<LPCSTR>(text)); }

int Limited(int value, int least, int most) { return value < least ? least : value > most ? most : value; }

// The buffer starts empty, so a control that cannot be read gives an empty string; longer text is
// cut to 31 characters.
CString Text(HWND dialog, int id) {
  char text[32] = "";
  ::GetDlgItemText(dialog, id, text, sizeof text);
  return CString(text);
}

bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) != 0; }

// Writes only a differing value and records that in bChanged, from which ApplyDirectSettings takes
// its result. T is deduced from field and value alike, hence the short casts in the calls.
template <typename T>
void Store(JobSettings& s, T& field, T value) {
  if (field == value) return;
  field = value;
  s.bChanged = 1;
}

// The size is passed along because a char pointer no longer knows the length of its array.
void StoreText(JobSettings& s, char* field, size_t size, const char* value) {
  if (std::strcmp(field, value) == 0) return;
  CopyField(field, size, value, std::strlen(value));
  s.bChanged = 1;
}

}  // namespace

CDirectSettingsDlg::CDirectSettingsDlg(CWnd* parent, const JobSettings& s) : CDialog(IDD_DIRECT_SETTINGS, parent) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", s.nCopies);
  m_values.copies = number;
  std::snprintf(number, sizeof number, "%d", s.nLeftMargin);
  m_values.margin = number;
  // A mode outside 0 to 2 becomes 0, because OnInitDialog adds it to IDC_DIRECT_MODE_0 to find the
  // radio button.
  m_values.mode = s.nMode >= 0 && s.nMode <= 2 ? s.nMode : 0;
  // The dialog knows two widths and two form counts: any width but 80 shows as 132, any count but
  // 1 as two forms.
  m_values.wide = s.nFormWidth != 80;
  m_values.twoForms = s.nFormsPerPage != 1;
  m_values.pageHeader = s.bPageHeader != 0;
  m_values.outlines = std::strcmp(s.szOutlines, "on") == 0;
  m_values.rules = std::strcmp(s.szRules, "on") == 0;
  m_values.escO = s.bEscO != 0;
}

BOOL CDirectSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The margin field takes three digits, enough for the 960 that mode 2 allows.
  const DirectDialogValues& v = m_values;
  ::SendDlgItemMessage(m_hWnd, IDC_DIRECT_COPIES, EM_LIMITTEXT, 2, 0);
  ::SendDlgItemMessage(m_hWnd, IDC_DIRECT_MARGIN, EM_LIMITTEXT, 3, 0);
  ::SetDlgItemText(m_hWnd, IDC_DIRECT_COPIES, v.copies);
  ::SetDlgItemText(m_hWnd, IDC_DIRECT_MARGIN, v.margin);
  ::CheckRadioButton(m_hWnd, IDC_DIRECT_WIDTH_80, IDC_DIRECT_WIDTH_132, v.wide ? IDC_DIRECT_WIDTH_132 : IDC_DIRECT_WIDTH_80);
  ::CheckRadioButton(m_hWnd, IDC_DIRECT_ONE_FORM, IDC_DIRECT_TWO_FORMS,
                     v.twoForms ? IDC_DIRECT_TWO_FORMS : IDC_DIRECT_ONE_FORM);
  ::CheckDlgButton(m_hWnd, IDC_DIRECT_PAGE_HEADER, v.pageHeader);
  ::CheckDlgButton(m_hWnd, IDC_DIRECT_OUTLINES, v.outlines);
  ::CheckDlgButton(m_hWnd, IDC_DIRECT_RULES, v.rules);
  ::CheckRadioButton(m_hWnd, IDC_DIRECT_MODE_0, IDC_DIRECT_MODE_2, IDC_DIRECT_MODE_0 + v.mode);
  ::CheckDlgButton(m_hWnd, IDC_DIRECT_ESC_O, v.mode == 2 && v.escO);
  // Comes after the controls are filled, so that they open enabled to suit the stored mode.
  EnableForMode(v.mode);
  ::SetFocus(::GetDlgItem(m_hWnd, IDC_DIRECT_COPIES));
  // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first
  // control.
  return FALSE;
}

// Mode 0 has the form controls and the margin, mode 1 none of these, mode 2 the margin and ESC O.
// Disabled controls keep their contents, so switching back shows them again.
void CDirectSettingsDlg::EnableForMode(int mode) {
  for (int id : kFormControls) ::EnableWindow(::GetDlgItem(m_hWnd, id), mode == 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DIRECT_MARGIN), mode != 1);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DIRECT_MARGIN_LABEL), mode != 1);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DIRECT_ESC_O), mode == 2);
}

void CDirectSettingsDlg::OnMode0() {
  m_values.mode = 0;
  EnableForMode(0);
}
void CDirectSettingsDlg::OnMode1() {
  m_values.mode = 1;
  EnableForMode(1);
}
void CDirectSettingsDlg::OnMode2() {
  m_values.mode = 2;
  EnableForMode(2);
}

// Rewrites the margin field at once when a width is clicked. With 200 typed, the 132 button leaves
// 130 and the 80 button then 80; going back to 132 does not restore the larger number.
void CDirectSettingsDlg::LimitMargin(int most) {
  int margin = Number(Text(m_hWnd, IDC_DIRECT_MARGIN));
  if (margin > most) margin = most;
  ::SetDlgItemInt(m_hWnd, IDC_DIRECT_MARGIN, UINT(margin < 0 ? 0 : margin), FALSE);
}

void CDirectSettingsDlg::OnWidth80() {
  LimitMargin(80);
  m_values.wide = false;
}
void CDirectSettingsDlg::OnWidth132() {
  LimitMargin(130);
  m_values.wide = true;
}
void CDirectSettingsDlg::OnOneForm() { m_values.twoForms = false; }
void CDirectSettingsDlg::OnTwoForms() { m_values.twoForms = true; }

// The controls are read before EndDialog, while the window still exists. Values of disabled
// controls are taken too; ApplyDirectSettings drops those the mode has no use for.
void CDirectSettingsDlg::OnOK() {
  DirectDialogValues& v = m_values;
  v.copies = Text(m_hWnd, IDC_DIRECT_COPIES);
  v.margin = Text(m_hWnd, IDC_DIRECT_MARGIN);
  v.mode = Checked(m_hWnd, IDC_DIRECT_MODE_1) ? 1 : Checked(m_hWnd, IDC_DIRECT_MODE_2) ? 2 : 0;
  v.wide = Checked(m_hWnd, IDC_DIRECT_WIDTH_132);
  v.twoForms = Checked(m_hWnd, IDC_DIRECT_TWO_FORMS);
  v.pageHeader = Checked(m_hWnd, IDC_DIRECT_PAGE_HEADER);
  v.outlines = Checked(m_hWnd, IDC_DIRECT_OUTLINES);
  v.rules = Checked(m_hWnd, IDC_DIRECT_RULES);
  v.escO = Checked(m_hWnd, IDC_DIRECT_ESC_O);
  EndDialog(IDOK);
}

// Stores the dialog's values, brought into range for the chosen mode, and returns whether any
// stored field changed; the caller marks the document modified by it.
BOOL ApplyDirectSettings(JobSettings& s, const DirectDialogValues& v) {
  // Cleared first, so that the result speaks of this call alone.
  s.bChanged = 0;
  // An empty field or "0" gives 1 copy, "25" gives 10.
  Store(s, s.nCopies, short(Limited(Number(v.copies), 1, 10)));
  short mode = short(Limited(v.mode, 0, 2));
  Store(s, s.nMode, mode);
  int margin = Number(v.margin);
  if (margin < 0) margin = 0;
  char language[200];
  // These defaults hold for modes that do not set them: width 80, one form, no ESC O, and the page
  // header as stored.
  bool wide = false, twoForms = false, escO = false, pageHeader = s.bPageHeader != 0;
  switch (mode) {
    case 0:
      LoadMessageText(IDS_DEFAULT_LANGUAGE, language, sizeof language);
      wide = v.wide;
      // The limit depends on the width, so wide must be set first: a margin of 100 stays with 132
      // columns and becomes 80 with 80.
      margin = Limited(margin, 0, wide ? 130 : 80);
      twoForms = v.twoForms;
      pageHeader = v.pageHeader;
      break;
    case 1:
      LoadMessageText(IDS_UNFORMATTED_LANGUAGE, language, sizeof language);
      margin = 0;
      pageHeader = false;
      break;
    default:
      // Mode 2 takes its language from the stored page header, not from the dialog's box. Since
      // mode 1 stores the header as off, going from mode 1 to mode 2 picks the text without
      // header.
      LoadMessageText(s.bPageHeader ? IDS_PLAIN_LANGUAGE : IDS_PLAIN_NOHEADER_LANGUAGE, language, sizeof language);
      margin = Limited(margin, 0, 960);
      escO = v.escO;
      break;
  }
  StoreText(s, s.szLanguage, sizeof s.szLanguage, language);
  Store(s, s.nFormWidth, short(wide ? 132 : 80));
  Store(s, s.nLeftMargin, short(margin));
  Store(s, s.nFormsPerPage, short(twoForms ? 2 : 1));
  Store(s, s.bEscO, short(escO ? 1 : 0));
  Store(s, s.bPageHeader, short(pageHeader ? 1 : 0));
  // Modes 1 and 2 leave outlines and rules as stored, ready for a return to mode 0. The words must
  // be "on" and "off", since the constructor compares with "on".
  if (mode == 0) {
    StoreText(s, s.szOutlines, sizeof s.szOutlines, v.outlines ? "on" : "off");
    StoreText(s, s.szRules, sizeof s.szRules, v.rules ? "on" : "off");
  }
  return s.bChanged != 0;
}
