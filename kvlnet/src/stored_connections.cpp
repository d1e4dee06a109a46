// Writing and reading the stored connections.
#include "stored_connections.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "password_scrambler.h"
#include "windows.h"

namespace {

// These counts and the field order must match what the Format functions write. The drive entry has
// more fields and so sizes the pointer array.
constexpr int kDriveFields = 11;
constexpr int kPrinterFields = 7;
constexpr int kMaxFields = kDriveFields;

const char* FilterWord(BYTE filter) {
  return filter == kFilterStandard ? "Standard" : filter == kFilterPostScript ? "PostScript" : "None";
}
const char* StartWord(BYTE start) { return start == kStartExit ? "Exit" : start == kStartMount ? "Mount" : "Timer"; }

// The length test comes first: strchr runs only once a NUL is known to lie within size bytes.
bool Fits(LPCSTR text, size_t size) { return strnlen(text, size) < size && !strchr(text, ','); }

// The scrambled password, or "" when it is not stored.
bool StoredPassword(const StoredConnection& c, bool store_password, char out[32]) {
  // A password that is not stored still leaves its empty field between two commas, so the later
  // fields keep their positions.
  out[0] = 0;
  if (!store_password) return true;
  if (strnlen(c.password, sizeof c.password) >= sizeof c.password) return false;
  memcpy(out, c.password, strlen(c.password) + 1);
  // Scrambling keeps the length and turns ',' into DEL, so a password may hold the comma that Fits
  // refuses in path and user.
  ScramblePassword(out);
  return true;
}

// The length is what snprintf wanted to write, so text that was cut short is refused too. At most
// 127 characters pass, and out stays untouched on failure.
bool Finish(int length, const char* text, LPSTR out, int size) {
  if (length < 0 || length >= kStoredValueSize || length >= size) return false;
  memcpy(out, text, size_t(length) + 1);
  return true;
}

// The fields of a value, each cut out in place of a copy; fewer than
// count fields leave the rest NULL.
struct Fields {
  // The pointers lead into this same object's text, so a copied Fields would still point into the
  // original.
  char text[kStoredValueSize];
  const char* at[kMaxFields] = {};
};

// For "a,,b" and a count of 4 the fields are "a", "", "b" and NULL: an empty field is a string, a
// missing one is not. The count must not exceed kMaxFields.
bool Split(LPCSTR value, int count, Fields* f) {
  if (!value || strnlen(value, sizeof f->text) >= sizeof f->text) return false;
  memcpy(f->text, value, strlen(value) + 1);
  char* p = f->text;
  for (int i = 0; i < count; ++i) {
    f->at[i] = p;
    char* comma = strchr(p, ',');
    if (!comma) return true;
    *comma = 0;
    p = comma + 1;
  }
  return true;  // a field past the last is left out
}

bool Text(const char* field, char* out, size_t size) {
  const char* text = field ? field : "";
  if (strlen(text) >= size) return false;
  memcpy(out, text, strlen(text) + 1);
  return true;
}

// A decimal number up to max; an empty or missing field keeps *out.
template <typename T>
bool Number(const char* field, unsigned long max, T* out) {
  if (!field || !*field) return true;
  unsigned long v = 0;
  for (const char* p = field; *p; ++p) {
    // Signs and blanks are refused as well, so "-1" and " 5" fail the whole entry.
    if (!isdigit(static_cast<unsigned char>(*p))) return false;
    v = v * 10 + unsigned(*p - '0');
    // Tested after each digit, so v cannot overflow however long the field is. With max 255, "256"
    // goes from 25 to 256 and is refused.
    if (v > max) return false;
  }
  *out = T(v);
  return true;
}

bool Common(const Fields& f, StoredConnection* c) {
  if (!Text(f.at[0], c->path, sizeof c->path) || !Text(f.at[1], c->user, sizeof c->user) ||
      !Text(f.at[2], c->password, sizeof c->password))
    return false;
  // The same routine undoes the scrambling, in place.
  ScramblePassword(c->password);
  // An entry without a path names nothing to connect to and does not parse.
  return c->path[0] != 0;
}

}  // namespace

bool FormatDriveEntry(const StoredConnection& c, bool store_password, LPSTR out, int size) {
  char password[32];
  // StoredPassword comes last, so that a path or user that does not fit returns before the
  // password has been copied.
  if (!out || !Fits(c.path, sizeof c.path) || !Fits(c.user, sizeof c.user) || !StoredPassword(c, store_password, password))
    return false;
  const NfsFileOptions& o = c.file_options;
  char text[kStoredValueSize * 2];
  // Permission bits are written in decimal: the defaults, octal 664 and 775, appear as 436 and
  // 509. The switches are written as 0 or 1, whatever nonzero value they hold.
  int length = snprintf(text, sizeof text, "%s,%s,%s,%u,%u,%u,%u,%u,%u,%u,%u", c.path, c.user, password, o.file_mode,
                        o.dir_mode, o.read_size, o.write_size, o.retries, o.file_sharing ? 1u : 0u, o.lockd ? 1u : 0u,
                        o.case_insensitive ? 1u : 0u);
  memset(password, 0, sizeof password);
  return Finish(length, text, out, size);
}

