// What the driver asks of the NFS client device when it connects: the
// request block as a stand-in of the device (NFSSPY.386) receives it, with
// the password given to the call, the current options and the host found
// as a dotted address, in the hosts file at HOSTSPATH or by the resolver;
// names that do not fit their fields; and the device's absence.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "driver_fixture.h"
#include "nfs_device.h"
#include "nfs_options.h"
#include "wn_codes.h"

namespace {

using kvlnettest::Driver;

constexpr DWORD kGiveLastConnect = 99;  // the stand-in's own function
const std::string kLongHost(18, 'h');  // a name of the hosts file

DWORD Address(BYTE a, BYTE b, BYTE c, BYTE d) {
  const BYTE bytes[4] = {a, b, c, d};
  DWORD v;
  memcpy(&v, bytes, 4);
  return v;
}

class NfsRequestTest : public ::testing::Test {
 protected:
  NfsRequestTest()
      : driver_({{"resolver", "resolved", "127.0.0.3"}}, {}, {{"UserName", "alice"}}, {"NFSSPY.386", "KVLLPR.386"}) {
    WritePrivateProfileString("PELMOR", "HOSTSPATH", "C:\\NET", "VANTREL.INI");
    std::filesystem::create_directories(driver_.session().HostPath("NET"));
    // The last line has no line end.
    std::ofstream(driver_.session().HostPath("NET/HOSTS"), std::ios::binary)
        << "# the hosts of the tests\r\n127.0.0.1 nfshost alias2\r\n127.0.0.1\t" << kLongHost << "\r\n127.0.0.1 "
        << std::string(31, 'n') << "\r\n127.0.0.1 " << std::string(32, 'n') << "\r\n10.0.0.9\tlasthost";
    FindNfsDevice();  // the tests' own way to the stand-in
  }

  WORD Add(const std::string& path, const std::string& password, const std::string& local) {
    std::string p = path, w = password, l = local;
    return driver_.wnet().AddConnection(p.data(), w.data(), l.data());
  }
  // The last connect request the stand-in got; count: connects so far.
  NfsRequest Last(int* count = nullptr) {
    NfsRequest r{};
    EXPECT_EQ(CallNfs(kGiveLastConnect, &r), 0);
    if (count) *count = r.unused_181;
    r.unused_181 = 0;
    return r;
  }
  int Connects() {
    int count;
    Last(&count);
    return count;
  }

  Driver driver_;
};

TEST_F(NfsRequestTest, TheRequestCarriesThePasswordGivenAndTheCurrentOptions) {
  ASSERT_TRUE(NfsDevicePresent());
  ASSERT_EQ(Add("\\\\127.0.0.1\\export", "first", "F:"), WN_SUCCESS);
  NfsRequest r = Last();
  EXPECT_STREQ(r.local, "F:");
  EXPECT_STREQ(r.path, "\\\\127.0.0.1\\export");
  EXPECT_STREQ(r.user, "alice") << "the user name setting";
  EXPECT_STREQ(r.password, "first");
  EXPECT_EQ(r.address, Address(127, 0, 0, 1));
  EXPECT_EQ(r.retries, 6);
  EXPECT_EQ(r.flags, kNfsFlagFileSharing);
  EXPECT_EQ(r.lockd, 0);
  EXPECT_EQ(r.read_size, 4096);
  EXPECT_EQ(r.write_size, 8192);
  EXPECT_EQ(r.file_mode, 0664);
  EXPECT_EQ(r.dir_mode, 0775);
  EXPECT_EQ(r.timeout, 500);
  EXPECT_EQ(r.type, 0);

  // Each call's own password, not one of an earlier call.
  ASSERT_EQ(Add("\\\\127.0.0.1\\export", "second", "G:"), WN_SUCCESS);
  EXPECT_STREQ(Last().password, "second");
  ASSERT_EQ(Add("\\\\127.0.0.1\\export", "*", "H:"), WN_SUCCESS);
  EXPECT_STREQ(Last().password, "") << "* stands for none";
  ASSERT_EQ(Add("\\\\127.0.0.1\\export", "", "I:"), WN_SUCCESS);
  EXPECT_STREQ(Last().password, "");

  ASSERT_EQ(Add("\\\\127.0.0.1\\spool", "pw", "LPT2"), WN_SUCCESS);
  r = Last();
  EXPECT_STREQ(r.local, "LPT2");
  EXPECT_STREQ(r.password, "pw");
  EXPECT_EQ(r.retries, 6);
  EXPECT_EQ(r.read_size, 0);
  EXPECT_EQ(r.write_size, 8192);
  EXPECT_EQ(r.timeout, 10000) << "10 s in milliseconds";
  EXPECT_EQ(r.task, 0);
  EXPECT_EQ(r.filter, kFilterNone);
  EXPECT_EQ(r.start_print, kStartTimer);
  EXPECT_EQ(driver_.boxes().All(), std::vector<std::string>{});
}

TEST_F(NfsRequestTest, HostsAreFoundDottedInTheHostsFileOrByTheResolver) {
  struct Case {
    std::string host;
    WORD result;
    DWORD address;
  } cases[] = {
      {"nfshost", WN_SUCCESS, Address(127, 0, 0, 1)},
      {"ALIAS2", WN_SUCCESS, Address(127, 0, 0, 1)},
      {"lasthost", WN_SUCCESS, Address(10, 0, 0, 9)},  // the last line, without its end
      {"0x7f000002", WN_SUCCESS, Address(127, 0, 0, 2)},
      {"127.4", WN_SUCCESS, Address(127, 0, 0, 4)},
      {"resolved", WN_SUCCESS, Address(127, 0, 0, 3)},
      {"nowhere", WN_BAD_NETNAME, 0},
      {"10.1.2.3.4", WN_BAD_NETNAME, 0},
  };
  char drive = 'F';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    int before = Connects();
    std::string local = std::string(1, drive++) + ":";
    EXPECT_EQ(Add("\\\\" + c.host + "\\export", "", local), c.result);
    if (c.result == WN_SUCCESS) {
      EXPECT_EQ(Last().address, c.address);
    } else {
      EXPECT_EQ(Connects(), before) << "the device is not asked";
    }
  }
}

