// The local copy of a dropped file, in a session's DOS: the copy with its
// date, a source that cannot be opened, and a destination that exists
// already, in a single-file and a several-file operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "session_doc.h"
#include "transfer_helpers.h"
#include "win/dos.h"
#include "win/dosrt.h"
#include "win16test/testing.h"

namespace {

// Stands in for the user at message boxes. The hook's context pointer leads Record back to this
// object, and texts[i] and types[i] describe the same box.
struct Boxes {
  std::vector<std::string> texts;
  std::vector<UINT> types;
  int answer = IDYES;
  static int Record(const win16::ModalWindow& w, void* context) {
    auto* b = static_cast<Boxes*>(context);
    b->texts.push_back(w.text ? w.text : "");
    // The low four bits hold the button set. Masking drops icon and default-button flags, so types
    // can be compared with plain MB_OK or MB_YESNO.
    b->types.push_back(w.type & 0x0F);
    return (w.type & 0x0F) == MB_OK ? IDOK : b->answer;
  }
};

class CopyLocal : public ::testing::Test {
 protected:
  CopyLocal() {
    resources_ = LoadLibrary("vnftprc.dll");
    AfxSetResourceHandle(resources_);
    win16::SetModalHook(&Boxes::Record, &boxes_);
    // _O_CREAT makes a file but no directory, so both directories must exist before a test calls
    // Write.
    _mkdir("C:\\SRC");
    _mkdir("C:\\DST");
  }
  ~CopyLocal() override {
    // The hook holds a pointer to boxes_, so it is taken out before that member is destroyed.
    win16::SetModalHook(nullptr, nullptr);
    // In Win16 a LoadLibrary result below 32 is an error code, not a module to free.
    if (resources_ >= 32) FreeLibrary(resources_);
  }
  static void Write(const char* path, const std::string& data) {
    int fd = _open(path, _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(_write(fd, data.data(), unsigned(data.size())), int(data.size()));
    _close(fd);
  }
  static std::string Read(const char* path) {
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    // A marker instead of an empty string keeps a missing file apart from one with no bytes.
    if (fd < 0) return "<none>";
    std::string data;
    char block[512];
    int n;
    while ((n = _read(fd, block, sizeof block)) > 0) data.append(block, size_t(n));
    _close(fd);
    return data;
  }
  static std::pair<WORD, WORD> DateOf(const char* path) {
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    DOSREGS r{};
    // DOS function 57h with AL = 0 reads the date and time of an open handle: date in DX, time in
    // CX, hence the pair's order.
    r.AX = 0x5700;
    r.BX = WORD(fd);
    DOS3Call(&r);
    _close(fd);
    return {r.DX, r.CX};
  }
  win16test::Session session_;
  HINSTANCE resources_ = 0;
  Boxes boxes_;
  CVnftpDoc doc_;
};

TEST_F(CopyLocal, CopiesTheBytesAndTheSourcesDate) {
  // The pattern repeats every 26 bytes, which divides no power-of-two block size, so such a block
  // copied twice or out of place changes the data.
  std::string data(5000, 'x');
  for (size_t i = 0; i < data.size(); ++i) data[i] = char('a' + i % 26);
  Write("C:\\SRC\\BIG.TXT", data);
  int fd = _open("C:\\SRC\\BIG.TXT", _O_RDWR | _O_BINARY);
  DOSREGS r{};
  r.AX = 0x5701;
  r.BX = WORD(fd);
  r.CX = (10 << 11) | (30 << 5);          // 10:30
  r.DX = ((1994 - 1980) << 9) | (3 << 5) | 7;  // 7 March 1994
  DOS3Call(&r);
  _close(fd);
  EXPECT_EQ(CopyLocalFile("C:\\SRC\\BIG.TXT", "C:\\DST\\BIG.TXT"), 1);
  EXPECT_EQ(Read("C:\\DST\\BIG.TXT"), data);
  EXPECT_EQ(DateOf("C:\\DST\\BIG.TXT"), DateOf("C:\\SRC\\BIG.TXT"));
  EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(CopyLocal, ASourceThatCannotBeOpenedAsksWhetherToGoOn) {
  for (int answer : {IDYES, IDNO}) {
    // Assigned in place, so the hook's pointer stays valid while the last pass's boxes are
    // cleared.
    boxes_ = Boxes{};
    boxes_.answer = answer;
    EXPECT_EQ(CopyLocalFile("C:\\SRC\\NONE.TXT", "C:\\DST\\NONE.TXT"), answer == IDYES ? 1 : 0);
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_NE(boxes_.texts[0].find("C:\\SRC\\NONE.TXT cannot be opened"), std::string::npos) << boxes_.texts[0];
    EXPECT_EQ(Read("C:\\DST\\NONE.TXT"), "<none>");
  }
}

TEST_F(CopyLocal, AnExistingDestinationIsNeverOverwritten) {
  Write("C:\\SRC\\A.TXT", "new");
  Write("C:\\DST\\A.TXT", "old");
  struct Case {
    int total;
    int answer;
    int result;
    UINT type;
    bool skip_text;
  } cases[] = {{1, IDOK, 0, MB_OK, false}, {3, IDYES, 1, MB_YESNO, true}, {3, IDNO, 0, MB_YESNO, true}};
  for (const Case& c : cases) {
    boxes_ = Boxes{};
    boxes_.answer = c.answer;
    // CopyLocalFile gets only the paths; the file count reaches it through the document. With 1
    // there is nothing to go on with, so an OK box and result 0; with 3, Yes gives 1 and No gives
    // 0.
    doc_.m_nTotal = c.total;
    EXPECT_EQ(CopyLocalFile("C:\\SRC\\A.TXT", "C:\\DST\\A.TXT"), c.result) << c.total;
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_EQ(boxes_.types[0], c.type);
    EXPECT_NE(boxes_.texts[0].find("C:\\DST\\A.TXT already exists."), std::string::npos);
    EXPECT_EQ(boxes_.texts[0].find("Skip this file") != std::string::npos, c.skip_text);
    EXPECT_EQ(Read("C:\\DST\\A.TXT"), "old");
  }
}

}  // namespace
