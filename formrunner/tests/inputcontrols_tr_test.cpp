// The input controls feeding the fields of a TR request through the screen's TR layer, and
// the combo's automatic request on a selection the user changed.
#include "formparts/accountinputs.h"
#include "formparts/buttons.h"
#include "formparts/textobjects.h"
#include "platform/testing/display.h"
#include "tr_test_support.h"

namespace {

using screentest::CFormWriter;
using screentest::ScreenTest;

class InputControlsTrTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::filesystem::create_directories(Folder() + "/TRTable");
    CBaseTREntity::SetTableFolder((Folder() + "/TRTable/").c_str());
    CEgMainDataMananger::Instance().Clear();
    // Fields 1 to 5, text of 1, 2, 1, 6 and 5 characters.
    trtest::WriteEnciphered(Folder() + "/TRTable/T0001.tbl",
                            "<TR Type='0' Server='0' Encryption='0' Transmission='1140'><I Kind='In'>"
                            "<Data ID='1' Unique='1' type='1' Size='1' perUnit='0'/>"
                            "<Data ID='2' Unique='2' type='1' Size='2' perUnit='0'/>"
                            "<Data ID='3' Unique='3' type='1' Size='1' perUnit='0'/>"
                            "<Data ID='4' Unique='4' type='1' Size='6' perUnit='0'/>"
                            "<Data ID='5' Unique='5' type='1' Size='5' perUnit='0'/></I>"
                            "<O Kind='Out'><Data ID='1' Unique='1' type='1' Size='1' perUnit='0'/></O></TR>");
  }
  void TearDown() override {
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    ScreenTest::TearDown();
  }
  static void Feed(formparts::CBaseObject* object, int field) {
    object->SetTRID(1);
    object->SetREQDID(field);
    object->SetREQDataIndex(field);
  }
  static void Pump() {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
};

TEST_F(InputControlsTrTest, EachInputControlFeedsItsRequestField) {
  CFormWriter form;
  auto* check = form.AddAs<formparts::CBaseCheckBox>("CheckBox", "Buy", CRect(10, 10, 90, 30), 1);
  check->SetChkTransData("B");
  check->SetUnChkTransData("S");
  check->SetDefCheck(1);
  Feed(check, 1);
  for (int i = 0; i < 3; ++i) {
    auto* radio = form.AddAs<formparts::CBaseRadio>("RadioButton", i == 0 ? "A" : i == 1 ? "B" : "C",
                                                     CRect(10, 40 + 24 * i, 90, 60 + 24 * i), 10 + i);
    radio->SetSelGroup(i == 0);
    radio->SetDefSelect(2);
    radio->SetTransData(i == 0 ? "ra" : i == 1 ? "rb" : "rc");
    Feed(radio, 2);
  }
  auto* combo = form.AddAs<formparts::CBaseCombo>("ComboBox", "Kind", CRect(100, 10, 200, 30), 20);
  combo->SetComboRect(CRect(100, 10, 200, 120));
  combo->SetDataSource(1);
  combo->SetType(1);
  combo->SetData("Limit;Market");
  combo->SetTransData("L;M");
  combo->SetCursel(1);
  Feed(combo, 3);
  auto* date = form.AddAs<formparts::CBaseDateTime>("DateTime", "Month", CRect(100, 40, 200, 60), 21);
  date->SetDateType(2);
  date->SetDSPKind(0);
  Feed(date, 4);
  auto* edit = form.AddAs<formparts::CBaseEdit>("Edit", "Qty", CRect(100, 70, 200, 90), 22);
  edit->SetDSPKind(4);
  edit->SetDataFill(2);
  edit->SetTitle("-12");
  Feed(edit, 5);
  form.Write(Folder(), "feeds");

  CWrappingScreen facade;
  trtest::CTrHost host;
  host.facade = &facade;
  ASSERT_EQ(facade.LoadScreen(CWrappingScreen::GetScreenPath("feeds"), CRect(0, 0, 0, 0), &parent_, &host, 100, -1), 1);
  CScreenManager* manager = facade.GetScreenManager();
  ASSERT_NE(manager->GetTRManager(), nullptr);
  host.manager = manager->GetTRManager();
  dynamic_cast<CQVDateTime*>(manager->GetControls()[5])->SetDate("20260305");
  manager->SendTRRequest(1, FALSE);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].record.nTrCode, 1140);
  EXPECT_EQ(host.requests[0].bytes, "Brc" "M" "202603" "-0012");
}

