// Session handles, the export table, the time-out setting and the choice of
// the host lookup by the stack's description.
#include "ftp_test_support.h"

namespace ftptest {
namespace {

// Adds nothing to the shared fixture. Many tests here call FTPGETHANDLE directly instead of
// NewHandle, to see a handle before anything has been set on it.
class HandlesTest : public FtplinkTest {};

// Fills the table from slot 0 to 14, then frees slot 3 in the middle. The next request must return
// 3, since the lowest free slot is taken.
TEST_F(HandlesTest, FifteenHandlesThenNone_LowestFreeSlotIsReused) {
  Start();
  for (int i = 0; i < FTP_MAX_SESSIONS; ++i) {
    FtpHandle h = -1;
    ASSERT_TRUE(FTPGETHANDLE(&h));
    EXPECT_EQ(h, i);
  }
  // 77 is no value the call could hand out, so an overwrite on failure would be seen.
  FtpHandle extra = 77;
  EXPECT_FALSE(FTPGETHANDLE(&extra));
  EXPECT_EQ(extra, 77);  // unchanged on failure
  EXPECT_FALSE(FTPGETHANDLE(nullptr));

  EXPECT_TRUE(FTPRELEASEHANDLE(3));
  EXPECT_FALSE(FTPRELEASEHANDLE(3));  // already free
  FtpHandle again = -1;
  ASSERT_TRUE(FTPGETHANDLE(&again));
  EXPECT_EQ(again, 3);

  // 15 is one past the last slot and -1 one before the first, the two nearest handles out of
  // range.
  EXPECT_FALSE(FTPRELEASEHANDLE(15));
  EXPECT_FALSE(FTPRELEASEHANDLE(-1));
}

// Looks at the record before any setter has touched it. Other tests rely on these starting values,
// above all on -1 as the idle command state.
TEST_F(HandlesTest, NewRecordStartsClean) {
  Start();
  FtpHandle h = -1;
  ASSERT_TRUE(FTPGETHANDLE(&h));
  FtpSession* s = Record(h);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->port, 21);
  EXPECT_EQ(s->control_socket, INVALID_SOCKET);
  EXPECT_EQ(s->data_socket, INVALID_SOCKET);
  EXPECT_EQ(s->command_state, -1);
  EXPECT_STREQ(s->type_name, "ascii");
  EXPECT_EQ(s->type_code, FTPTYPE_ASCII);
  // A session owns a window that exists but is never shown. It comes with the handle and must go
  // with it.
  EXPECT_NE(s->hidden_window, 0);
  EXPECT_TRUE(IsWindow(s->hidden_window));
  EXPECT_FALSE(IsWindowVisible(s->hidden_window));
  char title[64] = {};
  GetWindowText(s->hidden_window, title, sizeof title);
  EXPECT_STREQ(title, "Vantrel FTP DLL");
  // The window is noted before the release, because the record no longer belongs to this session
  // afterwards.
  HWND hidden = s->hidden_window;
  EXPECT_TRUE(FTPRELEASEHANDLE(h));
  // A window that outlived its handle would be left behind for each session opened and released.
  EXPECT_FALSE(IsWindow(hidden));
}

TEST_F(HandlesTest, BadHandleResultsEverywhere) {
  Start();
  // Covers the three ways to be wrong: below the range, above it, and within it but not handed
  // out. Slot 4 is free because this test takes no handle at all.
  const FtpHandle bad[] = {-1, 15, 4};  // 4: a free slot
  for (FtpHandle h : bad) {
    SCOPED_TRACE(h);
    EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPQUERYCONN(h), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPSENDUSERNAME(h, "u"), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPSENDPASSWORD(h, "p"), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPSENDACCOUNT(h, "a"), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPCLOSECONNECTION(h, 0), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPSETPORT(h, 2121), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPSETVERBOSE(h, TRUE, 0, 0), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPSETLOSTCONNMSG(h, 0, 0), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPQUOTE(h, "NOOP"), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPREMOTEHELP(h, nullptr), FTPERR_BAD_HANDLE);
    EXPECT_EQ(FTPSETTYPE(h, 0), FTPERR_BAD_HANDLE);
    // The calls with a BOOL result cannot name the reason, so a bad handle looks like any other
    // failure.
    EXPECT_FALSE(FTPCWD(h, "x"));
    EXPECT_FALSE(FTPCDUP(h));
    EXPECT_FALSE(FTPMKD(h, "x"));
    EXPECT_FALSE(FTPRMD(h, "x"));
    EXPECT_FALSE(FTPDELETEFILE(h, "x"));
    EXPECT_FALSE(FTPRENAMEFILE(h, "x", "y"));
    char buffer[32];
    EXPECT_FALSE(FTPPWD(h, buffer, sizeof buffer));
    // The asynchronous login reports a bad handle by returning FALSE at once, unlike the five
    // calls below, which return TRUE and report it by notice.
    EXPECT_FALSE(ASYNCFTPLOGIN(h, "127.0.0.1", "u", "p", "", caller_->hwnd(), kNotify));

    // Forgets the notices of the previous handle, so that the count of five holds for this round
    // alone.
    caller_->Clear();
    EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "127.0.0.1", caller_->hwnd(), kNotify));
    EXPECT_TRUE(ASYNCFTPSENDUSERNAME(h, "u", caller_->hwnd(), kNotify));
    EXPECT_TRUE(ASYNCFTPCWD(h, "x", caller_->hwnd(), kNotify));
    EXPECT_TRUE(ASYNCFTPPWD(h, caller_->hwnd(), kNotify));
    EXPECT_TRUE(ASYNCFTPCLOSECONNECTION(h, caller_->hwnd(), kNotify));
    // The notices arrive through the message queue, so messages have to be pumped until all five
    // are there. After 5 seconds the wait gives up and the count below fails.
    win16test::PumpUntil([&] { return caller_->Of(kNotify).size() == 5; }, 5000);
    auto notices = caller_->Of(kNotify);
    ASSERT_EQ(notices.size(), 5u);
    for (auto& n : notices) {
      EXPECT_EQ(n.wParam, FTPERR_BAD_HANDLE);
      EXPECT_EQ(n.lParam, 0);
    }
  }
}

