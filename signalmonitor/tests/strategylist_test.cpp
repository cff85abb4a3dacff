// The strategy list: its cells by setting, sorting by the header buttons, deleting rows,
// the clicks that reach the chart, the ready-signal pop-up and the spreadsheet range.
#include "monitor_fixture.h"

#include "platform/afxdisp.h"
#include "platform/detail/process.h"
#include "platform/detail/text.h"

namespace {

using namespace monitortest;

// A property or method of an automation object by name; arguments in order.
VARIANT Call(IDispatch* object, const char16_t* name, std::vector<VARIANT> args = {}) {
  // The result stays VT_EMPTY if the object is null, the name is unknown or the call yields
  // nothing, so callers test vt before going on.
  VARIANT result;
  VariantInit(&result);
  if (object == nullptr) return result;
  DISPID id = 0;
  LPOLESTR member = const_cast<LPOLESTR>(name);
  if (FAILED(object->GetIDsOfNames(IID_NULL, &member, 1, 0, &id))) return result;
  // Automation expects the arguments last to first.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // Passing both flags lets one helper read properties such as Value and call methods such as
  // Open.
  object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  // reversed holds bitwise copies of the same variants, so clearing args releases each string or
  // object once.
  for (VARIANT& arg : args) VariantClear(&arg);
  return result;
}

VARIANT Text16(const std::string& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // The new string belongs to the variant; ReadSheet passes it to Call, which clears it after the
  // call.
  v.bstrVal = SysAllocString(platform::AcpToUtf16(text).c_str());
  return v;
}

// The cells of a range of a workbook file's first sheet, rows of texts.
std::vector<std::vector<std::string>> ReadSheet(const std::string& file, const std::string& address) {
  std::vector<std::vector<std::string>> rows;
  COleDispatchDriver app;
  // If the application cannot be started the result is empty, and the caller's check of the row
  // count fails.
  if (!app.CreateDispatch("Excel.Application")) return rows;
  VARIANT books = Call(app.m_lpDispatch, u"Workbooks");
  VARIANT book = Call(books.pdispVal, u"Open", {Text16(file)});
  VARIANT one;
  VariantInit(&one);
  one.vt = VT_I4;
  one.lVal = 1;
  // Each step runs only if the one before gave an object; otherwise an empty variant is passed
  // along and no rows come out.
  VARIANT sheets = book.vt == VT_DISPATCH ? Call(book.pdispVal, u"Worksheets") : VARIANT{};
  VARIANT sheet = sheets.vt == VT_DISPATCH ? Call(sheets.pdispVal, u"Item", {one}) : VARIANT{};
  VARIANT range = sheet.vt == VT_DISPATCH ? Call(sheet.pdispVal, u"Range", {Text16(address)}) : VARIANT{};
  VARIANT values = range.vt == VT_DISPATCH ? Call(range.pdispVal, u"Value") : VARIANT{};
  // Value of a range of several cells is a two-dimensional array of variants. A single cell gives
  // a plain value, which yields no rows here.
  if (values.vt == (VT_ARRAY | VT_VARIANT)) {
    LONG r0 = 0, r1 = 0, c0 = 0, c1 = 0;
    // Dimension 1 is the rows and 2 the columns. The bounds are asked for rather than assumed to
    // start at zero.
    SafeArrayGetLBound(values.parray, 1, &r0);
    SafeArrayGetUBound(values.parray, 1, &r1);
    SafeArrayGetLBound(values.parray, 2, &c0);
    SafeArrayGetUBound(values.parray, 2, &c1);
    for (LONG r = r0; r <= r1; ++r) {
      rows.emplace_back();
      for (LONG c = c0; c <= c1; ++c) {
        LONG at[2] = {r, c};
        VARIANT e, text;
        VariantInit(&e);
        VariantInit(&text);
        SafeArrayGetElement(values.parray, at, &e);
        std::string cell;
        // Cells hold texts or numbers; both become text here, so a number -2 reads as "-2", and an
        // empty cell gives an empty string.
        if (e.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&text, &e, 0, VT_BSTR)))
          cell = platform::Utf16ToAcp(std::u16string(text.bstrVal, SysStringLen(text.bstrVal)));
        rows.back().push_back(cell);
        VariantClear(&text);
        VariantClear(&e);
      }
    }
  }
  for (VARIANT* v : {&values, &range, &sheet, &sheets, &book, &books}) VariantClear(v);
  return rows;
}

