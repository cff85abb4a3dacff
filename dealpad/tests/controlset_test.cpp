// The order input control set: building the row from its description, the enable rules
// by symbol, trade kind and the other controls, reading the row back, and the controls'
// own steps (quantity spin, price texts, the price combo's presets).
#include <cstring>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "dptest.h"

namespace controlsettest {

using dptest::DealpadTest;

// The owner of a row: answers the base-price question and records what the controls send.
class COwner : public CWnd {
 public:
  double spinPrice = 0;
  std::vector<LPARAM> priceAsks;   // lParam of each 9824
  std::vector<HWND> comboChanges;  // 1614 code 17
  std::vector<std::pair<int, LPARAM>> changes;  // EN_CHANGE: id, lParam

 protected:
  // The base-price question and the main frame request end here, while WM_COMMAND is noted and
  // then passed on. CWnd must still see it, because its default handling reflects a control's
  // notice back to the control, which UserSelectionReportsToManagerAndOwner depends on.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_QUERY_SPIN_PRICE) {
      // wParam carries the address of a double in the sender, so the answer goes there and the
      // return value only says that there is one.
      priceAsks.push_back(lParam);
      *reinterpret_cast<double*>(wParam) = spinPrice;
      return 1;
    }
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      const auto* r = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
      // The request is read only while the message is being handled, so the sender's handle is
      // copied out and the pointer is not kept.
      if (r->nRequestCode == 17) comboChanges.push_back(r->hSender);
      return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) changes.emplace_back(LOWORD(wParam), lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// One row in the layout of an order window: ids 1020 to 1027, titles left of each.
TRADE_CONTROL_SET Row(CODE_TABLE* pCode, int nTradeKind) {
  TRADE_CONTROL_SET s;
  s.pCodeTable = pCode;
  s.nTradeKind = nTradeKind;
  // The order fixes both id and line: DealKind gets 1020, DealCount 1022, DealPrice 1023,
  // PriceSelect 1024 and StopPrice, the last, 1028. Tests look controls up by these numbers, so a
  // new entry belongs at the end.
  TRADE_CONTROL_INFO* infos[] = {&s.DealKind,          &s.DealCondition,     &s.DealCount.Info, &s.DealPrice.Info,
                                 &s.PriceSelect.Info, &s.CountKind,          &s.LoanDate,       &s.LoanKind,
                                 &s.StopPrice.Info};
  int id = 1020, y = 10;
  for (TRADE_CONTROL_INFO* p : infos) {
    p->nTitleID = id + 100;
    std::strcpy(p->szTitle, "T");
    p->rcTitle = CRect(10, y, 40, y + 24);
    // The title took id + 100 before this increment, so control 1020 has title 1120.
    p->nCtrlID = id++;
    p->rcCtrl = CRect(80, y, 190, y + 24);
    y += 29;
  }
  // The spin and button places are fixed numbers that must match the loop: DealCount is the third
  // entry, at y = 10 + 2 * 29 = 68, and DealPrice the fourth, at 97. The spin starts at 190, where
  // the control ends, and the button at 206, where the spin ends.
  s.DealCount.rcSpin = CRect(190, 68, 206, 92);
  s.DealCount.nSpinID = 1200;
  s.CountSelect.rcButton = CRect(206, 68, 230, 92);
  s.DealPrice.rcSpin = CRect(190, 97, 206, 121);
  s.DealPrice.nSpinID = 1201;
  // This button shares the line of the price at 97, although the loop puts the PriceSelect control
  // itself one line lower, at 126.
  s.PriceSelect.rcButton = CRect(206, 97, 230, 121);
  return s;
}

class ControlSetTest : public DealpadTest {
 protected:
  void SetUp() override {
    // The base class comes first: it sets up the application and the main window that the owner's
    // window class and window need.
    DealpadTest::SetUp();
    owner_ = new COwner;
    ASSERT_TRUE(owner_->CreateEx(0, AfxRegisterWndClass(0), "row", WS_POPUP | WS_VISIBLE, 100, 100, 400, 400,
                                 nullptr, nullptr));
  }
  void TearDown() override {
    // The controls go while their parent window still exists. Then follow the owner's window, its
    // object, which this fixture owns, and finally the base class with the main frame.
    man_.DestoryControls();
    if (::IsWindow(owner_->GetSafeHwnd())) owner_->DestroyWindow();
    delete owner_;
    DealpadTest::TearDown();
  }
  // Gives null for a null pointer or another kind of control. m_pDealPrice needs this, since it
  // holds an edit or a price combo depending on the description.
  CTradeControlEdit* Edit(CWnd* p) { return dynamic_cast<CTradeControlEdit*>(p); }
  CString Text(CWnd* p) {
    // Stays empty when there is no control, so an expected empty text does not prove that the
    // control exists.
    CString s;
    if (CTradeControlEdit* e = Edit(p))
      e->GetWindowTextA(s);
    else if (p)
      p->GetWindowText(s);
    return s;
  }
  int ChildCount() {
    int n = 0;
    // Counts direct children of the owner only; windows inside a control are not included.
    for (CWnd* p = owner_->GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT)) ++n;
    return n;
  }
  // A missing control counts as disabled. Where the difference matters, the pointer has to be
  // checked separately.
  bool Enabled(CWnd* p) { return p && p->IsWindowEnabled(); }

  COwner* owner_ = nullptr;
  // One manager serves a whole test, so a test that builds several rows calls DestoryControls
  // before the next Create.
  CTradeControlSetMan man_;
};

