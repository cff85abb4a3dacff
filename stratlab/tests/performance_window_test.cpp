// The performance report window as the chart shell opens it over a real back-test: what it
// shows for the charts it is told about, saving the report file, the print header, going to
// a trade; and the performance dialog of a saved report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basekit/tivexcept.h"
#include "formulacore/backtest.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "modal_dialog_fixture.h"
#include "platform/afxcdlg.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratengine/settings.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/graphs/systemperformancedlg.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/performancepageview.h"
#include "stratlab/reports/systemperformancewnd.h"
#include "stratlab/series/xpoint.h"

namespace performance_window_test {
namespace {

namespace fs = std::filesystem;
using charttests::LoadedCanvasTest;

constexpr char kCrossing[] =
    "If CrossUp(MA(Close, 3), MA(Close, 8)) Then Buy(\"B\", AtMarket);\n"
    "If CrossDown(MA(Close, 3), MA(Close, 8)) Then Sell(\"S\", AtMarket);";

// The window with its save dialog answered: the folder it opened in, and the path chosen.
class AnsweredWindow : public CSystemPerformanceWnd {
 public:
  std::string answer;  // empty: cancelled
  std::vector<std::string> folders, errors;

 protected:
  INT_PTR RunSaveDialog(CFileDialog& dialog) override {
    folders.emplace_back(dialog.m_ofn.lpstrInitialDir ? dialog.m_ofn.lpstrInitialDir : "");
    if (answer.empty()) return IDCANCEL;
    std::snprintf(dialog.m_ofn.lpstrFile, dialog.m_ofn.nMaxFile, "%s", answer.c_str());
    ::SetCurrentDirectory(fs::path(answer).parent_path().string().c_str());  // the dialog's last folder
    return IDOK;
  }
  void ReportSaveError(const CString& strText) override { errors.emplace_back(strText.GetString()); }
};

class PerformanceWindowTest : public LoadedCanvasTest {
 protected:
  // The window keeps its rectangle in .\RptWnd.ini and saves under .\Simulation: once the
  // strategy is compiled, the case works in a folder of its own.
  void EnterOwnFolder() {
    if (!previous_.empty()) return;
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("performance_window_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // The error tables and the program's key files are read from the current directory.
    for (const char* shared : {"Table", "SysFiles"}) {
      std::error_code ignored;
      fs::create_directory_symlink(previous_ / shared, folder_ / shared, ignored);
    }
    fs::current_path(folder_);
  }
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));  // the report file's XML block
  }
  void TearDown() override {
    ::CoUninitialize();
    if (CWnd* report = CStratlabChart::GetReportWindow(1)) ::DestroyWindow(report->GetSafeHwnd());
    if (own_) ::DestroyWindow(own_->GetSafeHwnd());
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
    if (!previous_.empty()) fs::current_path(previous_);
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
    LoadedCanvasTest::TearDown();
  }

