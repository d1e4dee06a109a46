// The drive combo box in a session whose drive table holds removable, fixed,
// network, CD-ROM and RAM-disk drives: its items, their order, texts and
// data; the user's choice with the mouse and the keys notifying the parent,
// the program's choice notifying nobody; and the pixels of a selected and
// an unselected item on the screen. The directory list items drawn by the
// same routine: pictures, indentation and the drag's drop-target mark.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/drive_combo.h"
#include "win/dosrt.h"
#include "win/wnet.h"
#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

constexpr int kComboId = 102, kListId = 145;
constexpr COLORREF kBlack = RGB(0, 0, 0), kFace = RGB(192, 192, 192), kYellow = RGB(255, 255, 0);

// The network driver of the session: D: is a connection, I: one whose name
// does not fit the 64 bytes the combo box asks with.
WORD GetConnection(LPSTR local, LPSTR remote, WORD* size) {
  std::string name;
  if (lstrcmpi(local, "D:") == 0) name = "\\\\FILES\\PUBLIC";
  else if (lstrcmpi(local, "I:") == 0) name = "\\\\A-SERVER-WITH-A-VERY-LONG-NAME\\AND-A-SHARE-WITH-A-LONGER-NAME-STILL";
  else return WN_NOT_CONNECTED;
  if (!remote || !size) return WN_BAD_POINTER;
  if (*size < name.size() + 1) {
    *size = WORD(name.size() + 1);
    return WN_MORE_DATA;
  }
  memcpy(remote, name.c_str(), name.size() + 1);
  return WN_SUCCESS;
}
BOOL NetLibMain(HINSTANCE, WORD, WORD, LPSTR) { return TRUE; }
const ExportEntry kNetExports[] = {
    {WNET_ORDINAL_GETCONNECTION, "WNETGETCONNECTION", reinterpret_cast<FARPROC>(&GetConnection)}};
const ModuleDescriptor kNetDriver = {"TESTNET", MODULE_DRIVER, NetLibMain, nullptr, nullptr, kNetExports, 1, nullptr};
WIN_MODULE(kNetDriver)

// The parent keeps the combo box's notices.
class CParent : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (wParam == kComboId) notices.push_back(HIWORD(lParam));
    return TRUE;
  }
  std::vector<WORD> notices;
};

// A local directory list as the views draw it.
class CDirList : public CListBox {
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { DrawDriveItem(lpDrawItemStruct, FALSE); }
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override { MeasureListItem(lpMeasureItemStruct, m_hWnd); }
};

COLORREF ScreenPixel(HWND hwnd, int x, int y) {
  POINT p{int16_t(x), int16_t(y)};
  ClientToScreen(hwnd, &p);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  COLORREF c = GetPixel(screen, p.x, p.y);
  DeleteDC(screen);
  return c;
}

// True when some pixel of the rectangle (client co-ordinates) has the colour.
bool Shows(HWND hwnd, int left, int top, int right, int bottom, COLORREF colour) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (ScreenPixel(hwnd, x, y) == colour) return true;
  return false;
}

class DriveCombo : public ::testing::Test {
 protected:
  DriveCombo()
      : session_({{"drives", "A", "floppy,removable"},
                  {"drives", "D", "net,remote"},
                  {"drives", "E", "cd,cdrom"},
                  {"drives", "F", "ram,ramdisk"},
                  {"drives", "G", "second,fixed"},
                  {"drives", "H", "missing,fixed"},
                  {"drives", "I", "far,remote"},
                  {"labels", "C", "SYSTEM DISK"},
                  {"labels", "E", "CD LABEL"},
                  {"labels", "F", "RAMDRIVE"},
                  {"labels", "G", "MUCH TOO LONG A LABEL"}}) {
    for (const char* d : {"floppy", "net", "cd", "ram", "second", "far"})
      std::filesystem::create_directories(session_.HostPath(d));
    char cmd[1] = "";
    app_.SetInstanceData(session_.instance(), 0, cmd, SW_SHOW);
    WritePrivateProfileString("boot", "network.drv", "testnet.drv", "SYSTEM.INI");
    EXPECT_TRUE(LoadDriveItemBitmaps(session_.instance(), &bitmaps_));
    UseDriveItemBitmaps(&bitmaps_);
    EXPECT_TRUE(parent_.CreateEx(0, AFX_WND_CLASS, "Drives", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0));
    EXPECT_TRUE(combo_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                  CBS_HASSTRINGS,
                              CRect(10, 10, 260, 210), &parent_, kComboId));
    combo_.FillDrives();
    parent_.UpdateWindow();
  }
  ~DriveCombo() override {
    combo_.DestroyWindow();
    parent_.DestroyWindow();
    UseDriveItemBitmaps(nullptr);
    FreeDriveItemBitmaps(&bitmaps_);
  }

  std::string Text(int i) {
    CString s;
    combo_.GetLBText(i, s);
    return std::string(LPCSTR(s));
  }
  HWND DroppedList() { return win16test::FindWindowBy({"COMBOLBOX", "", -1, 0}); }
  int ItemHeight() { return int(combo_.SendMessage(CB_GETITEMHEIGHT, 0, 0)); }

  win16test::Session session_;
  CWinApp app_{"Drives"};
  DriveItemBitmaps bitmaps_;
  CParent parent_;
  CDriveCombo combo_;
};