TEST_F(NfsRequestTest, NamesThatDoNotFitTheirFieldsAreRefused) {
  const std::string host31(31, 'n'), host32(32, 'n');
  struct Case {
    std::string path, password, local;
    WORD result;
  } cases[] = {
      {"\\\\ab", "", "F:", WN_BAD_NETNAME},  // shorter than 5
      {"\\\\127.0.0.1", "", "F:", WN_NET_ERROR},  // no remote directory
      {"\\\\" + kLongHost + "\\" + std::string(58, 'd'), "", "F:", WN_SUCCESS},  // a path of 79
      {"\\\\" + kLongHost + "\\" + std::string(59, 'd'), "", "F:", WN_BAD_NETNAME},  // of 80
      {"\\\\" + host31 + "\\x", "", "F:", WN_SUCCESS},
      {"\\\\" + host32 + "\\x", "", "F:", WN_BAD_NETNAME},  // a host of 32
      {"\\\\nfshost\\" + std::string(63, 'd'), "", "F:", WN_SUCCESS},
      {"\\\\nfshost\\" + std::string(64, 'd'), "", "F:", WN_BAD_NETNAME},  // a remote directory of 64
      {"\\\\nfshost\\x", std::string(31, 'p'), "F:", WN_SUCCESS},
      {"\\\\nfshost\\x", std::string(32, 'p'), "F:", WN_BAD_PASSWORD},
      {"\\\\nfshost\\x", "", "PRINTER", WN_SUCCESS},
      {"\\\\nfshost\\x", "", "PRINTERS", WN_BAD_LOCALNAME},  // a local name of 8
      {"\\\\nfshost\\x", std::string(120, 'p'), "F:", WN_BAD_NETNAME},  // no room for the connect buffer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " / " + std::to_string(c.password.size()) + " / " + c.local);
    int before = Connects();
    EXPECT_EQ(Add(c.path, c.password, c.local), c.result);
    if (c.result == WN_SUCCESS) {
      NfsRequest r = Last();
      EXPECT_EQ(std::string(r.path), c.path);
      EXPECT_EQ(std::string(r.password), c.password);
      EXPECT_EQ(std::string(r.local), c.local);
    } else {
      EXPECT_EQ(Connects(), before) << "the device is not asked";
    }
  }
}

TEST(NfsDeviceAbsent, ConnectsAreNotSupportedAndCallsSayTheDeviceIsNotPresent) {
  Driver d;  // the LPR redirector device alone
  FindNfsDevice();
  ASSERT_FALSE(NfsDevicePresent());
  char path[] = "\\\\127.0.0.1\\export", password[] = "", local[] = "F:";
  EXPECT_EQ(d.wnet().AddConnection(path, password, local), WN_NOT_SUPPORTED);
  NfsRequest r{};
  EXPECT_EQ(CallNfs(NFSDEV_EXPORTS, &r), WN_DEVICE_NOT_PRESENT);
  char text[120];
  WORD size = sizeof text;
  ASSERT_EQ(d.wnet().GetErrorText(WN_DEVICE_NOT_PRESENT, text, &size), WN_SUCCESS);
  EXPECT_STREQ(text, "NFS client device not present");
  size = sizeof text;
  ASSERT_EQ(d.wnet().GetErrorText(WN_OUT_OF_MEMORY, text, &size), WN_SUCCESS);
  EXPECT_STREQ(text, "Out Of Memory");
  char drive[] = "F:", remote[64];
  WORD remote_size = sizeof remote;
  EXPECT_EQ(d.wnet().GetConnection(drive, remote, &remote_size), WN_NOT_CONNECTED);
}

}  // namespace
