// curl and lftp in active mode against the engine: download, upload and
// listing, with every file checked by its SHA-256.
#include "engine_fixture.h"

namespace ftpdtest {
namespace {

// Anna's account, three slots and two random files serve both tests: data.bin waits in the home
// directory to be downloaded and up.bin in the work directory to be uploaded. The client runs as
// an outside program, so its exit status is asserted before any file is hashed.
class FtpdOtherClients : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    app_->AddAccount({"anna", "secret"});
    app_->ReserveSlots(3);
    // The odd sizes leave a short last block and show up in the listing checks: 2097152 + 5 =
    // 2097157 and 1048576 + 333 = 1048909.
    win16test::WriteRandomFile(Home("data.bin"), 2 * 1024 * 1024 + 5, 11);
    win16test::WriteRandomFile(Work("up.bin"), 1024 * 1024 + 333, 12);
  }
  std::string Url(const std::string& path = "") const {
    return "ftp://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }
};

TEST_F(FtpdOtherClients, CurlDownloadsUploadsAndLists) {
  // "-P -" selects active mode, with curl announcing the local address of its control connection.
  std::string curl = "curl -sS --max-time 60 -P - -u anna:secret ";
  ASSERT_EQ(RunShell(curl + Url("data.bin") + " -o down.bin"), 0);
  EXPECT_EQ(win16test::Sha256OfFile(Work("down.bin")), win16test::Sha256OfFile(Home("data.bin")));

  // Url() ends in a slash, so curl stores the file under its local name, up.bin.
  ASSERT_EQ(RunShell(curl + "-T up.bin " + Url()), 0);
  EXPECT_EQ(win16test::Sha256OfFile(Home("up.bin")), win16test::Sha256OfFile(Work("up.bin")));

  ASSERT_EQ(RunShell(curl + Url() + " -o list.txt"), 0);
  std::string list = Output("list.txt");
  EXPECT_NE(list.find("data.bin               2097157  "), std::string::npos) << list;
  EXPECT_NE(list.find("up.bin                 1048909  "), std::string::npos) << list;
}

TEST_F(FtpdOtherClients, LftpWithPassiveModeOffGetsPutsAndLists) {
  std::string script =
      "set ftp:passive-mode off; set ftp:ssl-allow no; set net:max-retries 1; set net:timeout 30; "
      "get data.bin -o down.bin; put up.bin; ls > list.txt; bye";
  ASSERT_EQ(RunShell("lftp -e '" + script + "' -p " + std::to_string(port_) + " -u anna,secret 127.0.0.1"), 0);
  EXPECT_EQ(win16test::Sha256OfFile(Work("down.bin")), win16test::Sha256OfFile(Home("data.bin")));
  EXPECT_EQ(win16test::Sha256OfFile(Home("up.bin")), win16test::Sha256OfFile(Work("up.bin")));
  std::string list = Output("list.txt");
  EXPECT_NE(list.find("data.bin               2097157  "), std::string::npos) << list;
  EXPECT_NE(list.find("up.bin"), std::string::npos) << list;
}

}  // namespace
}  // namespace ftpdtest
