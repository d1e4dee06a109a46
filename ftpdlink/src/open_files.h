// The open-file table: the files in transfer, shared by all sessions, so
// that one file is never transferred twice at the same time. It has room
// for one transfer per session, so every running transfer is in it.
#pragma once

namespace ftpd {

constexpr int kOpenFileEntries = 30;

// Enters the handle with its path; false when the table is full.
bool AddOpenFile(int handle, const char* path);
// Frees the entry of that handle (nothing for -1 or an unknown handle).
void RemoveOpenFile(int handle);
// The entry of a path held before its file is opened (entered with a
// negative stand-in handle below -1) takes the file's handle once it is open.
void SetOpenFileHandle(int held, int handle);
// True when a file in transfer has this path (letter case ignored).
bool IsFileOpen(const char* path);

}  // namespace ftpd
