// The account, password and price-type controls in loaded screens without a terminal: how the
// screen manager pairs account and password objects, and the price-type control's combo
// extent, symbol records, values, request text and events.
#include <cstring>
#include <string>

#include "formparts/accountinputs.h"
#include "formparts/orderinputs.h"
#include "formrunner/accountcontrols.h"
#include "platform/testing/display.h"
#include "screentest.h"
#include "symboltable/symboltable.h"

namespace accountcontrols_test {

using screentest::AllEvents;
using screentest::CFormWriter;
using screentest::ScreenTest;

class AccountControlsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    parent_.ShowWindow(SW_SHOWNA);
    previous_ = AfxGetResourceHandle();
    bundle_ = ::LoadLibrary("termres.dll");
    ASSERT_NE(bundle_, nullptr);
    AfxSetResourceHandle(bundle_);
  }
  void TearDown() override {
    AfxSetResourceHandle(previous_);
    ::FreeLibrary(bundle_);
    ScreenTest::TearDown();
  }
  template <class T>
  static T* Control(CWrappingScreen& facade, size_t index) {
    const auto& controls = facade.GetScreenManager()->GetControls();
    return index < controls.size() ? dynamic_cast<T*>(controls[index]) : nullptr;
  }
  static CScreenManager* Manager(CWrappingScreen& facade) { return facade.GetScreenManager(); }
  static std::string Eval(CWrappingScreen& facade, const std::u16string& expression) {
    CScreen& screen = Manager(facade)->GetScreen();
    screen.SetString("<failed>");
    screen.RunScriptText((u"Screen.String = '' + (" + expression + u");").c_str());
    return screen.GetString().GetString();
  }
  static CODE_TABLE Record(char kind, const char* exchange) {
    CODE_TABLE r;
    std::memset(&r, ' ', sizeof(r));
    std::memset(r.szExchangeId, 0, sizeof(r.szExchangeId));
    std::memcpy(r.szExchangeId, exchange, std::strlen(exchange));
    r.cInstKind = kind;
    return r;
  }
  formparts::CBaseHokaType* AddHoka(CFormWriter& form, const char* name, int id, int symbolID) {
    auto* hoka = form.AddAs<formparts::CBaseHokaType>("HokaType", name, CRect(10, 100, 130, 124), id);
    hoka->SetComboRect(CRect(10, 100, 130, 200));  // a list 100 high
    hoka->SetJongCodeCtrlID(symbolID);
    hoka->SetTradeKind(0);
    hoka->SetEventKey("1");
    return hoka;
  }

  HINSTANCE previous_ = nullptr;
  HINSTANCE bundle_ = nullptr;
};

TEST_F(AccountControlsTest, APasswordObjectGetsAControlOnlyRightAfterAnAccountObject) {
  struct Case {
    const char* name;
    std::vector<const char*> types;
    std::vector<bool> controlled;  // per object: a control of its own class
  } cases[] = {
      {"pair", {"AccountNo", "PassWord"}, {true, true}},
      {"static between", {"AccountNo", "Static", "PassWord"}, {true, true, false}},
      {"password alone", {"PassWord", "Static"}, {false, true}},
      {"account last", {"Static", "AccountNo"}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFormWriter form;
    int id = 1;
    for (const char* type : c.types) {
      formparts::CBaseObject* object = form.Add(type, (std::string("o") + std::to_string(id)).c_str(),
                                                CRect(10, 10 + 30 * id, 200, 34 + 30 * id), id);
      if (std::strcmp(type, "Static") == 0) object->SetTitle("label");
      ++id;
    }
    form.Write(Folder(), "pairs");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "pairs"), 1);
    size_t index = 0;
    CQVAccountNo* account = nullptr;
    CQVPassWord* password = nullptr;
    for (size_t i = 0; i < c.types.size(); ++i) {
      const std::string type = c.types[i];
      if (!c.controlled[i]) continue;  // no control at all for the object
      CIFControl* control = Manager(facade)->GetControls().at(index++);
      if (type == "AccountNo") account = dynamic_cast<CQVAccountNo*>(control);
      if (type == "PassWord") password = dynamic_cast<CQVPassWord*>(control);
      if (type != "Static") {
        EXPECT_NE(control->GetControlWnd(), nullptr) << type;
      }
    }
    EXPECT_EQ(Manager(facade)->GetControls().size(), index);
    if (account == nullptr) {
      EXPECT_EQ(password, nullptr);
      continue;
    }
    // Every account control has its account window, alone or linked.
    EXPECT_TRUE(account->HasAccountWnd());
    if (password != nullptr) {
      EXPECT_EQ(password->GetAccountControl(), account);
      ASSERT_NE(password->GetPassWindow(), nullptr);
      EXPECT_EQ(password->GetPassWindow()->GetAccWnd(), account->GetAccWnd());
      EXPECT_EQ(account->GetAccWnd()->GetPassWnd(), password->GetPassWindow());
    } else {
      EXPECT_EQ(account->GetAccWnd()->GetPassWnd(), nullptr);
    }
  }
}

