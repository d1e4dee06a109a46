// Resources: the tests' own script, compiled by the build into the test
// task's module, read back through the resource calls; a library of
// resources only loaded and freed by its bare name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>
#include <cstring>
#include <string>

#include "kernel/resource_data.h"
#include "kernel/resource_forms.h"
#include "tests_ids.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

// Reads the test module's own resources back and compares them with expected tables. One path goes
// through the public calls, from FindResource to LoadResource, LockResource and the matching
// unlock and free; the other takes the raw bytes from FindData and hands them to a parser for that
// kind of resource. A further test feeds the parsers random bytes, and the last fixture points the
// module search at the test directory to load libraries by name. StringCase is one row of the
// first test: an id, the buffer size to pass and the text expected back.
struct StringCase {
  UINT id;
  int buffer;
  const char* text;
};

TEST(Resources, StringsAreCutToTheBufferAndNulTerminated) {
  win16test::Session session;
  HINSTANCE self = session.instance();
  // The first three rows load one string into shrinking buffers: 6 bytes hold "Hello" and its NUL,
  // and 1 byte holds the NUL alone with a count of 0.
  const StringCase cases[] = {
      {IDS_HELLO, 64, "Hello, world"},
      {IDS_HELLO, 6, "Hello"},
      {IDS_HELLO, 1, ""},
      {IDS_TABBED, 64, "Name:\tValue\n"},
      {IDS_QUOTED, 64, "He said \"yes\" AB"},
      {IDS_OTHER, 64, "From a second table"},
      {20, 64, "Block two"},
      {65535, 64, "Last"},
      {42, 64, "Forty-two"},
      {43, 64, "Included"},
      {44, 64, "Continued"},
  };
  for (const StringCase& c : cases) {
    char buffer[80];
    // The array is larger than the biggest size passed, 64, so the byte just past the stated size
    // can be checked for an overrun.
    memset(buffer, 'x', sizeof buffer);
    int n = LoadString(self, c.id, buffer, c.buffer);
    EXPECT_EQ(n, int(strlen(c.text))) << c.id << " into " << c.buffer;
    EXPECT_STREQ(buffer, c.text) << c.id << " into " << c.buffer;
    EXPECT_EQ(buffer[c.buffer], 'x') << "wrote past the buffer";
  }
}

TEST(Resources, MissingStringsGiveZeroAndAnEmptyBuffer) {
  win16test::Session session;
  // 4 shares a block with strings that exist; 100 has no block at all.
  for (UINT id : {4u, 100u, 65534u}) {
    // The buffer starts with text so that an empty result proves the call cleared it.
    char buffer[16] = "untouched";
    EXPECT_EQ(LoadString(session.instance(), id, buffer, sizeof buffer), 0) << id;
    EXPECT_STREQ(buffer, "") << id;
  }
  char buffer[4] = "abc";
  // With a size of 0 there is no room even for the NUL, so the old text has to stay.
  EXPECT_EQ(LoadString(session.instance(), IDS_HELLO, buffer, 0), 0);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(LoadString(0, IDS_HELLO, buffer, sizeof buffer), 0);
}

TEST(Resources, StringBlocksThroughFindResource) {
  win16test::Session session;
  // Strings are stored in blocks of sixteen, numbered from 1, so an id lies in block id / 16 + 1:
  // id 20 gives 20 / 16 + 1 = 2.
  HRSRC block = FindResource(session.instance(), MAKEINTRESOURCE(IDS_HELLO / 16 + 1), RT_STRING);
  ASSERT_NE(block, 0);
  // A name of "#" and decimal digits means the same as that integer id.
  EXPECT_EQ(FindResource(session.instance(), "#1", RT_STRING), block);
  EXPECT_EQ(FindResource(session.instance(), MAKEINTRESOURCE(IDS_HELLO / 16 + 1), RT_STRING), block);
  // Sixteen strings, each its length byte and characters.
  ASSERT_GE(SizeofResource(session.instance(), block), 16u);
  HGLOBAL data = LoadResource(session.instance(), block);
  ASSERT_NE(data, 0);
  auto* bytes = static_cast<const BYTE*>(LockResource(data));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[0], 0);  // string 0 is not there
  EXPECT_EQ(bytes[1], strlen("Hello, world"));
  // The characters have no NUL after them, so the length of 12 is passed explicitly.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 2), 12), "Hello, world");
  UnlockResource(data);
  // FreeResource returns FALSE on success.
  EXPECT_FALSE(FreeResource(data));
  EXPECT_EQ(FindResource(session.instance(), MAKEINTRESOURCE(300), RT_STRING), 0);
  EXPECT_EQ(FindResource(session.instance(), MAKEINTRESOURCE(1), RT_DIALOG), 0);
}

