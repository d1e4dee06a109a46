// The driver's NFS connections against a real NFS server (nfs-ganesha with
// rpcbind, in the tests' own network namespace) through the NFS client
// device: a drive connected through WNetAddConnection carries the layer's
// DOS file calls, shows in the redirection list and is cancelled; a wrong
// export and a server that is down give their WN codes; hosts found in the
// hosts file and given dotted; an NFS printer port takes print jobs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "dos_calls.h"
#include "driver_fixture.h"
#include "nfs_server.h"
#include "win/dosrt.h"
#include "wn_codes.h"

namespace {

using kvlnettest::Driver;

// The same text serves as the path to connect and as the name the driver and DOS must give back,
// so any change of spelling on the way fails.
const char kExportPath[] = "\\\\127.0.0.1\\export";

// _A_SUBDIR adds directories to the plain files, so "." and ".." appear where the server gives
// them. A pattern that finds nothing returns an empty list, the same as a drive that is gone.
std::vector<std::string> Listing(const char* pattern) {
  std::vector<std::string> names;
  find_t f{};
  for (unsigned r = _dos_findfirst(pattern, _A_SUBDIR, &f); r == 0; r = _dos_findnext(&f)) names.push_back(f.name);
  return names;
}

bool CopyFile(const char* from, const char* to) {
  int in = _open(from, _O_RDONLY | _O_BINARY);
  int out = _open(to, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY);
  std::vector<char> chunk(32768);
  bool ok = in >= 0 && out >= 0;
  // A read of 0 is the end of the file and leaves ok as it is. A negative count or a write shorter
  // than the read makes ok false and ends the loop.
  for (int n; ok && (n = _read(in, chunk.data(), unsigned(chunk.size()))) != 0;)
    ok = n > 0 && _write(out, chunk.data(), unsigned(n)) == n;
  if (in >= 0) _close(in);
  // The close stands first so that it runs even when the copy has failed; the other way round, &&
  // would skip it and leave the handle open. Its result counts too, since a late write error can
  // show up there.
  if (out >= 0) ok = _close(out) == 0 && ok;
  return ok;
}

// This reads the server's disk directly and not through the DOS drive, so it shows what really
// arrived.
std::string HostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The DOS redirection list: local name and network name of each entry.
std::vector<std::pair<std::string, std::string>> Redirections() {
  std::vector<std::pair<std::string, std::string>> list;
  char local[kDosLocalNameSize], network[kDosNetworkNameSize];
  // The list is walked by index until the call reports no entry. The limit of 32 keeps the loop
  // finite if it never does.
  for (WORD i = 0; i < 32 && GetDosRedirection(i, local, network); ++i) list.emplace_back(local, network);
  return list;
}

class DriverNfs : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, but TearDown still runs. The directory's name is then empty
    // and both pointers are null, which TearDown has to allow for.
    if (!nfstest::NamespaceProblem().empty())
      GTEST_SKIP() << "no network namespace for the NFS server (" << nfstest::NamespaceProblem() << ")";
    export_dir_ = nfstest::ExportDir();
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the server starts.
    std::ofstream(export_dir_ + "/SHORT.TXT") << "short";
    server_ = std::make_unique<nfstest::NfsServer>(export_dir_);
    ASSERT_TRUE(server_->ready()) << "the NFS server did not come up; see " << server_->log();
    // The device's time-out of 2000 ms is set here; the test of the stopped server measures
    // against it.
    driver_ = std::make_unique<Driver>(
        std::vector<win16test::IniSetting>{{"nfsdev", "Timeout", "2000"}, {"nfsdev", "UserId", "500"},
                                           {"nfsdev", "GroupId", "100"}},
        std::vector<std::pair<std::string, std::string>>{},
        std::vector<std::pair<std::string, std::string>>{{"UserName", "alice"}},
        std::vector<std::string>{"VNFS.386", "KVLLPR.386"});
  }
  void TearDown() override {
    // The driver goes first, so that its exit can still end its connections while the server
    // answers. The directory goes last, when the server no longer exports it.
    driver_.reset();
    server_.reset();
    if (!export_dir_.empty()) std::filesystem::remove_all(export_dir_);
  }
  // The driver takes writable char pointers, so the arguments are copied. The order also changes:
  // the password comes last here but second in AddConnection.
  WORD Add(const std::string& path, const std::string& local, const std::string& password = "") {
    std::string p = path, w = password, l = local;
    return driver_->wnet().AddConnection(p.data(), w.data(), l.data());
  }
  // Errors come back as texts in parentheses, so a failed comparison shows which step went wrong.
  // At most 63 bytes are read, enough for the small files used here.
  std::string ReadAll(const char* dos_path) {
    int h = _open(dos_path, _O_RDONLY | _O_BINARY);
    if (h < 0) return "(cannot open)";
    char text[64] = {};
    int n = _read(h, text, sizeof text - 1);
    _close(h);
    return n >= 0 ? std::string(text, size_t(n)) : "(cannot read)";
  }

  std::string export_dir_;
  std::unique_ptr<nfstest::NfsServer> server_;
  std::unique_ptr<Driver> driver_;
};

