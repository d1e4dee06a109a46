// The .pr job file: the default document's exact bytes, a round trip of
// every stored field, strings longer than their fields, protocol words the
// program does not know, and the older text form with its conversions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "job_file_bytes.h"
#include "messages.h"
#include "old_job_file.h"
#include "vnprint_doc.h"
#include "win16test/testing.h"

namespace {

// Documents are saved and opened directly, without the program's window, and compared with files
// read or written on the host side of the session. The fixture loads the message library and
// records message boxes, so a test can check whether opening a file told the user anything. Files
// in the current form are built with JobFileBytes, while the older text forms go through a
// document or straight into ParseOldJobText.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a test opens it.
void WriteHost(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

using vnprinttest::JobFileBytes;
using vnprinttest::JobFileFields;
using vnprinttest::Str;
using vnprinttest::Word;

// An overload beside the imported function of the same name: a call with a host string comes here,
// one with JobFileFields goes to the other.
std::string JobFileBytes(const std::string& host, short protocol = 0) {
  JobFileFields f;
  f.host = host;
  f.protocol = protocol;
  f.format = 3;
  return JobFileBytes(f);
}

// Answers each modal window with OK at once, since no user is there to close it, and keeps its
// text. A null text is stored as an empty string.
struct Boxes {
  std::vector<std::string> texts;
  static int Record(const win16::ModalWindow& w, void* context) {
    static_cast<Boxes*>(context)->texts.push_back(w.text ? w.text : "");
    return IDOK;
  }
};

class JobFile : public ::testing::Test {
 protected:
  JobFile() {
    library_ = LoadLibrary("vnprinrc.dll");
    SetMessageLibrary(library_);
    win16::SetModalHook(&Boxes::Record, &boxes_);
  }
  ~JobFile() override {
    win16::SetModalHook(nullptr, nullptr);
    SetMessageLibrary(0);
    // Values below 32 from LoadLibrary are error codes in 16-bit Windows, not handles, and must
    // not be freed.
    if (library_ >= HINSTANCE(32)) FreeLibrary(library_);
  }
  std::string Host(const std::string& name) { return session_.HostPath(name); }

  // As the first member it is built before the constructor loads the library and destroyed after
  // the destructor has freed it.
  win16test::Session session_;
  HINSTANCE library_ = 0;
  Boxes boxes_;
};

TEST_F(JobFile, TheDefaultDocumentIsWrittenByteForByte) {
  ASSERT_GE(library_, HINSTANCE(32));
  CVnprintDoc doc;
  ASSERT_TRUE(doc.OnSaveDocument("C:\\DEFAULT.PR"));
  std::string expected = Word(96) + Str("txt\r\ndoc\r\nbat\r\nasc") + Str("bmp\r\nexe\r\ncom\r\nbin") + Word(0);
  for (int v : {1, 0, 1, 63, 80, 1, 0}) expected += Word(v);
  // A new document has protocol -1, stored as the bytes FF FF.
  expected += Word(-1) + Word(0) + Word(0) + Word(0);
  expected += Str("ascii") + Str("off") + Str("off") + Str("lp") + Str("") + Str("");
  expected += Word(1) + Str("*.*") + Word(22) + std::string(20, '\0');
  std::string bytes = ReadHost(Host("DEFAULT.PR"));
  // 0x60 is version 96 and 0x12 is 18, the length of the first extension list. The explicit length
  // 3 is needed because the zero byte would otherwise end the string.
  EXPECT_EQ(bytes.substr(0, 3), std::string("\x60\x00\x12", 3));
  EXPECT_EQ(bytes, expected);
}

TEST_F(JobFile, EveryStoredFieldComesBack) {
  CVnprintDoc doc;
  JobSettings& s = *doc.m_pSettings;
  s.nCopies = 3, s.bEscO = 1, s.nFormsPerPage = 2, s.nFormLength = 66, s.nFormWidth = 132, s.bPageHeader = 0;
  s.nLeftMargin = 7, s.nProtocol = 0, s.nMode = 2, s.nLpdFormat = 5, s.nReserved = 0x1234;
  CopyField(s.szLanguage, "postscript level 2");
  CopyField(s.szOutlines, "on");
  CopyField(s.szRules, "on");
  CopyField(s.szQueue, "laser");
  CopyField(s.szHost, "printhost");
  CopyField(s.szUser, "ann");
  doc.m_strTextExtensions = "txt";
  doc.m_strBinaryExtensions = std::string(300, 'b').c_str();  // long form: 0xFF and a word
  doc.m_bFilterOn = 1;
  doc.m_filters.RemoveAll();
  doc.m_filters.AddTail("*.txt");
  doc.m_filters.AddTail("*.*");
  ASSERT_TRUE(doc.OnSaveDocument("C:\\ROUND.PR"));
  // The offset skips the version word, a length byte and the three letters of txt. 300 is 0x012C,
  // so 2C comes before 01.
  EXPECT_EQ(ReadHost(Host("ROUND.PR")).substr(2 + 1 + 3, 3), "\xFF\x2C\x01");

  CVnprintDoc back;
  ASSERT_TRUE(back.OnOpenDocument("C:\\ROUND.PR"));
  const JobSettings& r = *back.m_pSettings;
  EXPECT_EQ(r.nCopies, 3);
  EXPECT_EQ(r.bEscO, 1);
  EXPECT_EQ(r.nFormsPerPage, 2);
  EXPECT_EQ(r.nFormLength, 66);
  EXPECT_EQ(r.nFormWidth, 132);
  EXPECT_EQ(r.bPageHeader, 0);
  EXPECT_EQ(r.nLeftMargin, 7);
  EXPECT_EQ(r.nProtocol, 0);
  EXPECT_EQ(r.nMode, 2);
  EXPECT_EQ(r.nLpdFormat, 5);
  // The reserved word has to come back unchanged as well.
  EXPECT_EQ(r.nReserved, 0x1234);
  EXPECT_STREQ(r.szLanguage, "postscript level 2");
  EXPECT_STREQ(r.szOutlines, "on");
  EXPECT_STREQ(r.szQueue, "laser");
  EXPECT_STREQ(r.szHost, "printhost");
  EXPECT_STREQ(r.szUser, "ann");
  EXPECT_EQ(std::string(back.m_strBinaryExtensions), std::string(300, 'b'));
  EXPECT_EQ(back.m_bFilterOn, 1);
  // The filter at the head of the list is the current one.
  EXPECT_EQ(std::string(back.CurrentFilter()), "*.txt");
  EXPECT_EQ(back.m_filters.GetCount(), 2);
  EXPECT_FALSE(back.IsModified());
  EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(JobFile, StringsLongerThanTheirFieldsAreCut) {
  WriteHost(Host("LONG.PR"), JobFileBytes(std::string(300, 'h')));
  CVnprintDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument("C:\\LONG.PR"));
  // 39 characters remain, leaving room for the closing zero in a field of 40.
  EXPECT_EQ(std::string(doc.m_pSettings->szHost), std::string(39, 'h'));
  // The user name follows the host in the file, so it comes out right only if all 300 characters
  // were consumed and not just the 39 kept.
  EXPECT_STREQ(doc.m_pSettings->szUser, "ann");
}

TEST_F(JobFile, AProtocolWordOtherThanLpdOrDirectReadsAsLpd) {
  struct Case {
    // -1 is kept too, besides 0 and 1, so a document without a printer survives saving and
    // opening. Any other value in the table reads as 0.
    short word, read;
  } cases[] = {{0, 0}, {1, 1}, {-1, -1}, {2, 0}, {35, 0}, {-7, 0}};
  for (const Case& c : cases) {
    WriteHost(Host("P.PR"), JobFileBytes("h", c.word));
    CVnprintDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("C:\\P.PR"));
    EXPECT_EQ(doc.m_pSettings->nProtocol, c.read) << c.word;
  }
}

TEST_F(JobFile, TheOlderTextFormIsReadAndOfferedForSaving) {
  // Version 94: words, '$' for blanks in the language, no mode.
  WriteHost(Host("OLD94.PR"), "94 2 0 1 66 80 1 5 9 9 0\r\npost$script on off lpq\r\n3 17 0\r\n1 printhost 1 ann 0\r\n");
  CVnprintDoc doc;
  // Set to something other than 0 first, so that the check below shows the load resetting the mode
  // this version does not store.
  doc.m_pSettings->nMode = 2;
  ASSERT_TRUE(doc.OnOpenDocument("C:\\OLD94.PR"));
  const JobSettings& s = *doc.m_pSettings;
  EXPECT_EQ(s.nCopies, 2);
  EXPECT_EQ(s.nFormLength, 66);
  EXPECT_EQ(s.nLeftMargin, 5);
  EXPECT_EQ(s.nProtocol, 0);
  // Words end at blanks in this form, so post$script is how a language with a blank in it is
  // stored.
  EXPECT_STREQ(s.szLanguage, "post script");
  EXPECT_STREQ(s.szOutlines, "on");
  EXPECT_STREQ(s.szQueue, "lpq");
  EXPECT_EQ(s.nMode, 0);
  EXPECT_EQ(s.nLpdFormat, 3);
  EXPECT_EQ(s.nReserved, 17);
  EXPECT_STREQ(s.szHost, "printhost");
  EXPECT_STREQ(s.szUser, "ann");
  EXPECT_STREQ(s.szExtra, "");
  // Marked as changed, unlike a document read from the current form, and exactly one message tells
  // the user why.
  EXPECT_TRUE(doc.IsModified());
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_NE(boxes_.texts[0].find("older form"), std::string::npos);
}

TEST_F(JobFile, VersionNinetyFiveCountsItsStringsAndMapsOldCodes) {
  struct Case {
    const char* text;
    short protocol, mode;
    const char* language;
  } cases[] = {
      {"95 1 0 1 63 80 1 0 0 0 6 11 post script 2 on 3 off 2 lp 23 4 0 0 1 h 0 0", 0, 2, "post script"},
      {"95 1 0 1 63 80 1 0 0 0 3 5 ascii 3 off 3 off 2 lp 22 0 0 0 1 h 0 0", 1, 1, "ascii"},
      {"95 1 0 1 63 80 1 0 0 0 9 0 0 0 0 21 0 0 0 0 0 0", 0, 0, ""},
  };
  for (const Case& c : cases) {
    JobSettings s;
    ParseOldJobText(c.text, s);
    EXPECT_EQ(s.nProtocol, c.protocol) << c.text;
    EXPECT_EQ(s.nMode, c.mode) << c.text;
    EXPECT_STREQ(s.szLanguage, c.language) << c.text;
  }
}

TEST_F(JobFile, TextFieldsMissingAtTheEndKeepTheirValuesAndLongWordsAreCut) {
  JobSettings s;
  CopyField(s.szHost, "kept");
  // The text stops after the outlines word, so queue and host are never reached: the queue keeps
  // its default and the host the value set above.
  ParseOldJobText("94 4 0 1 63 80 1 0 0 0 0 " + std::string(400, 'x') + " on", s);
  EXPECT_EQ(s.nCopies, 4);
  // The 400 characters are cut to 149, and the word after them is still read into its own field.
  EXPECT_EQ(std::string(s.szLanguage), std::string(149, 'x'));
  EXPECT_STREQ(s.szOutlines, "on");
  EXPECT_STREQ(s.szQueue, "lp");
  EXPECT_STREQ(s.szHost, "kept");
  // The count promises 30000 characters and only 3 follow; the fields after that point keep their
  // values.
  ParseOldJobText("95 1 0 1 63 80 1 0 0 0 0 30000 abc", s);  // a length beyond the text
  EXPECT_STREQ(s.szHost, "kept");
}

TEST_F(JobFile, AJobFileThatCannotBeReadFailsTheOpen) {
  CVnprintDoc doc;
  // No test step writes this file, so the open has nothing to read and reports failure by its
  // return value.
  EXPECT_FALSE(doc.OnOpenDocument("C:\\MISSING.PR"));
}

}  // namespace