TEST_F(ControlSetTest, DescriptionDecidesWhichControlsExist) {
  CODE_TABLE futures = dptest::Symbol('4');
  {
    SCOPED_TRACE("every title id 0");
    TRADE_CONTROL_SET s = Row(&futures, 0);
    // PriceSelect is not in this list and keeps its title id 1124. ChildCount still has to be 0,
    // because this row has a price edit and the combo's description goes unused.
    TRADE_CONTROL_INFO* infos[] = {&s.DealKind,  &s.DealCondition, &s.DealCount.Info, &s.DealPrice.Info,
                                   &s.CountKind, &s.LoanDate,      &s.LoanKind,       &s.StopPrice.Info};
    for (TRADE_CONTROL_INFO* p : infos) p->nTitleID = 0;
    ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
    EXPECT_EQ(ChildCount(), 0);
    TRADE_CONTROL_SET result;
    // 77 and the -1 below are marks: the first must survive GetResult, the second must be replaced
    // by 0 on success.
    result.DealKind.nValue = 77;
    int failed = -1;
    EXPECT_EQ(man_.GetResult(result, failed, 0), 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(result.pCodeTable, &futures);
    EXPECT_EQ(result.DealKind.nValue, 77) << "nothing else is written";
    EXPECT_EQ(man_.GetDealKindValue(), dealpad::kNoControl);
    EXPECT_EQ(man_.GetValue(TCF_COUNT), dealpad::kNoValue);
    man_.DestoryControls();
  }
  {
    SCOPED_TRACE("basket");
    TRADE_CONTROL_SET s = Row(nullptr, 60);
    s.bPackageMode = 1;
    ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
    EXPECT_TRUE(man_.m_pDealKind && man_.m_pDealCondition && man_.m_pDealCount);
    EXPECT_NE(dynamic_cast<CPriceComboBox*>(man_.m_pDealPrice), nullptr) << "a basket always has the price combo";
    EXPECT_TRUE(!man_.m_pCountKind && !man_.m_pLoanDate && !man_.m_pLoanKind && !man_.m_pStopPrice);
    // Create changes the quantity kind in the manager's own set. Handing that set to a second
    // manager is therefore refused with 0, and no control is made.
    EXPECT_EQ(man_.GetTradeControlSetInfo()->nCountCtrlKind, 2);
    CTradeControlSetMan second;
    EXPECT_EQ(second.Create(owner_, man_.GetTradeControlSetInfo(), 1), 0) << "the copy's quantity kind is 2";
    EXPECT_EQ(second.m_pDealKind, nullptr);
    man_.SetJongMokChange(&futures);
    EXPECT_EQ(man_.GetJongMokInfo(), nullptr) << "a basket row has no symbol";
    man_.DestoryControls();
    EXPECT_EQ(ChildCount(), 0) << "the controls take their titles and buttons with them";
  }
  {
    SCOPED_TRACE("destroy and create again");
    TRADE_CONTROL_SET s = Row(&futures, 0);
    ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
    // The number is measured, not written down, since titles, spins and buttons count as children
    // too.
    const int n = ChildCount();
    man_.DestoryControls();
    ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
    EXPECT_EQ(ChildCount(), n);
    for (int id = 1020; id <= 1027; ++id) {
      if (id == 1024) continue;  // the price combo's description: the row has a price edit
      int windows = 0;
      for (CWnd* p = owner_->GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT))
        if (p->GetDlgCtrlID() == id) ++windows;
      EXPECT_EQ(windows, 1) << "control " << id;
    }
  }
}