// Callers may bind by number or by name, so both are part of the interface. Renumbering an entry
// would make a caller bound by ordinal run a different function without any error at load time.
TEST_F(HandlesTest, ExportTableByOrdinalAndName) {
  Start();
  struct Export {
    WORD ordinal;
    const char* name;
    FARPROC proc;
  };
  // The numbers are not continuous: they run from 1 to 46 without 41, then from 101 to 107, and
  // WEP stands at 500.
  const Export table[] = {
      {1, "FTPABORT", reinterpret_cast<FARPROC>(&FTPABORT)},
      {2, "ASYNCFTPRENAMEFILE", reinterpret_cast<FARPROC>(&ASYNCFTPRENAMEFILE)},
      {3, "FTPCANCEL", reinterpret_cast<FARPROC>(&FTPCANCEL)},
      {4, "FTPCWD", reinterpret_cast<FARPROC>(&FTPCWD)},
      {5, "FTPCDUP", reinterpret_cast<FARPROC>(&FTPCDUP)},
      {6, "FTPCLOSECONNECTION", reinterpret_cast<FARPROC>(&FTPCLOSECONNECTION)},
      {7, "FTPDELETEFILE", reinterpret_cast<FARPROC>(&FTPDELETEFILE)},
      {8, "ASYNCFTPSENDUSERNAME", reinterpret_cast<FARPROC>(&ASYNCFTPSENDUSERNAME)},
      {9, "FTPPWD", reinterpret_cast<FARPROC>(&FTPPWD)},
      {10, "FTPGETHANDLE", reinterpret_cast<FARPROC>(&FTPGETHANDLE)},
      {11, "FTPGETLIST", reinterpret_cast<FARPROC>(&FTPGETLIST)},
      {12, "FTPMKD", reinterpret_cast<FARPROC>(&FTPMKD)},
      {13, "FTPOPENCONNECTION", reinterpret_cast<FARPROC>(&FTPOPENCONNECTION)},
      {14, "ASYNCFTPPWD", reinterpret_cast<FARPROC>(&ASYNCFTPPWD)},
      {15, "FTPRELEASEHANDLE", reinterpret_cast<FARPROC>(&FTPRELEASEHANDLE)},
      {16, "FTPRMD", reinterpret_cast<FARPROC>(&FTPRMD)},
      {17, "FTPRENAMEFILE", reinterpret_cast<FARPROC>(&FTPRENAMEFILE)},
      {18, "FTPSENDACCOUNT", reinterpret_cast<FARPROC>(&FTPSENDACCOUNT)},
      {19, "FTPFILENLIST", reinterpret_cast<FARPROC>(&FTPFILENLIST)},
      {20, "FTPSENDPASSWORD", reinterpret_cast<FARPROC>(&FTPSENDPASSWORD)},
      {21, "FTPSENDUSERNAME", reinterpret_cast<FARPROC>(&FTPSENDUSERNAME)},
      {22, "FTPSETTYPE", reinterpret_cast<FARPROC>(&FTPSETTYPE)},
      {23, "FTPSETPORT", reinterpret_cast<FARPROC>(&FTPSETPORT)},
      {24, "FTPSETVERBOSE", reinterpret_cast<FARPROC>(&FTPSETVERBOSE)},
      {25, "FTPREMOTEHELP", reinterpret_cast<FARPROC>(&FTPREMOTEHELP)},
      {26, "FTPQUOTE", reinterpret_cast<FARPROC>(&FTPQUOTE)},
      {27, "FTPQUERYCONN", reinterpret_cast<FARPROC>(&FTPQUERYCONN)},
      {28, "FTPQUERYXFER", reinterpret_cast<FARPROC>(&FTPQUERYXFER)},
      {29, "FTPSETLOSTCONNMSG", reinterpret_cast<FARPROC>(&FTPSETLOSTCONNMSG)},
      {30, "FTPLINKWNDPROC", reinterpret_cast<FARPROC>(&FTPLINKWNDPROC)},
      {31, "FTPSENDFILE", reinterpret_cast<FARPROC>(&FTPSENDFILE)},
      {32, "ASYNCFTPABORT", reinterpret_cast<FARPROC>(&ASYNCFTPABORT)},
      {33, "FTPAPPENDFILE", reinterpret_cast<FARPROC>(&FTPAPPENDFILE)},
      {34, "ASYNCFTPSENDPASSWORD", reinterpret_cast<FARPROC>(&ASYNCFTPSENDPASSWORD)},
      {35, "ASYNCFTPSETTYPE", reinterpret_cast<FARPROC>(&ASYNCFTPSETTYPE)},
      {36, "ASYNCFTPSENDACCOUNT", reinterpret_cast<FARPROC>(&ASYNCFTPSENDACCOUNT)},
      {37, "ASYNCFTPCDUP", reinterpret_cast<FARPROC>(&ASYNCFTPCDUP)},
      {38, "FTPRECVFILE", reinterpret_cast<FARPROC>(&FTPRECVFILE)},
      {39, "LIBMAIN", reinterpret_cast<FARPROC>(&ftplink::LIBMAIN)},
      {40, "ASYNCFTPCANCEL", reinterpret_cast<FARPROC>(&ASYNCFTPCANCEL)},
      {42, "ASYNCFTPCLOSECONNECTION", reinterpret_cast<FARPROC>(&ASYNCFTPCLOSECONNECTION)},
      {43, "ASYNCFTPMKD", reinterpret_cast<FARPROC>(&ASYNCFTPMKD)},
      {44, "ASYNCFTPDELETEFILE", reinterpret_cast<FARPROC>(&ASYNCFTPDELETEFILE)},
      {45, "ASYNCFTPRMD", reinterpret_cast<FARPROC>(&ASYNCFTPRMD)},
      {46, "ASYNCFTPCWD", reinterpret_cast<FARPROC>(&ASYNCFTPCWD)},
      {101, "ASYNCFTPAPPENDFILE", reinterpret_cast<FARPROC>(&ASYNCFTPAPPENDFILE)},
      {102, "ASYNCFTPFILENLIST", reinterpret_cast<FARPROC>(&ASYNCFTPFILENLIST)},
      {103, "ASYNCFTPGETLIST", reinterpret_cast<FARPROC>(&ASYNCFTPGETLIST)},
      {104, "ASYNCFTPLOGIN", reinterpret_cast<FARPROC>(&ASYNCFTPLOGIN)},
      {105, "ASYNCFTPOPENCONNECTION", reinterpret_cast<FARPROC>(&ASYNCFTPOPENCONNECTION)},
      {106, "ASYNCFTPRECVFILE", reinterpret_cast<FARPROC>(&ASYNCFTPRECVFILE)},
      {107, "ASYNCFTPSENDFILE", reinterpret_cast<FARPROC>(&ASYNCFTPSENDFILE)},
      {500, "WEP", reinterpret_cast<FARPROC>(&ftplink::WEP)},
  };
  for (const Export& e : table) {
    SCOPED_TRACE(e.name);
    // Both lookups must give the very address of the function. A swapped pair of entries would
    // still find something, but not the right thing.
    EXPECT_EQ(GetProcAddress(library_, MAKEINTRESOURCE(e.ordinal)), e.proc);
    EXPECT_EQ(GetProcAddress(library_, e.name), e.proc);
  }
  // The gap at 41 has to stay empty and yield a null pointer, not a neighbouring entry.
  EXPECT_EQ(GetProcAddress(library_, MAKEINTRESOURCE(41)), nullptr);

  // A caller binding by ordinal works the session as it would directly.
  using GetHandle = BOOL (*)(FtpHandle*);
  using Release = BOOL (*)(FtpHandle);
  // The casts have to match the real signatures, since nothing checks them. The pointers are good
  // only as long as the library stays loaded.
  auto get = reinterpret_cast<GetHandle>(GetProcAddress(library_, MAKEINTRESOURCE(10)));
  auto release = reinterpret_cast<Release>(GetProcAddress(library_, MAKEINTRESOURCE(15)));
  FtpHandle h = -1;
  ASSERT_TRUE(get(&h));
  // The first handle of a freshly loaded library is slot 0.
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(release(h));
}

