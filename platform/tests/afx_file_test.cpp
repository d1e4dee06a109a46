// CFile on DOS paths of the session: Open reports failures with their
// cause, the constructor and the transfer calls throw CFileException, and
// TRY / CATCH / END_CATCH free what they catch.
#include <filesystem>
#include <fstream>

#include "afx/afxwin.h"
#include "gtest/gtest.h"
#include "win16test/testing.h"

namespace {

class AfxFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ten bytes, the length OpenReportsTheCauseWithoutThrowing expects.
    std::ofstream(session_.HostPath("HERE.TXT"), std::ios::binary) << "0123456789";
    std::filesystem::create_directory(session_.HostPath("SUB"));
  }
  win16test::Session session_;
};

TEST_F(AfxFile, OpenReportsTheCauseWithoutThrowing) {
  struct Case {
    const char* path;
    UINT flags;
    int cause;
  };
  // A missing directory is expected to give the same cause as a missing file, even when creating;
  // only the empty name gives badPath.
  const Case cases[] = {
      {"C:\\MISSING.TXT", CFile::modeRead, CFileException::fileNotFound},
      {"C:\\NODIR\\FILE.TXT", CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
      {"", CFile::modeRead, CFileException::badPath},
      {"C:\\SUB", CFile::modeWrite, CFileException::accessDenied},
  };
  for (const Case& c : cases) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path, c.flags, &error)) << c.path;
    EXPECT_EQ(error.m_cause, c.cause) << c.path;
    // A failed Open must leave no handle behind for the destructor to close.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  }
  CFile file;
  EXPECT_TRUE(file.Open("c:\\here.txt", CFile::modeRead | CFile::shareDenyWrite));
  EXPECT_EQ(file.GetLength(), 10u);
}

TEST_F(AfxFile, ConstructorAndCallsThrowTheirCause) {
  // No expected cause is -1, so a call that throws nothing fails the check below.
  int cause = -1;
  TRY {
    CFile file("C:\\MISSING.TXT", CFile::modeRead);
  }
  // END_CATCH deletes the exception, so the cause is copied out while e is still valid.
  CATCH(CFileException, e) {
    cause = e->m_cause;
  }
  END_CATCH
  EXPECT_EQ(cause, CFileException::fileNotFound);

  CFile closed;
  cause = -1;
  TRY {
    char buffer[4];
    closed.Read(buffer, sizeof buffer);
  }
  // Caught by its base class, so the type is checked before the cast.
  CATCH(CException, e) {
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    cause = static_cast<CFileException*>(e)->m_cause;
  }
  END_CATCH
  EXPECT_EQ(cause, CFileException::invalidFile);

  CFile file("C:\\HERE.TXT", CFile::modeRead);
  cause = -1;
  TRY {
    file.Write("x", 1);
  }
  // Tried first and must not match a CFileException; 100 would show that the wrong clause ran.
  CATCH(CArchiveException, e) {
    cause = 100;
  }
  AND_CATCH(CFileException, e) {
    cause = e->m_cause;
  }
  END_CATCH
  EXPECT_NE(cause, -1) << "a write to a file opened for reading fails";
  EXPECT_NE(cause, 100);
}

TEST_F(AfxFile, ThrowLastPassesTheSameObjectOn) {
  CFileException* seen = nullptr;
  CFileException* outer = nullptr;
  try {
    TRY {
      AfxThrowFileException(CFileException::diskFull);
    }
    CATCH(CFileException, e) {
      seen = e;
      // Rethrows the object being handled, so END_CATCH must not free it. Ownership passes to the
      // outer catch, and the test has to call Delete itself.
      THROW_LAST();
    }
    END_CATCH
  } catch (CFileException* e) {
    outer = e;
  }
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer, seen);
  EXPECT_EQ(outer->m_cause, CFileException::diskFull);
  outer->Delete();
}

TEST_F(AfxFile, ReadsWritesAndSeeksInBinary) {
  {
    CFile file("C:\\SUB\\NEW.BIN", CFile::modeCreate | CFile::modeWrite);
    // The literal is split because "\x1ac" would read c as another hex digit. The five bytes are
    // a, newline, b, 0x1A and c.
    file.Write("a\nb\x1a" "c", 5);
    file.Close();
  }
  CFile file("C:\\SUB\\NEW.BIN", CFile::modeReadWrite);
  char buffer[16] = {};
  // Sixteen bytes are asked for and five come back: a short count marks the end of the file and
  // does not throw, and the next read gives 0.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u) << "no text-mode translation, Ctrl-Z included";
  EXPECT_EQ(std::string(buffer, 5), std::string("a\nb\x1a" "c", 5));
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  // Seek returns the new position. Offset 1 holds the newline, and reading it leaves the position
  // at 2 before SeekToEnd moves it to 5.
  EXPECT_EQ(file.Seek(1, CFile::begin), 1);
  EXPECT_EQ(file.Read(buffer, 1), 1u);
  EXPECT_EQ(buffer[0], '\n');
  EXPECT_EQ(file.SeekToEnd(), 5);
  EXPECT_TRUE(file.GetFilePath() == "C:\\SUB\\NEW.BIN");
}

}  // namespace