using win16::resources::FindData;

TEST(Resources, DialogTemplateReadsBack) {
  win16test::Session session;
  auto data = FindData(session.instance(), MAKEINTRESOURCE(IDD_OPTIONS), RT_DIALOG);
  ASSERT_TRUE(data);
  auto t = win16::resources::ParseDialogTemplate(*data);
  ASSERT_TRUE(t);
  // DS_SETFONT tells the reader that a point size and face name follow in the template; both are
  // checked below.
  EXPECT_EQ(t->style, DWORD(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT));
  EXPECT_EQ(t->x, 10);
  EXPECT_EQ(t->y, 20);
  EXPECT_EQ(t->cx, 200);
  EXPECT_EQ(t->cy, 120);
  EXPECT_EQ(t->caption, "Transfer Options");
  EXPECT_EQ(t->point_size, 8);
  EXPECT_EQ(t->face, "Helv");
  EXPECT_FALSE(t->has_menu);
  EXPECT_EQ(t->class_name, "");

  // Each control in the table carries these two bits, so the rows spell out only what comes on
  // top.
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // The expected side of one control. A null text means the template holds a resource number in
  // place of a string.
  struct Item {
    const char* class_name;
    const char* text;
    int id;
    DWORD style;
    int x, y, cx, cy;
  };
  // The rows follow the order of the template, which the comparison below relies on. An id of
  // 0xFFFF is -1 in 16 bits.
  const Item expected[] = {
      {"STATIC", "&Name:", 0xFFFF, child | SS_LEFT | WS_GROUP, 5, 6, 30, 8},
      {"EDIT", "", IDC_NAME, child | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 4, 100, 12},
      {"EDIT", "", IDC_PASSWORD, child | ES_LEFT | WS_BORDER | ES_PASSWORD, 40, 18, 100, 12},
      {"BUTTON", "Mode", 0xFFFF, child | BS_GROUPBOX, 5, 34, 90, 40},
      {"BUTTON", "&ASCII", IDC_ASCII, child | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 10, 44, 60, 10},
      {"BUTTON", "&Binary", IDC_BINARY, child | BS_AUTORADIOBUTTON | WS_TABSTOP, 10, 56, 60, 10},
      {"LISTBOX", "", IDC_FILES,
       child | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED, 100, 34, 60, 50},
      {"COMBOBOX", "", IDC_TYPES, child | CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 100, 86, 60, 50},
      {"STATIC", nullptr, IDC_APPICON, child | SS_ICON, 170, 4, 0, 0},
      {"STATIC", "Stop", 0xFFFF, child | SS_ICON, 170, 30, 0, 0},
      {"Shadow", "Shadow", IDC_CUSTOM, child | SS_BLACKRECT, 5, 80, 90, 2},
      {"BUTTON", "&Keep", IDC_KEEP, child | BS_AUTOCHECKBOX | WS_TABSTOP, 5, 86, 60, 10},
      {"EDIT", "", IDC_NOTES,
       child | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 5, 98, 90, 20},
      {"BUTTON", "OK", IDOK, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 165, 80, 30, 14},
      {"BUTTON", "Cancel", IDCANCEL, child | BS_PUSHBUTTON | WS_TABSTOP, 165, 98, 30, 14},
      {"SCROLLBAR", "", 120, child | SBS_HORZ, 100, 104, 60, 8},
  };
  // The loop indexes by the expected count, so a shorter result has to stop the test here.
  ASSERT_EQ(t->items.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& item = t->items[i];
    const Item& e = expected[i];
    EXPECT_EQ(item.class_name, e.class_name) << i;
    // The icon control names its picture by number, so its text is checked as the ordinal IDI_APP;
    // the "Stop" icon is named and goes through the string branch.
    if (e.text) {
      EXPECT_FALSE(item.text_is_ordinal) << i;
      EXPECT_EQ(item.text, e.text) << i;
    } else {
      EXPECT_TRUE(item.text_is_ordinal) << i;
      EXPECT_EQ(item.text_ordinal, IDI_APP) << i;
    }
    EXPECT_EQ(item.id, e.id) << i;
    EXPECT_EQ(item.style, e.style) << i;
    EXPECT_EQ(item.x, e.x) << i;
    EXPECT_EQ(item.y, e.y) << i;
    EXPECT_EQ(item.cx, e.cx) << i;
    EXPECT_EQ(item.cy, e.cy) << i;
  }
  // The predefined classes are the one-byte codes of the template.
  EXPECT_EQ(t->items[0].class_code, 0x82);
  // Item 10 is the "Shadow" control, whose class is given by name, so it has no one-byte code.
  EXPECT_EQ(t->items[10].class_code, 0);
}

