// The stored connections of [Network] in VANTREL.INI, which bring NFS
// connections back at the next start. Fields are separated by ',', numbers
// are decimal, the password is scrambled (or empty when passwords are not
// stored):
//   drive key "F:":      path,user,password,file mode,directory mode,read size,
//                        write size,retries,file sharing,rpc.lockd,case-insensitive
//   printer key "LPT1":  path,user,password,filter word,start word,time-out,write size
// An entry is at most 127 characters, the size it is read back with.
#pragma once

#include "nfs_options.h"
#include "win/types.h"

constexpr int kStoredValueSize = 128;
constexpr int kStoredPathSize = 80;  // the request block's network path

struct StoredConnection {
  char path[kStoredPathSize];
  char user[32];
  char password[32];  // in the clear
  NfsFileOptions file_options;    // drives
  NfsPrintOptions print_options;  // printers
};

// The entry's value; false (nothing written to out) when a field holds ','
// or does not fit, or the whole does not fit 127 characters.
bool FormatDriveEntry(const StoredConnection& c, bool store_password, LPSTR out, int size);
bool FormatPrinterEntry(const StoredConnection& c, bool store_password, LPSTR out, int size);
// The value read back: empty numeric fields, and fields missing at the end,
// take the built-in defaults; false for a text field too long for its
// record or a number that is none.
bool ParseDriveEntry(LPCSTR value, StoredConnection* c);
bool ParsePrinterEntry(LPCSTR value, StoredConnection* c);

// A drive key is a letter and ':'; a printer key "LPT" (any case) and a digit.
bool IsDriveKey(LPCSTR key);
bool IsPrinterKey(LPCSTR key);

// WritePrivateProfileString of [Network] key in profile; false when the
// entry cannot be formatted (nothing is written then).
bool WriteStoredConnection(LPCSTR profile, LPCSTR key, const StoredConnection& c, bool store_password);
// The entry of key: false when it is missing, "NONE", or does not parse.
bool ReadStoredConnection(LPCSTR profile, LPCSTR key, StoredConnection* c);
