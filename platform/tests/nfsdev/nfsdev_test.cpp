// The NFS client device against a real NFS server (nfs-ganesha with
// rpcbind) in the test's own network namespace: connections through the
// device's entry point, DOS file calls on the connected drive, the DOS
// redirection list, print jobs, and what the server tells.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "nfs_server.h"
#include "nfsdev/nfs_drive.h"
#include "win/dos.h"
#include "win/dosrt.h"
#include "win/kernel.h"
#include "win/nfsdev.h"
#include "win16test/testing.h"

namespace {

// Calls the device as a DOS program would: a test lays out a request in conventional memory,
// passes its far address to the entry point that INT 2Fh gives, and reads the result code from AX.
// The fixture builds an export directory, a server and a session for each of its tests, in that
// order, and tears them down the other way round. Effects are checked from two sides, through DOS
// calls on the connected drive and by reading the export directory on the host's own disk. The
// last two tests need no server, so they use no fixture.
constexpr DWORD kLoopback = 0x0100007F;  // 127.0.0.1 in network order

// INT 2Fh AX=1684h asks for the entry point of the device whose id is in BX, and the answer comes
// in ES:DI. The registers start at zero, so when no device answers they stay 0:0 and the result is
// 0, which the tests take as "not loaded".
DWORD DeviceEntry() {
  DOSREGS r{};
  r.AX = 0x1684;
  r.BX = NFSDEV_DEVICE_ID;
  Int2F(&r);
  return MAKELONG(r.DI, r.ES);
}

// A request in conventional memory, freed at the end.
struct Request {
  // Holds both views of the same memory: ptr is what the test reads and writes through, segment
  // and offset are what the device and DOS are given. Pass a Request by reference, as a copy would
  // free the buffer twice.
  DOSBUFFER buffer{};
  explicit Request(WORD size) { EXPECT_TRUE(DosAllocBuffer(size, &buffer)); }
  ~Request() { DosFreeBuffer(&buffer); }
  uint8_t* at(size_t offset) { return buffer.ptr + offset; }
  // Copies the closing zero as well, so "F:" takes three bytes. Nothing here checks the field's
  // size; the caller picks a text that fits.
  void Text(size_t offset, const std::string& text) { std::memcpy(at(offset), text.c_str(), text.size() + 1); }
  void Word(size_t offset, WORD v) { std::memcpy(at(offset), &v, 2); }
  void Dword(size_t offset, DWORD v) { std::memcpy(at(offset), &v, 4); }
  DWORD GetDword(size_t offset) {
    DWORD v;
    std::memcpy(&v, at(offset), 4);
    return v;
  }
  WORD GetWord(size_t offset) {
    WORD v;
    std::memcpy(&v, at(offset), 2);
    return v;
  }
};

// The arguments are four words: the function's low and high half, then the block's offset and
// segment. The entry point is asked for anew at each call, so a test that replaces its session
// gets the new session's device. The tests take 0 in AX as success.
WORD CallDevice(DWORD function, Request& request) {
  DOSREGS r{};
  const WORD args[] = {LOWORD(function), HIWORD(function), request.buffer.offset, request.buffer.segment};
  EXPECT_TRUE(DosCallEntry(DeviceEntry(), &r, args, 4));
  return r.AX;
}

WORD Connect(const std::string& local, const std::string& path, DWORD address = kLoopback) {
  Request block(NFSREQ_SIZE);
  block.Text(NFSREQ_LOCAL, local);
  block.Text(NFSREQ_PATH, path);
  block.Dword(NFSREQ_ADDRESS, address);
  block.Word(NFSREQ_READ_SIZE, 8192);
  block.Word(NFSREQ_WRITE_SIZE, 8192);
  // The tests that measure a wait hold it against the Timeout setting of the session, 2000, and
  // not against this 500.
  block.Word(NFSREQ_TIMEOUT, 500);
  return CallDevice(NFSDEV_CONNECT, block);
}

// INT 21h 5Fh with the local name at DS:SI and a network name at ES:DI.
DOSREGS Redirector(WORD ax, WORD bx, WORD cx, const std::string& local, const std::string& network, Request& names) {
  // Both names share one buffer, the local one at 0 and the network one at 16, so a local name has
  // room for 15 characters and its end. Function 5F02h writes its answers to the same two places,
  // which is why callers read names.at(0) and names.at(16) afterwards.
  names.Text(0, local);
  names.Text(16, network);
  DOSREGS r{};
  r.AX = ax;
  r.BX = bx;
  r.CX = cx;
  r.DS = r.ES = names.buffer.segment;
  r.SI = names.buffer.offset;
  r.DI = WORD(names.buffer.offset + 16);
  DOS3Call(&r);
  return r;
}

// _A_SUBDIR adds directories to the ordinary files. An empty result means either that nothing
// matched or that the search failed; the two are not told apart.
std::vector<std::string> Listing(const char* pattern, unsigned attributes = _A_SUBDIR) {
  std::vector<std::string> names;
  find_t f{};
  for (unsigned r = _dos_findfirst(pattern, attributes, &f); r == 0; r = _dos_findnext(&f)) names.push_back(f.name);
  return names;
}

bool CopyFile(const char* from, const char* to) {
  int in = _open(from, _O_RDONLY | _O_BINARY);
  int out = _open(to, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY);
  std::vector<char> chunk(60000);
  bool ok = in >= 0 && out >= 0;
  // A read of 0 bytes ends the loop with ok still true; a failed read or a short write ends it
  // with ok false. The 10 MiB file takes 174 full chunks of 60000 bytes and a last one of 45760.
  for (int n; ok && (n = _read(in, chunk.data(), unsigned(chunk.size()))) != 0;) ok = n > 0 && _write(out, chunk.data(), unsigned(n)) == n;
  if (in >= 0) _close(in);
  // The close comes first in the expression so that it happens even after a failed copy, and its
  // result counts because data held back until then can still fail to reach the server.
  if (out >= 0) ok = _close(out) == 0 && ok;
  return ok;
}

class NfsDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // This comes before anything is started: outside its own namespace the test would meet the
    // host's network. TearDown still runs after a skip, and finds export_dir_ empty.
    if (!nfstest::NamespaceProblem().empty())
      GTEST_SKIP() << "no network namespace for the NFS server (" << nfstest::NamespaceProblem() << ")";
    export_dir_ = nfstest::ExportDir();
    // One name that needs an alias and one that is already 8.3; the listing test expects both.
    std::ofstream(export_dir_ + "/A Long Name.txt") << "long";
    std::ofstream(export_dir_ + "/SHORT.TXT") << "short";
    server_ = std::make_unique<nfstest::NfsServer>(export_dir_);
    ASSERT_TRUE(server_->ready()) << "the NFS server did not come up; see " << server_->log();
    session_ = std::make_unique<win16test::Session>(std::vector<win16test::IniSetting>{
        {"nfsdev", "Timeout", "2000"},
        {"nfsdev", "BroadcastWait", "500"},
        {"nfsdev", "UserId", "500"},
        {"nfsdev", "GroupId", "100"},
        {"nfsdev", "Groups", "100,20"},
        {"nfsdev", "Printers", "lp,laser"}});
    // Written once the session exists, because the line belongs in that session's SYSTEM.INI; the
    // check after it proves that the device was loaded from it.
    ASSERT_TRUE(WritePrivateProfileString("386Enh", "device", "VNFS.386", "SYSTEM.INI"));
    ASSERT_NE(DeviceEntry(), 0u);
  }
  void TearDown() override {
    // The session goes first, so whatever it still does with its connections finds a running
    // server; the directory goes last, when nobody serves it any more.
    session_.reset();
    server_.reset();
    if (!export_dir_.empty()) std::filesystem::remove_all(export_dir_);
  }
  std::string export_dir_;
  std::unique_ptr<nfstest::NfsServer> server_;
  std::unique_ptr<win16test::Session> session_;
};

