// The commands that run the settings dialogs and store what the user
// chose: New Connection and About (application), Printer Settings, File
// Types and Filter (frame).
#include <cstring>

#include "dialogs.h"
#include "panes.h"
#include "print_frame.h"
#include "print_hosts.h"
#include "vnprint_app.h"
#include "vnprint_doc.h"
#include "vnprint_ids.h"
#include "messages.h"

namespace {

// Null without a frame, or when the active document is of another class; callers test for it.
CVnprintDoc* Document(CFrameWnd* frame) {
  return frame ? dynamic_cast<CVnprintDoc*>(frame->GetActiveDocument()) : nullptr;
}

// The official names of the hosts file's entries.
std::vector<std::string> HostNames() {
  // The names are copied into strings, so the list stays usable after the hosts file is closed.
  std::vector<std::string> names;
  while (hostent* entry = GetPrintHostsEntry())
    if (entry->h_name && entry->h_name[0]) names.emplace_back(entry->h_name);
  ClosePrintHostsFile();
  return names;
}

}  // namespace

void CVnprintApp::OnNewConnection() {
  JobSettings* s = CurrentSettings();
  if (!s) return;
  CNewConnectionDlg dlg(m_pMainWnd, *s, HostNames());
  if (dlg.DoModal() != IDOK) return;
  // A filled szHost means this instance already has a printer. The arguments then follow the form
  // ParseCommandLine reads, protocol, host, user, as in "1 printer1 anna", and the settings here
  // stay untouched.
  if (s->szHost[0]) {
    // This instance has its printer: the new connection gets one of its own.
    std::string arguments = std::string(dlg.m_nProtocol == 1 ? "1 " : "0 ") + static_cast<LPCSTR>(dlg.m_strHost) +
                            " " + static_cast<LPCSTR>(dlg.m_strUser);
    StartNewInstance(arguments.c_str());
    return;
  }
  CopyField(s->szHost, static_cast<LPCSTR>(dlg.m_strHost));
  CopyField(s->szUser, static_cast<LPCSTR>(dlg.m_strUser));
  if (CVnprintDoc* doc = Document(dynamic_cast<CFrameWnd*>(m_pMainWnd))) doc->SetModifiedFlag(TRUE);
  s->nProtocol = short(dlg.m_nProtocol == 1 ? 1 : 0);
  // Queue status is grayed for the direct connection only.
  GrayQueueStatus(s->nProtocol == 1);
}

void CVnprintApp::OnAppAbout() {
  CAboutDlg dlg(m_pMainWnd);
  dlg.DoModal();
}

void CPrintFrame::OnPrinterSettings() {
  JobSettings* s = CurrentSettings();
  CVnprintDoc* doc = Document(this);
  if (!s || !doc) return;
  if (s->nProtocol == 1) {
    CDirectSettingsDlg dlg(this, *s);
    int r = dlg.DoModal();
    if (r == IDOK && ApplyDirectSettings(*s, dlg.m_values)) doc->SetModifiedFlag(TRUE);
    return;
  }
  // Every protocol but 1 is handled as LPD from here on, and the 0 stays even when the dialog is
  // cancelled.
  s->nProtocol = 0;
  CLpdSettingsDlg dlg(this, *s);
  if (dlg.DoModal() != IDOK) return;
  // A negative format means no radio button was checked; the stored format is then kept. The
  // document is marked modified only for values that differ.
  if (dlg.m_nFormat >= 0 && dlg.m_nFormat != s->nLpdFormat) {
    s->nLpdFormat = short(dlg.m_nFormat);
    doc->SetModifiedFlag(TRUE);
  }
  if (std::strcmp(dlg.m_strQueue, s->szQueue) != 0) {
    CopyField(s->szQueue, static_cast<LPCSTR>(dlg.m_strQueue));
    doc->SetModifiedFlag(TRUE);
  }
}

void CPrintFrame::OnFileTypes() {
  CVnprintDoc* doc = Document(this);
  if (!doc) return;
  CFileTypesDlg dlg(this, doc);
  if (dlg.DoModal() != IDOK) return;
  doc->m_strTextExtensions = dlg.m_strText;
  doc->m_strBinaryExtensions = dlg.m_strBinary;
  doc->SetModifiedFlag(TRUE);
  // The extensions decide which picture a file gets, so the list is filled again.
  if (CFilesView* files = FileView()) files->Refill();
}

void CPrintFrame::OnFilter() {
  CVnprintDoc* doc = Document(this);
  if (!doc) return;
  CFilterDlg dlg(this, doc);
  if (dlg.DoModal() != IDOK) return;
  // The dialog was handed the document itself; nothing is copied back here, and only the file list
  // has to follow.
  if (CFilesView* files = FileView()) files->Refill();
}
