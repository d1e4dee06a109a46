// The notice dispatcher by table: a session in a given state gets one
// FTPLINK notice; what the user is shown (answered as the table says) and
// where the session state, the ready flag and the counts end up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "notice_dispatch.h"
#include "session_doc.h"
#include "win16test/testing.h"

namespace {

struct Boxes {
  std::vector<std::string> texts;
  int answer = IDOK;
  static int Record(const win16::ModalWindow& w, void* context) {
    auto* boxes = static_cast<Boxes*>(context);
    boxes->texts.push_back(w.text ? w.text : "");
    return w.type & MB_YESNO ? boxes->answer : IDOK;
  }
};

struct Case {
  const char* what;
  int state, result;
  LPARAM length;
  int ready_before, total_before;
  int quiet;
  int answer;  // to "go on with the remaining files?"
  int state_after, ready_after, total_after;
  std::vector<std::string> shown;  // pieces of the boxes' texts, in order
};

class Dispatcher : public ::testing::TestWithParam<Case> {
 protected:
  Dispatcher() {
    resources_ = LoadLibrary("vnftprc.dll");
    AfxSetResourceHandle(resources_);
    win16::SetModalHook(&Boxes::Record, &boxes_);
  }
  ~Dispatcher() override {
    win16::SetModalHook(nullptr, nullptr);
    if (resources_ >= 32) FreeLibrary(resources_);
  }
  win16test::Session session_;
  HINSTANCE resources_ = 0;
  Boxes boxes_;
};

TEST_P(Dispatcher, NoticeInState) {
  const Case& c = GetParam();
  CVnftpDoc doc;
  doc.m_nState = c.state;
  doc.m_bReady = c.ready_before;
  doc.m_nTotal = c.total_before;
  doc.m_nDone = 0;
  doc.m_bQuietErrors = c.quiet;
  boxes_.answer = c.answer;
  DispatchNotice(c.result, c.length);
  EXPECT_EQ(doc.m_nState, c.state_after);
  EXPECT_EQ(doc.m_bReady, c.ready_after);
  EXPECT_EQ(doc.m_nTotal, c.total_after);
  ASSERT_EQ(boxes_.texts.size(), c.shown.size()) << ::testing::PrintToString(boxes_.texts);
  for (size_t i = 0; i < c.shown.size(); ++i)
    EXPECT_NE(boxes_.texts[i].find(c.shown[i]), std::string::npos) << boxes_.texts[i];
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const std::string kClosed = "The data connection closed early. (1012)";

INSTANTIATE_TEST_SUITE_P(
    Table, Dispatcher,
    ::testing::Values(
        // A failed listing piece is an error even when it carries a length.
        Case{"listing error with a length", kStateListNext, 1012, 5, 0, 0, 0, IDNO, kStateStopped, 1, 0,
             {kClosed, "Go on with the remaining files?"}},
        // The empty piece ends the listing: the session is idle and ready.
        Case{"listing ends", kStateListNext, 0, 0, 0, 0, 0, IDOK, kStateFinished, 1, 0, {}},
        // "Yes, go on" keeps the operation running with its counts.
        Case{"1012 while receiving, go on", kStateReceivingList, 1012, 0, 0, 3, 0, IDYES, kStateGoOn, 0, 3,
             {kClosed, "Go on with the remaining files?"}},
        Case{"1012 while receiving, stop", kStateReceivingList, 1012, 0, 0, 3, 0, IDNO, kStateStopped, 1, 0,
             {kClosed, "Go on"}},
        Case{"1035 while sending, go on", kStateSending, 1035, 0, 0, 2, 0, IDYES, kStateGoOn, 0, 2,
             {"not expected. (1035)", "Go on"}},
        Case{"socket error while sending", kStateSending, 10061, 0, 0, 1, 0, IDOK, kStateStopped, 1, 0,
             {"The operation failed. (10061)"}},
        // Quiet errors show nothing but still end the wait.
        Case{"quiet error while receiving", kStateReceiving, 1020, 0, 0, 1, 1, IDOK, kStateStopped, 1, 0, {}},
        Case{"last file received", kStateReceiving, 0, 0, 0, 1, 0, IDOK, kStateFinished, 1, 0, {}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
