// The direct-connection settings dialog driven through its controls: what
// it shows for the settings, the controls each mode disables, the margin
// limited by a click on a form width, and the values it stores, seen in
// the job header and text the printer gets.
#include <mutex>

#include "dialog_fixture.h"
#include "peertest/scripted_lpd.h"

namespace {

using lpdtest::LpdConnection;
using lpdtest::ScriptedLpd;

// Every test starts from the same job. SetUp points the program's printer connection at sink_,
// writes a one-line file with a TAB in it and starts the program on a direct connection. A test
// then sets controls by number inside WithDialog and leaves with OK or Cancel. Print drops the
// file and splits what sink_ received into job header and text, so stored settings are judged by
// their effect on the output. Dialogs opened later in the same test start from what the last OK
// stored, so the order of the blocks matters.
constexpr char kCaption[] = "Direct Connection Settings";
const std::vector<std::string> kMenu = {"Options", "Printer Settings..."};

class DirectSettings : public vnprinttest::DialogTest {
 protected:
  DirectSettings()
      : sink_([this](LpdConnection& c) {
          // The read comes before the lock, so Print is not kept waiting on lock_ while a
          // connection is still delivering its data.
          std::string data = c.Read(size_t(1) << 20);
          std::lock_guard<std::mutex> guard(lock_);
          printed_.push_back(data);
        }) {}
  void SetUp() override {
    // The sink's port is known only once sink_ has been built, so the mapping is put together
    // here, and it has to be in place before Run starts the program.
    StartSession(0, 1, {{"winsock", "portmap", "35:" + std::to_string(sink_.port())}});
    MakeFile("C:\\T.TXT", "a\tb\n");
    Run("1 127.0.0.1 ann");
  }
  // What the printer gets for T.TXT: the job header, and the rest.
  std::pair<std::string, std::string> Print() {
    // Counted before the drop: taken afterwards, the count could already include the new
    // connection and the wait below would never see it rise.
    int before = sink_.connections();
    Drop({"T.TXT"});
    // Both conditions are needed. PrintProgress() is also 0 before the run has begun, and a new
    // connection alone does not mean that the run is over.
    EXPECT_TRUE(win16test::PumpUntil([&] { return sink_.connections() > before && PrintProgress() == 0; }, 20000));
    // A connection is counted before its script has stored the data, so the scripts must finish
    // before printed_ is read.
    EXPECT_TRUE(sink_.WaitForScripts());
    std::lock_guard<std::mutex> guard(lock_);
    std::string data = printed_.empty() ? "" : printed_.back();
    // The header ends with the first quote and closing parenthesis, and both stay with it: x
    // "1")abc gives x "1") and abc. Without that pair everything is returned as header and the
    // text is empty.
    size_t end = data.find("\")");
    if (end == std::string::npos) return {data, ""};
    return {data.substr(0, end + 2), data.substr(end + 2)};
  }
  static bool Has(const std::string& header, const std::string& item) {
    return header.find(item) != std::string::npos;
  }
  std::mutex lock_;
  std::vector<std::string> printed_;
  // Declared last so that it is destroyed first: its script uses lock_ and printed_, which must
  // still exist while a connection is being served.
  ScriptedLpd sink_;
};

TEST_F(DirectSettings, ShowsTheSettingsAndDisablesWhatEachModeDoesNotUse) {
  ASSERT_TRUE(WithDialog(kMenu, kCaption, [](HWND d) {
    EXPECT_EQ(Text(d, 5), "1");
    EXPECT_EQ(Text(d, 14), "0");
    EXPECT_TRUE(Checked(d, 8));
    EXPECT_TRUE(Checked(d, 11));
    EXPECT_TRUE(Checked(d, 18)) << "the page header is on by default";
    EXPECT_FALSE(Checked(d, 19));
    EXPECT_TRUE(Checked(d, 21));
    EXPECT_FALSE(Enabled(d, 17)) << "ESC O belongs to plain text";
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 5));
    // The table ends with the mode the dialog opened in, so the last row also shows that controls
    // disabled by the two modes before it are enabled again.
    struct Case {
      int radio;
      bool form, margin, escO;
    } cases[] = {{22, false, false, false}, {23, false, true, true}, {21, true, true, false}};
    for (const Case& c : cases) {
      win16test::Check(d, c.radio, true);
      for (int id : {8, 9, 11, 12, 18, 19, 20}) EXPECT_EQ(Enabled(d, id), c.form) << c.radio << " " << id;
      EXPECT_EQ(Enabled(d, 14), c.margin) << c.radio;
      EXPECT_EQ(Enabled(d, 15), c.margin) << c.radio;
      EXPECT_EQ(Enabled(d, 17), c.escO) << c.radio;
    }
    win16test::Press(d, IDCANCEL);
  }));
}

