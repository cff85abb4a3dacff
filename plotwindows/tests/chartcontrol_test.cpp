// The chart control over a chart stand-in that records what it is given: its settings file
// (every key in its record, in the Part's order; the defaults; names that would leave the
// folder), symbol changes held while the chart waits, the same symbol, the empty code, the
// toolbar's period against the file's, mouse activation, the fixed toolbar of the second
// control, and the chart script screen of user screens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "hostfixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "plotwindows/chartcontrol.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/module.h"
#include "platform/detail/modules.h"
#include "stratlab/shell/chartrecords.h"
#include "symbolpick/codeselect.h"
#include "widgetplus/buttons.h"

namespace chartcontroltest {

namespace fs = std::filesystem;

// A chart that records the calls of the control.
class ControlChart : public hosttest::FakeChart {
 public:
  // Nonzero plays a chart that still waits for a reply. The control then keeps a new symbol back
  // instead of loading it, and a test sets this to 0 again to let the symbol through.
  LONG waitMode = 0;
  LONG stockCount = 0;
  CString mainCode;
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, CHART_INFO>> loads;  // SetCodeInfoEX: full code, record
  std::vector<CHART_INFO> dataInfos;                      // SetDataInfo
  std::vector<std::pair<std::string, LONG>> indicators;
  CANVAS_DSP_INFO dsp{};
  CANVAS_DSP_BKINFO bk{};
  CANVAS_DSP_FONT_INFO font{};
  CHART_STYLE style{};
  CHART_STYLE_CANDLE candle{};
  // The value -1 can't come from a settings file's bar count in these tests, so it marks that
  // SetFitBarCnt has not been called.
  LONG fitBars = -1;
  LONG periodKind = -1, period = -1;  // the period the chart reports

  STDMETHOD(GetResponseWaitMode)() override { return waitMode; }
  // Answers with whatever the test last put in periodKind and period. DirectChangePeriod below
  // only writes down its call and leaves both alone, so a test that wants the chart to have
  // followed a period change must set them itself.
  STDMETHOD(GetCurrentPeriod)(LONG* pKind, LONG* pPeriod) override {
    *pKind = periodKind;
    *pPeriod = period;
    return S_OK;
  }
  STDMETHOD(DirectChangePeriod)(LONG k, LONG p) override {
    // The arguments become part of the text, so a test can compare kind and period in one string,
    // as in "DirectChangePeriod 1 10". Count needs that full text to find such a call.
    calls.push_back("DirectChangePeriod " + std::to_string(k) + " " + std::to_string(p));
    return S_OK;
  }
  STDMETHOD(GetStockCnt)() override { return stockCount; }
  // The LONG_PTR carries the address of the caller's CString, which is filled in place. Tests that
  // use it give mainCode the padded form made by Full, code first and market after it.
  STDMETHOD(GetMainStockFullCode)(LONG_PTR p) override {
    *reinterpret_cast<CString*>(p) = mainCode;
    return S_OK;
  }
  STDMETHOD(DeleteCanvas)() override { return Note("DeleteCanvas"); }
  STDMETHOD(SetCodeInfoEX)(LPSTR code, LONG_PTR p) override {
    // Both the code and the record are copied here, because the pointers belong to the caller and
    // need not outlive the call. The load also goes into calls through Note, so its order among
    // the other calls stays visible.
    loads.emplace_back(code, *reinterpret_cast<CHART_INFO*>(p));
    return Note("SetCodeInfoEX");
  }
  STDMETHOD(SetDataInfo)(LONG, LONG_PTR p) override {
    dataInfos.push_back(*reinterpret_cast<CHART_INFO*>(p));
    return Note("SetDataInfo");
  }
  STDMETHOD(SetIndicator)(LPSTR name, LONG pos) override {
    indicators.emplace_back(name, pos);
    return Note("SetIndicator");
  }
  STDMETHOD(SetCanvasInfo)(LONG_PTR p) override {
    // The whole record is copied over the last one, so after several calls dsp holds the newest.
    // The same holds for the background, font and style setters below.
    std::memcpy(&dsp, reinterpret_cast<void*>(p), sizeof dsp);
    return Note("SetCanvasInfo");
  }
  STDMETHOD(SetCanvasBK)(LONG_PTR p) override {
    std::memcpy(&bk, reinterpret_cast<void*>(p), sizeof bk);
    return Note("SetCanvasBK");
  }
  STDMETHOD(SetCanvasFontInfo)(LONG_PTR p) override {
    std::memcpy(&font, reinterpret_cast<void*>(p), sizeof font);
    return Note("SetCanvasFontInfo");
  }
  STDMETHOD(SetStyle)(LONG, LONG_PTR p) override {
    std::memcpy(&style, reinterpret_cast<void*>(p), sizeof style);
    return Note("SetStyle");
  }
  STDMETHOD(SetStyleCandle)(LONG, LONG_PTR p) override {
    std::memcpy(&candle, reinterpret_cast<void*>(p), sizeof candle);
    return Note("SetStyleCandle");
  }
  STDMETHOD(SetFitBarCnt)(LONG n) override {
    fitBars = n;
    return Note("SetFitBarCnt");
  }
  STDMETHOD(SetUseScrollExtMode)(LONG) override { return Note("SetUseScrollExtMode"); }

  // Counts exact matches of the call text. Tests clear calls first when they want to count only
  // what a later step did.
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

 private:
  HRESULT Note(const char* call) {
    calls.emplace_back(call);
    return S_OK;
  }
};

// A control whose chart a test may swap for the recording one.
template <class Base>
class Swappable : public Base {
 public:
  void UseChart(ITivATLChart* pChart) {
    if (m_pReal == nullptr) m_pReal = this->m_pChart;
    this->m_pChart = pChart;
  }
  ~Swappable() override {
    if (m_pReal != nullptr) this->m_pChart = m_pReal;
  }
  // This and the two accessors below open members of the control to the tests, which can't reach
  // them from outside the class.
  CString File() const { return this->GetConfigProfileName(); }
  const CString& PendingCode() const { return this->m_strPendingCode; }
  int ZoomInOut() { return this->IsZoomInOutViewWnd(); }