  // A strategy on the series' price pane; with bRun the compiled formula becomes its engine
  // and runs once, without it the strategy has no engine and so no results.
  CSystem* AddStrategy(CStock* pStock, CSubCanvas* pPane, HWND hCanvas, bool bRun) {
    _FORMULA_BASICINFO formula;
    formula.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&formula);
    formula.kind = KIND_STRATEGY;
    formula.name = "MACross";
    formula.path = "C:\\F\\MACross.qst";
    CString text = kCrossing;
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&formula)->text = text;
    CFormulaManager::GetFormulaHeader(&formula)->verified = 1;
    CExecuteLang* engine = nullptr;
    if (bRun) {
      engine = new CExecuteLang;
      if (!engine->ParseExecute(&formula, 1, hCanvas)) {
        ADD_FAILURE() << "the strategy does not compile";
        delete engine;
        CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
        return nullptr;
      }
    }
    SYSTRADE_INFO info;
    info.Name = "MACross";
    CStrategy defaults;
    info.Setup.Trade = defaults.GetTradeInfo();
    info.Setup.Trade.SizingMethod = 0;
    info.Setup.Trade.FixedContracts = 1;
    info.Setup.Trade.TradeDirection = 2;
    auto* system = static_cast<CSystem*>(pStock->AddFormulaChart(
        FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), pPane, &formula, 0, &info, 0, '0'));
    if (system && engine)
      system->SetExecuteLang(engine, &formula);
    else
      delete engine;
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    return system;
  }
  CSystem* RunStrategy() {
    CSystem* system = AddStrategy(main_stock_, price_pane_, canvas_->GetSafeHwnd(), true);
    if (system == nullptr || system->GetSystemDrawInfo() == nullptr) return nullptr;
    return system;
  }
  // A second canvas of the frame with the same daily bars.
  CCanvas* SecondCanvas() {
    CCanvas* canvas = frame_->CreateCanvas(0, 1);
    if (canvas == nullptr) return nullptr;
    CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 4;
    request.bongjugi = 1;
    request.bongcount = 60;
    if (!canvas->ChangeMainCode("cu2701")) return nullptr;
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    return canvas->GetMainStock() ? canvas : nullptr;
  }
  // The shell's report command.
  CSystemPerformanceWnd* OpenReport() {
    EnterOwnFolder();
    frame_->SendMessage(WM_COMMAND, 8251, 0);
    auto* window = static_cast<CSystemPerformanceWnd*>(CStratlabChart::GetReportWindow(1));
    if (window) {
      window->SetWindowPos(nullptr, 0, 0, 900, 460, SWP_NOZORDER | SWP_NOACTIVATE);
      window->ShowWindow(SW_SHOWNA);
      platform::test::PumpMessages();
    }
    return window;
  }
  AnsweredWindow* OwnWindow() {
    EnterOwnFolder();
    own_ = new AnsweredWindow;
    ownSlot_ = own_;
    if (!own_->CreatePopUpWnd(&ownSlot_)) return nullptr;
    own_->SetWindowPos(nullptr, 0, 0, 900, 460, SWP_NOZORDER | SWP_NOACTIVATE);
    return own_;
  }
  std::string ItemName() const {
    const CHART_PROPERTY property = main_stock_->GetChartProperty();
    CString name(property.code.name, static_cast<int>(strnlen(property.code.name, sizeof property.code.name)));
    name.TrimRight();
    return name.GetString();
  }
  static std::string Text(CWnd* control) {
    CString text;
    if (control) control->GetWindowText(text);
    return text.GetString();
  }
  static const std::vector<LPARAM>& Updates(CSystemPerformanceReportTab& tab, int page) {
    return static_cast<CSystemPerformancePageView*>(tab.GetView(page))->GetUpdates();
  }
  static fs::path Pictures() {
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "window";
    fs::create_directories(dir);
    return dir;
  }

  fs::path previous_, folder_;
  AnsweredWindow* own_ = nullptr;
  CSystemPerformanceWnd* ownSlot_ = nullptr;
};

