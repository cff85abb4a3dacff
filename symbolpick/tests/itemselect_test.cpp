// The item and exchange windows: no record while "全部" is chosen, the chosen record
// after "商品", the exchange reported once per change, the all item, and the label width.
#include <cstring>
#include <vector>

#include "selectfixture.h"

namespace sptest {
namespace {

// Records the exchange window's reports.
class CExchangeNotify : public CWnd {
 public:
  std::vector<LPARAM> reports;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_EXCHANGE_COMBO_CHANGED) {
      reports.push_back(lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ItemSelectTest : public SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    Load(StandardSet());
    ASSERT_TRUE(sink_.CreateEx(0, AfxRegisterWndClass(0), "sink", WS_CHILD, CRect(0, 0, 1, 1), &Host(), 3));
  }
  void TearDown() override {
    sink_.DestroyWindow();
    SelectTest::TearDown();
  }
  CExchangeNotify sink_;
};

TEST_F(ItemSelectTest, AllInstrumentsUntilOneIsChosen) {
  CItemSelectWnd w;
  w.SetCodeSelectType(0x7F);
  ASSERT_TRUE(w.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 60, 330, 84), &Host(), 500));
  ASSERT_NE(w.GetCodeSelect(), nullptr);
  EXPECT_EQ(w.GetCodeTable(), nullptr);
  EXPECT_FALSE(w.GetCodeSelect()->IsWindowEnabled());
  EXPECT_EQ(w.Radio(0).GetCheck(), BST_CHECKED);
  EXPECT_STREQ(Text(w.Radio(0)).c_str(), "全部");
  EXPECT_STREQ(Text(w.Radio(1)).c_str(), "商品");
  // A record chosen while "全部" holds is not the answer.
  w.GetCodeSelect()->SetJongMok(Code("m2705"));
  EXPECT_EQ(w.GetCodeTable(), nullptr);
  EXPECT_TRUE(w.GetExchangeFullCode().IsEmpty());

  w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ITEMSELECT_ONE, BN_CLICKED), 0);
  EXPECT_EQ(w.GetChoice(), 1);
  EXPECT_TRUE(w.GetCodeSelect()->IsWindowEnabled());
  TypeAndEnter(*w.GetCodeSelect(), "cu2702");
  EXPECT_EQ(w.GetCodeTable(), Code("cu2702"));
  EXPECT_STREQ(w.GetFullCode(), "cu2702");
  const CString ext = w.GetExchangeFullCode();
  ASSERT_EQ(ext.GetLength(), 40);
  EXPECT_EQ(std::string(ext.Left(9)), "SHFE     ");
  EXPECT_EQ(std::string(ext.Mid(9)).substr(0, 6), "cu2702");
  Advance(200);  // the selector tells the window, which answers 1: no link without a screen's wish
  w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ITEMSELECT_ALL, BN_CLICKED), 0);
  EXPECT_EQ(w.GetCodeTable(), nullptr);
  w.DestroyWindow();
}

TEST_F(ItemSelectTest, ExchangeChangesAreReportedOnce) {
  CNationExchangeWnd w;
  ASSERT_TRUE(w.CreateWnd(CRect(10, 100, 200, 122), 1, &sink_, 501, 0));
  ASSERT_EQ(w.GetCombo().GetCount(), 3);
  ASSERT_EQ(sink_.reports.size(), 1u);  // the first exchange, selected at creation
  EXPECT_EQ(std::string(w.GetSelectedExchangeCode()), "CFFEX");
  w.SetExchangeCode("cffex");
  EXPECT_EQ(sink_.reports.size(), 1u);
  w.SetExchangeCode(" SHFE ");
  ASSERT_EQ(sink_.reports.size(), 2u);
  EXPECT_EQ(reinterpret_cast<EXCHANGE_RECORD*>(sink_.reports[1]), w.GetSelectedExchangeInfo());
  EXPECT_EQ(std::string(w.GetSelectedExchangeCode()), "SHFE");
  // A user's choice reports as well.
  w.GetCombo().SetCurSel(2);
  w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXCHANGE_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(w.GetCombo().m_hWnd));
  EXPECT_EQ(sink_.reports.size(), 3u);
  EXPECT_EQ(std::string(w.GetSelectedExchangeCode()), "DCE");
  CRect label, combo;
  w.GetLabel().GetWindowRect(&label);
  w.GetCombo().GetWindowRect(&combo);
  EXPECT_EQ(label.Width(), 50);
  EXPECT_EQ(combo.left, label.right);
  EXPECT_STREQ(Text(w.GetLabel()).c_str(), "交易所");
}

TEST_F(ItemSelectTest, TheAllItemReportsNoRecord) {
  CNationExchangeWnd w;
  ASSERT_TRUE(w.CreateWnd(CRect(10, 100, 200, 122), 0, &sink_, 502, 1));
  // Without a label the combo takes the whole width.
  CRect rcWnd, combo;
  w.GetWindowRect(&rcWnd);
  w.GetCombo().GetWindowRect(&combo);
  EXPECT_EQ(combo.left, rcWnd.left);
  EXPECT_EQ(combo.Width(), rcWnd.Width());
  w.SetExchangeCode("DCE");  // rebuilt with the all item first
  ASSERT_EQ(w.GetCombo().GetCount(), 4);
  EXPECT_EQ(std::string(w.GetSelectedExchangeCode()), "DCE");
  const size_t before = sink_.reports.size();
  w.GetCombo().SetCurSel(0);
  w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXCHANGE_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(w.GetCombo().m_hWnd));
  ASSERT_EQ(sink_.reports.size(), before + 1);
  EXPECT_EQ(sink_.reports.back(), 0);
  EXPECT_EQ(std::string(w.GetSelectedExchangeCode()), "         ");
  EXPECT_EQ(w.GetSelectedExchangeInfo(), nullptr);
}

TEST_F(ItemSelectTest, OneExchangeGetsNoAllItem) {
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "shfe"}};
  set.instruments.push_back(Future("SHFE", "cu2702", 2702));
  Load(set);
  CNationExchangeWnd w;
  ASSERT_TRUE(w.CreateWnd(CRect(10, 100, 200, 122), 1, &sink_, 503, 1));
  w.ReloadExchangeList("SHFE");
  EXPECT_EQ(w.GetCombo().GetCount(), 1);
  EXPECT_EQ(std::string(w.GetSelectedExchangeCode()), "SHFE");
}

}  // namespace
}  // namespace sptest
