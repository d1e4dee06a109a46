// The driver's strings.
#include "driver_strings.h"

#include "win/resources.h"

namespace {
// Keeps the instance handle from the library entry; SetDriverInstance must run before any string
// or dialog is loaded.
HINSTANCE driver_instance = 0;  // the driver's data
}  // namespace

void SetDriverInstance(HINSTANCE instance) { driver_instance = instance; }

HINSTANCE DriverInstance() { return driver_instance; }

int LoadDriverString(UINT id, LPSTR buffer, int size) { return LoadString(driver_instance, id, buffer, size); }