 private:
  ITivATLChart* m_pReal = nullptr;
};
using TestControl = Swappable<CTivChartControl>;
using TestControl2 = Swappable<CTivChartControl2>;

// Builds the full code as the chart gets it: the code padded to 31 characters, then the market
// padded to 9, 40 in all plus the closing zero. "cu2701" and "SHFE" give 6 letters, 25 spaces, 4
// letters and 5 spaces.
std::string Full(const char* code, const char* market) {
  char buf[41];
  std::snprintf(buf, sizeof buf, "%-31s%-9s", code, market);
  return buf;
}

// Gives each test both controls, a recording chart and a settings file name of its own. A test
// writes the file with WriteCfg, creates the control with Make and then reads what chart_ has
// recorded. The controls have no window until they are created.
class ChartControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and the test's name keep two test programs in the same folder from reading or
    // deleting each other's settings file.
    name_ = "ctltest_" + std::to_string(::getpid()) + "_" + test;
    fs::create_directories("SysFiles/User");
  }
  void TearDown() override {
    // Windows go while chart_ is still alive and still in the control's place. A control that was
    // never created, or that a test has destroyed already, has no window handle and is passed
    // over.
    for (CWnd* w : {static_cast<CWnd*>(&control_), static_cast<CWnd*>(&control2_)})
      if (::IsWindow(w->GetSafeHwnd())) w->DestroyWindow();
    // Removing a file that isn't there is no error, so tests without a settings file need nothing
    // special.
    fs::remove(CfgPath());
    // Handles the messages left in the queue by the destroyed windows, so they don't run into the
    // next test.
    platform::test::PumpMessages();
  }
  fs::path CfgPath() const { return fs::path("SysFiles") / "User" / (name_ + ".cfg"); }
  void WriteCfg(const std::string& text) {
    // Binary mode keeps the "\r\n" line ends as written. Opening replaces the old content, and the
    // stream closes on return, so the control can read the complete text at once.
    std::ofstream out(CfgPath(), std::ios::binary);
    out << text;
  }
  bool Make(const std::string& name, int flags, CRect rect = CRect(0, 0, 900, 400)) {
    // Create reports success with 1. The chart is swapped only afterwards, so chart_ records
    // nothing of what creation itself did with the control's own chart.
    if (control_.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, &hosttest::Screen(), 0, name.c_str(), flags) != 1)
      return false;
    control_.UseChart(&chart_);
    return true;
  }

  std::string name_;
  TestControl control_;
  TestControl2 control2_;
  ControlChart chart_;
};

}  // namespace chartcontroltest

using chartcontroltest::ChartControlTest;
using chartcontroltest::ControlChart;
using chartcontroltest::Full;

// An empty name leads to an empty file path, so the values checked here are the control's built-in
// defaults. They reach the chart through one symbol change, which sends the data record together
// with the canvas settings.
TEST_F(ChartControlTest, AControlWithoutANameUsesEveryDefault) {
  ASSERT_TRUE(Make("", 0));
  EXPECT_EQ(control_.File(), "");
  EXPECT_EQ(control_.GetToolBar(), nullptr);  // flags 0 make no toolbar
  EXPECT_EQ(control_.GetChartType(), 2);
  EXPECT_EQ(control_.IsMyItemUsage(), 0);
  EXPECT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_EQ(chart_.loads.size(), 1u);
  EXPECT_EQ(chart_.loads[0].first, Full("cu2701", "SHFE"));
  const CHART_INFO& info = chart_.loads[0].second;
  // The twelve values are compared as the raw first 48 bytes of the record. By the offsets in
  // kControlKeys, 100 at byte 0 is Count, 1 at byte 8 is PeriodKind, 300 at byte 12 is Period and
  // the 1 at byte 36 is SDateKind.
  const int32_t expected[12] = {100, 0, 1, 300, 0, 0, 0, 0, 0, 1, 0, 0};  // 5 minutes as 300 seconds
  EXPECT_EQ(std::memcmp(&info, expected, sizeof expected), 0);
  EXPECT_EQ(chart_.dsp.subTitleKind, 1);
  EXPECT_EQ(chart_.dsp.barSpace, 4.0);
  EXPECT_EQ(chart_.dsp.xAxisPeriod, 60);
  EXPECT_EQ(chart_.dsp.alwaysCrossLine, 1);
  EXPECT_EQ(chart_.bk.backColor, 0xFFFFFF);
  EXPECT_EQ(chart_.bk.gridType, 3);
  EXPECT_EQ(chart_.bk.backColorSystem, 0xFFFFFF);
  EXPECT_STREQ(chart_.font.faceName, "宋体");
  EXPECT_EQ(chart_.font.size, 12);
  EXPECT_EQ(control_.ZoomInOut(), 1);
  EXPECT_TRUE(chart_.indicators.empty());
}