TEST_F(InputControlsTrTest, TheComboRequestsOnASelectionTheUserChanged) {
  CFormWriter form;
  auto* combo = form.AddAs<formparts::CBaseCombo>("ComboBox", "Kind", CRect(10, 10, 110, 30), 1);
  combo->SetComboRect(CRect(10, 10, 110, 120));
  combo->SetDataSource(1);
  combo->SetType(1);
  combo->SetData("Limit;Market;Stop");
  combo->SetTransData("L;M;S");
  combo->SetAutoREQ(TRUE);
  combo->SetEventKey("11111");
  Feed(combo, 3);
  form.SetScript("function Kind::OnSelChange() { Screen.String += 's'; }\n"
                 "function Screen::OnTimer(n) { Kind.SetCurSel(0); }\n",
                 screentest::AllEvents());
  form.Write(Folder(), "autocombo");
  CWrappingScreen facade;
  trtest::CTrHost host;
  host.facade = &facade;
  ASSERT_EQ(facade.LoadScreen(CWrappingScreen::GetScreenPath("autocombo"), CRect(0, 0, 0, 0), &parent_, &host, 100,
                              -1),
            1);
  CScreenManager* manager = facade.GetScreenManager();
  host.manager = manager->GetTRManager();
  parent_.ShowWindow(SW_SHOWNA);
  auto* control = dynamic_cast<CQVComboBox*>(manager->GetControls()[0]);
  ASSERT_NE(control, nullptr);
  control->SetFocus();
  Pump();
  platform::test::InjectKeyPress(VK_DOWN);
  Pump();
  ASSERT_EQ(control->GetCurSel(), 1);
  EXPECT_EQ(manager->GetScreen().GetString(), "s");
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].bytes.substr(3, 1), "M");
  // Chosen by the script first, then the same choice by the user from the list: the event, no request.
  manager->SendMessage(WM_TIMER, 1);
  ASSERT_EQ(control->GetCurSel(), 0);
  manager->SendMessage(WM_COMMAND, MAKEWPARAM(1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
  EXPECT_EQ(manager->GetScreen().GetString(), "ss");
  EXPECT_EQ(host.requests.size(), 1u);
}

TEST_F(InputControlsTrTest, EnterInAnEditRaisesOnEnterAndSendsItsTR) {
  CFormWriter form;
  auto* edit = form.AddAs<formparts::CBaseEdit>("Edit", "Qty", CRect(10, 10, 110, 30), 1);
  edit->SetDSPKind(4);
  edit->SetTitle("");
  edit->SetAutoREQ(TRUE);
  edit->SetDataFill(2);
  edit->SetEventKey("11111");
  Feed(edit, 5);
  form.SetScript("function Qty::OnEnter() { Screen.String += 'enter;'; }\n", screentest::AllEvents());
  form.Write(Folder(), "enter");
  CWrappingScreen facade;
  trtest::CTrHost host;
  host.facade = &facade;
  ASSERT_EQ(facade.LoadScreen(CWrappingScreen::GetScreenPath("enter"), CRect(0, 0, 0, 0), &parent_, &host, 100, -1), 1);
  CScreenManager* manager = facade.GetScreenManager();
  host.manager = manager->GetTRManager();
  parent_.ShowWindow(SW_SHOWNA);
  auto* control = dynamic_cast<CQVEdit*>(manager->GetControls()[0]);
  ASSERT_NE(control, nullptr);
  control->SetFocus();
  Pump();
  platform::test::InjectText("-12");
  Pump();
  platform::test::InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(manager->GetScreen().GetString(), "enter;");
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].bytes.substr(10, 5), "-0012");
}

}  // namespace
