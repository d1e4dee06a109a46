// DrawText: text laid out in a rectangle. Lines end at CR LF (or a lone CR
// or LF) unless DT_SINGLELINE; DT_WORDBREAK also breaks at spaces so that a
// line fits the rectangle's width (a longer word keeps a line of its own);
// "&x" underlines x and "&&" is one "&" unless DT_NOPREFIX; DT_EXPANDTABS
// makes a tab reach the next multiple of eight average character widths.
#include <cstring>
#include <string>
#include <vector>

#include "gdi/draw.h"
#include "gdi/fonts.h"
#include "gdi/text.h"

namespace win16::gdi {
namespace {

struct Line {
  std::string text;
  int underline = -1;  // index in text of the character the prefix marks
};

Line StripPrefix(const std::string& in, bool prefix) {
  Line line;
  for (size_t i = 0; i < in.size(); ++i) {
    if (prefix && in[i] == '&') {
      if (i + 1 >= in.size()) break;
      if (in[i + 1] != '&') line.underline = int(line.text.size());
      ++i;
    }
    line.text += in[i];
  }
  return line;
}

std::string ExpandTabs(const std::string& in) {
  std::string out;
  for (char c : in) {
    if (c != '\t') {
      out += c;
      continue;
    }
    do out += ' ';
    while (out.size() % 8 != 0);
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text, bool single) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (single) continue;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
      continue;
    }
    lines.back() += c;
  }
  return lines;
}

// Breaks one line at spaces so that each piece fits width.
void WrapInto(const DC& dc, const Line& line, int width, std::vector<Line>* out) {
  const std::string& t = line.text;
  size_t start = 0;
  while (true) {
    size_t end = t.size();
    if (TextWidthIn(dc, t.data() + start, int(end - start)) > width) {
      size_t fit = std::string::npos;
      for (size_t i = start; i < t.size(); ++i)
        if (t[i] == ' ' && TextWidthIn(dc, t.data() + start, int(i - start)) <= width) fit = i;
      if (fit == std::string::npos) {
        fit = t.find(' ', start);
        if (fit == std::string::npos) fit = t.size();
      }
      end = fit;
    }
    Line piece{t.substr(start, end - start), -1};
    if (line.underline >= int(start) && line.underline < int(end)) piece.underline = line.underline - int(start);
    out->push_back(piece);
    if (end >= t.size()) return;
    start = end;
    while (start < t.size() && t[start] == ' ') ++start;
    if (start >= t.size()) return;
  }
}

}  // namespace
}  // namespace win16::gdi

using namespace win16::gdi;

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect || !text) return 0;
  std::string all(text, count < 0 ? strlen(text) : size_t(count));
  const bool single = format & DT_SINGLELINE;
  std::vector<Line> lines;
  for (std::string& raw : SplitLines(all, single)) {
    Line line = StripPrefix((format & DT_EXPANDTABS) ? ExpandTabs(raw) : raw, !(format & DT_NOPREFIX));
    if ((format & DT_WORDBREAK) && !single)
      WrapInto(*dc, line, rect->right - rect->left, &lines);
    else
      lines.push_back(line);
  }
  const int line_height = TextHeightIn(*dc);
  const int height = line_height * int(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, TextWidthIn(*dc, l.text.data(), int(l.text.size())));
    rect->right = int16_t(rect->left + widest);
    rect->bottom = int16_t(rect->top + height);
    return height;
  }
  int y = rect->top;
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - line_height) / 2;
  if (single && (format & DT_BOTTOM)) y = rect->bottom - line_height;
  const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const Line& l : lines) {
    const int w = TextWidthIn(*dc, l.text.data(), int(l.text.size()));
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
    if (format & DT_RIGHT) x = rect->right - w;
    DrawTextRun(*dc, x, y, options, rect, l.text.data(), int(l.text.size()), nullptr, l.underline,
                l.underline < 0 ? -1 : l.underline + 1);
    y += line_height;
  }
  return height;
}