TEST(Resources, DialogByNameWithClassMenuAndNoFont) {
  win16test::Session session;
  auto data = FindData(session.instance(), "panel", RT_DIALOG);
  ASSERT_TRUE(data);
  auto t = win16::resources::ParseDialogTemplate(*data);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->style, DWORD(WS_CHILD));
  EXPECT_EQ(t->class_name, "Shadow");
  EXPECT_TRUE(t->has_menu);
  EXPECT_EQ(t->menu_ordinal, IDM_MAIN);
  EXPECT_EQ(t->caption, "");
  // The style has no DS_SETFONT, so the template carries no font and the face stays empty.
  EXPECT_EQ(t->face, "");
  ASSERT_EQ(t->items.size(), 2u);
  EXPECT_EQ(t->items[0].style, DWORD(WS_CHILD | WS_VISIBLE | SS_CENTER | WS_GROUP));
  EXPECT_EQ(t->items[1].style, DWORD(WS_CHILD | WS_VISIBLE | SS_RIGHT | WS_GROUP | SS_NOPREFIX));
  // Cut anywhere, a template is refused rather than read past its end.
  for (size_t n = 0; n < data->size(); ++n)
    EXPECT_FALSE(win16::resources::ParseDialogTemplate(data->first(n))) << n;
}

TEST(Resources, MenuTemplateReadsBack) {
  win16test::Session session;
  auto data = FindData(session.instance(), MAKEINTRESOURCE(IDM_MAIN), RT_MENU);
  ASSERT_TRUE(data);
  auto menu = win16::resources::ParseMenuTemplate(*data);
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->size(), 3u);
  // These references point into the parsed menu, so it has to stay alive and unchanged while they
  // are used.
  const auto& file = (*menu)[0];
  EXPECT_TRUE(file.IsPopup());
  EXPECT_EQ(file.text, "&File");
  ASSERT_EQ(file.items.size(), 4u);
  EXPECT_EQ(file.items[0].text, "&Open...\tCtrl+O");
  EXPECT_EQ(file.items[0].id, IDM_OPEN);
  // The flags are compared whole, so a plain item must be exactly 0 with no end marker left in.
  EXPECT_EQ(file.items[0].flags, 0);
  EXPECT_EQ(file.items[1].flags, MF_GRAYED);
  EXPECT_TRUE(file.items[2].IsSeparator());
  EXPECT_EQ(file.items[3].id, IDM_EXIT);
  const auto& options = (*menu)[1];
  ASSERT_EQ(options.items.size(), 2u);
  EXPECT_EQ(options.items[0].flags, MF_CHECKED);
  // A popup inside a popup shows that the parser descends more than one level.
  const auto& more = options.items[1];
  EXPECT_TRUE(more.IsPopup());
  ASSERT_EQ(more.items.size(), 2u);
  EXPECT_EQ(more.items[0].flags, MF_DISABLED);
  EXPECT_EQ(more.items[1].flags, MF_MENUBARBREAK);
  EXPECT_EQ(more.items[1].id, 207);
  EXPECT_EQ((*menu)[2].flags, MF_HELP);
  EXPECT_EQ((*menu)[2].id, IDM_ABOUT);
  // Each proper prefix, from 0 bytes to one short of the full size, has to be refused, so a cut
  // template never passes as a smaller menu.
  for (size_t n = 0; n < data->size(); ++n) EXPECT_FALSE(win16::resources::ParseMenuTemplate(data->first(n))) << n;
}

