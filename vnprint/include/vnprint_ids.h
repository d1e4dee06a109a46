// Resource ids shared by VNPRINT and its resource library vnprinrc.dll:
// menus, dialogs and their controls, pictures, icons and message strings.
#pragma once

// ---- The program's own resources -------------------------------------------
#define IDS_NO_LIBRARY 1
#define IDI_VNPRINT 2

// ---- Template resources of the library ---------------------------------------
#define IDR_VNPRINT 2  // menu, accelerators, document strings, tool bar bitmap

// ---- Commands ------------------------------------------------------------------
#define ID_PRINTER_SETTINGS 3
#define ID_QUEUE_STATUS 32772
#define ID_FILE_TYPES 32773
#define ID_FILTER 32803

// ---- Dialogs and their controls -----------------------------------------------
#define IDD_ABOUT 100
#define IDD_CONNECT_PROGRESS 106
#define IDD_QUEUE 107
#define IDD_PRINT_PROGRESS 109
#define IDC_PROGRESS_TEXT 108  // stage text (106) and file text (109)
#define IDC_PROGRESS_PERCENT 111
#define IDC_QUEUE_REMOVE 109
#define IDC_QUEUE_LIST 110
#define IDC_QUEUE_JOB 112
#define IDD_NEW_CONNECTION 135
#define IDC_CONNECT_LPD 12
#define IDC_CONNECT_DIRECT 13
#define IDC_CONNECT_HOST 107
#define IDC_CONNECT_USER 8
#define IDD_LPD_SETTINGS 139
#define IDC_LPD_FORMAT_FIRST 7  // 7-15: format codes 0-8
#define IDC_LPD_QUEUE 5

// ---- Frame controls ------------------------------------------------------------
#define IDC_DRIVE_COMBO 102
#define IDC_HIDDEN_LIST 106
#define IDC_FILE_LIST 101

// ---- Pictures and icons --------------------------------------------------------
#define IDB_TOOLBAR 2
#define IDB_DIR_SUB 10
#define IDB_DIR_OPEN 11
#define IDB_DIR_CURRENT 12
#define IDB_DRIVE_FIRST 102  // 102-106: drive kinds 2-6
#define IDB_ABOUT 111
#define IDB_FILE_OTHER 116
#define IDB_FILE_TEXT 117
#define IDB_FILE_BINARY 118
#define IDI_ANIM_1 103
#define IDI_ANIM_2 104
#define IDI_ANIM_3 105

// ---- Strings -------------------------------------------------------------------
#define IDS_PROFILE_JOBDIR_KEY 114
#define IDS_PROFILE_SECTION 115
#define IDS_PROFILE_FILE 116
#define IDS_PROFILE_HOSTSDIR_KEY 117
#define IDS_SOCKET_FAILED 800
#define IDS_BIND_FAILED 804
#define IDS_SEND_FAILED 806
#define IDS_CONNECTION_RESET 902
#define IDS_REMOVE_REPLY 903
#define IDS_DEFAULT_LANGUAGE 904
#define IDS_UNFORMATTED_LANGUAGE 906
#define IDS_NO_JOB_NUMBER 911
#define IDS_JOB_REFUSED 912
#define IDS_NO_FILE 913
#define IDS_NO_HOST 914
#define IDS_HOST_NOT_FOUND 915
#define IDS_NO_DRIVE 917
#define IDS_NO_DRIVE_DIR 918
#define IDS_NO_DRIVE_PICTURES 919
#define IDS_NO_DIR_PICTURES 920
#define IDS_NO_FILE_PICTURES 921
#define IDS_PLAIN_LANGUAGE 1001
#define IDS_PLAIN_NOHEADER_LANGUAGE 1002
#define IDS_OLD_JOB_FILE 1004
#define IDS_NO_CONNECTION 1005
// Texts of this program beyond those above.
#define IDS_JOB_REFUSED_TEXT 1010     // the refusal with the server's own text
#define IDS_NO_ANSWER 1011            // the server stayed silent
#define IDS_CLOSED_MID_JOB 1012       // the server closed before the job was taken
#define IDS_BAD_COMMAND_LINE 1013     // a connection command line without host and user
#define IDS_NO_DIRECT 1014            // the direct connection is not in this program
#define IDS_PROFILE_TIMEOUT_KEY 1015  // key of the answer time-out in the profile
