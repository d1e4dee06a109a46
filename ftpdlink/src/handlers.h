// The command handlers, one per command family.
#pragma once

#include "command_table.h"

namespace ftpd {

// Login and logout.
int HandleUser(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Refuses without asking the application when the last PASS failed (503) or USER was refused
// (530); only a new USER clears that state.
int HandlePass(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Sends 221 before it shuts down the sending side, so the goodbye still goes out; quitting then
// makes the command reader drop later input.
int HandleQuit(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// The data-connection address.
int HandlePort(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Transfer parameters.
int HandleType(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleStru(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleMode(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Renaming and deleting files.
int HandleRnfr(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleRnto(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleDele(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Directories.
int HandleCwd(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleMkd(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleRmd(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandlePwd(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Help, NOOP and the commands answered as not implemented.
int HandleHelp(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleNoop(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleNotImplemented(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Transfers and listings.
int HandleRetr(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleStor(int slot, const FtpdCommand& entry, const FtpdArgs& args);
int HandleAppe(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Sends the whole listing before it returns and pumps messages while the socket is full, so the
// slot may have been released by then.
int HandleList(int slot, const FtpdCommand& entry, const FtpdArgs& args);
// Takes the same path as HandleList but sends bare names, in lower case and with forward slashes.
int HandleNlst(int slot, const FtpdCommand& entry, const FtpdArgs& args);

}  // namespace ftpd
