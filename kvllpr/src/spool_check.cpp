// The spool file test.
#include "spool_check.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "win/kernel.h"

// Tells a driver spool file from others by matching the path, ignoring case, against the
// VANTREL.INI directory plus spool\temp and requiring a number after it.
int DriverSpoolNumber(LPCSTR path) {
  char directory[144];
  // At most 127 characters are read, so the 11 appended below still fit.
  GetPrivateProfileString("PELMOR", "DEFPATH", "c:\\", directory, 128, "VANTREL.INI");
  int length = lstrlen(directory);
  lstrcat(directory, length > 0 && (directory[length - 1] == '\\' || directory[length - 1] == '/') ? "spool\\temp"
                                                                                                     : "\\spool\\temp");
  size_t prefix = strlen(directory);
  if (!path || strlen(path) <= prefix || strncasecmp(path, directory, prefix) != 0) return 0;
  const char* digits = path + prefix;
  size_t count = strspn(digits, "0123456789");
  // A leading zero is turned down: temp07 gives 0, not 7.
  if (count == 0 || count > 5 || digits[count] != 0 || digits[0] == '0') return 0;
  long number = strtol(digits, nullptr, 10);
  return number >= 1 && number <= 10000 ? int(number) : 0;
}

bool IsDriverSpoolFile(LPCSTR path) { return DriverSpoolNumber(path) != 0; }