namespace {
// One key of the settings file: its section, key, the value the file gives it, and the byte
// offset of its field in the record it fills (-1: a member of the control, not a record).
struct ControlKeyRow {
  const char* section;
  const char* key;
  int value;
  int offset;
};

// Every key of the Part, in the Part's order, each with a value of its own.
const ControlKeyRow kControlKeys[] = {
    {"ChartData", "Count", 321, 0},
    {"ChartData", "ChartKind", 2, 4},
    {"ChartData", "PeriodKind", 4, 8},
    {"ChartData", "Period", 7, 12},
    {"ChartData", "GapRevision", 11, 20},
    {"ChartData", "OnlyToday", 12, 24},
    {"ChartData", "SDATE", 20240102, 28},
    {"ChartData", "EDate", 20241231, 32},
    {"ChartData", "SDateKind", 13, 36},
    {"ChartData", "EDateKind", 14, 40},
    {"ForeGround", "SubCanvasTitleView", 101, 0},
    {"ForeGround", "ShowPointHL", 102, 4},
    {"ForeGround", "ShowPercentHL", 103, 8},
    {"ForeGround", "ShowClose", 104, 12},
    {"ForeGround", "ShowComparison", 105, 16},
    {"ForeGround", "ShowPerUpDown", 106, 20},
    {"ForeGround", "Space", 9, 24},  // a double
    {"ForeGround", "xAxisMargin", 108, 32},
    {"ForeGround", "SpaceAuto", 109, 36},
    {"ForeGround", "ShowPartition", 110, 40},
    {"ForeGround", "HScrollViewMode", 111, 44},
    {"ForeGround", "InverseYAxis", 112, 48},
    {"ForeGround", "YAxisTopMargin", 113, 52},
    {"ForeGround", "YAxisBottomMargin", 114, 56},
    {"ForeGround", "YAxisDSPType", 115, 60},
    {"ForeGround", "XAxisDSPType", 116, 64},
    {"ForeGround", "XDSPPeriod", 117, 68},
    {"ForeGround", "XAxisHide", 118, 72},
    {"ForeGround", "ShowDataTip", 119, 76},
    {"ForeGround", "ShowUpNDnLimit", 120, 80},
    {"ForeGround", "AlwayCrossLine", 121, 84},
    {"ForeGround", "ShowRefIndex", 122, 88},
    {"ForeGround", "DrawOrder", 123, 92},
    {"ForeGround", "FixBarCount", 77, -1},
    {"ForeGround", "ZoomInOutView", 0, -1},
    {"BackGround", "BKColor", 0x112233, 0},
    {"BackGround", "Type", 201, 4},
    {"BackGround", "Style", 202, 8},
    {"BackGround", "Color", 203, 12},
    {"BackGround", "ShowDayChangeLine", 204, 16},
    {"BackGround", "ShowPreCloseLine", 206, 24},
    {"BackGround", "ShowPreCloseLineColor", 207, 28},
    {"FontInfo", "Size", 301, 33},
    {"FontInfo", "Color", 302, 37},
    {"FontInfo", "Bold", 303, 41},
    {"FontInfo", "Italic", 304, 45},
    {"ChartStyle", "Weight", 401, 0},
    {"ChartStyle", "Up", 402, 4},
    {"ChartStyle", "Down", 403, 8},
    {"CandleChartStyle", "ChartKind", 501, 0},
    {"CandleChartStyle", "UpHLC", 502, 4},
    {"CandleChartStyle", "DownHLC", 503, 8},
    {"CandleChartStyle", "UpOHLC", 504, 12},
    {"CandleChartStyle", "DownOHLC", 505, 16},
    {"CandleChartStyle", "LineColor", 506, 20},
    {"CandleChartStyle", "PointColor", 507, 24},
    {"CandleChartStyle", "PointKind", 508, 28},
    {"CandleChartStyle", "UpCanTrend", 509, 32},
    {"CandleChartStyle", "DnCanTrend", 510, 36},
    {"CandleChartStyle", "SmCanTrend", 511, 40},
    {"CandleChartStyle", "FillPlus", 512, 44},
    {"CandleChartStyle", "FillMinus", 513, 48},
    {"CandleChartStyle", "ApplyVP", 514, 52},
    {"CandleChartStyle", "VP_Color", 515, 56},
    {"CandleChartStyle", "VP_Weight", 516, 60},
};

// Writes the table out as a settings file. A section header is added when the section differs from
// the previous row's, so the rows of one section must stay together in kControlKeys or its header
// would appear twice.
std::string ControlSettingsFile() {
  std::string text, section;
  for (const ControlKeyRow& row : kControlKeys) {
    if (section != row.section) {
      section = row.section;
      text += "[" + section + "]\r\n";
      // This key is text and so has no row in the table. The name has 43 characters, more than the
      // record keeps, to show where it is cut.
      if (section == "FontInfo") text += "Kind=Liberation Sans Narrow Condensed Extra Long\r\n";
    }
    // Values are written in decimal: the background colour 0x112233 stands in the file as 1122867.
    text += std::string(row.key) + "=" + std::to_string(row.value) + "\r\n";
  }
  // The count covers four sections, though only two of them end up as indicators. It bounds the
  // sections to look at, not the indicators added.
  text += "[Indicator]\r\nCount=4\r\n";
  text += "[Indicator_0]\r\nName=MA\r\nPos=0\r\n";
  text += "[Indicator_1]\r\nName=\r\nPos=1\r\n";  // an empty name is skipped
  text += "[Indicator_2]\r\nPos=2\r\n";            // so is a missing one
  text += "[Indicator_3]\r\nName=MACD\r\n";        // Pos defaults to -1
  return text;
}

// Reads four bytes at a byte offset. It copies rather than casts because the font record is
// packed: its numbers start at 33, 37, 41 and 45, which are not aligned for an int32_t.
int32_t ControlFieldAt(const void* record, int offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}
}  // namespace

// Reads the file back record by record and compares each field at its byte offset. A key that
// lands in a neighbour's field shows up, because the rows of one record carry values that differ
// from each other.
TEST_F(ChartControlTest, AFullSettingsFilePutsEachKeyInItsRecordInThePartsOrder) {
  WriteCfg(ControlSettingsFile());
  ASSERT_TRUE(Make(name_, 0));
  EXPECT_EQ(control_.File(), ".\\SysFiles\\User\\" + CString(name_.c_str()) + ".cfg");
  CHART_INFO info{};
  CANVAS_DSP_INFO dsp{};
  CANVAS_DSP_BKINFO bk{};
  CANVAS_DSP_FONT_INFO font{};
  CHART_STYLE style{};
  CHART_STYLE_CANDLE candle{};
  // The bar count has no field in the foreground record, so the control hands it back through this
  // reference.
  long fixBars = 0;
  ASSERT_EQ(control_.GetDefChartDataInfo(&info), 1);
  ASSERT_EQ(control_.GetDefCanvasForeGroundInfo(&dsp, fixBars), 1);
  ASSERT_EQ(control_.GetDefCanvasBackGroundInfo(&bk), 1);
  ASSERT_EQ(control_.GetDefCanvasFontInfo(&font), 1);
  ASSERT_EQ(control_.GetDefChartStyle(&style), 1);
  ASSERT_EQ(control_.GetDefCandleStyle(&candle), 1);
  const std::vector<std::pair<std::string, const void*>> records = {
      {"ChartData", &info}, {"ForeGround", &dsp}, {"BackGround", &bk}, {"FontInfo", &font}, {"ChartStyle", &style},
      {"CandleChartStyle", &candle}};
  std::string table;  // section, key, value, offset: the table of the record the file filled
  for (const ControlKeyRow& row : kControlKeys) {
    const void* record = nullptr;
    for (const auto& [section, p] : records)
      if (section == row.section) record = p;
    // These keys fill no record. FixBarCount and ZoomInOutView are checked by name further down.
    if (row.offset < 0) continue;
    // Space is a double. Reading four bytes at its offset would give the low half of 9.0, which is
    // 0 on a little-endian machine, so the value is taken from the field and converted.
    const int32_t got = std::string(row.key) == "Space" ? static_cast<int32_t>(dsp.barSpace) : ControlFieldAt(record, row.offset);
    table += std::string(row.section) + " " + row.key + " @" + std::to_string(row.offset) + " = " + std::to_string(got) + "\n";
    EXPECT_EQ(got, row.value) << row.section << " " << row.key;
  }
  std::printf("%s", table.c_str());
  // The fields without a key.
  EXPECT_EQ(info.revisedPrice, 0);
  EXPECT_EQ(info.marketKind, 0);
  EXPECT_EQ(dsp.realTimeOption, 0);
  EXPECT_EQ(dsp.dataTipOption, 0);
  EXPECT_EQ(dsp.closeOpt, 0);
  // The file gives backColor a new value, yet this one stays at its default: BKColor doesn't reach
  // it.
  EXPECT_EQ(bk.backColorSystem, 0xFFFFFF);
  EXPECT_EQ(bk.showRealTime, 0);
  // The face name is cut to 32 characters in a zero-filled field.
  EXPECT_EQ(std::string(font.faceName), std::string("Liberation Sans Narrow Condensed Extra Long").substr(0, 32));
  // The 32 characters kept are "Liberation Sans Narrow Condensed", and the byte after them must
  // still end the string. Size follows directly at offset 33.
  EXPECT_EQ(font.faceName[32], '\0');
  // FixBarCount goes to the control, ZoomInOutView is read on its own.
  EXPECT_EQ(fixBars, 77);
  EXPECT_EQ(control_.ZoomInOut(), 0);
  // The indicators: empty names are skipped, the others added in index order.
  ASSERT_EQ(control_.GetDefIndicatorCount(), 4);
  // Goes through all four indexes and calls SetIndicator for the two that have a name. Index 3 has
  // no Pos and arrives as -1.
  ASSERT_EQ(control_.SetDefIndicatorInfo(), 1);
  const std::vector<std::pair<std::string, LONG>> expected = {{"MA", 0}, {"MACD", -1}};
  EXPECT_EQ(chart_.indicators, expected);
}

