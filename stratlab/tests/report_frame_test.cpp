// The report pop-up frame and its remembered rectangles, the opening of report windows,
// the back-test basic data, the data view, the value tip and the report text printer.
// Pictures go to screenshots/stratlab/reports/frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/cannot_run.h"
#include "chart_fixture.h"
#include "legacykit.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winglobal.h"
#include "platform/winprofile.h"
#include "stratlab/reports/dataviewwnd.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/reports/printtext.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/reports/systemperformancewnd.h"
#include "stratlab/series/reportvalue.h"
#include "widgetlegacy/common.h"

namespace report_frame_test {
namespace {

namespace fs = std::filesystem;

// Creates the folder on demand, so a caller can append a file name straight away;
// create_directories does nothing when it already exists.
fs::path FrameDir() {
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "frame";
  fs::create_directories(dir);
  return dir;
}

// Binary mode keeps "\r\n" as two bytes, which the exact comparisons of printed text depend on. A
// file that cannot be opened gives an empty string rather than an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each case works in a folder of its own, which is the current directory of the .\ files.
class ReportFrameTest : public ::testing::Test {
 protected:
  // The order matters: the old current directory is noted before the switch, and the display
  // layout is noted before a case can replace it, so that TearDown can put both back.
  void SetUp() override {
    charttests::App();
    widgetlegacy::InitWidgetLegacy();
    previous_ = fs::current_path();
    // The process id and the test name keep the folders of tests running side by side apart. A
    // leftover of the same name is removed first, so no ini file from an earlier run can supply a
    // rectangle.
    folder_ = fs::temp_directory_path() / ("report_frame_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    auto& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 1;  // message boxes that ask nothing are collected
    data.arLoadMessages.RemoveAll();
    savedDisplay_ = platform::test::CurrentDisplay();
  }
  void TearDown() override {
    // A case that stops at a failed ASSERT, or simply leaves its report open, is cleaned up here.
    // This comes before the directory is switched back because a closing report writes its
    // rectangle to .\RptWnd.ini, which must land in this test's folder.
    for (int kind = 0; kind < 4; ++kind)
      if (CWnd* open = CStratlabChart::GetReportWindow(kind)) ::DestroyWindow(open->GetSafeHwnd());
    auto& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 0;
    data.arLoadMessages.RemoveAll();
    platform::test::ConfigureDisplay(savedDisplay_);
    // The working folder has to stop being the current directory before it is deleted.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // The default of -999 marks a missing key. Zero would not do, since it is a real stored
  // position: kind 0 is saved with WND_Left 0 in EachKindKeepsItsOwnSection.
  static int Key(LPCSTR section, LPCSTR key) { return ::GetPrivateProfileInt(section, key, -999, ".\\RptWnd.ini"); }

  fs::path previous_, folder_;
  platform::test::DisplayLayout savedDisplay_;
};

// ---- The remembered rectangles ----------------------------------------------------------

TEST_F(ReportFrameTest, StoredRectanglesAreRestoredWhenTheyShowOnTheMonitors) {
  // The second monitor lies left of the primary one, so valid positions can be negative. The
  // desktop rectangle is the union of both: left -1280 from the second, right 1920 and bottom 1080
  // from the first.
  platform::test::DisplayLayout layout;
  layout.monitors = {RECT{0, 0, 1920, 1080}, RECT{-1280, 0, 0, 1024}};
  platform::test::ConfigureDisplay(layout);
  EXPECT_EQ(CPopUpViewWnd::GetDesktopRect(), CRect(-1280, 0, 1920, 1080));

  CWnd chart;
  ASSERT_TRUE(chart.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 400, 200, 1000, 700, nullptr,
                             nullptr));
  // The chart starts at (400, 200) and measures 1000 x 700, so its centre is (400 + 500, 200 +
  // 350).
  const CPoint chartCentre(900, 550);
  // The two overlap cases pin the limit to the pixel. With left -1571 and width 300 the right edge
  // is -1271, 9 pixels past the desktop's left edge at -1280, and the rectangle is rejected; with
  // left -1570 it is 10 pixels and is restored unchanged. In "height missing" one absent key is
  // enough to discard the other three.
  struct {
    const char* name;
    std::vector<std::pair<const char*, int>> keys;  // written before the window opens
    bool restored;
    CRect expected;  // when restored
  } cases[] = {
      {"no file", {}, false, {}},
      {"height missing", {{"WND_Width", 300}, {"WND_Top", 10}, {"WND_Left", 10}}, false, {}},
      {"overlaps by 9", {{"WND_Width", 300}, {"WND_Height", 200}, {"WND_Top", 100}, {"WND_Left", -1280 - 300 + 9}},
       false, {}},
      {"overlaps by 10", {{"WND_Width", 300}, {"WND_Height", 200}, {"WND_Top", 100}, {"WND_Left", -1280 - 300 + 10}},
       true, CRect(-1570, 100, -1270, 300)},
      {"left monitor", {{"WND_Width", 500}, {"WND_Height", 300}, {"WND_Top", 50}, {"WND_Left", -1000}}, true,
       CRect(-1000, 50, -500, 350)},
  };
  for (const auto& c : cases) {
    // The previous round's closing wrote all four keys, so the file has to go or this round would
    // restore that rectangle.
    fs::remove("RptWnd.ini");
    for (const auto& [key, value] : c.keys)
      ::WritePrivateProfileString("SystemPRPT", key, std::to_string(value).c_str(), ".\\RptWnd.ini");
    ASSERT_EQ(CStratlabChart::OpenReportWindow(1, &chart, nullptr), 1) << c.name;
    CWnd* report = CStratlabChart::GetReportWindow(1);
    ASSERT_NE(report, nullptr) << c.name;
    EXPECT_TRUE(report->IsWindowVisible()) << c.name;
    CRect rect;
    report->GetWindowRect(&rect);
    if (c.restored) {
      EXPECT_EQ(rect, c.expected) << c.name;
    } else {
      // The fallback is a 600 x 400 window centred over the chart, here from (600, 350) to (1200,
      // 750).
      EXPECT_EQ(rect.Size(), CSize(600, 400)) << c.name;
      EXPECT_EQ(rect.CenterPoint(), chartCentre) << c.name;
    }
    // Destroying the window is what saves its rectangle, so the move comes first. The corners 30,
    // 40, 530, 340 must be stored as left, top, width 500 and height 300, not as right and bottom.
    report->MoveWindow(CRect(30, 40, 530, 340));
    ::DestroyWindow(report->GetSafeHwnd());
    EXPECT_EQ(CStratlabChart::GetReportWindow(1), nullptr) << c.name;
    EXPECT_EQ(Key("SystemPRPT", "WND_Width"), 500) << c.name;
    EXPECT_EQ(Key("SystemPRPT", "WND_Height"), 300) << c.name;
    EXPECT_EQ(Key("SystemPRPT", "WND_Top"), 40) << c.name;
    EXPECT_EQ(Key("SystemPRPT", "WND_Left"), 30) << c.name;
  }
  // The keys in their order, each a plain number.
  const std::string file = Slurp("RptWnd.ini");
  // Testing the last position alone against npos is enough: npos is the largest size_t, so the
  // chain w < h < t < l cannot hold if one of the earlier keys was not found.
  const size_t w = file.find("WND_Width=500"), h = file.find("WND_Height=300"), t = file.find("WND_Top=40"),
               l = file.find("WND_Left=30");
  ASSERT_NE(l, std::string::npos) << file;
  EXPECT_TRUE(w < h && h < t && t < l) << file;
  chart.DestroyWindow();
}

// The four kinds share one ini file and differ by section. Opening and closing them one after
// another shows that the name in the table is the section each kind writes to; a wrong one would
// read back as -999.
TEST_F(ReportFrameTest, EachKindKeepsItsOwnSection) {
  const struct {
    int kind;
    const char* section;
  } kinds[] = {{0, "DataView"}, {1, "SystemPRPT"}, {2, "OPTSimRpt"}, {3, "SystemPFRpt"}};
  for (const auto& k : kinds) {
    ASSERT_EQ(CStratlabChart::OpenReportWindow(k.kind, nullptr, nullptr), 1) << k.section;
    CWnd* report = CStratlabChart::GetReportWindow(k.kind);
    // The tool window style gives the small caption, which is why the close button is located with
    // the SM_CXSMSIZE and SM_CYSMCAPTION metrics in the test of first openings.
    EXPECT_TRUE(report->GetExStyle() & WS_EX_TOOLWINDOW) << k.section;
    // The left edge is 10 times the kind, so the sections receive 0, 10, 20 and 30 and a value
    // taken from another kind's section would show.
    report->MoveWindow(CRect(10 * k.kind, 20, 10 * k.kind + 700, 520));  // above every minimum size
    ::DestroyWindow(report->GetSafeHwnd());
    EXPECT_EQ(Key(k.section, "WND_Left"), 10 * k.kind) << k.section;
    EXPECT_EQ(Key(k.section, "WND_Width"), 700) << k.section;
  }
}

TEST_F(ReportFrameTest, OpeningAnOpenKindActivatesItAndClosingForgetsIt) {
  ASSERT_EQ(CStratlabChart::OpenReportWindow(0, nullptr, nullptr), 1);
  CWnd* first = CStratlabChart::GetReportWindow(0);
  CString title;
  first->GetWindowText(title);
  EXPECT_EQ(title, CString("查看数据"));
  ::SetActiveWindow(nullptr);
  // OpenReportWindow answers 1 for a new window and 0 when the kind is already open. The active
  // window was cleared just before, so finding the report active afterwards proves that this
  // second call activated it.
  EXPECT_EQ(CStratlabChart::OpenReportWindow(0, nullptr, nullptr), 0);
  EXPECT_EQ(CStratlabChart::GetReportWindow(0), first);
  EXPECT_EQ(::GetActiveWindow(), first->GetSafeHwnd());
  ::DestroyWindow(first->GetSafeHwnd());
  EXPECT_EQ(CStratlabChart::GetReportWindow(0), nullptr);
  // Closing forgot the old window, so the answer is 1 again. The third argument goes in front of
  // the title as it stands, its trailing blank included. This window stays open for TearDown to
  // destroy.
  EXPECT_EQ(CStratlabChart::OpenReportWindow(0, nullptr, "前缀 "), 1);
  ASSERT_NE(CStratlabChart::GetReportWindow(0), nullptr);
  CStratlabChart::GetReportWindow(0)->GetWindowText(title);
  EXPECT_EQ(title, CString("前缀 查看数据"));
}

// A first opening lies inside the terminal's work area, below its menu bar: centred there
// when no chart asks (the terminal's commands), centred over the chart and moved inside
// when a chart does; without data it says so; the caption's close button closes it.
TEST_F(ReportFrameTest, FirstOpeningsLieCentredInsideTheMainWorkAreaAndTheCloseButtonCloses) {
  auto* frame = new CFrameWnd;  // deletes itself when destroyed
  ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 50, 1300, 850)));
  CFrameWnd& main = *frame;
  CMenu menu;
  menu.CreateMenu();
  menu.AppendMenu(MF_STRING, 1, "系统");
  ::SetMenu(main.GetSafeHwnd(), menu.GetSafeHmenu());
  // The menu now belongs to the frame window, which destroys it along with itself. Without Detach
  // the CMenu destructor would destroy the same handle as well.
  menu.Detach();
  auto& data = legacykit::TIV_AFX_DATA::GetData();
  // The main window handle is shared by the whole process, so it is kept here and put back before
  // the frame is destroyed at the end.
  const HWND savedMain = data.hMainFrame;
  data.hMainFrame = main.GetSafeHwnd();
  // The work area is the frame's client area in screen coordinates. The menu bar is not part of
  // the client area, so a report held inside this rectangle cannot cover it.
  CRect area;
  main.GetClientRect(&area);
  main.ClientToScreen(&area);
  CRect caption;
  main.GetWindowRect(&caption);
  ASSERT_GT(area.top, caption.top + ::GetSystemMetrics(SM_CYCAPTION)) << "the menu bar lies above the work area";