TEST(Resources, AcceleratorTableReadsBack) {
  win16test::Session session;
  HACCEL table = LoadAccelerators(session.instance(), MAKEINTRESOURCE(IDA_MAIN));
  ASSERT_NE(table, 0);
  auto* bytes = static_cast<const BYTE*>(LockResource(table));
  ASSERT_NE(bytes, nullptr);
  // The table handle is a global block, so GlobalSize gives the parser its bound.
  auto entries = win16::resources::ParseAccelerators({bytes, GlobalSize(table)});
  UnlockResource(table);
  ASSERT_TRUE(entries);
  struct Entry {
    BYTE flags;
    WORD key, command;
  };
  // A control character is stored as its code, 'O' - '@' = 79 - 64 = 15, without FVIRTKEY; the
  // rows with FVIRTKEY hold virtual key codes instead. The last row expects flags of 0, so the
  // parser strips the end marker.
  const Entry expected[] = {
      {0, 'O' - '@', IDM_OPEN},
      {FVIRTKEY | FCONTROL, 'S', IDM_SAVE},
      {FVIRTKEY, VK_F1, IDM_ABOUT},
      {FVIRTKEY | FSHIFT | FALT | FNOINVERT, VK_DELETE, IDM_EXIT},
      {0, 'x', IDM_EXIT},
      {0, 65, IDM_WRAP},
  };
  ASSERT_EQ(entries->size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ((*entries)[i].flags, expected[i].flags) << i;
    EXPECT_EQ((*entries)[i].key, expected[i].key) << i;
    EXPECT_EQ((*entries)[i].command, expected[i].command) << i;
  }
  EXPECT_EQ(bytes[5 * (std::size(expected) - 1)] & 0x80, 0x80);  // the last entry is marked
  FreeResource(table);
  EXPECT_EQ(LoadAccelerators(session.instance(), "NOSUCHTABLE"), 0);
}

// A COLORREF keeps red in the low byte and blue in the third, so blue is 0xFF0000 and red is
// 0x0000FF.
constexpr COLORREF kBlue = 0xFF0000, kWhite = 0xFFFFFF, kGrey = 0x808080, kRed = 0x0000FF, kGreen = 0x00FF00,
                   kBlack = 0;

TEST(Resources, BitmapPixelsKeepTheirColours) {
  win16test::Session session;
  HRSRC found = FindResource(session.instance(), MAKEINTRESOURCE(IDB_STRIP), RT_BITMAP);
  ASSERT_NE(found, 0);
  HGLOBAL block = LoadResource(session.instance(), found);
  auto* bytes = static_cast<const BYTE*>(LockResource(block));
  // The parser gets the exact resource size as its bound, and the block stays locked while its
  // bytes are read.
  auto picture = win16::resources::ParseBitmap({bytes, SizeofResource(session.instance(), found)});
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 8);
  EXPECT_EQ(picture->height, 3);
  EXPECT_EQ(picture->bit_count, 4);
  // One letter for each pixel, with row 0 first as At counts them: B is blue, a dot is white and g
  // is grey.
  const char* rows[] = {"BBBB....", "B..Bgggg", "BBBB.gg."};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) {
      char c = rows[y][x];
      EXPECT_EQ(picture->At(x, y), c == 'B' ? kBlue : c == '.' ? kWhite : kGrey) << x << "," << y;
    }
  UnlockResource(block);
  FreeResource(block);

  auto tiny = win16::resources::ParseBitmap(*FindData(session.instance(), "TINY", RT_BITMAP));
  ASSERT_TRUE(tiny);
  // A 24-bit picture stores its colours in the pixels, so this covers the path without a colour
  // table.
  EXPECT_EQ(tiny->bit_count, 24);
  EXPECT_EQ(tiny->At(0, 0), kBlue);
  EXPECT_EQ(tiny->At(1, 0), kWhite);
  EXPECT_EQ(tiny->At(0, 1), kRed);
  EXPECT_EQ(tiny->At(1, 1), kGreen);
}

