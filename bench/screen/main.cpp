// The screen's speed: repainting a whole 800x600 screen of the kind the
// programs show (a frame with its caption, a menu-bar strip, a tool bar of
// buttons with bitmaps, and a list of 1,000 owner-drawn-like rows of text
// and a small bitmap each, drawn through a window DC clipped to the visible
// part of the list) beside a plain memcpy of the framebuffer; and
// presenting the whole screen through the X11 backend beside XPutImage of
// the same size from a C program of the benchmark's own, both under an Xvfb
// started here. Goal: each under 16 ms and within 3x of its limit.
// Usage: bench_screen [rounds]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display.h"
#include "gdi/dc.h"
#include "gdi/surface.h"
#include "win16test/testing.h"
#include "win16test/xvfb.h"
#include "windows.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 800, kHeight = 600, kRows = 1000, kRowHeight = 18;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename F>
double MedianMs(int rounds, F f) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    auto t0 = Clock::now();
    f();
    times.push_back(Ms(Clock::now() - t0));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

RECT Rect(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

struct Scene {
  HDC screen = 0, list = 0, glyphs = 0;
  HBITMAP glyph_bitmap = 0, old_bitmap = 0;
  HBRUSH face = 0, shadow = 0, highlight = 0, window = 0, caption = 0, black = 0;
  HPEN white_pen = 0, grey_pen = 0;
  static constexpr int kListTop = 20 + 20 + 28 + 4, kListBottom = kHeight - 24;

  Scene() {
    screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // The list's client area, as USER would give it: the visible rows only.
    list = win16::gdi::CreateWindowDC(0x0100, POINT{8, kListTop}, {Rect(8, kListTop, kWidth - 8, kListBottom)}, false);
    glyphs = CreateCompatibleDC(screen);
    glyph_bitmap = CreateCompatibleBitmap(screen, 16 * 20, 16);
    old_bitmap = HBITMAP(SelectObject(glyphs, glyph_bitmap));
    for (int i = 0; i < 20; ++i) {
      RECT r = Rect(i * 16 + 2, 2, i * 16 + 14, 14);
      HBRUSH b = CreateSolidBrush(RGB(i * 12, 255 - i * 12, 128));
      FillRect(glyphs, &r, b);
      DeleteObject(b);
    }
    face = GetSysColorBrush(COLOR_BTNFACE);
    shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
    window = GetSysColorBrush(COLOR_WINDOW);
    caption = GetSysColorBrush(COLOR_ACTIVECAPTION);
    black = HBRUSH(GetStockObject(BLACK_BRUSH));
    white_pen = HPEN(GetStockObject(WHITE_PEN));
    grey_pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  }
  ~Scene() {
    SelectObject(glyphs, old_bitmap);
    DeleteObject(glyph_bitmap);
    DeleteDC(glyphs);
    DeleteDC(list);
    DeleteDC(screen);
    DeleteObject(grey_pen);
  }

  void Draw() {
    // Frame, caption and menu bar.
    RECT all = Rect(0, 0, kWidth, kHeight);
    FillRect(screen, &all, face);
    FrameRect(screen, &all, black);
    RECT cap = Rect(1, 1, kWidth - 1, 20);
    FillRect(screen, &cap, caption);
    SetBkMode(screen, TRANSPARENT);
    SetTextColor(screen, GetSysColor(COLOR_CAPTIONTEXT));
    DrawText(screen, "Vantrel FTP - host.example", -1, &cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT menu = Rect(1, 20, kWidth - 1, 40);
    FillRect(screen, &menu, window);
    SetTextColor(screen, GetSysColor(COLOR_MENUTEXT));
    int x = 8;
    for (const char* item : {"&File", "&Edit", "&View", "&Transfer", "&Options", "&Window", "&Help"}) {
      RECT r = Rect(x, 20, x + 80, 40);
      DrawText(screen, item, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      x += 72;
    }
    // Tool bar: 20 buttons with their bitmaps.
    for (int i = 0; i < 20; ++i) {
      const int bx = 8 + i * 24 + (i / 5) * 8, by = 42;
      RECT b = Rect(bx, by, bx + 23, by + 22);
      FrameRect(screen, &b, black);
      SelectObject(screen, white_pen);
      MoveTo(screen, bx + 1, by + 20);
      LineTo(screen, bx + 1, by + 1);
      LineTo(screen, bx + 21, by + 1);
      SelectObject(screen, grey_pen);
      LineTo(screen, bx + 21, by + 20);
      LineTo(screen, bx + 1, by + 20);
      BitBlt(screen, bx + 3, by + 3, 16, 16, glyphs, i * 16, 0, SRCCOPY);
    }
    // The list: every row drawn, the clip keeps the visible ones.
    SetBkMode(list, OPAQUE);
    char text[64];
    for (int i = 0; i < kRows; ++i) {
      const int y = i * kRowHeight;
      RECT row = Rect(0, y, kWidth - 16, y + kRowHeight);
      const bool selected = i % 7 == 3;
      SetBkColor(list, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      SetTextColor(list, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      int n = snprintf(text, sizeof text, "FILE%04d.TXT        %8d  12-27-96  10:%02d", i, i * 1371, i % 60);
      ExtTextOut(list, 22, y + 1, ETO_OPAQUE | ETO_CLIPPED, &row, text, UINT(n), nullptr);
      BitBlt(list, 2, y + 1, 16, 16, glyphs, (i % 20) * 16, 0, SRCCOPY);
      if (i == 5) DrawFocusRect(list, &row);
    }
  }
};

// Runs a program without a shell; its standard output.
std::string Capture(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  if (rc == 0) {
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(fds[0]);
  return out;
}

void Report(const char* what, double ms, const char* limit_name, double limit_ms) {
  const bool fast = ms < 16.0, near = limit_ms > 0 && ms <= 3.0 * limit_ms;
  printf("%-34s %8.3f ms   %-28s %8.3f ms   %5.1fx   %s\n", what, ms, limit_name, limit_ms,
         limit_ms > 0 ? ms / limit_ms : 0.0, fast && near ? "goal met" : "GOAL MISSED");
}

}  // namespace

double RepaintMs(int rounds) {
  Scene scene;
  scene.Draw();  // the faces' glyphs are rendered once, before timing
  win16::display::Flush();
  const double ms = MedianMs(rounds, [&] { scene.Draw(); });
  win16::display::Flush();
  return ms;
}

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
  double headless = 0;
  {
    win16test::Session session({{"display", "size", "800x600"}});
    headless = RepaintMs(rounds);
  }
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x123456), to(from.size());
  const double copy = MedianMs(rounds * 10, [&] {
    memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    asm volatile("" : : "r"(to.data()) : "memory");
  });
  printf("screen %dx%d, %d rounds (medians)\n", kWidth, kHeight, rounds);
  Report("repaint, headless", headless, "memcpy of the framebuffer", copy);

  win16test::Xvfb xvfb(kWidth, kHeight);
  if (!xvfb.ok()) {
    printf("shown through X: skipped (%s)\n", xvfb.why().c_str());
    return 0;
  }
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  win16test::Session session({{"display", "size", "800x600"}, {"display", "backend", "x11"}});
  // Repainting while the display presents as it goes, as it would for a user.
  Report("repaint, shown through X", RepaintMs(rounds), "memcpy of the framebuffer", copy);
  const double present = MedianMs(rounds, [&] {
    win16::gdi::ScreenChanged(win16::gdi::Box{0, 0, kWidth, kHeight});
    win16::display::Flush();
  });
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/bench_screen_xputimage";
  std::string out = Capture({exe, std::to_string(kWidth), std::to_string(kHeight), std::to_string(rounds)});
  const double put = out.empty() ? 0.0 : atof(out.c_str());
  Report("present: whole screen through X", present, "XPutImage from C", put);
  return 0;
}
