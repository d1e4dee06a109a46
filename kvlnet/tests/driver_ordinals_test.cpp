// The driver's ordinal table as its callers see it: capabilities, the
// connection query and its sizes, the print job calls and their errors for
// foreign tasks and handles, queue watching, queue data, the user name and
// the error texts.
#include <cstring>

#include "dos_calls.h"
#include "driver_fixture.h"

namespace {

using kvlnettest::Driver;

// Records an LPR redirection as the driver would, without its probe.
void Redirect(const char* local, const std::string& path) {
  // The same block layout as a real LPR connect: path, NUL, a one-space password, NUL.
  std::string connect = path + '\0' + " " + '\0';
  // A failed ASSERT in a helper only leaves the helper; the test is marked failed but runs on
  // without the redirection.
  ASSERT_EQ(RedirectDevice(local, connect.data(), kLprRedirectionMarker), WN_SUCCESS) << local;
}

TEST(DriverOrdinals, GetCapsAnswersTheTableForIndexesOneToTen) {
  Driver d;
  // Indexes 0 and 11 lie outside the table and give 0. Indexes 5 and 9 lie inside it and are 0 as
  // well, so a caller cannot tell the two apart.
  const WORD expected[] = {0, 0x0310, 0x7777, 0x0300, 0x0001, 0, 0x001F, 0x5F46, 0x0043, 0, 0x0003, 0, 0xFFFF};
  for (WORD index = 0; index < 12; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(d.wnet().GetCaps(index), expected[index]);
    // The same index asked through USER must give the same value, which shows that USER passes the
    // driver's answer on unchanged.
    EXPECT_EQ(WNetGetCaps(index), expected[index]) << "through USER";
  }
  EXPECT_EQ(d.wnet().GetCaps(0xFFFF), 0);
}

// The size counts the closing NUL, so 20 characters need 21. A smaller buffer gets what fits and a
// NUL, with WN_MORE_DATA: size 5 yields 4 characters. The size is then left as it was, so a caller
// does not learn the length it needs.
TEST(DriverOrdinals, GetConnectionCopiesWithinTheCallersSize) {
  Driver d;
  const std::string path = "\\\\printhst\\/lpr:q:fy";  // 20 characters
  ASSERT_EQ(path.size(), 20u);
  Redirect("LPT2", path);
  struct Case {
    const char* local;
    WORD size;
    WORD result;
    WORD size_after;
    std::string text;
  } cases[] = {
      {"LPT2", 21, WN_SUCCESS, 21, path},
      {"LPT2:", 128, WN_SUCCESS, 21, path},
      {"LPT2", 20, WN_MORE_DATA, 20, path.substr(0, 19)},
      {"LPT2", 5, WN_MORE_DATA, 5, path.substr(0, 4)},
      {"LPT2", 1, WN_MORE_DATA, 1, ""},
      {"LPT1", 128, WN_NOT_CONNECTED, 128, "untouched"},
      {"F:", 128, WN_NOT_CONNECTED, 128, "untouched"},
      {"LPT2::", 128, WN_NOT_CONNECTED, 128, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local) + " size " + std::to_string(c.size));
    char buffer[130];
    // The fill and the text below let a case show both that a failed query leaves the buffer alone
    // and where a partial copy stopped.
    memset(buffer, 'x', sizeof buffer);
    strcpy(buffer, "untouched");
    WORD size = c.size;
    // Saved before the call because the byte differs by case: at size 5 it is the c of
    // "untouched", at size 20 the fill character.
    char past = buffer[c.size];
    std::string local = c.local;
    EXPECT_EQ(d.wnet().GetConnection(local.data(), buffer, &size), c.result);
    EXPECT_EQ(size, c.size_after);
    EXPECT_EQ(std::string(buffer), c.text);
    if (c.result == WN_MORE_DATA) {
      EXPECT_EQ(buffer[c.size], past) << "nothing past the size";
    }
  }
  // A size of 0 copies nothing at all.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // With size 1 there is still room for the NUL; with 0 not even that may be written.
  WORD size = 0;
  char lpt2[] = "LPT2";
  EXPECT_EQ(d.wnet().GetConnection(lpt2, buffer, &size), WN_MORE_DATA);
  EXPECT_EQ(buffer[0], 'x');
  // USER forwards to the driver.
  char remote[64];
  // USER's function takes a UINT size where the driver's takes a WORD, hence a separate variable.
  UINT user_size = sizeof remote;
  EXPECT_EQ(WNetGetConnection(lpt2, remote, &user_size), WN_SUCCESS);
  EXPECT_EQ(std::string(remote), path);
}

