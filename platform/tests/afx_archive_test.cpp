// CArchive's bytes against the framework's layout (little-endian words and
// double words; a string as a length byte, or 0xFF and a length word, then
// its bytes; a string list as a word count, head first), reading back what
// was written, and the end-of-file exception of a file cut short.
#include <fstream>
#include <sstream>
#include <string>

#include "afx/afxwin.h"
#include "gtest/gtest.h"
#include "win16test/testing.h"

namespace {

// Fixture that reaches one file from two sides. Tests open it through CFile by the path in path_,
// while Bytes and WriteBytes go to the same file on the host through session_, so stored bytes are
// judged without the archive's own loading code and malformed input can be planted. The name in
// path_ and the one in both helpers must stay the same.
class AfxArchive : public ::testing::Test {
 protected:
  std::string Bytes() {
    std::ifstream in(session_.HostPath("DOC.BIN"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteBytes(const std::string& bytes) {
    std::ofstream out(session_.HostPath("DOC.BIN"), std::ios::binary);
    out << bytes;
  }
  win16test::Session session_;
  const char* path_ = "C:\\DOC.BIN";
};

TEST_F(AfxArchive, StringsCarryTheirLengthAsByteOrMarkedWord) {
  struct Case {
    int length;
    std::string prefix;
  };
  // 254 is the longest length that fits the single byte, since 0xFF is the marker. 300 is 0x012C,
  // so its word is 2C 01 after the marker. Prefixes holding a zero byte need an explicit size, or
  // the literal would end there.
  const Case cases[] = {
      {0, std::string("\x00", 1)},
      {254, "\xfe"},
      {255, std::string("\xff\xff\x00", 3)},
      {300, std::string("\xff\x2c\x01", 3)},
  };
  for (const Case& c : cases) {
    CString text('a', c.length);
    {
      CFile file(path_, CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      ar << text;
      // The archive closes before its file because it still has buffered bytes to write through
      // it.
      ar.Close();
      file.Close();
    }
    EXPECT_EQ(Bytes(), c.prefix + std::string(c.length, 'a')) << c.length;

    CFile file(path_, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // Starting with text shows that loading an empty string replaces the old value.
    CString back("old");
    ar >> back;
    EXPECT_EQ(back.GetLength(), c.length);
    EXPECT_TRUE(back == text);
  }
}

TEST_F(AfxArchive, NumbersRectanglesAndListsAreLittleEndian) {
  CStringList list;
  list.AddTail("*.*");
  list.AddTail("");
  list.AddHead("first");
  {
    CFile file(path_, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store, 512);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    // The casts pick the overload and so the width stored: 2, 2, 1, 4 and 4 bytes, 13 in all.
    ar << static_cast<WORD>(30) << static_cast<short>(-1) << static_cast<BYTE>(0xAB) << static_cast<DWORD>(0x01020304)
       << static_cast<DWORD>(-2);
    RECT r{10, -1, 600, 400};
    ar << r;
    list.Serialize(ar);
    ar.Close();
  }
  // The rectangle takes four words, 600 being 58 02 and 400 being 90 01. The list is its count 3,
  // then 6, 4 and 1 bytes. "\x05" stands apart from "first" because the hex escape would swallow
  // the f.
  const std::string expected = std::string("\x1e\x00\xff\xff\xab\x04\x03\x02\x01\xfe\xff\xff\xff", 13) +
                               std::string("\x0a\x00\xff\xff\x58\x02\x90\x01", 8) +
                               std::string("\x03\x00\x05" "first" "\x03*.*\x00", 13);
  EXPECT_EQ(Bytes(), expected);

  CFile file(path_, CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  WORD version;
  short minus;
  BYTE by;
  DWORD dw;
  DWORD l;
  RECT r;
  // The bytes carry no type marks, so values must be read in the order and widths they were
  // stored.
  ar >> version >> minus >> by >> dw >> l >> r;
  EXPECT_EQ(version, 30);
  EXPECT_EQ(minus, -1);
  EXPECT_EQ(by, 0xAB);
  EXPECT_EQ(dw, 0x01020304u);
  EXPECT_EQ(static_cast<LONG>(l), -2);
  EXPECT_EQ(CRect(r), CRect(10, -1, 600, 400));
  CStringList back;
  back.AddTail("kept");
  back.Serialize(ar);
  ASSERT_EQ(back.GetCount(), 4) << "loading appends";
  POSITION pos = back.GetHeadPosition();
  EXPECT_TRUE(back.GetNext(pos) == "kept");
  EXPECT_TRUE(back.GetNext(pos) == "first");
  EXPECT_TRUE(back.GetNext(pos) == "*.*");
  EXPECT_TRUE(back.GetNext(pos) == "");
  EXPECT_EQ(pos, nullptr);
}

TEST_F(AfxArchive, LargeStoresPassThroughTheBuffer) {
  {
    CFile file(path_, CFile::modeCreate | CFile::modeWrite);
    // A 16-byte buffer holds eight words, so 1000 words refill it many times.
    CArchive ar(&file, CArchive::store, 16);
    for (WORD i = 0; i < 1000; ++i) ar << i;
    ar.Close();
  }
  ASSERT_EQ(Bytes().size(), 2000u);
  CFile file(path_, CFile::modeRead);
  CArchive ar(&file, CArchive::load, 16);
  for (WORD i = 0; i < 1000; ++i) {
    WORD w = 0;
    ar >> w;
    ASSERT_EQ(w, i);
  }
}

TEST_F(AfxArchive, ReadingPastTheEndThrowsEndOfFile) {
  struct Case {
    const char* name;
    std::string bytes;
    void (*read)(CArchive&);
  };
  // Each entry ends inside the value being read. The list, for example, promises two strings but
  // holds only "x".
  const Case cases[] = {
      {"word from one byte", std::string("\x01", 1), [](CArchive& ar) { WORD w; ar >> w; }},
      {"double word from three", std::string("\x01\x02\x03", 3), [](CArchive& ar) { DWORD d; ar >> d; }},
      {"string shorter than its length", "\x05" "abc", [](CArchive& ar) { CString s; ar >> s; }},
      {"long string without its length word", std::string("\xff\x01", 2), [](CArchive& ar) { CString s; ar >> s; }},
      {"rect of three words", std::string(6, '\0'), [](CArchive& ar) { RECT r; ar >> r; }},
      {"list with fewer strings than counted", std::string("\x02\x00\x01x", 4),
       [](CArchive& ar) { CStringList l; l.Serialize(ar); }},
      {"empty file", "", [](CArchive& ar) { BYTE b; ar >> b; }},
  };
  for (const Case& c : cases) {
    WriteBytes(c.bytes);
    CFile file(path_, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // No archive cause is -1, so a read that throws nothing fails the check.
    int cause = -1;
    TRY {
      c.read(ar);
    }
    CATCH(CArchiveException, e) {
      cause = e->m_cause;
    }
    END_CATCH
    EXPECT_EQ(cause, CArchiveException::endOfFile) << c.name;
  }
}

TEST_F(AfxArchive, ReadThatStopsEarlyLeavesTheFileWhereReadingStood) {
  WriteBytes(std::string("\x1f\x00tail", 6));
  CFile file(path_, CFile::modeRead);
  {
    // Closing must give back what was buffered ahead: of six bytes only the word was consumed, so
    // the file stands at 2.
    CArchive ar(&file, CArchive::load);
    WORD version;
    ar >> version;
    EXPECT_EQ(version, 31);
    ar.Close();  // no exception: the reader decided to stop
  }
  EXPECT_EQ(file.GetPosition(), 2u);
  // Zero filling ends the four bytes read as a string for the comparison below.
  char rest[8] = {};
  EXPECT_EQ(file.Read(rest, sizeof rest), 4u);
  EXPECT_STREQ(rest, "tail");

  // Read returns what is there without throwing.
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  char all[16];
  EXPECT_EQ(ar.Read(all, sizeof all), 6u);
}

TEST_F(AfxArchive, WrongDirectionIsAnArchiveError) {
  // The file itself allows reading, so the error can come only from the archive's direction.
  CFile file(path_, CFile::modeCreate | CFile::modeReadWrite);
  CArchive ar(&file, CArchive::store);
  int cause = -1;
  try {
    WORD w;
    ar >> w;
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    // A plain catch, unlike the CATCH macros, leaves freeing the exception to the handler.
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::writeOnly);
}

}  // namespace