// The indicator count names no more indicators than the file has sections for, and at
// most 100: a damaged count is read at once.
TEST_F(ChartControlTest, TheIndicatorCountIsBoundedByTheSectionsThere) {
  // Makes n indicator sections numbered from 0 without a gap, each complete, so that only the
  // Count line decides between the cases.
  auto sections = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "[Indicator_" + std::to_string(i) + "]\r\nName=MA\r\nPos=0\r\n";
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    int count;
  } const cases[] = {
      {"a count far past its sections", "[Indicator]\r\nCount=2000000000\r\n" + sections(2), 2},
      {"a count below its sections", "[Indicator]\r\nCount=1\r\n" + sections(3), 1},
      {"a negative count", "[Indicator]\r\nCount=-7\r\n" + sections(3), 0},
      {"no indicator sections", "[Indicator]\r\nCount=5\r\n[ChartData]\r\nCount=100\r\n", 0},
      {"more sections than the maximum", "[Indicator]\r\nCount=500\r\n" + sections(120), 100},
  };
  // The control is created before any file exists, and each case then rewrites the file under it.
  // The expected counts can come out only if the file is read again at each call.
  ASSERT_TRUE(Make(name_, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCfg(c.text);
    // The result is the smallest of the count, the sections present and 100: 2000000000 with 2
    // sections gives 2, and 500 with 120 sections gives 100. A negative count gives 0.
    EXPECT_EQ(control_.GetDefIndicatorCount(), c.count);
  }
  // The same bound must hold where the indicators are added: with two sections the chart gets two
  // calls, not two thousand million attempts.
  WriteCfg("[Indicator]\r\nCount=2000000000\r\n" + sections(2));
  chart_.indicators.clear();
  ASSERT_EQ(control_.SetDefIndicatorInfo(), 1);
  EXPECT_EQ(chart_.indicators.size(), 2u);
}

// A named control whose file is missing or damaged reads what the file still has and the
// defaults for the rest.
TEST_F(ChartControlTest, AMissingOrDamagedSettingsFileGivesTheDefaultsForWhatItLacks) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    // The values expected from the getters. In the cases below, 1193046 is 0x123456. Text that is
    // no number, such as "red" or "no", reads as 0, while an empty value like "Type=" gives the
    // default 3. A last line without a line end still counts.
    int backColor, gridType, fontSize, zoom;
  } const cases[] = {
      {"no file", nullptr, 0xFFFFFF, 3, 12, 1},
      {"an empty file", "", 0xFFFFFF, 3, 12, 1},
      {"cut inside a value", "[BackGround]\r\nBKColor=1193046\r\nType=7\r\n[FontInfo]\r\nSize=1", 0x123456, 7, 1, 1},
      {"cut inside a section name", "[BackGround]\r\nType=8\r\n[ForeGr", 0xFFFFFF, 8, 12, 1},
      {"values that are no numbers", "[BackGround]\r\nBKColor=red\r\nType=\r\n[ForeGround]\r\nZoomInOutView=no\r\n",
       0, 3, 12, 0},
      {"bytes that are no text", "\x01\xff\xfe[\x02\r\n=\x80\x81\r\n[[]]\r\n", 0xFFFFFF, 3, 12, 1},
  };
  ASSERT_TRUE(Make(name_, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a file, so the first one really has none and nothing of the case
    // before remains.
    fs::remove(CfgPath());
    if (c.text != nullptr) WriteCfg(c.text);
    CANVAS_DSP_BKINFO bk{};
    CANVAS_DSP_FONT_INFO font{};
    ASSERT_EQ(control_.GetDefCanvasBackGroundInfo(&bk), 1);
    ASSERT_EQ(control_.GetDefCanvasFontInfo(&font), 1);
    EXPECT_EQ(bk.backColor, c.backColor);
    EXPECT_EQ(bk.gridType, c.gridType);
    EXPECT_EQ(font.size, c.fontSize);
    EXPECT_STREQ(font.faceName, "宋体");
    EXPECT_EQ(control_.ZoomInOut(), c.zoom);
    EXPECT_EQ(control_.GetDefIndicatorCount(), 0);
  }
}