TEST_F(NfsDevice, ADriveCarriesDosFileCallsOverNfs) {
  ASSERT_EQ(Connect("F:", "\\\\127.0.0.1\\export"), 0);
  // GetDriveType counts drives from 0, so F: is 5, while _getdcwd, _dos_getdiskfree and INT 21h
  // 36h below count from 1 and take 6.
  EXPECT_EQ(GetDriveType(5), UINT(DRIVE_REMOTE));

  // 10 MiB onto the drive and back, checked on the server's disk too.
  win16test::WriteRandomFile(session_->HostPath("BIG.BIN"), 10 << 20, 7);
  ASSERT_TRUE(CopyFile("C:\\BIG.BIN", "F:\\BIG.BIN"));
  ASSERT_TRUE(CopyFile("F:\\BIG.BIN", "C:\\BACK.BIN"));
  std::string sha = win16test::Sha256OfFile(session_->HostPath("BIG.BIN"));
  EXPECT_EQ(win16test::Sha256OfFile(export_dir_ + "/BIG.BIN"), sha);
  EXPECT_EQ(win16test::Sha256OfFile(session_->HostPath("BACK.BIN")), sha);

  // Seek and a text-mode read on the drive.
  int h = _open("F:\\short.txt", _O_RDONLY);
  ASSERT_GE(h, 0);
  EXPECT_EQ(_lseek(h, 2, SEEK_SET), 2);
  char text[8] = {};
  // Seven bytes are asked for, but from position 2 the five of "short" leave only three. The array
  // was zeroed, so the text has its end.
  EXPECT_EQ(_read(h, text, sizeof text - 1), 3);
  EXPECT_STREQ(text, "ort");
  EXPECT_EQ(_filelength(h), 5);
  // Its sharing mode holds against the session's other opens of the file.
  int other = _sopen("F:\\SHORT.TXT", _O_RDWR | _O_BINARY, _SH_DENYWR);
  EXPECT_EQ(other, -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_close(h), 0);
  other = _sopen("F:\\SHORT.TXT", _O_RDONLY | _O_BINARY, _SH_DENYWR);
  ASSERT_GE(other, 0);
  EXPECT_EQ(_open("F:\\SHORT.TXT", _O_WRONLY | _O_BINARY), -1);
  EXPECT_EQ(_close(other), 0);

  // A text-mode write goes out with DOS's line ends; an open file is not deleted.
  h = _open("F:\\LINES.TXT", _O_WRONLY | _O_CREAT | _O_TEXT);
  ASSERT_GE(h, 0);
  // The count is of the caller's bytes, 4, though 6 reach the file once each line end has become
  // two characters.
  EXPECT_EQ(_write(h, "a\nb\n", 4), 4);
  // For DOS itself a write of no bytes sets the file's length to the current position. The
  // position is the end here, so the content checked below stays whole.
  EXPECT_EQ(_write(h, "", 0), 0);
  EXPECT_EQ(_unlink("F:\\LINES.TXT"), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_close(h), 0);
  std::ifstream lines(export_dir_ + "/LINES.TXT", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(lines)), {}), "a\r\nb\r\n");
  EXPECT_EQ(_unlink("F:\\LINES.TXT"), 0);

  // The long name is listed under its alias and opens by it.
  std::vector<std::string> names = Listing("F:\\*.*");
  // Compared as a set, because the order of a directory listing is the server's affair. The alias
  // is the long name in capitals without its spaces, cut to six characters before the number:
  // ALONGNAME gives ALONGN~1.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"ALONGN~1.TXT", "BIG.BIN", "SHORT.TXT"}));
  h = _open("F:\\alongn~1.txt", _O_RDONLY | _O_BINARY);
  ASSERT_GE(h, 0);
  EXPECT_EQ(_read(h, text, 4), 4);
  _close(h);
  EXPECT_EQ(std::string(text, 4), "long");

  // Directories, rename and delete.
  EXPECT_EQ(_mkdir("F:\\NEWDIR"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(export_dir_ + "/NEWDIR"));
  EXPECT_EQ(_mkdir("F:\\NEWDIR"), -1);
  EXPECT_EQ(Listing("F:\\NEWDIR\\*.*"), (std::vector<std::string>{".", ".."}));
  // The task's current directory of the drive.
  EXPECT_EQ(_chdir("F:\\NEWDIR"), 0);
  char cwd[64];
  ASSERT_NE(_getdcwd(6, cwd, sizeof cwd), nullptr);
  EXPECT_STREQ(cwd, "F:\\NEWDIR");
  // With no backslash after the colon the name is relative to the current directory of F:, so the
  // file must turn up in NEWDIR.
  h = _open("F:INSIDE.TXT", _O_WRONLY | _O_CREAT | _O_BINARY);
  ASSERT_GE(h, 0);
  EXPECT_EQ(_close(h), 0);
  EXPECT_TRUE(std::filesystem::exists(export_dir_ + "/NEWDIR/INSIDE.TXT"));
  EXPECT_EQ(_unlink("F:..\\NEWDIR\\INSIDE.TXT"), 0);
  EXPECT_EQ(_chdir("F:\\SHORT.TXT"), -1);
  // Back to the root before the _rmdir, since DOS does not remove a drive's current directory.
  EXPECT_EQ(_chdir("F:\\"), 0);
  EXPECT_STREQ(_getdcwd(6, cwd, sizeof cwd), "F:\\");
  EXPECT_EQ(_rmdir("F:\\NEWDIR"), 0);
  EXPECT_FALSE(std::filesystem::exists(export_dir_ + "/NEWDIR"));
  EXPECT_EQ(_rename("F:\\BIG.BIN", "F:\\MOVED.BIN"), 0);
  EXPECT_TRUE(std::filesystem::exists(export_dir_ + "/MOVED.BIN"));
  EXPECT_EQ(_rename("F:\\MOVED.BIN", "C:\\MOVED.BIN"), -1);
  EXPECT_EQ(errno, EXDEV);
  // Also shows that the refused rename to C: left the file where it was.
  EXPECT_EQ(_unlink("F:\\MOVED.BIN"), 0);
  EXPECT_FALSE(std::filesystem::exists(export_dir_ + "/MOVED.BIN"));
  EXPECT_EQ(_open("F:\\MOVED.BIN", _O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);

  // Free space, by the C run time and by INT 21h 36h.
  diskfree_t space{};
  EXPECT_EQ(_dos_getdiskfree(6, &space), 0u);
  EXPECT_GT(space.total_clusters, 0u);
  DOSREGS r{};
  r.AX = 0x3600;
  r.DX = 6;
  DOS3Call(&r);
  // AX=FFFFh is how function 36h reports an invalid drive; otherwise DX holds the total number of
  // clusters.
  EXPECT_NE(r.AX, 0xFFFF);
  EXPECT_GT(r.DX, 0);
}

TEST_F(NfsDevice, TheRedirectionListShowsTheConnectionUntilItIsCancelled) {
  ASSERT_EQ(Connect("F:", "\\\\127.0.0.1\\export"), 0);
  Request names(160);
  // The first 5F03h succeeds although Connect has already taken F: with the same path; only the
  // second one counts as a duplicate.
  DOSREGS r = Redirector(0x5F03, 4, NFSDEV_REDIRECTION_MARKER, "F:", "\\\\127.0.0.1\\export", names);
  EXPECT_FALSE(r.Carry());
  r = Redirector(0x5F03, 4, NFSDEV_REDIRECTION_MARKER, "F:", "\\\\127.0.0.1\\export", names);
  EXPECT_TRUE(r.Carry()) << "a second redirection of F: is a duplicate";
  EXPECT_EQ(r.AX, 0x55);

  r = Redirector(0x5F02, 0, 0, "", "", names);
  ASSERT_FALSE(r.Carry());
  EXPECT_STREQ(reinterpret_cast<char*>(names.at(0)), "F:");
  EXPECT_STREQ(reinterpret_cast<char*>(names.at(16)), "\\\\127.0.0.1\\export");
  EXPECT_EQ(r.BL(), 4);
  // BX is the index into the list, and carry at index 1 marks its end after a single entry.
  EXPECT_TRUE(Redirector(0x5F02, 1, 0, "", "", names).Carry());

  // The device's own enumeration gives the record.
  Request block(NFSREQ_SIZE);
  block.Text(NFSREQ_LOCAL, "A:");
  // The enumeration goes on from the local name in the block: "A:" leads to F:, and the F: now in
  // the block leads past the last record. The end is not an error, the call still gives 0 but with
  // type 0.
  EXPECT_EQ(CallDevice(NFSDEV_NEXT, block), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(block.at(NFSREQ_LOCAL)), "F:");
  EXPECT_EQ(*block.at(NFSREQ_TYPE), 4);
  EXPECT_EQ(CallDevice(NFSDEV_NEXT, block), 0);
  EXPECT_EQ(*block.at(NFSREQ_TYPE), 0);

  EXPECT_FALSE(Redirector(0x5F04, 0, 0, "F:", "", names).Carry());
  EXPECT_TRUE(Redirector(0x5F02, 0, 0, "", "", names).Carry());
  EXPECT_EQ(_open("F:\\SHORT.TXT", _O_RDONLY), -1);
  EXPECT_EQ(GetDriveType(5), 0u);
  EXPECT_EQ(Connect("F:", "\\\\127.0.0.1\\export"), 0) << "the letter is free again";
}

TEST_F(NfsDevice, AWrongExportAndAServerThatIsDown) {
  EXPECT_EQ(Connect("G:", "\\\\127.0.0.1\\nothere"), 0x32);
  EXPECT_EQ(Connect("G:", "\\\\127.0.0.1"), 0x32);
  // The path names the host, yet an address of 0 is refused: the address field of the block must
  // be filled in too.
  EXPECT_EQ(Connect("G:", "\\\\127.0.0.1\\export", 0), 0x32);
  EXPECT_EQ(Connect("NUL", "\\\\127.0.0.1\\export"), 0x33);
  EXPECT_EQ(Connect("C:", "\\\\127.0.0.1\\export"), 0x33) << "C: is the layer's own drive";
  {
    // Every field is bounded: a path that fills its 80 bytes without an end.
    Request block(NFSREQ_SIZE);
    block.Text(NFSREQ_LOCAL, "G:");
    std::memset(block.at(NFSREQ_PATH), 'x', NFSREQ_PATH_SIZE);
    block.Dword(NFSREQ_ADDRESS, kLoopback);
    EXPECT_EQ(CallDevice(NFSDEV_CONNECT, block), 0x32);
    // The path is made good again so that the unended password is the only thing left to refuse,
    // with a code of its own.
    block.Text(NFSREQ_PATH, "\\\\127.0.0.1\\export");
    std::memset(block.at(NFSREQ_PASSWORD), 'p', NFSREQ_PASSWORD_SIZE);
    EXPECT_EQ(CallDevice(NFSDEV_CONNECT, block), 0x05);
  }
  ASSERT_EQ(Connect("G:", "\\\\127.0.0.1\\export"), 0);
  // A letter in use refuses another path; the same path again is accepted, as the print job test
  // shows.
  EXPECT_EQ(Connect("G:", "\\\\127.0.0.1\\other"), 0x34);
  server_->Stop();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Connect("H:", "\\\\127.0.0.1\\export"), NFSDEV_NO_ANSWER);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "within the 2 s time-out";
  Request usage(NFSUSAGE_SIZE);
  usage.Text(NFSUSAGE_LOCAL, "G:");
  EXPECT_NE(CallDevice(NFSDEV_USAGE, usage), 0);
}

