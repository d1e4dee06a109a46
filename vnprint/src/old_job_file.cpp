/*
 * Reads the older text form of a job into a JobSettings. ReadOldJobFile collects the text and
 * hands it to ParseOldJobText, which pulls the fields through one TextReader in file order. The
 * version number decides how strings are read and which codes are translated. After the first
 * failed read the reader refuses the rest, so later fields keep their values, while the final
 * conversions and the connection reset run regardless.
 */
#include "old_job_file.h"

#include <charconv>
#include <string>

#include "messages.h"
#include "vnprint_ids.h"
#include "win/dosrt.h"

namespace {

// Formatted input over the file's text: a failed read leaves the reader
// failed, so that the fields after it keep their values.
class TextReader {
 public:
  // text_ is a view: the characters must outlive the reader.
  explicit TextReader(std::string_view text) : text_(text) {}
  bool ok() const { return ok_; }

  bool Number(short& out) {
    if (!ok_) return false;
    SkipBlanks();
    long value = 0;
    auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
    // Signed and unsigned 16-bit values both pass; 65535 is stored as -1.
    if (ec != std::errc() || value < -32768 || value > 65535) return ok_ = false;
    pos_ = size_t(end - text_.data());
    out = short(value);
    return true;
  }
  // A word: up to the next white space, cut to the field.
  bool Word(char* field, size_t size) {
    if (!ok_) return false;
    SkipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    if (pos_ == start) return ok_ = false;
    // The position is already past the whole word, so a word longer than its field does not spill
    // into the next read.
    CopyField(field, size, text_.data() + start, pos_ - start);
    return true;
  }
  // A length and exactly that many characters after the one blank that
  // ends the length.
  bool Counted(char* field, size_t size) {
    short length;
    // A length above 32767 came back negative from Number and fails here.
    if (!Number(length) || length < 0) return ok_ = false;
    if (length == 0) {
      field[0] = '\0';
      return true;
    }
    // Just one blank goes, since further ones belong to the string: "3  ab" gives " ab".
    if (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (text_.size() - pos_ < size_t(length)) return ok_ = false;
    CopyField(field, size, text_.data() + pos_, size_t(length));
    pos_ += size_t(length);
    return true;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

void ParseOldJobText(std::string_view text, JobSettings& s) {
  TextReader in(text);
  short version = 0, unused = 0;
  if (in.Number(version)) {
    // Two numbers of the text have no field here; unused takes them to keep the reads in step.
    short* numbers[] = {&s.nCopies, &s.bEscO, &s.nFormsPerPage, &s.nFormLength, &s.nFormWidth,
                        &s.bPageHeader, &s.nLeftMargin, &unused, &unused, &s.nProtocol};
    for (short* n : numbers) in.Number(*n);
    if (version < 95) {
      s.nMode = 0;
      if (in.Word(s.szLanguage, sizeof s.szLanguage)) {
        for (char& c : s.szLanguage)
          if (c == '$') c = ' ';
      }
      in.Word(s.szOutlines, sizeof s.szOutlines);
      in.Word(s.szRules, sizeof s.szRules);
      in.Word(s.szQueue, sizeof s.szQueue);
    } else {
      if (s.nFormWidth == 11) s.nFormWidth = 0;
      if (s.nFormWidth == 12) s.nFormWidth = 1;
      if (s.nProtocol == 3) s.nProtocol = 1;
      if (s.nProtocol == 6) s.nProtocol = 0;
      in.Counted(s.szLanguage, sizeof s.szLanguage);
      in.Counted(s.szOutlines, sizeof s.szOutlines);
      in.Counted(s.szRules, sizeof s.szRules);
      in.Counted(s.szQueue, sizeof s.szQueue);
      in.Number(s.nMode);
    }
    // Number needs a short, so the WORD goes through a copy, written back only after a successful
    // read.
    short reserved = short(s.nReserved);
    in.Number(s.nLpdFormat);
    if (in.Number(reserved)) s.nReserved = WORD(reserved);
    in.Number(unused);
  }
  s.nProtocol = ProtocolFromFile(s.nProtocol);
  if (s.nMode == 21) s.nMode = 0;
  if (s.nMode == 22) s.nMode = 1;
  if (s.nMode == 23) s.nMode = 2;
  s.nSendOffset = 0;
  char* names[] = {s.szHost, s.szUser, s.szExtra};
  for (char* name : names) {
    short flag = 0;
    // A zero flag means no name follows, and the field keeps its value.
    if (in.Number(flag) && flag != 0) in.Word(name, sizeof s.szHost);
  }
  s.pFile = -1;
  s.bConnectNeeded = 1;
  s.nConnState = CONN_CLOSED;
}

bool ReadOldJobFile(const char* path, JobSettings& s) {
  int handle = _open(path, _O_RDONLY | _O_TEXT);
  if (handle < 0) {
    ShowMessage(IDS_NO_FILE, path);
    return false;
  }
  // A job file is a few lines; more than this is no job file of ours.
  std::string text;
  char chunk[512];
  // The size is tested before appending, so the text can pass 65536 by up to 511 characters.
  int got;
  while ((got = _read(handle, chunk, sizeof chunk)) > 0 && text.size() < 65536) text.append(chunk, size_t(got));
  _close(handle);
  ParseOldJobText(text, s);
  return true;
}
