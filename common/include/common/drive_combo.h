// The drive combo box of the desktop programs' tool bars: an owner-drawn
// drop-down list (CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
// of the drives there are, each with the picture of its class and its text:
// the letter, ':', two blanks and the volume label (fixed drives and RAM
// disks) or the network name (network drives), in lower case. Item data is
// MAKELONG(drive number 0 = A, drive class). The user's choice notifies the
// parent (CBN_SELENDOK, CBN_SELCHANGE); SetCurSel notifies nobody.
#pragma once

#include "afx/afxwin.h"
#include "common/drive_class.h"
#include "common/drive_items.h"

class CDriveCombo : public CComboBox {
 public:
  ~CDriveCombo() override;
  // Refills the list with the drives there are and selects the current one.
  void FillDrives();
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

  short m_nMaxWidth = 0;  // the widest item text (pixels), set by FillDrives
};
