// List boxes and combo boxes: LB_DIR over a directory of the session's DOS
// with files, subdirectories and attributes; sorted lists; the owner-draw
// protocol of a dialog's lists and combo box (measured while created and
// before WM_INITDIALOG, drawn item by item, -1 for an empty field),
// selection by the user with its notices and by the program without;
// LB_ERRSPACE when a list's data is full.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_ids.h"
#include "dos/drive_backend.h"
#include "win16test/dialogs.h"
#include "win16test/testing.h"
#include "win/dosrt.h"

namespace {

using namespace win16test;

// Reads a list back through its messages, in the order it shows. LB_GETTEXT is told no buffer
// size, so an item must fit in 299 characters; do not use this on the list of 1000-character
// strings below. A negative count gives an empty result.
std::vector<std::string> Items(HWND list) {
  std::vector<std::string> out;
  int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[300] = {};
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(buf));
    out.push_back(buf);
  }
  return out;
}

HWND MakeList(HWND parent, DWORD style) {
  return CreateWindow("LISTBOX", "", WS_CHILD | style, 0, 0, 100, 100, parent, HMENU(5), 0, nullptr);
}

TEST(ListBox, DirListsFilesDirectoriesAndDrivesByTheirAttributes) {
  Session session;
  CallerWindow caller;
  namespace fs = std::filesystem;
  fs::create_directories(session.HostPath("DATA/SUB"));
  fs::create_directories(session.HostPath("DATA/OTHER.DIR"));
  for (const char* name : {"B.TXT", "a.txt", "README", "Z.DOC"}) std::ofstream(session.HostPath(std::string("DATA/") + name)) << "x";
  // Without write permission on the host the file is read-only to DOS. DDL_READWRITE still lists
  // it among the others, while DDL_EXCLUSIVE with DDL_READONLY lists it alone.
  chmod(session.HostPath("DATA/Z.DOC").c_str(), 0444);

  struct Case {
    const char* spec;
    UINT attributes;
    std::vector<std::string> expected;
  } cases[] = {
      {"C:\\DATA\\*.*", DDL_READWRITE, {"a.txt", "b.txt", "readme", "z.doc"}},
      {"C:\\DATA\\*.TXT", DDL_READWRITE, {"a.txt", "b.txt"}},
      {"C:\\DATA\\*.*", DDL_EXCLUSIVE | DDL_DIRECTORY, {"[..]", "[other.dir]", "[sub]"}},
      {"C:\\DATA\\*.*", DDL_DIRECTORY, {"[..]", "[other.dir]", "[sub]", "a.txt", "b.txt", "readme", "z.doc"}},
      {"C:\\DATA\\*.*", DDL_EXCLUSIVE | DDL_READONLY, {"z.doc"}},
      {"C:\\DATA\\*.*", DDL_EXCLUSIVE | DDL_DRIVES, {"[-c-]"}},
      {"C:\\DATA\\NONE.*", DDL_READWRITE, {}},
  };
  for (auto& c : cases) {
    // A new list for each case, because LB_DIR adds to what is already there.
    HWND list = MakeList(caller.hwnd(), LBS_SORT);
    LRESULT last = SendMessage(list, LB_DIR, c.attributes, LPARAM(c.spec));
    EXPECT_EQ(Items(list), c.expected) << c.spec << " " << c.attributes;
    // LB_DIR returns the index of the last item, not a count: four files give 3. When nothing
    // matches it gives LB_ERR.
    EXPECT_EQ(last, c.expected.empty() ? LB_ERR : LRESULT(c.expected.size() - 1)) << c.spec;
    DestroyWindow(list);
  }
  // The spec is relative to the task's current directory; several calls
  // build one sorted list.
  ASSERT_EQ(_chdir("C:\\DATA"), 0);
  HWND list = MakeList(caller.hwnd(), LBS_SORT);
  SendMessage(list, LB_DIR, DDL_EXCLUSIVE | DDL_DIRECTORY, LPARAM("*.*"));
  SendMessage(list, LB_DIR, DDL_READWRITE, LPARAM("*.TXT"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"[..]", "[other.dir]", "[sub]", "a.txt", "b.txt"}));
  EXPECT_EQ(SendMessage(list, LB_DIR, 0, LPARAM("Q:\\*.*")), LB_ERR);
}