// DOS accepts this redirection, as Redirect asserts, so the empty answer comes from the driver: it
// looks for /lpr: in lower case only.
TEST(DriverOrdinals, AnUpperCaseMarkerInTheDosListIsNoLprConnection) {
  Driver d;
  Redirect("LPT2", "\\\\printhost\\/LPR:q:fy");
  EXPECT_EQ(d.Connection("LPT2"), "");
}

// A second task that closes a job when told to, as another program would.
WORD (*close_job_proc)(WORD, LPWORD, LPSTR) = nullptr;
LRESULT ForeignTaskProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The code travels back as the message result, so the test reads it from SendMessage. The job
  // handle comes in wParam.
  if (msg == WM_USER + 7) return close_job_proc(wParam, nullptr, nullptr);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(DriverOrdinals, OpenJobAndCloseJobRefuseWhatIsNotTheirs) {
  // The client started at the close finds no LPD on the moved port.
  Driver d({{"winsock", "portmap", "515:" + std::to_string(win16test::FreePort())}});
  const auto& w = d.wnet();
  Redirect("LPT2", "\\\\127.0.0.1\\/lpr:lp:fy");
  WORD handle = 0;
  char title[] = "job";
  // The names pass the same rule as printer ports elsewhere: upper case, 1 to 4, at most one
  // colon. This is checked before the connection, since they give WN_BAD_QUEUE and not
  // WN_NOT_CONNECTED.
  for (const char* bad : {"LPT5", "COM1", "LPT1x", "lpt2", "LPT0", "LPT2::"}) {
    std::string queue = bad;
    EXPECT_EQ(w.OpenJob(queue.data(), title, 1, &handle), WN_BAD_QUEUE) << bad;
  }
  char lpt2[] = "LPT2:", lpt1[] = "LPT1";
  // More than one copy is refused even on a connected port.
  EXPECT_EQ(w.OpenJob(lpt2, title, 2, &handle), WN_CANT_SET_COPIES);
  EXPECT_EQ(w.OpenJob(lpt1, title, 1, &handle), WN_NOT_CONNECTED);
  EXPECT_EQ(w.OpenJob(lpt1, title, 1, &handle), WN_NOT_CONNECTED) << "the port stays free after a failure";

  ASSERT_EQ(w.OpenJob(lpt2, title, 1, &handle), WN_SUCCESS);
  WORD second = 0;
  // A port takes one open job at a time; the second attempt must not disturb the first, whose
  // handle is used below.
  EXPECT_EQ(w.OpenJob(lpt2, title, 1, &second), WN_ALREADY_LOCKED);
  EXPECT_EQ(w.CloseJob(WORD(handle + 1), nullptr, lpt2), WN_BAD_FILE_HANDLE) << "another handle";

  WNDCLASS wc{};
  wc.lpfnWndProc = &ForeignTaskProc;
  wc.hInstance = d.session().instance();
  wc.lpszClassName = "ForeignTask";
  ASSERT_TRUE(RegisterClass(&wc));
  // Must be set before the message is sent, as the window procedure calls through it.
  close_job_proc = w.CloseJob;
  {
    win16test::WindowTask other("ForeignTask");
    // The handle is right and only the calling task differs, because the window procedure runs in
    // the task that owns the window. The job must survive this, as its own task closes it next.
    EXPECT_EQ(SendMessage(other.hwnd(), WM_USER + 7, handle, 0), WN_BAD_FILE_HANDLE) << "another task";
  }
  // The spool file is the driver's; closing starts the client, which finds
  // no server here and deletes it.
  EXPECT_EQ(w.CloseJob(handle, nullptr, lpt2), WN_SUCCESS);
  EXPECT_EQ(w.CloseJob(handle, nullptr, lpt2), WN_BAD_FILE_HANDLE) << "closed once";
  // Pumping lets the client started by CloseJob run. _access gives 0 while the file exists, so a
  // nonzero result means it has been deleted.
  EXPECT_TRUE(win16test::PumpUntil([] { return _access("C:\\VANTREL\\spool\\temp1", 0) != 0; }, 30000));
}

