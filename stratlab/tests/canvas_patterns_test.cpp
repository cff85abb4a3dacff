// The candle-pattern analysis of a loaded canvas (pattern commands, the pattern files, the
// dialog of a marked bar) and tip notices sent to the canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formulacore/syslang.h"
#include "loaded_canvas_fixture.h"
#include "stratlab/objects/showme_barpattern.h"
#include "platform/testing/capture.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/xpoint.h"
#include "widgetlegacy/dialogs.h"

namespace canvas_patterns_test {

namespace fs = std::filesystem;
using charttests::LoadedCanvasTest;

// Runs each test from a per-process temp folder whose Data\PTN holds the five pattern files, so
// loads and deletions touch nothing of the program's own. The current directory is process-wide
// state: SetUp remembers it and TearDown puts it back.
class CandlePatternsTest : public LoadedCanvasTest {
 protected:
  // The order matters: the base fixture first, then the old directory is saved, then the text is
  // passed through the cipher while the program's folder is still current, and only then does the
  // directory change. A failed ASSERT in the loop ends SetUp and the test body is skipped, but
  // TearDown still runs and finds savedFolder_ set.
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    savedFolder_ = fs::current_path();
    // The process id keeps two test runs at the same time from sharing, or deleting, one folder.
    folder_ = fs::temp_directory_path() / ("candle_patterns_" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder_ / "Data" / "PTN");
    // The cipher reads its tables from the program's folder once.
    CString text = "Plot1(Close);";
    CFormulaManager::SecurityTempSet(text, 1);
    fs::current_path(folder_);
    // The five pattern files, each a small search formula of its own.
    for (UINT command = CCanvas::ID_PATTERN_ALL; command <= CCanvas::ID_PATTERN_LAST; ++command) {
      _FORMULA_BASICINFO file;
      file.name = "Pattern";
      file.kind = 6;
      file.path = "C:\\F\\x.qsm";
      CFormulaManager manager;
      manager.LoadNewFormula(&file);
      file.kind = 6;
      // Replaces the placeholder path given to LoadNewFormula, so that SaveFormula writes the file
      // which LoadPatternFile later opens for this command.
      file.path = CCanvas::GetPatternFilePath(command);
      CFormulaManager::GetFormulaBody(&file)->text = text;
      CFormulaManager::GetFormulaHeader(&file)->verified = 1;
      ASSERT_EQ(manager.SaveFormula(&file), 0) << file.path.GetString();
      CFormulaManager::DeleteFormulaPointer(&file, FALSE);
    }
  }
  // The base fixture goes first, while the folder still exists. The directory is then changed back
  // before the removal, because Windows does not delete a directory that is a process's current
  // one. The error_code overloads keep a failed cleanup from throwing.
  void TearDown() override {
    LoadedCanvasTest::TearDown();
    std::error_code ignored;
    fs::current_path(savedFolder_, ignored);
    fs::remove_all(folder_, ignored);
  }
  // Filters the main stock's formula objects by dynamic type, in list order. GetNext advances pos,
  // which becomes null after the last object. The pointers are borrowed from the list: a later
  // load or clear can leave them dangling, so the tests call this again after each command.
  std::vector<CBPShowMe*> Patterns(CCanvas* pCanvas) {
    std::vector<CBPShowMe*> found;
    CObList* formulas = pCanvas->GetMainStock()->GetFormulaChartObjectList();
    for (POSITION pos = formulas->GetHeadPosition(); pos;)
      if (auto* pattern = dynamic_cast<CBPShowMe*>(formulas->GetNext(pos))) found.push_back(pattern);
    return found;
  }

  fs::path savedFolder_, folder_;
};

