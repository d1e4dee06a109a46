// VNPRINT's modal dialogs: new printer connection (135), LPD settings
// (139), direct-connection settings (137), file types (103), filter (111)
// and the About box (100). Each reads its values from the job settings and
// the document when it starts and hands what the user chose back as
// members; the commands that run them store those (dialog_commands.cpp).
#pragma once

#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "job_settings.h"

class CVnprintDoc;

class CNewConnectionDlg : public CDialog {
 public:
  CNewConnectionDlg(CWnd* parent, const JobSettings& s, std::vector<std::string> hosts);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strHost;
  CString m_strUser;
  int m_nProtocol = -1;  // 0 LPD, 1 direct

 private:
  std::vector<std::string> m_hosts;
  short m_nCurrentProtocol;
};

class CLpdSettingsDlg : public CDialog {
 public:
  CLpdSettingsDlg(CWnd* parent, const JobSettings& s);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  int m_nFormat = 0;
  CString m_strQueue;
};

// What dialog 137 shows and what the user left in it.
struct DirectDialogValues {
  CString copies;
  CString margin;
  int mode = 0;          // 0, 1, 2
  bool wide = false;     // 132 columns
  bool twoForms = false;
  bool pageHeader = false;
  bool outlines = false;
  bool rules = false;
  bool escO = false;
};

class CDirectSettingsDlg : public CDialog {
 public:
  CDirectSettingsDlg(CWnd* parent, const JobSettings& s);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnMode0();
  void OnMode1();
  void OnMode2();
  void OnWidth80();
  void OnWidth132();
  void OnOneForm();
  void OnTwoForms();

  DirectDialogValues m_values;

 private:
  void EnableForMode(int mode);
  void LimitMargin(int most);
  DECLARE_MESSAGE_MAP()
};

// Stores the values of dialog 137 in the settings, limited where they must
// be (copies 1..10, margin 0..80, 130 or 960 by form and mode); TRUE when
// anything changed (bChanged is set then).
BOOL ApplyDirectSettings(JobSettings& s, const DirectDialogValues& v);

// Fills a dialog's face and has its controls drawn again over it; with
// the erasing left out, a dialog that paints pictures never leaves a
// control covered.
void PaintDialogFace(HWND dialog, HDC dc);

class CFileTypesDlg : public CDialog {
 public:
  CFileTypesDlg(CWnd* parent, CVnprintDoc* doc);
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnPaint();

  CString m_strText;
  CString m_strBinary;

 private:
  DECLARE_MESSAGE_MAP()
};

class CFilterDlg : public CDialog {
 public:
  CFilterDlg(CWnd* parent, CVnprintDoc* doc);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CString m_strFilter;
  int m_bFilterOn = 0;

 private:
  CVnprintDoc* m_pDoc;
};

// The filter list after text was chosen: the text at its head (moved there
// when it was in the list), at most ten entries.
void AddRecentFilter(CStringList& filters, const CString& text);

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint();

 private:
  DECLARE_MESSAGE_MAP()
};
