// Ids of the layer tests' resources, shared by tests.rc and the tests.
#pragma once

#define IDS_HELLO 1
#define IDS_TABBED 2
#define IDS_QUOTED 3
#define IDS_OTHER 17

#define IDD_OPTIONS 100
#define IDC_NAME 101
#define IDC_PASSWORD 102
#define IDC_ASCII 103
#define IDC_BINARY 104
#define IDC_FILES 105
#define IDC_TYPES 106
#define IDC_APPICON 107
#define IDC_CUSTOM 108
#define IDC_KEEP 109
#define IDC_NOTES 110

#define IDM_MAIN 200
#define IDM_OPEN 201
#define IDM_SAVE 202
#define IDM_EXIT 203
#define IDM_WRAP 204
#define IDM_ABOUT 205

#define IDA_MAIN 300
#define IDB_STRIP 400
#define IDI_APP 500
#define IDC_HAND 600

// The framework tests' single-document program: its frame's menu and
// document string, and commands that each level of the route may take.
#define IDR_NOTES 600
#define IDM_ROUTE_ALL 701
#define IDM_ROUTE_DOC 702
#define IDM_ROUTE_FRAME 703
#define IDM_ROUTE_APP 704
#define IDM_ROUTE_NONE 705
#define IDM_CHECKED 706

// The framework tests' dialog with data exchange.
#define IDD_AFX_NAME 610
#define IDC_AFX_NAME 611
#define IDC_AFX_COUNT 612

// The framework tests' program with control bars, a splitter and a form.
#define IDR_BARS 1700
#define IDB_BARS_TOOLS 1701
#define IDD_BARS_FORM 1702
#define IDC_BARS_EDIT 1703
#define IDC_BARS_LIST 1704
#define IDC_BARS_EDIT2 1705
#define IDS_BARS_TYPE 1706
#define IDM_BARS_TRANSFER 1711
#define IDM_BARS_ASCII 1712
#define IDM_BARS_BINARY 1713
#define IDM_BARS_DELETE 1714
#define IDC_BARS_COMBO 1715
#define IDM_BARS_DIALOG 1716