TEST_F(DriveCombo, ListsTheDrivesThereAreWithClassesLabelsAndNetworkNames) {
  struct Item {
    const char* text;
    int drive, drive_class;
  } want[] = {
      {"a:  ", 0, DRIVE_REMOVABLE},
      {"c:  system disk", 2, DRIVE_FIXED},  // the label without the dot DOS lists it with
      {"d:  \\\\files\\public", 3, DRIVE_REMOTE},
      {"e:  ", 4, DRIVE_CDROM},  // a CD-ROM drive shows no label
      {"f:  ramdrive", 5, DRIVE_RAMDISK},
      {"g:  ", 6, DRIVE_FIXED},   // a label DOS could not hold: none
      {"i:  ", 8, DRIVE_REMOTE},  // a network name longer than 63 characters: none
  };  // H: is in the table but not there
  ASSERT_EQ(combo_.GetCount(), int(std::size(want)));
  HDC dc = GetDC(combo_.m_hWnd);
  int widest = 0;
  for (int i = 0; i < int(std::size(want)); ++i) {
    EXPECT_EQ(Text(i), want[i].text) << "item " << i;
    EXPECT_EQ(combo_.GetItemData(i), DWORD(MAKELONG(want[i].drive, want[i].drive_class))) << "item " << i;
    SIZE extent{};
    GetTextExtentPoint(dc, want[i].text, int(strlen(want[i].text)), &extent);
    widest = std::max(widest, int(extent.cx));
  }
  ReleaseDC(combo_.m_hWnd, dc);
  EXPECT_EQ(combo_.GetCurSel(), 1) << "the current drive C: is selected";
  EXPECT_EQ(combo_.m_nMaxWidth, widest);
  EXPECT_GT(widest, 0);

  // WS_VSCROLL is the dropped list's: the combo box has no scroll bar beside
  // its arrow button.
  EXPECT_FALSE(combo_.GetStyle() & WS_VSCROLL);
  RECT window{}, client{};
  combo_.GetWindowRect(&window);
  combo_.GetClientRect(&client);
  EXPECT_EQ(client.right, window.right - window.left - 2 * GetSystemMetrics(SM_CXBORDER));

  // A refill after the current drive changed lists the same and selects it,
  // without a word to the parent.
  ASSERT_EQ(_chdrive(6), 0);
  combo_.FillDrives();
  EXPECT_EQ(combo_.GetCount(), int(std::size(want)));
  EXPECT_EQ(combo_.GetCurSel(), 4);
  EXPECT_TRUE(parent_.notices.empty());
}

TEST_F(DriveCombo, TheUsersChoiceNotifiesTheParentAndTheProgramsDoesNot) {
  combo_.SetCurSel(3);
  EXPECT_EQ(combo_.GetCurSel(), 3);
  EXPECT_TRUE(parent_.notices.empty()) << "SetCurSel is the program's";

  // A click drops the list; a click on an item chooses it.
  RECT field{};
  combo_.GetClientRect(&field);
  win16test::Click(combo_.m_hWnd, 20, field.bottom / 2);
  HWND list = DroppedList();
  ASSERT_NE(list, 0);
  ASSERT_TRUE(IsWindowVisible(list));
  parent_.notices.clear();
  win16test::Click(list, 30, 4 * ItemHeight() + ItemHeight() / 2);
  EXPECT_EQ(combo_.GetCurSel(), 4);
  EXPECT_FALSE(IsWindowVisible(list));
  auto has = [&](WORD code) {
    return std::find(parent_.notices.begin(), parent_.notices.end(), code) != parent_.notices.end();
  };
  EXPECT_TRUE(has(CBN_SELENDOK));
  EXPECT_TRUE(has(CBN_SELCHANGE));

  // A key moves the choice on.
  parent_.notices.clear();
  win16test::PressKey(VK_DOWN);
  EXPECT_EQ(combo_.GetCurSel(), 5);
  EXPECT_TRUE(has(CBN_SELCHANGE));

  parent_.notices.clear();
  combo_.SetCurSel(0);
  EXPECT_TRUE(parent_.notices.empty());
}