// The manager is made before the screen, since a screen opened without one has no strategy array.
// Tests then add strategies through the manager and watch the grid follow.
class StrategyListTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    MakeManager();
    screen_ = OpenMonitor();
    ASSERT_NE(nullptr, screen_);
  }
  CSystemKindGrid& Grid() { return screen_->GetInfoPane()->m_StrategyGrid; }
  // Adds strategies of the given names and positions through the manager.
  void Add(std::vector<std::pair<const char*, int>> rows) {
    for (auto& [name, position] : rows) {
      // Handles count up from 0x2000, so strategies stay distinct and the click test can predict
      // the first. The entries stay in strategies_ until the test ends because the manager
      // receives their address.
      auto s = std::make_unique<Strategy>(&chart_, reinterpret_cast<HWND>(0x2000 + strategies_.size()), name,
                                          "demo01", position);
      man_->SetSystemApplyInfo(&s->info);
      strategies_.push_back(std::move(s));
    }
  }
  CSystemMonitor* screen_ = nullptr;
  std::vector<std::unique_ptr<Strategy>> strategies_;
};

TEST_F(StrategyListTest, SettingsWithoutABlockShowDashesAndWithOneTheirValues) {
  Strategy plain(&chart_, reinterpret_cast<HWND>(0x3001), "plain", "", 0);
  Strategy set(&chart_, reinterpret_cast<HWND>(0x3002), "set", "demo01", 2, 1);
  // Gives this strategy a settings block; plain has none, so its columns 12 to 16 show dashes.
  set.WithBlock();
  set.block.Setting.DelayEntry = 1;
  // Follows through to the row below: 5 delay seconds appear as "5秒" in column 12, 10 first
  // seconds as "10秒" in column 13, and price kind 13 as "优先报价2" in column 14.
  set.block.Setting.DelaySeconds = 5;
  set.block.Setting.FirstModify = 1;
  set.block.Setting.FirstSeconds = 10;
  set.block.Setting.FirstPriceKind = 13;
  // Entry price 9 and exit price 22 become the texts of columns 10 and 11.
  set.info.EnterPrice = 9;
  set.info.ExitPrice = 22;
  man_->SetSystemApplyInfo(&plain.info);
  man_->SetSystemApplyInfo(&set.info);
  ASSERT_EQ(2, Grid().GetNumberRows());
  for (int col = 12; col <= 16; ++col) EXPECT_EQ("-", Cell(Grid(), col, 0)) << col;
  EXPECT_EQ("-", Cell(Grid(), 3, 0));
  EXPECT_EQ("无头寸", Cell(Grid(), 6, 0));
  EXPECT_EQ("-", Cell(Grid(), 8, 0));
  EXPECT_EQ((std::vector<std::string>{"警报", "X", "set", "demo01", "沪深300 2701", "5分", "买入", "2", "-", "所有信号",
                                      "最有利指定价", "用户自定义价格设置", "5秒", "10秒", "优先报价2", "-", "不使用"}),
            [&] {
              std::vector<std::string> row;
              for (int c = 0; c < 17; ++c) row.push_back(Cell(Grid(), c, 1));
              return row;
            }());
}

TEST_F(StrategyListTest, NoReadySignalOpensNoPopupAndReadySignalsOpenOneThatEscapeCloses) {
  Strategy s(&chart_, reinterpret_cast<HWND>(0x3001), "ready", "demo01", 0);
  man_->SetSystemApplyInfo(&s.info);
  Grid().OpenReadySignals(8, 0);
  EXPECT_EQ(nullptr, Grid().GetOpenPopup());
  s.AddReady(3, "LimitEntry", 4001.4);
  // The window handle names the strategy whose ready signals are replaced. Order kind 3 then shows
  // as "AtLimit >>" in column 8, the cell that opens the pop-up.
  man_->SetSystemPosion(s.info.Window, 1, &s.ready, 0);
  EXPECT_EQ("AtLimit >>", Cell(Grid(), 8, 0));
  Grid().OpenReadySignals(8, 0);
  CSigDetailWnd* pPopup = Grid().GetOpenPopup();
  ASSERT_NE(nullptr, pPopup);
  EXPECT_EQ("LimitEntry", Cell(pPopup->GetGrid(), 1, 0));
  // Checks just the leading digit of 4001.4, leaving the number format open.
  EXPECT_EQ(0u, Cell(pPopup->GetGrid(), 2, 0).find("4"));
  Grid().OpenReadySignals(8, 0);  // not twice
  EXPECT_EQ(pPopup, Grid().GetOpenPopup());
  // PreTranslateMessage sees keys before they are dispatched, so the message is built by hand and
  // passed to it directly. The queue is drained before the pop-up is expected to be gone.
  MSG msg{pPopup->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  pPopup->PreTranslateMessage(&msg);
  Pump();
  EXPECT_EQ(nullptr, Grid().GetOpenPopup());
  // A press outside closes it too.
  Grid().OpenReadySignals(8, 0);
  ASSERT_NE(nullptr, Grid().GetOpenPopup());
  Grid().GetOpenPopup()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(500, 500));
  Pump();
  EXPECT_EQ(nullptr, Grid().GetOpenPopup());
}