// A drive that only a network device serves (no entry in the drive table).
class EmptyShare : public win16::dos::DriveBackend {
 public:
  // The results are DOS error codes, with 0 for success: 2 is file not found, 5 access denied, 6
  // invalid handle. Open never hands out a handle, so each call that takes one answers 6.
  int Open(const win16::dos::BackendPath&, const win16::dos::OpenRequest&, uint64_t*) override { return 2; }
  int Read(uint64_t, void*, size_t, size_t*) override { return 6; }
  int Write(uint64_t, const void*, size_t, size_t*) override { return 6; }
  int Seek(uint64_t, int64_t, int, uint64_t*) override { return 6; }
  int Length(uint64_t, uint64_t*) override { return 6; }
  int Truncate(uint64_t) override { return 6; }
  int Close(uint64_t) override { return 6; }
  int List(const win16::dos::BackendPath&, std::vector<win16::dos::BackendEntry>* entries) override {
    entries->clear();
    return 0;
  }
  int Stat(const win16::dos::BackendPath&, win16::dos::BackendStat* stat) override {
    // Any path is reported as an existing directory, and List leaves it empty, so the drive looks
    // present with nothing on it.
    stat->directory = true;
    return 0;
  }
  int MakeDirectory(const win16::dos::BackendPath&) override { return 5; }
  int RemoveDirectory(const win16::dos::BackendPath&) override { return 5; }
  int Remove(const win16::dos::BackendPath&) override { return 5; }
  int Rename(const win16::dos::BackendPath&, const win16::dos::BackendPath&) override { return 5; }
  int Space(uint64_t* total, uint64_t* free) override {
    *total = *free = 0;
    return 0;
  }
};

TEST(ListBox, DirListsTheDrivesANetworkDeviceServes) {
  Session session;
  CallerWindow caller;
  // Drives count from A as 0, so 5 is F, which the list shows as [-f-]. The detach at the end has
  // to name the same number.
  win16::dos::AttachDriveBackend(5, std::make_shared<EmptyShare>());
  HWND list = MakeList(caller.hwnd(), LBS_SORT);
  SendMessage(list, LB_DIR, DDL_EXCLUSIVE | DDL_DRIVES, LPARAM("*"));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"[-c-]", "[-f-]"}));
  DestroyWindow(list);
  win16::dos::DetachDriveBackend(5);
}

TEST(ListBox, SortsCaseBlindAndFullDataGivesErrSpace) {
  Session session;
  CallerWindow caller;
  HWND list = MakeList(caller.hwnd(), LBS_SORT | LBS_NOTIFY);
  for (const char* s : {"delta", "Bravo", "alpha", "Charlie"}) SendMessage(list, LB_ADDSTRING, 0, LPARAM(s));
  // Plain byte order would put Bravo and Charlie before alpha.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta"}));
  // Starting from -1 searches from the top. "ch" is a prefix of Charlie, at index 2; the exact
  // search below needs the whole string, though still in either case.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, WPARAM(-1), LPARAM("ch")), 2);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("BRAVO")), 1);
  // Clearing the selection with -1 also returns LB_ERR, so here that value does not mean failure.
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  std::string big(1000, 'x');
  LRESULT r = 0;
  int added = 0;
  // Add strings until one is refused. The limit of 200 only stops a list that never fills; r would
  // then not be negative and the LB_ERRSPACE check would fail.
  for (; added < 200 && (r = SendMessage(list, LB_ADDSTRING, 0, LPARAM(big.c_str()))) >= 0; ++added) {
  }
  EXPECT_EQ(r, LB_ERRSPACE);
  EXPECT_GT(added, 50);
  // The refused string must not be counted: only the four short ones and those that were added.
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4 + added);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  // Emptying the list must give its space back, so a string of the size just refused fits again.
  EXPECT_GE(SendMessage(list, LB_ADDSTRING, 0, LPARAM(big.c_str())), 0);
}