  CWnd chart;
  ASSERT_TRUE(chart.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 150, 60, 700, 300, nullptr,
                             nullptr));
  // The chart spans 150..850 by 60..360, so its centre is (500, 210). A report 400 high centred
  // there would start at y = 10, above the frame's own top at 50, and has to be pushed down until
  // its top meets the area's top. Horizontally it spans 200..800 and needs no push, so x stays at
  // the chart's centre.
  struct {
    const char* name;
    CWnd* owner;
    CPoint centre;  // of the report's rectangle; -1: inside the area, its top on the area's top
  } cases[] = {
      {"from the menu", nullptr, area.CenterPoint()},
      {"from a chart near the top", &chart, CPoint(150 + 350, -1)},
  };
  for (const auto& c : cases) {
    fs::remove("RptWnd.ini");
    ASSERT_EQ(CStratlabChart::OpenReportWindow(1, c.owner, nullptr), 1) << c.name;
    CWnd* report = CStratlabChart::GetReportWindow(1);
    ASSERT_NE(report, nullptr) << c.name;
    CRect rect;
    report->GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(600, 400)) << c.name;
    CWnd* notice = report->GetDlgItem(CSystemPerformanceWnd::kNoDataId);
    ASSERT_NE(notice, nullptr) << c.name;
    EXPECT_TRUE(notice->IsWindowVisible()) << c.name << ": a report without data says so";
    // The intersection equals the report's rectangle exactly when no part of it lies outside the
    // area.
    CRect inside;
    inside.IntersectRect(rect, area);
    EXPECT_EQ(inside, rect) << c.name << ": inside the work area";
    EXPECT_EQ(rect.CenterPoint().x, c.centre.x) << c.name;
    if (c.centre.y >= 0) EXPECT_EQ(rect.CenterPoint().y, c.centre.y) << c.name;
    else EXPECT_EQ(rect.top, area.top) << c.name;

    // The close button at the right of the small caption.
    const int edge = ::GetSystemMetrics(SM_CXFRAME);
    // The middle of the close button, worked out from the outer edge: past the frame border, then
    // half a caption button to the left and half a small caption down.
    const CPoint close(rect.right - edge - ::GetSystemMetrics(SM_CXSMSIZE) / 2,
                       rect.top + edge + ::GetSystemMetrics(SM_CYSMCAPTION) / 2);
    platform::test::PumpMessages();
    // These two checks come before the click so that a failure tells its cause: either another
    // window covers the point, or the point is not on the close button. Once both hold, a report
    // that stays open means the click itself was not acted on.
    ASSERT_EQ(::WindowFromPoint(close), report->GetSafeHwnd()) << c.name;
    ASSERT_EQ(report->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE) << c.name;
    platform::test::InjectClick(platform::test::Button::Left, close.x, close.y);
    platform::test::PumpMessages();
    EXPECT_EQ(CStratlabChart::GetReportWindow(1), nullptr) << c.name << ": closed by its close button";
    EXPECT_EQ(Key("SystemPRPT", "WND_Top"), rect.top) << c.name;
  }
  // Opened again, the saved rectangle is used as it is.
  ASSERT_EQ(CStratlabChart::OpenReportWindow(1, nullptr, nullptr), 1);
  CRect again;
  CStratlabChart::GetReportWindow(1)->GetWindowRect(&again);
  // The last closing in the loop stored a top equal to the area's top. Without that saved
  // rectangle an opening with no chart would be centred, as in the first case, and its top would
  // lie well below.
  EXPECT_EQ(again.top, area.top);
  // Moved over the main window's caption, its close button still closes it.
  CWnd* report = CStratlabChart::GetReportWindow(1);
  // The report now lies over the non-client part of its main window, so the click has to reach the
  // report and not the caption underneath. Left and width are known here, so the button's place
  // follows from caption.left + 600.
  report->MoveWindow(caption.left, caption.top, 600, 400);
  platform::test::PumpMessages();
  const int edge = ::GetSystemMetrics(SM_CXFRAME);
  const CPoint close(caption.left + 600 - edge - ::GetSystemMetrics(SM_CXSMSIZE) / 2,
                     caption.top + edge + ::GetSystemMetrics(SM_CYSMCAPTION) / 2);
  platform::test::InjectClick(platform::test::Button::Left, close.x, close.y);
  platform::test::PumpMessages();
  EXPECT_EQ(CStratlabChart::GetReportWindow(1), nullptr) << "closed over the main window's caption";
  if (CWnd* open = CStratlabChart::GetReportWindow(1)) ::DestroyWindow(open->GetSafeHwnd());
  chart.DestroyWindow();
  data.hMainFrame = savedMain;
  main.DestroyWindow();
}