// These exports can be called but do no work. They return 0 for a valid handle and for a bad one
// alike, so FTPERR_BAD_HANDLE must not be expected from them.
TEST_F(HandlesTest, DoNothingExportsReturnZero) {
  Start();
  FtpHandle h = -1;
  ASSERT_TRUE(FTPGETHANDLE(&h));
  char buffer[16];
  // One handle in use, then one below and one above the range.
  for (FtpHandle any : {h, FtpHandle(-1), FtpHandle(15)}) {
    EXPECT_EQ(ASYNCFTPRENAMEFILE(any, "a", "b", caller_->hwnd(), kNotify), 0);
    EXPECT_EQ(FTPGETLIST(any, "", buffer, sizeof buffer), 0);
    EXPECT_EQ(FTPFILENLIST(any, "", buffer, sizeof buffer), 0);
    EXPECT_EQ(FTPSENDFILE(any, "a", "b", 1), 0);
    EXPECT_EQ(ASYNCFTPABORT(any, 0), 0);
    EXPECT_EQ(FTPAPPENDFILE(any, "a", "b", 1), 0);
    EXPECT_EQ(ASYNCFTPSENDPASSWORD(any, "p", caller_->hwnd(), kNotify), 0);
    EXPECT_EQ(ASYNCFTPSETTYPE(any, 2), 0);
    EXPECT_EQ(ASYNCFTPSENDACCOUNT(any, "a", caller_->hwnd(), kNotify), 0);
    EXPECT_EQ(ASYNCFTPCDUP(any, caller_->hwnd(), kNotify), 0);
    EXPECT_EQ(FTPRECVFILE(any, "a", "b", 1), 0);
    EXPECT_EQ(ASYNCFTPCANCEL(any, 0), 0);
    EXPECT_EQ(ASYNCFTPMKD(any, "d", caller_->hwnd(), kNotify), 0);
    EXPECT_EQ(ASYNCFTPDELETEFILE(any, "f", caller_->hwnd(), kNotify), 0);
    EXPECT_EQ(ASYNCFTPRMD(any, "d", caller_->hwnd(), kNotify), 0);
  }
  // Gives a late notice time to arrive. A caller that waited for one after these calls would wait
  // in vain.
  win16test::PumpFor(100);
  EXPECT_TRUE(caller_->Of(kNotify).empty());
}

