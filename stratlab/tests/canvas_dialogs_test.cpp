// The canvas's small dialogs run as the canvas runs them: the bar-pattern dialog with its
// definition file and candle picture, the y-axis display dialog with the canvas's use of
// it, and the flow chart settings with their stored defaults. Pictures go to
// screenshots/stratlab/dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "canvas_settings_fixture.h"
#include "scripted_dialog.h"
#include "chart_fixture.h"
#include "platform/afxdisp.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "series_fixture.h"
#include "stratlab/canvas/barpatterndlg.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/flowchart_setup_dlg.h"
#include "stratlab/canvas/yaxis_display_dlg.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"

namespace canvas_dialogs_test {
namespace {

namespace fs = std::filesystem;

// The scripts given to this wrapper run while DoModal is active. They end by pressing IDOK or
// IDCANCEL, which is where the result that Run returns comes from.
template <class Dialog>
using Scripted = dialogtests::Scripted<Dialog>;

// Collected message boxes, a parent window and a folder of its own as the current folder.
class DialogTest : public canvastests::SettingsFolderTest {
 protected:
  // The base goes first, so the relative paths used later fall into the test's own folder. The
  // parent window has to exist before any dialog or picture is created on it.
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                 nullptr));
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 1;  // message boxes that ask nothing are collected
    // Starts from an empty list, so a message left by earlier code cannot be counted as this
    // test's.
    data.arLoadMessages.RemoveAll();
  }
  // Takes SetUp back: collecting is switched off and the parent window destroyed before the base
  // ends the folder.
  void TearDown() override {
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 0;
    data.arLoadMessages.RemoveAll();
    parent_.DestroyWindow();
    SettingsFolderTest::TearDown();
  }
  // Copies the collected texts and empties the list, so a second call reports just what came after
  // the first. Loops that expect exactly one message per round depend on this.
  std::vector<std::string> TakeMessages() {
    CStringArray& list = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.emplace_back(list[i].GetString());
    list.RemoveAll();
    return out;
  }
  // The definition file of the current folder; the test's texts are in the code page.
  static void WritePatterns(const std::string& body) {
    fs::create_directories("DATA/PTN");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything reads it. Opening it also truncates, so a second call replaces the earlier
    // definitions. The body goes in unchecked, which lets a test pass an unclosed element to get a
    // malformed file.
    std::ofstream("DATA/PTN/BarPattern.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"GB18030\"?>\n<Patterns>" << body << "</Patterns>\n";
  }

  CWnd parent_;
};

// ---- Pattern codes and names ----

using BarPatternTest = DialogTest;

TEST_F(BarPatternTest, CodesNameUpToThreePatternsLeftmostFirst) {
  // A code is read from the left as up to three two-digit decimal groups: 1203 is 12 and 03,
  // 123456 is 12, 34 and 56, and 100 is 01 and 00, which leaves just 1. A negative code and one of
  // seven digits name nothing.
  const struct {
    int code;
    std::vector<int> indexes;
  } cases[] = {{5, {5}},   {1203, {12, 3}}, {70000, {7}}, {312, {3, 12}},    {0, {}},
               {-1, {}},   {1000000, {}},   {99, {99}},   {123456, {12, 34, 56}}, {100, {1}}};
  for (const auto& c : cases) {
    std::vector<int> found;
    for (int position = 0; position < 3; ++position) {
      const int index = CBarPatternDlg::GetPatternIndex(c.code, position);
      // Zero means no pattern here, so the first zero ends the list: 70000 reads as 07, 00, 00 and
      // gives only 7.
      if (index == 0) break;
      found.push_back(index);
    }
    EXPECT_EQ(found, c.indexes) << c.code;
  }
  // A position past the three groups also answers 0, so a caller's loop needs no check of its own.
  EXPECT_EQ(CBarPatternDlg::GetPatternIndex(1203, 3), 0);
}