// A report window whose controls cannot be made.
class FailingReport : public CPopUpViewWnd {
 public:
  // A typed front for CreatePopUp, which takes the address of the opener's pointer as void** so
  // that it can clear that pointer when the window goes away.
  BOOL CreatePopUpWnd(FailingReport** ppSelf) {
    return CreatePopUp(reinterpret_cast<void**>(ppSelf), "failing", CRect(0, 0, 600, 400));
  }
  BOOL CreateChildControls() override { return FALSE; }
  CString GetIniSection() const override { return "Failing"; }
};

TEST_F(ReportFrameTest, AWindowWhoseControlsFailIsDestroyedAndClearsTheOpenersPointer) {
  FailingReport* pointer = new FailingReport;
  // A second copy is needed for the call because the first pointer is cleared while the call runs.
  // Afterwards this copy points to a deleted object and must not be used again.
  FailingReport* made = pointer;
  EXPECT_FALSE(made->CreatePopUpWnd(&pointer));
  EXPECT_EQ(pointer, nullptr) << "the object deleted itself";
}

// ---- The basic data record --------------------------------------------------------------

TEST(SimBasicDataTest, AFreshRecordConvertsWithDivisorOneNoDecimalsAndPlainNotation) {
  SimBasicData data;
  EXPECT_EQ(data.DataKind, 0);
  // The market kind is the character '0', not the number zero, so a comparison with plain 0 would
  // fail.
  EXPECT_EQ(data.MarketKind, '0');
  EXPECT_TRUE(data.PriceScales.empty());
  _ICalcReport calc;
  calc.SetCodeRecord(&data);
  EXPECT_EQ(calc.GetDecimals(), 0);
  CString text;
  // The half is rounded up to 1235. A printf with "%.0f" would round the tie to the even neighbour
  // and give 1234, so this value tells the two apart.
  EXPECT_EQ(*calc.FormatValue(&text, 1234.5, 1, -1), CString("1235"));
  calc.SetUsePriceUnit(1);
  EXPECT_EQ(calc.ConvertValue(1234.5), 1234.5) << "divisor 1";
  // The same call with the same arguments now shows two decimals: SetUsePriceUnit(1) changes the
  // notation, while the divisor of 1 leaves the value itself alone.
  EXPECT_EQ(*calc.FormatValue(&text, 1234.5, 1, -1), CString("1234.50"));
}

