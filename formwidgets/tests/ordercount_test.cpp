// The order count window: steps by the trading unit, the value out, the quick counts from
// the presets file, the reserved quick-count area and the order settings' default.
#include <string>

#include "formwidgets/buttons.h"
#include "formwidgets/ordercount.h"
#include "orderfixture.h"
#include "widgetplus/buttons.h"
#include "widgetplus/edits.h"

namespace {

using namespace formwidgets;

// The tests create order count windows through a facade that counts change reports, give them a
// symbol and read back the edit's text, the value and the layout. The symbol comes first in most
// tests, because without one the window takes no quantity. Spin steps are reported to the facade,
// whereas quick counts fill the edit silently. Presets and defaults come from files that a test
// writes before it creates the window.
class CCountingCount : public CWrappingScriptCountWnd {
 public:
  int changes = 0;
  void OnEditChange() override { ++changes; }
};

class OrderCountTest : public orderfixture::OrderInputsTest {
 protected:
  // The holder window takes the given rectangle, while the count window inside it starts at 0, 0
  // with the same size. The move call then lays out the parts, so the positions in the tests are
  // relative to the count window.
  CScriptCountWnd* Make(CCountingCount& facade, bool bQuick, int nWidth, CRect rect = CRect(10, 10, 310, 34)) {
    EXPECT_EQ(facade.CreateOrderCount(Holder(rect), &facade, CRect(0, 0, rect.Width(), rect.Height()), 6, bQuick ? 1 : 0, nWidth), 1);
    facade.MoveCountWnd(rect.Width(), rect.Height());
    return facade.GetCountWnd();
  }
  // Returns the text as displayed, grouping commas included, so 1000 reads as "1,000".
  static std::string EditText(CScriptCountWnd* wnd) {
    CString text;
    wnd->GetEditWnd()->GetWindowTextA(text);
    return text.GetString();
  }
  static CRect RectIn(CWnd* parent, CWnd* child) {
    CRect rect;
    child->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return rect;
  }
};

TEST(OrderCountRules, StepsGoToTheNeighbouringMultiplesOfTheUnit) {
  // A step goes to the next multiple, not by a fixed distance: with unit 10, 25 goes up to 30 or
  // down to 20, while 30 goes to 40 or 20. From 999999995 the next multiple would be
  // 1,000,000,000, so the cap applies.
  const struct { int v, steps, unit, result; } rows[] = {
      {7, 1, 1, 8},   {7, -1, 1, 6},   {0, 1, 1, 1},   {0, -1, 1, -1},  // unit 1; -1 is an empty edit
      {25, 1, 10, 30}, {25, -1, 10, 20}, {30, 1, 10, 40}, {30, -1, 10, 20}, {5, -1, 10, 0},
      {999999995, 1, 10, kMaxOrderCount}, {kMaxOrderCount, 1, 1, kMaxOrderCount},  // the cap
      {7, 0, 10, 7}, {7, 1, 0, 8},  // no step; a unit below 1 counts as 1
  };
  for (const auto& r : rows) EXPECT_EQ(SteppedCount(r.v, r.steps, r.unit), r.result) << r.v << " " << r.steps << " " << r.unit;
}

TEST_F(OrderCountTest, WithoutASymbolNoQuantityIsWanted) {
  CCountingCount facade;
  CScriptCountWnd* wnd = Make(facade, true, 106);
  // Starts at -1 so that the 0 checked below must have been written by GetValue.
  int out = -1;
  EXPECT_EQ(wnd->GetValue(out), 1);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(wnd->SetValue(5), 0);
  EXPECT_EQ(wnd->OnSpinButton(1), 0);
  EXPECT_FALSE(wnd->GetEditWnd()->IsWindowEnabled());
  EXPECT_FALSE(wnd->GetQuickButton(0)->IsWindowEnabled());
  EXPECT_EQ(facade.changes, 0);
}

TEST_F(OrderCountTest, TheSpinStepsByTheTradingUnitAndTheValueReadsBack) {
  // Only its address is handed over, so it is declared before the facade and, being destroyed
  // after it, stays valid for the facade's whole life.
  CODE_TABLE stockLike = orderfixture::Symbol('1', "ST01", 0, 1);  // trading unit 10
  const struct { CODE_TABLE* code; const char* from; int steps; const char* shown; } rows[] = {
      {Code("IF2701"), "7", 1, "8"},  {Code("IF2701"), "7", -1, "6"}, {Code("IF2701"), "", 1, "1"},
      {Code("IF2701"), "", -1, ""},   {&stockLike, "25", 1, "30"},    {&stockLike, "30", -1, "20"},
      {&stockLike, "5", -1, ""},      {&stockLike, "999999995", 1, "999,999,999"},
  };
  CCountingCount facade;
  CScriptCountWnd* wnd = Make(facade, false, 0);
  for (const auto& r : rows) {
    facade.SendCode(r.code);
    wnd->GetEditWnd()->SetWindowTextA(r.from);
    // Taken after the symbol and the starting text are set, so that only the spin's own report is
    // counted. One is expected even if the text stays the same, as for a step down from an empty
    // edit.
    const int changes = facade.changes;
    EXPECT_EQ(wnd->OnSpinButton(r.steps), 1);
    EXPECT_EQ(EditText(wnd), r.shown) << r.from << " " << r.steps;
    EXPECT_EQ(facade.changes, changes + 1);
  }
  // Reading back: empty 0, zero 0 with 0, a grouped quantity 1.
  facade.SendCode(Code("IF2701"));
  // Here an empty edit gives result 0, because a quantity is wanted and missing. Without a symbol
  // the same empty edit gives 1.
  const struct { const char* text; int result, out; } reads[] = {{"", 0, 0}, {"0", 0, 0}, {"1,200", 1, 1200}};
  for (const auto& r : reads) {
    wnd->GetEditWnd()->SetWindowTextA(r.text);
    int out = -1;
    EXPECT_EQ(wnd->GetValue(out), r.result) << r.text;
    EXPECT_EQ(out, r.out) << r.text;
  }
  EXPECT_EQ(wnd->SetValue(12), 1);
  EXPECT_EQ(EditText(wnd), "12");
  // Setting 0 is accepted, but it clears the edit and does not show a zero.
  EXPECT_EQ(wnd->SetValue(0), 1);
  EXPECT_EQ(EditText(wnd), "");
}

TEST_F(OrderCountTest, QuickCountsComeFromThePresetsFileAndDoNotNotify) {
  // The file has entries for the first and third button only, so the second one has to fall back
  // to its built-in count.
  WriteFile("Jumuncount.ini", "[count_F]\r\n0_0=1,000\r\n0_2=7\r\n");
  CCountingCount facade;
  CScriptCountWnd* wnd = Make(facade, true, 106);
  facade.SendCode(Code("IF2701"));
  const char* captions[] = {"1,000", "2", "7"};  // the second key missing: its default
  for (int i = 0; i < kQuickCounts; ++i) {
    CString caption;
    wnd->GetQuickButton(i)->GetWindowText(caption);
    EXPECT_STREQ(caption, captions[i]) << i;
  }
  const int changes = facade.changes;
  // The first quick count is triggered by a direct call and the third by the button's notice, so
  // both ways in are covered. The button is found by its offset from the first id.
  EXPECT_EQ(wnd->OnCountClick(CScriptCountWnd::kQuickId), 1);
  EXPECT_EQ(EditText(wnd), "1,000");
  wnd->SendMessage(WM_COMMAND, MAKEWPARAM(CScriptCountWnd::kQuickId + 2, BN_CLICKED),
                   reinterpret_cast<LPARAM>(wnd->GetQuickButton(2)->GetSafeHwnd()));
  EXPECT_EQ(EditText(wnd), "7");
  EXPECT_EQ(facade.changes, changes) << "a quick count is not reported";
  Shot("ordercount-quick");
}

TEST_F(OrderCountTest, TheQuickCountAreaIsReservedWithOrWithoutItsButtons) {
  for (bool quick : {true, false}) {
    CCountingCount facade;
    CScriptCountWnd* wnd = Make(facade, quick, 106);  // 300 x 24
    facade.SendCode(Code("IF2701"));
    EXPECT_EQ(wnd->GetQuickButton(0) != nullptr, quick);
    if (quick) {
      // The three buttons are 34 wide with gaps of 1 and fill the window from the right: 266..300,
      // 231..265 and 196..230.
      EXPECT_EQ(RectIn(wnd, wnd->GetQuickButton(2)), CRect(266, 0, 300, 24));
      EXPECT_EQ(RectIn(wnd, wnd->GetQuickButton(1)), CRect(231, 0, 265, 24));
      EXPECT_EQ(RectIn(wnd, wnd->GetQuickButton(0)), CRect(196, 0, 230, 24));
    }
    // The reserved 106 leaves 300 - 106 = 194 as the picker's right edge. The picker is 24 wide,
    // then come a gap of 1 and a spin of 16, and the edit gets the remaining 153. These positions
    // hold in both rounds.
    EXPECT_EQ(RectIn(wnd, wnd->GetPickerWnd()), CRect(170, 0, 194, 24)) << quick;
    EXPECT_EQ(RectIn(wnd, wnd->GetSpinWnd()), CRect(153, 0, 169, 24)) << quick;
    EXPECT_EQ(RectIn(wnd, wnd->GetEditWnd()), CRect(0, 0, 153, 24)) << quick;
    // Removes this round's window before the next round creates its own.
    facade.GetCountWnd()->DestroyWindow();
  }
}

TEST_F(OrderCountTest, AHandOverPutsInTheOrderSettingsDefaultQuantity) {
  // Written before the window exists; the quantity 5 then appears only when the symbol is handed
  // over, as the empty edit before it shows.
  WriteFile("SysFiles/user/OrderSet.ini", "[Fuopt Info]\r\nPriceVol Set=1\r\nVol Value=5\r\n");
  CCountingCount facade;
  CScriptCountWnd* wnd = Make(facade, true, 106);
  EXPECT_EQ(EditText(wnd), "") << "no symbol yet";
  facade.SendCode(Code("IF2701"));
  EXPECT_EQ(EditText(wnd), "5");
  int out = 0;
  EXPECT_EQ(facade.GetValue(out), 1);
  EXPECT_EQ(out, 5);
  // A full code sets the symbol only; an unknown one changes nothing.
  wnd->GetEditWnd()->SetWindowTextA("9");
  facade.SetFullCode("cu2702");
  EXPECT_EQ(wnd->GetCodeTable(), Code("cu2702"));
  EXPECT_EQ(EditText(wnd), "9");
  // The result 0 reports the unknown code, and the previous symbol stays in place.
  EXPECT_EQ(wnd->SetFullCode("zz9999"), 0);
  EXPECT_EQ(wnd->GetCodeTable(), Code("cu2702"));
}

}  // namespace