TEST_F(PerformanceWindowTest, TheShellOpensOneWindowThatFillsItsRecordFromTheChartsBackTest) {
  CSystem* system = RunStrategy();
  ASSERT_NE(system, nullptr);
  CSystemPerformanceWnd* window = OpenReport();
  ASSERT_NE(window, nullptr);
  frame_->SendMessage(WM_COMMAND, 8108, 0);
  EXPECT_EQ(CStratlabChart::GetReportWindow(1), window) << "a second request activates the same window";
  EXPECT_EQ(window->GetSystemCanvas(), canvas_);

  const PERFORMANCE_DATA& data = window->GetReportData();
  CExecuteLang* engine = system->GetExecuteLang();
  EXPECT_EQ(data.pReserved1, nullptr);
  EXPECT_EQ(data.pReserved2, nullptr);
  EXPECT_EQ(data.pBasicData, &window->GetBasicData());
  EXPECT_EQ(data.pReport, engine->GetStrategyReport());
  EXPECT_NE(data.pSpecialFuncs, nullptr);
  EXPECT_EQ(data.pTradeInfo, &system->GetSysTradeInfo()->Setup.Trade);
  EXPECT_EQ(data.pPositions, engine->GetSystemPositionInfo());
  EXPECT_EQ(data.pResults, engine->GetResult()->GetAt(0));
  EXPECT_EQ(data.pInputs, CStructManager::GetExecuteFormulaInputPtr(system->GetSelectFormula()));
  EXPECT_EQ(data.pBars, main_stock_->GetStockDynamicList());
  EXPECT_TRUE(window->IsReportValid());
  EXPECT_TRUE(window->IsPageFilled(kPageSummary));
  EXPECT_EQ(window->SendMessage(WM_TIV_RPT_GETSYSTEM), reinterpret_cast<LRESULT>(canvas_));
  EXPECT_EQ(window->SendMessage(WM_TIV_RPT_GETENGINE), reinterpret_cast<LRESULT>(engine));

  // The heading: the item with the strategy, and the daily period with the bars' dates.
  const SimBasicData& basic = window->GetBasicData();
  EXPECT_EQ(basic.DataKind, 2);
  EXPECT_EQ(std::string(basic.ItemName.GetString()), ItemName());
  EXPECT_EQ(basic.SystemName, system->GetName());
  EXPECT_EQ(std::string(basic.Cycle.GetString()), "日");
  const std::string name = Text(window->GetDlgItem(CSystemPerformanceWnd::kNameId));
  EXPECT_EQ(name, ItemName() + "(" + system->GetName().GetString() + ")");
  const std::string period = Text(window->GetDlgItem(CSystemPerformanceWnd::kPeriodId));
  EXPECT_EQ(period.rfind("日 (", 0), 0u) << period;
  EXPECT_EQ(Text(window->GetDlgItem(CSystemPerformanceWnd::kNameLabelId)), "商品名(策略名)");
  EXPECT_EQ(Text(window->GetDlgItem(CSystemPerformanceWnd::kPeriodLabelId)), "周期(期间)");
  EXPECT_EQ(Text(window), "策略性能报告");

  // The layout follows the measured texts of the shared font.
  CClientDC dc(window);
  CFont* old = dc.SelectObject(legacykit::TIV_AFX_DATA::GetData().GetStandardFont());
  const int label = dc.GetTextExtent("商品名(策略名)").cx, colon = dc.GetTextExtent(":").cx;
  const int value = dc.GetTextExtent(name.c_str()).cx, box = dc.GetTextExtent("以PIP单位查看").cx;
  dc.SelectObject(old);
  const auto rect = [&](UINT id) {
    CRect r;
    window->GetDlgItem(id)->GetWindowRect(&r);
    window->ScreenToClient(&r);
    return r;
  };
  CRect client;
  window->GetClientRect(&client);
  EXPECT_EQ(rect(CSystemPerformanceWnd::kNameLabelId), CRect(5, 0, 5 + label, 15));
  EXPECT_EQ(rect(CSystemPerformanceWnd::kColon2Id), CRect(label + 10, 16, label + 10 + colon, 31));
  const int x = label + 10 + colon + 5;
  EXPECT_EQ(rect(CSystemPerformanceWnd::kNameId), CRect(x, 0, x + value, 15));
  EXPECT_EQ(rect(CSystemPerformanceWnd::kPipId), CRect(x + value + 5, 0, x + value + 5 + box + 15, 15));
  EXPECT_EQ(rect(CSystemPerformanceWnd::kPrintId), CRect(client.right - 20, 5, client.right, 25));
  EXPECT_EQ(rect(CSystemPerformanceWnd::kSaveId), CRect(client.right - 40, 5, client.right - 20, 25));
  EXPECT_EQ(rect(CSystemPerformanceWnd::kTabId), CRect(0, 30, client.right, client.bottom));

  window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (Pictures() / "summary_backtest.png").string()));
}

