// The driver's settings in VANTREL.INI: read at start, written back at exit;
// stored connections with their scrambled passwords as the file holds them;
// and the second network driver that SYSTEM.INI [boot] kvlothernet names.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "chained_driver.h"
#include "driver_fixture.h"
#include "driver_settings.h"
#include "password_scrambler.h"
#include "stored_connections.h"

namespace {

using kvlnettest::Driver;

// Binary mode keeps the CR LF pairs, which the searches in the file's text include.
std::string FileBytes(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The default "(none)" tells a missing key from one that is there with an empty value. The test of
// the defaults needs this for UserName.
std::string Option(const char* key) {
  char value[64];
  GetPrivateProfileString("NFS_Options", key, "(none)", value, sizeof value, "VANTREL.INI");
  return value;
}

TEST(DriverSettings, ReadAtStartAndWrittenBackAtExit) {
  Driver d({}, {}, {{"UserName", "carol"}, {"Reconnect", "0"}, {"StorePassword", "0"}, {"Browse", "3"}});
  char user[32];
  // The size goes in as the room in the buffer.
  WORD size = sizeof user;
  ASSERT_EQ(d.wnet().GetUser(user, &size), WN_SUCCESS);
  EXPECT_STREQ(user, "carol");
  // Changed on disk meanwhile: the exit writes what the driver holds.
  WritePrivateProfileString("NFS_Options", "UserName", "mallory", "VANTREL.INI");
  WritePrivateProfileString("NFS_Options", "Browse", "9", "VANTREL.INI");
  // The exit is forced here so that the file can be read while the test still has its session.
  d.Unload();
  EXPECT_EQ(Option("UserName"), "carol");
  EXPECT_EQ(Option("Reconnect"), "0");
  EXPECT_EQ(Option("StorePassword"), "0");
  EXPECT_EQ(Option("Browse"), "3");

  // The three settings not given to the driver come back with their defaults: net_warn 0,
  // net_options 1 and restore 1.
  DriverSettings s = ReadDriverSettings("VANTREL.INI");
  EXPECT_STREQ(s.user_name, "carol");
  EXPECT_EQ(s.reconnect, 0);
  EXPECT_EQ(s.store_password, 0);
  EXPECT_EQ(s.browse, 3);
  EXPECT_EQ(s.net_warn, 0);
  EXPECT_EQ(s.net_options, 1);
  EXPECT_EQ(s.restore, 1);
}

TEST(DriverSettings, TheDefaultsAreWrittenOutAsTheyStand) {
  Driver d;
  d.Unload();
  // An empty text and not "(none)" proves that the exit wrote the key even though no user was set.
  EXPECT_EQ(Option("UserName"), "");
  EXPECT_EQ(Option("Reconnect"), "1");
  EXPECT_EQ(Option("StorePassword"), "1");
  EXPECT_EQ(Option("Browse"), "0");
}

TEST(DriverSettings, AStoredPasswordIsScrambledInTheFileAndReadBack) {
  // A session alone is enough, as the stored connections are written and read by direct calls
  // without the driver.
  win16test::Session session;
  StoredConnection drive{};
  strcpy(drive.path, "\\\\server\\export");
  strcpy(drive.user, "alice");
  // The comma in the password is deliberate: stored as it is, it would end the field after
  // "Secret".
  strcpy(drive.password, "Secret,1");
  ASSERT_TRUE(WriteStoredConnection("VANTREL.INI", "F:", drive, true));
  StoredConnection printer{};
  strcpy(printer.path, "\\\\server\\spool");
  strcpy(printer.user, "bob");
  strcpy(printer.password, "lp pass");
  printer.print_options.filter = kFilterStandard;
  ASSERT_TRUE(WriteStoredConnection("VANTREL.INI", "LPT2", printer, false));

  std::string bytes = FileBytes(session.HostPath("WINDOWS/VANTREL.INI"));
  std::string scrambled = "Secret,1";
  ScramblePassword(scrambled.data());
  EXPECT_NE(bytes.find("[Network]\r\nF:=\\\\server\\export,alice," + scrambled + ",436,509,4096,8192,6,1,0,0\r\n"),
            std::string::npos)
      << bytes;
  // With false as the last argument the password field is empty but the user stays. Timer, 10 and
  // 8192 are the defaults of the options not set.
  EXPECT_NE(bytes.find("LPT2=\\\\server\\spool,bob,,Standard,Timer,10,8192\r\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("Secret"), std::string::npos) << "never in the clear";
  EXPECT_EQ(bytes.find("lp pass"), std::string::npos);
  EXPECT_NE(bytes.find('\x7F'), std::string::npos) << "the ',' of the password is stored as DEL";

  StoredConnection back{};
  ASSERT_TRUE(ReadStoredConnection("VANTREL.INI", "F:", &back));
  EXPECT_STREQ(back.path, "\\\\server\\export");
  EXPECT_STREQ(back.user, "alice");
  EXPECT_STREQ(back.password, "Secret,1");
  ASSERT_TRUE(ReadStoredConnection("VANTREL.INI", "LPT2", &back));
  EXPECT_STREQ(back.password, "");
  EXPECT_EQ(back.print_options.filter, kFilterStandard);
  EXPECT_FALSE(ReadStoredConnection("VANTREL.INI", "G:", &back)) << "NONE";

  // An entry longer than the 127 characters it is read back with is refused,
  // not read cut short.
  WritePrivateProfileString("Network", "H:", ("\\\\server\\" + std::string(130, 'x')).c_str(), "VANTREL.INI");
  // The path is 9 + 130 = 139 characters. Read into 127 it would look like a valid path to another
  // place.
  EXPECT_FALSE(ReadStoredConnection("VANTREL.INI", "H:", &back));
  strcpy(drive.path, "\\\\server\\a,b");
  EXPECT_FALSE(WriteStoredConnection("VANTREL.INI", "J:", drive, true));
  EXPECT_FALSE(WriteStoredConnection("VANTREL.INI", "PRN", printer, true)) << "no drive or printer key";
  // The refusal must come before the file is touched, so the key J: still reads as no connection.
  EXPECT_FALSE(ReadStoredConnection("VANTREL.INI", "J:", &back)) << "nothing written";
}

// The other driver notes its calls in this file. An empty text means the function was not called,
// which the test of the missing file relies on.
std::string Call(const char* key) {
  char value[32];
  GetPrivateProfileString("calls", key, "", value, sizeof value, "OTHERNET.INI");
  return value;
}

TEST(ChainedDriver, TheDriverSystemIniNamesIsLoadedAndCalled) {
  Driver d({}, {}, {}, {"KVLLPR.386"}, {{"kvlothernet", "othernet.drv"}});
  EXPECT_NE(GetModuleHandle("OTHERNET"), 0) << "loaded with KVLNET";
  d.Unload();
  EXPECT_EQ(GetModuleHandle("OTHERNET"), 0) << "and let go at its exit";

  // The driver's exit has let the library go, so it is loaded again here to call its functions
  // directly.
  LoadChainedDriver();
  ASSERT_TRUE(ChainedDriverLoaded());
  // The result 1 says that the call was passed on. The handle 0x1234 is noted in decimal as 4660,
  // and 0x42 below as 66.
  EXPECT_EQ(CallOtherConnectDialog(HWND(0x1234), 3), 1);
  EXPECT_EQ(Call("WNetConnectDialog"), "4660,3");
  EXPECT_EQ(CallOtherDeviceMode(HWND(0x42)), 1);
  EXPECT_EQ(Call("WNetDeviceMode"), "66");
  FreeChainedDriver();
  EXPECT_FALSE(ChainedDriverLoaded());
  // Once the library is freed the call must return 0 and not jump to an address in a module that
  // is gone.
  EXPECT_EQ(CallOtherConnectDialog(HWND(1), 1), 0);
}

TEST(ChainedDriver, AMissingFileLeavesNone) {
  // A name without a file and an empty name must end alike: nothing loaded, both calls returning
  // 0, and no call noted.
  for (const char* file : {"nothere.drv", ""}) {
    SCOPED_TRACE(file);
    Driver d({}, {}, {}, {"KVLLPR.386"}, {{"kvlothernet", file}});
    LoadChainedDriver();
    EXPECT_FALSE(ChainedDriverLoaded());
    EXPECT_EQ(CallOtherConnectDialog(HWND(1), 1), 0);
    EXPECT_EQ(CallOtherDeviceMode(HWND(1)), 0);
    EXPECT_EQ(Call("WNetConnectDialog"), "");
  }
}

}  // namespace