TEST_F(BarPatternTest, NamesOfTheDefinedPatternsEachWithABar) {
  // Index 3 is defined twice, first inside a Group. The expected names show that nested patterns
  // are found and that the first definition in document order wins over "Second three".
  WritePatterns("<Pattern Index=\"12\" Name=\"Twelve\">t</Pattern><Group><Pattern Index=\"3\" Name=\"Three\">d"
                "</Pattern></Group><Pattern Index=\"3\" Name=\"Second three\"/>");
  // Names follow the order in the code, not the order in the file. An undefined index adds
  // nothing, not even its bar: 405 asks for 4 and 5 and gives an empty string.
  const struct {
    int code;
    const char* names;
  } cases[] = {{1203, "Twelve|Three|"}, {312, "Three|Twelve|"}, {3, "Three|"}, {4, ""}, {405, ""}, {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(CBarPatternDlg::GetPatternNames(c.code), c.names) << c.code;

  // A missing or broken file names nothing, silently.
  WritePatterns("<Pattern Index=\"12\" Name=\"Twelve\">");
  // The Pattern element is never closed, so the closing Patterns tag does not match and the
  // document is malformed.
  EXPECT_EQ(CBarPatternDlg::GetPatternNames(12), "");
  fs::remove("DATA/PTN/BarPattern.xml");
  EXPECT_EQ(CBarPatternDlg::GetPatternNames(12), "");
  // The name lookup stays quiet in the same states of the file for which the dialog reports a load
  // error.
  EXPECT_TRUE(TakeMessages().empty());
}

// Damaged definitions name what they can: a pattern without a usable name an empty one, an
// unreadable file nothing; no message either way.
TEST_F(BarPatternTest, DamagedDefinitionsNameWhatTheyCan) {
  // Code 1203 asks for 12 and then 3. A pattern that exists without a name still gives its bar,
  // hence "|Three|", while an index that cannot be read as a number matches nothing and gives no
  // bar at all.
  const struct {
    const char* why;
    // A std::string rather than a char pointer, because one body holds a zero byte. Its length of
    // 39 is passed explicitly, otherwise the text would end at that byte.
    std::string body;
    const char* names;  // for code 1203
  } cases[] = {
      {"no name", "<Pattern Index=\"12\">t</Pattern><Pattern Index=\"3\" Name=\"Three\"/>", "|Three|"},
      {"an empty name", "<Pattern Index=\"12\" Name=\"\"/>", "|"},
      {"an index that is no number", "<Pattern Index=\"twelve\" Name=\"Twelve\"/><Pattern Index=\"\" Name=\"X\"/>", ""},
      {"an index past any number", "<Pattern Index=\"99999999999999999999\" Name=\"Big\"/>", ""},
      {"bytes that are no XML", std::string("<Pattern Index=\"12\" \x01\xff\0 Name=\"Twelve\"/>", 39), ""},
  };
  for (const auto& c : cases) {
    WritePatterns(c.body);
    EXPECT_EQ(CBarPatternDlg::GetPatternNames(1203), c.names) << c.why;
  }
  // Opening with trunc and writing nothing leaves a file of zero length, without even the XML
  // declaration.
  std::ofstream("DATA/PTN/BarPattern.xml", std::ios::binary | std::ios::trunc);
  EXPECT_EQ(CBarPatternDlg::GetPatternNames(12), "") << "an empty file";
  // The file has to go first, since a folder of the same name cannot be created while it exists.
  // The later remove works on the folder because it is empty.
  fs::remove("DATA/PTN/BarPattern.xml");
  fs::create_directories("DATA/PTN/BarPattern.xml");
  EXPECT_EQ(CBarPatternDlg::GetPatternNames(12), "") << "a folder in the file's place";
  fs::remove("DATA/PTN/BarPattern.xml");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(BarPatternTest, TheShippedFileNamesPatternsOfEveryMarkShape) {
  const fs::path shipped = fs::path(TEST_SOURCE_DIR) / ".." / "install" / "Data" / "PTN" / "BarPattern.xml";
  // The lookup reads a path relative to the current folder, so the shipped file is copied to that
  // place instead of being opened where it lies.
  fs::create_directories("DATA/PTN");
  fs::copy_file(shipped, "DATA/PTN/BarPattern.xml");
  // One index of each range: turning up, going on up, turning down, going on down.
  for (int code : {1, 28, 38, 61}) {
    const CString names = CBarPatternDlg::GetPatternNames(code);
    EXPECT_FALSE(names.IsEmpty()) << code;
    // Find gives the first bar, so finding it at the last position proves that a one-pattern code
    // yields one name closed by a single bar.
    EXPECT_EQ(names.Find('|'), names.GetLength() - 1) << code;
  }
  EXPECT_EQ(CBarPatternDlg::GetPatternNames(1203), "平头底部|看涨吞没|");
}

// ---- The dialog ----

class PatternDialogTest : public DialogTest {
 protected:
  using Dialog = Scripted<CBarPatternDlg>;
  // Code and bars are set before DoModal, so they are in place when the dialog starts up. The last
  // bar is index 5 and the count is 5, so bars 1 to 5 of the six are asked for and bar 0 lies just
  // before them.
  INT_PTR Run(int code, std::function<void(Dialog&)> script) {
    Dialog dialog(&parent_);
    dialog.SetPatternCode(code);
    dialog.SetBars(bars_.get(), 5, 5);
    dialog.script = std::move(script);
    return dialog.DoModal();
  }
  void SetUp() override {
    DialogTest::SetUp();
    // The four numbers are open, high, low and close.
    bars_ = seriestests::MakeBars(seriestests::Days(6), {{50, 60, 45, 55},
                                                         {55, 70, 50, 68},
                                                         {68, 72, 58, 60},
                                                         {60, 62, 40, 44},
                                                         {44, 56, 42, 54},
                                                         {54, 80, 52, 78}});
  }
  // The dialog gets a raw pointer to these bars, so the fixture has to keep them alive until
  // DoModal has returned.
  std::unique_ptr<CDataObjectArray> bars_;
};

TEST_F(PatternDialogTest, TwoPatternsShowTheListAndTheDescriptionBelowIt) {
  WritePatterns("<Pattern Index=\"12\" Name=\"平头底部\">"
                "两根K线的最低价相同.\\r\\n同一价位两次获得支撑.</Pattern>"
                "<Pattern Index=\"3\" Name=\"看涨吞没\">阳线实体完全包住前一日的实体.</Pattern>");
  const INT_PTR result = Run(1203, [](Dialog& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(CBarPatternDlg::kList));
    EXPECT_TRUE(d.Visible(CBarPatternDlg::kList));
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetCurSel(), 0);
    // With the list visible, the description sits 10 pixels below it. When the list is hidden, the
    // description takes the list's own top, as the next test checks.
    const CRect listPlace = d.Place(CBarPatternDlg::kList);
    const CRect description = d.Place(CBarPatternDlg::kDescription);
    EXPECT_EQ(description.top, listPlace.bottom + 10);
    EXPECT_EQ(description.left, listPlace.left);
    EXPECT_EQ(d.Text(CBarPatternDlg::kName), "平头底部");
    // The written-out line break became one.
    EXPECT_EQ(d.Text(CBarPatternDlg::kDescription), "两根K线的最低价相同.\r\n同一价位两次获得支撑.");
    // The count of two lines depends on the edit control getting a real CR LF; the definition file
    // holds the four characters \r\n spelled out.
    EXPECT_EQ(d.SendDlgItemMessage(CBarPatternDlg::kDescription, EM_GETLINECOUNT), 2);
    EXPECT_TRUE(d.Shoot("bar_pattern_two_patterns.png"));

    list = static_cast<CListBox*>(d.GetDlgItem(CBarPatternDlg::kList));
    list->SetCurSel(1);
    // SetCurSel sends no selection notification, so the script sends LBN_SELCHANGE itself. Without
    // it the name and description would still be those of the first pattern.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CBarPatternDlg::kList, LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    EXPECT_EQ(d.Text(CBarPatternDlg::kName), "看涨吞没");
    EXPECT_EQ(d.Text(CBarPatternDlg::kDescription), "阳线实体完全包住前一日的实体.");
    d.Press(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(PatternDialogTest, OneDefinedPatternOrNoneKeepsTheListHidden) {
  WritePatterns("<Pattern Index=\"3\" Name=\"看涨吞没\">实体包住前一日.</Pattern>");
  // The list is shown only when there is a choice to make. Code 1203 has two groups, but 12 is not
  // defined here, so one entry remains and the list stays hidden. Code 4005 asks for 40 and 5, and
  // neither is defined.
  const struct {
    int code;
    int entries;
    const char* name;
  } cases[] = {{1203, 1, "看涨吞没"}, {0, 0, ""}, {-1, 0, ""}, {4005, 0, ""}};
  for (const auto& c : cases) {
    Run(c.code, [&](Dialog& d) {
      EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(CBarPatternDlg::kList))->GetCount(), c.entries) << c.code;
      EXPECT_FALSE(d.Visible(CBarPatternDlg::kList)) << c.code;
      EXPECT_EQ(d.Place(CBarPatternDlg::kDescription).top, d.Place(CBarPatternDlg::kList).top) << c.code;
      EXPECT_EQ(d.Text(CBarPatternDlg::kName), c.name) << c.code;
      d.Press(IDOK);
    });
  }
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(PatternDialogTest, AMissingOrBrokenFileShowsTheLoadErrorAndAnEmptyDialog) {
  // The missing file has to come first, because the broken one written in the second round stays
  // on disk. The cast gives both list elements the same type, without which the loop's list could
  // not be deduced.
  for (const char* body : {static_cast<const char*>(nullptr), "<Pattern Index=\"3\" Name=\"x\">"}) {
    if (body) WritePatterns(body);
    Run(3, [](Dialog& d) {
      EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(CBarPatternDlg::kList))->GetCount(), 0);
      EXPECT_EQ(d.Text(CBarPatternDlg::kName), "");
      EXPECT_EQ(d.Text(CBarPatternDlg::kDescription), "");
      d.Press(IDOK);
    });
    // Exactly one message per opening. Taking it here also empties the list for the next round.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"BarPattern DefFile load Error"})
        << (body ? "broken" : "missing");
    EXPECT_EQ(CBarPatternDlg::GetPatternNames(3), "");
  }
}

// ---- The candle picture ----

class BarPictureTest : public DialogTest {
 protected:
  // The picture is 110 pixels square. The positions expected below fit a margin of 5 on each side
  // and a drawing area of 100, so five bars get slots of 20 with centres at 15, 35, 55, 75 and 95.
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(picture_.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 110, 110), &parent_, CBarPatternDlg::kPicture));
  }
  // The child window is destroyed before the base destroys its parent.
  void TearDown() override {
    picture_.DestroyWindow();
    DialogTest::TearDown();
  }
  // Renders the last bars of the shapes and reads the picture.
  void Render(const std::vector<seriestests::BarShape>& shapes, int last, int count = 5) {
    // Assigning frees the previous array while the picture still points to it, so SetBars has to
    // follow before anything is rendered.
    bars_ = seriestests::MakeBars(seriestests::Days(static_cast<int>(shapes.size())), shapes);
    picture_.SetBars(bars_.get(), last, count);
    picture_.Render();
    ASSERT_NE(picture_.GetPicture(), nullptr);
  }
  // Reads one pixel by selecting the bitmap into a memory DC. The old bitmap is selected back
  // because a bitmap can be in only one DC at a time and must not be deleted while selected.
  COLORREF Pixel(int x, int y) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(picture_.GetPicture());
    const COLORREF c = dc.GetPixel(x, y);
    dc.SelectObject(old);
    return c;
  }
  // Counts the pixels that differ from the window colour, so 0 means an empty picture. It goes
  // through Pixel for all 110 x 110 positions.
  int Painted() {
    int n = 0;
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 110; ++x) n += Pixel(x, y) != Window();
    return n;
  }
  // Asked of the system at run time, so the tests do not assume a white window background.
  static COLORREF Window() { return ::GetSysColor(COLOR_WINDOW); }
  // The last column of a gradient need not be pure white, so channels above 0xD0 are accepted.
  static bool Whitish(COLORREF c) { return GetRValue(c) > 0xD0 && GetGValue(c) > 0xD0 && GetBValue(c) > 0xD0; }

  CDSPBarStatic picture_;
  std::unique_ptr<CDataObjectArray> bars_;
  static constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
};