TEST_F(PerformanceWindowTest, WhatEachCallShows) {
  CSystem* system = RunStrategy();
  ASSERT_NE(system, nullptr);
  // The other chart's strategy has no engine, so no results.
  CCanvas* other = SecondCanvas();
  ASSERT_NE(other, nullptr);
  CSystem* idle = AddStrategy(other->GetMainStock(), other->GetMainStock()->GetPriceChart()->GetSubCanvas(),
                              other->GetSafeHwnd(), false);
  ASSERT_NE(idle, nullptr);
  CPtrArray* idleResults = idle->GetExecuteLang() ? idle->GetExecuteLang()->GetResult() : nullptr;
  void* idleFirst = nullptr;
  if (idleResults && idleResults->GetSize() > 0) {
    idleFirst = idleResults->GetAt(0);
    idleResults->SetAt(0, nullptr);  // put back below
  }
  CSystemPerformanceWnd* window = OpenReport();
  ASSERT_NE(window, nullptr);
  CSystemPerformanceReportTab& tab = window->GetReportTab();
  const std::string shownName = window->GetNameText().GetString();
  const PERFORMANCE_DATA shown = window->GetReportData();

  // Updates of a chart the window does not show change nothing; 9 switches to it.
  for (int flags : {0x10, 0x20, 0x4, 0x400, 0x800, 0x2000}) {
    EXPECT_EQ(window->SetSystemData(other, flags), 0);
    EXPECT_EQ(window->GetSystemCanvas(), canvas_) << flags;
    EXPECT_EQ(window->GetReportData().pReport, shown.pReport) << flags;
    EXPECT_EQ(window->GetNameText().GetString(), shownName) << flags;
  }
  auto noticeShown = [&] {
    CWnd* notice = window->GetDlgItem(CSystemPerformanceWnd::kNoDataId);
    return notice != nullptr && (notice->GetStyle() & WS_VISIBLE) != 0 && !Text(notice).empty();
  };
  EXPECT_FALSE(noticeShown()) << "a report with results has no notice";
  window->SetSystemData(other, 9);
  EXPECT_EQ(window->GetSystemCanvas(), other);
  EXPECT_FALSE(window->IsReportValid()) << "no results there";
  EXPECT_TRUE(noticeShown()) << "the window says it has no data";

  // A null canvas with 3 empties both values and sends 15; the box keeps its visibility.
  window->SetSystemData(canvas_, 9);
  tab.SetActiveView(kPagePeriods);
  platform::test::PumpMessages();
  CWnd* box = window->GetDlgItem(CSystemPerformanceWnd::kPipId);
  const bool boxShown = (box->GetStyle() & WS_VISIBLE) != 0;
  window->SetSystemData(nullptr, 3);
  EXPECT_EQ(window->GetSystemCanvas(), nullptr);
  EXPECT_EQ(Text(window->GetDlgItem(CSystemPerformanceWnd::kNameId)), "");
  EXPECT_EQ(Text(window->GetDlgItem(CSystemPerformanceWnd::kPeriodId)), "");
  EXPECT_EQ(Updates(tab, kPagePeriods).back(), kReportCleared);
  EXPECT_EQ(window->GetReportData().pBasicData, nullptr);
  EXPECT_EQ(window->GetBasicData().DataKind, 0);
  EXPECT_EQ((box->GetStyle() & WS_VISIBLE) != 0, boxShown);

  // A strategy without results: "item(strategy)", no strategy name in the record; the
  // settings page gets the caller's flags, the others 4.
  window->SetSystemData(other, 9);
  EXPECT_EQ(std::string(window->GetNameText().GetString()), ItemName() + "(" + idle->GetName().GetString() + ")");
  EXPECT_TRUE(window->GetBasicData().SystemName.IsEmpty());
  EXPECT_EQ(window->GetBasicData().DataKind, 1);
  EXPECT_EQ(Updates(tab, kPagePeriods).back(), kReportNoResults);
  EXPECT_EQ(window->GetReportData().pReport, nullptr);
  EXPECT_EQ(window->GetReportData().pBasicData, &window->GetBasicData());
  tab.SetActiveView(kPageSettings);
  platform::test::PumpMessages();
  window->SetSystemData(other, 9);
  EXPECT_EQ(Updates(tab, kPageSettings).back(), 9);

  // The period texts by kind, from the bars' first and last dates.
  const CDataObjectArray* bars = main_stock_->GetStockDynamicList();
  const int first = static_cast<int>(bars->GetAt(0).firstKey / 10000000000LL);
  const int last = static_cast<int>(bars->GetAt(bars->GetSize() - 1).secondKey / 10000000000LL);
  char dates[64];
  std::snprintf(dates, sizeof dates, "(%4d/%02d/%02d ~ %4d/%02d/%02d)", first / 10000, first / 100 % 100,
                first % 100, last / 10000, last / 100 % 100, last % 100);
  const struct {
    int kind, period;
    std::string cycle, range;
  } kinds[] = {{0, 3, "3 Tick", "3Tick "},  {1, 300, "5 分", "5分 "}, {2, 1, "月", "月 "}, {3, 1, "周", "周 "},
               {4, 1, "日", "日 "},         {5, 30, "30 秒", "30秒 "}, {6, 2, "2 ", "2Tick "}, {7, 4, "4 ", "4Tick "},
               {8, 7, "7 ", "7Tick "}};
  for (const auto& k : kinds) {
    CHART_PROPERTY property = main_stock_->GetChartProperty();
    property.request.bongjugi_kind = k.kind;
    property.request.bongjugi = k.period;
    main_stock_->SetProperty(&property);
    window->SetSystemData(canvas_, 9);
    EXPECT_EQ(std::string(window->GetBasicData().Cycle.GetString()), k.cycle) << k.kind;
    EXPECT_EQ(std::string(window->GetPeriodText().GetString()), k.range + dates) << k.kind;
    EXPECT_EQ(window->GetBasicData().PeriodKind, k.kind);
    EXPECT_EQ(window->GetBasicData().Period, k.period);
  }

  // One bar: one day, no month or year, no change.
  CDataObjectArray* otherBars = other->GetMainStock()->GetStockDynamicList();
  ASSERT_NE(otherBars, nullptr);
  otherBars->ElementAt(0).firstKey = otherBars->GetAt(0).secondKey;
  otherBars->SetSize(1);
  window->SetSystemData(other, 9);
  EXPECT_EQ(window->GetBasicData().TotalBars, 1);
  EXPECT_EQ(window->GetBasicData().DayCount, 1);
  EXPECT_EQ(window->GetBasicData().MonthCount, 0);
  EXPECT_EQ(window->GetBasicData().YearCount, 0);
  EXPECT_EQ(window->GetBasicData().ChangePeriod, 0);

  // A date outside the calendar: empty period texts and counts, the rest of the report built.
  otherBars->ElementAt(0).firstKey = 18991231LL * 10000000000LL;
  window->SetSystemData(other, 9);
  EXPECT_TRUE(window->GetBasicData().Cycle.IsEmpty());
  EXPECT_TRUE(window->GetPeriodText().IsEmpty());
  EXPECT_EQ(window->GetBasicData().DayCount, 0);
  EXPECT_EQ(window->GetBasicData().TotalBars, 1);
  EXPECT_EQ(window->GetBasicData().DataKind, 1);

  // A series without bars shows only the item name, and the report forgets the chart.
  otherBars->SetSize(0);
  window->SetSystemData(other, 9);
  EXPECT_EQ(Text(window->GetDlgItem(CSystemPerformanceWnd::kNameId)), ItemName());
  EXPECT_EQ(Text(window->GetDlgItem(CSystemPerformanceWnd::kPeriodId)), "");
  EXPECT_FALSE(window->IsReportValid());
  EXPECT_EQ(window->GetSystemCanvas(), nullptr);
  if (idleFirst) idleResults->SetAt(0, idleFirst);
}