// ---- The data view ----------------------------------------------------------------------

class DataViewTest : public ReportFrameTest {
 protected:
  // The view gets the address of self_, not of view_. The window clears self_ when it is
  // destroyed, so self_ tells whether view_ may still be used.
  void SetUp() override {
    ReportFrameTest::SetUp();
    view_ = new CDataViewWnd;
    self_ = view_;
    ASSERT_TRUE(view_->CreatePopUpWnd(&self_));
  }
  void TearDown() override {
    // The window is destroyed only if it still lives; either way self_ must then be null. The base
    // class runs last because it leaves and deletes the working folder.
    if (self_) ::DestroyWindow(view_->GetSafeHwnd());
    EXPECT_EQ(self_, nullptr);
    ReportFrameTest::TearDown();
  }
  // Every row as "name=value".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    CListCtrl& list = view_->GetList();
    for (int i = 0; i < list.GetItemCount(); ++i)
      rows.push_back(std::string(list.GetItemText(i, 0).GetString()) + "=" + list.GetItemText(i, 1).GetString());
    return rows;
  }
  // Names and values alternate with a line feed between them and none at the end: Pairs(3, "n") is
  // n0, 0, n1, 10, n2, 20. A count of zero gives an empty text.
  static std::string Pairs(int count, const char* prefix) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += (i ? "\n" : "") + std::string(prefix) + std::to_string(i) + "\n" + std::to_string(i * 10);
    return text;
  }

  CDataViewWnd* view_ = nullptr;
  CDataViewWnd* self_ = nullptr;
  // These are not real canvases, just two different addresses. The tests use them to tell one
  // source from another, so nothing may ever be read through them.
  CCanvas* const canvasA_ = reinterpret_cast<CCanvas*>(0x1000);
  CCanvas* const canvasB_ = reinterpret_cast<CCanvas*>(0x2000);
};

TEST_F(DataViewTest, TheFirstFillSizesTheWindowForThirtyRows) {
  // Forty pairs are more than the thirty rows the window is sized for, so the list gets all forty
  // while the height stays at that of thirty.
  view_->SetDataText(canvasA_, Pairs(40, "n").c_str(), '\n');
  EXPECT_EQ(view_->GetList().GetItemCount(), 40);
  CRect window, list;
  view_->GetWindowRect(&window);
  view_->GetList().GetWindowRect(&list);
  EXPECT_EQ(window.Size(), CSize(250, 436));
  EXPECT_EQ(view_->GetListHeight(), 409);
  CRect client;
  view_->GetClientRect(&client);
  EXPECT_EQ(list.Size(), client.Size()) << "the list covers the client area";
  // A later fill keeps the size.
  view_->SetDataText(canvasA_, Pairs(3, "n").c_str(), '\n');
  // Three rows would fit a much smaller window; the unchanged size shows that the fitting belongs
  // to the first fill, so a size the user has chosen is not undone by new data.
  view_->GetWindowRect(&window);
  EXPECT_EQ(window.Size(), CSize(250, 436));
}

TEST_F(DataViewTest, FillsOverwriteInPlaceAndEmptyForAnotherSource) {
  CListCtrl& list = view_->GetList();
  view_->SetDataText(canvasA_, Pairs(5, "a").c_str(), '\n');
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // The cases build on each other, each starting from the rows the one before left behind. Five
  // rows shrink to three, then a name without a value is dropped. In "separator row" the text
  // splits into x, 1, two empty parts, q and 5, so the empty pair becomes a blank row. The null
  // text empties the list, yet its source is still remembered.
  struct {
    const char* name;
    CCanvas* source;
    const char* text;  // null: no text
    std::vector<std::string> rows;
  } cases[] = {
      {"shorter, same canvas", canvasA_, "x\n1\ny\n2\nz\n3", {"x=1", "y=2", "z=3"}},
      {"trailing name", canvasA_, "x\n1\ny", {"x=1"}},
      {"separator row", canvasA_, "x\n1\n\n\nq\n5", {"x=1", "=", "q=5"}},
      {"another canvas", canvasB_, "b\n7", {"b=7"}},
      {"null text", canvasB_, nullptr, {}},
  };
  for (const auto& c : cases) {
    view_->SetDataText(c.source, c.text, '\n');
    EXPECT_EQ(Rows(), c.rows) << c.name;
    EXPECT_EQ(view_->GetCanvas(), c.source) << c.name;
  }
  // Overwriting kept the selected row where it was.
  view_->SetDataText(canvasA_, Pairs(5, "a").c_str(), '\n');
  // The row has to be selected again because the fills from the other canvas emptied the list. Row
  // 1 exists both before and after the next fill, so deleting and inserting rows instead of
  // overwriting them would lose its selected state.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  view_->SetDataText(canvasA_, "x\n1\ny\n2", '\n');
  EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
}