// Section names past what one read holds: the indicators before them still count.
TEST_F(ChartControlTest, SectionNamesPastTheReadBufferCostNothing) {
  // The three indicator sections stand before the padding on purpose. The 2000 padding names have
  // 49 to 52 characters each, about 103,000 together, so a list of section names cut at the
  // buffer's end still begins with the indicators.
  std::string text = "[Indicator]\r\nCount=3\r\n";
  for (int i = 0; i < 3; ++i) text += "[Indicator_" + std::to_string(i) + "]\r\nName=MA\r\n";
  for (int i = 0; i < 2000; ++i) text += "[Padding_" + std::string(40, 'p') + std::to_string(i) + "]\r\n";
  WriteCfg(text);
  ASSERT_TRUE(Make(name_, 0));
  EXPECT_EQ(control_.GetDefIndicatorCount(), 3);
}

// The styles and the fixed bar count aren't sent with the symbol. They wait for the data reply of
// kind 1 and state 0, the second of the three notifications here.
TEST_F(ChartControlTest, TheFixedBarCountAndTheStylesFollowADataReply) {
  WriteCfg(ControlSettingsFile());
  ASSERT_TRUE(Make(name_, 0));
  ASSERT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);  // reads the foreground again
  EXPECT_EQ(control_.GetFixedBarCount(), 77);
  ASSERT_EQ(chart_.loads.size(), 1u);
  EXPECT_EQ(chart_.loads[0].second.periodKind, 4);  // the file's day period, not multiplied
  EXPECT_EQ(chart_.loads[0].second.period, 7);
  // The first argument is the kind of the reply and the second its state. The return value is 1
  // even when nothing is applied, so the recorded calls tell the difference.
  EXPECT_EQ(control_.ChartDataRcvNotify(1, 1), 1);  // state 1: nothing
  EXPECT_EQ(chart_.Count("SetStyle"), 0);
  EXPECT_EQ(control_.ChartDataRcvNotify(1, 0), 1);
  EXPECT_EQ(chart_.style.style2, 402);
  EXPECT_EQ(chart_.candle.volumeByPriceWeight, 516);
  EXPECT_EQ(chart_.fitBars, 77);
  // The reply before this one has already recorded a SetStyle, so the list must be emptied for the
  // next count to mean anything.
  chart_.calls.clear();
  EXPECT_EQ(control_.ChartDataRcvNotify(0, 0), 1);  // kind 0: no styles
  EXPECT_EQ(chart_.Count("SetStyle"), 0);
}

// The control holds one pending symbol, not a queue: the second change overwrites the first. The
// data notification delivers it once the chart no longer waits, and clears it.
TEST_F(ChartControlTest, TwoSymbolChangesWhileTheChartWaitsApplyOnlyTheSecondOnceAfterTheReply) {
  ASSERT_TRUE(Make(name_, 0));
  chart_.waitMode = 1;
  EXPECT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  EXPECT_EQ(control_.TargetCodeChanged("600000", ""), 1);
  EXPECT_TRUE(chart_.loads.empty());
  EXPECT_EQ(control_.PendingCode(), "600000");
  // A reply that comes while the chart still waits returns 0 and leaves the pending symbol in
  // place for a later one.
  EXPECT_EQ(control_.ChartDataRcvNotify(1, 0), 0);  // still waiting
  EXPECT_TRUE(chart_.loads.empty());
  chart_.waitMode = 0;
  EXPECT_EQ(control_.ChartDataRcvNotify(1, 0), 1);
  ASSERT_EQ(chart_.loads.size(), 1u);
  EXPECT_EQ(chart_.loads[0].first, Full("600000", ""));  // an empty market is nine spaces
  EXPECT_EQ(control_.PendingCode(), "");
  // A further reply finds nothing pending, so the number of loads stays at 1.
  EXPECT_EQ(control_.ChartDataRcvNotify(1, 0), 1);
  EXPECT_EQ(chart_.loads.size(), 1u);
}

// When the chart's main symbol matches the new one, the control sends only the data record with
// SetDataInfo and spares the full load. The chart must report at least one stock here for its main
// code to count.
TEST_F(ChartControlTest, TheSymbolTheChartShowsChangesOnlyTheDataSetting) {
  ASSERT_TRUE(Make(name_, 0));
  chart_.stockCount = 1;
  chart_.mainCode = Full("CU2701", "shfe").c_str();  // without regard to case
  EXPECT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  EXPECT_TRUE(chart_.loads.empty());
  ASSERT_EQ(chart_.dataInfos.size(), 1u);
  EXPECT_EQ(chart_.dataInfos[0].period, 300);
  // Another symbol loads.
  EXPECT_EQ(control_.TargetCodeChanged("al2701", "SHFE"), 1);
  EXPECT_EQ(chart_.loads.size(), 1u);
}

TEST_F(ChartControlTest, AnEmptyCodeDeletesTheCanvasAndWithoutAChartNothingHappens) {
  ASSERT_TRUE(Make(name_, 0));
  // An empty code clears the chart even though a market is given, and counts as handled with 1.
  EXPECT_EQ(control_.TargetCodeChanged("", "SHFE"), 1);
  EXPECT_EQ(chart_.Count("DeleteCanvas"), 1);
  EXPECT_TRUE(chart_.loads.empty());
  // With no chart the control must return 0 or null instead of calling through the pointer. The
  // real chart stays remembered by UseChart and returns at the end.
  control_.UseChart(nullptr);
  EXPECT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 0);
  EXPECT_EQ(control_.SetDefChartDataInfo(), 0);
  EXPECT_EQ(control_.GetCurrentCodeTable(), nullptr);
  control_.UseChart(&chart_);
}

