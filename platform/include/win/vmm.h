// VMM: the virtual machine manager under which the suite's virtual devices
// run. A device is a module of kind MODULE_DEVICE whose export ordinal 1 is
// its device descriptor block; the session loads the devices that SYSTEM.INI
// [386Enh] names in device= lines, runs their real-mode initialisation, then
// sends the control messages in initialisation order. A device hooks the V86
// interrupt chains (INT 21h, 25h, 2Ah, 2Fh), reads and sets the client's
// registers and maps the client's segment:offset addresses to host memory.
#pragma once

#include "win/dos.h"

typedef DWORD VMHANDLE;

// The client's registers: those of the interrupted DOS call and its stack.
struct CLIENT_REGS : DOSREGS {
  WORD SS, SP;
};

// ---- Device descriptor block ---------------------------------------------
// Control messages.
#define Sys_Critical_Init 0x0000
#define Device_Init 0x0001
#define Init_Complete 0x0002
#define Sys_VM_Init 0x0003
#define Sys_VM_Terminate 0x0004
#define System_Exit 0x0005
#define Sys_Critical_Exit 0x0006

// A device's control procedure: TRUE is success (carry clear). A device that
// fails Sys_Critical_Init or Device_Init is not loaded.
typedef BOOL (*VXD_CONTROL_PROC)(DWORD message, VMHANDLE vm, CLIENT_REGS* client);
// V86 and protected-mode API entry: called with the caller's registers.
typedef void (*VXD_API_PROC)(VMHANDLE vm, CLIENT_REGS* client);

// The registers of a service call between devices.
struct SERVICE_REGS {
  DWORD EAX, EBX, ECX, EDX, ESI, EDI;
  BOOL carry;
};
typedef void (*VXD_SERVICE)(SERVICE_REGS* regs);

// Real-mode initialisation, run before enhanced mode starts. In: AX = the
// Windows version, BX = flags, EDX = reference data. Out: AX = a load result
// below (optionally with No_Fail_Message), BX = pages to exclude, SI =
// instance data, EDX = reference data (0 = none for each).
struct REAL_INIT_REGS {
  WORD AX, BX, SI;
  DWORD EDX;
};
#define Device_Load_Ok 0x0000
#define Abort_Device_Load 0x0001
#define Abort_Win386_Load 0x0002
#define No_Fail_Message 0x8000
typedef void (*VXD_REAL_INIT_PROC)(REAL_INIT_REGS* regs);

#define Undefined_Device_ID 0x0000
#define Undefined_Init_Order 0x80000000UL

struct VxD_Desc_Block {
  WORD DDB_SDK_Version;  // 0x030A for 3.10
  WORD DDB_Req_Device_Number;
  BYTE DDB_Dev_Major_Version;
  BYTE DDB_Dev_Minor_Version;
  WORD DDB_Flags;
  char DDB_Name[8];  // blank-padded, no NUL
  DWORD DDB_Init_Order;  // lower starts first
  VXD_CONTROL_PROC DDB_Control_Proc;
  VXD_API_PROC DDB_V86_API_Proc;  // NULL: no V86 entry point
  VXD_API_PROC DDB_PM_API_Proc;   // NULL: no protected-mode entry point
  const VXD_SERVICE* DDB_Service_Table_Ptr;
  DWORD DDB_Service_Table_Size;
  VXD_REAL_INIT_PROC DDB_Real_Init_Proc;  // NULL: none
};

// ---- Services for devices -------------------------------------------------
// The one virtual machine that runs Windows and its programs.
VMHANDLE Get_Sys_VM_Handle();
VMHANDLE Get_Cur_VM_Handle();
DWORD Get_VMM_Version();  // 0x030A

// A hook of a V86 interrupt chain: TRUE consumes the interrupt, FALSE passes
// it on down the chain (the hook installed last runs first; DOS and the BIOS
// sit at the end).
typedef BOOL (*V86_INT_HOOK)(BYTE interrupt, VMHANDLE vm, CLIENT_REGS* client);
BOOL Hook_V86_Int_Chain(BYTE interrupt, V86_INT_HOOK hook);
BOOL Unhook_V86_Int_Chain(BYTE interrupt, V86_INT_HOOK hook);

// Runs an interrupt in the virtual machine with these client registers: the
// whole hook chain, then DOS or the BIOS.
void Exec_Int(BYTE interrupt, CLIENT_REGS* client);

// The host address of size bytes of the client's memory at segment:offset,
// or NULL when they do not lie wholly in the virtual machine's memory.
LPBYTE Map_Flat(WORD segment, WORD offset, DWORD size);
// Copies the NUL-terminated string at segment:offset into buffer (size
// bytes, NUL included). Returns its length, or -1 when it does not end
// within size - 1 characters or leaves the memory (buffer is then cut).
int Copy_Client_String(WORD segment, WORD offset, char* buffer, int size);
// Copies a NUL-terminated string to the client's memory; FALSE when it does
// not fit below the end of the memory.
BOOL Store_Client_String(WORD segment, WORD offset, const char* text);

// Calls a service of another loaded device (its descriptor's service table).
BOOL VxD_Call(WORD device_id, WORD service, SERVICE_REGS* regs);
// The descriptor block of the loaded device with this id, or NULL.
const VxD_Desc_Block* Find_Device(WORD device_id);

// ---- Session -------------------------------------------------------------
namespace win16::vmm {
// Loads the devices of SYSTEM.INI [386Enh] device= (each "NAME", "NAME.386"
// or a path to it; "*name" entries are the manager's own and are skipped):
// the module NAME386 or else NAME of kind MODULE_DEVICE. Runs them up to
// Sys_VM_Init. While devices are loaded a second call does nothing. The
// session start calls it; when no device is loaded yet, the session's first
// DOS call (DOS3Call, Int21, Int2F, Int2A, Int25, DosCallEntry) calls it
// once more. Returns the number of devices loaded.
int LoadDevicesFromSystemIni();
// Sends the exit messages, removes the devices' hooks and forgets them
// (also run at session end).
void UnloadDevices();
}  // namespace win16::vmm
