// The driver's strings, keyed by the ids of res/kvlnet.rc, until the
// resource loader reads them from the module's resources.
#include "driver_strings.h"

#include <algorithm>
#include <cstring>

namespace {

struct DriverString {
  UINT id;
  const char* text;
};

constexpr DriverString kStrings[] = {
    {100, "Function Not Supported"},
    {101, "Misc Network Error"},
    {102, "Warning: Buffer Too Small"},
    {103, "Invalid Pointer Specified"},
    {104, "Invalid Number Value Specified"},
    {105, "Incorrect Password Specified"},
    {106, "Security Violation: Access Denied"},
    {107, "Function Can't Be Renentered, Currently Being Used"},
    {108, "Windows Error"},
    {109, "Invalid User Name Specified"},
    {110, "Out Of Memory"},
    {111, "Bad Cancel"},
    {112, "Device is Not Redirected"},
    {113, "Connection Not Cancelled, Files/Jobs Still Open"},
    {114, "Cannot locate host or Network name is Invalid."},
    {115, "Invalid Local Name."},
    {116, "Invalid Job ID."},
    {117, "No Job Found With This ID."},
    {118, "Job Can't Be Released, Not Currently Held."},
    {119, "No Queue For Network Name or Redirected Device."},
    {120, "Not a Valid File Handle or Print File Open By DRV."},
    {121, "Warning: Can't Set Number of Copies; Printing One."},
    {122, "Queue Specified is Already Locked by LockQueue."},
    {123, "Cannot proceed Alias Command for a Alias Entry."},
    {124, "Sorry, Volume Name unmatched."},
    {125, "Warning: Undocumented code %x returned by driver!"},
    {126, "VANTREL.INI"},
    {127, "Duplicate redirection:Device is already redirected"},
    {128, "Network request not accepted.\nCheck server setup."},
    {129, "Sorry: No response from server received."},
    {130, "There is not enough memory to start print module. Close other applications and try."},
    {131, "The print module cannot be started. Please make sure that Vantrel Pelmor is specified in the path."},
};

}  // namespace

int LoadDriverString(UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  for (const DriverString& s : kStrings) {
    if (s.id != id) continue;
    size_t n = std::min(strlen(s.text), size_t(size) - 1);
    memcpy(buffer, s.text, n);
    buffer[n] = 0;
    return int(n);
  }
  buffer[0] = 0;
  return 0;
}