// The file asks for the day period, the user then picks 10 minutes, and the next symbol must load
// with the user's choice. The test plays both sides: it works the toolbar and then sets what the
// chart reports.
TEST_F(ChartControlTest, APeriodPickedOnTheToolbarSurvivesALaterSymbolChange) {
  WriteCfg("[ChartData]\r\nPeriodKind=4\r\nPeriod=1\r\n");
  ASSERT_TRUE(Make(name_, CTivChartControl2::kFixedToolBarFlags));
  auto* bar = dynamic_cast<CTivChartControlToolBar*>(control_.GetToolBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(::IsWindow(bar->GetSafeHwnd()));
  EXPECT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_EQ(chart_.loads.size(), 1u);
  EXPECT_EQ(chart_.loads[0].second.periodKind, 4);
  EXPECT_EQ(chart_.loads[0].second.period, 1);
  // The day chart loaded: the idle update presses the day button.
  chart_.stockCount = 1;
  chart_.periodKind = 4;
  chart_.period = 0;
  // Sent by hand, since no message loop goes idle in the test. The toolbar's buttons take their
  // marks from the chart's reported period during this message.
  control_.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  auto* day = dynamic_cast<CXTRollOverButton*>(bar->GetDlgItem(kChartCmdDay));
  ASSERT_NE(day, nullptr);
  EXPECT_TRUE(day->GetNewCheck());
  // The user picks 10 minutes on the toolbar: the combo's choice reaches the chart through
  // the host, the chart shows 600 seconds, and the idle update moves the mark to the minute
  // button.
  auto* combo = dynamic_cast<CComboBox*>(bar->GetDlgItem(kChartCmdMinutePeriod));
  ASSERT_NE(combo, nullptr);
  // The search with -1 starts at the first entry. A missing "10" gives a negative index, which the
  // next check catches before it would clear the selection.
  const int ten = combo->FindStringExact(-1, "10");
  ASSERT_GE(ten, 0);
  // Selecting from code sends no CBN_SELCHANGE to the parent, so the command a user's pick would
  // cause is sent separately below.
  combo->SetCurSel(ten);
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kChartCmdMinutePeriod, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
  ASSERT_FALSE(chart_.calls.empty());
  // The toolbar's command speaks in minutes, here 10, while the chart reports and loads minute
  // periods in seconds: 10 times 60 is 600.
  EXPECT_EQ(chart_.calls.back(), "DirectChangePeriod 1 10");
  chart_.periodKind = 1;
  chart_.period = 600;
  control_.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  auto* minute = dynamic_cast<CXTRollOverButton*>(bar->GetDlgItem(kChartCmdMinute));
  ASSERT_NE(minute, nullptr);
  EXPECT_TRUE(minute->GetNewCheck());
  EXPECT_FALSE(day->GetNewCheck());
  chart_.stockCount = 0;
  EXPECT_EQ(control_.TargetCodeChanged("al2701", "SHFE"), 1);
  ASSERT_EQ(chart_.loads.size(), 2u);
  // The file still says kind 4 and period 1, so these values can't have come from it.
  EXPECT_EQ(chart_.loads[1].second.periodKind, 1);
  EXPECT_EQ(chart_.loads[1].second.period, 600);
  int kind = -1, period = -1;
  EXPECT_EQ(control_.GetLastPeriodInfo(kind, period), 1);
  EXPECT_EQ(kind, 1);
  // The last period is given back in toolbar units, so the 600 seconds of the load are 10 here.
  EXPECT_EQ(period, 10);
  EXPECT_EQ(control_.SetLastPeriodInfo(3, 1), 1);  // marked on the toolbar too
  auto* week = dynamic_cast<CXTRollOverButton*>(bar->GetDlgItem(kChartCmdWeek));
  ASSERT_NE(week, nullptr);
  EXPECT_TRUE(week->GetNewCheck());
}

// The other direction: the period comes from the file, not from the user, and the toolbar has to
// catch up. It keeps its first choice of 5 until an idle update after the load.
TEST_F(ChartControlTest, TheToolbarShowsThePeriodTheChartLoaded) {
  WriteCfg("[ChartData]\r\nPeriodKind=1\r\nPeriod=15\r\n");
  ASSERT_TRUE(Make(name_, CTivChartControl2::kFixedToolBarFlags));
  auto* bar = dynamic_cast<CTivChartControlToolBar*>(control_.GetToolBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetMinPeriod(), 5) << "the combo's first choice";
  EXPECT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_EQ(chart_.loads.size(), 1u);
  // The file's 15 minutes go to the chart as 15 times 60 seconds. The idle update must divide
  // again to show 15.
  EXPECT_EQ(chart_.loads[0].second.period, 900);
  // The chart has its bars and reports 900 seconds: the idle update shows 15 on the toolbar.
  chart_.stockCount = 1;
  chart_.periodKind = 1;
  chart_.period = 900;
  control_.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_EQ(bar->GetMinPeriod(), 15);
  int kind = -1, period = -1;
  EXPECT_EQ(control_.GetLastPeriodInfo(kind, period), 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(period, 15);
  // 1091, the screen-settings button, is taken and does nothing.
  const size_t calls = chart_.calls.size();
  EXPECT_EQ(control_.SendMessage(WM_COMMAND, kChartCmdScreenSettings, 0), 1) << "taken";
  EXPECT_EQ(chart_.calls.size(), calls);
}

TEST_F(ChartControlTest, WithoutAToolbarTheLastPeriodIsOnlyRemembered) {
  ASSERT_TRUE(Make(name_, 0));
  // The 42s show that a failed query leaves both arguments untouched. Zeros would look like a real
  // answer, as kind 0 is a period kind of its own.
  int kind = 42, period = 42;
  EXPECT_EQ(control_.GetLastPeriodInfo(kind, period), 0);
  EXPECT_EQ(kind, 42);
  EXPECT_EQ(control_.SetLastPeriodInfo(0, 30), 1);
  EXPECT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_EQ(chart_.loads.size(), 1u);
  EXPECT_EQ(chart_.loads[0].second.periodKind, 0);  // the remembered tick period
  // For kind 0 the number goes through as it is. Only the minute kind is turned into seconds, so
  // 30 stays 30.
  EXPECT_EQ(chart_.loads[0].second.period, 30);
  EXPECT_EQ(control_.GetJongCodeInputWnd(), nullptr);
}

TEST_F(ChartControlTest, WithMouseActivationZeroAClickNeitherActivatesNorReachesTheControl) {
  // The control in a window of its own, another window active.
  CWnd top;
  // A popup of its own rather than the shared test screen, so that its activation can be watched
  // on its own. The control is created in it directly because Make always uses the shared screen.
  ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "control screen", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                           CRect(100, 100, 700, 500), nullptr, 0));
  ASSERT_EQ(control_.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 600, 400), &top, 0, name_.c_str(), 0), 1);
  control_.UseChart(&chart_);
  // First the plain answer, with mouse activation as it is after creation. It shows that the
  // change below comes from SetNoMouseActive(0), whose 0 means that a click doesn't activate.
  EXPECT_EQ(control_.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top.GetSafeHwnd()),
                                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATE);
  control_.SetNoMouseActive(0);
  EXPECT_EQ(control_.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top.GetSafeHwnd()),
                                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  // A real click: the window under the point is the chart's own; its button-down is counted.
  CWnd other;
  // This window takes the activation away. It lies at 0 to 80 by 600 to 680, clear of the other
  // window and of the click point.
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, CRect(0, 600, 80, 680), nullptr, 0));
  other.SetActiveWindow();
  platform::test::PumpMessages();
  ASSERT_NE(::GetActiveWindow(), top.GetSafeHwnd());
  // In screen coordinates. The popup starts at (100, 100), so this is (200, 200) inside it, well
  // within the control's 600 by 400.
  const CPoint at(300, 300);
  HWND under = ::WindowFromPoint(at);
  ASSERT_TRUE(under == control_.GetSafeHwnd() || ::IsChild(control_.GetSafeHwnd(), under));
  // Both are static because a window procedure is a plain function pointer: the lambda can't
  // capture, so it can reach only static variables. The count is reset for a repeated run in the
  // same process.
  static int downs = 0;
  static WNDPROC previous = nullptr;
  downs = 0;
  // Puts a counting procedure before the window's own and passes each message on. The old
  // procedure must be put back before the windows are destroyed.
  previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
      under, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) ++downs;  // the second click can be a double
        return ::CallWindowProc(previous, h, m, w, l);
      })));
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
  platform::test::PumpMessages();
  EXPECT_NE(::GetActiveWindow(), top.GetSafeHwnd());
  // The click was eaten on its way: the other window stays active and no button-down reached the
  // window under the point.
  EXPECT_EQ(downs, 0);
  // With activation 1 the same click activates and arrives.
  control_.SetNoMouseActive(1);
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
  platform::test::PumpMessages();
  EXPECT_EQ(::GetActiveWindow(), top.GetSafeHwnd());
  EXPECT_EQ(downs, 1);
  ::SetWindowLongPtr(under, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  // These windows go here and not in TearDown, because top is the control's parent and ends with
  // this function.
  control_.DestroyWindow();
  top.DestroyWindow();
  other.DestroyWindow();
}