TEST(Resources, IconAndCursorHaveTheirMasks) {
  win16test::Session session;
  auto icon = win16::resources::ParseIcon(*FindData(session.instance(), MAKEINTRESOURCE(IDI_APP), RT_ICON));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 4);
  EXPECT_EQ(icon->height, 4);
  // An underscore marks a transparent pixel. Its colour is expected to be black, which leaves the
  // screen as it is when the image is combined with it.
  const char* rows[] = {"_RR_", "RWWR", "RWWR", "_RR_"};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      char c = rows[y][x];
      // The mask is one flat array, row after row, so the pixel at x 3, y 1 is entry 1 * 4 + 3 =
      // 7.
      EXPECT_EQ(icon->transparent[y * 4 + x], c == '_') << x << "," << y;
      EXPECT_EQ(icon->At(x, y), c == 'R' ? kRed : c == 'W' ? kWhite : kBlack) << x << "," << y;
    }
  auto cursor = win16::resources::ParseCursor(*FindData(session.instance(), MAKEINTRESOURCE(IDC_HAND), RT_CURSOR));
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->hotspot.x, 1);
  EXPECT_EQ(cursor->hotspot.y, 1);
  EXPECT_EQ(cursor->bit_count, 1);
  // Entry 0 is the pixel at 0,0 and entry 1 is the one at 1,0, which is opaque black.
  EXPECT_TRUE(cursor->transparent[0]);
  EXPECT_EQ(cursor->At(1, 1), kWhite);
  EXPECT_EQ(cursor->At(1, 0), kBlack);
  EXPECT_FALSE(cursor->transparent[1]);
}

TEST(Resources, NamedTypesAndUserData) {
  win16test::Session session;
  HRSRC found = FindResource(session.instance(), "table", RT_RCDATA);
  ASSERT_NE(found, 0);
  // Names match without regard to case, and RT_RCDATA is the integer type 10, so both calls find
  // the same entry.
  EXPECT_EQ(FindResource(session.instance(), "TABLE", MAKEINTRESOURCE(10)), found);
  // Numbers are stored low byte first: a word 1, a word 0x1234 and a double word 0x12345678, then
  // two characters with no NUL, which makes 2 + 2 + 4 + 2 = 10 bytes.
  const BYTE expected[] = {1, 0, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 'a', 'b'};
  ASSERT_EQ(SizeofResource(session.instance(), found), sizeof expected);
  HGLOBAL block = LoadResource(session.instance(), found);
  auto* bytes = static_cast<BYTE*>(LockResource(block));
  EXPECT_EQ(memcmp(bytes, expected, sizeof expected), 0);
  // The block is the caller's copy: changing it leaves the resource as it was.
  bytes[0] = 99;
  UnlockResource(block);
  FreeResource(block);
  // FindData reads the resource again, so its first byte is still 1 after the copy was set to 99.
  EXPECT_EQ((*FindData(session.instance(), "TABLE", RT_RCDATA))[0], 1);
  EXPECT_EQ(FindResource(session.instance(), nullptr, RT_RCDATA), 0);
  // After "#" only a number is accepted, so this finds nothing.
  EXPECT_EQ(FindResource(session.instance(), "#x", RT_RCDATA), 0);
  EXPECT_EQ(LoadResource(session.instance(), 0), 0);
  EXPECT_EQ(SizeofResource(session.instance(), 0), 0u);
}