// The time-out is the device's setting on the session clock: 2000 session
// milliseconds at clock speed 4 are half a second.
TEST_F(NfsDevice, AServerThatStopsAnsweringGivesNoAnswerWithinTheTimeOut) {
  // Reset first, so that the old session has ended before the new one is built; an assignment
  // alone would build the new one while the old still lived.
  session_.reset();
  session_ = std::make_unique<win16test::Session>(
      std::vector<win16test::IniSetting>{{"nfsdev", "Timeout", "2000"}, {"clock", "speed", "4"}});
  ASSERT_TRUE(WritePrivateProfileString("386Enh", "device", "VNFS.386", "SYSTEM.INI"));
  server_->Freeze();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Connect("H:", "\\\\127.0.0.1\\export"), NFSDEV_NO_ANSWER);
  auto took = std::chrono::steady_clock::now() - start;
  // The wait should be 2000 / 4 = 500 ms, with 50 ms of slack below. The upper bound lies under
  // 2000 ms, so a device that waited by the host's clock would fail.
  EXPECT_GE(took, std::chrono::milliseconds(450));
  EXPECT_LT(took, std::chrono::milliseconds(1500));
}

TEST_F(NfsDevice, ExportsMountListAndUsageComeFromTheServer) {
  Request list(NFSLIST_ANSWER + 1024);
  list.Dword(NFSLIST_ADDRESS, kLoopback);
  list.Word(NFSLIST_CAPACITY, 1024);
  ASSERT_EQ(CallDevice(NFSDEV_EXPORTS, list), 0);
  ASSERT_GT(list.GetWord(NFSLIST_LENGTH), 0);
  // The server shows the export under its Pseudo path, as mount_path_pseudo in its configuration
  // asks, and not under the temporary directory's real path.
  EXPECT_STREQ(reinterpret_cast<char*>(list.at(NFSLIST_ANSWER)), "/export");

  ASSERT_EQ(Connect("F:", "\\\\127.0.0.1\\export"), 0);
  list.Word(NFSLIST_CAPACITY, 1024);
  EXPECT_EQ(CallDevice(NFSDEV_MOUNTS, list), 0);

  Request usage(NFSUSAGE_SIZE);
  usage.Text(NFSUSAGE_LOCAL, "F:");
  ASSERT_EQ(CallDevice(NFSDEV_USAGE, usage), 0);
  EXPECT_GT(usage.GetDword(NFSUSAGE_TOTAL_KB), 0u);
  EXPECT_LE(usage.GetDword(NFSUSAGE_AVAILABLE_KB), usage.GetDword(NFSUSAGE_TOTAL_KB));
  EXPECT_LE(usage.GetDword(NFSUSAGE_CAPACITY), 100u);
  usage.Text(NFSUSAGE_LOCAL, "Q:");
  EXPECT_EQ(CallDevice(NFSDEV_USAGE, usage), 0x30);

  // A list that does not fit keeps whole entries and says so.
  list.Word(NFSLIST_CAPACITY, 3);
  // "/export" with its end needs 8 bytes, so with room for 3 not one whole entry fits and the
  // length is 0.
  EXPECT_EQ(CallDevice(NFSDEV_EXPORTS, list), 3);
  EXPECT_EQ(list.GetWord(NFSLIST_LENGTH), 0);
}

