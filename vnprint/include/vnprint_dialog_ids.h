// Resource ids of VNPRINT's settings dialogs, its About box and the
// templates of its two panes, shared by the program and vnprinrc.dll.
#pragma once

// ---- Dialogs -------------------------------------------------------------------
#define IDD_FILE_TYPES 103
#define IDD_FILTER 111
#define IDD_NEW_CONNECTION 135
#define IDD_DIRECT_SETTINGS 137
#define IDD_LPD_SETTINGS 139
// Form templates of the panes.
#define IDD_DIR_FORM 101
#define IDD_FILES_FORM 102

// ---- Dialog 135, new printer connection ----------------------------------------
#define IDC_CONN_LPD 12
#define IDC_CONN_DIRECT 13
#define IDC_CONN_HOST 107
#define IDC_CONN_USER 8

// ---- Dialog 139, LPD settings ---------------------------------------------------
#define IDC_LPD_FORMAT_FIRST 7  // radios 7..15: format codes 0..8
#define IDC_LPD_FORMAT_LAST 15
#define IDC_LPD_QUEUE 5

// ---- Dialog 137, direct-connection settings -------------------------------------
#define IDC_DIRECT_COPIES 5
#define IDC_DIRECT_WIDTH_80 8
#define IDC_DIRECT_WIDTH_132 9
#define IDC_DIRECT_ONE_FORM 11
#define IDC_DIRECT_TWO_FORMS 12
#define IDC_DIRECT_MARGIN 14
#define IDC_DIRECT_MARGIN_LABEL 15
#define IDC_DIRECT_ESC_O 17
#define IDC_DIRECT_PAGE_HEADER 18
#define IDC_DIRECT_OUTLINES 19
#define IDC_DIRECT_RULES 20
#define IDC_DIRECT_MODE_0 21
#define IDC_DIRECT_MODE_1 22
#define IDC_DIRECT_MODE_2 23

// ---- Dialog 103, file types -----------------------------------------------------
#define IDC_TYPES_TEXT 129
#define IDC_TYPES_BINARY 130
#define IDC_TYPES_TEXT_LABEL 157
#define IDC_TYPES_BINARY_LABEL 158

// ---- Dialog 111, filter ---------------------------------------------------------
#define IDC_FILTER_TEXT 152
#define IDC_FILTER_ON 168

// ---- Forms 101 and 102 ----------------------------------------------------------
#define IDC_DIR_LIST 145
#define IDC_DIR_PATH 148
#define IDC_FILES_LIST 101
