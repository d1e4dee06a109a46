// The driver's exported WNet functions (by ordinal, as the Windows 3.1
// network driver interface numbers them) that are no dialogs.
#pragma once

#include "win/types.h"

struct QUEUESTRUCT {
  WORD pqName;  // offset of the queue name from the block's start
  WORD pqComment;
  WORD pqStatus;
  WORD pqJobcount;
  WORD pqPrinters;
};

WORD WNETOPENJOB(LPSTR queue, LPSTR title, WORD copies, LPWORD handle);               // 1
WORD WNETCLOSEJOB(WORD handle, LPWORD job_id, LPSTR queue);                           // 2
WORD WNETABORTJOB(LPSTR queue, WORD job_id);                                          // 3
WORD WNETHOLDJOB(LPSTR queue, WORD job_id);                                           // 4
WORD WNETRELEASEJOB(LPSTR queue, WORD job_id);                                        // 5
WORD WNETCANCELJOB(LPSTR queue, WORD job_id);                                         // 6
WORD WNETSETJOBCOPIES(LPSTR queue, WORD job_id, WORD copies);                         // 7
WORD WNETWATCHQUEUE(HWND hwnd, LPSTR local, LPSTR user, WORD index);                  // 8
WORD WNETUNWATCHQUEUE(LPSTR local);                                                   // 9
WORD WNETLOCKQUEUEDATA(LPSTR queue, LPSTR user, QUEUESTRUCT** data);                  // 10
WORD WNETUNLOCKQUEUEDATA(LPSTR queue);                                                // 11
WORD WNETGETCONNECTION(LPSTR local, LPSTR remote, LPWORD size);                       // 12
WORD WNETGETCAPS(WORD index);                                                         // 13
WORD WNETGETUSER(LPSTR buffer, LPWORD size);                                          // 16
WORD WNETADDCONNECTION(LPSTR path, LPSTR password, LPSTR local);                      // 17
WORD WNETCANCELCONNECTION(LPSTR local, BOOL force);                                   // 18
WORD WNETGETERROR(LPWORD error);                                                      // 19
WORD WNETGETERRORTEXT(WORD code, LPSTR buffer, LPWORD size);                          // 20
WORD WNETENABLE();                                                                    // 21
WORD WNETDISABLE();                                                                   // 22
WORD WNETDISCONNECTDIALOG(HWND hwnd, WORD type);                                      // 26
void _TIMERPROC(HWND hwnd, UINT msg, UINT id, DWORD time);                            // 501

// Shows the text of a WN code in a box ("Vantrel NetWork Error"); code 0
// shows nothing. Returns 1.
int ShowNetErrorBox(WORD code);

// The user name of connections ([NFS_Options] UserName, at most 31 characters).
void SetDriverUserName(LPCSTR name);
// The result of the most recent WNETADDCONNECTION.
WORD LastConnectionResult();