TEST_F(DataViewTest, PairsWithoutValueBetweenCompletePairsLeaveNoGap) {
  // Splitting at a blank separator leaves "b" without a value in the middle of a text that
  // uses another separator.
  view_->SetDataText(canvasA_, "a|1|b", '|');
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a=1"}));
  // Four rows are put in first so that stale ones could show. The next text completes just one
  // pair, and its lone "q" must neither leave the old q=2 standing nor add a row without a value.
  view_->SetDataText(canvasA_, "p|1|q|2|r|3|s|4", '|');
  view_->SetDataText(canvasA_, "p|9|q", '|');
  EXPECT_EQ(Rows(), (std::vector<std::string>{"p=9"}));
}

TEST_F(DataViewTest, ColumnsShareTheListWidth) {
  view_->SetDataText(canvasA_, Pairs(2, "n").c_str(), '\n');
  // The columns split the list's client width 18 to 25, each cut to a whole pixel. A client 248
  // wide would give 103 and 144, leaving one pixel over; since 18 + 25 = 43, the two cuts together
  // never lose more than that.
  for (int width : {250, 400, 601}) {
    view_->SetWindowPos(nullptr, 0, 0, width, 300, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    view_->GetList().GetClientRect(&client);
    EXPECT_EQ(view_->GetList().GetColumnWidth(0), client.Width() * 18 / 43) << width;
    EXPECT_EQ(view_->GetList().GetColumnWidth(1), client.Width() * 25 / 43) << width;
  }
}

TEST_F(DataViewTest, PictureOfTwoSeriesBlocks) {
  view_->SetDataText(canvasA_,
                     "商品名称\nIF2406\n日期\n2024/06/03\n开盘价\n3,612.4\n收盘价\n3,598.0\n交易量\n12,345"
                     "\n\n\n商品名称\nIH2406\n日期\n2024/06/03\n开盘价\n2,412.2\n收盘价\n2,420.6",
                     '\n');
  view_->SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  view_->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  // Five pairs, the blank row between the blocks and four more pairs make ten rows.
  EXPECT_EQ(view_->GetList().GetItemCount(), 10);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(view_->GetSafeHwnd(), (FrameDir() / "data_view.png").string()));
  // On the screen: each name written from the left of its column, each value ending at the right
  // of its own, whole inside it; the row between the blocks blank.
  CListCtrl& list = view_->GetList();
  // Finds the leftmost and rightmost dark pixel of a cell, counted from the cell's left edge, by
  // reading the screen. The window must therefore be shown and painted before this is called.
  auto inkOf = [&](int row, int col) {
    CRect cell;
    list.GetSubItemRect(row, col, LVIR_BOUNDS, cell);
    // For column 0 the list answers with the bounds of the whole row, so the rectangle is cut to
    // the first column; otherwise the value's pixels would count as part of the name.
    if (col == 0) cell.right = cell.left + list.GetColumnWidth(0);
    list.ClientToScreen(&cell);
    // Starts inside out, so a cell without a dark pixel comes back with left greater than right.
    // The separator row is recognised by exactly that. The top and bottom are never updated.
    CRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x) {
        const COLORREF c = platform::test::ReadPixel(x, y);
        // A pixel counts as ink when its three channels add up to less than 384, which is an
        // average below 128.
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 384) continue;
        ink.left = std::min<int>(ink.left, x - cell.left), ink.right = std::max<int>(ink.right, x - cell.left);
      }
    return std::make_pair(ink, cell.Width());
  };
  CRect client;
  list.GetClientRect(&client);
  int shown = 0;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    SCOPED_TRACE(row);
    CRect whole;
    list.GetItemRect(row, &whole, LVIR_BOUNDS);
    if (whole.bottom > client.bottom) break;  // below the window's lower edge
    ++shown;
    const auto [name, nameWidth] = inkOf(row, 0);
    const auto [value, valueWidth] = inkOf(row, 1);
    if (list.GetItemText(row, 0).IsEmpty()) {
      EXPECT_GT(name.left, name.right) << "the separator row shows nothing";
      EXPECT_GT(value.left, value.right);
      continue;
    }
    ASSERT_LE(name.left, name.right) << "the name shows";
    ASSERT_LE(value.left, value.right) << "the value shows";
    EXPECT_LE(name.left, 8) << "names from the left";
    EXPECT_LT(name.right, nameWidth - 1);
    EXPECT_GE(value.right, valueWidth - 10) << "values to the right";
    EXPECT_GT(value.left, 1) << "whole in the column";
  }
  // Seven visible rows are the five of the first block, the separator and at least one of the
  // second block.
  EXPECT_GE(shown, 7) << "both blocks' first rows";
}

// ---- The value tip ----------------------------------------------------------------------

