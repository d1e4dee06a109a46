// The loaded virtual devices: found from SYSTEM.INI, initialised in their
// initialisation order with the control messages, reached by device id for
// INT 2Fh 1684h entry points and service calls, and ended in reverse order.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/core.h"
#include "core/modules.h"
#include "dos/v86mem.h"
#include "vmm/vmm_internal.h"
#include "win/kernel.h"

namespace win16::vmm {
namespace {

constexpr WORD kEntrySegment = 0xF000;
constexpr WORD kWindowsVersion = 0x030A;

struct LoadedDevice {
  std::string entry;  // as SYSTEM.INI names it
  HINSTANCE instance = 0;
  const VxD_Desc_Block* ddb = nullptr;
};

enum class Phase { kNotLoaded, kLoading, kLoaded };

struct Devices {
  std::mutex lock;
  Phase phase = Phase::kNotLoaded;
  bool tried_lazily = false;         // the first DOS call of the session has looked
  std::vector<LoadedDevice> loaded;  // in initialisation order
};

Devices& State() {
  static Devices devices;
  return devices;
}

std::vector<LoadedDevice> Snapshot() {
  std::lock_guard<std::mutex> guard(State().lock);
  return State().loaded;
}

std::string DeviceName(const VxD_Desc_Block* ddb) {
  std::string name(ddb->DDB_Name, strnlen(ddb->DDB_Name, sizeof ddb->DDB_Name));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// A device file NAME.386 is the module NAME386 (so that it never meets a
// program or library of the same name), else a device module called NAME.
const ModuleDescriptor* FindDeviceModule(const std::string& entry) {
  std::string stem = core::ModuleNameOf(entry);
  if (stem.empty()) return nullptr;
  for (const std::string& name : {stem + "386", stem}) {
    const ModuleDescriptor* m = core::FindModule(name);
    if (m && m->kind == MODULE_DEVICE) return m;
  }
  return nullptr;
}

CLIENT_REGS FreshClient() {
  CLIENT_REGS client{};
  client.SS = win16::dos::kDosStackSegment;
  client.SP = win16::dos::DosStackPointer();
  return client;
}

bool Control(const LoadedDevice& device, DWORD message) {
  if (!device.ddb->DDB_Control_Proc) return true;
  CLIENT_REGS client = FreshClient();
  SetHookOwner(device.ddb);
  bool ok = device.ddb->DDB_Control_Proc(message, Get_Sys_VM_Handle(), &client) != FALSE;
  SetHookOwner(nullptr);
  return ok;
}

void Drop(const LoadedDevice& device) {
  RemoveHooksOf(device.ddb);
  if (core::SessionRunning()) FreeLibrary(device.instance);
}

// Runs the device's real-mode initialisation; false when it aborts its load.
// abort_all is set when it asks to stop Windows from starting.
bool RealModeInit(const LoadedDevice& device, bool* abort_all) {
  if (!device.ddb->DDB_Real_Init_Proc) return true;
  REAL_INIT_REGS regs{kWindowsVersion, 0, 0, 0};
  device.ddb->DDB_Real_Init_Proc(&regs);
  WORD result = WORD(regs.AX & ~No_Fail_Message);
  bool quiet = (regs.AX & No_Fail_Message) != 0;
  if (result == Device_Load_Ok) return true;
  if (result == Abort_Win386_Load) *abort_all = true;
  if (!quiet) fprintf(stderr, "win16: the virtual device %s refused to load\n", device.entry.c_str());
  return false;
}

std::vector<LoadedDevice> FindDevices() {
  std::vector<LoadedDevice> found;
  for (const std::string& entry : SystemIniDeviceEntries()) {
    if (entry[0] == '*') continue;  // the manager's own devices
    const ModuleDescriptor* m = FindDeviceModule(entry);
    if (!m) {
      fprintf(stderr, "win16: cannot find the virtual device %s\n", entry.c_str());
      continue;
    }
    HINSTANCE instance = LoadLibrary(m->name);
    if (instance < 32) {
      fprintf(stderr, "win16: cannot load the virtual device %s\n", entry.c_str());
      continue;
    }
    auto ddb = reinterpret_cast<const VxD_Desc_Block*>(GetProcAddress(instance, MAKEINTRESOURCE(1)));
    bool duplicate = false;
    for (const LoadedDevice& other : found)
      duplicate |= ddb && (other.ddb == ddb || (ddb->DDB_Req_Device_Number != Undefined_Device_ID &&
                                                other.ddb->DDB_Req_Device_Number == ddb->DDB_Req_Device_Number));
    if (!ddb || duplicate) {
      if (!ddb) fprintf(stderr, "win16: %s has no device descriptor block\n", entry.c_str());
      FreeLibrary(instance);
      continue;
    }
    found.push_back({entry, instance, ddb});
  }
  return found;
}

}  // namespace

// The first DOS call of a session loads the devices when none is loaded yet
// (also when the session start found none: a caller may have named them since).
void EnsureDevicesLoaded() {
  EnsureSession();
  {
    std::lock_guard<std::mutex> guard(State().lock);
    Devices& s = State();
    if (s.tried_lazily || s.phase == Phase::kLoading || !s.loaded.empty() || !core::SessionRunning()) return;
    s.tried_lazily = true;
  }
  LoadDevicesFromSystemIni();
}

DWORD DeviceEntryPoint(WORD device_id) {
  if (device_id == Undefined_Device_ID) return 0;
  for (const LoadedDevice& d : Snapshot())
    if (d.ddb->DDB_Req_Device_Number == device_id && (d.ddb->DDB_V86_API_Proc || d.ddb->DDB_PM_API_Proc))
      return DWORD(MAKELONG(device_id, kEntrySegment));
  return 0;
}

bool CallDeviceEntry(DWORD entry, CLIENT_REGS* client) {
  if (HIWORD(entry) != kEntrySegment || LOWORD(entry) == Undefined_Device_ID) return false;
  for (const LoadedDevice& d : Snapshot()) {
    if (d.ddb->DDB_Req_Device_Number != LOWORD(entry)) continue;
    // Windows programs call from protected mode; a device without a
    // protected-mode entry is reached through its V86 one.
    VXD_API_PROC proc = d.ddb->DDB_PM_API_Proc ? d.ddb->DDB_PM_API_Proc : d.ddb->DDB_V86_API_Proc;
    if (!proc) return false;
    proc(Get_Cur_VM_Handle(), client);
    return true;
  }
  return false;
}

int LoadDevicesFromSystemIni() {
  EnsureSession();
  {
    std::lock_guard<std::mutex> guard(State().lock);
    if (State().phase == Phase::kLoading) return 0;
    if (State().phase == Phase::kLoaded && !State().loaded.empty()) return int(State().loaded.size());
    State().phase = Phase::kLoading;
  }
  std::vector<LoadedDevice> devices;
  bool abort_all = false;
  for (LoadedDevice& d : FindDevices()) {
    if (!abort_all && RealModeInit(d, &abort_all))
      devices.push_back(d);
    else
      FreeLibrary(d.instance);
  }
  if (abort_all) {
    for (LoadedDevice& d : devices) FreeLibrary(d.instance);
    devices.clear();
  }
  std::stable_sort(devices.begin(), devices.end(), [](const LoadedDevice& a, const LoadedDevice& b) {
    return a.ddb->DDB_Init_Order < b.ddb->DDB_Init_Order;
  });
  {
    std::lock_guard<std::mutex> guard(State().lock);
    State().loaded = devices;
  }
  // Each message goes to every device before the next one; a device that
  // fails one of the three initialisation messages is not loaded.
  for (DWORD message : {DWORD(Sys_Critical_Init), DWORD(Device_Init), DWORD(Init_Complete)}) {
    for (const LoadedDevice& d : Snapshot()) {
      if (Control(d, message)) continue;
      fprintf(stderr, "win16: the virtual device %s failed to initialise\n", DeviceName(d.ddb).c_str());
      {
        std::lock_guard<std::mutex> guard(State().lock);
        std::erase_if(State().loaded, [&d](const LoadedDevice& x) { return x.ddb == d.ddb; });
      }
      Drop(d);
    }
  }
  for (const LoadedDevice& d : Snapshot()) Control(d, Sys_VM_Init);
  std::lock_guard<std::mutex> guard(State().lock);
  State().phase = Phase::kLoaded;
  return int(State().loaded.size());
}

void UnloadDevices() {
  std::vector<LoadedDevice> devices = Snapshot();
  std::reverse(devices.begin(), devices.end());
  for (DWORD message : {DWORD(Sys_VM_Terminate), DWORD(System_Exit), DWORD(Sys_Critical_Exit)})
    for (const LoadedDevice& d : devices) Control(d, message);
  for (const LoadedDevice& d : devices) Drop(d);
  std::lock_guard<std::mutex> guard(State().lock);
  State().loaded.clear();
  State().phase = Phase::kLoaded;
  State().tried_lazily = true;
}

// Session end: the devices go and the next session loads its own.
void ForgetDevices() {
  UnloadDevices();
  std::lock_guard<std::mutex> guard(State().lock);
  State().phase = Phase::kNotLoaded;
  State().tried_lazily = false;
}

}  // namespace win16::vmm

using namespace win16::vmm;

const VxD_Desc_Block* Find_Device(WORD device_id) {
  if (device_id == Undefined_Device_ID) return nullptr;
  for (const LoadedDevice& d : Snapshot())
    if (d.ddb->DDB_Req_Device_Number == device_id) return d.ddb;
  return nullptr;
}

BOOL VxD_Call(WORD device_id, WORD service, SERVICE_REGS* regs) {
  const VxD_Desc_Block* ddb = Find_Device(device_id);
  if (!ddb || !regs || service >= ddb->DDB_Service_Table_Size || !ddb->DDB_Service_Table_Ptr) return FALSE;
  VXD_SERVICE proc = ddb->DDB_Service_Table_Ptr[service];
  if (!proc) return FALSE;
  proc(regs);
  return TRUE;
}
