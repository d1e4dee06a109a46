// The directory chooser of User Setup: a file-open dialog (template 1536
// of the resource library, title "Browse") in which the user moves to a
// directory; OK takes the directory the dialog is in, not a file name.
//
// Until the framework's file-open dialog is there, this stands in for it
// with the dialog's own directory controls: the current directory (1088),
// the directory list (1121, double-click to enter) and the name field
// (1152, "*.*").
#pragma once

#include <string>

#include "afx/afxwin.h"

class CDirBrowseDlg : public CDialog {
 public:
  // The chooser starts in start_directory (when it is one).
  CDirBrowseDlg(CWnd* pParent, const std::string& start_directory);
  std::string m_strDirectory;  // the result: where the user was at OK

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDirectoryDblClk();

 private:
  void FillDirectories();
  std::string m_start;
  DECLARE_MESSAGE_MAP()
};