// Resources come from modules, but a program may hand USER a template of
// its own: whatever the bytes, the readers stay inside them.
TEST(Resources, ReadersStayInsideWhateverTheyAreGiven) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(13);
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 95, so empty and very short inputs occur as well.
    std::vector<BYTE> bytes(random() % 96);
    // About a quarter of the bytes become 0xFF and a quarter of the rest 0, since markers,
    // terminators and extreme counts are made of these values.
    for (BYTE& b : bytes) b = BYTE(random() % 4 == 0 ? 0xFF : random() % 4 == 0 ? 0 : random());
    // In odd rounds the first four bytes read as 40, low byte first; random bytes would hardly
    // ever form that size and let a bitmap reader get further in.
    if (bytes.size() >= 4 && round % 2) bytes[0] = 40, bytes[1] = bytes[2] = bytes[3] = 0;  // a DIB's header size
    std::span<const BYTE> data(bytes);
    // The results are dropped on purpose. Accepting or refusing are both fine; the test is that no
    // read leaves the buffer.
    win16::resources::ParseDialogTemplate(data);
    win16::resources::ParseMenuTemplate(data);
    win16::resources::ParseAccelerators(data);
    win16::resources::ParseBitmap(data);
    win16::resources::ParseIcon(data);
    win16::resources::ParseCursor(data);
  }
}

// The resource-only library sits with the host test modules.
class ResourceLibrary : public ::testing::Test {
 protected:
  // The old value is copied into a string before setenv, because the pointer from getenv may not
  // survive the change. The variable is set before the test body creates its session.
  void SetUp() override {
    const char* old = getenv("WIN16_MODULES");
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("WIN16_MODULES", TEST_MODULE_DIR, 1);
  }
  // A variable that was unset is removed again and not left empty, so later tests in the process
  // see the environment they would have had.
  void TearDown() override {
    if (saved_) setenv("WIN16_MODULES", saved_->c_str(), 1);
    else unsetenv("WIN16_MODULES");
  }
  // Empty when the variable was not set at all, which differs from being set to an empty string.
  std::optional<std::string> saved_;
};

TEST_F(ResourceLibrary, LoadedByBareNameAndFreedWithOrWithoutCode) {
  win16test::Session session;
  // The name is accepted with or without its extension and in any of these spellings, and each
  // round starts with the library unloaded.
  for (const char* name : {"rcsample", "RCSAMPLE.DLL", "RcSample.dll"}) {
    HINSTANCE lib = LoadLibrary(name);
    // LoadLibrary returns an error code below 32 on failure and a module handle otherwise.
    ASSERT_GE(lib, 32) << name;
    char buffer[32];
    EXPECT_EQ(LoadString(lib, 1, buffer, sizeof buffer), int(strlen("Sample library"))) << name;
    EXPECT_STREQ(buffer, "Sample library");
    FreeLibrary(lib);
    // One load is matched by one free, so the module is gone and its name no longer resolves.
    EXPECT_EQ(GetModuleHandle("RCSAMPLE"), 0) << name;
    EXPECT_EQ(LoadString(lib, 1, buffer, sizeof buffer), 0) << "a freed library's handle finds nothing";
  }
  // A library with code finds its resources from its LibMain on.
  HINSTANCE lib = LoadLibrary("rccode.dll");
  ASSERT_GE(lib, 32);
  // The function is exported by number, so ordinal 2 is passed in place of a name and the result
  // is cast to the function's real signature.
  auto title = reinterpret_cast<LPCSTR (*)()>(GetProcAddress(lib, MAKEINTRESOURCE(2)));
  ASSERT_NE(title, nullptr);
  // The call has to come before FreeLibrary, as the code it runs belongs to the library.
  EXPECT_STREQ(title(), "Library with code");
  FreeLibrary(lib);
  // 2 is the code for a file that was not found.
  EXPECT_EQ(LoadLibrary("nosuchrc.dll"), 2);
  EXPECT_LT(LoadLibrary("NOSUCHRC"), 32);
}

}  // namespace
