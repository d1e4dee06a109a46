// Ids of VNFTPD's resources: the program's own (string 1, icon 2, menu 2)
// and those of its resource library vnftpdrc.dll.
#pragma once

// The program's own.
#define IDS_NO_RESOURCE_LIBRARY 1
#define IDR_MAINFRAME 2

// The resource library's.
#define IDR_SESSION 3
#define IDD_ABOUT 100
#define IDD_USER_SETUP 101
#define IDD_SERVICE_INFO 102
#define IDB_USER 104
#define IDD_CLIENT_FORM 108
#define IDB_ABOUT 141
#define IDD_DIR_BROWSE 1536

#define IDS_SAVE_CHANGES 62003
#define IDS_NAME_EMPTY 62004
#define IDS_REPLACE_ACCOUNT 62005
#define IDS_NAME_TAKEN 62006
#define IDS_STORE_FORM 62007
#define IDS_ADD_FAILED 62008
#define IDS_BROWSE_FILTER 61442

// Commands.
#define ID_SERVICE_ON 32770
#define ID_SERVICE_INFO 32771
#define ID_USER_SETUP 32772
#define ID_MINIMIZE_ON_OPEN 32774

// Controls of the session form.
#define IDC_LOG_LIST 145

// Controls of the User Setup dialog.
#define IDC_NAME 102
#define IDC_PASSWORD 103
#define IDC_HOME 104
#define IDC_WRITE_ANY 107
#define IDC_WRITE_HOME 108
#define IDC_WRITE_NONE 109
#define IDC_SINGLE_LOGIN 110
#define IDC_KEEP_WINDOW 111
#define IDC_UPDATE 112
#define IDC_ADD 113
#define IDC_USER_LIST 126
#define IDC_DELETE 132
#define IDC_BROWSE 133
#define IDC_READ_ANY 134
#define IDC_READ_HOME 135
#define IDC_READ_NONE 136
#define IDC_CLOSE 154
