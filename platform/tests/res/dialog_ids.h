// Ids of the dialogs the control and dialog tests drive (tests.rc).
#pragma once

#define IDD_CONNECT 700
#define IDC_HOST 701
#define IDC_PASS 702
#define IDC_PASSIVE 703
#define IDC_MODE_ASCII 704
#define IDC_MODE_BINARY 705
#define IDC_MODE_TENEX 706
#define IDC_SITES 707
#define IDC_KIND 708
#define IDC_MORE 709

#define IDD_SECOND 720

#define IDD_DRAWN 730
#define IDC_DRAWN_LIST 731
#define IDC_DRAWN_DATA 732
#define IDC_DRAWN_COMBO 733

// A program's own file-dialog template: a directory chooser with the
// standard ids and a note of its own.
#define IDD_FILE_CUSTOM 740
#define IDC_FILE_NOTE 741

// A dialog with a menu bar (the MENU statement of its template).
#define IDD_WITH_MENU 745
