// Owner-drawn items of drives (the drive combo box) and of directories (the
// local directory lists): each item is its picture, drawn with pure blue
// transparent, and its text beside it; selected items in the highlight
// colours. The pictures are the program's own resources (the script
// common/res/drive_bitmaps.rc gives them), which its main window loads and
// hands over for its task before the items are measured or drawn.
#pragma once

#include "windows.h"

// Bitmap ids: directory list entries, and drives by class (102 + class - 2).
#define IDB_SUBDIRECTORY 10
#define IDB_ANCESTOR_DIRECTORY 11
#define IDB_CURRENT_DIRECTORY 12
#define IDB_DRIVE_REMOVABLE 102
#define IDB_DRIVE_FIXED 103
#define IDB_DRIVE_REMOTE 104
#define IDB_DRIVE_CDROM 105
#define IDB_DRIVE_RAMDISK 106

struct DriveItemBitmaps {
  HBITMAP drives[5] = {};       // classes DRIVE_REMOVABLE to DRIVE_RAMDISK: 102 to 106
  HBITMAP directories[3] = {};  // 10, 11, 12
};
// Loads the eight bitmaps from the resources: TRUE when all were there (a
// missing one stays 0 and its items are drawn without a picture).
BOOL LoadDriveItemBitmaps(HINSTANCE hResources, DriveItemBitmaps* bitmaps);
void FreeDriveItemBitmaps(DriveItemBitmaps* bitmaps);
// The set the calling task's items are measured and drawn with (null: none).
// The caller keeps it alive while it is in use.
void UseDriveItemBitmaps(const DriveItemBitmaps* bitmaps);

// While a drag marks drop targets (feedback), directory list items draw only
// a frame around their text: black when the mark is set, the window colour
// when it is being removed.
void SetDriveItemFeedback(BOOL bFeedback, BOOL bMark);

// WM_MEASUREITEM of the drive combo and of the directory and file lists:
// the height is the larger of the list's font (the system font when it has
// none) and bitmap 10; the width that of "XXXXXXXX.XXXXXXXX".
void MeasureListItem(LPMEASUREITEMSTRUCT lpMeasureItem, HWND hwndList);
// WM_DRAWITEM of a drive combo item (bCombo: text and data from the combo,
// picture by the drive class in the data's high word) or of a directory
// list item (picture 10, 11 or 12 by the data's high word, indented by
// (low word + 1) * 4 pixels). Nothing for an item index below 0.
void DrawDriveItem(LPDRAWITEMSTRUCT lpDrawItem, BOOL bCombo);
