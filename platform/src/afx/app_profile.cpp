// The application's profile helpers on the program's INI file and its
// recent-file list.
#include <cstdio>

#include "afx_internal.h"

namespace {

const char kRecentFileSection[] = "Recent File List";

void RecentFileKey(int i, char (&key)[8]) { std::snprintf(key, sizeof key, "File%d", i + 1); }

}  // namespace

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
  return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", nValue);
  return WritePrivateProfileString(lpszSection, lpszEntry, text, m_pszProfileName);
}

// A value that fills the buffer may have been cut: read it again into a
// larger one, so long paths come back whole.
CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
  CString value;
  for (int size = 256;; size *= 4) {
    LPSTR buffer = value.GetBuffer(size);
    int n = GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", buffer, size,
                                    m_pszProfileName);
    if (n < size - 1 || size >= 0x8000) {
      value.ReleaseBuffer(n);
      return value;
    }
  }
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
  return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

void CWinApp::LoadStdProfileSettings() {
  for (int i = 0; i < nRecentFiles; ++i) {
    char key[8];
    RecentFileKey(i, key);
    m_strRecentFiles[i] = GetProfileString(kRecentFileSection, key);
  }
  m_bRecentLoaded = true;
}

const CString& CWinApp::GetRecentFile(int nIndex) const {
  static const CString kNone;
  if (nIndex < 0 || nIndex >= nRecentFiles) return kNone;
  return m_strRecentFiles[nIndex];
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
  if (!lpszPathName || !*lpszPathName) return;
  CString path(lpszPathName);
  if (m_strRecentFiles[0].CompareNoCase(path) == 0 && m_strRecentFiles[0] == path) return;
  // Remove it where it stands (or drop the last), then put it first.
  int at = nRecentFiles - 1;
  for (int i = 0; i < nRecentFiles; ++i) {
    if (m_strRecentFiles[i].CompareNoCase(path) == 0) {
      at = i;
      break;
    }
  }
  for (int i = at; i > 0; --i) m_strRecentFiles[i] = m_strRecentFiles[i - 1];
  m_strRecentFiles[0] = path;
  if (m_bRecentLoaded) SaveStdProfileSettings();
}

// Writes the list when it differs from what the INI file holds.
void CWinApp::SaveStdProfileSettings() {
  if (!m_bRecentLoaded || !m_pszProfileName) return;
  for (int i = 0; i < nRecentFiles; ++i) {
    char key[8];
    RecentFileKey(i, key);
    if (GetProfileString(kRecentFileSection, key) != m_strRecentFiles[i]) {
      WriteProfileString(kRecentFileSection, key, m_strRecentFiles[i]);
    }
  }
}