// The dropped list with C: selected: the selected item in the highlight
// colours, the picture's blue in the highlight colour; the unselected items
// in the window's colours, the picture's blue in the window colour; the
// other pixels of the pictures as the pictures have them.
TEST_F(DriveCombo, SelectedAndUnselectedItemsOnTheScreen) {
  RECT field{};
  combo_.GetClientRect(&field);
  win16test::Click(combo_.m_hWnd, 20, field.bottom / 2);
  HWND list = DroppedList();
  ASSERT_NE(list, 0);
  ASSERT_EQ(combo_.GetCurSel(), 1);
  const int h = ItemHeight();
  RECT client{};
  GetClientRect(list, &client);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
  ASSERT_NE(highlight, window);
  struct Pixel {
    int item, x, y;
    COLORREF colour;
  } pixels[] = {
      // c: (fixed, bitmap 103), selected
      {1, 1, 1, highlight},   // blue of the picture
      {1, 3, 2, kBlack},      // its outline
      {1, 3, 4, kFace},       // its face
      {1, client.right - 3, h / 2, highlight},
      // d: (network, bitmap 104) and a: (removable, bitmap 102), not selected
      {2, 3, 0 + 1, RGB(255, 255, 255)},
      {2, 1, 9, window},
      {2, 7, 9, kBlack},  // the cable
      {2, client.right - 3, h / 2, window},
      {0, 1, 1, window},
      {0, 4, 5, kBlack},  // the slot
  };
  for (const Pixel& p : pixels)
    EXPECT_EQ(ScreenPixel(list, p.x, p.item * h + p.y), p.colour) << "item " << p.item << " at " << p.x << "," << p.y;
  const int text_x = 16 + 4;
  EXPECT_TRUE(Shows(list, text_x, h, text_x + 40, 2 * h, GetSysColor(COLOR_HIGHLIGHTTEXT)))
      << "the selected item's text";
  EXPECT_TRUE(Shows(list, text_x, 2 * h, text_x + 40, 3 * h, GetSysColor(COLOR_WINDOWTEXT)))
      << "an unselected item's text";
  win16test::PressKey(VK_ESCAPE);
}

TEST_F(DriveCombo, DirectoryItemsAreIndentedByDepthAndDrawOnlyTheMarkDuringADrag) {
  CDirList dirs;
  ASSERT_TRUE(dirs.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(10, 60, 260, 200), &parent_,
                          kListId));
  const struct {
    const char* name;
    WORD depth, picture;
  } items[] = {{"c:\\", 0, IDB_ANCESTOR_DIRECTORY}, {"vantrel", 1, IDB_CURRENT_DIRECTORY}, {"spool", 2, IDB_SUBDIRECTORY}};
  for (const auto& item : items) dirs.SetItemData(dirs.AddString(item.name), MAKELONG(item.depth, item.picture));
  dirs.UpdateWindow();
  const int h = int(dirs.SendMessage(LB_GETITEMHEIGHT, 0, 0));
  EXPECT_GE(h, 13) << "as high as the pictures at least";
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // "spool": bitmap 10 at (2 + 1) * 4 = 12.
  const int top = 2 * h;
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, 11, top + 3), window);
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, 12, top + 3), kBlack);
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, 13, top + 5), kYellow);
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, 4, 3), kBlack) << "c:\\ at depth 0: bitmap 11 at 4";
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, 3, 3), window);

  // A drag marks "spool" as the drop target, then takes the mark away: only
  // the frame around the text changes, the picture stays.
  const int text_x = 12 + 16 + 4;
  RECT r = {0, int16_t(top), 250, int16_t(top + h)};
  SetDriveItemFeedback(TRUE, TRUE);
  dirs.InvalidateRect(&r, FALSE);
  dirs.UpdateWindow();
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, text_x, top + h / 2), kBlack);
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, 13, top + 5), kYellow);
  SetDriveItemFeedback(TRUE, FALSE);
  dirs.InvalidateRect(&r, FALSE);
  dirs.UpdateWindow();
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, text_x, top + h / 2), window);
  EXPECT_EQ(ScreenPixel(dirs.m_hWnd, 13, top + 5), kYellow);
  SetDriveItemFeedback(FALSE, TRUE);
  dirs.DestroyWindow();
}

}  // namespace