TEST_F(StrategyListTest, TheQuantityColumnSortsTheLargestFirstAndNamesIgnoreCase) {
  Add({{"beta", 1}, {"Alpha", -2}, {"gamma", 3}, {"delta", 0}});
  // The first sort of the quantity column puts the largest on top, while the first sort by name
  // runs upwards; sorting by name again reverses it.
  Grid().SortColumn(7);
  EXPECT_EQ((std::vector<std::string>{"3", "1", "0", "-2"}), Column(Grid(), 7));
  Grid().SortColumn(2);
  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "delta", "gamma"}), Column(Grid(), 2));
  Grid().SortColumn(2);
  EXPECT_EQ((std::vector<std::string>{"gamma", "delta", "beta", "Alpha"}), Column(Grid(), 2));
  // The rows keep their strategies.
  EXPECT_EQ(std::string("gamma"), std::string(Grid().RowStrategy(0)->StrategyName.GetString()));
}

TEST_F(StrategyListTest, DeletingTheLastStrategyLeavesAnEmptyListAndZeroTotals) {
  Add({{"only", 4}});
  // A single position of 4 makes up the whole long total, so removing that strategy must bring it
  // to zero.
  EXPECT_EQ(4, screen_->GetInfoPane()->m_Totals.GetLong());
  man_->RemoveSystemInfo(0);
  EXPECT_EQ(0, Grid().GetNumberRows());
  EXPECT_EQ(0, screen_->GetInfoPane()->m_Totals.GetLong());
  EXPECT_EQ(0, screen_->GetInfoPane()->m_Totals.GetShort());
}

TEST_F(StrategyListTest, ClicksAndCommandsAskTheChartForTheirActions) {
  Add({{"clicked", 1}});
  // The handle Add gives to the first strategy; it is the second value of each notice.
  const int hwnd = 0x2000;
  Grid().OnLClicked(0, 0, 0, nullptr, nullptr, 0);
  Grid().OnLClicked(1, 0, 0, nullptr, nullptr, 0);
  Grid().OnLClicked(2, 0, 0, nullptr, nullptr, 0);   // the name asks nothing
  Grid().OnLClicked(0, 0, 1, nullptr, nullptr, 0);   // the press asks nothing
  // The menu commands act on the current row, so one has to be chosen first.
  Grid().SetCurrentRow(0);
  Grid().SendMessage(WM_COMMAND, kCmdViewChart);
  Grid().SendMessage(WM_COMMAND, kCmdPerformanceReport);
  // Column 0 sends 0, column 1 sends 1, the chart command 2 and the report command 3. The name
  // column and the press add nothing, which makes four notices.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, hwnd}, {1, hwnd}, {2, hwnd}, {3, hwnd}}), chart_.notices);
}

TEST_F(StrategyListTest, TheSpreadsheetExportHoldsBothHeaderRowsAndEveryStrategy) {
  Add({{"one", 1}, {"two", -2}});
  std::vector<std::string> opened;
  // Catches the path of the exported file instead of opening it on the desktop. The function
  // refers to the local vector, so the previous opener must be back before the test returns.
  const platform::DesktopOpener previous = platform::SetDesktopOpener([&opened](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  const char* oldTmp = getenv("TMPDIR");
  // Copied because changing the environment can invalidate the pointer getenv returned.
  const std::string keptTmp = oldTmp != nullptr ? oldTmp : "";
  // Sends temporary files to the test's folder, which TearDown removes.
  setenv("TMPDIR", folder_.c_str(), 1);
  Grid().SendMessage(WM_COMMAND, TIV_ID_GRID_SEND_EXCEL);
  // A variable that was not set before is removed again instead of being left as an empty one.
  if (oldTmp != nullptr) setenv("TMPDIR", keptTmp.c_str(), 1);
  else unsetenv("TMPDIR");
  platform::SetDesktopOpener(previous);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find(".xlsx"), std::string::npos) << opened[0];
  // Seventeen columns, A to Q, by four rows: two header rows and the two strategies.
  const auto rows = ReadSheet(opened[0], "A1:Q4");
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(rows[0].size(), 17u);
  EXPECT_EQ(rows[0][2], "策略名");
  // The price heading stands in the upper header row, with its entry and exit parts below it in
  // columns 10 and 11.
  EXPECT_EQ(rows[0][10], "买卖价格");
  EXPECT_EQ(rows[1][10], "开仓订单");
  EXPECT_EQ(rows[1][11], "平仓订单 ");
  EXPECT_EQ(rows[2][2], "one");
  EXPECT_EQ(rows[3][2], "two");
  EXPECT_EQ(rows[3][7], "-2");
}

}  // namespace