TEST_F(ReportFrameTest, TheValueTipStaysInsideItsBand) {
  CWnd graph;
  ASSERT_TRUE(graph.CreateEx(0, AfxRegisterWndClass(0), "graph", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                             nullptr));
  // The tip's rectangle in the graph's client coordinates, the same ones in which the bands are
  // given.
  auto place = [&](CHorzPosValueTipWnd* tip) {
    CRect rect;
    tip->GetWindowRect(&rect);
    graph.ScreenToClient(&rect);
    return rect;
  };
  auto* ytip = new CHorzPosValueTipWnd;
  ASSERT_TRUE(ytip->CreateForY(340, 20, 400, 260, &graph));
  // The clip reaches 2 pixels past the band on the right and at the bottom: 400 becomes 402 and
  // 260 becomes 262.
  EXPECT_EQ(ytip->GetClip(), CRect(340, 20, 402, 262));
  EXPECT_TRUE(ytip->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_TRUE(ytip->GetStyle() & WS_BORDER);
  // The band runs from 20 to 260, so 5 and 290 lie outside it and the tip must be held at the
  // nearer end. At 100 there is room, and the tip is centred on the position; one pixel is allowed
  // for halving an odd height.
  for (int y : {5, 100, 290}) {
    ytip->ShowAtY("3612.4", y);
    const CRect r = place(ytip);
    EXPECT_EQ(r.left, 342) << y;
    EXPECT_GE(r.top, 20) << y;
    EXPECT_LE(r.bottom, 260) << y;
    if (y == 100) EXPECT_LE(std::abs(r.CenterPoint().y - y), 1) << y;
  }
  CString text;
  ytip->GetWindowText(text);
  EXPECT_EQ(text, CString("3612.4"));

  auto* xtip = new CHorzPosValueTipWnd;
  ASSERT_TRUE(xtip->CreateForX(0, 260, 340, 300, &graph));
  // The tip under the graph starts 3 pixels below the given top, at 263, and the clip again adds 2
  // on the right and at the bottom.
  EXPECT_EQ(xtip->GetArea(), CRect(0, 263, 340, 300));
  EXPECT_EQ(xtip->GetClip(), CRect(0, 263, 342, 302));
  // Positions 0 and 339 are the ends of the band, where a centred tip would stick out on one side;
  // it has to be moved in instead.
  for (int x : {0, 170, 339}) {
    xtip->ShowAtX("2024/06/03", x);
    const CRect r = place(xtip);
    EXPECT_EQ(r.top, 263) << x;
    EXPECT_GE(r.left, 0) << x;
    EXPECT_LE(r.right, 340) << x;
  }
  // This call brings a new band along with the position. Its top of 200 gets the same 3 pixels, so
  // the tip moves up to 203.
  xtip->MoveAndShowAtX("2024/06/04", 100, 0, 200, 340, 240);
  EXPECT_EQ(place(xtip).top, 203);
  ::DestroyWindow(ytip->GetSafeHwnd());  // each deletes itself
  ::DestroyWindow(xtip->GetSafeHwnd());
  graph.DestroyWindow();
}

// ---- The report text printer ------------------------------------------------------------

// Answers the print dialog with the PDF printer (or the file port) and the save dialog.
class AnsweredPrintText : public CPrintText {
 public:
  std::string pdf;            // the PDF printer's output; empty: the dialog is cancelled
  bool toFile = false;        // the "FILE:" port
  bool brokenDialog = false;  // the real dialog, given a record it refuses
  std::string fileAnswer;     // empty: the save dialog is cancelled
  std::string fileFolderSeen;
  int dialogs = 0;

  using CPrintText::Print;
  HDC Dc() const { return m_hDC; }

 protected:
  // The answers are tried in a fixed order: the broken dialog first, then cancel when neither a
  // PDF name nor the file port is set, then a filled-in record as the real dialog would return it.
  BOOL RunPrintDialog(PRINTDLG& pd) override {
    ++dialogs;
    if (brokenDialog) {
      // The real PrintDlg refuses a record of the wrong size and leaves an extended error behind.
      // A cancelled dialog also returns FALSE but leaves no error, and that difference is what
      // separates a message from silence.
      pd.lStructSize = 1;
      return ::PrintDlg(&pd);
    }
    if (pdf.empty() && !toFile) return FALSE;
    const std::string output = toFile ? "FILE:" : pdf;
    // The three names stand one after another, each closed by its own zero byte. Driver and device
    // take 4 bytes each, hence the offsets 0, 4 and 8 behind the DEVNAMES header. Adding '\0' as a
    // character keeps the zeros inside the string, so size() counts them.
    const std::string names = std::string("PDF") + '\0' + "PDF" + '\0' + output + '\0';
    pd.hDevNames = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + names.size());
    auto* dn = static_cast<DEVNAMES*>(::GlobalLock(pd.hDevNames));
    dn->wDriverOffset = sizeof(DEVNAMES);
    dn->wDeviceOffset = sizeof(DEVNAMES) + 4;
    dn->wOutputOffset = sizeof(DEVNAMES) + 8;
    std::memcpy(reinterpret_cast<char*>(dn) + sizeof(DEVNAMES), names.data(), names.size());
    ::GlobalUnlock(pd.hDevNames);
    DEVMODE mode{};
    // Paper sizes are in tenths of a millimetre, so this is 210 x 297 mm. A positive print quality
    // is a resolution in dots per inch, and 254 dots per inch make one dot 0.1 mm. dmFields must
    // name each member that is set, or the driver may ignore it.
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
    mode.dmPaperWidth = 2100;
    mode.dmPaperLength = 2970;
    mode.dmPrintQuality = 254;
    pd.hDC = ::CreateDC(nullptr, "PDF", toFile ? nullptr : pdf.c_str(), &mode);
    return TRUE;
  }
  INT_PTR RunFileDialog(CFileDialog& dialog) override {
    // Noted before the answer is given, so even a cancelled dialog shows in which folder it would
    // have opened.
    fileFolderSeen = legacykit::GetCurrentDirectoryA().GetString();
    if (fileAnswer.empty()) return IDCANCEL;
    std::snprintf(dialog.m_ofn.lpstrFile, dialog.m_ofn.nMaxFile, "%s", fileAnswer.c_str());
    ::SetCurrentDirectory(fs::path(fileAnswer).parent_path().string().c_str());  // the dialog's last folder
    return IDOK;
  }
};