TEST_F(NfsDevice, PingAndBroadcastAreAnsweredByRpcbind) {
  Request rpc(NFSRPC_ANSWER + 1024);
  // Fills in every request field on each call, so an earlier call's answer cannot affect the next.
  // Procedure 0 is the one that RPC programs answer without doing any work; protocol 17 is UDP and
  // 6 is TCP.
  auto ask = [&](DWORD function, DWORD address, DWORD program, DWORD version, WORD protocol) {
    rpc.Dword(NFSRPC_ADDRESS, address);
    rpc.Dword(NFSRPC_PROGRAM, program);
    rpc.Dword(NFSRPC_VERSION, version);
    rpc.Dword(NFSRPC_PROCEDURE, 0);
    rpc.Word(NFSRPC_PROTOCOL, protocol);
    rpc.Word(NFSRPC_CAPACITY, 1024);
    return CallDevice(function, rpc);
  };
  EXPECT_EQ(ask(NFSDEV_PING, kLoopback, 100000, 2, 17), 0);
  EXPECT_EQ(ask(NFSDEV_PING, kLoopback, 100005, 3, 17), 0);
  EXPECT_EQ(ask(NFSDEV_PING, kLoopback, 100003, 3, 6), 0);
  EXPECT_NE(ask(NFSDEV_PING, kLoopback, 150001, 2, 17), 0) << "no PC-NFS daemon here";
  ASSERT_EQ(ask(NFSDEV_BROADCAST, 0xFFFFFFFF, 100005, 1, 17), 0);
  // The answer starts with the four-byte address of the host that replied, here loopback, the only
  // interface in the namespace.
  ASSERT_GE(rpc.GetWord(NFSRPC_LENGTH), 4);
  EXPECT_EQ(rpc.GetDword(NFSRPC_ANSWER), kLoopback);
}