// The owner-draw dialog: what reached its procedure, in order.
struct Drawn {
  std::vector<std::string> events;
  // Copies, since the structure behind lParam is only good while the message is handled. The
  // device context inside a copy must not be drawn on later.
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<std::pair<int, int>> notices;
  // Starts true and is cleared by the first control that GetDlgItem cannot find while it is being
  // measured.
  bool found_during_measure = true;
};
thread_local Drawn* g_drawn = nullptr;

// Needs g_drawn set before the dialog is created, because messages arrive during creation and each
// one dereferences it.
BOOL DrawnProc(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
  Drawn& d = *g_drawn;
  switch (msg) {
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // The cast to 16 bits makes the unsigned item number of a combo box's field print as -1.
      d.events.push_back("measure " + std::to_string(mis->CtlID) + " " + std::to_string(int16_t(mis->itemID)));
      if (!GetDlgItem(dlg, mis->CtlID)) d.found_during_measure = false;
      mis->itemHeight = 20;
      return TRUE;
    }
    case WM_SETFONT:
      d.events.push_back("setfont");
      return FALSE;
    case WM_INITDIALOG:
      d.events.push_back("init");
      for (const char* s : {"Zulu", "echo", "Alpha"}) SendDlgItemMessage(dlg, IDC_DRAWN_LIST, LB_ADDSTRING, 0, LPARAM(s));
      // These lists hold no strings: the value passed as lParam is itself the item's data and
      // comes back later as itemData.
      for (DWORD v : {0x00010002u, 0x00030004u}) SendDlgItemMessage(dlg, IDC_DRAWN_DATA, LB_ADDSTRING, 0, LPARAM(v));
      for (const char* s : {"lpt1", "COM1"}) SendDlgItemMessage(dlg, IDC_DRAWN_COMBO, CB_ADDSTRING, 0, LPARAM(s));
      return TRUE;
    case WM_DRAWITEM:
      d.draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // The low word is the control's window, zero when the command comes from no control. The id
      // is taken from that window.
      if (LOWORD(lParam)) d.notices.push_back({GetDlgCtrlID(HWND(LOWORD(lParam))), int(HIWORD(lParam))});
      return TRUE;
  }
  return FALSE;
}