// Range 10 to 110 over 100 rows: a value v lies on row 115 - v.
TEST_F(BarPictureTest, FiveBarsInTheirSlotsWithGradientBodies) {
  Render({{50, 80, 40, 70}, {70, 90, 30, 50}, {60, 110, 55, 80}, {80, 85, 10, 60}, {60, 100, 35, 59}}, 4);
  // The first bar opens at 50 and closes at 70, so its body starts on row 115 - 70 = 45 and its
  // last row is 115 - 50 = 65, written as 66 because the end is exclusive. Its wick runs from 115
  // - 80 = 35 down to, but not including, 115 - 40 = 75.
  const struct {
    int x;
    int top, bottom;  // the body's rows, bottom exclusive
    int wickTop, wickBottom;
    COLORREF color;
  } cases[] = {{15, 45, 66, 35, 75, kRed},  {35, 45, 66, 25, 85, kBlue}, {55, 35, 56, 5, 60, kRed},
               {75, 35, 56, 30, 105, kBlue},
               // Down by one row: the body takes a further row.
               {95, 55, 58, 15, 80, kBlue}};
  for (const auto& c : cases) {
    const std::string at = "bar at " + std::to_string(c.x);
    // Seven pixels on either side of the centre column plus the centre itself; right is exclusive.
    const int left = c.x - 7, right = c.x + 8;  // 15 pixels
    const int middle = (c.top + c.bottom) / 2;
    EXPECT_EQ(Pixel(left, middle), c.color) << at << ": the gradient starts in the fill colour";
    EXPECT_TRUE(Whitish(Pixel(right - 1, middle))) << at << ": and runs to white";
    EXPECT_NE(Pixel(right - 1, middle), c.color) << at;
    // The frame lies one pixel outside the body, at left - 1, right, top - 1 and bottom. One pixel
    // further out, at left - 2 and right + 1, the background has to be untouched.
    EXPECT_EQ(Pixel(left - 1, middle), c.color) << at << ": the frame";
    EXPECT_EQ(Pixel(right, middle), c.color) << at;
    EXPECT_EQ(Pixel(c.x, c.top - 1), c.color) << at;
    EXPECT_EQ(Pixel(c.x, c.bottom), c.color) << at;
    EXPECT_EQ(Pixel(left - 2, middle), Window()) << at;
    EXPECT_EQ(Pixel(right + 1, middle), Window()) << at;
    // Just below the frame the centre column shows the wick if it reaches that far. For the first
    // bar the wick ends at 75, which is past 67, so the bar's colour is expected.
    EXPECT_EQ(Pixel(c.x, c.bottom + 1), c.wickBottom > c.bottom + 1 ? c.color : Window()) << at;
    EXPECT_EQ(Pixel(c.x, c.wickTop), c.color) << at << ": the wick";
    EXPECT_EQ(Pixel(c.x, c.wickBottom - 1), c.color) << at;
    EXPECT_EQ(Pixel(c.x, c.wickBottom), Window()) << at;
  }
}

