// The job table: thirty records linked per printer in arrival order.
#include "lpd_engine.h"

// Moves a received job from its slot into the first free record and closes the connection with the
// ok reply. The slot must hold at least one file, whose number becomes the job's. On false the
// slot is untouched and still open.
bool QueueJob(LpdEngine& e, int n) {
  LpdSlot& slot = e.slots[n];
  int free = -1;
  for (int j = 0; j < kJobs; ++j)
    if (!e.jobs[j].bUsed) {
      free = j;
      break;
    }
  if (free < 0 || e.nQueued >= kJobs) return false;
  LpdJob& job = e.jobs[free];
  job = LpdJob{};
  job.bRaw = slot.fields.bRaw;
  job.nSpool = slot.files.front().nSpool;
  CopyField(job.szUser, sizeof job.szUser, slot.fields.szUser);
  CopyField(job.szSource, sizeof job.szSource, slot.fields.szSource);
  // The swap must come before CloseSlot, which deletes whatever files the slot still lists.
  job.files.swap(slot.files);
  for (const SpoolFile& f : job.files) job.dwSize += f.dwSize;
  job.bUsed = true;
  int* link = &e.printers[slot.nPrinter].nHead;
  while (*link >= 0) link = &e.jobs[*link].nNext;
  *link = free;
  ++e.nQueued;
  CloseSlot(e, n, CloseReply::kOk);
  if (e.onQueueChanged) e.onQueueChanged();
  return true;
}

int FindJob(const LpdEngine& e, int p, int spool) {
  if (p < 0 || p >= kPrinters) return -1;
  for (int j = e.printers[p].nHead; j >= 0; j = e.jobs[j].nNext)
    if (e.jobs[j].nSpool == spool) return j;
  return -1;
}

void RemoveJob(LpdEngine& e, int p, int j) {
  // link points at the index leading to j, either nHead or a job's nNext, so the first job needs
  // no special case. A job not in this queue changes nothing.
  int* link = &e.printers[p].nHead;
  while (*link >= 0 && *link != j) link = &e.jobs[*link].nNext;
  if (*link != j) return;
  *link = e.jobs[j].nNext;
  LpdJob& job = e.jobs[j];
  if (job.hFile >= 0) _close(job.hFile);
  if (job.hdc) {
    if (job.bDocStarted) AbortDoc(job.hdc);
    DeleteDC(job.hdc);
  }
  DeleteSpoolFiles(job.files);
  job = LpdJob{};
  --e.nQueued;
  e.printers[p].nFill = 0;
  if (e.onQueueChanged) e.onQueueChanged();
}