// The cases run in order on one canvas, each starting with the pattern of the one before. 33015
// stands twice in a row to tell a repeated command from a change of pattern.
TEST_F(CandlePatternsTest, EachCommandLoadsItsFileAsTheOnlyPatternObject) {
  EXPECT_EQ(CCanvas::GetPatternFilePath(CCanvas::ID_PATTERN_CLEAR), "");
  EXPECT_NE(CCanvas::GetPatternFilePath(33015).Find("\\Data\\PTN\\ptn_ru.qpt"), -1);
  const struct {
    UINT command;
    const char* label;
  } cases[] = {{33014, "全部分析"}, {33015, "转升"}, {33015, "转升"}, {33016, "续升"},
               {33017, "转跌"},     {33018, "续跌"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    CBPShowMe* before = Patterns(canvas_).empty() ? nullptr : Patterns(canvas_)[0];
    // Its label is read now: a replaced pattern is gone after the load.
    const CString beforeLabel = before ? before->GetDisplayName() : CString();
    EXPECT_EQ(canvas_->LoadPatternFile(c.command), 1);
    const std::vector<CBPShowMe*> patterns = Patterns(canvas_);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(std::string(patterns[0]->GetDisplayName().GetString()), c.label);
    EXPECT_EQ(patterns[0]->GetSubCanvas(), price_pane_);
    EXPECT_NE(patterns[0]->GetActiveExecuteLang(), nullptr);  // compiled
    // Skipped for the first 33015, where the label before was that of 33014; checked for the
    // second, where both labels are equal. Only the pointer's value is compared, so before is not
    // dereferenced after the load.
    if (c.command == 33015 && before && beforeLabel == c.label)
      EXPECT_EQ(patterns[0], before) << "the same pattern stays as it is";
  }
  // Other formula objects of the series stay; 33019 removes the pattern, and again only redraws.
  _FORMULA_BASICINFO other;
  other.name = "Gap";
  other.kind = 6;
  other.path = "C:\\F\\Gap.qsm";
  // A show-me object that is not a CBPShowMe: Patterns() does not count it, and the clear command
  // must leave it in the list.
  CFormulaChart* showMe =
      main_stock_->AddFormulaChart(FORMULA_OBJECT_SHOWME, nullptr, price_pane_, &other, 0, nullptr, 0, '0');
  // The pattern is selected before it is removed, so the clear must also drop the selection, which
  // would otherwise point to a removed object.
  canvas_->SetSelectObject(Patterns(canvas_)[0]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(canvas_->LoadPatternFile(CCanvas::ID_PATTERN_CLEAR), 1);
    EXPECT_TRUE(Patterns(canvas_).empty());
    EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
    EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->Find(showMe) != nullptr, true);
  }
}

TEST_F(CandlePatternsTest, AMissingFileAddsNothingAndTheFrameAppliesToAllCanvases) {
  fs::remove(folder_ / "Data" / "PTN" / "ptn_n.qpt");
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  // Puts a pattern in place first; without it the empty list below would not show that the failed
  // load of 33018 had removed anything.
  canvas_->LoadPatternFile(33015);
  canvas_->LoadPatternFile(33018);
  EXPECT_TRUE(Patterns(canvas_).empty()) << "the old pattern went, the new one did not load";

  ASSERT_TRUE(Command(frame_, 8076));  // a second view with its canvas
  ASSERT_EQ(frame_->GetCanvasCount(), 2);
  auto* second = static_cast<CCanvas*>(frame_->GetCanvasList()->GetTail());
  second->GetChartPropertyP()->request = canvas_->GetChartPropertyP()->request;
  ASSERT_TRUE(second->ChangeMainCode("cu2701"));
  // Bounded to ten rounds, so a queue that keeps refilling ends in the failed ASSERT below instead
  // of a hang.
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_NE(second->GetMainStock(), nullptr);
  canvas_->OnPatternCommand(33016);
  EXPECT_EQ(Patterns(canvas_).size(), 1u);
  EXPECT_TRUE(Patterns(second).empty()) << "only this canvas without the all-canvases mode";
  frame_->SetApplyToAll(1);
  canvas_->OnPatternCommand(33017);
  for (CCanvas* canvas : {static_cast<CCanvas*>(canvas_), second}) {
    ASSERT_EQ(Patterns(canvas).size(), 1u);
    EXPECT_EQ(std::string(Patterns(canvas)[0]->GetDisplayName().GetString()), "转跌");
  }
  canvas_->OnPatternCommand(CCanvas::ID_PATTERN_CLEAR);
  EXPECT_TRUE(Patterns(canvas_).empty() && Patterns(second).empty());
  frame_->SetApplyToAll(0);
}