TEST_F(BarPictureTest, EqualOpenAndCloseDrawOneRowUpOrDownByThePreviousClose) {
  // Bar 0 gives the reference close 55 to the oldest of the five drawn.
  Render({{55, 110, 10, 55}, {50, 110, 10, 50}, {50, 110, 10, 50}, {60, 110, 10, 60}, {40, 110, 10, 40},
          {40, 110, 10, 40}},
         5);
  // The row is 115 minus the close, so a close of 50 lies on row 65. The oldest drawn bar closes
  // at 50 against the reference 55 and is down; the next closes at 50 against 50, and an equal
  // close counts as up.
  const struct {
    int x, row;
    COLORREF color;
  } cases[] = {{15, 65, kBlue}, {35, 65, kRed}, {55, 55, kRed}, {75, 75, kBlue}, {95, 75, kRed}};
  for (const auto& c : cases) {
    const std::string at = "bar at " + std::to_string(c.x);
    EXPECT_EQ(Pixel(c.x - 7, c.row), c.color) << at;
    EXPECT_EQ(Pixel(c.x + 7, c.row), c.color) << at;
    EXPECT_EQ(Pixel(c.x - 8, c.row), Window()) << at;
    EXPECT_EQ(Pixel(c.x + 8, c.row), Window()) << at;
    // Sampled 3 pixels left of the centre, because the wick from 10 to 110 fills the centre column
    // above and below the body.
    EXPECT_EQ(Pixel(c.x - 3, c.row - 1), Window()) << at << ": one row high";
    EXPECT_EQ(Pixel(c.x - 3, c.row + 1), Window()) << at;
  }
}

TEST_F(BarPictureTest, TheCallersStyleOrTheDefaults) {
  // The four getters are read before SetBarColors is called, so these are the defaults.
  EXPECT_EQ(picture_.GetUpColor(), kRed);
  EXPECT_EQ(picture_.GetDownColor(), kBlue);
  EXPECT_EQ(picture_.GetUpFilled(), 1);
  EXPECT_EQ(picture_.GetDownFilled(), 1);
  const COLORREF up = RGB(0, 160, 0), down = RGB(160, 0, 160);
  picture_.SetBarColors(up, down, up, down, 0, 1);
  // An up and a down bar with bodies, and an equal one whose up brush is the background.
  Render({{50, 110, 10, 70}, {70, 90, 30, 50}, {50, 60, 40, 50}}, 2, 3);
  // Three slots of 33: centres 21, 54 and 87, bodies 11 either side.
  EXPECT_EQ(Pixel(21 - 11, 55), up);
  EXPECT_EQ(Pixel(54 - 11, 55), down);
  // The third bar closes at 50 like the second, so it counts as up, and its single row is 115 - 50
  // = 65.
  EXPECT_EQ(Pixel(87 - 11, 65), up) << "the one-row body is framed in the outline colour";
}

