// The extended error of the last failed DOS call (AH=59h) with the class and
// suggested action DOS gives each error, and the success and failure ends
// of a call.
#include <mutex>

#include "dos/int21_internal.h"

namespace win16::dos {
namespace {

struct ErrorKind {
  WORD code;
  BYTE error_class, action;
};

constexpr ErrorKind kKinds[] = {
    {0x01, ERRCLASS_APPERR, ERRACT_ABORT},   // invalid function
    {0x02, ERRCLASS_NOTFND, ERRACT_USER},    // file not found
    {0x03, ERRCLASS_NOTFND, ERRACT_USER},    // path not found
    {0x04, ERRCLASS_OUTRES, ERRACT_ABORT},   // too many open files
    {0x05, ERRCLASS_AUTH, ERRACT_USER},      // access denied
    {0x06, ERRCLASS_APPERR, ERRACT_ABORT},   // invalid handle
    {0x08, ERRCLASS_OUTRES, ERRACT_ABORT},   // insufficient memory
    {0x0D, ERRCLASS_BADFMT, ERRACT_ABORT},   // invalid data
    {0x0F, ERRCLASS_NOTFND, ERRACT_USER},    // invalid drive
    {0x12, ERRCLASS_NOTFND, ERRACT_USER},    // no more files
    {0x13, ERRCLASS_MEDIA, ERRACT_INTRET},   // write-protected
    {0x15, ERRCLASS_HRDFAIL, ERRACT_DLYRET}, // drive not ready
    {0x1B, ERRCLASS_MEDIA, ERRACT_ABORT},    // sector not found
    {0x1F, ERRCLASS_UNK, ERRACT_ABORT},      // general failure
    {0x20, ERRCLASS_LOCKED, ERRACT_DLYRET},  // sharing violation
    {0x32, ERRCLASS_APPERR, ERRACT_ABORT},   // network request not supported
    {0x35, ERRCLASS_NOTFND, ERRACT_USER},    // network name not found
    {0x41, ERRCLASS_AUTH, ERRACT_USER},      // network access denied
    {0x47, ERRCLASS_TEMPSIT, ERRACT_DLYRET}, // network request not accepted
    {0x50, ERRCLASS_ALREADY, ERRACT_USER},   // file exists
    {0x54, ERRCLASS_OUTRES, ERRACT_ABORT},   // too many redirections
    {0x55, ERRCLASS_ALREADY, ERRACT_USER},   // duplicate redirection
    {0x56, ERRCLASS_AUTH, ERRACT_USER},      // invalid password
};

struct ErrorState {
  std::mutex lock;
  ExtendedError last;
};

ErrorState& State() {
  static ErrorState state;
  return state;
}

}  // namespace

ExtendedError LastError() {
  std::lock_guard<std::mutex> guard(State().lock);
  return State().last;
}

void SetExtendedError(WORD code, BYTE locus) {
  ExtendedError e{code, ERRCLASS_UNK, ERRACT_ABORT, locus};
  for (const ErrorKind& k : kKinds) {
    if (k.code == code) {
      e.error_class = k.error_class;
      e.action = k.action;
    }
  }
  std::lock_guard<std::mutex> guard(State().lock);
  State().last = e;
}

void FailCall(DOSREGS* regs, WORD code, BYTE locus) {
  regs->AX = code;
  regs->SetCarry(true);
  SetExtendedError(code, locus);
}

void Succeed(DOSREGS* regs) { regs->SetCarry(false); }

void ResetDosState() {
  std::lock_guard<std::mutex> guard(State().lock);
  State().last = ExtendedError{};
}

// AH=59h, BX = 0: AX = error, BH = class, BL = action, CH = locus.
void GetExtendedError(CLIENT_REGS* r) {
  ExtendedError e = LastError();
  r->AX = e.code;
  r->BX = MAKEWORD(e.action, e.error_class);
  r->SetCH(e.locus);
  Succeed(r);
}

}  // namespace win16::dos