TEST_F(CandlePatternsTest, AMarkedBarOpensTheDialogWithItsPattern) {
  CHART_PROPERTY property = main_stock_->GetChartProperty();
  property.display.bong.bongkind = 0;
  property.display.bong.bong_upcolor = 0x1020F0;
  property.display.bong.bong_downcolor = 0xF02010;
  property.display.bong.plusbong_fill = 1;
  property.display.bong.minusbong_fill = 0;
  main_stock_->SetProperty(&property);
  ASSERT_EQ(canvas_->LoadPatternFile(33015), 1);
  CBPShowMe* pattern = Patterns(canvas_)[0];
  const CRect pane = price_pane_->GetPaneRect();
  // The third bar from the end.
  auto* chart = dynamic_cast<CBasicChart*>(main_stock_->GetPriceChart());
  ASSERT_NE(chart, nullptr);
  ASSERT_GT(chart->GetBarCount(), 3);
  // With 100 bars this is index 97. The check above for more than 3 bars keeps the index at 1 or
  // higher.
  const int markedBar = chart->GetBarCount() - 3;
  const LONGLONG stamp = CBasicChart::KeyStamp((*chart->GetData())[markedBar]);
  const CPoint marked(canvas_->GetXPoint()->GetXOfDateTime(stamp), pane.CenterPoint().y);
  // The dialog is given only an x, so the bar's x must map back to the same bar; otherwise the
  // code set below would belong to a different bar from the one looked up.
  ASSERT_EQ(canvas_->GetXPoint()->GetDateTimeAtX(marked.x), stamp);
  // The pattern code 7 at the marked bar, in the colour override of the formula's point.
  ASSERT_NE(pattern->GetFormResult(), nullptr);
  // The first plot's results are indexed by bar like the chart's data, hence the size check before
  // the write at markedBar.
  auto* plot = static_cast<SysLangPlotResults*>(pattern->GetFormResult()->GetAt(0));
  ASSERT_GT(plot->results->GetSize(), markedBar);
  (*plot->results)[markedBar].color = 7;
  canvas_->RedrawAll();

  // Nothing selected, or a bar without a pattern: no dialog.
  EXPECT_EQ(canvas_->ShowBarPatternDialog(marked.x), -1);
  canvas_->SetSelectObject(pattern);
  EXPECT_LT(canvas_->ShowBarPatternDialog(pane.left + 1), 0);
  EXPECT_TRUE(canvas_->patternDialogs.empty());

  // Candles: the pattern code, the price chart's bars up to the marked one, 5 bars and the
  // candle style.
  canvas_->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(marked.x, marked.y));
  ASSERT_EQ(canvas_->patternDialogs.size(), 1u);
  const auto& shown = canvas_->patternDialogs[0];
  EXPECT_EQ(shown.code, 7);
  EXPECT_EQ(shown.barArray, chart->GetData());
  EXPECT_EQ(shown.lastBar, markedBar);
  EXPECT_EQ(shown.bars, 5);
  EXPECT_EQ(shown.parent, canvas_);
  // Up and down colours, the same pair again, then the up and down fills. The two colours differ
  // and so do the fills, so a swapped pair would fail.
  EXPECT_EQ(shown.values, (std::vector<long>{0x1020F0, 0xF02010, 0x1020F0, 0xF02010, 1, 0}));
  // Another chart kind: no style.
  SetMainChartKind(1);
  EXPECT_EQ(canvas_->ShowBarPatternDialog(marked.x), 0);
  ASSERT_EQ(canvas_->patternDialogs.size(), 2u);
  EXPECT_FALSE(canvas_->patternDialogs[1].colors);
  EXPECT_EQ(canvas_->patternDialogs[1].values, (std::vector<long>{0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000, 1, 1}))
      << "the picture's defaults";
  EXPECT_EQ(canvas_->patternDialogs[1].code, 7);
}

// ---- Tip notices ----

class ChartTipReceiver : public CWnd {
 public:
  // The notice text and the chart name, copied while the message is being handled, since the
  // sender's strings need not outlive the call.
  std::vector<std::pair<std::string, std::string>> notices;
  // An unusual non-zero value: a canvas that shows the tip itself returns 0, so 17 proves that the
  // receiver's answer came back.
  LRESULT answer = 17;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != CCanvas::WM_CHART_TIP_NOTICE) return CWnd::WindowProc(message, wParam, lParam);
    notices.emplace_back(reinterpret_cast<const CString*>(wParam)->GetString(),
                         reinterpret_cast<const CString*>(lParam)->GetString());
    return answer;
  }
};