// Lines per page and characters per line of the PDF printer's page, measured as the printer
// measures them.
struct PageMetrics {
  int chars = 0, lines = 0;
};
// The paper and resolution must match those in AnsweredPrintText::RunPrintDialog; otherwise the
// lines counted here are not those of the printed page and the page breaks the test expects would
// be wrong.
PageMetrics MeasurePdfPage(const std::string& path) {
  DEVMODE mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
  mode.dmPaperWidth = 2100;
  mode.dmPaperLength = 2970;
  mode.dmPrintQuality = 254;
  HDC dc = ::CreateDC(nullptr, "PDF", path.c_str(), &mode);
  HDC screen = ::GetDC(nullptr);
  const int ratioUp = ::GetDeviceCaps(dc, LOGPIXELSY), ratioDown = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  // Sizes are given for the screen and scaled to the printer. With 254 dots per inch against a
  // screen of 96, the body height 14 becomes 14 * 254 / 96 = 37.
  HFONT body = ::CreateFont(14 * ratioUp / ratioDown, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH, "굴림체");
  // The previous font is kept so that it can be selected back, since a font still selected into a
  // device context must not be deleted.
  HGDIOBJ old = ::SelectObject(dc, body);
  SIZE x{}, i{}, w{};
  ::GetTextExtentPoint32(dc, "X", 1, &x);
  ::GetTextExtentPoint32(dc, "i", 1, &i);
  ::GetTextExtentPoint32(dc, "W", 1, &w);
  // The characters per line are derived from the width of a single "X", which holds for other
  // letters only in a fixed-pitch face.
  EXPECT_EQ(i.cx, w.cx) << "the body face is fixed-pitch";
  ::SelectObject(dc, old);
  ::DeleteObject(body);
  PageMetrics m;
  const int footer = 12 * ratioUp / ratioDown + 4;
  m.chars = (::GetDeviceCaps(dc, HORZRES) - 260) / x.cx;
  m.lines = (::GetDeviceCaps(dc, VERTRES) - 700 - footer) / x.cy;
  ::DeleteDC(dc);
  fs::remove(path);
  return m;
}

TEST(PrintTextTest, ReflowCutsWideLinesAtColumnsAndPrintsTheirRestBelow) {
  // 20 bytes a line, 3 lines a page.
  struct {
    const char* name;
    const char* text;
    const char* reflowed;
  } cases[] = {
      {"fits", "12345678901234567890\r\nshort\r\n", "12345678901234567890\r\nshort\r\n"},
      {"table line", "Name      Value  Unit    More\r\n", "Name      Value\r\n  Unit    More\r\n"},
      {"rule line", "------------------------------\r\n", "--------------------\r\n--------------------\r\n"},
      {"no column", "abcdefghijklmnopqrstuvwxyz\r\n", "\r\nabcdefghijklmnopqrstuvwxyz\r\n"},
      {"chinese counts two", "总交易次数  净利润  收益率\r\n", "总交易次数  净利润\r\n  收益率\r\n"},
      {"chinese that fits", "总交易次数净利润\r\n", "总交易次数净利润\r\n"},
      {"rest after the page", "aaaa      bbbbbbbb  cc\r\nx\r\ny\r\nz\r\n",
       "aaaa      bbbbbbbb\r\nx\r\ny\r\n  cc\r\n\r\n\r\nz\r\n"},
  };
  for (const auto& c : cases) {
    // Reflow replaces the printer's text, so each case starts with a new printer.
    CPrintText printer;
    printer.SetText(c.text);
    printer.Reflow(20, 3);
    EXPECT_EQ(std::string(printer.GetText().GetString()), c.reflowed) << c.name;
  }
  // The same arithmetic as in MeasurePdfPage: (2100 - 260) / 20 is 92, and (2970 - 700 - 16) / 28
  // is 80.5, cut to 80 whole lines.
  EXPECT_EQ(CPrintText::CharsPerLine(2100, 20), 92);
  EXPECT_EQ(CPrintText::LinesPerPage(2970, 16, 28), 80);
}

class PrintTextFileTest : public ReportFrameTest {};