TEST_F(AccountControlsTest, WithoutAccountsTheControlsAnswerNeutrallyAndRefuseRequestFields) {
  CFormWriter form;
  form.Add("AccountNo", "Acc", CRect(10, 10, 200, 34), 1);
  form.AddAs<formparts::CBasePassWord>("PassWord", "Pass", CRect(210, 10, 300, 34), 2)->SetCommitBtnMode(FALSE);
  form.Write(Folder(), "empty");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "empty"), 1);
  EXPECT_EQ(Eval(facade, u"Acc.RecvGetAccount() + '|' + Acc.GetAccountName() + '|' + Acc.GetAccountNum() + '|' + "
                         u"Acc.GetCurrentAccKind() + '|' + (Acc.SetAccount('demo01') ? 'T' : 'F')"),
            "||0|0|F");
  EXPECT_EQ(Eval(facade, u"Pass.RecvGetPass() + '|' + Pass.IsConfirmPass() + '|' + (Pass.SendSetPass('x') ? 'T' : 'F')"),
            "|0|F");
  CString out;
  for (size_t i : {0u, 1u}) {
    try {
      Manager(facade)->GetControls()[i]->GetText(&out, 1, 15, FALSE);
      ADD_FAILURE() << "an empty value reached the request field";
    } catch (const CQVException& e) {
      EXPECT_EQ(e.GetMessage(), i == 0 ? CString("계좌번호가 입력되지 않았습니다.") : CString("비밀번호가 입력되지 않았습니다."));
    }
  }
}

TEST_F(AccountControlsTest, ThePriceTypeComboFollowsTheManagersSymbolRecords) {
  CFormWriter form;
  AddHoka(form, "Hoka", 7, 3);
  AddHoka(form, "Other", 8, 4);
  form.SetScript("function Hoka::OnSelectChange(code) { Screen.String += 's' + code; }\n", AllEvents());
  form.Write(Folder(), "hoka");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "hoka"), 1);
  auto* hoka = Control<CQVHokaType>(facade, 0);
  auto* other = Control<CQVHokaType>(facade, 1);
  ASSERT_NE(hoka, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Manager(facade)->GetOrderInputs().size(), 2u);
  // No symbol yet: no entries, disabled, and the value 0 for the request.
  EXPECT_EQ(hoka->GetCombo()->GetCount(), 0);
  EXPECT_FALSE(hoka->GetCombo()->IsWindowEnabled());
  EXPECT_EQ(Eval(facade, u"Hoka.GetValue()"), "0");
  CString text;
  EXPECT_EQ(*hoka->GetText(&text, 1, 4, FALSE), "0");

  // A record for symbol control 3 reaches only the control that follows it.
  CODE_TABLE futures = Record('4', "DCE");
  Manager(facade)->HandCodeToOrderInputs(3, &futures);
  EXPECT_EQ(Manager(facade)->GetCurrentCodeRecord(), &futures);
  EXPECT_EQ(hoka->GetCombo()->GetCount(), 2);
  EXPECT_TRUE(hoka->GetCombo()->IsWindowEnabled());
  EXPECT_EQ(other->GetCombo()->GetCount(), 0);
  // The limit entry is code 0 as well.
  EXPECT_EQ(Eval(facade, u"Hoka.GetValue()"), "0");
  EXPECT_EQ(*hoka->GetText(&text, 1, 4, FALSE), "0");

  Manager(facade)->GetScreen().SetString("");
  Manager(facade)->GetScreen().RunScriptText(u"Hoka.SetValue(3);");
  EXPECT_STREQ(Manager(facade)->GetScreen().GetString(), "s3");
  EXPECT_EQ(Eval(facade, u"Hoka.GetValue()"), "3");
  EXPECT_EQ(*hoka->GetText(&text, 1, 4, FALSE), "3");

  // Shanghai rules: the limit entry alone; a symbol the master does not hold changes nothing.
  CODE_TABLE shanghai = Record('4', "SHFE");
  hoka->SetCodeTable(&shanghai);
  EXPECT_EQ(hoka->GetCombo()->GetCount(), 1);
  Manager(facade)->GetScreen().RunScriptText(u"Hoka.SetFullCode('nosuchcode', '');");
  EXPECT_EQ(hoka->GetCombo()->GetCount(), 1);
  // Disabled by the script always reaches the object and the combo.
  Manager(facade)->GetScreen().RunScriptText(u"Hoka.EnableWindow(false); Hoka.EnableWindow(false);");
  EXPECT_FALSE(hoka->GetBaseObject()->IsEnable());
  EXPECT_FALSE(hoka->GetCombo()->IsWindowEnabled());
}

