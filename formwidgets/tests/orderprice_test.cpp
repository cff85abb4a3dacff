// The order price window: its pick lists, the price condition, the value forms in and out,
// the snapshot it asks for, the pushes it follows and the tick spin.
#include <climits>
#include <string>

#include "basekit/rtreceiver.h"
#include "formwidgets/buttons.h"
#include "formwidgets/orderprice.h"
#include "orderfixture.h"
#include "push_feed.h"
#include "widgetplus/combos.h"
#include "widgetplus/edits.h"

namespace {

using namespace formwidgets;
using orderfixture::Levels;

// A facade that counts its callbacks.
class CCountingPrice : public CWrappingScriptPriceWnd {
 public:
  // Tests compare this with a value read just before the step, as building the window or handing
  // over a symbol may already have counted.
  int changes = 0;
  int replies = 0;
  void OnEditChange() override { ++changes; }
  void OnRcvPrice() override { ++replies; }
};

// The levels of IF2701 (one decimal) that the snapshots answer.
Levels IfLevels() {
  Levels l{"3456.2", "3850.0", "3150.0", {}, {}};
  for (int i = 0; i < 5; ++i) {
    // The asks run from 3457.0 up to 3461.0, the bids from 3455.0 down to 3451.0. No two levels
    // share a price, so a mixed-up level shows.
    l.ask[i] = std::to_string(3456 + i + 1) + ".0";
    l.bid[i] = std::to_string(3456 - i - 1) + ".0";
  }
  return l;
}

class OrderPriceTest : public orderfixture::OrderInputsTest {
 protected:
  // A window in the mode over the host, with spin and picker when bButtons.
  CScriptPriceWnd* Make(CCountingPrice& facade, int mode, bool bButtons, CRect rect = CRect(10, 10, 210, 34)) {
    // The holder sits at the rectangle on the host, and the price window fills it from its own
    // origin. A failed creation is reported but does not stop the test here.
    EXPECT_EQ(facade.CreateOrderPrice(Holder(rect), &facade, CRect(0, 0, rect.Width(), rect.Height()), 5, mode, bButtons ? 1 : 0), 1);
    facade.MovePriceWnd(rect.Width(), rect.Height());
    return facade.GetPriceWnd();
  }
  // As the trader sees it: grouped by thousands.
  static std::string EditText(CScriptPriceWnd* wnd) {
    // Texts read here look like "3,456.2", while Value gives the same price in units of the last
    // decimal, "34562".
    CString text;
    wnd->GetEditWnd()->GetWindowTextA(text);
    return text.GetString();
  }
  static std::string Value(CScriptPriceWnd* wnd, int* result = nullptr) {
    CString out;
    // Text and result tell different things: an empty text with 0 means no price could be read, an
    // empty text with 1 that the order needs none.
    const int r = wnd->GetValue(out);
    if (result != nullptr) *result = r;
    return out.GetString();
  }
  // The snapshot of IF2701 answered.
  void Answer(CScriptPriceWnd* wnd) {
    // The 1 says that the window took the reply; other tests expect 0 for a snapshot it turns
    // down.
    EXPECT_EQ(Reply(wnd, 1130, orderfixture::SnapshotBody("CFFEX", "IF2701", IfLevels())), 1);
  }
};

// These rules are plain functions, so the test needs neither the fixture nor a window.
TEST(OrderPriceRules, ListCodesPriceConditionsAndTruncation) {
  // In these samples the codes 6 to 16 lie four above their type, 10 giving 6 and 16 giving 12.
  // The ends stand apart, 0 for type 1 and 22 for type 13, and the codes in the gaps give -1.
  const struct { int code, type; } codes[] = {{0, 1}, {6, 2}, {10, 6}, {11, 7}, {12, 8}, {16, 12}, {22, 13},
                                              {1, -1}, {5, -1}, {17, -1}, {21, -1}, {-3, -1}};
  for (const auto& c : codes) EXPECT_EQ(PriceTypeOfListCode(c.code), c.type) << c.code;

  // The kind decides along with the condition: 10 needs a price for '4' but none for '1'. A kind
  // that is not known needs none for condition 0, yet "any" needs one for it too.
  const struct { char kind; int hoka, needed; } conditions[] = {
      {'4', 0, 1}, {'4', 3, 0}, {'4', 10, 1}, {'6', 20, 1}, {'S', 82, 0},  // exchange futures and options
      {'1', 10, 0}, {'1', 82, 1}, {'9', 200, 1},                          // stock-like kinds
      {'G', 1, 1}, {'G', 5, 0}, {'L', 0, 1}, {'L', 5, 0}, {'5', 77, 1},   // the others
      {'7', 0, 0}, {'7', kHokaAny, 1}, {'4', kHokaAny, 1},                // unknown kind; "any"
  };
  for (const auto& c : conditions) EXPECT_EQ(PriceNeeded(c.kind, c.hoka), c.needed) << c.kind << " " << c.hoka;

  // Values such as 0.29 and 4.35 have no exact double, and 0.29 times 100 comes out just below 29.
  // Bare truncation would give 0.28, so these rows demand that a price already on its decimals
  // survives. Negative values are cut towards zero, -1.27 to -1.2.
  const struct { double v; int d; const char* text; } cuts[] = {
      {3456.27, 1, "3456.2"}, {0.3, 1, "0.3"}, {0.29, 2, "0.29"}, {1.005, 3, "1.005"}, {4.35, 2, "4.35"},
      {-1.27, 1, "-1.2"},     {345, 0, "345"}, {345.9, 0, "345"},
  };
  for (const auto& c : cuts) EXPECT_STREQ(TruncatedPriceText(c.v, c.d), c.text) << c.v << " " << c.d;

  // A null shown means that the text is refused. With two decimals "345.5" is filled up to
  // "345.50", but a third digit is too many and "345" without a point is refused as well. Grouping
  // commas are dropped.
  const struct { const char* typed; int d; BOOL spread; const char* shown; } typed[] = {
      {"345.5", 2, FALSE, "345.50"}, {"345.555", 2, FALSE, nullptr}, {"345", 2, FALSE, nullptr},
      {"345", 0, FALSE, "345"},      {"3.4.5", 2, FALSE, nullptr},   {"1,234.5", 1, FALSE, "1234.5"},
      {"-2.5", 1, TRUE, nullptr},    {"-2.5", 1, FALSE, "-2.5"},      {"", 0, FALSE, nullptr},
  };
  for (const auto& t : typed) {
    CString out;
    EXPECT_EQ(NormalisedTypedPrice(t.typed, t.d, t.spread, out), t.shown != nullptr) << t.typed;
    // For a refused text nothing is asked of what out holds.
    if (t.shown != nullptr) {
      EXPECT_STREQ(out, t.shown) << t.typed;
    }
  }
}

// Two symbols of different kinds go through the same steps; the longer list has the two limit
// prices on top of the eleven entries of the shorter.
TEST_F(OrderPriceTest, ThePickListsHoldTheLevelsOfTheSymbolsKind) {
  // Declared outside the loop because its address is handed to the facade, which lives for one
  // round.
  CODE_TABLE shortKind = orderfixture::Symbol('L', "LX01", 0, 1);
  // The current price follows the five asks, so it is entry 5 of the short list and entry 6 where
  // the upper limit comes first.
  const struct { CODE_TABLE* code; int count; const char* first; int current; } rows[] = {
      {Code("IF2701"), 13, "상한가", 6},
      {&shortKind, 11, "매도5호가", 5},
  };
  for (const auto& row : rows) {
    CCountingPrice facade;
    CScriptPriceWnd* wnd = Make(facade, CScriptPriceWnd::kModeDropList, false);
    ASSERT_EQ(wnd->GetComboWnd()->GetCount(), 0) << "no symbol, no levels";
    facade.SendCode(row.code);
    CComboBox* list = wnd->GetComboWnd();
    ASSERT_EQ(list->GetCount(), row.count);
    CString text;
    list->GetLBText(0, text);
    EXPECT_STREQ(text, row.first);
    // The current price is selected as soon as the list is filled, before any snapshot has come.
    EXPECT_EQ(list->GetCurSel(), row.current);
    list->GetLBText(row.current, text);
    EXPECT_STREQ(text, "현재가");
    // An entry's data is a list code, not a price type, and has to go through PriceTypeOfListCode
    // before it is compared.
    EXPECT_EQ(PriceTypeOfListCode(static_cast<int>(list->GetItemData(row.current))), kPriceCurrent);
  }
}

// Goes from no symbol to a limit, to market, back to a limit and on to another symbol, since each
// state depends on the one before.
TEST_F(OrderPriceTest, AMarketConditionEmptiesAndDisablesTheEdit) {
  CCountingPrice facade;
  CScriptPriceWnd* wnd = Make(facade, CScriptPriceWnd::kModeEdit, true);
  // Starts at -1, a value not expected below, so a 0 really comes from GetValue.
  int result = -1;
  EXPECT_EQ(Value(wnd, &result), "");
  EXPECT_EQ(result, 0) << "no symbol: nothing to read";
  facade.SendCode(Code("IF2701"));
  // A price is put in first; otherwise the empty text after the change to market would prove
  // nothing.
  ASSERT_EQ(wnd->SetValue(CString("3456.2")), 1);
  wnd->SetHokaType(kHokaMarket);
  // Called after the condition is set; 0 reports that the price cannot be entered, 1 that it can.
  EXPECT_EQ(wnd->CheckEnableStatus(), 0);
  EXPECT_EQ(EditText(wnd), "");
  EXPECT_FALSE(wnd->GetEditWnd()->IsWindowEnabled());
  EXPECT_FALSE(wnd->GetSpinWnd()->IsWindowEnabled());
  EXPECT_FALSE(wnd->GetPickerWnd()->IsWindowEnabled());
  EXPECT_EQ(Value(wnd, &result), "");
  EXPECT_EQ(result, 1) << "the order takes no price";
  // The value is refused and the edit stays empty, so no price can slip into a market order this
  // way.
  EXPECT_EQ(wnd->SetValue(CString("3456.2")), 0);
  EXPECT_EQ(EditText(wnd), "");
  // Enabling the whole window must not bring the edit back while the condition takes no price.
  wnd->EnableWindow(TRUE);
  EXPECT_FALSE(wnd->GetEditWnd()->IsWindowEnabled()) << "a market order stays without a price";

  // A limit again, and a hand-over resets a condition to limit.
  wnd->SetHokaType(10);
  // Condition 10 needs a price for kind '4', the kind IF2701 is registered with, so the edit opens
  // again.
  EXPECT_EQ(wnd->CheckEnableStatus(), 1);
  EXPECT_TRUE(wnd->GetEditWnd()->IsWindowEnabled());
  wnd->SetHokaType(kHokaMarket);
  // Without this reset the new symbol would start with the market condition chosen for the old
  // one.
  facade.SendCode(Code("cu2702"));
  EXPECT_EQ(wnd->GetHokaType(), kHokaLimit);
  EXPECT_TRUE(wnd->GetEditWnd()->IsWindowEnabled());
}

// The symbol is handed over but no snapshot is answered, so the prices come from SetValue alone.
TEST_F(OrderPriceTest, TheEditShowsPricesOnTheSymbolsDecimalsAndHandsOutUnits) {
  CCountingPrice facade;
  CScriptPriceWnd* wnd = Make(facade, CScriptPriceWnd::kModeEdit, true);
  facade.SendCode(Code("IF2701"));  // one decimal
  // A null text picks the overload for a double. The value is the shown price without its point,
  // 3456.2 as 34562. A text is cut, 3456.27 to 3456.2, whereas the double 3456.25 is rounded up to
  // 3456.3.
  const struct { const char* text; double price; const char* shown; const char* value; int result; } rows[] = {
      {"3456.2", 0, "3,456.2", "34562", 1},
      {"3456.27", 0, "3,456.2", "34562", 1},  // cut, not rounded
      {nullptr, 3456.25, "3,456.3", "34563", 1},  // a double is rounded first
      {"0.3", 0, "0.3", "3", 1},
      {"0", 0, "0.0", "0", 0},  // zero is no price but for a spread
      {"", 0, "", "", 0},
  };
  for (const auto& row : rows) {
    const int changes = facade.changes;
    // SetValue returns 1 for zero and for the empty text too: setting them works, and only
    // GetValue reports with 0 that there is no price.
    EXPECT_EQ(row.text != nullptr ? wnd->SetValue(CString(row.text)) : wnd->SetValue(row.price), 1);
    EXPECT_EQ(EditText(wnd), row.shown) << (row.text ? row.text : "double");
    int result = -1;
    EXPECT_EQ(Value(wnd, &result), row.value) << row.shown;
    EXPECT_EQ(result, row.result) << row.shown;
    // Setting an empty text counts as a change as well.
    EXPECT_EQ(facade.changes, changes + 1) << "one change a value";
  }
}

// What is typed is checked when the value is read, not while it is entered.
TEST_F(OrderPriceTest, TheEditableListAcceptsPricesOnTheSymbolsGridOnly) {
  CCountingPrice facade;
  CScriptPriceWnd* wnd = Make(facade, CScriptPriceWnd::kModeEditableList, true);
  facade.SendCode(Code("au2702"));  // two decimals
  CComboBox* list = wnd->GetComboWnd();
  int result = -1;
  // The current price is the selected entry, but this test answers no snapshot, so there is
  // nothing behind it.
  EXPECT_EQ(Value(wnd, &result), "");
  EXPECT_EQ(result, 0) << "the selected current price has not arrived";
  // An accepted text is also written back in its full form, "345.5" as "345.50" with the value
  // 34550. A refused one stays as typed and gives an empty value.
  const struct { const char* typed; const char* value; const char* after; } rows[] = {
      {"345.5", "34550", "345.50"}, {"345.555", "", "345.555"}, {"345", "", "345"}};
  for (const auto& row : rows) {
    // The selection is taken away first, so that the typed text counts and not the level chosen in
    // the list.
    list->SetCurSel(-1);
    list->SetWindowText(row.typed);
    EXPECT_EQ(Value(wnd, &result), row.value) << row.typed;
    EXPECT_EQ(result, row.value[0] != '\0' ? 1 : 0) << row.typed;
    CString text;
    list->GetWindowText(text);
    EXPECT_STREQ(text, row.after);
  }
  // Without decimals a whole number is a price.
  facade.SendCode(Code("cu2702"));
  list->SetCurSel(-1);
  // The tick of cu2702 is 10 and 345 is no multiple of it, yet it is accepted: the check looks at
  // the decimals, not at the tick.
  list->SetWindowText("345");
  EXPECT_EQ(Value(wnd, &result), "345");
  EXPECT_EQ(result, 1);
}

// Follows one window from the request through refused replies, its snapshot and a second symbol to
// its end. The counts build on each other, so a step put in between shifts the later ones.
TEST_F(OrderPriceTest, TheSnapshotFillsEveryLevelShowsTheDefaultAndRegistersTheSymbol) {
  CCountingPrice facade;
  CScriptPriceWnd* wnd = Make(facade, CScriptPriceWnd::kModeEdit, true);
  facade.SendCode(Code("IF2701"));
  ASSERT_EQ(frame_->requests.size(), 1u);
  EXPECT_EQ(frame_->requests[0].tr, 1130);
  EXPECT_EQ(frame_->requests[0].window, wnd->GetSafeHwnd());
  // Nine bytes of exchange filled with blanks, six of code and 25 NULs make up the 40; the code's
  // field is filled with NUL here, not with blanks.
  EXPECT_EQ(frame_->requests[0].input, std::string("CFFEX    IF2701") + std::string(25, '\0'));
  EXPECT_TRUE(frame_->registrations.empty()) << "registered on the reply";

  // Before the reply every level is missing and nothing is shown.
  wnd->SetPriceType(kPriceLowerLimit, 0);
  EXPECT_EQ(EditText(wnd), "");
  EXPECT_EQ(wnd->GetPricebyType(kPriceLowerLimit), kMissingPrice);
  // The facade hands out whole numbers and has its own mark for a missing price, so the two must
  // not be mixed up.
  EXPECT_EQ(facade.GetPricebyType(kPriceLowerLimit), INT_MIN);
  EXPECT_EQ(wnd->OnSpinButton(1), 0) << "no price to step from";

  // Replies that are not this symbol's snapshot leave everything as it is.
  EXPECT_EQ(Reply(wnd, 1130, orderfixture::SnapshotBody("SHFE", "cu2702", IfLevels())), 0);
  // The symbol is right here, but the result is 99 where a good reply has 0.
  EXPECT_EQ(Reply(wnd, 1130, orderfixture::SnapshotBody("CFFEX", "IF2701", IfLevels()), 99), 0);
  // 300 bytes still hold the current price and both limits, so a short body must be refused as a
  // whole and not read as far as it goes.
  EXPECT_EQ(Reply(wnd, 1130, orderfixture::SnapshotBody("CFFEX", "IF2701", IfLevels()).substr(0, 300)), 0);
  EXPECT_EQ(facade.replies, 0);
  EXPECT_EQ(Reply(wnd, 1100, "other"), 1);
  EXPECT_EQ(facade.replies, 1) << "any other TR is a reply too";
  // The other TR reached the facade without touching the prices.
  EXPECT_EQ(wnd->GetPricebyType(kPriceCurrent), kMissingPrice);

  Answer(wnd);
  EXPECT_EQ(facade.replies, 2);
  // In the order of the types: upper limit, asks from the fifth to the first, current price, bids
  // from the first to the fifth, lower limit. Types count from 1, hence the index one lower.
  const double expected[kPriceTypes] = {3850, 3461, 3460, 3459, 3458, 3457, 3456.2,
                                        3455, 3454, 3453, 3452, 3451, 3150};
  for (int type = 1; type <= kPriceTypes; ++type)
    EXPECT_NEAR(wnd->GetPricebyType(type), expected[type - 1], 1e-6) << type;
  // Types just outside 1 to 13 give the missing price as well.
  EXPECT_EQ(wnd->GetPricebyType(0), kMissingPrice);
  EXPECT_EQ(wnd->GetPricebyType(14), kMissingPrice);
  // The whole-number form of 3456.2 loses its fraction.
  EXPECT_EQ(facade.GetCurrentPrice(), 3456);
  // The lower limit set before the reply is not what appears: the snapshot brings up the default.
  EXPECT_EQ(EditText(wnd), "3,456.2") << "the buy side's default, the current price";
  ASSERT_EQ(frame_->registrations.size(), 1u);
  const orderfixture::Registration& r = frame_->registrations[0];
  EXPECT_EQ(r.mode, 1);
  EXPECT_EQ(r.code, "IF2701");
  EXPECT_EQ(r.exchange, "CFFEX    ");
  EXPECT_EQ(r.kind, '4');
  EXPECT_EQ(r.mask, 3) << "quotes and order book";
  EXPECT_EQ(wnd->GetRegisteredCode(), Code("IF2701"));

  // Another symbol: the old registration goes, the prices with it.
  facade.SendCode(Code("cu2702"));
  // Just the removal of IF2701 has been added; cu2702 is registered when its own snapshot arrives.
  ASSERT_EQ(frame_->registrations.size(), 2u);
  EXPECT_EQ(frame_->registrations[1].mode, 0);
  EXPECT_EQ(frame_->registrations[1].code, "IF2701");
  EXPECT_EQ(wnd->GetPricebyType(kPriceCurrent), kMissingPrice);
  EXPECT_EQ(frame_->requests.size(), 2u);

  // The window goes: its symbol is unregistered.
  EXPECT_EQ(Reply(wnd, 1130, orderfixture::SnapshotBody("SHFE", "cu2702", IfLevels())), 1);
  // Taken after the reply that registers cu2702, so the growth below comes from closing the
  // window.
  const size_t before = frame_->registrations.size();
  wnd->DestroyWindow();
  // How many messages the closing sends is left open; what counts is that the last one removes the
  // symbol.
  ASSERT_GT(frame_->registrations.size(), before);
  EXPECT_EQ(frame_->registrations.back().mode, 0);
  EXPECT_EQ(frame_->registrations.back().code, "cu2702");
}

// The pushes build on one another: the text expected after a step is what the steps before it
// left.
TEST_F(OrderPriceTest, TheFollowedPriceFollowsEveryTradeFromTheFirstQuoteOn) {
  CCountingPrice facade;
  CScriptPriceWnd* wnd = Make(facade, CScriptPriceWnd::kModeEdit, true);
  facade.SendCode(Code("IF2701"));
  Answer(wnd);
  // The second argument is the follow flag; with 1 the edit takes over the price of each accepted
  // trade.
  wnd->SetPriceType(kPriceCurrent, 1);
  CCurPriceUpdateRcvThread* receiver = wnd->GetReceiver();
  ASSERT_NE(receiver, nullptr);

  // The first quote after the registration counts.
  Push(receiver, TIV_PUSH_FIRST_TICK, orderfixture::TickBody("CFFEX", "IF2701", "3460.4", "3460.2", "3460.6"));
  // Push returns before the window has shown the trade, so the messages have to be pumped until
  // the text changes.
  ASSERT_TRUE(PumpUntil([&] { return EditText(wnd) == "3,460.4"; })) << EditText(wnd);
  EXPECT_NEAR(wnd->GetPricebyType(kPriceBid1), 3460.2, 1e-6);
  EXPECT_NEAR(wnd->GetPricebyType(kPriceAsk1), 3460.6, 1e-6);
  Push(receiver, TIV_PUSH_TICK, orderfixture::TickBody("CFFEX", "IF2701", "3461.0", "3460.8", "3461.2"));
  ASSERT_TRUE(PumpUntil([&] { return EditText(wnd) == "3,461.0"; })) << EditText(wnd);

  // An order book changes the levels, not the value shown.
  Levels book = IfLevels();
  // The fifth bid is type 12 and the fifth ask type 2, so waiting on type 12 shows that the book
  // has arrived.
  book.bid[4] = "3300.0";
  book.ask[4] = "3600.0";
  Push(receiver, TIV_PUSH_HOKA, orderfixture::HokaBody("CFFEX", "IF2701", book));
  ASSERT_TRUE(PumpUntil([&] { return wnd->GetPricebyType(12) == 3300.0; }));
  EXPECT_NEAR(wnd->GetPricebyType(2), 3600.0, 1e-6);
  // Read after the levels have changed; an earlier look would pass even if the book altered the
  // text later.
  EXPECT_EQ(EditText(wnd), "3,461.0");

  // In one batch: another symbol's trade is skipped, an unknown symbol's ends the batch.
  receiver->SetSuspendMode(0);
  // The four trades are gathered while the receiver is suspended. The first is skipped, the second
  // sets 3462.0, the unknown code stops the reading and 3470.0 is not reached.
  Push(receiver, TIV_PUSH_TICK, orderfixture::TickBody("SHFE", "cu2702", "70000", "69990", "70010"));
  Push(receiver, TIV_PUSH_TICK, orderfixture::TickBody("CFFEX", "IF2701", "3462.0", "3461.8", "3462.2"));
  Push(receiver, TIV_PUSH_TICK, orderfixture::TickBody("CFFEX", "ZZ9999", "1.0", "1.0", "1.0"));
  Push(receiver, TIV_PUSH_TICK, orderfixture::TickBody("CFFEX", "IF2701", "3470.0", "3469.8", "3470.2"));
  receiver->SetSuspendMode(1);
  // The batch is taken in one go: its last trade, after the unknown symbol, is not shown.
  ASSERT_TRUE(PumpUntil([&] { return EditText(wnd) == "3,462.0"; })) << EditText(wnd);
  // The next batch is taken again.
  Push(receiver, TIV_PUSH_TICK, orderfixture::TickBody("CFFEX", "IF2701", "3463.0", "3462.8", "3463.2"));
  ASSERT_TRUE(PumpUntil([&] { return EditText(wnd) == "3,463.0"; })) << EditText(wnd);

  // Without the follow flag a trade changes the price only.
  wnd->SetPriceType(kPriceCurrent, 0);
  Push(receiver, TIV_PUSH_TICK, orderfixture::TickBody("CFFEX", "IF2701", "3464.0", "3463.8", "3464.2"));
  // Waits for the price and not for the text, for the text is meant to stay: once 3464.0 is in,
  // the trade has certainly been handled.
  ASSERT_TRUE(PumpUntil([&] { return wnd->GetPricebyType(kPriceCurrent) == 3464.0; }));
  EXPECT_EQ(EditText(wnd), "3,463.0");
}

// The snapshot is needed for the first step, which starts from the current price when the edit is
// empty.
TEST_F(OrderPriceTest, TheSpinStepsByTicksFromTheDefaultPriceOfAnEmptyEdit) {
  CCountingPrice facade;
  CScriptPriceWnd* wnd = Make(facade, CScriptPriceWnd::kModeEdit, true);
  facade.SendCode(Code("IF2701"));  // tick 0.2
  Answer(wnd);
  wnd->SetValue(CString(""));
  // Read after the edit was emptied, so the count below covers the one step.
  const int changes = facade.changes;
  EXPECT_EQ(wnd->OnSpinButton(1), 1);
  EXPECT_EQ(EditText(wnd), "3,456.4") << "one tick above the current price";
  EXPECT_EQ(facade.changes, changes + 1);
  // Later steps start from the shown value: 3456.4 goes to 3456.2 and then to 3456.0. Starting
  // from the current price again would end elsewhere.
  EXPECT_EQ(wnd->OnSpinButton(-1), 1);
  EXPECT_EQ(wnd->OnSpinButton(-1), 1);
  EXPECT_EQ(EditText(wnd), "3,456.0");
  // The spin's own notification steps the same way.
  wnd->SendMessage(WM_TIV_SPIN_DELTA, 1, 0);
  // The 1 in the WPARAM is one tick up.
  EXPECT_EQ(EditText(wnd), "3,456.2");
}

// The rectangles lie one below the other on the host, so the picture at the end holds the three
// windows side by side in one image.
TEST_F(OrderPriceTest, TheThreeModesWithSpinAndPicker) {
  CCountingPrice edit, editable, dropList;
  CScriptPriceWnd* a = Make(edit, CScriptPriceWnd::kModeEdit, true, CRect(10, 10, 210, 34));
  CScriptPriceWnd* b = Make(editable, CScriptPriceWnd::kModeEditableList, true, CRect(10, 50, 210, 74));
  CScriptPriceWnd* c = Make(dropList, CScriptPriceWnd::kModeDropList, false, CRect(10, 90, 210, 114));
  for (CCountingPrice* f : {&edit, &editable, &dropList}) f->SendCode(Code("IF2701"));
  // Each window keeps its own prices, so each needs its own reply.
  for (CScriptPriceWnd* w : {a, b, c}) Answer(w);
  // Edit: edit, spin, 24-pixel picker; lists: the list with or without the picker.
  CRect rect;
  a->GetPickerWnd()->GetWindowRect(&rect);
  a->ScreenToClient(&rect);
  // Of the 200 pixels the picker takes the last 24. The spin ends at 175, one pixel before it, and
  // is 19 wide; the edit has the rest.
  EXPECT_EQ(rect, CRect(176, 0, 200, 24));
  a->GetSpinWnd()->GetWindowRect(&rect);
  a->ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(156, 0, 175, 24));
  // The modes with a list have no edit window, so code that uses GetEditWnd must expect null.
  EXPECT_EQ(b->GetEditWnd(), nullptr);
  EXPECT_NE(b->GetPickerWnd(), nullptr);
  // This window was made without buttons.
  EXPECT_EQ(c->GetPickerWnd(), nullptr);
  EXPECT_EQ(a->GetPickerWnd()->GetDlgCtrlID(), CScriptPriceWnd::kPickerId);
  Shot("orderprice-modes");
}

}  // namespace

