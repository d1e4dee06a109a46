// The driver's text handling by table: the dotted-address parser, the
// password scrambler, the stored connections of [Network] as written and
// read back, and the options part of an NFS connect request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "connection_fields.h"
#include "dotted_address.h"
#include "nfs_request_options.h"
#include "password_scrambler.h"
#include "stored_connections.h"

namespace {

// An address in network order from its four bytes as they lie in memory.
DWORD Bytes(BYTE a, BYTE b, BYTE c, BYTE d) {
  // Copying the bytes in memory order gives network order on a host of either byte order. On a
  // little-endian machine Bytes(10, 1, 2, 3) is the number 0x0302010A.
  const BYTE bytes[4] = {a, b, c, d};
  DWORD v;
  memcpy(&v, bytes, 4);
  return v;
}

TEST(DottedAddress, TheBerkeleyGrammarByTable) {
  const DWORD ten = Bytes(10, 1, 2, 3);
  struct Case {
    const char* text;
    DWORD address;
  } cases[] = {
      {"10.1.2.3", ten},
      {"0x0a010203", ten},
      {"0X0A010203", ten},
      {"167838211", ten},
      {"012.1.2.3", ten},             // octal 12
      {"10.66051", ten},              // a.b: b in the low 24 bits
      {"10.1.515", ten},              // a.b.c: c in the low 16 bits
      {"0xa.0x1.0x2.0x3", ten},
      {"10.1.2.3 trailing words", ten},
      {"10.1.2.3\t", ten},
      {"10.1.2.3\r\n", ten},
      {"127.0.0.1", Bytes(127, 0, 0, 1)},
      {"0", Bytes(0, 0, 0, 0)},
      {"1.2.3.255", Bytes(1, 2, 3, 255)},
      {"10.1.2.3.4", kNoAddress},     // five parts
      {"10.1.2.x", kNoAddress},
      {"10.1.2.3x", kNoAddress},
      {"10.1.2.", kNoAddress},
      {".10.1.2", kNoAddress},
      {"10..2.3", kNoAddress},
      {"", kNoAddress},
      {"host.example", kNoAddress},
      {"08.1.2.3", kNoAddress},       // 8 is no octal digit
      {"0x", kNoAddress},
      {"256.1.2.3", kNoAddress},
      {"1.2.3.256", kNoAddress},
      {"1.16777216", kNoAddress},
      {"1.2.65536", kNoAddress},
      {"4294967296", kNoAddress},     // more than 32 bits
      {"99999999999999999999", kNoAddress},
      {"10,1,2,3", kNoAddress},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDottedAddress(c.text), c.address) << '"' << c.text << '"';
  // A null text must give the same refusal value as a bad one, so callers have one result to
  // check.
  EXPECT_EQ(ParseDottedAddress(nullptr), kNoAddress);
}

// The text is taken by value because the routine works in place. The caller's string stays as it
// was and can be compared with the result. The length never changes, as the routine stops at the
// NUL.
std::string Scrambled(std::string text) {
  ScramblePassword(text.data());
  return text;
}

TEST(PasswordScrambler, EveryCharacterRoundTripsAndNoneBecomesTheSeparator) {
  // The counter is an int because a BYTE could never pass 0xFF, and the loop would not end. Codes
  // below 0x20 are left out.
  for (int c = 0x20; c <= 0xFF; ++c) {
    SCOPED_TRACE(c);
    std::string one(1, char(c));
    std::string once = Scrambled(one);
    ASSERT_EQ(once.size(), 1u);
    // Writing and reading an entry both call this one routine, so it must be its own inverse for
    // every character a password can hold.
    EXPECT_EQ(Scrambled(once), one) << "the same routine gives it back";
    // DEL, which no typed password holds, is what ',' is stored as.
    if (c != 0x7F) {
      // A password character stored as ',' would split its field in two and move every later field
      // of the entry along by one.
      EXPECT_NE(once[0], ',') << "never the field separator";
    }
    // The comma is left out here because it is stored as DEL, 0x7F, which is outside the printable
    // range. The casts to BYTE keep codes from 0x80 up from comparing as negative numbers where
    // char is signed.
    if (c < 0x7F && c != ',') {
      EXPECT_GE(BYTE(once[0]), 0x20);
      EXPECT_LT(BYTE(once[0]), 0x7F) << "a printable character stays printable";
    }
  }
  // A whole text, its order kept, ended at its NUL.
  const std::string password = "Pa$$w0rd, with blanks & {}|~";
  // The password holds a ',' after "Pa$$w0rd", so the search below proves the separator is gone
  // from a whole text and not just from single characters.
  std::string stored = Scrambled(password);
  EXPECT_NE(stored, password);
  EXPECT_EQ(stored.find(','), std::string::npos);
  EXPECT_EQ(Scrambled(stored), password);
  // The array holds 'a', 'b', NUL, 'c', 'd', NUL. Index 3 is the first character after the inner
  // NUL and must come through unchanged.
  char text[] = "ab\0cd";
  ScramblePassword(text);
  EXPECT_EQ(text[3], 'c') << "nothing past the NUL";
  ScramblePassword(nullptr);
}

// strcpy checks no lengths, so the texts must fit the fields of StoredConnection. The longest used
// in these tests are 79, 20 and 31 characters. Options the caller does not set are written out
// with their defaults, as the entries expected below show.
StoredConnection Connection(const char* path, const char* user, const char* password) {
  StoredConnection c{};
  strcpy(c.path, path);
  strcpy(c.user, user);
  strcpy(c.password, password);
  return c;
}

// A drive entry is path, user, password, file mode, directory mode, read size, write size,
// retries, file sharing, lockd and case-insensitive. The modes are written in decimal: 436 is
// octal 0664 and 509 is octal 0775.
TEST(StoredConnections, DriveAndPrinterEntriesAsWrittenAndReadBack) {
  StoredConnection drive = Connection("\\\\server\\export\\home", "alice", "se,cret");
  drive.file_options.read_size = 1024;
  drive.file_options.case_insensitive = 1;
  char value[kStoredValueSize];
  ASSERT_TRUE(FormatDriveEntry(drive, true, value, sizeof value));
  std::string text = value;
  // The expected text is built with the real scrambler, so this test checks the layout of the
  // entry and leaves the scrambling itself to the tests above.
  std::string scrambled = Scrambled("se,cret");
  EXPECT_EQ(text, "\\\\server\\export\\home,alice," + scrambled + ",436,509,1024,8192,6,1,0,1");
  StoredConnection back{};
  ASSERT_TRUE(ParseDriveEntry(value, &back));
  EXPECT_STREQ(back.path, drive.path);
  EXPECT_STREQ(back.user, "alice");
  EXPECT_STREQ(back.password, "se,cret");
  EXPECT_EQ(back.file_options.read_size, 1024);
  EXPECT_EQ(back.file_options.case_insensitive, 1);

  // The unsaved password leaves an empty field between two commas. Were the field dropped, the 436
  // would be read back as the password.
  ASSERT_TRUE(FormatDriveEntry(drive, false, value, sizeof value));
  EXPECT_STREQ(value, "\\\\server\\export\\home,alice,,436,509,1024,8192,6,1,0,1") << "the password not stored";

  StoredConnection printer = Connection("\\\\server\\/spool", "bob", "");
  // The struct takes filter, time-out, start and write size, but the entry puts the start word
  // before the time-out. That is why 30 comes second here and after "Mount" in the text.
  printer.print_options = {kFilterPostScript, 30, kStartMount, 4096};
  ASSERT_TRUE(FormatPrinterEntry(printer, true, value, sizeof value));
  EXPECT_STREQ(value, "\\\\server\\/spool,bob,,PostScript,Mount,30,4096");
  ASSERT_TRUE(ParsePrinterEntry(value, &back));
  EXPECT_EQ(back.print_options.filter, kFilterPostScript);
  EXPECT_EQ(back.print_options.start_print, kStartMount);
  EXPECT_EQ(back.print_options.timeout, 30);
  EXPECT_EQ(back.print_options.write_size, 4096);
}

TEST(StoredConnections, EmptyFieldsTakeTheDefaultsAndWordsAnyCase) {
  StoredConnection c{};
  // The password and all eight options are empty here. The read and write defaults differ, 4096
  // and 8192, so a mix-up of the two fields would show.
  ASSERT_TRUE(ParseDriveEntry("\\\\h\\x,user,,,,,,,,,", &c));
  const NfsFileOptions& o = c.file_options;
  EXPECT_EQ(o.file_mode, 436);
  EXPECT_EQ(o.dir_mode, 509);
  EXPECT_EQ(o.read_size, 4096);
  EXPECT_EQ(o.write_size, 8192);
  EXPECT_EQ(o.retries, 6);
  EXPECT_EQ(o.file_sharing, 1);
  EXPECT_EQ(o.lockd, 0);
  EXPECT_EQ(o.case_insensitive, 0);
  ASSERT_TRUE(ParseDriveEntry("\\\\h\\x", &c)) << "fields missing at the end";
  EXPECT_EQ(c.file_options.write_size, 8192);

  // Words and numbers are treated differently. An unknown word such as "laser" or "whenever" is
  // accepted and falls back to None or Timer, whereas a number that cannot be read refuses the
  // whole entry.
  struct Word {
    const char* filter;
    BYTE filter_value;
    const char* start;
    BYTE start_value;
  } words[] = {
      {"postscript", kFilterPostScript, "mount", kStartMount},
      {"STANDARD", kFilterStandard, "Exit", kStartExit},
      {"None", kFilterNone, "Timer", kStartTimer},
      {"laser", kFilterNone, "whenever", kStartTimer},
  };
  for (const Word& w : words) {
    std::string value = std::string("\\\\h\\/lp,u,,") + w.filter + "," + w.start + ",10,8192";
    ASSERT_TRUE(ParsePrinterEntry(value.c_str(), &c)) << value;
    EXPECT_EQ(c.print_options.filter, w.filter_value) << w.filter;
    EXPECT_EQ(c.print_options.start_print, w.start_value) << w.start;
  }
}

TEST(StoredConnections, WhatDoesNotFitIsRefusedWhole) {
  StoredConnection c{};
  char value[kStoredValueSize];
  // With this path an entry without password is exactly 127 characters: 79 for the path, 1 + 20
  // for the user, 1 for the empty password and 26 for ",436,509,4096,8192,6,1,0,0". The 31
  // characters of the password make it 158.
  const std::string long_path = "\\\\h\\" + std::string(75, 'p');  // 79 characters
  StoredConnection full = Connection(long_path.c_str(), std::string(20, 'u').c_str(), std::string(31, 'w').c_str());
  EXPECT_FALSE(FormatDriveEntry(full, true, value, sizeof value)) << "more than 127 characters would be read back cut";
  ASSERT_TRUE(FormatDriveEntry(full, false, value, sizeof value)) << "127 characters";
  EXPECT_EQ(strlen(value), 127u);
  // Path and user are stored unscrambled, so a comma in them cannot be hidden as it is in a
  // password. This path would be read back as \\h\a with the user "b".
  StoredConnection comma = Connection("\\\\h\\a,b", "u", "");
  EXPECT_FALSE(FormatDriveEntry(comma, true, value, sizeof value)) << "a path with the separator";
  EXPECT_FALSE(FormatDriveEntry(Connection("\\\\h\\x", "a,b", ""), true, value, sizeof value));
  // The array has room for the entry, but the size passed is 20 and the text needs 35 characters
  // and a NUL. The limit must come from the argument.
  EXPECT_FALSE(FormatDriveEntry(Connection("\\\\h\\x", "u", "p"), true, value, 20)) << "the caller's size";

  const char* refused[] = {
      "",                                               // no path
      "\\\\h\\x,u,,abc",                               // a number that is none
      "\\\\h\\x,u,,436,509,4096,70000",                 // a size past 16 bits
      "\\\\h\\x,u,,436,509,4096,8192,300",              // retries past 8 bits
      "\\\\h\\x,u,,-1",
  };
  // Only the result is checked. What a refused parse leaves in c is not fixed by this test, so
  // callers should not rely on it.
  for (const char* value_text : refused) EXPECT_FALSE(ParseDriveEntry(value_text, &c)) << value_text;
  // A user of 32 characters is refused and not shortened, so no connection is made under a cut
  // name.
  std::string long_user = "\\\\h\\x," + std::string(32, 'u');
  EXPECT_FALSE(ParseDriveEntry(long_user.c_str(), &c));
  EXPECT_FALSE(ParsePrinterEntry("\\\\h\\/lp,u,,None,Timer,ten", &c));
}

// Keys must match to the last character, in either case. A port name with its colon, "LPT1:", is
// no key, though a drive letter needs its colon.
TEST(StoredConnections, Keys) {
  for (const char* key : {"F:", "z:"}) EXPECT_TRUE(IsDriveKey(key)) << key;
  for (const char* key : {"F", "F::", "1:", "LPT1"}) EXPECT_FALSE(IsDriveKey(key)) << key;
  for (const char* key : {"LPT1", "lpt3", "LpT9"}) EXPECT_TRUE(IsPrinterKey(key)) << key;
  for (const char* key : {"LPT", "LPT1:", "LPT12", "COM1"}) EXPECT_FALSE(IsPrinterKey(key)) << key;
}

TEST(NfsRequestOptions, TheCurrentOptionsGoIntoTheirFields) {
  // The fields are shared by the whole process. They are cleared before and after the test so that
  // no options pass from one test to another.
  ClearConnectionFields();
  ConnectionFields& fields = CurrentConnectionFields();
  strcpy(fields.user, "alice");
  strcpy(fields.password, "current");
  // In order: file mode, directory mode, read size, write size, retries, file sharing, lockd,
  // case-insensitive. Sharing is 0, so the case flag must stand alone in the request's flags.
  fields.file_options = {0644, 0755, 1024, 2048, 3, 0, 1, 1};
  NfsRequest r{};
  FillNfsRequest(kNfsConnectDrive, "given", &r);
  EXPECT_STREQ(r.user, "alice");
  EXPECT_STREQ(r.password, "given") << "the password of the call, not the current one";
  EXPECT_EQ(r.file_mode, 0644);
  EXPECT_EQ(r.dir_mode, 0755);
  EXPECT_EQ(r.read_size, 1024);
  EXPECT_EQ(r.write_size, 2048);
  EXPECT_EQ(r.retries, 3);
  EXPECT_EQ(r.lockd, 1);
  EXPECT_EQ(r.flags, kNfsFlagCaseInsensitive) << "no sharing";
  EXPECT_EQ(r.timeout, 500);

  struct Case {
    // The request holds milliseconds in 16 bits. 65 s gives 65000 and fits, but 66 s would be
    // 66000 and wrap to 464, a time-out of under half a second, so from there on the field stays
    // at 0xFFFF.
    WORD seconds, field;
  } timeouts[] = {{0, 0}, {10, 10000}, {65, 65000}, {66, 0xFFFF}, {0xFFFF, 0xFFFF}};
  for (const Case& c : timeouts) {
    fields.print_options = {kFilterPostScript, c.seconds, kStartExit, 512};
    NfsRequest p{};
    // A value other than zero is put in first, so the check for 0 below proves that the call
    // clears the field.
    p.task = 7;
    FillNfsRequest(kNfsConnectPrinter, "", &p);
    EXPECT_EQ(p.timeout, c.field) << c.seconds << " s: the longest time-out the field holds, never a wrapped one";
    // The file options still say 3 retries and a read size of 1024. A printer request must take
    // neither: it has its own 6 retries, no read size, and the write size of the print options.
    EXPECT_EQ(p.retries, 6);
    EXPECT_EQ(p.read_size, 0);
    EXPECT_EQ(p.write_size, 512);
    EXPECT_EQ(p.task, 0);
    EXPECT_EQ(p.filter, kFilterPostScript);
    EXPECT_EQ(p.start_print, kStartExit);
  }
  ClearConnectionFields();
}

}  // namespace
