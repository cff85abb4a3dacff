// The account combo filled from the test main frame's account table.
#include <cstring>
#include <memory>

#include "basekit/kitdata.h"
#include "mainframe_fixture.h"

namespace {

using wptest::CTestMainFrame;

// Fixture with five accounts in the main frame's table and a combo that comes into being on the
// first call of Combo(). That delay lets a test change or replace the table before the combo first
// reads it.
class AccComboTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    auto& f = MainFrame();
    // The arguments are kind, number, holder name, password and, in two rows, a broker. Row 1002
    // has a password of blanks only and is left out of every expected list below.
    f.accounts = {
        CTestMainFrame::Account('3', "1001", "Zhang San", "pw1", "8888"),
        CTestMainFrame::Account('3', "1002", "Blank Password", "   "),
        CTestMainFrame::Account('3', "1003", "Excluded", "pw3"),
        CTestMainFrame::Account('1', "1004", "", "pw4", "7777"),
        CTestMainFrame::Account('4', "1005", "Status 183", "pw5"),
    };
    // 1003 is the row that drops out when includeFlagged is 0, and 1005 is the one that
    // KEJA_FLAG_183 finds.
    f.accounts[2].cStatus[3] = 'Y';
    f.accounts[4].cStatus[1] = 'Y';
  }
  void TearDown() override {
    // The combo's window is a child of the host, so it goes before the base class takes its own
    // things down.
    combo_.reset();
    WpTest::TearDown();
  }
  CFlatAccCombo& Combo() {
    if (!combo_) {
      combo_ = std::make_unique<CFlatAccCombo>();
      // EXPECT rather than ASSERT, since the ASSERT macros return without a value and don't
      // compile in a function that returns a reference.
      EXPECT_TRUE(combo_->Create(Host(), CRect(10, 10, 170, 200), 11206));
    }
    return *combo_;
  }
  std::vector<CString> Listed() {
    std::vector<CString> out;
    for (int i = 0; i < Combo().GetCount(); ++i) {
      CString n;
      Combo().GetKejaNum(i, n);
      out.push_back(n);
    }
    return out;
  }
  std::unique_ptr<CFlatAccCombo> combo_;
};

// For KEJA_KIND_3 the table offers 1001, 1002 and 1003. The blank password removes 1002, and
// includeFlagged 0 then removes 1003 as well, which leaves 1001.
TEST_F(AccComboTest, KindFlagsAndStatusBytesChooseTheListedAccounts) {
  struct Case {
    unsigned flags;
    int includeFlagged;
    std::vector<CString> listed;
  } cases[] = {
      {KEJA_KIND_3, 1, {"1001", "1003"}},
      {KEJA_KIND_3, 0, {"1001"}},
      {KEJA_FLAG_183, 1, {"1005"}},
      {KEJA_KIND_1 | KEJA_KIND_3, 0, {"1001", "1004"}},
      {KEJA_KIND_5, 1, {}},
  };
  for (const Case& c : cases) {
    // One combo serves all cases. Neighbouring cases must differ in flags or includeFlagged,
    // because a call with an unchanged filter does not refill the list.
    Combo().SetKejaCombo(c.flags, nullptr, c.includeFlagged, 1);
    EXPECT_EQ(Listed(), c.listed) << std::hex << c.flags << " " << c.includeFlagged;
    EXPECT_EQ(Combo().IsWindowEnabled() != 0, !c.listed.empty());
    EXPECT_EQ(Combo().GetCurSel(), c.listed.empty() ? -1 : 0);
  }
}

TEST_F(AccComboTest, ItemRecordsCarryNoPasswordAndBrokerIsTenBytes) {
  MainFrame().accounts[0] = CTestMainFrame::Account('3', "1001", "Zhang San", "secret", "1234567890");
  // The seven bytes are copied without a terminator, so the comparison further down gives the
  // length itself.
  std::memcpy(MainFrame().accounts[0].szProductID, "PRODUCT", 7);
  Combo().SetKejaCombo(KEJA_KIND_3, nullptr, 1, 1);
  // The blanks around the number must not hinder the lookup.
  KEJA_DETAIL* p = Combo().GetAccDetailInfo(CString(" 1001 "));
  ASSERT_NE(p, nullptr);
  for (char ch : p->szPassword) EXPECT_EQ(ch, 0);
  EXPECT_EQ(Combo().GetCurrentBrokerID("1001"), "1234567890");
  EXPECT_EQ(CString(p->szProductID, 7), "PRODUCT");  // the rest of the record is kept

  // The record handed in still holds "secret", so the zero bytes expected below show that the
  // password is cleared on this path too. A null record empties the selection and returns 0.
  EXPECT_EQ(Combo().SetSelAccInfo(&MainFrame().accounts[0]), 1);
  ASSERT_NE(Combo().GetSelAccInfo(), nullptr);
  for (char ch : Combo().GetSelAccInfo()->szPassword) EXPECT_EQ(ch, 0);
  EXPECT_EQ(Combo().IsSameCurrAccNumber("1001"), 1);
  EXPECT_EQ(Combo().SetSelAccInfo(nullptr), 0);
  EXPECT_EQ(Combo().GetSelAccInfo(), nullptr);
}