namespace {

// Derives from the price test's fixture to use its helpers under a suite name of its own.
class OrderPriceThreadTest : public OrderPriceTest {
 protected:
  // Ticks of IF2701 rising by a tick from 3460.2: the last at 3460.0 + 0.2 * count.
  static std::vector<testframe::PushRecord> Rising(int count) {
    std::vector<testframe::PushRecord> ticks;
    for (int i = 1; i <= count; ++i) {
      char price[16];
      // One decimal in the text hides the small error of 0.2 * i, so the 200th tick reads exactly
      // "3500.0". Price, bid and ask are the same, which lets the test check the bid against the
      // last trade.
      std::snprintf(price, sizeof price, "%.1f", 3460.0 + 0.2 * i);
      ticks.push_back({TIV_PUSH_TICK, orderfixture::TickBody("CFFEX", "IF2701", price, price, price)});
    }
    return ticks;
  }
};

// Quotes pushed from another thread while the window shows, paints and reads them, then
// while it closes: the followed price ends at the last trade, and the closing window
// leaves the pusher no receiver.
TEST_F(OrderPriceThreadTest, QuotesFromAnotherThreadWhileTheWindowPaintsAndCloses) {
  CCountingPrice facade;
  // Set up before the snapshot is answered, because that reply makes the window register and the
  // feed has to see it. Being declared after the facade, it is also destroyed before it.
  testframe::CPushFeed feed(testframe::CPushFeed::Head::Realtime, *frame_, WM_TIV_REGISTER_REALTIME);
  CScriptPriceWnd* wnd = Make(facade, CScriptPriceWnd::kModeEdit, true);
  facade.SendCode(Code("IF2701"));
  Answer(wnd);
  wnd->SetPriceType(kPriceCurrent, 1);
  // The window's registration has reached the feed; without a receiver the rounds below would test
  // nothing.
  ASSERT_EQ(feed.Receivers(), 1);
  feed.Start(Rising(200));
  double bid = 0;
  EXPECT_TRUE(feed.ServeUntil(
      [&] {
        wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Keeps the highest bid seen while the feed runs, so prices are read in the middle of the
        // updates and not just at the end.
        bid = std::max(bid, wnd->GetPricebyType(kPriceBid1));
      },
      [&] { return feed.Ended() && EditText(wnd) == "3,500.0"; }))
      << EditText(wnd);
  EXPECT_EQ(feed.Refused(), 0);
  EXPECT_NEAR(wnd->GetPricebyType(kPriceBid1), 3500.0, 1e-6);
  // The snapshot's first bid was 3455.0, so a higher value than 3460.0 can only come from a push.
  EXPECT_GT(bid, 3460.0);

  // Closed halfway through the next round.
  feed.Start(Rising(400));
  // Waits until at least 300 records are queued, so the window closes after pushes have come in
  // and not before the first.
  ASSERT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Queued() >= 300; }));
  wnd->DestroyWindow();
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  // Read after the window is destroyed and compared once the feed has ended; a record taken in
  // between would raise it.
  const int queued = feed.Queued();
  EXPECT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Ended(); }));
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed window's receiver";
  EXPECT_EQ(feed.Refused(), 0);
}

}  // namespace
