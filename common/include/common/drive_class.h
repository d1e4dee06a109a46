// The kind of a DOS drive as the desktop programs show it: GetDriveType's
// answer, refined so that CD-ROM drives and RAM disks are told apart from
// the other fixed and network drives.
#pragma once

#include "win/kernel.h"

#ifndef DRIVE_CDROM
#define DRIVE_CDROM 5
#endif
#ifndef DRIVE_RAMDISK
#define DRIVE_RAMDISK 6
#endif

// The drive class of a drive (0 = A): -1 for a drive number outside A to Z,
// 0 when the kind cannot be told, 1 (or 0) for a drive that is not there,
// DRIVE_REMOVABLE, DRIVE_FIXED, DRIVE_REMOTE, DRIVE_CDROM (found through the
// CD-ROM extensions) or DRIVE_RAMDISK (a fixed drive whose boot sector has
// media F8h and one FAT).
int GetDriveClass(int drive);
