// The simulated DOS's own interrupt handlers (the end of each V86 chain)
// and the state they share: the extended error of the last failed call and
// the settings of WIN16.INI [dos] (Version, BootDrive, MachineName).
#pragma once

#include <string>

#include "win/vmm.h"

namespace win16::dos {

// DOS and the BIOS answering an interrupt that no hook consumed.
void RunDosInterrupt(BYTE interrupt, CLIENT_REGS* client);
// A program's interrupt call: loads the devices on first use, then runs the
// chain with the registers on DOS's stack.
void ProgramInterrupt(BYTE interrupt, DOSREGS* regs);

// ---- Extended error (AH=59h) -----------------------------------------------
struct ExtendedError {
  WORD code = 0;
  BYTE error_class = 0, action = 0, locus = 0;
};
ExtendedError LastError();
// Records the error with the class and action DOS gives it, at this locus.
void SetExtendedError(WORD code, BYTE locus);
// Ends a call in failure: carry set, AX = code, the extended error recorded.
void FailCall(DOSREGS* regs, WORD code, BYTE locus = ERRLOC_UNK);
void Succeed(DOSREGS* regs);
void ResetDosState();

// ---- Settings --------------------------------------------------------------
struct DosVersion {
  BYTE major = 6, minor = 22;
};
DosVersion ConfiguredVersion();
int ConfiguredBootDrive();         // 1 = A
std::string ConfiguredMachineName();  // "" = none

// ---- INT 21h functions, by file ----------------------------------------------
void SelectDisk(CLIENT_REGS* r);        // 0Eh
void GetCurrentDisk(CLIENT_REGS* r);    // 19h
void GetDosVersion(CLIENT_REGS* r);     // 30h
void BootAndTrueVersion(CLIENT_REGS* r);  // 33h
void GetFreeSpace(CLIENT_REGS* r);      // 36h
void CreateFile(CLIENT_REGS* r);        // 3Ch
void CloseFile(CLIENT_REGS* r);         // 3Eh
void DeviceIoctl(CLIENT_REGS* r);       // 44h
void GetExtendedError(CLIENT_REGS* r);  // 59h
void MachineName(CLIENT_REGS* r);       // 5Eh
void Redirection(CLIENT_REGS* r);       // 5Fh, through INT 2Fh AX=111Eh
void TrueName(CLIENT_REGS* r);          // 60h

// ---- INT 2Fh, 2Ah, 25h ---------------------------------------------------------
void DefaultInt2F(CLIENT_REGS* r);
void DefaultInt2A(CLIENT_REGS* r);
void DefaultInt25(CLIENT_REGS* r);
// The answer DOS gives a redirector call (AX=111Eh) that no redirector took.
void UnclaimedRedirection(CLIENT_REGS* r);

}  // namespace win16::dos
