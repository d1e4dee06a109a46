// Home-only accounts against real clients: every way a client can name a
// path outside its home (relative, absolute, "..", a drive letter, trailing
// dots and blanks, a host link out of the home) is refused with the
// engine's reply, and nothing outside the home is read or written; what
// lies inside, named in any of those ways, is served.
#include <filesystem>
#include <map>
#include <fstream>

#include "program_fixture.h"

namespace vnftpdtest {
namespace {

namespace fs = std::filesystem;

// Both accounts have the home C:\FTP\ANNA. The last two numbers are the read and write rights:
// anna has 2 for both, which confines her to the home, and reader has 1 for writing, which grants
// nothing.
class Confinement : public ProgramTest {
 protected:
  std::vector<Account> Accounts() const override {
    return {{"anna", "Secret", "C:\\FTP\\ANNA", 0, 0, 2, 2}, {"reader", "r", "C:\\FTP\\ANNA", 0, 0, 2, 1}};
  }
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(C("FTP/ANNA/sub"));
    // ANNA2 and ANNAX begin with the home's own name, so a check that compared leading letters
    // without looking for the end of the name would let them in.
    fs::create_directories(C("FTP/ANNA2"));
    fs::create_directories(C("FTP/ANNAX"));
    std::ofstream(C("FTP/ANNA/hello.txt")) << "hello";
    std::ofstream(C("FTP/ANNA2/secret.txt")) << "secret2";
    std::ofstream(C("FTP/ANNAX/secret.txt")) << "secretx";
    std::ofstream(C("FTP/outside.txt")) << "outside";
    fs::create_directory_symlink("../ANNA2", C("FTP/ANNA/link"));
    fs::create_symlink("../outside.txt", C("FTP/ANNA/escape.txt"));
    // The target would be made.txt in the root of drive C, which does not exist. A STOR that
    // followed the link unchecked would create it there.
    fs::create_symlink("../../made.txt", C("FTP/ANNA/dangle.txt"));
    fs::create_directory_symlink("sub", C("FTP/ANNA/inner"));
    StartProgram();
  }
  // Every host entry outside the home, with its bytes, to see that none changed.
  std::map<std::string, std::string> Outside() const {
    std::map<std::string, std::string> entries;
    // The iterator does not follow directory links by default, so the links in the home cannot
    // lead the walk astray.
    for (auto it = fs::recursive_directory_iterator(session_->root()); it != fs::recursive_directory_iterator(); ++it) {
      std::string path = it->path().string();
      // The slash after ANNA matters: it skips what lies in the home but keeps ANNA2 and ANNAX in
      // the map. Changes under WINDOWS and VANTREL are not noticed.
      if (path.find("/FTP/ANNA/") != std::string::npos || path.find("/WINDOWS") != std::string::npos ||
          path.find("/VANTREL") != std::string::npos)
        continue;
      entries[path] = it->is_regular_file() ? Bytes(path) : "<dir>";
    }
    return entries;
  }
};

TEST_F(Confinement, EveryWayOutOfTheHomeIsRefusedAndEveryWayInIsServed) {
  auto before = Outside();
  // The raw string passes the script on unchanged, so the doubled backslashes are read by Python
  // and not by C++. The script prints one line per command, and the checks below search that
  // output, which is why a failed run ends the test here.
  ASSERT_EQ(RunPython(R"PY(
f = connect("anna", "Secret")
out("PWD", f.pwd())
outside = ["../outside.txt", "..\\outside.txt", "/FTP/outside.txt", "C:\\FTP\\outside.txt", "C:/FTP/outside.txt",
           "c:../outside.txt", "sub/../../outside.txt", "/FTP/ANNA2/secret.txt", "/FTP/ANNAX/secret.txt",
           "../ANNA2/secret.txt", "/FTP/ANNA./../outside.txt", "/FTP/ANNA /../outside.txt", "link/secret.txt",
           "escape.txt", "D:\\x.txt", "/../../outside.txt", "\\FTP\\ANNA\\..\\outside.txt"]
for p in outside:
    out("RETR", p, "=>", reply(f, "RETR " + p))
for p in ["../new.txt", "/FTP/ANNA2/new.txt", "link/new.txt", "dangle.txt", "escape.txt", "C:\\new.txt"]:
    out("STOR", p, "=>", reply(f, "STOR " + p))
out("DELE", reply(f, "DELE ../outside.txt"))
out("DELE", reply(f, "DELE escape.txt"))
out("MKD", reply(f, "MKD ../made"))
out("MKD", reply(f, "MKD link/made"))
out("RMD", reply(f, "RMD ../ANNAX"))
out("RNFR", reply(f, "RNFR ../outside.txt"))
out("RNFR", reply(f, "RNFR hello.txt"))
out("RNTO", reply(f, "RNTO ../moved.txt"))
out("CWD", reply(f, "CWD .."))
out("CWD", reply(f, "CWD link"))
out("CWD", reply(f, "CWD /FTP/ANNA2"))
out("LIST", reply(f, "LIST .."))
out("LIST", reply(f, "LIST link"))
out("NLST", reply(f, "NLST /FTP"))
# Inside, named in several ways.
for p in ["hello.txt", "/FTP/ANNA/hello.txt", "C:\\FTP\\ANNA\\hello.txt", "/ftp/anna/hello.txt",
          "/FTP/ANNA./hello.txt", "sub/../hello.txt", "inner/../hello.txt"]:
    data = []
    out("GET", p, "=>", f.retrbinary("RETR " + p, data.append), b"".join(data))
out("CWD", reply(f, "CWD sub"))
out("PWD", f.pwd())
out("CWD", reply(f, "CWD ../inner"))
out("PWD", f.pwd())
out("CWD", reply(f, "CWD .."))
out("PWD", f.pwd())
import io
out("PUT", f.storbinary("STOR sub/up.txt", io.BytesIO(b"uploaded")))
out("NLST", sorted(f.nlst("sub")))
out("NLST", sorted(f.nlst("*.txt")))
out("NLST", reply(f, "NLST ../*.txt"))
f.quit()
)PY"),
            0)
      << Log();
  std::string out = Output();
  EXPECT_NE(out.find("PWD C:\\FTP\\ANNA\n"), std::string::npos) << out;
  // The list repeats the script's, spelled alike, because the reply quotes the client's own text
  // and not the resolved path. In "sub/../../outside.txt" the first ".." cancels sub and the
  // second leaves the home. "/../../outside.txt" stops at the root and names C:\outside.txt, which
  // does not exist, yet the reply is the same as for a file that does.
  for (const char* p : {"../outside.txt", "..\\outside.txt", "/FTP/outside.txt", "C:\\FTP\\outside.txt",
                        "C:/FTP/outside.txt", "c:../outside.txt", "sub/../../outside.txt", "/FTP/ANNA2/secret.txt",
                        "/FTP/ANNAX/secret.txt", "../ANNA2/secret.txt", "/FTP/ANNA./../outside.txt",
                        "/FTP/ANNA /../outside.txt", "link/secret.txt", "escape.txt", "D:\\x.txt",
                        "/../../outside.txt", "\\FTP\\ANNA\\..\\outside.txt"}) {
    EXPECT_NE(out.find(std::string("RETR ") + p + " => 550 " + p + ": Read permission denied.\n"), std::string::npos)
        << p << "\n" << out;
  }
  // escape.txt and dangle.txt are names inside the home, refused for where they lead: one to an
  // existing file, the other to a missing one.
  for (const char* p : {"../new.txt", "/FTP/ANNA2/new.txt", "link/new.txt", "dangle.txt", "escape.txt", "C:\\new.txt"}) {
    EXPECT_NE(out.find(std::string("STOR ") + p + " => 550 " + p + ": Write permission denied.\n"), std::string::npos)
        << p << "\n" << out;
  }
  EXPECT_NE(out.find("DELE 550 ../outside.txt: Delete permission denied.\nDELE 550 escape.txt: Delete permission denied.\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("MKD 550 ../made: permission denied.\nMKD 550 link/made: permission denied.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("RMD 550 ../ANNAX: permission denied.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("RNFR 550 ../outside.txt: Write permission denied.\n"), std::string::npos) << out;
  // RNTO needs an accepted RNFR before it, so the script first names hello.txt, which lies in the
  // home. The refusal then concerns the new name alone.
  EXPECT_NE(out.find("RNTO 550 ../moved.txt: Write permission denied.\n"), std::string::npos) << out;
  // All three refusals leave the current directory at the home, which the relative names later in
  // the script rely on.
  EXPECT_NE(out.find("CWD 550 ..: permission denied.\nCWD 550 link: permission denied.\nCWD 550 /FTP/ANNA2: permission denied.\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("LIST 550 ..: Read permission denied.\nLIST 550 link: Read permission denied.\n"
                     "NLST 550 /FTP: Read permission denied.\n"),
            std::string::npos) << out;
  // The counterpart of the refusals: a rule that turned away every "..", absolute path, trailing
  // dot or link would fail here.
  for (const char* p : {"hello.txt", "/FTP/ANNA/hello.txt", "C:\\FTP\\ANNA\\hello.txt", "/ftp/anna/hello.txt",
                        "/FTP/ANNA./hello.txt", "sub/../hello.txt", "inner/../hello.txt"}) {
    EXPECT_NE(out.find(std::string("GET ") + p + " => 226 Transfer completed. b'hello'\n"), std::string::npos)
        << p << "\n" << out;
  }
  // "../inner" goes from sub to the home and through the link back to sub, so PWD reports ANNA\sub
  // and not ANNA\inner. The following ".." therefore returns to the home.
  EXPECT_NE(out.find("CWD 250 CWD command successful.\nPWD C:\\FTP\\ANNA\\sub\n"
                     "CWD 250 CWD command successful.\nPWD C:\\FTP\\ANNA\\sub\n"
                     "CWD 250 CWD command successful.\nPWD C:\\FTP\\ANNA\n"),
            std::string::npos) << "a link inside the home leads where it leads\n" << out;
  // escape.txt is listed by name although its contents are refused; dangle.txt, whose target is
  // missing, does not appear.
  EXPECT_NE(out.find("NLST ['up.txt']\nNLST ['escape.txt', 'hello.txt']\nNLST 550 ../*.txt: Read permission denied.\n"),
            std::string::npos) << "a pattern lists inside its directory only\n" << out;
  EXPECT_EQ(Bytes(C("FTP/ANNA/sub/up.txt")), "uploaded");
  // The map holds names and bytes, so a file made, changed, moved or removed out there would show.
  // The upload to sub lies in the home and does not disturb it.
  EXPECT_EQ(Outside(), before) << "nothing outside the home was written";
  EXPECT_FALSE(fs::exists(C("made.txt")));
}

// The names used here all lie inside the home, so the refusals come from the missing write right
// and not from the path check.
TEST_F(Confinement, ReadOnlyAccountReadsItsHomeAndWritesNothing) {
  ASSERT_EQ(RunPython(R"PY(
import io
f = connect("reader", "r")
data = []
out("GET", f.retrbinary("RETR hello.txt", data.append), b"".join(data))
out("PUT", reply(f, "STOR new.txt"))
out("DELE", reply(f, "DELE hello.txt"))
out("MKD", reply(f, "MKD made"))
out("RNFR", reply(f, "RNFR hello.txt"))
out("NLST", sorted(f.nlst()))
f.quit()
)PY"),
            0)
      << Log();
  std::string out = Output();
  EXPECT_NE(out.find("GET 226 Transfer completed. b'hello'\n"), std::string::npos) << out;
  // Renaming is already refused at RNFR, so the script has no RNTO to try.
  EXPECT_NE(out.find("PUT 550 new.txt: Write permission denied.\nDELE 550 hello.txt: Delete permission denied.\n"
                     "MKD 550 made: permission denied.\nRNFR 550 hello.txt: Write permission denied.\n"),
            std::string::npos) << out;
  // Without an argument NLST also names directories and links, even "link", which leads out of the
  // home.
  EXPECT_NE(out.find("NLST ['escape.txt', 'hello.txt', 'inner', 'link', 'sub']"), std::string::npos) << out;
  // Looks at the host's files as well, since a refusing reply alone would not prove that nothing
  // was done.
  EXPECT_EQ(Bytes(C("FTP/ANNA/hello.txt")), "hello");
  EXPECT_FALSE(fs::exists(C("FTP/ANNA/new.txt")));
  EXPECT_FALSE(fs::exists(C("FTP/ANNA/made")));
}

}  // namespace
}  // namespace vnftpdtest
