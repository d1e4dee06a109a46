// The engine's schedule: rounds of step messages posted from the idle
// step, and the one-second countdowns. A round that found nothing to read
// and nothing to print posts no next one; the loop then waits for a
// socket notice, a timer or the user, so an idle server uses no processor.
#include "lpd_engine.h"

BOOL PollEngine(LpdEngine& e) {
  if (!e.hwndMain || e.nOutstanding > 0 || !e.bWork) return FALSE;
  e.bWork = false;
  if (e.nQueued > 0) {
    for (int p = 0; p < kPrinters; ++p) {
      if (e.printers[p].nHead < 0 || e.printers[p].nRetry > 0) continue;
      if (PostMessage(e.hwndMain, WM_LPD_PRINT, WPARAM(p), 0)) ++e.nOutstanding;
    }
  }
  for (int n = 0; n < kSlots; ++n) {
    int state = e.slots[n].nState;
    if (state < kSlotCommand || state > kSlotDataToEnd) continue;
    if (PostMessage(e.hwndMain, WM_LPD_PRINT + UINT(state), WPARAM(n), 0)) ++e.nOutstanding;
  }
  return e.nOutstanding > 0;
}

void StepDone(LpdEngine& e, bool progress) {
  if (e.nOutstanding > 0) --e.nOutstanding;
  if (progress) e.bWork = true;
}

void CountDown(LpdEngine& e) {
  for (LpdPrinter& p : e.printers)
    if (p.nRetry > 0) --p.nRetry;
  // Only a slot the engine served counts down: while a dialog holds the
  // loop nobody reads, and its client is not at fault.
  for (LpdSlot& s : e.slots) {
    if (s.nState == kSlotFree) continue;
    if (s.bStepped && s.nCountdown > 0) --s.nCountdown;
    s.bStepped = false;
  }
  e.bWork = true;
}
