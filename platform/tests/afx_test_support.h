// Test support for framework programs of the tests' own.
#pragma once

#include "afx/afxwin.h"
#include "win16test/driver.h"

namespace afxtest {

// The program's main loop without its end: queued messages and input
// through the application's PumpMessage, then the idle step. FALSE when the
// quit message came (the idle step is then not run).
inline bool PumpApplication(CWinApp& app) {
  MSG m;
  for (int i = 0; i < 100000; ++i) {
    if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) {
      if (!app.PumpMessage()) return false;
    } else if (!win16test::InputPending()) {
      break;
    }
  }
  for (LONG n = 0; app.OnIdle(n); ++n) {
  }
  return true;
}

}  // namespace afxtest
