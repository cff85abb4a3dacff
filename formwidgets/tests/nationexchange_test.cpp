// The nation and exchange combos: the selection report, all-exchange mode, zoom and the
// facades without combos.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formwidgets/nationexchange.h"
#include "platform/testing/display.h"

namespace {

// These tests create the nation and exchange combos through their facades and check what the
// facades report, keep and answer. Lists are filled by hand with records the fixture owns, and a
// user's choice is imitated by setting the selection and then sending the combo's notice to its
// parent. Counting facades record the change reports, so a test can tell a reported choice from a
// silent one. The last test calls the same facades without creating any combo.
class NationExchangeApp : public CWinApp {
 public:
  NationExchangeApp() : CWinApp("NationExchangeTest") {}
};

// A facade that counts the changes its combo reports.
class CCountingExchange : public CWrappingScriptExchange {
 public:
  int changes = 0;
  void OnExchangeChange() override { ++changes; }
};

class CCountingNation : public CWrappingScriptNation {
 public:
  int changes = 0;
  void OnNationChange() override { ++changes; }
};

class NationExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool ready = [] {
      if (!AfxGetApp()) {
        new NationExchangeApp;  // lives as long as the process
        AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
        AfxGetApp()->InitApplication();
      }
      return true;
    }();
    (void)ready;
    host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 300, 200,
                   nullptr, nullptr);
    // The three records differ only in their code; the rest is zeroed. The third repeats the first
    // in lower case for the comparison that ignores letter case.
    for (auto& [record, code] : {std::pair{&shfe_, "SHFE"}, std::pair{&dce_, "DCE"}, std::pair{&shfeLower_, "shfe"}}) {
      std::memset(record, 0, sizeof *record);
      std::strcpy(record->szExchangeCode, code);
    }
  }
  void TearDown() override {
    if (host_.GetSafeHwnd() != nullptr) host_.DestroyWindow();
    platform::test::PumpMessages();
  }
  // Puts an exchange into the list, as a source would.
  static void AddExchange(CWrappingScriptExchange& facade, EXCHANGE_RECORD* record) {
    CComboBox* combo = facade.Combo();
    const int item = combo->AddString(record->szExchangeCode);
    // Uses the index AddString returned, so the record stays with its own text wherever the combo
    // placed the item.
    combo->SetItemDataPtr(item, record);
  }
  // The user picks item n: selection, then the combo's notice to its parent.
  static void Pick(CWrappingScriptExchange& facade, int n) {
    CComboBox* combo = facade.Combo();
    // SetCurSel does not send CBN_SELCHANGE, so the notice has to be sent separately. That is also
    // why a selection made by the program can stay unreported.
    combo->SetCurSel(n);
    combo->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELCHANGE),
                                    reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
  }

  CWnd host_;
  EXCHANGE_RECORD shfe_, dce_, shfeLower_;
};

TEST_F(NationExchangeTest, AChangeOfExchangeIsReportedOnceAndLetterCaseIsNoChange) {
  CCountingExchange facade;
  ASSERT_EQ(facade.CreateExchangeWnd(CRect(0, 0, 120, 22), &host_, &facade, 7, 0), 1);
  AddExchange(facade, &shfe_);
  AddExchange(facade, &dce_);
  AddExchange(facade, &shfeLower_);
  // A combo without a selection answers nine spaces, unlike a facade without a combo, which
  // answers an empty string.
  EXPECT_EQ(facade.RecvExchageCode(), "         ");  // nothing selected: nine spaces
  EXPECT_EQ(facade.GetCount(), 3);
  Pick(facade, 0);
  EXPECT_EQ(facade.changes, 1);
  EXPECT_EQ(facade.RecvExchageCode(), "SHFE");
  Pick(facade, 0);  // the same again
  // The selected item really changes from 0 to 2, yet the count stays at 1, because the codes are
  // compared and not the positions.
  Pick(facade, 2);  // "shfe": only the letter case differs
  EXPECT_EQ(facade.changes, 1);
  Pick(facade, 1);
  EXPECT_EQ(facade.changes, 2);
  facade.SetCurSel(0);  // selected by the program: no report
  EXPECT_EQ(facade.changes, 2);
}