TEST_F(AccountControlsTest, AControlCreatedAfterASymbolRecordStartsWithItsEntries) {
  CFormWriter form;
  AddHoka(form, "Hoka", 7, 3);
  form.Write(Folder(), "late");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "late"), 1);
  CODE_TABLE futures = Record('4', "DCE");
  Manager(facade)->HandCodeToOrderInputs(3, &futures);
  // A second screen of the same form: the manager's record is new to it, so take the first
  // screen's manager's as the current one by hand.
  CQVHokaType late;
  auto* object = static_cast<formparts::CBaseHokaType*>(Control<CQVHokaType>(facade, 0)->GetBaseObject());
  late.InitControl(&late, object->CreateObject(), Manager(facade));
  ASSERT_NE(late.GetCombo(), nullptr);
  EXPECT_EQ(late.GetCombo()->GetCount(), 2) << "the manager's current record at creation";
  late.DestroyWindow();
  delete late.GetBaseObject();
}

TEST_F(AccountControlsTest, TheComboExtentIsTheDesignedListScaledPlusTheWindowHeight) {
  CFormWriter form;
  AddHoka(form, "Hoka", 7, 3);
  form.Write(Folder(), "extent");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "extent"), 1);
  auto* hoka = Control<CQVHokaType>(facade, 0);
  ASSERT_NE(hoka, nullptr);
  hoka->Zoom(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(hoka->GetListRatio(), 1.0f);
  CQVHokaType fresh;
  EXPECT_FLOAT_EQ(fresh.GetListRatio(), -1.0f);

  CRect window;
  hoka->GetClientRect(&window);
  EXPECT_EQ(window.Height(), formparts::CBaseHokaType::kHeight);
  EXPECT_EQ(hoka->ListExtent(window.Height()), 100 + 24);
  hoka->Zoom(1.0f, 1.5f);
  hoka->GetClientRect(&window);
  EXPECT_EQ(window.Height(), 36);
  EXPECT_EQ(hoka->ListExtent(window.Height()), 150 + 36);
  // The dropped list reaches the extent (the closed field keeps the colour combo's height).
  CRect dropped;
  hoka->GetCombo()->GetDroppedControlRect(&dropped);
  EXPECT_GE(dropped.Height(), 150);
}

TEST_F(AccountControlsTest, ShowAndEnableReachTheObjectAndTheInputWindowsEveryTime) {
  CFormWriter form;
  form.Add("AccountNo", "Acc", CRect(10, 10, 200, 34), 1);
  form.Add("PassWord", "Pass", CRect(210, 10, 300, 34), 2);
  form.Write(Folder(), "show");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "show"), 1);
  auto* account = Control<CQVAccountNo>(facade, 0);
  auto* password = Control<CQVPassWord>(facade, 1);
  ASSERT_NE(account, nullptr);
  ASSERT_NE(password, nullptr);
  // The password's ShowWindow does not compare: a hidden window of a visible object shows.
  password->ShowWindow(SW_HIDE);
  account->ShowWindow(SW_HIDE);
  Manager(facade)->GetScreen().RunScriptText(u"Pass.ShowWindow(true); Acc.ShowWindow(true);");
  EXPECT_TRUE(password->IsWindowVisible());
  EXPECT_FALSE(account->IsWindowVisible()) << "the account's shared ShowWindow compares with the object";
  // EnableWindow(false) twice: the object and the combo follow each time; the control's own
  // window keeps its state.
  CScriptFlatAccCombo* combo = account->GetAccWnd()->GetCombo();
  for (int i = 0; i < 2; ++i) {
    account->GetBaseObject()->SetEnable(TRUE);
    Manager(facade)->GetScreen().RunScriptText(u"Acc.EnableWindow(false);");
    EXPECT_FALSE(account->GetBaseObject()->IsEnable());
    EXPECT_FALSE(combo->IsWindowEnabled());
    EXPECT_TRUE(account->IsWindowEnabled());
  }
  Manager(facade)->GetScreen().RunScriptText(u"Pass.EnableWindow(false);");
  EXPECT_FALSE(password->GetBaseObject()->IsEnable());
  EXPECT_FALSE(password->GetPassWindow()->GetEdit()->IsWindowEnabled());
}

}  // namespace accountcontrols_test