TEST(DriverOrdinals, JobCallsTheDriverDoesNotOffer) {
  Driver d;
  char lpt1[] = "LPT1";
  EXPECT_EQ(d.wnet().AbortJob(lpt1, 1), WN_NOT_SUPPORTED);
  // LPT1 is not redirected here.
  EXPECT_EQ(d.wnet().CancelJob(lpt1, 1), WN_BAD_QUEUE);
  // A recognisable value, to show that GetError leaves the caller's variable alone when it
  // refuses.
  WORD error = 0x1234;
  EXPECT_EQ(d.wnet().GetError(&error), WN_NOT_SUPPORTED);
  EXPECT_EQ(error, 0x1234);
}

// Each queue can be watched once, and the timer must go on until the last one is released. The
// watcher is told by a message with all bits set in both parameters.
TEST(DriverOrdinals, WatchingTwoQueuesRunsOneTimerThatTellsTheWatcher) {
  Driver d({{"clock", "speed", "100"}});  // 30 s in 0.3 s
  const auto& w = d.wnet();
  win16test::CallerWindow watcher;
  char lpt1[] = "LPT1", lpt3[] = "LPT3:", com1[] = "COM1", user[] = "";
  EXPECT_EQ(w.WatchQueue(watcher.hwnd(), com1, user, 0), WN_BAD_QUEUE);
  EXPECT_EQ(w.WatchQueue(watcher.hwnd(), lpt1, user, 0), WN_SUCCESS);
  EXPECT_EQ(w.WatchQueue(watcher.hwnd(), lpt1, user, 0), WN_ALREADY_LOCKED);
  EXPECT_EQ(w.WatchQueue(watcher.hwnd(), lpt3, user, 0), WN_SUCCESS);
  auto notice = watcher.WaitFor(SP_QUEUECHANGED);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0xFFFF);
  EXPECT_EQ(DWORD(notice->lParam), 0xFFFFFFFFu);
  EXPECT_EQ(w.UnwatchQueue(lpt1), WN_SUCCESS);
  // Releasing a queue that is not watched gives the same code as watching one twice.
  EXPECT_EQ(w.UnwatchQueue(lpt1), WN_ALREADY_LOCKED);
  EXPECT_EQ(w.UnwatchQueue(lpt3), WN_SUCCESS);
  EXPECT_EQ(w.UnwatchQueue(com1), WN_BAD_QUEUE);
  // Notices that came before the last release are dropped, so anything found afterwards would be
  // from a timer still running.
  watcher.Clear();
  // At speed 100, 1000 ms are 100 s of session time, more than three of the 30 s periods.
  win16test::PumpFor(1000);  // 100 s of session time
  EXPECT_TRUE(watcher.Of(SP_QUEUECHANGED).empty()) << "the timer is gone";
}

TEST(DriverOrdinals, LprQueuesHaveNoJobs) {
  Driver d;
  Redirect("LPT3", "\\\\printhost\\/lpr:q:fy");
  kvlnettest::QueueData* data = nullptr;
  char lpt3[] = "LPT3", lpt1[] = "LPT1", user[] = "";
  // The driver supplies the record and the caller only gets a pointer to it, so it is read before
  // the matching UnlockQueueData.
  ASSERT_EQ(d.wnet().LockQueueData(lpt3, user, &data), WN_SUCCESS);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->pqJobcount, 0);
  EXPECT_EQ(data->pqPrinters, 1);
  EXPECT_EQ(d.wnet().UnlockQueueData(lpt3), WN_SUCCESS);
  // LPT1 is a valid port name, but without a redirection there is no queue to describe.
  EXPECT_EQ(d.wnet().LockQueueData(lpt1, user, &data), WN_NOT_CONNECTED);
}

TEST(DriverOrdinals, GetUserTellsTheSizeItNeeds) {
  Driver d({}, {}, {{"UserName", "alice"}});
  char buffer[16] = "untouched";
  // "alice" fills 5 bytes and its NUL makes 6, so this is one short. Unlike GetConnection, GetUser
  // copies nothing then but writes the needed size back.
  WORD size = 5;
  EXPECT_EQ(d.wnet().GetUser(buffer, &size), WN_MORE_DATA);
  EXPECT_EQ(size, 6);
  EXPECT_STREQ(buffer, "untouched");
  // Uses the size of 6 that the first call returned, the way a caller would retry.
  EXPECT_EQ(d.wnet().GetUser(buffer, &size), WN_SUCCESS);
  EXPECT_STREQ(buffer, "alice");
  UINT user_size = sizeof buffer;
  EXPECT_EQ(WNetGetUser(buffer, &user_size), WN_SUCCESS);
}

