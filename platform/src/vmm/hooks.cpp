// The V86 interrupt chains: hooks installed by devices (and by DOS-level
// stand-ins), run newest first, with DOS and the BIOS at the end.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "dos/int21_internal.h"
#include "vmm/vmm_internal.h"

namespace win16::vmm {
namespace {

// Keeps a list of hooks for each interrupt number and runs them newest first until one returns
// nonzero; if none does, RunDosInterrupt handles the interrupt. Each hook is tagged with the
// device set by SetHookOwner at that moment, so RemoveHooksOf can later take out a device's hooks
// together. One lock guards the lists and the owner.
struct Hook {
  V86_INT_HOOK proc;
  const VxD_Desc_Block* owner;
};

struct Chains {
  std::mutex lock;
  std::map<BYTE, std::vector<Hook>> hooks;  // in installation order
  const VxD_Desc_Block* owner = nullptr;
};

Chains& State() {
  static Chains chains;
  return chains;
}

}  // namespace

void SetHookOwner(const VxD_Desc_Block* device) {
  std::lock_guard<std::mutex> guard(State().lock);
  State().owner = device;
}

void RemoveHooksOf(const VxD_Desc_Block* device) {
  std::lock_guard<std::mutex> guard(State().lock);
  for (auto& [interrupt, chain] : State().hooks)
    std::erase_if(chain, [device](const Hook& h) { return h.owner == device; });
}

void RemoveAllHooks() {
  std::lock_guard<std::mutex> guard(State().lock);
  State().hooks.clear();
  State().owner = nullptr;
}

}  // namespace win16::vmm

using namespace win16::vmm;

BOOL Hook_V86_Int_Chain(BYTE interrupt, V86_INT_HOOK hook) {
  if (!hook) return FALSE;
  // Comes before the lock, which is not recursive: any hooking done inside this call would
  // otherwise deadlock.
  EnsureSession();
  std::lock_guard<std::mutex> guard(State().lock);
  State().hooks[interrupt].push_back({hook, State().owner});
  return TRUE;
}

BOOL Unhook_V86_Int_Chain(BYTE interrupt, V86_INT_HOOK hook) {
  std::lock_guard<std::mutex> guard(State().lock);
  auto& chain = State().hooks[interrupt];
  // The newest installation of this hook goes.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it->proc == hook) {
      // A reverse iterator's base is one past its element, hence the step on. From A, B, A,
      // unhooking A leaves A, B.
      chain.erase(std::next(it).base());
      return TRUE;
    }
  }
  return FALSE;
}

void Exec_Int(BYTE interrupt, CLIENT_REGS* client) {
  if (!client) return;
  std::vector<Hook> chain;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    auto it = State().hooks.find(interrupt);
    // The copy lets hooks run without the lock, so they may hook or unhook; such changes count
    // from the next Exec_Int.
    if (it != State().hooks.end()) chain = it->second;
  }
  VMHANDLE vm = Get_Cur_VM_Handle();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (it->proc(interrupt, vm, client)) return;
  win16::dos::RunDosInterrupt(interrupt, client);
}