TEST_F(PerformanceWindowTest, TheSaveButtonFollowsTheStrategysEngine) {
  CCanvas* other = SecondCanvas();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(RunStrategy(), nullptr);
  CSystemPerformanceWnd* window = OpenReport();
  ASSERT_NE(window, nullptr);
  CWnd* save = window->GetDlgItem(CSystemPerformanceWnd::kSaveId);
  ASSERT_NE(save, nullptr);
  window->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(save->IsWindowEnabled());
  window->SetSystemData(other, 9);
  window->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_FALSE(save->IsWindowEnabled()) << "no strategy on that chart";
  window->SetSystemData(nullptr, 3);
  window->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_FALSE(save->IsWindowEnabled());

  // A chart closed while shown is no chart to the window.
  window->SetSystemData(other, 9);
  frame_->RemoveCanvas(other, TRUE);
  EXPECT_EQ(window->GetSystemCanvas(), nullptr);
  EXPECT_EQ(window->SendMessage(WM_TIV_RPT_GETENGINE), 0);
  EXPECT_EQ(window->SendMessage(WM_TIV_RPT_GOTOSIGNAL, 0), 0);
  window->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_FALSE(save->IsWindowEnabled());
  window->SetSystemData(canvas_, 9);
  window->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(save->IsWindowEnabled());
}