// The tip window is reached through static members of CCanvas and is not tied to one canvas.
// TearDown destroys it so that the next test can expect GetChartTipWnd() to be null.
class ChartTipNoticeTest : public LoadedCanvasTest {
 protected:
  void TearDown() override {
    CCanvas::DestroyChartTipWnd();
    LoadedCanvasTest::TearDown();
  }
  // Sends the text as an unterminated block: "A|B|C" gives cbData 5 in a buffer of 6 bytes, the
  // last being '#'. A reader that ran past cbData would show the '#' in the tip. SendMessage
  // returns after handling, so the buffer lives long enough.
  LRESULT Notice(const std::string& text, ULONG_PTR code = CCanvas::TIP_NOTICE_CODE) {
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('#');  // past cbData: must not be read
    COPYDATASTRUCT data{code, static_cast<DWORD>(text.size()), bytes.data()};
    return canvas_->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }
  // Gives a pair of empty strings when there is no tip window, which differs from an empty notice,
  // whose text still holds the chart name and a line break.
  std::pair<std::string, std::string> Shown() {
    widgetlegacy::CTivTipWnd* tip = CCanvas::GetChartTipWnd();
    if (tip == nullptr || tip->GetSafeHwnd() == nullptr) return {};
    CString title, text;
    tip->GetTexts(title, text);
    return {title.GetString(), text.GetString()};
  }
};

TEST_F(ChartTipNoticeTest, TheTipShowsTitleAndTheChartNameWithTheBody) {
  const std::string name = canvas_->GetChartTipName().GetString();
  EXPECT_FALSE(name.empty());
  const struct {
    const char* text;
    const char* title;
    const char* body;
  } cases[] = {{"Alert|Price over 100", "Alert", "Price over 100"},
               {"Only a title", "Only a title", ""},
               {"A|B|C", "A", "B"},
               {"", "", ""}};
  // The chart name and line break are there even with an empty body, and a third field is dropped:
  // "A|B|C" shows "A" over the name and "B".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Notice(c.text), 0);
    EXPECT_EQ(Shown(), (std::pair<std::string, std::string>{c.title, name + "\n" + c.body}));
  }
  // The same notice again leaves the window; another replaces it.
  Notice("Alert|Price over 100");
  const HWND first = CCanvas::GetChartTipWnd()->GetSafeHwnd();
  // Differs from the notice before only in letter case, so the comparison must ignore case for the
  // window to stay.
  Notice("ALERT|price over 100");
  EXPECT_EQ(CCanvas::GetChartTipWnd()->GetSafeHwnd(), first);
  Notice("Other|text");
  EXPECT_EQ(Shown().first, "Other");
  EXPECT_FALSE(::IsWindow(first));
  // The picture of a tip.
  Notice("价格提醒|最新价突破 70000");
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "periphery";
  fs::create_directories(dir);
  HWND tip = CCanvas::GetChartTipWnd()->GetSafeHwnd();
  platform::test::PumpMessages();
  ::RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(tip, (dir / "chart_tip.png").string()));
}

TEST_F(ChartTipNoticeTest, OtherCodesAndBadBlocksAreIgnored) {
  EXPECT_EQ(Notice("Alert|text", 100), 0);
  EXPECT_EQ(CCanvas::GetChartTipWnd(), nullptr);
  COPYDATASTRUCT nothing{CCanvas::TIP_NOTICE_CODE, 5, nullptr};
  EXPECT_EQ(canvas_->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nothing)), 0);
  // Called directly, so that the handler itself receives the null block.
  EXPECT_EQ(canvas_->OnCopyData(nullptr, nullptr), 0);
  EXPECT_EQ(Notice(std::string(5000, 'x')), 0);
  EXPECT_EQ(CCanvas::GetChartTipWnd(), nullptr);
}

TEST_F(ChartTipNoticeTest, ARegisteredReceiverGetsTheNoticeInstead) {
  ChartTipReceiver receiver;
  ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  canvas_->tipReceiver = receiver.GetSafeHwnd();
  EXPECT_EQ(Notice("Alert|body"), 17);
  // Cleared before the ASSERT, which can leave the test early and destroy the local receiver while
  // the canvas still holds its handle.
  canvas_->tipReceiver = nullptr;
  ASSERT_EQ(receiver.notices.size(), 1u);
  EXPECT_EQ(receiver.notices[0].first, "Alert|body");
  EXPECT_EQ(receiver.notices[0].second, canvas_->GetChartTipName().GetString());
  EXPECT_EQ(CCanvas::GetChartTipWnd(), nullptr);
  receiver.DestroyWindow();
}

}  // namespace canvas_patterns_test
