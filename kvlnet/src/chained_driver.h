// The second network driver that KVLNET can chain to: SYSTEM.INI [boot]
// kvlothernet names its file. KVLNET loads it once at start and calls its
// WNetConnectDialog and WNetDeviceMode for the connections and settings of
// the other network, which KVLNET does not handle itself.
#pragma once

#include "win/types.h"

// Loads the file kvlothernet names, if any; a LoadLibrary result of 32 or
// less leaves the driver without a chained driver.
void LoadChainedDriver();
bool ChainedDriverLoaded();
// Lets the chained driver go (driver exit).
void FreeChainedDriver();

// The chained driver's WNetConnectDialog(window, type): 1 when it was
// called, 0 when there is no chained driver or it lacks the function.
int CallOtherConnectDialog(HWND window, WORD type);
// The chained driver's WNetDeviceMode(window), on the same terms.
int CallOtherDeviceMode(HWND window);
