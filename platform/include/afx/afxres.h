// The framework's own ids: commands, control bars, indicators and strings.
// Programs use them in their maps and resource scripts; the framework keeps
// a built-in text for each of its strings that a resource module lacks.
#pragma once

// ---- Commands ----------------------------------------------------------------
#define ID_SEPARATOR 0
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PRINT 0xE107
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE2 0xE111
#define ID_FILE_MRU_FILE3 0xE112
#define ID_FILE_MRU_FILE4 0xE113
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_USING 0xE143
#define ID_CONTEXT_HELP 0xE144
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147

// ---- Control bars and their view commands ------------------------------------
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900

// ---- Status bar indicators ---------------------------------------------------
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703

// ---- Strings -----------------------------------------------------------------
#define AFX_IDS_APP_TITLE 0xE000           // 57344: the application title
#define AFX_IDS_IDLEMESSAGE 0xE001         // 57345
#define AFX_IDS_OPENFILE 0xF000            // 61440
#define AFX_IDS_SAVEFILE 0xF001            // 61441
#define AFX_IDS_ALLFILTER 0xF002           // 61442
#define AFX_IDS_UNTITLED 0xF003            // 61443
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101  // 61697
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102  // 61698
#define AFX_IDP_ASK_TO_SAVE 0xF103         // 61699
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104
#define AFX_IDP_FAILED_TO_LAUNCH_HELP 0xF107
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_STRING_SIZE 0xF114

// Help contexts: a command's context is its id plus this base.
#define HID_BASE_COMMAND 0x00010000UL
