// The resource ids VNLPRS shares with its resource library vnlprsrc.dll:
// the frame's menu, accelerators, icon and title, the dialogs and their
// controls, the pictures of the job list and the message texts.
#pragma once

// The program's own string: the text shown when the library is missing.
#define IDS_NO_LIBRARY 1

// The frame: menu, accelerators, icon and the title string (also the
// document template's string).
#define IDR_MAINFRAME 2
#define IDS_TITLE 2

// Message texts of the library.
#define IDS_ALREADY_RUNNING 61204
#define IDS_STARTDOC_FAILED 61702

// Dialogs.
#define IDD_ABOUT 100
#define IDD_JOB_FORM 101
#define IDD_TEST_PRINT 102
#define IDD_PRINTER_SETUP 105

// Controls.
#define IDC_TEST_FILE 1000
#define IDC_JOB_LIST 1001
#define IDC_NAME_LPT1 1005
#define IDC_NAME_LPT2 1006
#define IDC_NAME_LPT3 1007
#define IDC_ON_LPT1 1011
#define IDC_ON_LPT2 1012
#define IDC_ON_LPT3 1013
#define IDC_FORMFEED_LPT1 1014
#define IDC_FORMFEED_LPT2 1015
#define IDC_FORMFEED_LPT3 1016

// Pictures.
#define IDB_PRINTER 103
#define IDB_JOB 104
#define IDB_ABOUT 1002

// Commands.
#define ID_TEST_PRINT 103
#define ID_PRINTER_SETUP 32771
#define ID_REMOVE_JOB 32773
#define ID_HELP_CONTENTS 32774
#define ID_HELP_INTRODUCTION 32775
#define ID_HELP_SEARCH 32776