TEST_F(HandlesTest, TimeoutComesFromVantrelIni) {
  // The -1 keeps Start from writing its usual 30 seconds, so the library has to fall back on its
  // own default.
  Start({}, -1);
  EXPECT_EQ(g_ftplink.timeout_ms, 90000u);  // no [VNFTP] section: 90 seconds
  // The setting is read at load time, so the new value takes effect only after the library has
  // been unloaded and loaded again.
  FreeLibrary(library_);
  WritePrivateProfileString("VNFTP", "Timeout", "7", "vantrel.ini");
  // The new instance goes into library_ so that TearDown frees this one and not the one already
  // freed.
  library_ = LoadLibrary("FTPLINK");
  // The file holds seconds and the record milliseconds: 7 becomes 7000.
  EXPECT_EQ(g_ftplink.timeout_ms, 7000u);
}

// The maker's word anywhere in the description, in any case, selects the
// asynchronous lookup; any other stack the blocking one.
TEST_F(HandlesTest, StackDescriptionChoosesLookup) {
  // Kind 1 is the asynchronous lookup and 0 the blocking one. The first two rows put the maker's
  // word at the start in mixed case and at the end in capitals; the third does not contain it.
  struct Case {
    const char* description;
    int kind;
  } cases[] = {
      {kMakerDescription, 1},
      {"tcp/ip by BRACKMOORE", 1},
      {"Some Other Sockets 1.1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // The description has to be in place before the library is loaded, so it is passed to Start as
    // a setting of the session.
    Start({{"winsock", "description", c.description}});
    // -1 means that the stack has not been looked at yet. Loading the library does not decide it;
    // the first FTPGETHANDLE does.
    EXPECT_EQ(g_ftplink.stack_kind, -1);
    FtpHandle h = -1;
    ASSERT_TRUE(FTPGETHANDLE(&h));
    EXPECT_EQ(g_ftplink.stack_kind, c.kind);
    // Unloads the library so that the next case starts undecided again. Otherwise the kind found
    // in this round would still be there and the check for -1 would fail.
    TearDown();
  }
}

}  // namespace
}  // namespace ftptest
