// The virtual machine manager's own interface inside the layer: the session
// tie-in, lazy device loading and the device entry points of INT 2Fh 1684h.
#pragma once

#include <string>
#include <vector>

#include "win/vmm.h"

namespace win16::vmm {

// Registers the manager's and DOS's session-end reset (once per process).
void EnsureSession();
// Loads SYSTEM.INI's devices when this session has not loaded them yet.
void EnsureDevicesLoaded();
// Session end: unloads the devices so that the next session loads its own.
void ForgetDevices();

// The far entry point (segment F000h) of the loaded device with this id,
// or 0 when there is none or it has no API procedure.
DWORD DeviceEntryPoint(WORD device_id);
// Calls the API procedure behind an entry point; false when it is unknown.
bool CallDeviceEntry(DWORD entry, CLIENT_REGS* client);

// Hook ownership: hooks installed while a device handles a control message
// belong to it and go when it is unloaded.
void SetHookOwner(const VxD_Desc_Block* device);
void RemoveHooksOf(const VxD_Desc_Block* device);
void RemoveAllHooks();

// The device= values of SYSTEM.INI [386Enh], in file order.
std::vector<std::string> SystemIniDeviceEntries();

}  // namespace win16::vmm
