// The futures list and option chain grid: cells from records, shading, clicks, registration
// order and the month drop-down.
#include <cmath>
#include <cstring>
#include <limits>

#include "basekit/kitdata.h"
#include "gateway/rtregister.h"
#include "qvtest.h"

namespace qvtest {
namespace {

std::string CodeOf(const AUTOUPDATE_SETINFO& e) { return std::string(e.szCode, ::strnlen(e.szCode, 31)); }

// The parent window of a grid: records what the grid asks of it and the clicks it reports.
class COwnerHost : public CWnd, public CFuoptOptionGridOwner {
 public:
  std::vector<CODE_TABLE*> underlyings;
  std::vector<std::string> entries;
  int mode = -1;
  std::vector<std::pair<WPARAM, LPARAM>> clicks;

  void ReqUnderlying(CODE_TABLE* p) override { underlyings.push_back(p); }
  void SendUpdateData(AUTOUPDATE_REQUEST* r) override {
    mode = r->nMode;
    for (int i = 0; i < r->nCount; ++i) entries.push_back(CodeOf(r->pSetInfo[i]));
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QV_OPTGRID_CLICK) {
      clicks.emplace_back(wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ChainGridTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    LoadStandard();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 400),
                                nullptr, 0));
    ASSERT_TRUE(grid_.Create(&owner_, CRect(0, 0, 380, 300), 400));
  }
  void TearDown() override {
    if (grid_.GetSafeHwnd()) grid_.DestroyWindow();
    owner_.DestroyWindow();
    QuoteviewsTest::TearDown();
  }
  // A chain of rows rows: row 0 the title row, then call and put records of each strike.
  void Chain(LONG rows) {
    grid_.SetViewKind(OPTGRID_VIEW_CHAIN);
    grid_.SetNumberRows(rows);
    const char* calls[] = {"cu2702C70000", "cu2703C71000"};
    for (LONG r = 1; r < rows; ++r) {
      Attach(0, r, Code(calls[r % 2]));
      Attach(2, r, Code("cu2702P70000"));
    }
  }
  OPT_CELL_DATA* Attach(int col, LONG row, CODE_TABLE* code) {
    auto* d = new OPT_CELL_DATA(code);
    CUGCell cell;
    grid_.GetCell(col, row, &cell);
    cell.SetParam(reinterpret_cast<LONG_PTR>(d));
    grid_.SetCell(col, row, &cell);
    return d;
  }

  COLORREF Back(int col, LONG row) {
    CUGCell cell;
    grid_.GetCell(col, row, &cell);
    return cell.GetBackColor();
  }

  COwnerHost owner_;
  CFuoptOptionGrid grid_;
};

TEST_F(ChainGridTest, StrikeShadingRunsFromBothEnds) {
  Chain(11);
  grid_.ShadeStrikeRows();
  for (LONG r = 1; r <= 10; ++r) {
    EXPECT_EQ(Back(0, r), CFuoptOptionGrid::CallShade(static_cast<int>(r - 1))) << r;
    EXPECT_EQ(Back(2, r), CFuoptOptionGrid::PutShade(static_cast<int>(14 + r))) << r;
  }
  EXPECT_EQ(Back(2, 10), static_cast<COLORREF>(0xFFFFFF));
  EXPECT_EQ(Back(0, 1), static_cast<COLORREF>(0xFFFFFF));
  EXPECT_EQ(Back(2, 1), static_cast<COLORREF>(0xF3EBE5));
}

TEST_F(ChainGridTest, ValueAndPriceCells) {
  Chain(3);
  const TIV_AFX_DATA& k = TIV_AFX_DATA::GetData();
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{OPT_NO_VALUE, 2, "-"},
               {std::numeric_limits<double>::quiet_NaN(), 4, "-"},
               {std::numeric_limits<double>::infinity(), 4, "-"},
               {1234.5678, 2, "1,234.57"},
               {-0.12345, 4, "-0.1235"}};
  for (const Case& c : cases) {
    grid_.WriteValueCell(0, 1, c.value, c.decimals);
    EXPECT_STREQ(grid_.QuickGetText(0, 1), c.text) << c.value;
    EXPECT_EQ(grid_.QuickGetTextColor(0, 1), k.clrTextSteady);
  }
  grid_.WritePriceCell(0, 1, "1234.5          ", 16, '5', 0, 0);
  EXPECT_STREQ(grid_.QuickGetText(0, 1), "1,234.5");
  EXPECT_EQ(grid_.QuickGetTextColor(0, 1), k.clrTextDown);
  grid_.WritePriceCell(0, 1, "0         ", 10, '2', 1, 0);
  EXPECT_STREQ(grid_.QuickGetText(0, 1), "-");
  grid_.WritePriceCell(0, 1, "nan", 3, '2', 0, 0);
  EXPECT_STREQ(grid_.QuickGetText(0, 1), "-");
}

