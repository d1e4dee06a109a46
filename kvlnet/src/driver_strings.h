// The driver's strings (res/kvlnet.rc), read from the driver's resources.
#pragma once

#include "win/types.h"

constexpr UINT kIdsProfileFile = 126;  // "VANTREL.INI"

// The driver's instance, kept at load for its resources.
void SetDriverInstance(HINSTANCE instance);
HINSTANCE DriverInstance();
// LoadString on the driver's own string table.
int LoadDriverString(UINT id, LPSTR buffer, int size);