TEST_F(DriverNfs, ADriveCarriesDosFileCallsUntilItIsCancelled) {
  char path[] = "\\\\127.0.0.1\\export", password[] = "", local[] = "F:";
  // This call goes through the Windows function and the ones below mostly straight to the driver,
  // so both ways in are covered.
  ASSERT_EQ(WNetAddConnection(path, password, local), UINT(WN_SUCCESS)) << "through USER";
  // Drives count from 0 for A:, so 5 is F:.
  EXPECT_EQ(GetDriveType(5), UINT(DRIVE_REMOTE));

  // 10 MiB onto the drive and back, checked on the server's disk too.
  win16test::WriteRandomFile(driver_->session().HostPath("BIG.BIN"), 10 << 20, 22);
  ASSERT_TRUE(CopyFile("C:\\BIG.BIN", "F:\\BIG.BIN"));
  ASSERT_TRUE(CopyFile("F:\\BIG.BIN", "C:\\BACK.BIN"));
  std::string sha = win16test::Sha256OfFile(driver_->session().HostPath("BIG.BIN"));
  // The server's own copy is checked as well. A fault that changed the data the same way on both
  // trips would leave BACK.BIN correct.
  EXPECT_EQ(win16test::Sha256OfFile(export_dir_ + "/BIG.BIN"), sha);
  EXPECT_EQ(win16test::Sha256OfFile(driver_->session().HostPath("BACK.BIN")), sha);

  std::vector<std::string> names = Listing("F:\\*.*");
  // Sets are compared because the order of a directory listing is not fixed. The root of the drive
  // shows no "." and "..", while NEWDIR below shows both.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"BIG.BIN", "SHORT.TXT"}));
  EXPECT_EQ(_mkdir("F:\\NEWDIR"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(export_dir_ + "/NEWDIR"));
  EXPECT_EQ(Listing("F:\\NEWDIR\\*.*"), (std::vector<std::string>{".", ".."}));
  EXPECT_EQ(_rmdir("F:\\NEWDIR"), 0);
  EXPECT_FALSE(std::filesystem::exists(export_dir_ + "/NEWDIR"));

  // The connection as Windows sees it: the driver's answer and DOS's list.
  EXPECT_EQ(driver_->Connection("F:"), kExportPath);
  char remote[64];
  UINT size = sizeof remote;
  ASSERT_EQ(WNetGetConnection(local, remote, &size), UINT(WN_SUCCESS));
  EXPECT_STREQ(remote, kExportPath);
  EXPECT_EQ(Redirections(), (std::vector<std::pair<std::string, std::string>>{{"F:", kExportPath}}));
  // The refused second connect must leave the first one as it was, which the cancel below then
  // finds.
  EXPECT_EQ(Add(kExportPath, "F:"), WN_ALREADY_CONNECTED);

  EXPECT_EQ(driver_->wnet().CancelConnection(local, FALSE), WN_SUCCESS);
  EXPECT_EQ(driver_->Connection("F:"), "");
  EXPECT_EQ(Redirections(), (std::vector<std::pair<std::string, std::string>>{}));
  // The file is still on the server, so -1 here means that the letter no longer leads there.
  EXPECT_EQ(_open("F:\\SHORT.TXT", _O_RDONLY), -1);
  EXPECT_EQ(driver_->wnet().CancelConnection(local, FALSE), WN_NOT_CONNECTED);
  EXPECT_EQ(Add(kExportPath, "F:"), WN_SUCCESS) << "the letter is free again";
  EXPECT_EQ(ReadAll("F:\\SHORT.TXT"), "short");
}

TEST_F(DriverNfs, AWrongExportAndAServerThatIsDown) {
  // The server is up but has no such export, which gives a different code from the silence tested
  // below.
  EXPECT_EQ(Add("\\\\127.0.0.1\\nothere", "G:"), WN_BAD_NETNAME);
  EXPECT_EQ(Redirections(), (std::vector<std::pair<std::string, std::string>>{}));
  // The server stops while the driver keeps running, so the next connect goes to an address where
  // nothing answers.
  server_->Stop();
  auto start = std::chrono::steady_clock::now();
  WORD down = Add(kExportPath, "G:");
  EXPECT_EQ(down, WN_NO_RESPONSE);
  // The 5 seconds leave room above the time-out, yet a connect that waited it out three times
  // would fail.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "within the device's 2 s time-out";
  char text[120];
  WORD size = sizeof text;
  driver_->wnet().GetErrorText(down, text, &size);
  EXPECT_STREQ(text, "Sorry: No response from server received.");
  EXPECT_EQ(driver_->Connection("G:"), "");
}

TEST_F(DriverNfs, AHostOfTheHostsFileAndOneGivenDotted) {
  // The setting names the directory and not the file. It is written after the driver has started,
  // so the driver has to look it up when it connects.
  WritePrivateProfileString("PELMOR", "HOSTSPATH", "C:\\NET", "VANTREL.INI");
  std::filesystem::create_directories(driver_->session().HostPath("NET"));
  // The last line has no line end on purpose: the host on it must still be found.
  std::ofstream(driver_->session().HostPath("NET/HOSTS"), std::ios::binary) << "# hosts\r\n127.0.0.1 nfsserver";
  ASSERT_EQ(Add("\\\\nfsserver\\export", "F:"), WN_SUCCESS);
  ASSERT_EQ(Add("\\\\0x7f000001\\export", "G:"), WN_SUCCESS);
  EXPECT_EQ(ReadAll("F:\\SHORT.TXT"), "short");
  EXPECT_EQ(ReadAll("G:\\SHORT.TXT"), "short");
  // The connection keeps the host as it was typed and not the address found for it.
  EXPECT_EQ(driver_->Connection("F:"), "\\\\nfsserver\\export");
  EXPECT_EQ(driver_->Connection("G:"), "\\\\0x7f000001\\export");
  EXPECT_EQ(Add("\\\\elsewhere\\export", "H:"), WN_BAD_NETNAME);
}

TEST_F(DriverNfs, AnNfsPrinterPortTakesPrintJobsAndTheExitEndsEveryConnection) {
  ASSERT_EQ(Add(kExportPath, "LPT2"), WN_SUCCESS);
  ASSERT_EQ(Add(kExportPath, "F:"), WN_SUCCESS);
  EXPECT_EQ(driver_->Connection("LPT2"), kExportPath);
  // Case is ignored and one closing colon is dropped. A second colon, or a name without its
  // number, is no port.
  EXPECT_EQ(driver_->Connection("lpt2:"), kExportPath) << "the port's name as the spooler gives it";
  EXPECT_EQ(driver_->Connection("LPT2::"), "");
  EXPECT_EQ(driver_->Connection("LPT"), "");
  char lpt2[] = "LPT2:", lpt3[] = "LPT3";
  WORD handle = 0;
  char title[] = "job";
  ASSERT_EQ(driver_->wnet().OpenJob(lpt2, title, 1, &handle), WN_SUCCESS);
  const std::string job = "a page\r\n\f";
  EXPECT_EQ(_lwrite(HFILE(handle), job.data(), UINT(job.size())), job.size());
  EXPECT_EQ(driver_->wnet().CloseJob(handle, nullptr, lpt2), WN_SUCCESS);
  // The job is compared byte for byte, so the CR LF and the form feed must pass unchanged.
  EXPECT_EQ(HostFile(export_dir_ + "/JOB00001.PRN"), job);

  // The pointer starts as null, so the check below proves that the driver set it. A successful
  // lock is paired with an unlock.
  kvlnettest::QueueData* queue = nullptr;
  EXPECT_EQ(driver_->wnet().LockQueueData(lpt2, nullptr, &queue), WN_SUCCESS);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->pqJobcount, 0);
  EXPECT_EQ(driver_->wnet().UnlockQueueData(lpt2), WN_SUCCESS);
  EXPECT_EQ(driver_->wnet().LockQueueData(lpt3, nullptr, &queue), WN_NOT_CONNECTED);
  // The codes tell the two ports apart: LPT2 is connected, but its job cannot be cancelled, while
  // LPT3 has no queue at all.
  EXPECT_EQ(driver_->wnet().CancelJob(lpt2, 1), WN_NET_ERROR);
  EXPECT_EQ(driver_->wnet().CancelJob(lpt3, 1), WN_BAD_QUEUE);

  // The drive and the printer port each hold one redirection, and the exit must end both without
  // any cancel from the test.
  EXPECT_EQ(Redirections().size(), 2u);
  driver_->Unload();
  EXPECT_EQ(Redirections(), (std::vector<std::pair<std::string, std::string>>{}));
  EXPECT_EQ(_open("F:\\SHORT.TXT", _O_RDONLY), -1);
}

}  // namespace