TEST_F(ControlSetTest, EnableRulesFollowTradeKindAndQuantityKind) {
  CODE_TABLE futures = dptest::Symbol('4');
  CODE_TABLE other = dptest::Symbol('7');
  struct {
    const char* name;
    CODE_TABLE* code;
    int tradeKind;
    int countKind;  // selected after creation, 0 leaves the default
    bool dealKind, count, price, stop, countKindCombo;
  } cases[] = {
      {"buy", &futures, 0, 0, true, true, true, false, false},
      {"cancel, all", &futures, 5, 0, false, false, false, false, true},
      {"cancel, part", &futures, 5, 1, false, true, false, false, true},
      {"modify, all", &futures, 4, 0, true, false, true, false, true},
      {"modify, part", &futures, 4, 1, true, true, true, false, true},
      {"modify, no deal kinds", &other, 4, 1, false, true, true, false, true},
      {"buy, no deal kinds", &other, 0, 0, false, false, false, false, false},
  };
  // Each case builds a new row, so no selection or enable state carries over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRADE_CONTROL_SET s = Row(c.code, c.tradeKind);
    ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
    man_.SetTradeKind(c.tradeKind);
    // SetValue has to apply the enable rules again by itself: the two cancel cases differ only in
    // this call, and the quantity goes from disabled to enabled. The cases with 0 rely on the
    // selection made at creation.
    if (c.countKind) man_.SetValue(TCF_COUNT_KIND, c.countKind);
    EXPECT_EQ(Enabled(man_.m_pDealKind), c.dealKind);
    EXPECT_EQ(Enabled(man_.m_pDealCondition), false) << "the delivered resources have no condition list";
    EXPECT_EQ(Enabled(man_.m_pDealCount), c.count);
    EXPECT_EQ(Enabled(man_.m_pDealPrice), c.price);
    EXPECT_EQ(Enabled(man_.m_pStopPrice), c.stop);
    EXPECT_EQ(Enabled(man_.m_pCountKind), c.countKindCombo);
    EXPECT_FALSE(Enabled(man_.m_pLoanKind));
    man_.DestoryControls();
  }
  // The price combo's rule never takes a deal kind that is not there.
  TRADE_CONTROL_SET s = Row(&other, 4);
  // The table above has the price edit of the same market and trade kind enabled. Under the
  // combo's rule the missing deal kind, read as -1, keeps the price disabled.
  s.nPriceCtrlKind = 2;
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  EXPECT_EQ(man_.GetDealKindValue(), -1);
  EXPECT_FALSE(Enabled(man_.m_pDealPrice));
}

