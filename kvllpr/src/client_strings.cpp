// KVLLPR's strings, keyed by the ids of res/kvllpr.rc, until the resource
// loader reads them from the program's resources.
#include "client_strings.h"

#include <algorithm>
#include <cstring>

namespace {

// Finds a message by its id in a fixed table and copies it into the caller's buffer, cut to fit.
struct ClientString {
  UINT id;
  const char* text;
};

constexpr ClientString kStrings[] = {
    {1, "Socket Function Call Error."},
    {2, "Function: %s. Error Code: %d:"},
    {3, "Failed to connect to remote printer."},
    {4, "Failed to open spool file."},
    {5, "Vantrel LPR"},
    {6, "Could not print.\nServer returned error code"},
    {7, "The print server closed the connection before it took the job."},
    {8, "No local port from 512 to 1023 is free to reach the print server."},
    {9, "The print server did not answer."},
};

}  // namespace

int LoadClientString(UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  for (const ClientString& s : kStrings) {
    if (s.id != id) continue;
    // Keeps one byte for the terminator: with size 5, "Vantrel LPR" becomes "Vant" and the result
    // is 4. The check on entry keeps size - 1 from wrapping.
    size_t n = std::min(strlen(s.text), size_t(size) - 1);
    memcpy(buffer, s.text, n);
    buffer[n] = 0;
    return int(n);
  }
  // An unknown id gives an empty string and 0.
  buffer[0] = 0;
  return 0;
}