TEST_F(BarPictureTest, AFlatRangeDrawsOnTheMiddleRowAndBadIndexesDrawNothing) {
  // High equals low for the whole range, so there is no height to scale by; the bars go to row 55,
  // halfway between rows 5 and 105. The first bar has none before it to compare with and is still
  // drawn as up.
  Render(std::vector<seriestests::BarShape>(5, {50, 50, 50, 50}), 4);
  for (int x : {15, 35, 55, 75, 95}) {
    EXPECT_EQ(Pixel(x - 7, 55), kRed) << x;
    EXPECT_EQ(Pixel(x - 7, 54), Window()) << x;
  }
  // The array holds five bars, so a last index of 5 is already one too far; the final case has a
  // valid index but a count of 0. The first of these follows the flat bars, so a count of 0
  // painted pixels also shows that Render wipes the earlier picture.
  const struct {
    int last, count;
  } empty[] = {{5, 5}, {400, 5}, {-1, 5}, {4, 0}};
  for (const auto& c : empty) {
    Render(std::vector<seriestests::BarShape>(5, {50, 60, 40, 55}), c.last, c.count);
    EXPECT_EQ(Painted(), 0) << c.last << " " << c.count;
  }
  // Without bars Render still leaves a bitmap that Painted can read, filled with the background.
  picture_.SetBars(nullptr, 0, 5);
  picture_.Render();
  EXPECT_EQ(Painted(), 0);
}

// ---- The y-axis display dialog ----

class NamedChart : public CChartObject {
 public:
  // The number shapes the display name: with 0 the list shows plain "rb2705", with 2 it shows
  // "MA:#2".
  NamedChart(const char* name, int number) : m_name(name) { SetObjectNumber(number); }
  CString GetName() override { return m_name; }

 private:
  CString m_name;
};

class YAxisDialogTest : public DialogTest {
 protected:
  using Dialog = Scripted<CDSPYAxisDlg>;
  // The pane is listed with charts that are members declared after it, so they are destroyed
  // before it. Emptying the pane here keeps it from holding pointers to dead objects.
  void TearDown() override {
    while (pane_.GetObjectCount() > 0) pane_.RemoveListedObject(0);
    DialogTest::TearDown();
  }
  INT_PTR Run(std::function<void(Dialog&)> script, Dialog* pOut = nullptr) {
    Dialog dialog(&parent_);
    dialog.SetPaneObject(&pane_);
    dialog.script = std::move(script);
    const INT_PTR result = dialog.DoModal();
    // Choice and shared object are copied out while the local dialog still exists, whatever the
    // result was, so a test can check them after Run.
    choice_ = dialog.GetChoice();
    shared_ = dialog.GetSharedObject();
    return result;
  }

  CSubCanvas pane_{nullptr};
  NamedChart price_{"rb2705", 0}, ma_{"MA", 2};
  int choice_ = -1;
  CChartObject* shared_ = nullptr;
};