TEST_F(PrintTextFileTest, APageAndAHalfMoreMakeThreePdfPagesWithTheirFooters) {
  if (!fs::exists("/usr/bin/pdftotext")) return platform::test::CannotRunHere("no PDF reader (pdftotext)");
  const PageMetrics page = MeasurePdfPage((folder_ / "measure.pdf").string());
  ASSERT_GT(page.lines, 10);
  ASSERT_GT(page.chars, 40);
  // The footer carries the print time: a fixed one keeps the page's picture the same run after run.
  platform::ManualClock clock;
  std::string text;
  text += "编号      时间                类型    价格        数量    盈亏\r\n";
  text += "--------------------------------------------------------------------\r\n";
  // The two heading lines and the rows for i from 2 to 2 * lines make 2 * lines + 1 lines in all,
  // one more than two pages hold. The third page therefore has a single line of text, numbered 2 *
  // lines - 1.
  for (int i = 2; i < 2 * page.lines + 1; ++i) {
    char row[120];
    std::snprintf(row, sizeof row, "No.%-5d 2024/06/03 09:%02d:00  %s  %10.1f  %6d  %10.2f\r\n", i - 1, i % 60,
                  i % 2 ? "买入" : "卖出", 3600 + i * 0.4, i % 7 + 1, (i % 5 - 2) * 1234.5);
    text += row;
  }
  AnsweredPrintText printer;
  printer.pdf = (folder_ / "report.pdf").string();
  printer.SetText(text.c_str());
  std::snprintf(printer.m_szTitleFace, sizeof printer.m_szTitleFace, "宋体");
  std::snprintf(printer.m_szFooterFace, sizeof printer.m_szFooterFace, "宋体");
  printer.m_nFooterSize = 12;
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(printer.Print(&owner, "策略性能报告", "IF2406 - 均线交叉", 0, 1));
  owner.DestroyWindow();
  ASSERT_TRUE(fs::exists(printer.pdf));
  const std::string out = (folder_ / "report.txt").string();
  ASSERT_EQ(std::system(("/usr/bin/pdftotext -layout '" + printer.pdf + "' '" + out + "'").c_str()), 0);
  const std::string shown = Slurp(out);
  std::vector<std::string> pages;
  // pdftotext ends a page with a form feed, so the text is split there; a last piece without one
  // runs to the end. Blank pieces at the end are then dropped, so that they do not count as pages.
  for (size_t at = 0, next; at < shown.size(); at = next + 1) {
    next = shown.find('\f', at);
    if (next == std::string::npos) next = shown.size();
    pages.push_back(shown.substr(at, next - at));
  }
  while (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  ASSERT_EQ(pages.size(), 3u) << shown;
  for (int p = 1; p <= 3; ++p) {
    EXPECT_NE(pages[p - 1].find("Page : " + std::to_string(p) + " / 3"), std::string::npos) << p;
    EXPECT_NE(pages[p - 1].find("IF2406"), std::string::npos) << p;
  }
  // The blank after the number matters: without it "No.1" would also match No.10 and the rows
  // after it.
  EXPECT_NE(pages[0].find("No.1 "), std::string::npos);
  EXPECT_NE(pages[2].find("No." + std::to_string(2 * page.lines - 1) + " "), std::string::npos) << "the last line";
  // The row before the last must still be on page 2. Finding it here would mean that the printer
  // fits fewer lines on a page than were measured.
  EXPECT_EQ(pages[2].find("No." + std::to_string(2 * page.lines - 2) + " "), std::string::npos);
  if (fs::exists("/usr/bin/pdftoppm")) {
    const fs::path stem = FrameDir() / "printed_report_page1";
    const std::string render = "/usr/bin/pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + printer.pdf + "' '" +
                               stem.string() + "'";
    EXPECT_EQ(std::system(render.c_str()), 0);
  }
}

TEST_F(PrintTextFileTest, TheFilePortWritesTheHeadingAndTheTextUnchanged) {
  fs::create_directories(folder_ / "out");
  AnsweredPrintText printer;
  printer.toFile = true;
  printer.fileAnswer = (folder_ / "out" / "report.txt").string();
  // The first line is long and has gaps between columns, so cutting it the way Reflow does would
  // show. The file must receive it in one piece.
  const std::string body = "Name      Value  Unit    More and more columns than a page holds\r\n总交易次数\r\n";
  printer.SetText(body.c_str());
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  const std::string start = fs::current_path().string();
  ASSERT_TRUE(printer.Print(&owner, "策略性能报告", "IF2406", 0, 1));
  owner.DestroyWindow();
  const std::string rule(68, '=');
  // The heading is the title and the subtitle between two rules of 68 equal signs, then a blank
  // line and the text byte for byte.
  EXPECT_EQ(Slurp(printer.fileAnswer), rule + "\r\n策略性能报告\r\nIF2406\r\n" + rule + "\r\n\r\n" + body);
  // The folder is kept for the next time, the current directory restored.
  EXPECT_EQ(fs::current_path().string(), start);
  // No folder was stored yet, so the first save dialog opens in the current directory.
  EXPECT_EQ(printer.fileFolderSeen, start);
  char saved[300] = {};
  ::GetPrivateProfileString("PrintText", "Path", "", saved, sizeof saved, ".\\TivCanvas.ini");
  EXPECT_NE(std::string(saved).find("out"), std::string::npos) << saved;
  // A new printer shows that the folder comes back from the ini file rather than from the object.
  // With no answer set, its dialog is cancelled: the name is empty, yet the current directory must
  // be restored all the same.
  AnsweredPrintText again;
  again.toFile = true;
  EXPECT_EQ(again.GetPrintFileName(), CString()) << "cancelled";
  EXPECT_NE(again.fileFolderSeen.find("out"), std::string::npos) << again.fileFolderSeen;
  EXPECT_EQ(fs::current_path().string(), start);
}

TEST_F(PrintTextFileTest, ACancelledDialogPrintsNothingAndAFailedOneSaysSo) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // SetUp switched the message boxes to collecting, so what would be shown to the user can be
  // counted here.
  auto& messages = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
  AnsweredPrintText cancelled;
  cancelled.SetText("a\r\n");
  EXPECT_FALSE(cancelled.Print(&owner, "doc", "sub", 0, 1));
  EXPECT_EQ(cancelled.dialogs, 1);
  EXPECT_EQ(messages.GetSize(), 0);
  // No device context may be left behind after a cancel.
  EXPECT_EQ(cancelled.Dc(), nullptr);

  AnsweredPrintText broken;
  broken.brokenDialog = true;
  broken.SetText("a\r\n");
  EXPECT_FALSE(broken.Print(&owner, "doc", "sub", 0, 1));
  // An ASSERT, because the next line reads the first message and must not do so on an empty array.
  ASSERT_EQ(messages.GetSize(), 1);
  EXPECT_EQ(messages[0], widgetlegacy::LoadKitString(62501));
  EXPECT_FALSE(AnsweredPrintText().Print(nullptr, "doc", "sub", 0, 1)) << "no owner";
  owner.DestroyWindow();
}

}  // namespace
}  // namespace report_frame_test