TEST_F(NfsDevice, PrintersAndIdsComeFromTheSettings) {
  Request list(NFSLIST_ANSWER + 256);
  list.Dword(NFSLIST_ADDRESS, kLoopback);
  list.Word(NFSLIST_CAPACITY, 256);
  ASSERT_EQ(CallDevice(NFSDEV_PRINTERS, list), 0);
  const char* p = reinterpret_cast<char*>(list.at(NFSLIST_ANSWER));
  EXPECT_STREQ(p, "lp");
  // Each printer takes four strings in a row, its name first, so stepping over four ends leads
  // from "lp" to the next printer's name.
  for (int i = 0; i < 4; ++i) p += std::strlen(p) + 1;
  EXPECT_STREQ(p, "laser");

  Request ids(NFSIDS_SIZE);
  ids.Dword(NFSIDS_ADDRESS, kLoopback);
  ids.Text(NFSIDS_USER, "alice");
  EXPECT_EQ(CallDevice(NFSDEV_HOST_IDS, ids), 0x0A) << "no password";
  ids.Text(NFSIDS_PASSWORD, "secret");
  ASSERT_EQ(CallDevice(NFSDEV_HOST_IDS, ids), 0);
  EXPECT_EQ(ids.GetDword(NFSIDS_UID), 500u);
  EXPECT_EQ(ids.GetDword(NFSIDS_GID), 100u);
  ASSERT_EQ(ids.GetWord(NFSIDS_GROUP_COUNT), 2);
  // The groups are DWORDs in the order of the Groups setting "100,20", so the second one, 20, is
  // at offset 4.
  EXPECT_EQ(ids.GetDword(NFSIDS_GROUPS + 4), 20u);
}

