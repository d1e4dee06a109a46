// DOS files through the C run time and the Windows file calls: text mode
// both ways, Ctrl-Z, sharing conflicts, DOS errno values, the handle limit,
// names (delete, rename, directories, status) and directory search.
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "win/dosrt.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// A program that opens a file denying everyone else and ends without
// closing it.
std::atomic<bool> g_task_opened{false};
// Runs as its own task. The flag turns true only if the open gave a handle of 5 or more, and the
// handle is then dropped without a close, so only the end of the task can release it.
int LeaveOpenMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  g_task_opened = _sopen("C:\\VANTREL\\LEFT.DAT", _O_RDWR | _O_CREAT | _O_BINARY, _SH_DENYRW) >= 5;
  return 0;
}
// The first field is the name the test passes to WinExec, so the two strings must stay the same.
const ModuleDescriptor kLeaveOpen = {"LEAVEOPN", MODULE_PROGRAM, nullptr, nullptr, &LeaveOpenMain, nullptr, 0, nullptr};
WIN_MODULE(kLeaveOpen)

class DosFiles : public ::testing::Test {
 protected:
  // Takes a path with forward slashes below the session root. The tests pair it with DOS paths on
  // C:, so "VANTREL/B.TXT" is the same file as C:\VANTREL\B.TXT.
  std::string Host(const std::string& relative) { return session_.HostPath(relative); }
  // Reads in binary so that CR and Ctrl-Z bytes reach the comparison unchanged. A file that cannot
  // be opened gives an empty string, not a failure.
  std::string ReadHost(const std::string& relative) {
    std::ifstream in(Host(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Writes the bytes as given and replaces earlier contents. The stream closes on return, so the
  // data is in the file before the next DOS call. The directory must already exist.
  void WriteHost(const std::string& relative, const std::string& text) {
    std::ofstream out(Host(relative), std::ios::binary);
    out << text;
  }
  // GoogleTest builds a new fixture object for each test, so each test runs with its own session.
  win16test::Session session_;
};

TEST_F(DosFiles, TextModeConvertsLineEndsAndStopsAtCtrlZ) {
  int fd = _open("C:\\VANTREL\\TEXT.TXT", _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT);
  ASSERT_GE(fd, 5);
  // The result counts the caller's bytes, not those stored: 14 go in, and the three added CRs make
  // the file 17 bytes long.
  EXPECT_EQ(_write(fd, "one\ntwo\n\nthree", 14), 14);
  EXPECT_EQ(_close(fd), 0);
  EXPECT_EQ(ReadHost("VANTREL/TEXT.TXT"), "one\r\ntwo\r\n\r\nthree");

  // The literal is split after \x1A because the "a" of "after" would otherwise be read as another
  // hex digit.
  WriteHost("VANTREL/DOS.TXT", "a\r\nb\rc\r\n\x1A" "after");
  fd = _open("c:\\vantrel\\dos.txt", _O_RDONLY);  // text is the default
  ASSERT_GE(fd, 5);
  char buffer[64];
  int n = _read(fd, buffer, sizeof buffer);
  // Only a CR directly before an LF is dropped. The lone CR between b and c stays.
  EXPECT_EQ(std::string(buffer, n), "a\nb\rc\n");
  EXPECT_EQ(_read(fd, buffer, sizeof buffer), 0) << "Ctrl-Z ends the file";
  EXPECT_EQ(_eof(fd), 1);
  // The Ctrl-Z is at offset 8 of the raw file: "a\r\n" is 3 bytes, "b\rc" 3 more and "\r\n" the
  // last 2. _tell counts these file bytes, not the 6 characters handed out.
  EXPECT_EQ(_tell(fd), 8) << "the position stays on the Ctrl-Z";
  // A CR LF split across two reads still becomes one LF.
  EXPECT_EQ(_lseek(fd, 0, SEEK_SET), 0);
  // Two characters are asked for and two come back, though they use up three file bytes. The next
  // read must therefore start at b, with no stray LF before it.
  EXPECT_EQ(_read(fd, buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "a\n");
  EXPECT_EQ(_read(fd, buffer, 1), 1);
  EXPECT_EQ(buffer[0], 'b');
  EXPECT_EQ(_close(fd), 0);

  // Binary mode sees every byte.
  fd = _open("C:\\VANTREL\\DOS.TXT", _O_RDONLY | _O_BINARY);
  // All 14 bytes come back: the 8 before the Ctrl-Z, the Ctrl-Z itself and the 5 of "after".
  n = _read(fd, buffer, sizeof buffer);
  EXPECT_EQ(n, 14);
  EXPECT_EQ(_filelength(fd), 14);
  _close(fd);

  // Appending in text mode goes before the Ctrl-Z.
  WriteHost("VANTREL/APP.TXT", "x\r\n\x1A");
  fd = _open("C:\\VANTREL\\APP.TXT", _O_RDWR | _O_APPEND);
  EXPECT_EQ(_write(fd, "y\n", 2), 2);
  _close(fd);
  // The new line takes the place of the Ctrl-Z, which is not written again behind it. Had it
  // stayed in front, a text mode read would stop before "y".
  EXPECT_EQ(ReadHost("VANTREL/APP.TXT"), "x\r\ny\r\n");
}

TEST_F(DosFiles, SharingModesConflictBetweenOpens) {
  WriteHost("VANTREL/SHARED.DAT", "data");
  const char* path = "C:\\VANTREL\\SHARED.DAT";
  // One row is two opens of the same file, the second made while the first is still open.
  struct Case {
    int first_flags, first_share, second_flags, second_share;
    bool second_opens;
  };
  // The check works in both directions: the second open's access against what the first denies,
  // and the second's denials against the access the first already has. With DENYRD first, for
  // example, a second open for reading fails but one for writing succeeds.
  const Case cases[] = {
      {_O_RDONLY, _SH_DENYWR, _O_RDONLY, _SH_DENYNO, true},
      {_O_RDONLY, _SH_DENYWR, _O_WRONLY, _SH_DENYNO, false},
      {_O_RDONLY, _SH_DENYWR, _O_RDWR, _SH_DENYNO, false},
      {_O_RDWR, _SH_DENYRW, _O_RDONLY, _SH_DENYNO, false},
      {_O_RDONLY, _SH_DENYRD, _O_RDONLY, _SH_DENYNO, false},
      {_O_RDONLY, _SH_DENYRD, _O_WRONLY, _SH_DENYNO, true},
      {_O_RDONLY, _SH_DENYNO, _O_RDWR, _SH_DENYNO, true},
      // The second open refuses what the first one already does.
      {_O_RDWR, _SH_DENYNO, _O_RDONLY, _SH_DENYWR, false},
      {_O_RDONLY, _SH_DENYNO, _O_RDONLY, _SH_DENYWR, true},
      // Compatibility mode gets along with itself only.
      {_O_RDWR, _SH_COMPAT, _O_RDWR, _SH_COMPAT, true},
      {_O_RDWR, _SH_COMPAT, _O_RDONLY, _SH_DENYNO, false},
      {_O_RDONLY, _SH_COMPAT, _O_RDONLY, _SH_DENYNO, true},
  };
  for (const Case& c : cases) {
    int first = _sopen(path, c.first_flags | _O_BINARY, c.first_share);
    ASSERT_GE(first, 5);
    // Cleared so that an EACCES found below must come from this second open.
    errno = 0;
    int second = _sopen(path, c.second_flags | _O_BINARY, c.second_share);
    EXPECT_EQ(second >= 0, c.second_opens) << c.first_flags << "/" << c.first_share << " then " << c.second_flags
                                           << "/" << c.second_share;
    if (second >= 0) {
      _close(second);
    } else {
      EXPECT_EQ(errno, EACCES);
    }
    // The first handle has to go before the next row, or its share mode would take part in that
    // row's opens too.
    _close(first);
  }
  // A refused open with _O_TRUNC truncates nothing.
  int first = _sopen(path, _O_RDONLY, _SH_DENYWR);
  // The open asks for write access, which the first handle denies. The refusal must come before
  // the truncation, as the contents checked below show.
  EXPECT_LT(_open(path, _O_WRONLY | _O_TRUNC), 0);
  _close(first);
  EXPECT_EQ(ReadHost("VANTREL/SHARED.DAT"), "data");

  // The Windows file calls share the table and its rules.
  HFILE h = _lopen(path, OF_READ | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(h, HFILE_ERROR);
  // Even a reader that denies nothing is turned away, because the exclusive open denies reading as
  // well as writing.
  EXPECT_EQ(_lopen(path, OF_READ | OF_SHARE_DENY_NONE), HFILE_ERROR);
  // This must run while h is still open, since the open handle is the reason for the refusal.
  EXPECT_NE(_unlink(path), 0) << "an open file is not deleted";
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_lclose(h), 0);
  // The first close has freed the handle, so a second close of the same number is an error.
  EXPECT_EQ(_lclose(h), HFILE_ERROR);
}

TEST_F(DosFiles, ErrorsAsDosReportsThem) {
  struct Case {
    int result;
    int expected_errno;
    const char* what;
  };
  WriteHost("VANTREL/EXISTS.TXT", "x");
  // Taking the write permission away on the host is what makes the file read-only for DOS. The
  // rows that expect EACCES for writing and deleting depend on it.
  fs::permissions(Host("VANTREL/EXISTS.TXT"), fs::perms::owner_read | fs::perms::group_read);
  // Opened before the table because rows in it use this handle, and kept open until the errno
  // checks are done.
  int ro = _open("C:\\VANTREL\\EXISTS.TXT", _O_RDONLY);
  // The calls run from top to bottom while the array is being filled. By the time the loop starts
  // they have all been made, and errno can no longer tell about the single rows.
  const Case cases[] = {
      {_open("C:\\VANTREL\\MISSING.TXT", _O_RDONLY), ENOENT, "missing file"},
      {_open("C:\\NODIR\\MISSING.TXT", _O_RDONLY), ENOENT, "missing directory"},
      {_open("C:\\VANTREL\\EXISTS.TXT", _O_RDWR), EACCES, "read-only file"},
      {_open("C:\\VANTREL\\EXISTS.TXT", _O_WRONLY | _O_CREAT | _O_EXCL), EEXIST, "exclusive create"},
      {_open("C:\\VANTREL", _O_RDONLY), EACCES, "a directory"},
      {_open("C:\\VANTREL\\X.TXT", 3), EINVAL, "bad access"},
      {_read(99, nullptr, 0), EBADF, "bad handle"},
      {_write(ro, "x", 1), EBADF, "write on a read-only handle"},
      {static_cast<int>(_lseek(ro, -5, SEEK_SET)), EINVAL, "seek before the start"},
      {_unlink("C:\\VANTREL\\EXISTS.TXT"), EACCES, "delete read-only (its handle is open too)"},
      {_unlink("C:\\VANTREL\\MISSING.TXT"), ENOENT, "delete missing"},
      {_mkdir("C:\\VANTREL"), EACCES, "directory exists"},
      {_mkdir("C:\\NODIR\\SUB"), ENOENT, "parent missing"},
      {_rmdir("C:\\WINDOWS"), EACCES, "directory not empty"},
      {_rename("C:\\VANTREL\\MISSING.TXT", "C:\\VANTREL\\B.TXT"), ENOENT, "rename missing"},
      {_access("C:\\VANTREL\\EXISTS.TXT", 2), EACCES, "write access to read-only"},
      {_access("C:\\VANTREL\\MISSING.TXT", 0), ENOENT, "access missing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, -1) << c.what;
  }
  // errno is checked case by case, each right after its call.
  errno = 0;
  EXPECT_EQ(_open("C:\\VANTREL\\MISSING.TXT", _O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(_open("C:\\NODIR\\MISSING.TXT", _O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(_open("C:\\VANTREL\\EXISTS.TXT", _O_RDWR), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_open("C:\\VANTREL\\EXISTS.TXT", _O_WRONLY | _O_CREAT | _O_EXCL), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(_read(99, nullptr, 0), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(_write(ro, "x", 1), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(_lseek(ro, -5, SEEK_SET), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(_mkdir("C:\\VANTREL"), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_access("C:\\VANTREL\\EXISTS.TXT", 2), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_close(ro), 0);
  // Mode 4 asks for read access, which the read-only file still grants, while mode 2 above asked
  // for write access.
  EXPECT_EQ(_access("C:\\VANTREL\\EXISTS.TXT", 4), 0);
}

TEST_F(DosFiles, TooManyOpenFiles) {
  WriteHost("VANTREL/MANY.TXT", "x");
  std::vector<int> handles;
  std::set<int> numbers;
  // Opens the same file again and again until DOS refuses. The loop ends normally only through
  // that failure, which must be EMFILE.
  for (;;) {
    int fd = _open("C:\\VANTREL\\MANY.TXT", _O_RDONLY);
    if (fd < 0) {
      EXPECT_EQ(errno, EMFILE);
      break;
    }
    handles.push_back(fd);
    numbers.insert(fd);
    // Ends the test if no limit shows up, so that the loop cannot run on for good.
    ASSERT_LT(handles.size(), 1000u);
  }
  // The numbers 5 to 254 make 254 - 5 + 1 = 250 handles, so the count, the lowest and the highest
  // number agree only if the range has no gaps.
  EXPECT_EQ(handles.size(), 250u);
  EXPECT_EQ(*numbers.begin(), 5);
  EXPECT_EQ(*numbers.rbegin(), 254);
  // The Windows call draws on the same handle table, so it fails too once the C run time has
  // filled it.
  EXPECT_EQ(_lopen("C:\\VANTREL\\MANY.TXT", OF_READ), HFILE_ERROR);
  // Frees one handle in the middle of a full table. It is then the only free one, so the next open
  // has to return the same number.
  _close(handles[10]);
  EXPECT_EQ(_open("C:\\VANTREL\\MANY.TXT", _O_RDONLY), handles[10]) << "DOS takes the lowest free handle";
  // The reopened file has the number stored in handles[10], so this loop closes it along with the
  // others.
  for (int fd : handles) _close(fd);
}

TEST_F(DosFiles, FilesATaskLeavesOpenAreClosedWhenItEnds) {
  // WinExec reports success with a value of 32 or more. That says nothing about the task having
  // ended, which is why the test goes on to poll.
  ASSERT_GE(WinExec("LEAVEOPN", SW_SHOW), 32u);
  // The flag comes first: it proves that the task did hold the file. While it does, DENYRW refuses
  // this open, so the first open that succeeds shows that the handle was released.
  EXPECT_TRUE(win16test::PumpUntil([] {
    if (!g_task_opened) return false;
    int fd = _sopen("C:\\VANTREL\\LEFT.DAT", _O_RDONLY, _SH_DENYNO);
    if (fd < 0) return false;
    // The probe's own handle must be closed, or the test itself would leave the file open.
    _close(fd);
    return true;
  }));
  // Tells two failures apart: if this fails as well, the task did not open the file at all,
  // otherwise its handle was not released in time.
  EXPECT_TRUE(g_task_opened);
}

TEST_F(DosFiles, WindowsFileCalls) {
  HFILE h = _lcreat("C:\\VANTREL\\JOB.SPL", 0);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "line\n1234567890", 15), 15u) << "binary: no CR added";
  // Origin 0 counts from the start, so the position is now just behind "line\n".
  EXPECT_EQ(_llseek(h, 5, 0), 5);
  // A write of zero bytes sets the file's length to the current position. The 15 bytes shrink to
  // 5, which the seek to the end (origin 2) confirms.
  EXPECT_EQ(_lwrite(h, "", 0), 0u) << "writing nothing cuts the file here";
  EXPECT_EQ(_llseek(h, 0, 2), 5);
  EXPECT_EQ(_llseek(h, 0, 0), 0);
  char buffer[32];
  EXPECT_EQ(_lread(h, buffer, sizeof buffer), 5u);
  EXPECT_EQ(std::string(buffer, 5), "line\n");
  // The read before this stopped at the end of the file, at 5, so the 4 new bytes are appended and
  // the file is 9 long.
  EXPECT_EQ(_hwrite(h, "more", 4), 4);
  EXPECT_EQ(_llseek(h, 0, 0), 0);
  EXPECT_EQ(_hread(h, buffer, sizeof buffer), 9);
  EXPECT_EQ(_lclose(h), 0);
  EXPECT_EQ(ReadHost("VANTREL/JOB.SPL"), "line\nmore");
  // The handle is closed by now. _lread returns an unsigned value, so the error constant needs the
  // cast to compare equal.
  EXPECT_EQ(_lread(h, buffer, 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_lopen("C:\\VANTREL\\NONE.SPL", OF_READ), HFILE_ERROR);
  h = _lopen("c:\\vantrel\\job.spl", OF_READWRITE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lclose(h), 0);
}

TEST_F(DosFiles, OpenFileSearchesAndTempFilesAreUnique) {
  // The file is put only in the Windows directory, so opening it by its bare name works only if
  // OpenFile searches there.
  WriteHost("WINDOWS/SETUP.INF", "inf");
  OFSTRUCT of{};
  HFILE h = OpenFile("setup.inf", &of, OF_READ);
  ASSERT_NE(h, HFILE_ERROR) << "found in the Windows directory";
  // The structure receives the full path in upper case, although the call gave a bare name in
  // lower case.
  EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\SETUP.INF");
  EXPECT_EQ(of.fFixedDisk, 1);
  EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
  char buffer[8];
  EXPECT_EQ(_lread(h, buffer, sizeof buffer), 3u);
  _lclose(h);
  EXPECT_EQ(OpenFile("nowhere.inf", &of, OF_READ), HFILE_ERROR);
  // 2 is the DOS error for a file not found.
  EXPECT_EQ(of.nErrCode, 2u);
  EXPECT_EQ(OpenFile("C:\\VANTREL\\MADE.TXT", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 2u);
  h = OpenFile("C:\\VANTREL\\MADE.TXT", &of, OF_CREATE | OF_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  _lclose(h);
  EXPECT_NE(OpenFile("c:\\vantrel\\made.txt", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_STREQ(of.szPathName, "C:\\VANTREL\\MADE.TXT");
  // OF_REOPEN takes the name from the structure, so the name argument can be null. This relies on
  // the OF_EXIST call just above having left the path of MADE.TXT in it.
  EXPECT_NE(OpenFile(nullptr, &of, OF_REOPEN | OF_DELETE), HFILE_ERROR);
  EXPECT_FALSE(fs::exists(Host("VANTREL/MADE.TXT")));

  char first[144], second[144];
  // With the number 0 the function picks one itself and creates the file. That keeps the second
  // call from giving the same name again.
  UINT a = GetTempFileName(GetTempDrive(0), "INST", 0, first);
  UINT b = GetTempFileName(GetTempDrive(0), "INST", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_STRNE(first, second);
  // Only three letters of the prefix are used: "INST" becomes ~INS.
  EXPECT_EQ(std::string(first).rfind("C:\\WINDOWS\\TEMP\\~INS", 0), 0u) << first;
  EXPECT_EQ(_access(first, 0), 0) << "the name is taken by a file";
  // A number other than 0 is used as given and returned: 0x12 becomes the four hex digits 0012 in
  // the name.
  EXPECT_EQ(GetTempFileName('D' | TF_FORCEDRIVE, "ab", 0x12, first), 0x12);
  EXPECT_STREQ(first, "C:\\~ab0012.TMP") << "no D: here: the first hard disk";
}

TEST_F(DosFiles, NamesDirectoriesAndStatus) {
  // The mixed case matters: later calls write NEWDIR and newdir and must still reach this
  // directory.
  EXPECT_EQ(_mkdir("C:\\VANTREL\\NewDir"), 0);
  EXPECT_TRUE(fs::is_directory(Host("VANTREL/NewDir")));
  int fd = _creat("C:\\VANTREL\\NEWDIR\\a.txt", _S_IREAD | _S_IWRITE);
  ASSERT_GE(fd, 5);
  EXPECT_EQ(_write(fd, "12345", 5), 5);
  EXPECT_EQ(_close(fd), 0);

  struct _stat st;
  ASSERT_EQ(_stat("c:\\vantrel\\newdir\\A.TXT", &st), 0);
  EXPECT_EQ(st.st_size, 5);
  EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFREG);
  EXPECT_TRUE(st.st_mode & _S_IWRITE);
  // Drives count from 0 for A: here, so C: is 2.
  EXPECT_EQ(st.st_dev, 2);
  EXPECT_GT(st.st_mtime, 0);
  ASSERT_EQ(_stat("C:\\VANTREL\\NEWDIR", &st), 0);
  EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);
  ASSERT_EQ(_stat("C:\\", &st), 0);
  EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);
  // _stat takes the name of one file, so a pattern fails even where files would match it.
  EXPECT_EQ(_stat("C:\\VANTREL\\*.TXT", &st), -1);

  WriteHost("VANTREL/B.TXT", "b");
  // B.TXT exists, so the rename is refused and the source stays where it is. The next rename, to a
  // free name in another directory, moves the same file.
  EXPECT_EQ(_rename("C:\\VANTREL\\NEWDIR\\A.TXT", "C:\\VANTREL\\B.TXT"), -1) << "never replaces a file";
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_rename("C:\\VANTREL\\NEWDIR\\A.TXT", "C:\\VANTREL\\MOVED.TXT"), 0);
  EXPECT_EQ(ReadHost("VANTREL/MOVED.TXT"), "12345");
  // The target name already leads to the file itself. The rule against replacing a file must not
  // stop a change of case only.
  EXPECT_EQ(_rename("C:\\VANTREL\\MOVED.TXT", "C:\\VANTREL\\moved.txt"), 0) << "a new spelling";
  EXPECT_TRUE(fs::exists(Host("VANTREL/moved.txt")));
  EXPECT_EQ(_rename("C:\\VANTREL\\NEWDIR", "C:\\WINDOWS\\NEWDIR"), -1) << "a directory is not moved";

  // The order of these steps counts. The directory is already empty, as A.TXT was moved out above,
  // so being current is what blocks the first _rmdir. After the change to the root the same call
  // succeeds.
  EXPECT_EQ(_chdir("C:\\VANTREL\\NEWDIR"), 0);
  EXPECT_EQ(_rmdir("C:\\VANTREL\\NEWDIR"), -1) << "the current directory stays";
  EXPECT_EQ(_chdir("\\"), 0);
  EXPECT_EQ(_rmdir("C:\\VANTREL\\NEWDIR"), 0);
  EXPECT_FALSE(fs::exists(Host("VANTREL/NewDir")));
  EXPECT_EQ(_unlink("C:\\VANTREL\\MOVED.TXT"), 0);
  EXPECT_FALSE(fs::exists(Host("VANTREL/moved.txt")));

  diskfree_t space{};
  // This call counts drives from 1, so 3 is C:, unlike st_dev above. 17 would be Q:, which the
  // session does not have.
  EXPECT_EQ(_dos_getdiskfree(3, &space), 0u);
  EXPECT_EQ(space.bytes_per_sector, 512u);
  EXPECT_GT(space.total_clusters, 0u);
  EXPECT_LE(space.avail_clusters, space.total_clusters);
  EXPECT_NE(_dos_getdiskfree(17, &space), 0u);
}

TEST_F(DosFiles, FindFirstAndNextWithWildcardsAndAttributes) {
  fs::create_directories(Host("VANTREL/FIND/SUBDIR"));
  for (const char* name : {"README", "notes.txt", "DATA.DAT", "A.TX", "a_long_host_name.text", "two.dots.x"})
    WriteHost(std::string("VANTREL/FIND/") + name, "123");
  // The read-only file must still turn up in the plain searches below, and with _A_RDONLY in its
  // attributes.
  fs::permissions(Host("VANTREL/FIND/DATA.DAT"), fs::perms::owner_read);

  // Collects names in the order DOS returns them, until a call gives a nonzero result. The search
  // goes on from what f holds, so the same f must go into each _dos_findnext. A pattern without
  // matches gives an empty list.
  auto names = [](const char* pattern, unsigned attributes) {
    std::vector<std::string> found;
    find_t f;
    for (unsigned r = _dos_findfirst(pattern, attributes, &f); r == 0; r = _dos_findnext(&f)) found.push_back(f.name);
    return found;
  };
  using Names = std::vector<std::string>;
  // Host names that are no 8.3 names are listed under their aliases.
  EXPECT_EQ(names("C:\\VANTREL\\FIND\\*.*", _A_NORMAL),
            (Names{"A.TX", "A_LO~995.TEX", "DATA.DAT", "notes.txt", "README", "TWOD~52E.X"}));
  // _A_SUBDIR adds directories to the ordinary files and does not replace them. The lists are
  // compared in order: notes.txt comes between DATA.DAT and README, so case does not count in the
  // sorting.
  EXPECT_EQ(names("C:\\VANTREL\\FIND\\*.*", _A_SUBDIR),
            (Names{".", "..", "A.TX", "A_LO~995.TEX", "DATA.DAT", "notes.txt", "README", "SUBDIR", "TWOD~52E.X"}));
  // A dot with nothing behind it matches only names without an extension.
  EXPECT_EQ(names("c:\\vantrel\\find\\*.", _A_NORMAL), (Names{"README"}));
  // A question mark at the end may also stand for no character, so A.TX matches as well as
  // notes.txt.
  EXPECT_EQ(names("C:\\VANTREL\\FIND\\*.TX?", _A_NORMAL), (Names{"A.TX", "notes.txt"}));
  EXPECT_EQ(names("C:\\VANTREL\\FIND\\?.*", _A_NORMAL), (Names{"A.TX"}));
  EXPECT_EQ(names("C:\\VANTREL\\FIND\\NOTES.TXT", _A_NORMAL), (Names{"notes.txt"}));
  EXPECT_EQ(names("C:/VANTREL/FIND/D*", _A_NORMAL), (Names{})) << "D* means no extension";
  EXPECT_EQ(names("C:\\*.*", _A_SUBDIR).front(), "VANTREL") << "no '.' in a root";

  // The pattern below has no path, so it is looked up in this current directory.
  EXPECT_EQ(_chdir("C:\\VANTREL\\FIND"), 0);
  find_t f;
  ASSERT_EQ(_dos_findfirst("DATA.*", _A_NORMAL, &f), 0u);
  EXPECT_STREQ(f.name, "DATA.DAT");
  EXPECT_EQ(f.attrib, _A_RDONLY | _A_ARCH);
  EXPECT_EQ(f.size, 3);
  // The upper 7 bits of a DOS date are the years since 1980, so 40 means 2020.
  EXPECT_GE(f.wr_date >> 9, 40) << "a year after 2019";
  // DATA.DAT was the only match. Running out of matches after a hit gives 18, while a first search
  // without any match gives 2 and one in a missing directory 3.
  EXPECT_EQ(_dos_findnext(&f), 18u);
  EXPECT_EQ(errno, ENOENT);

  EXPECT_EQ(_dos_findfirst("C:\\VANTREL\\FIND\\*.XYZ", _A_NORMAL, &f), 2u);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(_dos_findfirst("C:\\NODIR\\*.*", _A_NORMAL, &f), 3u);
}

}  // namespace