// Calls the rule function directly, without windows. Neighbouring cases often differ in one field,
// so a failure points at the condition: the first two differ only in trade kind, 0 against 5.
TEST_F(ControlSetTest, RuleTable) {
  CODE_TABLE g = dptest::Symbol('G'), stock = dptest::Symbol('1'), l = dptest::Symbol('L');
  TRADE_CONTROL_SET s;
  using dealpad::kPriceComboRule;
  struct {
    CODE_TABLE* code;
    char basket;
    int tk, overtime;
    // A control flag, with kPriceComboRule added where the price is a combo. The extra flag can
    // turn the answer either way: market G with deal kind 1 goes from true to false, a basket with
    // trade kind 70 and deal kind 10 from false to true.
    unsigned rule;
    int dk, ck;
    bool enabled;
  } cases[] = {
      {&g, 0, 0, 0, TCF_STOP_PRICE, 1, -2, true},
      {&g, 0, 5, 0, TCF_STOP_PRICE, 1, -2, false},
      {&g, 0, 0, 0, TCF_PRICE, 1, -2, true},
      {&g, 0, 0, 0, TCF_PRICE | kPriceComboRule, 1, -2, false},
      {&stock, 0, 0, 1, TCF_PRICE, 82, -2, true},
      {&stock, 0, 0, 0, TCF_PRICE, 82, -2, false},
      {&stock, 0, 0, 0, TCF_PRICE, 100, -2, true},
      {&l, 0, 0, 0, TCF_PRICE, 3, -2, false},
      {&l, 0, 4, 0, TCF_COUNT, -2, 1, true},
      {&g, 0, 4, 0, TCF_COUNT, -2, 1, false},
      {nullptr, 0, 0, 0, TCF_COUNT, 0, -2, false},
      {nullptr, 1, 60, 0, TCF_COUNT, 0, -2, true},
      {nullptr, 1, 70, 0, TCF_COUNT, 0, 2, false},
      {nullptr, 1, 110, 0, TCF_COUNT, 0, 1, true},
      {nullptr, 1, 70, 0, TCF_PRICE, 10, -2, false},
      {nullptr, 1, 70, 0, TCF_PRICE | kPriceComboRule, 10, -2, true},
      {nullptr, 1, 80, 0, TCF_PRICE | kPriceComboRule, 0, -2, false},
      {nullptr, 1, 60, 0, TCF_LOAN_DATE, 0, -2, false},
  };
  for (const auto& c : cases) {
    // The four fields set here are the only ones the cases vary, and every pass writes all of
    // them, so the order of the cases does not matter.
    s.pCodeTable = c.code;
    s.bPackageMode = c.basket;
    s.nTradeKind = c.tk;
    s.nOverTimeMode = c.overtime;
    EXPECT_EQ(dealpad::TradeControlEnabled(s, c.rule, c.dk, c.ck, true), c.enabled)
        << "market " << (c.code ? c.code->cInstKind : '-') << " tk " << c.tk << " rule " << c.rule << " dk " << c.dk;
  }
  s.pCodeTable = &stock;
  s.nCreditKind = 1;
  s.nTradeKind = 1;
  s.bCreditMode = 0;
  EXPECT_TRUE(dealpad::TradeControlEnabled(s, TCF_LOAN_DATE, 0, 0, true)) << "a credit sell turns the rule round";
  // Only the trade kind changes between the two checks: with credit kind 1 and credit mode 0, kind
  // 1 enables the loan date and kind 0 does not.
  s.nTradeKind = 0;
  EXPECT_FALSE(dealpad::TradeControlEnabled(s, TCF_LOAN_DATE, 0, 0, true));
}

TEST_F(ControlSetTest, ValuesFlagsAndColours) {
  CODE_TABLE futures = dptest::Symbol('4');
  TRADE_CONTROL_SET s = Row(&futures, 0);
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  man_.SetTradeKind(0);
  EXPECT_EQ(man_.GetValue(3), dealpad::kNoValue);
  EXPECT_EQ(man_.GetValue(0), dealpad::kNoValue);
  EXPECT_EQ(man_.GetValue(TCF_DEAL_KIND), 0) << "limit";
  // A mask with two flags still gives one window, and the quantity takes precedence over the
  // price.
  EXPECT_EQ(man_.GetControlWnd(TCF_COUNT | TCF_PRICE), man_.m_pDealCount);

  // "0" in an enabled quantity fails and selects the text; a number reads back.
  man_.SetValue(TCF_COUNT, 0);
  // GetResult puts the flag of the control that stopped it here and returns 0. After a complete
  // read it holds 0.
  int failed = 0;
  TRADE_CONTROL_SET result;
  EXPECT_EQ(man_.GetResult(result, failed, 0), 0);
  EXPECT_EQ(failed, TCF_COUNT);
  man_.SetValue(TCF_COUNT, 3);
  // Prices are whole numbers scaled by the symbol's decimals: with two decimals 351220 shows as
  // 3,512.20. The comma is only for display, and reading back gives 351220 again.
  man_.SetValue(TCF_PRICE, 351220);
  EXPECT_EQ(std::string(Text(man_.m_pDealPrice)), "3,512.20");
  ASSERT_EQ(man_.GetResult(result, failed, 0), 1);
  EXPECT_EQ(result.DealCount.Info.nValue, 3);
  EXPECT_EQ(result.DealPrice.Info.nValue, 351220);
  EXPECT_EQ(result.DealKind.nValue, 0);
  EXPECT_EQ(man_.GetTradeControlSetInfo()->DealCount.Info.nValue, 3) << "the quantity reports its changes";

  // The condition flag acts on the condition combo only.
  man_.m_pDealCondition->AddString("a");
  man_.m_pDealCondition->SetItemData(0, 0);
  man_.m_pDealCondition->AddString("b");
  man_.m_pDealCondition->SetItemData(1, 2);
  man_.SetValue(TCF_CONDITION, 2);
  EXPECT_EQ(man_.m_pDealCondition->GetCurSel(), 1);
  EXPECT_EQ(man_.GetTradeControlSetInfo()->DealCondition.nValue, 0) << "a condition is not stored";
  EXPECT_EQ(man_.GetValue(TCF_DEAL_KIND), 0);

  // An unknown trade kind takes the base background and reads back 0.
  CTradeControlEdit* price = Edit(man_.m_pDealPrice);
  ASSERT_NE(price->GetSelectButton(), nullptr);
  // The trade kind's background is passed on to the edit's select button, which is where the
  // colour can be read.
  man_.SetTradeKind(1);
  EXPECT_EQ(price->GetSelectButton()->GetBkColor(), TIV_AFX_DATA::GetData().clrOrderPanelBlue);
  man_.SetTradeKind(7);
  EXPECT_EQ(man_.GetTradeControlSetInfo()->nTradeKind, 0);
  EXPECT_EQ(price->GetSelectButton()->GetBkColor(), TIV_AFX_DATA::GetData().clrScreenBack);
  man_.DestoryControls();

  // Without a deal-kind combo the condition flag still reaches the condition combo.
  s.DealKind.nTitleID = 0;
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  man_.m_pDealCondition->AddString("a");
  man_.m_pDealCondition->SetItemData(0, 5);
  man_.SetValue(TCF_CONDITION, 5);
  EXPECT_EQ(man_.m_pDealCondition->GetCurSel(), 0);
  EXPECT_EQ(man_.GetDealKindValue(), dealpad::kNoControl);
}