TEST_F(DirectSettings, FormattedTextStoresLimitedCopiesAndMarginOutlinesRulesAndForms) {
  ASSERT_TRUE(WithDialog(kMenu, kCaption, [](HWND d) {
    // Copies are limited at both ends when stored: 0 becomes 1 here, and 25 becomes 10 in the
    // second round.
    win16test::SetText(d, 5, "0");
    win16test::SetText(d, 14, "100");
    win16test::Check(d, 19, true);
    win16test::Check(d, 20, true);
    win16test::Check(d, 12, true);
    win16test::Press(d, IDOK);
  }));
  auto [header, text] = Print();
  EXPECT_TRUE(Has(header, "copies \"1\"")) << header;
  EXPECT_TRUE(Has(header, "leftmargin \"80\"")) << "80 columns take a margin of 80 at most: " << header;
  EXPECT_TRUE(Has(header, "outlines \"on\"")) << header;
  EXPECT_TRUE(Has(header, "rules \"on\"")) << header;
  EXPECT_TRUE(Has(header, "formsperpage \"2\"")) << header;
  EXPECT_TRUE(Has(header, "language ascii,")) << header;

  ASSERT_TRUE(WithDialog(kMenu, kCaption, [](HWND d) {
    // The stored margin is the limited one, not the 100 that was typed.
    EXPECT_EQ(Text(d, 14), "80");
    EXPECT_TRUE(Checked(d, 12));
    win16test::SetText(d, 5, "25");
    win16test::SetText(d, 14, "100");
    win16test::Check(d, 9, true);
    EXPECT_EQ(Text(d, 14), "100") << "132 columns keep a margin of 100";
    win16test::Check(d, 8, true);
    EXPECT_EQ(Text(d, 14), "80") << "80 columns bring it down to 80";
    // Going back to the wide form before typing 999 leaves only the limit applied by OK, which
    // gives 130. Under the narrow form the result would be 80.
    win16test::Check(d, 9, true);
    win16test::SetText(d, 14, "999");
    win16test::Check(d, 18, false);
    win16test::Press(d, IDOK);
  }));
  std::tie(header, text) = Print();
  EXPECT_TRUE(Has(header, "copies \"10\"")) << header;
  EXPECT_TRUE(Has(header, "formwidth \"132\"")) << header;
  EXPECT_TRUE(Has(header, "leftmargin \"130\"")) << header;
  // The TAB is kept, the file's LF becomes CR LF, and a CR goes before the closing form feed.
  EXPECT_EQ(text, "\n\na\tb\r\n\r\f") << "no page header: two line feeds, then the text";
}

TEST_F(DirectSettings, UnformattedStoresNoMarginNarrowFormOnePageAndNoHeader) {
  ASSERT_TRUE(WithDialog(kMenu, kCaption, [](HWND d) {
    // These values are entered while formatted text is still the mode, because choosing 22
    // disables their controls. The header then shows that none of them outlives the change of
    // mode.
    win16test::SetText(d, 14, "50");
    win16test::Check(d, 9, true);
    win16test::Check(d, 12, true);
    win16test::Check(d, 22, true);
    win16test::Press(d, IDOK);
  }));
  auto [header, text] = Print();
  EXPECT_TRUE(Has(header, "language ultrascript,")) << header;
  EXPECT_TRUE(Has(header, "leftmargin \"0\"")) << header;
  EXPECT_TRUE(Has(header, "formwidth \"80\"")) << header;
  EXPECT_TRUE(Has(header, "formsperpage \"1\"")) << header;
  // Unlike formatted text, the LF gets no CR and there is none before the form feed.
  EXPECT_EQ(text, "a\tb\n\f") << "the file as it is, with the closing form feed";
  ASSERT_TRUE(WithDialog(kMenu, kCaption, [](HWND d) {
    EXPECT_TRUE(Checked(d, 22));
    EXPECT_FALSE(Checked(d, 18)) << "no page header in this mode";
    win16test::Press(d, IDCANCEL);
  }));
}

TEST_F(DirectSettings, PlainTextTakesItsLanguageByThePageHeaderAndEscO) {
  ASSERT_TRUE(WithDialog(kMenu, kCaption, [](HWND d) {
    win16test::Check(d, 23, true);
    // Plain text has a far higher margin limit than either form width: 961 is one too many and is
    // stored as 960.
    win16test::SetText(d, 14, "961");
    win16test::Check(d, 17, true);
    win16test::Press(d, IDOK);
  }));
  auto [header, text] = Print();
  EXPECT_TRUE(Has(header, "language plaintext,")) << "with the page header set: " << header;
  EXPECT_TRUE(Has(header, "leftmargin \"960\"")) << header;
  // The hex escape stops after 1b because O is no hex digit, so this is the ESC character followed
  // by the letter O.
  EXPECT_NE(text.find("a        b\r\n\x1bO"), std::string::npos) << "TAB as blanks, ESC O after the line";

  // Without the page header (set in formatted text), plain text has the
  // other language.
  ASSERT_TRUE(WithDialog(kMenu, kCaption, [](HWND d) {
    // Control 18 is disabled in plain text, so it is cleared under formatted text and stored with
    // OK. The next dialog then changes nothing but the mode.
    win16test::Check(d, 21, true);
    win16test::Check(d, 18, false);
    win16test::Press(d, IDOK);
  }));
  ASSERT_TRUE(WithDialog(kMenu, kCaption, [](HWND d) {
    win16test::Check(d, 23, true);
    win16test::Press(d, IDOK);
  }));
  std::tie(header, text) = Print();
  EXPECT_TRUE(Has(header, "language plaintext noheader,")) << header;
}

}  // namespace
