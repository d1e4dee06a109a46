// The manager's tie to the session: one virtual machine, and at session end
// the devices, the hook chains, DOS's state and the V86 memory are reset.
#include <mutex>

#include "core/core.h"
#include "dos/int21_internal.h"
#include "dos/v86mem.h"
#include "vmm/vmm_internal.h"

namespace win16::vmm {
namespace {

constexpr VMHANDLE kSystemVm = 1;

void OnSessionEnd() {
  ForgetDevices();
  RemoveAllHooks();
  win16::dos::ResetDosState();
  win16::dos::ResetV86Memory();
}

}  // namespace

void EnsureSession() {
  static std::once_flag once;
  std::call_once(once, [] { core::AddSessionHooks(nullptr, &OnSessionEnd); });
}

}  // namespace win16::vmm

VMHANDLE Get_Sys_VM_Handle() { return win16::vmm::kSystemVm; }
VMHANDLE Get_Cur_VM_Handle() { return win16::vmm::kSystemVm; }
DWORD Get_VMM_Version() { return 0x030A; }