TEST_F(NfsDevice, APrintJobBecomesAFileInTheExport) {
  ASSERT_EQ(Connect("LPT2", "\\\\127.0.0.1\\export"), 0);
  Request block(NFSREQ_SIZE);
  block.Text(NFSREQ_LOCAL, "LPT2");
  ASSERT_EQ(CallDevice(NFSDEV_PRINTER_RECORD, block), 0);
  EXPECT_EQ(*block.at(NFSREQ_TYPE), 3);
  block.Text(NFSREQ_LOCAL, "LPT1");
  EXPECT_EQ(CallDevice(NFSDEV_PRINTER_RECORD, block), 0x30);

  // The same path again stores the record: the job fields of the port.
  block.Text(NFSREQ_LOCAL, "LPT2");
  ASSERT_EQ(CallDevice(NFSDEV_PRINTER_RECORD, block), 0);
  block.Word(NFSREQ_TASK, 0x1234);
  EXPECT_EQ(CallDevice(NFSDEV_CONNECT, block), 0);
  // Clears the test's own copy, so the 0x1234 read back can only have come from the device's
  // record.
  std::memset(block.at(NFSREQ_TASK), 0, 2);
  ASSERT_EQ(CallDevice(NFSDEV_PRINTER_RECORD, block), 0);
  EXPECT_EQ(block.GetWord(NFSREQ_TASK), 0x1234);

  Request name(16);
  for (const char* job : {"first job\r\n", "second\r\n"}) {
    name.Text(0, "LPT2");
    DOSREGS r{};
    // INT 21h 3Ch creates by name, here the port's name at DS:DX; each create and close makes one
    // job, and the files are numbered in that order.
    r.AX = 0x3C00;
    r.DS = name.buffer.segment;
    r.DX = name.buffer.offset;
    DOS3Call(&r);
    ASSERT_FALSE(r.Carry());
    int handle = r.AX;
    EXPECT_EQ(_write(handle, job, unsigned(std::strlen(job))), int(std::strlen(job)));
    EXPECT_EQ(_close(handle), 0);
  }
  std::ifstream first(export_dir_ + "/JOB00001.PRN"), second(export_dir_ + "/JOB00002.PRN");
  std::string a((std::istreambuf_iterator<char>(first)), {}), b((std::istreambuf_iterator<char>(second)), {});
  EXPECT_EQ(a, "first job\r\n");
  EXPECT_EQ(b, "second\r\n");
}