TEST_F(ChartControlTest, ANameThatWouldLeaveTheUserFolderReadsNoFile) {
  // A file one folder up, where "..\<name>" would find it.
  const fs::path outside = fs::path("SysFiles") / (name_ + ".cfg");
  {
    // The inner block closes the file, so its text is on disk before the control could read it.
    std::ofstream out(outside, std::ios::binary);
    out << "[ChartData]\r\nCount=7\r\n";
  }
  // Parent steps with either slash, a step hidden behind a folder, a drive letter, two dots inside
  // a name and a plain subfolder all give an empty path, which means that no file is read.
  for (const std::string& bad : std::vector<std::string>{"..\\" + name_, "../" + name_, "x/../../" + name_, "C:" + name_, "a..b", "sub\\x"}) {
    EXPECT_EQ(CTivChartControl::ConfigProfileName(bad.c_str()), "") << bad;
  }
  ASSERT_TRUE(Make("..\\" + name_, 0));
  EXPECT_EQ(control_.TargetCodeChanged("cu2701", "SHFE"), 1);
  ASSERT_EQ(chart_.loads.size(), 1u);
  // With Count=7 in the file outside, a 7 here would show that the name was followed out of the
  // folder.
  EXPECT_EQ(chart_.loads[0].second.barCount, 100);  // the default, not the outside file's 7
  fs::remove(outside);
}

// The flags passed to Create are 0, yet the toolbar exists and carries 2028: this control uses its
// own fixed flags and not the caller's.
TEST_F(ChartControlTest, TheSecondControlHasItsFixedToolbar) {
  ASSERT_EQ(control2_.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 400), &hosttest::Screen(), 0,
                             name_.c_str(), 0),
            1);
  auto* bar = dynamic_cast<CTivChartControlToolBar*>(control2_.GetToolBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(::IsWindow(bar->GetSafeHwnd()));
  EXPECT_EQ(bar->GetFlagsA(), 2028);
  EXPECT_EQ(bar->GetJongCodeInputWnd(), nullptr);  // no symbol selector among the 2028 controls
  EXPECT_TRUE(bar->IsKindOf(RUNTIME_CLASS(CTivChartControlToolBar)));
  EXPECT_TRUE(control2_.IsKindOf(RUNTIME_CLASS(CTivChartControl)));
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  // Draws the screen and its children now instead of at the next paint message, so the picture
  // shows the finished toolbar.
  hosttest::Screen().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(control2_.GetSafeHwnd(), (dir / "chartcontrol2_toolbar.png").string()));
}

// ---- The chart script screen ----

TEST(PlotwindowsScript, TheScreenArgumentGivesNameAndFlags) {
  CString name;
  // Starts at -1 so that the 0 expected next must have been written by the call.
  int flags = -1;
  CPlotwindowsScript::SplitScreenArgument("chart1|0", name, flags);
  EXPECT_EQ(name, "chart1");
  EXPECT_EQ(flags, 0);
  CPlotwindowsScript::SplitScreenArgument("chart1", name, flags);
  EXPECT_EQ(name, "chart1");
  EXPECT_EQ(flags, 0);
  CPlotwindowsScript::SplitScreenArgument("chart1|2028", name, flags);
  EXPECT_EQ(flags, 2028);
  // The flags hold 2028 from the call before, so this also shows that text without a number resets
  // them to 0. An empty name before the bar is accepted.
  CPlotwindowsScript::SplitScreenArgument("|abc", name, flags);
  EXPECT_EQ(name, "");
  EXPECT_EQ(flags, 0);
}

namespace {
// The screen of a screen argument, through the library's entry.
CPlotwindowsScript* MakeControlScript(CWnd& parent, const char* argument) {
  // The rectangle is only 1 by 1; the size that counts is the last argument, as the control's 800
  // by 420 shows below. The result is null if the entry returns no script screen, and callers
  // check for that.
  _IFDLLScreen* screen = CreateDLLScreen(&parent, CRect(0, 0, 1, 1), nullptr, argument, CSize(800, 420));
  return dynamic_cast<CPlotwindowsScript*>(screen);
}
}  // namespace

