// DOS: the session's simulated DOS, called as a Windows program calls DOS,
// with a register block: DOS3Call/Int21 (INT 21h), Int2F, Int2A, Int25.
// Addresses in the registers (DS:DX, DS:SI, ES:DI, DS:BX) are segment:offset
// pairs in the session's conventional memory, the one megabyte that DOS and
// the virtual devices see; put buffers there with DosAllocBuffer. Carry set
// in FLAGS after a call means failure, with the DOS error in AX.
#pragma once

#include "win/types.h"

#define DOS_CARRY_FLAG 0x0001
#define DOS_ZERO_FLAG 0x0040

// The registers of a DOS or BIOS interrupt call.
struct DOSREGS {
  WORD AX, BX, CX, DX, SI, DI, BP, DS, ES;
  WORD FLAGS;

  BYTE AL() const { return LOBYTE(AX); }
  BYTE AH() const { return HIBYTE(AX); }
  BYTE BL() const { return LOBYTE(BX); }
  BYTE BH() const { return HIBYTE(BX); }
  BYTE CL() const { return LOBYTE(CX); }
  BYTE CH() const { return HIBYTE(CX); }
  BYTE DL() const { return LOBYTE(DX); }
  BYTE DH() const { return HIBYTE(DX); }
  void SetAL(BYTE v) { AX = MAKEWORD(v, AH()); }
  void SetAH(BYTE v) { AX = MAKEWORD(AL(), v); }
  void SetBL(BYTE v) { BX = MAKEWORD(v, BH()); }
  void SetBH(BYTE v) { BX = MAKEWORD(BL(), v); }
  void SetCL(BYTE v) { CX = MAKEWORD(v, CH()); }
  void SetCH(BYTE v) { CX = MAKEWORD(CL(), v); }
  void SetDL(BYTE v) { DX = MAKEWORD(v, DH()); }
  void SetDH(BYTE v) { DX = MAKEWORD(DL(), v); }
  bool Carry() const { return (FLAGS & DOS_CARRY_FLAG) != 0; }
  void SetCarry(bool on) { FLAGS = on ? WORD(FLAGS | DOS_CARRY_FLAG) : WORD(FLAGS & ~DOS_CARRY_FLAG); }
};
typedef DOSREGS* LPDOSREGS;

// INT 21h. DOS3Call is the Windows name of the same call.
void DOS3Call(DOSREGS* regs);
void Int21(DOSREGS* regs);
// INT 2Fh (multiplex: device entry points 1684h, redirector 11xxh, CD-ROM 15xxh).
void Int2F(DOSREGS* regs);
// INT 2Ah (network: AH = 00h installation check, AH != 0 when a network is there).
void Int2A(DOSREGS* regs);
// INT 25h absolute disk read: AL = drive (0 = A), CX = sectors, DX = first
// sector, DS:BX = buffer; CX = FFFFh takes DS:BX as a request packet
// (first sector DWORD, count WORD, buffer far pointer DWORD).
void Int25(DOSREGS* regs);

// Far call of a device entry point that INT 2Fh AX=1684h returned in ES:DI,
// with the registers and with words on the stack (args[0] nearest to the
// return address, as a callee finds them). FALSE for an unknown entry.
BOOL DosCallEntry(DWORD entry, DOSREGS* regs, const WORD* args, int arg_count);

// ---- Conventional memory -------------------------------------------------
// A block of the session's conventional memory: the segment:offset that DOS
// calls take and the host address that the caller fills and reads.
struct DOSBUFFER {
  WORD segment;
  WORD offset;
  LPBYTE ptr;
  WORD size;
};
// Allocates a zeroed block of at most 65520 bytes; FALSE when none is free.
BOOL DosAllocBuffer(WORD size, DOSBUFFER* buffer);
// Frees the block (a zeroed DOSBUFFER is ignored) and zeroes the record.
void DosFreeBuffer(DOSBUFFER* buffer);
// The host address of size bytes at segment:offset, or NULL when they do
// not lie wholly in conventional memory.
LPBYTE DosPtr(WORD segment, WORD offset, DWORD size);

// DOS error numbers that the layer's DOS gives.
#define DOSERR_INVALID_FUNCTION 0x01
#define DOSERR_FILE_NOT_FOUND 0x02
#define DOSERR_PATH_NOT_FOUND 0x03
#define DOSERR_TOO_MANY_OPEN_FILES 0x04
#define DOSERR_ACCESS_DENIED 0x05
#define DOSERR_INVALID_HANDLE 0x06
#define DOSERR_INSUFFICIENT_MEMORY 0x08
#define DOSERR_INVALID_DATA 0x0D
#define DOSERR_INVALID_DRIVE 0x0F
#define DOSERR_NO_MORE_FILES 0x12
#define DOSERR_DRIVE_NOT_READY 0x15
#define DOSERR_SECTOR_NOT_FOUND 0x1B
#define DOSERR_GENERAL_FAILURE 0x1F
#define DOSERR_NETWORK_REQUEST_NOT_SUPPORTED 0x32

// Extended error classes, actions and loci (INT 21h AH=59h: BH, BL, CH).
#define ERRCLASS_OUTRES 0x01
#define ERRCLASS_TEMPSIT 0x02
#define ERRCLASS_AUTH 0x03
#define ERRCLASS_INTRN 0x04
#define ERRCLASS_HRDFAIL 0x05
#define ERRCLASS_SYSFAIL 0x06
#define ERRCLASS_APPERR 0x07
#define ERRCLASS_NOTFND 0x08
#define ERRCLASS_BADFMT 0x09
#define ERRCLASS_LOCKED 0x0A
#define ERRCLASS_MEDIA 0x0B
#define ERRCLASS_ALREADY 0x0C
#define ERRCLASS_UNK 0x0D
#define ERRACT_RETRY 0x01
#define ERRACT_DLYRET 0x02
#define ERRACT_USER 0x03
#define ERRACT_ABORT 0x04
#define ERRACT_PANIC 0x05
#define ERRACT_IGNORE 0x06
#define ERRACT_INTRET 0x07
#define ERRLOC_UNK 0x01
#define ERRLOC_DISK 0x02
#define ERRLOC_NET 0x03
#define ERRLOC_SERDEV 0x04
#define ERRLOC_MEM 0x05