// The LPR redirector device answers the list first: its printers, then the
// NFS connections.
TEST_F(NfsDevice, TheRedirectionListShowsNfsConnectionsAfterTheLprOnes) {
  session_.reset();
  session_ = std::make_unique<win16test::Session>();
  // Written as a whole file because it has two device= lines: WritePrivateProfileString would
  // replace the first with the second, as they share a key.
  std::ofstream(session_->HostPath("WINDOWS/SYSTEM.INI"), std::ios::trunc)
      << "[386Enh]\r\ndevice=VNFS.386\r\ndevice=KVLLPR.386\r\n";
  ASSERT_EQ(Connect("F:", "\\\\127.0.0.1\\export"), 0);
  Request names(160);
  ASSERT_FALSE(Redirector(0x5F03, 4, NFSDEV_REDIRECTION_MARKER, "F:", "\\\\127.0.0.1\\export", names).Carry());
  // Added after the NFS connection yet listed before it: the order of the list follows the
  // devices, not the time of the calls.
  ASSERT_FALSE(Redirector(0x5F03, 3, 0x4C50, "LPT1", "\\\\lpdhost\\queue:f", names).Carry());
  DOSREGS r = Redirector(0x5F02, 0, 0, "", "", names);
  ASSERT_FALSE(r.Carry());
  EXPECT_STREQ(reinterpret_cast<char*>(names.at(0)), "LPT1");
  r = Redirector(0x5F02, 1, 0, "", "", names);
  ASSERT_FALSE(r.Carry());
  EXPECT_STREQ(reinterpret_cast<char*>(names.at(0)), "F:");
  EXPECT_TRUE(Redirector(0x5F02, 2, 0, "", "", names).Carry());
}

