// The directory chooser of User Setup: a file-open dialog (template 1536
// of the resource library, title "Browse") in which the user moves to a
// directory; OK takes the directory the dialog is in (the program's
// current directory, which the dialog changes as the user moves), not a
// file name.
#pragma once

#include <string>

#include "afx/afxdlgs.h"
#include "afx/afxwin.h"

class CDirBrowseDlg : public CFileDialog {
 public:
  // The chooser starts in start_directory (when it is one).
  CDirBrowseDlg(CWnd* pParent, const std::string& start_directory);
  std::string m_strDirectory;  // the result: where the user was at OK

  void OnOK() override;

 private:
  std::string m_start;
};