TEST_F(NationExchangeTest, WithoutANationTheListIsEmptiedAndANewCodeEmptiesItAgain) {
  CCountingExchange facade;
  ASSERT_EQ(facade.CreateExchangeWnd(CRect(0, 0, 120, 22), &host_, &facade, 7, 0), 1);
  AddExchange(facade, &shfe_);
  // A null partner switches the combo to all-exchange mode and clears the list, including the item
  // just added.
  facade.SetWrapNation(nullptr);
  EXPECT_EQ(facade.GetCount(), 0);
  EXPECT_EQ(facade.Combo()->GetAllExchangeViewMode(), 1);
  // An item is added again so that the next check shows the new code emptying the list, not merely
  // finding it empty.
  AddExchange(facade, &shfe_);
  facade.SendExchangeCode("  DCE ");
  EXPECT_EQ(facade.GetCount(), 0);
  EXPECT_EQ(facade.changes, 0);
}

TEST_F(NationExchangeTest, LinkedCombosAndTheNationCombosSilence) {
  CCountingExchange exchange;
  CCountingNation nation;
  ASSERT_EQ(exchange.CreateExchangeWnd(CRect(0, 0, 120, 22), &host_, &exchange, 7, 0), 1);
  ASSERT_EQ(nation.CreateNationWnd(CRect(0, 30, 120, 52), &host_, &nation, 8), 1);
  AddExchange(exchange, &shfe_);
  // Each side is told about the other separately; linking one facade does not link its partner.
  exchange.SetWrapNation(&nation);
  nation.SetWrapExchange(&exchange);
  EXPECT_EQ(exchange.Combo()->GetAllExchangeViewMode(), 0);
  EXPECT_EQ(exchange.GetCount(), 1);  // a partner keeps the list
  EXPECT_EQ(nation.Combo()->GetExchangeCombo(), exchange.GetExchangeWnd());
  nation.LoadNatExchangeData();
  EXPECT_EQ(nation.Combo()->GetCount(), 0);  // no source of nations
  nation.Combo()->AddString("CHN");
  nation.Combo()->SetCurSel(0);
  // The id 8 is the one the nation combo was created with, so the host receives the notice just as
  // it would for a real choice.
  host_.SendMessage(WM_COMMAND, MAKEWPARAM(8, CBN_SELCHANGE), reinterpret_cast<LPARAM>(nation.Combo()->GetSafeHwnd()));
  EXPECT_EQ(nation.changes, 0);
  // "CHN" is the selected text at this point, but it was added as a bare string without a nation
  // record, and the answer stays empty.
  EXPECT_EQ(nation.RecvNationCode(), "");
  nation.SendNationCode("CHN");
  EXPECT_EQ(nation.RecvNationCode(), "");
}

TEST_F(NationExchangeTest, ZoomSetsTheSelectionFieldFromTheDefaultItemHeight) {
  CCountingExchange facade;
  ASSERT_EQ(facade.CreateExchangeWnd(CRect(0, 0, 120, 22), &host_, &facade, 7, 0), 1);
  facade.MoveExchangeCombo(1.0f, 2.0f);
  // Index -1 asks for the height of the selection field, not of a list item.
  EXPECT_EQ(facade.Combo()->GetItemHeight(-1), 34);
  CRect rect;
  facade.Combo()->GetWindowRect(&rect);
  host_.ScreenToClient(&rect);
  CRect client;
  host_.GetClientRect(&client);
  EXPECT_EQ(rect.left, 0);
  // The combo was created 120 wide but now spans the host's client area, 300 for this borderless
  // window. The horizontal factor of 1 therefore does not keep the old width.
  EXPECT_EQ(rect.Width(), client.Width());
}

TEST_F(NationExchangeTest, FacadesWithoutCombosAnswerNeutrally) {
  CCountingExchange exchange;
  CCountingNation nation;
  EXPECT_EQ(exchange.RecvExchageCode(), "");
  EXPECT_EQ(exchange.GetCount(), 0);
  exchange.SetCurSel(0);
  exchange.SendExchangeCode("SHFE");
  // The facades are linked to each other while neither has a combo, so the later calls also meet a
  // partner without a window.
  exchange.SetWrapNation(&nation);
  exchange.MoveExchangeCombo(2.0f, 2.0f);
  nation.SetWrapExchange(&exchange);
  nation.MoveNationCombo(2.0f, 2.0f);
  EXPECT_EQ(nation.RecvNationCode(), "");
  // The counters only grow from 0, so a sum of 0 means that neither facade reported anything.
  EXPECT_EQ(exchange.changes + nation.changes, 0);
}

}  // namespace