TEST(NfsDeviceAbsent, WithoutTheSystemIniLineThereIsNoEntryPoint) {
  win16test::Session session;
  EXPECT_EQ(DeviceEntry(), 0u);
}

TEST(NfsAliases, LongNamesGetStableAliases) {
  // aliases[i] belongs to raw[i]; the names of one case stand for one directory, within which the
  // aliases must differ.
  struct Case {
    std::vector<std::string> raw, aliases;
  };
  // A name that already fits 8.3 keeps its spelling, as "readme" does. Numbers follow the sorted
  // names and not the order given: "draft" sorts before "final", so it gets ~1 though it comes
  // second. A real file called ALONGN~1.TXT keeps that name and pushes the long one to ~2. The two
  // dot entries get an empty alias, and a leading dot is dropped before the cut to six characters.
  const Case cases[] = {
      {{"A Long Name.txt", "SHORT.TXT", "readme"}, {"ALONGN~1.TXT", "SHORT.TXT", "readme"}},
      {{"report-2024.final.doc", "report-2024.draft.doc"}, {"REPORT~2.DOC", "REPORT~1.DOC"}},
      {{"ALONGN~1.TXT", "a longname.txt"}, {"ALONGN~1.TXT", "ALONGN~2.TXT"}},
      {{".", "..", ".profile"}, {"", "", "PROFIL~1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(win16::nfsdev::AliasNames(c.raw), c.aliases) << c.raw[0];
}

}  // namespace