TEST_F(AccComboTest, SameFilterDoesNotRebuildAndNameFollowsSelection) {
  CStatic name;
  name.Create("", WS_CHILD | WS_VISIBLE, CRect(180, 10, 300, 30), Host(), 77);
  // The name control is attached before the fill, so the automatic selection of the first account
  // already writes its name there.
  Combo().SetAccountNameControl(&name);
  Combo().SetKejaCombo(KEJA_KIND_3, nullptr, 1, 1);
  CString text;
  name.GetWindowText(text);
  EXPECT_EQ(text, "Zhang San");

  CString number("1003");
  EXPECT_EQ(Combo().SetCurrentKeja(number), 1);
  name.GetWindowText(text);
  EXPECT_EQ(text, "Excluded");

  // The table grows, but the filter is the same: the list keeps its two entries and its selection
  // on 1003. ReLoadAccNo reads the table again and lists 1001, 1003 and 1006.
  MainFrame().accounts.push_back(CTestMainFrame::Account('3', "1006", "Late", "pw6"));
  Combo().SetKejaCombo(KEJA_KIND_3, nullptr, 1, 1);
  EXPECT_EQ(Combo().GetCount(), 2);
  EXPECT_EQ(Combo().GetCurSel(), 1);
  EXPECT_EQ(Combo().ReLoadAccNo(), 1);
  EXPECT_EQ(Combo().GetCount(), 3);

  // 1004 has kind '1', outside the filter, yet it can be added by number because the table holds
  // it. A second add is a duplicate and 9999 is not in the table, so both return 0.
  EXPECT_EQ(Combo().AddAccNo("1004"), 1);
  EXPECT_EQ(Combo().AddAccNo("1004"), 0);
  EXPECT_EQ(Combo().AddAccNo("9999"), 0);
  Combo().RemoveAccNo("1004");
  EXPECT_EQ(Combo().GetAccDetailInfo(CString("1004")), nullptr);
  name.DestroyWindow();
}

TEST_F(AccComboTest, KindOfCurrentNumberFromTableOrFromItsDigits) {
  Combo().SetKejaCombo(KEJA_KIND_1 | KEJA_KIND_3, nullptr, 1, 1);
  Combo().SetCurSel(2);  // 1004, kind '1' in the table
  EXPECT_EQ(Combo().GetCurrKejaKind(), '1');
  CString n;
  Combo().GetCurrentKejaNum(n);
  EXPECT_EQ(n, "1004");

  // None of these numbers is in the table, so the kind comes from the characters after the first
  // three: "ABC31" gives 31 and kind '2', while "ABC45" gives '5' and "ABC46" gives '6'. "AB" is
  // too short and falls back to '0'.
  struct Case {
    const char* number;
    char kind;
  } cases[] = {{"ABC01XYZ", '1'}, {"ABC31", '2'}, {"ABC11", '3'}, {"ABC45", '5'}, {"ABC91", '9'},
               {"ABC97", '8'}, {"ABC46", '6'}, {"ABC47", '6'}, {"ABC99", '0'}, {"AB", '0'}};
  for (const Case& c : cases) {
    int i = Combo().AddString(c.number);
    Combo().SetCurSel(i);
    EXPECT_EQ(Combo().GetCurrKejaKind(), c.kind) << c.number;
  }
}

TEST_F(AccComboTest, BrokerAndUserSelectByPrefix) {
  Combo().SetKejaCombo(KEJA_KIND_1 | KEJA_KIND_3, nullptr, 1, 1);
  // The broker is still empty, so the user alone decides and finds 1004 at index 2.
  CString broker, user("1004");
  EXPECT_EQ(Combo().SetCurrentBrokerIDUserID(broker, user), 1);
  EXPECT_EQ(Combo().GetCurSel(), 2);
  broker = "8888";
  user = "";
  EXPECT_EQ(Combo().SetCurrentBrokerIDUserID(broker, user), 1);
  EXPECT_EQ(Combo().GetCurSel(), 0);
  broker = "5555";
  EXPECT_EQ(Combo().SetCurrentBrokerIDUserID(broker, user), 0);
}

TEST_F(AccComboTest, DroppedWidthIsLongestLinePlusTwenty) {
  // Replaced before the first Combo() call. The second row has only a number, so the first one
  // sets the width.
  MainFrame().accounts = {CTestMainFrame::Account('3', "2001", "A rather long holder name here", "p"),
                          CTestMainFrame::Account('3', "2001", "", "p")};
  Combo().SetKejaCombo(KEJA_KIND_3, nullptr, 1, 1);
  Combo().ShowDropDown(TRUE);
  Pump();
  CClientDC dc(&Combo());
  // The extent depends on the font selected into the DC, so the text is measured in fontNormal
  // before the 20 pixels are added.
  CFont* old = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  int expect = dc.GetTextExtent("2001 A rather long holder name here").cx + 20;
  dc.SelectObject(old);
  EXPECT_EQ(Combo().GetDroppedWidth(), expect);
  Combo().ShowDropDown(FALSE);
}

TEST_F(AccComboTest, MissingTableLeavesComboEmptyAndDisabled) {
  // With no table there is no record and no current number, and the kind falls back to '0'.
  MainFrame().noTable = true;
  Combo().SetKejaCombo(KEJA_KIND_3, nullptr, 1, 1);
  EXPECT_EQ(Combo().GetCount(), 0);
  EXPECT_FALSE(Combo().IsWindowEnabled());
  EXPECT_EQ(Combo().GetCurrKejaKind(), '0');
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(AccComboTest, DISABLED_PicturesOfTheComboShutAndOpen) {
  CStatic name;
  name.Create("", WS_CHILD | WS_VISIBLE, CRect(180, 14, 320, 32), Host(), 77);
  Combo().SetAccountNameControl(&name);
  Combo().SetKejaCombo(KEJA_KIND_1 | KEJA_KIND_3, nullptr, 1, 1);
  Shot(Host(), "account_combo");
  Combo().ShowDropDown(TRUE);
  Pump();
  Shot(Host(), "account_combo_open");
  Combo().ShowDropDown(FALSE);
  name.DestroyWindow();
}

}  // namespace