TEST_F(ChainGridTest, DrawValueKindLeavesTheTitleRow) {
  Chain(4);
  Attach(0, 0, Code("cu2702C70000"))->dDelta = 0.9;  // a record in the title row is not drawn
  grid_.QuickSetText(0, 0, "title");
  for (LONG r = 1; r < 4; ++r) {
    grid_.CellData(0, r)->dDelta = 0.5 + static_cast<double>(r) / 100;
    grid_.CellData(2, r)->dDelta = -0.5;
  }
  grid_.DrawValueKind(4, -1, -1);
  EXPECT_STREQ(grid_.QuickGetText(0, 0), "title");
  EXPECT_STREQ(grid_.QuickGetText(0, 1), "0.5100");
  EXPECT_STREQ(grid_.QuickGetText(0, 3), "0.5300");
  EXPECT_STREQ(grid_.QuickGetText(2, 2), "-0.5000");
  std::memcpy(grid_.CellData(2, 2)->szPrice, "512", 3);
  grid_.CellData(2, 2)->cSign = '2';
  grid_.DrawValueKind(0, 2, 2);  // one put cell
  EXPECT_STREQ(grid_.QuickGetText(2, 2), "512");
  EXPECT_STREQ(grid_.QuickGetText(0, 2), "0.5200");
  grid_.DrawValueKind(8, -1, -1);  // no such kind
  EXPECT_STREQ(grid_.QuickGetText(2, 2), "512");
}

TEST_F(ChainGridTest, ClicksReportTheSide) {
  Chain(5);
  grid_.OnLClicked(1, 3, 1, nullptr, nullptr, 0);  // the strike
  EXPECT_TRUE(owner_.clicks.empty());
  grid_.OnLClicked(0, 3, 1, nullptr, nullptr, 0);
  grid_.OnLClicked(2, 4, 1, nullptr, nullptr, 0);
  grid_.OnLClicked(2, 4, 0, nullptr, nullptr, 0);  // button up
  grid_.OnTH_LClicked(2, -1, 1, nullptr, nullptr, 0);
  grid_.OnTH_LClicked(0, -1, 1, nullptr, nullptr, 0);
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {{0, 3}, {2, 4}, {2, -1}};
  EXPECT_EQ(owner_.clicks, expected);

  CString code;
  EXPECT_EQ(grid_.GetFullCode(2, 4, code), Code("cu2702P70000"));
  EXPECT_EQ(code, "cu2702P70000");
  EXPECT_EQ(grid_.GetFullCode(1, 4, code), Code("cu2702C70000"));  // any other column: the call
  EXPECT_EQ(grid_.GetFullCode(0, 0, code), nullptr);
  EXPECT_EQ(code, "");
  EXPECT_EQ(grid_.FindCodeRow(Code("cu2703C71000")), 1);
  EXPECT_EQ(grid_.FindCodeRow(Code("cu2702P70000")), 1);
  EXPECT_EQ(grid_.FindCodeRow(Code("cu2702")), -1);
}

TEST_F(ChainGridTest, RegistrationEntriesInRowOrderCallBeforePut) {
  EXPECT_EQ(grid_.SetGridAutoUpdate(1), 0);  // no rows
  Chain(3);
  EXPECT_EQ(grid_.SetGridAutoUpdate(1), 1);
  const std::vector<std::string> chain = {"cu2703C71000", "cu2702P70000", "cu2702C70000", "cu2702P70000"};
  EXPECT_EQ(owner_.entries, chain);
  EXPECT_EQ(owner_.mode, 1);

  grid_.ResetGridCell();
  EXPECT_EQ(grid_.GetNumberRows(), 0);
  grid_.SetViewKind(OPTGRID_VIEW_FUTURES);
  grid_.SetNumberRows(2);
  grid_.SetFuturesRow(Code("cu2703"), 0);
  grid_.SetFuturesRow(Code("cu2702"), 1);
  EXPECT_STREQ(grid_.QuickGetText(0, 0), "cu2703");
  owner_.entries.clear();
  grid_.SetGridAutoUpdate(0);
  EXPECT_EQ(owner_.entries, (std::vector<std::string>{"cu2703", "cu2702"}));
  EXPECT_EQ(owner_.mode, 0);
  EXPECT_STREQ(grid_.QuickGetText(1, -1), "现价");
}

TEST_F(ChainGridTest, MonthDropDownOffersTheContinuousItem) {
  grid_.SetViewKind(OPTGRID_VIEW_CHAIN);
  CODE_TABLE continuous = *Code("cu2703");
  continuous.cCodeKind = '1';
  CPtrArray months;
  months.Add(&continuous);
  months.Add(nullptr);
  months.Add(Code("cu2702"));
  grid_.SetUnderlyingMonths(&months, "cu2702");
  CUGCell cell;
  grid_.GetCell(1, -1, &cell);
  const std::string items = cell.GetLabelText() ? cell.GetLabelText() : "";
  const std::string month = CCodeTableMan::GetDisplayOptionMonth(Code("cu2702"), 0).GetString();
  EXPECT_EQ(items, "连接\n" + month + "\n");
  EXPECT_STREQ(grid_.QuickGetText(0, -1), "期货");
  EXPECT_EQ(std::string(grid_.QuickGetText(1, -1)), month + "\n");
  ASSERT_EQ(owner_.underlyings.size(), 1u);
  EXPECT_EQ(owner_.underlyings[0], Code("cu2702"));

  CString chosen("连接");
  grid_.OnCellTypeNotify(1, 1, -1, UGCT_DROPLISTSELECT, reinterpret_cast<LONG_PTR>(&chosen));
  ASSERT_EQ(owner_.underlyings.size(), 2u);
  EXPECT_EQ(owner_.underlyings[1], &continuous);
  CString nothing("no such month");
  grid_.OnCellTypeNotify(1, 1, -1, UGCT_DROPLISTSELECT, reinterpret_cast<LONG_PTR>(&nothing));
  EXPECT_EQ(owner_.underlyings.size(), 2u);

  grid_.SetUnderlyingMonths(nullptr, nullptr);
  EXPECT_STREQ(grid_.QuickGetText(0, -1), "");
}

}  // namespace
}  // namespace qvtest
