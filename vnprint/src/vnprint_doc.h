// CVnprintDoc: the document of VNPRINT, one printer connection with its
// settings (JobSettings), the file pane's lists and the main window's
// placement. Saved as a binary job file (.pr, version 96); the older text
// form of job files is read and then offered for saving in the new form.
#pragma once

#include <memory>

#include "afx/afxwin.h"
#include "job_settings.h"

constexpr WORD kJobFileVersion = 96;

class CVnprintDoc : public CDocument {
  DECLARE_DYNCREATE(CVnprintDoc)
 public:
  CVnprintDoc();
  ~CVnprintDoc() override;

  CString m_strTextExtensions;
  CString m_strBinaryExtensions;
  CStringList m_filters{10};
  WORD m_bFilterOn = 0;
  JobSettings* m_pSettings = nullptr;
  WORD m_nVersionRead = 0;
  WINDOWPLACEMENT m_placement{};

  void Serialize(CArchive& ar) override;
  BOOL OnOpenDocument(LPCSTR lpszPathName) override;
  // The filter the file pane lists: the newest filter when filtering is
  // on, else "*.*".
  CString CurrentFilter() const;
  // Save and Save As alike: a file dialog proposing the title; the file is
  // written there while the document keeps its title and path.
  void OnSaveJobFile();

 private:
  std::unique_ptr<JobSettings> m_settings;
  DECLARE_MESSAGE_MAP()
};

// Fills the settings with their defaults (the language from the resource
// library's string 904).
void InitJobSettings(JobSettings& s);