// An unknown code is no error: it gives a text with the code in hexadecimal, so 701 appears as
// 0x2bd. The size returned is the text's length without its NUL, unlike in GetConnection and
// GetUser.
TEST(DriverOrdinals, ErrorTextsByCode) {
  Driver d;
  struct Case {
    WORD code;
    const char* text;
  } cases[] = {
      {1, "Function Not Supported"},
      {14, "Sorry: No response from server received."},
      {0x30, "Device is Not Redirected"},
      {0x32, "Cannot locate host or Network name is Invalid."},
      {0x34, "Duplicate redirection:Device is already redirected"},
      {0x46, "Queue Specified is Already Locked by LockQueue."},
      {0x47, "Network request not accepted.\nCheck server setup."},
      {500, "Cannot proceed Alias Command for a Alias Entry."},
      {700, "There is not enough memory to start print module. Close other applications and try."},
      {708, "There is not enough memory to start print module. Close other applications and try."},
      {702, "The print module cannot be started. Please make sure that Vantrel Pelmor is specified in the path."},
      {13, "Warning: Undocumented code 0xd returned by driver!"},
      {0, "Warning: Undocumented code 0x0 returned by driver!"},
      {701, "Warning: Undocumented code 0x2bd returned by driver!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    char buffer[128];
    WORD size = sizeof buffer;
    EXPECT_EQ(d.wnet().GetErrorText(c.code, buffer, &size), WN_SUCCESS);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(size, strlen(c.text));
  }
  char small[8];
  memset(small, 'x', sizeof small);
  WORD size = 4;
  // A short buffer still gives WN_SUCCESS: 4 bytes hold 3 characters and the NUL, and the size
  // becomes 3.
  EXPECT_EQ(d.wnet().GetErrorText(1, small, &size), WN_SUCCESS);
  EXPECT_STREQ(small, "Fun");
  EXPECT_EQ(size, 3);
  // The call above overwrote the size with 3, so it is set again. The generated text must be cut
  // at the same place.
  size = 4;
  EXPECT_EQ(d.wnet().GetErrorText(13, small, &size), WN_SUCCESS);
  EXPECT_STREQ(small, "War");
  EXPECT_EQ(small[4], 'x');
}

TEST(DriverOrdinals, CancelConnectionEndsTheRedirection) {
  Driver d;
  Redirect("LPT1", "\\\\printhost\\/lpr:q:fy");
  char lpt1[] = "LPT1";
  EXPECT_EQ(d.wnet().CancelConnection(lpt1, FALSE), WN_SUCCESS);
  EXPECT_EQ(d.Connection("LPT1"), "");
  // Cancelling again reports that there is no connection, where the bare DOS call in
  // CancelRedirection reports a bad local name.
  EXPECT_EQ(d.wnet().CancelConnection(lpt1, FALSE), WN_NOT_CONNECTED);
}

TEST(DriverOrdinals, WithoutANetworkDriverUserSaysNotSupported) {
  // A plain session instead of Driver, so no network driver is named and USER has to answer by
  // itself.
  win16test::Session session;
  char lpt1[] = "LPT1", remote[64];
  UINT size = sizeof remote;
  EXPECT_EQ(WNetGetConnection(lpt1, remote, &size), WN_NOT_SUPPORTED);
  EXPECT_EQ(WNetGetCaps(1), 0);
}

}  // namespace

namespace {

// Driver cannot be used here, as it expects the load to succeed. This session has no device= line,
// so the LPR device is absent.
TEST(DriverLoad, WithoutTheLprDeviceOrANetworkTheDriverStaysOut) {
  win16test::Session session;
  // A saved connection gives the driver something to restore, so the empty DOS list below shows
  // that it did not get that far.
  WritePrivateProfileString("Network", "LPT1", "\\\\127.0.0.1\\/lpr:lp:fy", "VANTREL.INI");
  // In 16-bit Windows a LoadLibrary result below 32 is an error code, not an instance.
  EXPECT_LT(LoadLibrary("KVLNET"), 32);
  char local[kDosLocalNameSize], network[kDosNetworkNameSize];
  EXPECT_FALSE(GetDosRedirection(0, local, network)) << "no connection was made";
}

}  // namespace