bool FormatPrinterEntry(const StoredConnection& c, bool store_password, LPSTR out, int size) {
  char password[32];
  if (!out || !Fits(c.path, sizeof c.path) || !Fits(c.user, sizeof c.user) || !StoredPassword(c, store_password, password))
    return false;
  const NfsPrintOptions& o = c.print_options;
  char text[kStoredValueSize * 2];
  int length = snprintf(text, sizeof text, "%s,%s,%s,%s,%s,%u,%u", c.path, c.user, password, FilterWord(o.filter),
                        StartWord(o.start_print), o.timeout, o.write_size);
  memset(password, 0, sizeof password);
  return Finish(length, text, out, size);
}

// A value that Split refuses leaves the record as it was. After that it is reset to the defaults
// and filled field by field, so a later failure leaves it partly filled: use it only on true.
bool ParseDriveEntry(LPCSTR value, StoredConnection* c) {
  Fields f;
  if (!c || !Split(value, kDriveFields, &f)) return false;
  *c = StoredConnection{};
  NfsFileOptions& o = c->file_options;
  return Common(f, c) && Number(f.at[3], 0xFFFF, &o.file_mode) && Number(f.at[4], 0xFFFF, &o.dir_mode) &&
         Number(f.at[5], 0xFFFF, &o.read_size) && Number(f.at[6], 0xFFFF, &o.write_size) &&
         Number(f.at[7], 0xFF, &o.retries) && Number(f.at[8], 0xFFFF, &o.file_sharing) &&
         Number(f.at[9], 0xFFFF, &o.lockd) && Number(f.at[10], 0xFFFF, &o.case_insensitive);
}

bool ParsePrinterEntry(LPCSTR value, StoredConnection* c) {
  Fields f;
  if (!c || !Split(value, kPrinterFields, &f)) return false;
  *c = StoredConnection{};
  NfsPrintOptions& o = c->print_options;
  // Missing words become "" because strcasecmp needs a string. Unlike a bad number, an unknown
  // word does not fail the entry but falls back to None or Timer.
  const char* filter = f.at[3] ? f.at[3] : "";
  const char* start = f.at[4] ? f.at[4] : "";
  o.filter = strcasecmp(filter, "PostScript") == 0 ? kFilterPostScript
             : strcasecmp(filter, "Standard") == 0 ? kFilterStandard
                                                    : kFilterNone;
  o.start_print = strcasecmp(start, "Mount") == 0 ? kStartMount : strcasecmp(start, "Exit") == 0 ? kStartExit : kStartTimer;
  return Common(f, c) && Number(f.at[5], 0xFFFF, &o.timeout) && Number(f.at[6], 0xFFFF, &o.write_size);
}

bool IsDriveKey(LPCSTR key) {
  // The tests stop at the first mismatch, so a shorter key is not read past its NUL.
  return key && isalpha(static_cast<unsigned char>(key[0])) && key[1] == ':' && key[2] == 0;
}

bool IsPrinterKey(LPCSTR key) {
  // LPT0 to LPT9 pass, but "LPT1:" with its colon does not.
  return key && strncasecmp(key, "LPT", 3) == 0 && isdigit(static_cast<unsigned char>(key[3])) && key[4] == 0;
}

bool WriteStoredConnection(LPCSTR profile, LPCSTR key, const StoredConnection& c, bool store_password) {
  char value[kStoredValueSize];
  // The form of the key alone decides which record is written; a key of neither form writes
  // nothing.
  bool made = IsDriveKey(key)     ? FormatDriveEntry(c, store_password, value, sizeof value)
              : IsPrinterKey(key) ? FormatPrinterEntry(c, store_password, value, sizeof value)
                                  : false;
  if (!made) return false;
  bool written = WritePrivateProfileString("Network", key, value, profile) != FALSE;
  memset(value, 0, sizeof value);
  return written;
}

bool ReadStoredConnection(LPCSTR profile, LPCSTR key, StoredConnection* c) {
  // One byte more than an entry may have, so that a longer one is refused
  // rather than read cut short.
  char value[kStoredValueSize + 1];
  // The default makes a missing key look like a stored "NONE", so one comparison covers both. An
  // overlong entry arrives as 128 characters, which Split refuses.
  GetPrivateProfileString("Network", key, "NONE", value, sizeof value, profile);
  bool parsed = strcmp(value, "NONE") != 0 &&
                (IsDriveKey(key) ? ParseDriveEntry(value, c) : IsPrinterKey(key) && ParsePrinterEntry(value, c));
  // The text holds the scrambled password, which ScramblePassword would turn back, so it is
  // cleared whether or not the entry parsed.
  memset(value, 0, sizeof value);
  return parsed;
}