TEST_F(ControlSetTest, QuantityEditSpinsByTheUnitAndReportsChanges) {
  CODE_TABLE stock = dptest::Symbol('1');  // trading unit 10 (no unit class)
  TRADE_CONTROL_SET s = Row(&stock, 0);
  s.DealCount.nUpperLimit = 500;
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  man_.SetTradeKind(0);
  auto* count = Edit(man_.m_pDealCount);
  ASSERT_TRUE(count && count->GetSpin());
  // A step goes to the next multiple of the unit of 10 and does not simply add 10: 13 goes up to
  // 20 and down to 10, while 20 goes down to 10. Down from 0 empties the text, and 495 goes up to
  // 500, which is just the upper limit.
  struct {
    const char* from;
    int step;
    const char* to;
  } steps[] = {{"13", 1, "20"}, {"13", -1, "10"}, {"20", -1, "10"}, {"0", -1, ""}, {"495", 1, "500"}};
  for (const auto& c : steps) {
    count->SetWindowTextA(c.from);
    count->OnSpinStep(c.step);
    EXPECT_EQ(std::string(Text(count)), c.to) << c.from << " by " << c.step;
  }
  // An arrow click reaches the edit as a step of +1.
  count->SetWindowTextA("13");
  // Cleared after the text is set, so the notices checked below come from the spin alone.
  owner_->changes.clear();
  // The spin's delta has the opposite sign to the edit's step: -1 here raises 13 to 20.
  count->GetSpin()->SendMessage(WM_TIV_SPIN_DELTA, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(std::string(Text(count)), "20");
  ASSERT_FALSE(owner_->changes.empty());
  // 1022 is the id that Row gives DealCount, its third entry.
  EXPECT_EQ(owner_->changes.back().first, 1022);
  EXPECT_EQ(owner_->changes.back().second, reinterpret_cast<LPARAM>(owner_->GetSafeHwnd()))
      << "the owner's own handle, so that the notice is not reflected";
}

TEST_F(ControlSetTest, PriceEditAsksItsBasePriceWhenEnabled) {
  CODE_TABLE futures = dptest::Symbol('4', "IF2701", 2);
  TRADE_CONTROL_SET s = Row(&futures, 5);
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  man_.SetTradeKind(5);
  auto* price = Edit(man_.m_pDealPrice);
  ASSERT_FALSE(price->IsWindowEnabled());
  EXPECT_EQ(std::string(Text(price)), "");
  owner_->spinPrice = 3512.2;
  // Forgets questions from creation, so that front() below is the first one asked because of the
  // enabling.
  owner_->priceAsks.clear();
  man_.SetTradeKind(0);
  ASSERT_TRUE(price->IsWindowEnabled());
  ASSERT_FALSE(owner_->priceAsks.empty());
  EXPECT_EQ(owner_->priceAsks.front(), 1000);
  EXPECT_EQ(std::string(Text(price)), "3,512.20");
  int v = 0;
  ASSERT_TRUE(price->ReadValue(v));
  EXPECT_EQ(v, 351220);
  // A spin step moves by one tick of 0.2.
  price->OnSpinStep(1);
  ASSERT_TRUE(price->ReadValue(v));
  // One tick of 0.2 is 20 in the scaled price with two decimals: 351220 + 20 = 351240.
  EXPECT_EQ(v, 351240);
  // An answer of 0 leaves "0".
  owner_->spinPrice = 0;
  // Trade kind 5 disables the edit first, so that the return to 0 enables it anew and the question
  // is asked again.
  man_.SetTradeKind(5);
  man_.SetTradeKind(0);
  EXPECT_EQ(std::string(Text(price)), "0");
}

TEST_F(ControlSetTest, PriceComboPresetsAndTypedPrices) {
  {
    SCOPED_TRACE("basket");
    // The basket's trade kind chooses the preset that is selected at creation: 60 gives index 6
    // and 100 gives index 11.
    struct {
      int tradeKind, index;
    } cases[] = {{60, 6}, {100, 11}};
    for (const auto& c : cases) {
      TRADE_CONTROL_SET s = Row(nullptr, c.tradeKind);
      s.bPackageMode = 1;
      ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
      auto* combo = dynamic_cast<CPriceComboBox*>(man_.m_pDealPrice);
      ASSERT_NE(combo, nullptr);
      CString first;
      combo->GetLBText(0, first);
      EXPECT_EQ(std::string(first), "설정값 없음");
      EXPECT_EQ(combo->GetCurSel(), c.index) << c.tradeKind;
      man_.DestoryControls();
    }
  }
  struct {
    int decimals;
    const char* typed;
    bool ok;
    int value;
    const char* shown;
  } typed[] = {
      {2, "12", true, 1200, "12.00"},  {2, "1.15", true, 115, "1.15"}, {2, "1.1.5", false, -1, nullptr},
      {2, "12a", false, -1, nullptr}, {0, "3512", true, 3512, "3512"}, {0, "3512.5", false, -1, nullptr},
  };
  for (const auto& c : typed) {
    SCOPED_TRACE(c.typed);
    CODE_TABLE futures = dptest::Symbol('4', "IF2701", c.decimals);
    TRADE_CONTROL_SET s = Row(&futures, 0);
    // Without this an ordinary symbol gets a price edit, and the cast to the combo below would
    // give null.
    s.nPriceCtrlKind = 1;
    ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
    auto* combo = dynamic_cast<CPriceComboBox*>(man_.m_pDealPrice);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetDefaultIndex(), 6) << "the current price";
    // Takes the preset away so that the typed text counts. It must come before SetWindowText,
    // because clearing a combo's selection also clears its edit text.
    combo->SetCurSel(-1);
    combo->SetWindowText(c.typed);
    int v = 0;
    // A good text is scaled by the decimals and rewritten: with two decimals "12" reads as 1200
    // and then shows "12.00". A second point, a letter or more decimals than the symbol has is
    // refused, and v becomes -1 instead of keeping its 0.
    EXPECT_EQ(combo->ReadPrice(v), c.ok);
    EXPECT_EQ(v, c.value);
    if (c.shown) {
      CString shown;
      combo->GetWindowText(shown);
      EXPECT_EQ(std::string(shown), c.shown);
    }
    man_.DestoryControls();
  }
}