TEST_F(PerformanceWindowTest, SavingWritesTheReportFileUnderSimulation) {
  CSystem* system = RunStrategy();
  ASSERT_NE(system, nullptr);
  AnsweredWindow* window = OwnWindow();
  ASSERT_NE(window, nullptr);
  window->SetSystemData(canvas_, 9);
  ASSERT_TRUE(window->IsReportValid());
  const std::string current = fs::current_path().string();
  const fs::path simulation = fs::path(current) / "Simulation";

  // Cancelled: the folder was made first, the dialog opened in it, the directory is kept.
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPerformanceWnd::kSaveId, BN_CLICKED));
  ASSERT_EQ(window->folders.size(), 1u);
  CString expected = (current + "\\Simulation").c_str();
  legacykit::ConvertSlashToBackSlash(expected);
  EXPECT_EQ(window->folders[0], expected.GetString());
  EXPECT_TRUE(fs::is_directory(simulation));

  // Saved: the file reads back as the window's back-test, and the directory is restored.
  window->answer = (simulation / "cross.spr").string();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPerformanceWnd::kSaveId, BN_CLICKED));
  EXPECT_TRUE(window->errors.empty()) << (window->errors.empty() ? "" : window->errors[0]);
  EXPECT_EQ(fs::current_path().string(), current);
  SavedReport report;
  CSimOptFileMan files;
  ASSERT_NO_THROW(files.LoadSystemPerformance(window->answer.c_str(), report));
  const SimBasicData& basic = window->GetBasicData();
  EXPECT_EQ(report.BasicData.ItemName, basic.ItemName);
  EXPECT_EQ(report.BasicData.SystemName, basic.SystemName);
  EXPECT_EQ(report.BasicData.Cycle, basic.Cycle);
  EXPECT_EQ(report.BasicData.TotalBars, basic.TotalBars);
  EXPECT_EQ(report.BasicData.DayCount, basic.DayCount);
  EXPECT_EQ(report.BasicData.FirstTime, basic.FirstTime);
  EXPECT_EQ(report.BasicData.LastTime, basic.LastTime);
  EXPECT_EQ(report.BasicData.ChangePeriod, basic.ChangePeriod);
  ASSERT_NE(report.pReport, nullptr);
  EXPECT_EQ(report.pReport->AllTrades.NetProfit, window->GetReportData().pReport->AllTrades.NetProfit);
  EXPECT_EQ(report.pReport->AllTrades.TotalTrades, window->GetReportData().pReport->AllTrades.TotalTrades);
  ASSERT_NE(report.pBars, nullptr);
  EXPECT_EQ(report.pBars->GetSize(), main_stock_->GetStockDynamicList()->GetSize());

  // A folder that cannot be made ends the command with 40150 before the dialog.
  fs::remove_all(simulation);
  std::ofstream(simulation.string()) << "a file in the folder's place";
  window->answer.clear();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPerformanceWnd::kSaveId, BN_CLICKED));
  EXPECT_EQ(window->folders.size(), 2u) << "no dialog";
  ASSERT_EQ(window->errors.size(), 1u);
  EXPECT_EQ(window->errors[0], CTivException::LoadErrorMessage(40150).GetString());
  EXPECT_EQ(fs::current_path().string(), current);

  // A file that cannot be written shows the writer's error.
  fs::remove(simulation);
  window->answer = (simulation / "missing" / "cross.spr").string();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPerformanceWnd::kSaveId, BN_CLICKED));
  EXPECT_EQ(window->errors.size(), 2u);
  EXPECT_FALSE(fs::exists(window->answer));
}

TEST_F(PerformanceWindowTest, ThePrintHeaderPadsTheLabelsAndGoingToATradeCentresIt) {
  CSystem* system = RunStrategy();
  ASSERT_NE(system, nullptr);
  CSystemPerformanceWnd* window = OpenReport();
  ASSERT_NE(window, nullptr);
  // The labels are 14 and 10 bytes of the code page: the shorter is padded to 14.
  const std::string header = window->BuildPrintHeader().GetString();
  const std::string expected = std::string("商品名(策略名) : ") + window->GetNameText().GetString() + "\r\n" +
                               "周期(期间)     : " + window->GetPeriodText().GetString() + "\r\n\r\n";
  EXPECT_EQ(header, expected);
  EXPECT_EQ(std::string("商品名(策略名)").size(), 14u);

  // A trade's bar comes to the middle; one no longer on the chart shows its end.
  CXPoint* axis = canvas_->GetXPoint();
  const int bars = static_cast<int>(main_stock_->GetStockDynamicList()->GetSize());
  ASSERT_EQ(canvas_->SetFitBarCount(15), 1);  // fifteen bars in view
  canvas_->RedrawAll();
  axis->ScrollToEnd();
  canvas_->RedrawAll();
  int first = 0, last = 0;
  axis->GetViewIndexRange(first, last);
  ASSERT_GT(first, bars / 2) << "the middle bar is out of view";
  const int target = main_stock_->GetSignalIndex(bars / 2);
  ASSERT_GE(target, 0);
  window->SendMessage(WM_TIV_RPT_GOTOSIGNAL, static_cast<WPARAM>(bars / 2));
  int from = 0, to = 0;
  axis->GetViewIndexRange(from, to);
  EXPECT_EQ(to, target + (last - first + 1) / 2) << "scrolled by index - last + half";
  EXPECT_LE(from, target);
  window->SendMessage(WM_TIV_RPT_GOTOSIGNAL, static_cast<WPARAM>(bars + 5));
  axis->GetViewIndexRange(from, to);
  EXPECT_EQ(to, last);
}

