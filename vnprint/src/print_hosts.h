// VNPRINT's hosts list for its new-connection dialog: the hosts file in the
// directory the profile names (none when it names none), read with the
// print client's settings and kept open between calls.
#pragma once

#include "win/winsock.h"

void SetPrintHostsDirectory(const char* directory);
// The next entry of the hosts file, NULL at its end (the file stays open).
hostent* GetPrintHostsEntry();
void ClosePrintHostsFile();