TEST(PlotwindowsScript, ScreensMakeTheirControlByTheArgument) {
  hosttest::StartProgram();
  CWnd& parent = hosttest::Screen();
  CPlotwindowsScript* script = MakeControlScript(parent, "scripttest|0");
  ASSERT_NE(script, nullptr);
  CString cls;
  ::GetClassName(script->GetSafeHwnd(), cls.GetBuffer(64), 64);
  cls.ReleaseBuffer();
  EXPECT_EQ(cls, "CPlotwindowsScript");
  CTivChartControl* control = script->GetChartControl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetControlName(), "scripttest");
  EXPECT_EQ(control->GetToolBarFlags(), 0);
  EXPECT_EQ(control->GetToolBar(), nullptr);
  CRect rc;
  control->GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 800);
  EXPECT_EQ(rc.Height(), 420);
  // The control must follow the screen's new size by the time the call returns. No messages are
  // pumped before it is measured.
  script->MoveWindow(0, 0, 600, 300);
  control->GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 600);
  EXPECT_EQ(rc.Height(), 300);
  script->DestroyWindow();  // deletes itself and its control

  // The old pointer is dead after DestroyWindow, so the variable takes a new screen. An argument
  // without a bar means flags 0.
  script = MakeControlScript(parent, "scripttest");
  ASSERT_NE(script, nullptr);
  ASSERT_NE(script->GetChartControl(), nullptr);
  EXPECT_EQ(script->GetChartControl()->GetToolBarFlags(), 0);
  script->DestroyWindow();

  script = MakeControlScript(parent, "scripttest|2028");
  ASSERT_NE(script, nullptr);
  ASSERT_NE(script->GetChartControl()->GetToolBar(), nullptr);
  EXPECT_TRUE(::IsWindow(script->GetChartControl()->GetToolBar()->GetSafeHwnd()));
  script->DestroyWindow();
  platform::test::PumpMessages();
}

namespace {
// Stands in for the script's control and notes the split symbol. It doesn't call the base, so it
// needs neither a window nor a chart.
class ScriptCodeControl : public CTivChartControl {
 public:
  std::vector<std::pair<std::string, std::string>> seen;
  int TargetCodeChanged(const char* code, const char* market) override {
    // Both texts are copied into strings, since the pointers may lead into a buffer that ends with
    // the caller.
    seen.emplace_back(code, market);
    return 1;
  }
};
}  // namespace

TEST(PlotwindowsScript, TheFormsSymbolIsNineCharactersOfExchangeThenTheCode) {
  hosttest::StartProgram();
  CPlotwindowsScript* script = MakeControlScript(hosttest::Screen(), "scripttest|0");
  ASSERT_NE(script, nullptr);
  // The script's own control stays; a recording one takes its place for the calls.
  struct Peek : CPlotwindowsScript {
    // Opens the script's control pointer to the test through a derived type. It returns a
    // reference, so the test can replace the pointer and not just read it.
    static CTivChartControl*& Control(CPlotwindowsScript* s) { return static_cast<Peek*>(s)->m_pControl; }
  };
  // Kept to be put back before the script is destroyed. The script deletes its control, and the
  // recording one lives on the stack.
  CTivChartControl* own = Peek::Control(script);
  ScriptCodeControl recording;
  Peek::Control(script) = &recording;
  EXPECT_EQ(script->OnDLLScrnChangeCode(nullptr), 0);
  EXPECT_TRUE(recording.seen.empty());
  // The exchange comes first here, the reverse of the order in Full. Nine spaces make an empty
  // market, and the spaces behind 600000 are trimmed.
  char text1[] = "         600000   ";
  EXPECT_EQ(script->OnDLLScrnChangeCode(text1), 0);
  // The exchange is "SHFE" and five spaces. The code ends at its padding, and the words far behind
  // it must not become part of the symbol.
  char text2[] = "SHFE     cu2701                           and more past forty";
  EXPECT_EQ(script->OnDLLScrnChangeCode(text2), 0);
  ASSERT_EQ(recording.seen.size(), 2u);
  EXPECT_EQ(recording.seen[0], std::make_pair(std::string("600000"), std::string("")));
  EXPECT_EQ(recording.seen[1], std::make_pair(std::string("cu2701"), std::string("SHFE")));
  Peek::Control(script) = own;
  script->DestroyWindow();
  platform::test::PumpMessages();
}

// ---- The library entry without the language resources ----

// Another process, started in a folder without termres: the library found no resources when
// it was mapped, and its entry refuses the attach (which makes the loader's LoadLibrary fail).
TEST(PlotwindowsLoadChild, DISABLED_WithoutResources) {
  bool child = false;
  for (const std::string& arg : platform::CommandLineArguments()) child = child || arg == "without-resources";
  // The disabled prefix keeps this test out of normal runs. The argument is checked as well,
  // because a run with all disabled tests would start it beside the resources, where its checks
  // don't hold.
  if (!child) GTEST_SKIP() << "runs only as another process of the library entry's test";
  EXPECT_FALSE(fs::exists("termres.dll") || fs::exists("libtermres.so") || fs::exists("termres.res"));
  EXPECT_FALSE(IsPlotwindowsReady());
  using EntryFn = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
  // The library is in the process already, so its entry is looked up by name and called by hand
  // with an attach. That shows the refusal without having the loader fail.
  auto entry = reinterpret_cast<EntryFn>(::GetProcAddress(::GetModuleHandle("plotwindows"), "DllMain"));
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry(nullptr, DLL_PROCESS_ATTACH, nullptr));
  EXPECT_FALSE(IsPlotwindowsReady());
}

TEST(PlotwindowsLibrary, RefusesToLoadWithoutTheLanguageResources) {
  hosttest::StartProgram();
  EXPECT_TRUE(IsPlotwindowsReady()) << "here, beside termres, it loaded";
  // The program's own full path, read from the link that Linux keeps for it. A relative path would
  // no longer lead to it after the change of folder below.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path dir = fs::temp_directory_path() / ("plotwindows_nores_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string out = (dir / "out.txt").string();
  // The new folder has no termres, and the child looks there because it is its working folder.
  // Both output streams go into one file, so the library's message and the test report can be
  // searched together.
  const std::string command = "cd '" + dir.string() + "' && '" + self.string() +
                              "' --gtest_also_run_disabled_tests --gtest_filter=PlotwindowsLoadChild.DISABLED_WithoutResources without-resources > '" + out +
                              "' 2>&1";
  // The call waits for the child, so its output is complete when the file is read. Zero means that
  // the shell ran it and it ended without a failed test.
  const int rc = std::system(command.c_str());
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("plotwindows: the terminal's language resource library is missing"), std::string::npos) << text;
  // A skipped test would also end with 0 but isn't counted as passed. This line shows that the
  // argument arrived and the checks in the child really ran.
  EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
  fs::remove_all(dir);
}
