// What the notice dispatcher shows for an FTPLINK result: the message
// string of each result, whether the user is asked to go on with the other
// files, the text of the error box, and the transfer counter of the status
// bar.
#pragma once

#include <string>

#include "windows.h"

struct ResultMessage {
  UINT string_id;  // the message of the resource library
  bool asks;       // "go on with the remaining files?"
};
// Any result without an entry of its own (other FtpResults, Windows
// Sockets error numbers) gives 61313.
ResultMessage MessageForResult(int result);

// The error box's text: intro, the result's message, "(", the decimal
// result and ")"; then, when reply is not null, reply_lead and the
// server's reply line.
std::string ErrorReportText(LPCSTR intro, LPCSTR message, int result, LPCSTR reply_lead, LPCSTR reply);

// The transfer counter: the byte count in kilobytes as "%5.5luK" with its
// leading zeros turned into blanks; empty below 1024 bytes.
std::string KilobyteCounterText(LONG bytes);
