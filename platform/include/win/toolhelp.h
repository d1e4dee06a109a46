// TOOLHELP: notifications of task events and the task list, as far as
// programs here use them (a program waiting for another to end).
#pragma once

#include "win/types.h"

#define NFY_UNKNOWN 0
#define NFY_STARTTASK 3
#define NFY_EXITTASK 5

#define NF_NORMAL 0
#define NF_TASKSWITCH 1
#define NF_RIP 2

#define MAX_MODULE_NAME 9

typedef BOOL (*LPFNNOTIFYCALLBACK)(WORD wID, DWORD dwData);

struct TASKENTRY {
  DWORD dwSize;
  HTASK hTask;
  HTASK hTaskParent;
  HINSTANCE hInst;
  HMODULE hModule;
  WORD wSS;
  WORD wSP;
  WORD wStackTop;
  WORD wStackMinimum;
  WORD wStackBottom;
  WORD wcEvents;
  HGLOBAL hQueue;
  char szModule[MAX_MODULE_NAME + 1];
  WORD wPSPOffset;
  HANDLE hNext;
};

// The callback is called in the context of the task the event is about
// (for NFY_EXITTASK: the ending task, with its exit code in the low byte).
BOOL NotifyRegister(HTASK hTask, LPFNNOTIFYCALLBACK lpfn, WORD wFlags);
BOOL NotifyUnregister(HTASK hTask);
BOOL TaskFindHandle(TASKENTRY* lpte, HTASK hTask);