TEST_F(YAxisDialogTest, ThePanesObjectsByDisplayNameForChoiceThree) {
  pane_.AddObject(&price_);
  pane_.AddObject(&ma_);
  const INT_PTR result = Run([](Dialog& d) {
    // Fetched afresh: a handle's temporary object does not outlive the messages sent.
    auto List = [&d] { return static_cast<CListBox*>(d.GetDlgItem(CDSPYAxisDlg::kList)); };
    CListBox* list = List();
    ASSERT_EQ(list->GetCount(), 2);
    CString text;
    list->GetText(0, text);
    EXPECT_EQ(text, "rb2705");
    list->GetText(1, text);
    EXPECT_EQ(text, "MA:#2");
    // The first of the four radios, 11049, is checked at the start. The list is enabled only with
    // the last one, 11052, which comes back as kMerge.
    EXPECT_EQ(d.IsDlgButtonChecked(11049), BST_CHECKED);
    EXPECT_FALSE(d.Enabled(CDSPYAxisDlg::kList));
    d.ClickRadio(11049, 11052, 11052);
    EXPECT_TRUE(d.Enabled(CDSPYAxisDlg::kList));
    // Choosing the share radio selects the first entry, and leaving it clears the selection. That
    // is why the script has to pick entry 1 again after returning to 11052.
    EXPECT_EQ(List()->GetCurSel(), 0);
    EXPECT_TRUE(d.Shoot("yaxis_display_share.png"));
    d.ClickRadio(11049, 11052, 11051);
    EXPECT_FALSE(d.Enabled(CDSPYAxisDlg::kList));
    EXPECT_EQ(List()->GetCurSel(), LB_ERR);
    d.ClickRadio(11049, 11052, 11052);
    List()->SetCurSel(1);
    d.Press(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(choice_, CDSPYAxisDlg::kMerge);
  EXPECT_EQ(shared_, &ma_);

  Run([](Dialog& d) {
    d.ClickRadio(11049, 11052, 11050);
    d.Press(IDOK);
  });
  // Radio 11050 gives kLeft. The shared object is null although the same pane still lists both
  // charts.
  EXPECT_EQ(choice_, CDSPYAxisDlg::kLeft);
  EXPECT_EQ(shared_, nullptr);
}

TEST_F(YAxisDialogTest, OkWithNothingToShareSaysSoAndStaysOpen) {
  bool open = false;
  const INT_PTR result = Run([&](Dialog& d) {
    d.ClickRadio(11049, 11052, 11052);
    EXPECT_TRUE(d.Enabled(CDSPYAxisDlg::kList)) << "enabled though empty";
    d.Press(IDOK);
    // ContinueModal turns false once the modal loop has been told to end, so a true value right
    // after OK shows that the dialog refused to close. IDCANCEL then ends it.
    open = d.ContinueModal() != FALSE;
    d.Press(IDCANCEL);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"没有选择项."});
}

// The canvas's question: side codes, the shared object and the widened axis mode.
class AxisCanvas : public CCanvas {
 public:
  int choice = 0, asked = 0;
  CChartObject* shared = nullptr;
  // Stands in for the modal dialog, so no window opens. A negative choice plays the user's cancel;
  // otherwise the prepared answer is put into the dialog as if it had been picked there.
  INT_PTR RunAxisDialog(CDSPYAxisDlg& dialog) override {
    ++asked;
    EXPECT_NE(dialog.GetPaneObject(), nullptr);
    if (choice < 0) return IDCANCEL;
    dialog.SetChoice(choice);
    dialog.SetSharedObject(shared);
    return IDOK;
  }
};

TEST_F(YAxisDialogTest, TheCanvasGivesSideCodesAndWidensAOneSideAxis) {
  AxisCanvas canvas;
  // Choices 0, 1 and 2 come back as side codes 1, 2 and 3. The mode afterwards equals the old mode
  // with the side's bits added: side 1 on mode 2 gives 3 and sets changed, while side 2 on mode 2
  // leaves it at 2.
  const struct {
    int choice, mode;
    int side, changed, modeAfter;
  } cases[] = {{0, 1, 1, 0, 1}, {0, 2, 1, 1, 3}, {0, 3, 1, 0, 3}, {1, 1, 2, 1, 3}, {1, 2, 2, 0, 2},
               {2, 1, 3, 1, 3}, {2, 2, 3, 1, 3}, {2, 3, 3, 0, 3}};
  for (const auto& c : cases) {
    canvas.choice = c.choice;
    // Starts at a real chart, so the null expected below proves that the call clears it for a
    // plain side choice.
    CChartObject* shared = &price_;
    int side = -1, changed = 0, mode = c.mode;
    EXPECT_EQ(canvas.ShowYAxisDialog(&pane_, &shared, &side, &changed, &mode), 1);
    const std::string what = std::to_string(c.choice) + " with mode " + std::to_string(c.mode);
    EXPECT_EQ(side, c.side) << what;
    EXPECT_EQ(changed, c.changed) << what;
    EXPECT_EQ(mode, c.modeAfter) << what;
    EXPECT_EQ(shared, nullptr) << what;
  }
  canvas.choice = CDSPYAxisDlg::kMerge;
  canvas.shared = &ma_;
  CChartObject* shared = nullptr;
  int side = -1, changed = 0, mode = 1;
  EXPECT_EQ(canvas.ShowYAxisDialog(&pane_, &shared, &side, &changed, &mode), 1);
  EXPECT_EQ(shared, &ma_);
  // With a shared object, side and mode keep the values the caller passed in.
  EXPECT_EQ(side, -1);
  EXPECT_EQ(mode, 1);

  // Cancel, or nothing to ask about: 0.
  canvas.choice = -1;
  EXPECT_EQ(canvas.ShowYAxisDialog(&pane_, &shared, &side, &changed, &mode), 0);
  // Taken after the cancelled call, which did ask. The unchanged count then shows that a null pane
  // or a null mode pointer is turned away before any dialog is run.
  const int asked = canvas.asked;
  EXPECT_EQ(canvas.ShowYAxisDialog(nullptr, &shared, &side, &changed, &mode), 0);
  EXPECT_EQ(canvas.ShowYAxisDialog(&pane_, &shared, &side, &changed, nullptr), 0);
  EXPECT_EQ(canvas.asked, asked);
}

// ---- The flow chart settings ----

class FlowDialogTest : public DialogTest {
 protected:
  using Dialog = Scripted<CFlowChartSeupDlg>;
  void SetUp() override {
    DialogTest::SetUp();
    ResetChartProperty(record_);
    // Bar style 8 is the one whose property command opens this dialog, as the last test shows. The
    // line weight of 3 differs from the stored-defaults fallback of 7, so reading 3 back later
    // proves it came from the file.
    record_.display.bong.bongkind = 8;
    record_.display.bong.Flow_UpColor = 0x0202DF;
    record_.display.bong.memulte_linecolor = 0xC0C0C0;
    record_.display.bong.memulte_lineweight = 3;
    record_.code.priceDecimals = 2;
    record_.yaxis.yaxis_format = 2;
    record_.yaxis.yaxis_fixCnt = 10;
  }
  // Runs the dialog on record_; record_ takes the edited record on OK.
  INT_PTR Run(std::function<void(Dialog&)> script) {
    Dialog dialog(record_, &parent_);
    dialog.script = std::move(script);
    const INT_PTR result = dialog.DoModal();
    // Since record_ keeps what OK returned, consecutive runs within a test start from the previous
    // run's result unless the test sets the field again.
    if (result == IDOK) record_ = dialog.GetChartProperty();
    return result;
  }
  // Returns the whole settings file of the current folder. If the file does not exist, the
  // iterator is at its end at once and the result is an empty string, which serves as the check
  // that nothing was stored.
  static std::string Section() {
    std::ifstream in("TivCanvas.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  CHART_PROPERTY record_;
};

TEST_F(FlowDialogTest, BoundsComeBackInOrderAndWithinTheLimit) {
  // A maximum of 20 with a minimum of 50 comes back swapped. Values too large in either direction
  // are cut to 9999999999.99 with their sign kept.
  const struct {
    const char *maximum, *minimum;
    double maxAfter, minAfter;
  } cases[] = {{"20", "50", 50, 20},
               {"99999999999999", "-9999999999999", 9999999999.99, -9999999999.99},
               {"12.5", "-3", 12.5, -3}};
  for (const auto& c : cases) {
    EXPECT_EQ(Run([&](Dialog& d) {
                d.SetDlgItemText(CFlowChartSeupDlg::kMaximum, c.maximum);
                d.SetDlgItemText(CFlowChartSeupDlg::kMinimum, c.minimum);
                d.Press(IDOK);
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(record_.yaxis.yaxis_maxvalue, c.maxAfter) << c.maximum;
    EXPECT_DOUBLE_EQ(record_.yaxis.yaxis_minvalue, c.minAfter) << c.minimum;
  }
  EXPECT_EQ(Section(), "") << "nothing stored without the default box";
}

TEST_F(FlowDialogTest, StrayCharactersAreCutAsTheyArrive) {
  // The text is cut at the first character that does not fit, not filtered: "12a3" becomes 12 and
  // not 123, and "7,000" becomes 7. If nothing usable is left, the field shows 0.
  const struct {
    const char *typed, *kept;
  } cases[] = {{"12a3", "12"}, {"x", "0"}, {"-1.5", "-1.5"}, {"7,000", "7"}};
  Run([&](Dialog& d) {
    for (const auto& c : cases) {
      d.SetDlgItemText(CFlowChartSeupDlg::kMaximum, c.typed);
      EXPECT_EQ(d.Text(CFlowChartSeupDlg::kMaximum), c.kept) << c.typed;
    }
    d.SetDlgItemText(CFlowChartSeupDlg::kMinimum, "3b");
    EXPECT_EQ(d.Text(CFlowChartSeupDlg::kMinimum), "3");
    d.Press(IDCANCEL);
  });
}

TEST_F(FlowDialogTest, TheRangeRadiosAndWhatTheyEnable) {
  // The upper 0xF0 bits do not affect the radio and are gone after OK. 0xF3 is treated like 3,
  // which shares radio 1007 with 1 and is therefore returned as 1.
  const struct {
    int format;
    UINT radio;
    int formatAfter;
  } cases[] = {{0, 1006, 0}, {1, 1007, 1}, {3, 1007, 1}, {0xF3, 1007, 1}, {4, 1008, 4}, {2, 1009, 2}, {0xF2, 1009, 2}};
  for (const auto& c : cases) {
    record_.yaxis.yaxis_format = c.format;
    Run([&](Dialog& d) {
      EXPECT_EQ(d.IsDlgButtonChecked(c.radio), BST_CHECKED) << c.format;
      d.Press(IDOK);
    });
    EXPECT_EQ(record_.yaxis.yaxis_format, c.formatAfter) << c.format;
  }
  record_.yaxis.yaxis_Split = 0;
  Run([](Dialog& d) {
    d.ClickRadio(1006, 1009, 1006);
    // The enabled states are refreshed on WM_KICKIDLE, which MFC's modal loop sends when it is
    // idle. The script never lets the loop go idle, so it sends the message itself before looking.
    d.SendMessage(WM_KICKIDLE);
    EXPECT_FALSE(d.Enabled(CFlowChartSeupDlg::kMaximum));
    EXPECT_FALSE(d.Enabled(CFlowChartSeupDlg::kMinimum));
    EXPECT_FALSE(d.Enabled(CFlowChartSeupDlg::kUnitCount)) << "automatic labels";
    d.ClickRadio(1006, 1009, 1009);
    // Radios 1014 to 1016 stand for yaxis_Split 0 to 2. The middle one leaves automatic labelling,
    // which makes the unit count editable.
    d.CheckRadioButton(1014, 1016, 1015);
    d.SendMessage(WM_KICKIDLE);
    EXPECT_TRUE(d.Enabled(CFlowChartSeupDlg::kMaximum));
    EXPECT_TRUE(d.Enabled(CFlowChartSeupDlg::kMinimum));
    EXPECT_TRUE(d.Enabled(CFlowChartSeupDlg::kUnitCount));
    d.SetDlgItemText(CFlowChartSeupDlg::kUnitCount, "25");
    d.Press(IDOK);
  });
  EXPECT_EQ(record_.yaxis.yaxis_format, 2);
  EXPECT_EQ(record_.yaxis.yaxis_Split, 1);
  EXPECT_EQ(record_.yaxis.yaxis_fixCnt, 25);
}

TEST_F(FlowDialogTest, TheDefaultBoxStoresTheFlowDefaultsThatReadBack) {
  // Nothing stored: the table's defaults.
  CHART_PROPERTY fresh;
  ResetChartProperty(fresh);
  CFlowChartSeupDlg::ReadFlowDefaults(fresh);
  EXPECT_EQ(fresh.display.bong.Flow_UpValue, 2);
  EXPECT_EQ(fresh.display.bong.Flow_DnValue, 4);
  // The decimal values are the fixture's colours: 131807 is 0x0202DF, and 12632256 below is
  // 0xC0C0C0.
  EXPECT_EQ(fresh.display.bong.Flow_UpColor, 131807);
  EXPECT_EQ(fresh.display.bong.VP_USE_TEXT, 1);
  EXPECT_EQ(fresh.display.bong.memulte_linecolor, 12632256);
  EXPECT_EQ(fresh.display.bong.memulte_lineweight, 7);
  EXPECT_EQ(fresh.yaxis.yaxis_format, 0xF1) << "shared by default";
  EXPECT_EQ(fresh.yaxis.yaxis_fixCnt, 10);

  // These differ from the defaults of 2 and 4 read above, so finding them again later shows that
  // they were really stored.
  record_.display.bong.Flow_UpValue = 3;
  record_.display.bong.Flow_DnValue = 5;
  record_.display.bong.Flow_DnColor = 0x123456;
  record_.yaxis.yaxis_format = 0xF2;
  record_.yaxis.yaxis_maxvalue = 1234.56;
  record_.yaxis.yaxis_minvalue = -7.25;
  Run([](Dialog& d) {
    d.CheckDlgButton(CFlowChartSeupDlg::kVolumeByPrice, BST_CHECKED);
    d.CheckDlgButton(CFlowChartSeupDlg::kVolumeText, BST_UNCHECKED);
    d.CheckRadioButton(1012, 1013, 1013);
    d.CheckRadioButton(1014, 1016, 1016);
    d.SetDlgItemText(CFlowChartSeupDlg::kUnitCount, "7");
    // Only this box makes OK write to TivCanvas.ini; without it the edited record is returned and
    // the file is left alone.
    d.CheckDlgButton(CFlowChartSeupDlg::kSetDefault, BST_CHECKED);
    EXPECT_TRUE(d.Shoot("flow_chart_settings.png"));
    d.Press(IDOK);
  });
  const std::string text = Section();
  EXPECT_NE(text.find("[Synthetic_Chart_Property_Section]"), std::string::npos);
  EXPECT_EQ(KeyCount(), 15);
  EXPECT_NE(text.find("Flow_Yaxis_Share=0"), std::string::npos);
  // Bounds are stored as whole hundredths, so 1234.56 is written as 123456 and -7.25 as -725.
  EXPECT_NE(text.find("Flow_Yaxis_MaxValue=123456"), std::string::npos);
  EXPECT_NE(text.find("Flow_Yaxis_MinValue=-725"), std::string::npos);

  // A freshly reset record, so the values checked below can come only from what ReadFlowDefaults
  // fills in.
  CHART_PROPERTY back;
  ResetChartProperty(back);
  CFlowChartSeupDlg::ReadFlowDefaults(back);
  const CHART_BONG_INFO &b = back.display.bong, &r = record_.display.bong;
  EXPECT_EQ(b.Flow_UpValue, 3);
  EXPECT_EQ(b.Flow_DnValue, 5);
  EXPECT_EQ(b.Flow_UpColor, r.Flow_UpColor);
  EXPECT_EQ(b.Flow_DnColor, 0x123456);
  EXPECT_EQ(b.VP_USE_TEXT, 0);
  EXPECT_EQ(b.memulte, 1);
  EXPECT_EQ(b.memulte_linecolor, r.memulte_linecolor);
  EXPECT_EQ(b.memulte_lineweight, 3);
  EXPECT_EQ(back.yaxis.yaxis_format, 2) << "written without the share bits";
  EXPECT_EQ(back.yaxis.yaxis_away, 1);
  EXPECT_EQ(back.yaxis.yaxis_Split, 2);
  EXPECT_EQ(back.yaxis.yaxis_fixCnt, 7);
  EXPECT_DOUBLE_EQ(back.yaxis.yaxis_maxvalue, 1234.56);
  EXPECT_DOUBLE_EQ(back.yaxis.yaxis_minvalue, -7.25);

  // Stored bounds out of order or range are mended as they are read.
  WriteSettings("Flow_Yaxis_MaxValue=100\nFlow_Yaxis_MinValue=99999999999999\n", "TivCanvas.ini",
                "Synthetic_Chart_Property_Section");
  CFlowChartSeupDlg::ReadFlowDefaults(back);
  // The stored 100 means 1.00. The stored minimum is far past the limit and above the maximum; it
  // is replaced by the lowest allowed value, not swapped with the maximum as the dialog does with
  // its own fields.
  EXPECT_DOUBLE_EQ(back.yaxis.yaxis_maxvalue, 1);
  EXPECT_DOUBLE_EQ(back.yaxis.yaxis_minvalue, -9999999999.99);
}

// The bar series' property command opens the flow dialog for bar style 8.
class FlowCommandTest : public seriestests::SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    days_ = seriestests::Days(10);
    bars_ = seriestests::MakeBars(days_, std::vector<seriestests::BarShape>(10, {10, 11, 9, 10}));
    // Style 8 is what leads the bar chart's property command to the flow dialog.
    stock_.Record().display.bong.bongkind = 8;
    stock_.Record().display.bong.Flow_UpColor = 0x0202DF;
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_);
    canvas_.GetStockList()->AddTail(&stock_);
  }
  // The canvas's list holds the address of stock_, and stock_ refers to the chart. Both links are
  // cut before the base takes its objects down.
  void TearDown() override {
    canvas_.GetStockList()->RemoveAll();
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;
};

TEST_F(FlowCommandTest, AFlowChartsPropertyCommandOpensTheFlowDialog) {
  struct Answer {
    // ShowPropertyDialog blocks until its dialog closes, so the answer comes from a timer that the
    // dialog's own message loop dispatches. A timer callback cannot capture anything, hence a
    // static function that finds the dialog by its title.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
      HWND dialog = ::FindWindowA(nullptr, "flow chart属性");
      // The dialog is not open yet, so the timer is left running and tries again after 20 ms. Once
      // it is found, the timer is killed before OK is sent, so a further tick cannot answer twice.
      if (dialog == nullptr) return;
      ::KillTimer(nullptr, id);
      ::CheckDlgButton(dialog, CFlowChartSeupDlg::kVolumeByPrice, BST_CHECKED);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    }
  };
  ::SetTimer(nullptr, 0, 20, &Answer::Tick);
  CString code;
  EXPECT_EQ(chart_->ShowPropertyDialog(0, &code, nullptr), 1);
  // The box ticked by the timer has reached the stock's own record, so the result of OK is applied
  // to the stock; the bar style stays 8.
  EXPECT_EQ(stock_.GetChartProperty().display.bong.memulte, 1);
  EXPECT_EQ(stock_.GetChartProperty().display.bong.bongkind, 8);
}

}  // namespace
}  // namespace canvas_dialogs_test
