// The command table (word and handlers per command state) and the transfer
// type table.
#include "control_side.h"

// The row number is the command state, so rows must keep the order of the FTPCMD_ values: state 9
// finds CWD and CwdReply. OnCommandReply accepts a row without a reply handler, but the data
// handler is called without a null test, so a state that counts as a data command needs one.
const FtpCommandState g_ftp_commands[FTPCMD_COUNT] = {
    {"QUIT", AsyncCloseReply, nullptr},  // 0
    {"ABOR", nullptr, nullptr},          // 1
    {"TYPE", nullptr, nullptr},          // 2
    {"SYST", nullptr, nullptr},          // 3
    {"PORT", nullptr, nullptr},          // 4
    {"USER", LoginReply, nullptr},       // 5
    {"PASS", LoginReply, nullptr},       // 6
    {"ACCT", LoginReply, nullptr},       // 7
    {"PWD", PwdReply, nullptr},          // 8
    {"CWD", CwdReply, nullptr},          // 9
    {"CDUP", nullptr, nullptr},          // 10
    {"MKD", nullptr, nullptr},           // 11
    {"RMD", nullptr, nullptr},           // 12
    {"RNFR", nullptr, nullptr},          // 13
    {"RNTO", nullptr, nullptr},          // 14
    {"LIST", nullptr, ListingPiece},     // 15
    {"NLST", nullptr, ListingPiece},     // 16
    {"DELE", nullptr, nullptr},          // 17
    {"RETR", nullptr, DownloadChunk},    // 18
    {"STOR", nullptr, UploadChunk},      // 19
    {"APPE", nullptr, UploadChunk},      // 20
    {"OPEN", nullptr, nullptr},          // 21
    {"QUOTE", nullptr, nullptr},         // 22
    {"HELP", nullptr, nullptr},          // 23
};

// FTPSETTYPE picks the row as type - 1, so type 1 takes row 0 and sends "TYPE A". Reordering the
// rows would send the wrong letter.
const FtpTransferType g_ftp_types[2] = {
    {"ascii", "A", FTPTYPE_ASCII},
    {"binary", "I", FTPTYPE_BINARY},
};