TEST(OwnerDraw, MeasuredWhileCreatedDrawnByItemAndSelectedWithNoticesOnlyForTheUser) {
  Session session;
  CallerWindow caller;
  Drawn d;
  g_drawn = &d;
  HWND dlg = CreateDialog(session.instance(), MAKEINTRESOURCE(IDD_DRAWN), caller.hwnd(), &DrawnProc);
  ASSERT_TRUE(dlg);
  // Each control is measured once as it is created, except 733, which is asked for item -1 and
  // then for item 0. The font and WM_INITDIALOG come only after all of them.
  EXPECT_EQ(d.events, (std::vector<std::string>{"measure 731 0", "measure 732 0", "measure 733 -1", "measure 733 0",
                                                "setfont", "init"}));
  EXPECT_TRUE(d.found_during_measure);
  HWND list = GetDlgItem(dlg, IDC_DRAWN_LIST);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Alpha", "echo", "Zulu"}));
  // LB_GETTEXT of items without strings gives their 4 bytes.
  DWORD raw = 0;
  EXPECT_EQ(SendDlgItemMessage(dlg, IDC_DRAWN_DATA, LB_GETTEXT, 1, LPARAM(&raw)), 4);
  EXPECT_EQ(raw, 0x00030004u);

  d.draws.clear();
  // Drop what creation drew, then paint everything before the call returns, so the draws can be
  // counted at once.
  RedrawWindow(dlg, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  auto drawn_of = [&](UINT id) {
    std::vector<DRAWITEMSTRUCT> out;
    for (auto& x : d.draws)
      if (x.CtlID == id) out.push_back(x);
    return out;
  };
  auto list_draws = drawn_of(IDC_DRAWN_LIST);
  ASSERT_EQ(list_draws.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    EXPECT_EQ(list_draws[i].itemID, i);
    EXPECT_EQ(list_draws[i].itemAction, UINT(ODA_DRAWENTIRE));
    EXPECT_EQ(list_draws[i].CtlType, UINT(ODT_LISTBOX));
    // The height of 20 given in WM_MEASUREITEM places the items at 0, 20 and 40.
    EXPECT_EQ(list_draws[i].rcItem.top, int16_t(20 * i));
  }
  auto data_draws = drawn_of(IDC_DRAWN_DATA);
  ASSERT_EQ(data_draws.size(), 2u);
  EXPECT_EQ(data_draws[1].itemData, 0x00030004u);
  // The combo box's field with nothing selected is item -1.
  auto combo_draws = drawn_of(IDC_DRAWN_COMBO);
  ASSERT_FALSE(combo_draws.empty());
  // The last draw is checked, as the field may be drawn more than once.
  EXPECT_EQ(combo_draws.back().itemID, UINT(-1));
  EXPECT_EQ(combo_draws.back().CtlType, UINT(ODT_COMBOBOX));

  // The user's click: the item drawn selected at once, and LBN_SELCHANGE.
  d.draws.clear();
  SelectItem(dlg, IDC_DRAWN_LIST, 1);
  bool selected_drawn = false;
  for (auto& x : drawn_of(IDC_DRAWN_LIST))
    if (x.itemID == 1 && (x.itemAction & ODA_SELECT) && (x.itemState & ODS_SELECTED)) selected_drawn = true;
  EXPECT_TRUE(selected_drawn);
  int selchanges = 0;
  for (auto& [id, code] : d.notices) selchanges += id == IDC_DRAWN_LIST && code == LBN_SELCHANGE;
  EXPECT_EQ(selchanges, 1);
  // The program's own selection: no notice.
  SendMessage(list, LB_SETCURSEL, 2, 0);
  // The prefix "lp" finds lpt1 at index 1: it was added first, but the box sorts COM1 ahead of it.
  SendDlgItemMessage(dlg, IDC_DRAWN_COMBO, CB_SELECTSTRING, WPARAM(-1), LPARAM("lp"));
  EXPECT_EQ(SendDlgItemMessage(dlg, IDC_DRAWN_COMBO, CB_GETCURSEL, 0, 0), 1);
  char text[16] = {};
  GetDlgItemText(dlg, IDC_DRAWN_COMBO, text, sizeof text);
  EXPECT_STREQ(text, "lpt1");
  selchanges = 0;
  for (auto& [id, code] : d.notices) selchanges += code == LBN_SELCHANGE || code == CBN_SELCHANGE;
  // Notices have been gathered since the dialog was created, so the one from the click above is
  // still there; a total of 1 means the program's two selections sent none.
  EXPECT_EQ(selchanges, 1);
  // The user's choice in the combo box: SELENDOK, CLOSEUP, SELCHANGE.
  d.notices.clear();
  // Focus and drop-down notices also come with this choice and are filtered out below, leaving the
  // order in which the choice itself is reported.
  SelectItem(dlg, IDC_DRAWN_COMBO, 0);
  std::vector<int> codes;
  for (auto& [id, code] : d.notices)
    if (id == IDC_DRAWN_COMBO && code != CBN_SETFOCUS && code != CBN_DROPDOWN) codes.push_back(code);
  EXPECT_EQ(codes, (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(SendDlgItemMessage(dlg, IDC_DRAWN_COMBO, CB_GETCURSEL, 0, 0), 0);
  DestroyWindow(dlg);
  // Cleared only after DestroyWindow, since the procedure can still receive messages while the
  // dialog goes away.
  g_drawn = nullptr;
}

}  // namespace
