// INT 21h 3Ch, 3Eh and IOCTL 4400h/4401h: printer ports opened through DOS
// write to what WIN16.INI [ports] names, and their handles are ordinary
// handles of the session; disk files are created through the DOS paths.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win/dos.h"
#include "win16test/testing.h"

namespace {

// Reads in binary so the bytes compare exactly. A missing file reads as an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Function 3Ch wants the name at DS:DX, so it is copied into a DOS buffer, which is freed before
// returning. The name and its final zero must fit in 128 bytes. In the result AX is the handle, or
// the error code if Carry is set.
DOSREGS Create(const char* name, WORD attributes = 0) {
  DOSBUFFER buffer{};
  EXPECT_TRUE(DosAllocBuffer(128, &buffer));
  strcpy(reinterpret_cast<char*>(buffer.ptr), name);
  DOSREGS r{};
  r.AX = 0x3C00;
  r.CX = attributes;
  r.DS = buffer.segment;
  r.DX = buffer.offset;
  DOS3Call(&r);
  DosFreeBuffer(&buffer);
  return r;
}

// Serves both calls: 4400h returns the device word in DX, 4401h takes the new one from dx.
DOSREGS Ioctl(WORD ax, WORD handle, WORD dx = 0) {
  DOSREGS r{};
  r.AX = ax;
  r.BX = handle;
  r.DX = dx;
  DOS3Call(&r);
  return r;
}

DOSREGS Close(WORD handle) {
  DOSREGS r{};
  r.AX = 0x3E00;
  r.BX = handle;
  DOS3Call(&r);
  return r;
}

class DosFilesInt21 : public ::testing::Test {
 protected:
  DosFilesInt21()
      : out_dir(win16test::TempDir("ports")),
        session({{"ports", "LPT1", out_dir + "/lpt1.out"}, {"ports", "LPT3:", out_dir + "/jobs"}}) {
    std::filesystem::create_directories(out_dir + "/jobs");
  }
  ~DosFilesInt21() override { std::filesystem::remove_all(out_dir); }
  // Must stay declared before session: members are initialized in this order, and the session's
  // settings are built from this path.
  std::string out_dir;
  win16test::Session session;
};

TEST_F(DosFilesInt21, APrinterPortWritesToItsHostFileAndTakesRawMode) {
  // All three spellings lead to the same port, as PRN stands for LPT1.
  for (const char* name : {"LPT1", "lpt1:", "PRN"}) {
    SCOPED_TRACE(name);
    DOSREGS r = Create(name, 1);
    ASSERT_FALSE(r.Carry()) << r.AX;
    WORD handle = r.AX;
    r = Ioctl(0x4400, handle);
    ASSERT_FALSE(r.Carry());
    EXPECT_TRUE(r.DX & 0x80) << "a character device";
    EXPECT_FALSE(r.DX & 0x20) << "cooked at first";
    // Keeps the low byte just read and adds the raw bit 20h. The mask clears DH, since a value
    // with DH set is refused, as 0120h is below.
    EXPECT_FALSE(Ioctl(0x4401, handle, WORD((r.DX & 0xFF) | 0x20)).Carry());
    EXPECT_TRUE(Ioctl(0x4400, handle).DX & 0x20);
    EXPECT_TRUE(Ioctl(0x4401, handle, 0x0120).Carry()) << "DH must be 0";
    // A handle from INT 21h works in the Windows file calls too.
    EXPECT_EQ(_lwrite(HFILE(handle), name, UINT(strlen(name))), strlen(name));
    EXPECT_FALSE(Close(handle).Carry());
  }
  EXPECT_EQ(Slurp(out_dir + "/lpt1.out"), "LPT1lpt1:PRN") << "each open appends";
}

TEST_F(DosFilesInt21, ADirectoryPortGetsAJobFilePerOpen) {
  // Each round opens and closes the port, so two rounds must leave two files of "job" rather than
  // one of "jobjob".
  for (int i = 0; i < 2; ++i) {
    DOSREGS r = Create("LPT3");
    ASSERT_FALSE(r.Carry());
    _lwrite(HFILE(r.AX), "job", 3);
    Close(r.AX);
  }
  int jobs = 0;
  for (auto& e : std::filesystem::directory_iterator(out_dir + "/jobs")) {
    ++jobs;
    EXPECT_EQ(Slurp(e.path().string()), "job");
  }
  EXPECT_EQ(jobs, 2);
}

TEST_F(DosFilesInt21, AnUnsetPortCannotBeOpened) {
  // A device name counts as one even with a path and an extension, so C:\LPT2.TXT is refused like
  // LPT2.
  for (const char* name : {"LPT2", "C:\\LPT2.TXT", "COM1", "NUL"}) {
    SCOPED_TRACE(name);
    DOSREGS r = Create(name);
    EXPECT_TRUE(r.Carry());
    EXPECT_EQ(r.AX, DOSERR_ACCESS_DENIED);
  }
  for (const char* file : {"LPT2", "LPT2.TXT", "COM1", "NUL"})
    EXPECT_FALSE(std::filesystem::exists(session.HostPath(file))) << "no disk file of a device name";
}

TEST_F(DosFilesInt21, DiskFilesAreCreatedThroughTheDosPaths) {
  DOSREGS r = Create("C:\\VANTREL\\NEW.TXT");
  ASSERT_FALSE(r.Carry());
  WORD handle = r.AX;
  r = Ioctl(0x4400, handle);
  ASSERT_FALSE(r.Carry());
  EXPECT_EQ(r.DX & 0x80, 0) << "a disk file";
  // For a disk file the low six bits hold the drive, counted from 0 for A:, so 2 is C:.
  EXPECT_EQ(r.DX & 0x3F, 2) << "on C:";
  // Only devices take a new device word. The same call on a disk file fails.
  EXPECT_TRUE(Ioctl(0x4401, handle, 0x20).Carry());
  EXPECT_FALSE(Close(handle).Carry());
  EXPECT_TRUE(std::filesystem::exists(session.HostPath("VANTREL/NEW.TXT")));

  // The number is no longer open, so closing it again fails, as does asking for its device word.
  r = Close(handle);
  EXPECT_TRUE(r.Carry());
  EXPECT_EQ(r.AX, DOSERR_INVALID_HANDLE);
  EXPECT_TRUE(Ioctl(0x4400, handle).Carry());
  // Creating a file does not create the directories on its path.
  EXPECT_TRUE(Create("C:\\NO\\SUCH\\DIR.TXT").Carry());
}

}  // namespace
