// The panes on a real X screen (Debian's Xvfb): the directory pane inside
// c:\work\notes and the file pane with the pictures of the file kinds, one
// file chosen. The screen is saved with SaveScreenBitmap (to
// $VNPRINT_PANES_SCREENSHOT when it is set) and the pictures' pixels are
// checked where the items are.
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "dialog_fixture.h"
#include "win16test/xvfb.h"

namespace {

class PanesScreen : public vnprinttest::DialogTest {};

TEST_F(PanesScreen, ThePanesDrawTheirItemsWithThePicturesOfTheirKinds) {
  win16test::Xvfb xvfb(1024, 768);
  if (!xvfb.ok()) GTEST_SKIP() << "no X server: " << xvfb.why();
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  StartSession(0, 1, {{"display", "backend", "x11"}});
  for (const char* dir : {"WORK", "WORK/NOTES", "WORK/NOTES/SUB1"})
    std::filesystem::create_directories(session_->HostPath(dir));
  for (const char* file : {"A.TXT", "B.DOC", "README", "RUN.EXE"})
    MakeFile(std::string("C:\\WORK\\NOTES\\") + file, "x");
  _chdir("C:\\WORK\\NOTES");
  Run("0 127.0.0.1 ann");
  HWND files = win16test::FindWindowBy({"listbox", "", 101, frame_});
  HWND dirs = win16test::FindWindowBy({"listbox", "", 145, frame_});
  ASSERT_NE(files, 0);
  ASSERT_NE(dirs, 0);
  if (ListItems(files).size() != 4) {
    // The program started in the session's own current directory: go there.
    for (const char* name : {"work", "notes"}) {
      auto items = ListItems(dirs);
      int index = int(std::find(items.begin(), items.end(), name) - items.begin());
      RECT r{};
      SendMessage(dirs, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
      win16test::DoubleClick(dirs, r.left + 30, (r.top + r.bottom) / 2);
      win16test::SettleInput();
    }
  }
  ASSERT_EQ(ListItems(files), (std::vector<std::string>{"a.txt", "b.doc", "readme", "run.exe"}));
  RECT chosen{};
  SendMessage(files, LB_GETITEMRECT, 0, LPARAM(&chosen));
  win16test::Click(files, chosen.left + 30, (chosen.top + chosen.bottom) / 2);
  win16test::SettleInput();
  win16test::PumpFor(200);
  std::string shot = win16test::TempDir("vnprint-panes") + "/screen.bmp";
  if (const char* wanted = std::getenv("VNPRINT_PANES_SCREENSHOT"); wanted && *wanted) shot = wanted;
  ASSERT_TRUE(win16::SaveScreenBitmap(shot.c_str()));
  std::ifstream in(shot, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string bmp = s.str();
  const int w = 800, h = 600;
  const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
  ASSERT_EQ(bmp.size(), 54 + row * size_t(h));
  auto pixel = [&](HWND list, int item, int x, int y) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(item), LPARAM(&r));
    POINT p{short(r.left + x), short(r.top + y)};
    ClientToScreen(list, &p);
    const size_t at = 54 + size_t(h - 1 - p.y) * row + size_t(p.x) * 3;
    return RGB(BYTE(bmp[at + 2]), BYTE(bmp[at + 1]), BYTE(bmp[at]));
  };
  // The text picture's lines (dark blue), the binary picture's red marks,
  // and the other kind's page without either.
  EXPECT_EQ(pixel(files, 1, 6, 5), RGB(0, 0, 128)) << "b.doc: a text file";
  EXPECT_EQ(pixel(files, 3, 5, 5), RGB(128, 0, 0)) << "run.exe: a binary file";
  EXPECT_EQ(pixel(files, 2, 6, 5), RGB(224, 224, 224)) << "readme: another file";
  // The transparent white of a chosen item takes the highlight colour.
  EXPECT_EQ(pixel(files, 0, 1, 1), GetSysColor(COLOR_HIGHLIGHT)) << "a.txt is chosen";
  EXPECT_EQ(pixel(files, 1, 1, 1), GetSysColor(COLOR_WINDOW));
  unsetenv("DISPLAY");
}

}  // namespace
