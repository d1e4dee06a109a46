// The three login exchanges on a session record, shared by the blocking
// exports and the asynchronous login's continuation.
#pragma once

#include "control_side.h"

FtpResult SendUser(FtpSession* s, const char* user);
FtpResult SendPassword(FtpSession* s, const char* password);
FtpResult SendAccount(FtpSession* s, const char* account);