TEST_F(ControlSetTest, MarketGDealKindComboIsShownAndEmpty) {
  CODE_TABLE g = dptest::Symbol('G');
  TRADE_CONTROL_SET s = Row(&g, 4);  // modify: created hidden
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  EXPECT_FALSE(man_.m_pDealKind->IsWindowVisible());
  // The refresh shows the combo although it has no items. With nothing selected the deal kind
  // reads as -1.
  man_.RefreshControl();
  EXPECT_TRUE(man_.m_pDealKind->IsWindowVisible());
  EXPECT_EQ(man_.m_pDealKind->GetCount(), 0);
  EXPECT_EQ(man_.GetDealKindValue(), -1);
}

TEST_F(ControlSetTest, UserSelectionReportsToManagerAndOwner) {
  CODE_TABLE futures = dptest::Symbol('4');
  TRADE_CONTROL_SET s = Row(&futures, 5);
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  man_.SetTradeKind(5);
  CCountKindComboBox* kind = man_.m_pCountKind;
  ASSERT_TRUE(kind->IsWindowEnabled());
  EXPECT_FALSE(Enabled(man_.m_pDealCount));
  // Selecting from code sends no CBN_SELCHANGE, so the test sends the notice itself. It goes to
  // the owner, as from a real combo, and is reflected to the control. From there the manager
  // stores the value and applies the enable rules, and the owner gets request 17.
  kind->SetCurSel(1);  // 일부
  owner_->SendMessage(WM_COMMAND, MAKEWPARAM(kind->GetDlgCtrlID(), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(kind->GetSafeHwnd()));
  EXPECT_EQ(man_.GetTradeControlSetInfo()->CountKind.nValue, 1);
  EXPECT_TRUE(Enabled(man_.m_pDealCount)) << "a part of the quantity is typed";
  // One selection must give exactly one request to the owner.
  ASSERT_EQ(owner_->comboChanges.size(), 1u);
  EXPECT_EQ(owner_->comboChanges[0], kind->GetSafeHwnd());
}

TEST_F(ControlSetTest, LoanDateReadsAndRefusesDates) {
  CODE_TABLE stock = dptest::Symbol('1');
  TRADE_CONTROL_SET s = Row(&stock, 1);
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  // Together with trade kind 1 from Row this makes the credit sell that RuleTable checks at its
  // end.
  man_.SetCreditJumunMode(1, 0);
  ASSERT_NE(man_.m_pLoanDate, nullptr);
  EXPECT_TRUE(man_.m_pLoanDate->IsWindowEnabled()) << "a credit sell without credit mode";
  // Dates are written as year, month and day in one number. The good one comes first; the others
  // are 0, a date in 1899, a month 13 and a 31 February.
  struct {
    int value, written;
  } cases[] = {{20261216, 1}, {0, 0}, {18991231, 0}, {20261301, 0}, {20260231, 0}};
  for (const auto& c : cases) EXPECT_EQ(man_.m_pLoanDate->WriteValue(c.value), c.written) << c.value;
  // The refused dates leave the earlier value in place.
  EXPECT_EQ(man_.GetValue(TCF_LOAN_DATE), 20261216);
}

TEST_F(ControlSetTest, ClickOutsideTheQuantityPickerLeavesTheEdit) {
  CODE_TABLE futures = dptest::Symbol('4');
  TRADE_CONTROL_SET s = Row(&futures, 0);
  ASSERT_EQ(man_.Create(owner_, &s, 1), 1);
  man_.SetTradeKind(0);
  auto* count = Edit(man_.m_pDealCount);
  ASSERT_TRUE(count && count->GetSelectButton());
  count->SetWindowTextA("3");
  bool opened = false;
  // Must be set before the click is sent: SendMessage does not return until the picker's modal
  // loop has ended.
  WhenModal([&](HWND hPicker) {
    opened = true;
    EXPECT_NE(hPicker, owner_->GetSafeHwnd());
    // Posted, not sent, so that the picker's own loop takes the click after this callback has
    // returned.
    owner_->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  });
  owner_->SendMessage(WM_COMMAND, MAKEWPARAM(6000, BN_CLICKED),
                      reinterpret_cast<LPARAM>(count->GetSelectButton()->GetSafeHwnd()));
  // Without this check the test would also pass if no picker came up, since the text would still
  // be "3".
  EXPECT_TRUE(opened) << "the quantity picker ran";
  EXPECT_EQ(std::string(Text(count)), "3");
  // The focus is expected on a window inside the control, not on the control's own window.
  EXPECT_TRUE(::IsChild(count->GetSafeHwnd(), ::GetFocus())) << "the edit has the focus again";
}

}  // namespace controlsettest