// ---- The dialog of a saved report --------------------------------------------------------------

TEST_F(PerformanceWindowTest, TheDialogShowsASavedReportOnTheSamePages) {
  ASSERT_NE(RunStrategy(), nullptr);
  AnsweredWindow* window = OwnWindow();
  ASSERT_NE(window, nullptr);
  window->SetSystemData(canvas_, 9);
  const fs::path path = fs::current_path() / "Simulation" / "cross.spr";
  window->answer = path.string();
  window->SendMessage(WM_COMMAND, MAKEWPARAM(CSystemPerformanceWnd::kSaveId, BN_CLICKED));
  SavedReport report;
  CSimOptFileMan files;
  ASSERT_NO_THROW(files.LoadSystemPerformance(path.string().c_str(), report));

  // Run modally as the portfolio runs it; it answers Cancel when its loop idles.
  {
    charttests::CancelDialogs cancel;
    CSystemPerformanceDlg dialog;
    dialog.SetSavedReport(report);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(cancel.seen, 1);
  }

  CSystemPerformanceDlg dialog;
  dialog.SetSavedReport(report);
  EXPECT_EQ(dialog.GetReportData().pReserved1, nullptr);
  EXPECT_EQ(dialog.GetReportData().pBars, report.pBars);
  ASSERT_TRUE(dialog.Create(CSystemPerformanceDlg::IDD, nullptr));
  CString title;
  dialog.GetWindowText(title);
  EXPECT_EQ(title, "策略性能报告");
  const std::string item = report.BasicData.ItemName.GetString(), strategy = report.BasicData.SystemName.GetString();
  EXPECT_EQ(Text(dialog.GetDlgItem(CSystemPerformanceDlg::kNameId)), item + "(" + strategy + ")");
  EXPECT_EQ(Text(dialog.GetDlgItem(CSystemPerformanceDlg::kPeriodId)), report.BasicData.Cycle.GetString());
  EXPECT_EQ(dialog.GetDlgItem(CSystemPerformanceWnd::kPipId), nullptr) << "no pips box";
  CSystemPerformanceReportTab& tab = dialog.GetReportTab();
  ASSERT_EQ(tab.GetViewCount(), kPageCount);
  EXPECT_TRUE(dialog.IsPageFilled(kPageSummary));
  EXPECT_EQ(tab.SendMessage(WM_TIV_RPT_GETBASICDATA), reinterpret_cast<LRESULT>(&report.BasicData));
  EXPECT_EQ(tab.SendMessage(WM_TIV_RPT_GETREPORT), reinterpret_cast<LRESULT>(report.pReport));
  // Pages: the first visit 0x201, a return 0x200, the trade list as any other page.
  for (int page : {kPageTrades, kPageSummary, kPageTrades, kPagePeriods}) {
    tab.SetActiveView(page);
    platform::test::PumpMessages();
  }
  EXPECT_EQ(Updates(tab, kPageTrades), (std::vector<LPARAM>{kReportPageFirst, kReportPageShown}));
  EXPECT_EQ(Updates(tab, kPagePeriods), std::vector<LPARAM>{kReportPageFirst});
  tab.SetActiveView(kPageSummary);
  dialog.ShowWindow(SW_SHOWNA);
  dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog.GetSafeHwnd(), (Pictures() / "saved_report_dialog.png").string()));
  dialog.DestroyWindow();

  // Without a strategy name the brackets stay empty; the first fill is 1.
  report.BasicData.SystemName.Empty();
  CSystemPerformanceDlg unnamed;
  unnamed.SetSavedReport(report);
  ASSERT_TRUE(unnamed.Create(CSystemPerformanceDlg::IDD, nullptr));
  EXPECT_EQ(Text(unnamed.GetDlgItem(CSystemPerformanceDlg::kNameId)), item + "()");
  unnamed.GetReportTab().SetActiveView(kPageSettings);
  platform::test::PumpMessages();
  EXPECT_EQ(Updates(unnamed.GetReportTab(), kPageSettings), std::vector<LPARAM>{kReportPageFirst});
  unnamed.DestroyWindow();
}

}  // namespace
}  // namespace performance_window_test
