// The symbol code, nation and exchange controls in loaded screens: events and requests only
// after the screen's start, the request values of the code types, the binding's text, the
// script members, the partner link and the change notification of the exchange control.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "codetables.h"
#include "formparts/accountinputs.h"
#include "formparts/orderinputs.h"
#include "formrunner/symbolcontrols.h"
#include "gateway/commdef.h"
#include "tr_test_support.h"

namespace {

using screentest::CFormWriter;
using screentest::ScreenTest;

// Builds one listed contract from which WriteCodeTables can write its tables. The month is year
// and month in four digits, because the expiry date below is computed from it. Prices, margins and
// limits are plain constants; the tests look only at the codes and exchanges.
instruments::Instrument Future(const std::string& exchange, const std::string& code, int month) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code;
  // The product is the code up to its first digit, so "cu2701" gives "cu" and "m2705" gives "m". A
  // code without a digit would be taken whole, since substr accepts npos as its length.
  in.product = code.substr(0, code.find_first_of("0123456789"));
  in.productName = in.product;
  in.month = month;
  in.multiplier = 10;
  in.tick = 1;
  in.openDate = 20260101;
  // The month is moved up two digits and the 15th is added: 2701 becomes 20000000 + 270100 + 15 =
  // 20270115. This only holds for years from 2000 on.
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.endDelivDate = in.expireDate;
  in.preSettle = 100;
  in.upperLimit = 110;
  in.lowerLimit = 90;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = exchange + ".csv";
  return in;
}

// Gives each test freshly written code tables with three contracts on two exchanges, one TR
// description and a visible parent window. The helpers load a form that a test has written to
// Folder() and read back what its scripts and controls produced.
class SymbolControlsTest : public ScreenTest {
 protected:
  // The order matters: the code tables are written before they are loaded, and both tables must be
  // in place before a test loads a screen. An ASSERT that fails here ends the set-up at once, and
  // the test body is then not run.
  void SetUp() override {
    ScreenTest::SetUp();
    parent_.ShowWindow(SW_SHOWNA);
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}, {"DCE", "DCE"}};
    set.instruments.push_back(Future("SHFE", "cu2701", 2701));
    set.instruments.push_back(Future("SHFE", "cu2702", 2702));
    set.instruments.push_back(Future("DCE", "m2705", 2705));
    instruments::WriteCodeTables(set, Folder());
    char current[1024] = {};
    ASSERT_NE(::getcwd(current, sizeof current), nullptr);
    previous_ = current;
    // SetCodeTableOnMemory takes no folder, so the working directory is switched to the written
    // tables just for the load and then put back. The reset before the load keeps entries of an
    // earlier test out of this one's tables.
    ASSERT_EQ(::chdir(Folder().c_str()), 0);
    CCodeTableMan::ResetCodeTableOnMemory();
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    ASSERT_EQ(::chdir(previous_.c_str()), 0);
    std::filesystem::create_directories(Folder() + "/TRTable");
    // The table folder is set through a static member and so outlives this fixture; TearDown puts
    // the relative default back.
    CBaseTREntity::SetTableFolder((Folder() + "/TRTable/").c_str());
    CEgMainDataMananger::Instance().Clear();
    // One request field of 40 characters.
    trtest::WriteEnciphered(Folder() + "/TRTable/T0001.tbl",
                            "<TR Type='0' Server='0' Encryption='0' Transmission='1130'><I Kind='In'>"
                            "<Data ID='1' Unique='1' type='1' Size='40' perUnit='0'/></I>"
                            "<O Kind='Out'><Data ID='1' Unique='1' type='1' Size='1' perUnit='0'/></O></TR>");
  }
  // The table folder and the code tables are static state shared by all tests of the process, so
  // they are reset here, before the base class clears up its own part.
  void TearDown() override {
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    CCodeTableMan::ResetCodeTableOnMemory();
    ScreenTest::TearDown();
  }
  // A symbol code object feeding request field 1 of TR 1.
  static formparts::CBaseJongCode* AddCode(CFormWriter& form, int codeType = 1) {
    // The returned form object can still be changed by the test, but only until form.Write saves
    // the form. Every object made here is named "Code", so a second one on the same form needs
    // another name.
    auto* code = form.AddAs<formparts::CBaseJongCode>("JongCode", "Code", CRect(10, 10, 250, 32), 3);
    code->SetCodeType(codeType);
    code->SetItemNameWndMode(FALSE);
    code->SetJongCategory(127);
    code->SetCategoryStyle(0);
    code->SetEventKey("11");
    code->SetTRID(1);
    code->SetREQDID(1);
    code->SetREQDataIndex(1);
    return code;
  }
  // Returns the result of LoadScreen, where 1 means loaded. The host learns of the facade before
  // the load, so it is already set if the load calls the host; the TR manager is fetched only
  // after success.
  int LoadWith(CWrappingScreen& facade, trtest::CTrHost& host, const char* name) {
    host.facade = &facade;
    const int loaded =
        facade.LoadScreen(CWrappingScreen::GetScreenPath(name), CRect(0, 0, 0, 0), &parent_, &host, 100, -1);
    if (loaded == 1) host.manager = facade.GetScreenManager()->GetTRManager();
    return loaded;
  }
  template <class T>
  static T* Control(CWrappingScreen& facade, size_t index) {
    // The index is the position in which the objects were added to the form. A wrong type gives
    // null, which the tests check for, while an index past the end makes at() throw.
    return dynamic_cast<T*>(facade.GetScreenManager()->GetControls().at(index));
  }
  // The scripts append to Screen.String, which makes it a log of events in the order they ran. The
  // log is never cleared between steps, so each later expectation repeats the earlier entries.
  static std::string Written(CWrappingScreen& facade) {
    return facade.GetScreenManager()->GetScreen().GetString().GetString();
  }
  // Reads the text through the same interface for every kind of control, asking for at most one
  // field of 40 characters, the size of the request field in T0001.tbl.
  static std::string Value(CIFControl* control) {
    CString value;
    control->GetText(&value, 1, 40, FALSE);
    return value.GetString();
  }

  std::string previous_;
};

// The same call, SendSetFullCode, is made before and after InitScreen. Before it, the control
// takes the symbol but raises no change event, sends no request and leaves the manager without a
// current record; afterwards all three happen.
TEST_F(SymbolControlsTest, NothingIsAnnouncedOrRequestedBeforeTheScreensStart) {
  CFormWriter form;
  AddCode(form)->SetAutoREQ(TRUE);
  form.SetScript("function Code::OnChangeCode(c) { Screen.String += 'change:' + c + ';'; }\n"
                 "function Code::OnExchangeCombo(e) { Screen.String += 'exchange:' + e + ';'; }\n",
                 screentest::AllEvents());
  form.Write(Folder(), "early");
  CWrappingScreen facade;
  trtest::CTrHost host;
  host.answer = 0;  // no reply awaited: every request goes
  ASSERT_EQ(LoadWith(facade, host, "early"), 1);
  auto* code = Control<CQVSelItemCodeCtrl>(facade, 0);
  ASSERT_NE(code, nullptr);
  CScreenManager* manager = facade.GetScreenManager();
  EXPECT_EQ(manager->GetSymbolCodeControl(), code);
  code->SendSetFullCode("cu2701");
  EXPECT_EQ(Written(facade), "");
  EXPECT_TRUE(host.requests.empty());
  EXPECT_EQ(manager->GetCurrentCodeRecord(), nullptr);  // nothing handed over before the start
  code->OnExchangeCombo("SHFE     ");                // the exchange is announced at any time
  EXPECT_EQ(Written(facade), "exchange:SHFE     ;");

  facade.InitScreen(0);
  // Starting the screen sends the automatic request by itself, so the list is emptied to count
  // only what the symbol change sends.
  host.requests.clear();
  code->SendSetFullCode("cu2702");
  EXPECT_EQ(Written(facade), "exchange:SHFE     ;change:cu2702;");
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].record.nTrCode, 1130);
  // The request field is 40 characters wide and padded on the right: 6 for "cu2702" and 34 blanks.
  EXPECT_EQ(host.requests[0].bytes, "cu2702" + std::string(34, ' '));
  EXPECT_EQ(manager->GetCurrentCodeRecord(), CCodeTableMan::GetCodeRecord("cu2702", 1));
  EXPECT_EQ(manager->GetRefocusControl(), code);

  // In the full form the exchange fills nine characters and the code follows: 9 + 6 + 25 blanks
  // make 40. The first text names the symbol already chosen, so it returns 0 and adds neither an
  // event nor a request. The second is only 15 characters long, is accepted unpadded and counts as
  // a change.
  EXPECT_EQ(code->SetText("SHFE     cu2702" + CString(' ', 25)), 0);  // the chosen symbol: no change
  EXPECT_EQ(code->SetText("SHFE     cu2701"), 1);                       // from outside, 40 or fewer
  EXPECT_EQ(Written(facade), "exchange:SHFE     ;change:cu2702;change:cu2701;");
  EXPECT_EQ(host.requests.size(), 2u);
  // Clearing empties the control's own value, yet the manager keeps cu2701 as its current record,
  // so the two may differ after this call.
  code->SendSetFullCode("");  // cleared: no hand-over, no event
  EXPECT_EQ(Written(facade), "exchange:SHFE     ;change:cu2702;change:cu2701;");
  EXPECT_EQ(manager->GetCurrentCodeRecord(), CCodeTableMan::GetCodeRecord("cu2701", 1));
  EXPECT_EQ(Value(code), "");
}

// The manager answers the restored message with the number of requests it sent again: 0 before the
// start, 1 for the waiting automatic request, and 0 once the host refuses.
TEST_F(SymbolControlsTest, TheDataServersNewLogInSendsTheAutomaticRequestsAgain) {
  // Windows gives the same number for the same registered name, so the test and the screen manager
  // agree on the message without sharing a constant for it.
  const UINT restored = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
  CFormWriter form;
  AddCode(form)->SetAutoREQ(TRUE);
  form.Write(Folder(), "relogin");
  CWrappingScreen facade;
  trtest::CTrHost host;  // answers 1: each request waits for its reply
  ASSERT_EQ(LoadWith(facade, host, "relogin"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  EXPECT_EQ(manager->SendMessage(restored, 0, 0), 0) << "not started: nothing goes";
  EXPECT_TRUE(host.requests.empty());
  facade.InitScreen(0);
  ASSERT_EQ(host.requests.size(), 1u);  // the automatic request, still waiting
  auto* code = Control<CQVSelItemCodeCtrl>(facade, 0);
  ASSERT_NE(code, nullptr);
  code->SendSetFullCode("cu2702");
  ASSERT_EQ(host.requests.size(), 1u) << "held while the first waits";

  // That reply died with the link: the request goes again, for the symbol shown now.
  EXPECT_EQ(manager->SendMessage(restored, 0, 0), 1);
  // One request from the start and one sent again. The symbol change made in between did not add a
  // third; it only shows in the bytes of the second, which are built anew when it is sent.
  ASSERT_EQ(host.requests.size(), 2u);
  EXPECT_EQ(host.requests.back().record.nTrCode, 1130);
  EXPECT_EQ(host.requests.back().bytes, "cu2702" + std::string(34, ' '));
  // Refused by the host: nothing is counted as sent.
  host.answer = 0;
  EXPECT_EQ(manager->SendMessage(restored, 0, 0), 0);
}

// With TR number 0 there is nothing to send, but the automatic request setting must still make the
// control the one that gets the focus back.
TEST_F(SymbolControlsTest, AnAutomaticRequestWithoutATRStillTakesTheFocusBack) {
  CFormWriter form;
  formparts::CBaseJongCode* object = AddCode(form);
  object->SetAutoREQ(TRUE);
  object->SetTRID(0);
  form.Write(Folder(), "notr");
  CWrappingScreen facade;
  trtest::CTrHost host;
  ASSERT_EQ(LoadWith(facade, host, "notr"), 1);
  facade.InitScreen(0);
  host.requests.clear();
  auto* code = Control<CQVSelItemCodeCtrl>(facade, 0);
  code->SendSetFullCode("m2705");
  EXPECT_TRUE(host.requests.empty());
  EXPECT_EQ(facade.GetScreenManager()->GetRefocusControl(), code);
}

// Type 2 gives a handle as decimal text, "0" without a symbol. Type 1 gives the bare code, or the
// 40-character full code in overseas mode. Type 0 gives nothing in overseas mode, while the last
// part shows a 31-character code when that mode is not set. None of this needs InitScreen.
TEST_F(SymbolControlsTest, TheRequestValueOfEachCodeType) {
  struct Case {
    int type;
    BOOL overseas;
    const char* symbol;
    std::string value;
  };
  const Case cases[] = {
      {2, FALSE, "", "0"},
      {1, FALSE, "cu2701", "cu2701"},
      {1, TRUE, "cu2701", "SHFE     cu2701" + std::string(25, ' ')},
      {0, TRUE, "cu2701", ""},
      {7, TRUE, "cu2701", ""},  // any other type as 0
  };
  for (const Case& c : cases) {
    // Each case writes a new form over the same file and loads it into a new screen, so no setting
    // or symbol carries over from the case before.
    CFormWriter form;
    formparts::CBaseJongCode* object = AddCode(form, c.type);
    object->SetGtsMode(c.overseas);
    form.Write(Folder(), "types");
    CWrappingScreen facade;
    trtest::CTrHost host;
    ASSERT_EQ(LoadWith(facade, host, "types"), 1);
    auto* code = Control<CQVSelItemCodeCtrl>(facade, 0);
    code->SendSetFullCode(c.symbol);
    EXPECT_EQ(Value(code), c.value) << c.type << " " << c.overseas;
  }
  CFormWriter form;
  AddCode(form, 2);
  AddCode(form, 0)->SetName("Short");
  form.Write(Folder(), "handle");
  CWrappingScreen facade;
  trtest::CTrHost host;
  ASSERT_EQ(LoadWith(facade, host, "handle"), 1);
  auto* code = Control<CQVSelItemCodeCtrl>(facade, 0);
  code->SendSetFullCode("cu2701");
  // The handle stands for the record in script calls. Looking it up must lead to the very same
  // table entry, compared by pointer. stol throws if the control gave text that is not a number.
  const LONG handle = std::stol(Value(code));
  EXPECT_NE(handle, 0);
  EXPECT_EQ(CScriptHandles::Instance().Symbol(handle, "test"), CCodeTableMan::GetCodeRecord("cu2701", 1));
  auto* shortCode = Control<CQVSelItemCodeCtrl>(facade, 1);
  shortCode->SendSetFullCode("cu2701");
  EXPECT_EQ(Value(shortCode).size(), 31u);
}

TEST_F(SymbolControlsTest, TheScriptMembersOfTheSymbolCodeControl) {
  CFormWriter form;
  AddCode(form);
  // The timer number picks the step to run. Steps 1 and 3 assign Screen.String instead of
  // appending, so each expectation below sees only its own step.
  form.SetScript("function Screen::OnTimer(n) {\n"
                 "  if (n == 1) { Code.SetFullCode('cu2702'); Code.SetJongInfoMode(true, 3);\n"
                 "    Screen.String = Code.GetFullCode() + '|' + Code.GetExchangeCode() + '|' +\n"
                 "      Code.GetExchangeFullCode().length + '|' + (Code.GetCodeInfoParam() != 0) + '|' +\n"
                 "      Code.GetDisplayShortCode() + '|' + Code.GetNationCode() + '|' + Code.GetShortCode().length; }\n"
                 "  if (n == 2) Code.EnableWindow(false);\n"
                 "  if (n == 3) { Code.SetFullCode(''); Screen.String = Code.GetCodeInfoParam() + '|' +\n"
                 "    Code.GetExchangeFullCode().length + '|' + Code.GetOrderCode(); }\n"
                 "}\n",
                 screentest::AllEvents());
  form.Write(Folder(), "members");
  CWrappingScreen facade;
  trtest::CTrHost host;
  ASSERT_EQ(LoadWith(facade, host, "members"), 1);
  facade.InitScreen(0);
  CScreenManager* manager = facade.GetScreenManager();
  auto* code = Control<CQVSelItemCodeCtrl>(facade, 0);
  manager->GetScreen().RaiseEvent(CScreen::eventTimer, {CScreen::Long(1)});
  // In order: the code, the exchange padded to nine characters, the 40-character full code, a
  // non-zero record handle, the display code, an empty nation and the 31-character short code.
  EXPECT_EQ(Written(facade), "cu2702|SHFE     |40|true|cu2702||31");
  manager->GetScreen().RaiseEvent(CScreen::eventTimer, {CScreen::Long(2)});
  EXPECT_FALSE(code->GetBaseObject()->IsEnable());
  EXPECT_FALSE(code->GetPicker()->IsWindowEnabled());
  code->EnableControl(TRUE);  // the binding leaves the form object alone
  EXPECT_FALSE(code->GetBaseObject()->IsEnable());
  EXPECT_TRUE(code->GetPicker()->IsWindowEnabled());
  manager->GetScreen().RaiseEvent(CScreen::eventTimer, {CScreen::Long(3)});
  // Without a symbol the handle is 0 and the order code is empty, but the full exchange code keeps
  // its width of 40.
  EXPECT_EQ(Written(facade), "0|40|");
}

TEST_F(SymbolControlsTest, AnInformationSymbolIsHandedOverAndRequestedTwice) {
  CFormWriter form;
  formparts::CBaseJongCode* object = AddCode(form);
  object->SetJongCategory(0x1);
  object->SetShowItemInfo(TRUE);
  object->SetItemInfoLength(60);
  object->SetAutoREQ(TRUE);
  form.SetScript("function Code::OnChangeCode(c) { Screen.String += c + ';'; }\n", screentest::AllEvents());
  form.Write(Folder(), "info");
  CWrappingScreen facade;
  trtest::CTrHost host;
  host.answer = 0;
  ASSERT_EQ(LoadWith(facade, host, "info"), 1);
  facade.InitScreen(0);
  host.requests.clear();
  auto* code = Control<CQVSelItemCodeCtrl>(facade, 0);
  ASSERT_NE(code->GetPicker()->GetInfoGrid(), nullptr);
  CODE_TABLE record;
  // Zeroing first leaves every field that is not set below empty and ends szCode with a null. The
  // nine blanks of the exchange are copied without a terminator.
  std::memset(&record, 0, sizeof record);
  std::strcpy(record.szCode, "005930");
  std::memcpy(record.szExchangeId, "         ", 9);
  record.cInstKind = '1';
  // The manager keeps the pointer it is handed, as the last check shows, so the record must live
  // as long as the screen may use it.
  code->GetPicker()->ChangeCode(&record);
  // The buffer holds the header followed by 120 bytes of body. The message's wParam gives the body
  // length alone. SendMessage returns only after the reply has been handled, so a local buffer is
  // enough.
  std::vector<BYTE> reply(sizeof(DATA_RCVHEADER) + 120, ' ');
  DATA_RCVHEADER head{};
  head.nTrCode = 1223;
  std::memcpy(reply.data(), &head, sizeof head);
  code->GetPicker()->SendMessage(WM_TIV_RCV_DATA, 120, reinterpret_cast<LPARAM>(reply.data()));
  EXPECT_EQ(Written(facade), "005930;005930;");
  EXPECT_EQ(host.requests.size(), 2u);
  EXPECT_EQ(facade.GetScreenManager()->GetCurrentCodeRecord(), &record);
}

// ---- The nation and exchange controls -----------------------------------------------------------

TEST_F(SymbolControlsTest, TheNationFlagOfAnExchangeWithoutPartner) {
  struct Case {
    int flag;
    const char* text;
  };
  // Each nation is a single bit. Flag 1 is known but has an empty text, whereas 3 combines two
  // bits and 0 has none, and both give null. Callers must therefore tell null from an empty
  // string.
  const Case cases[] = {{1, ""}, {2, "USA"}, {4, "TWN"}, {8, "CHN"}, {16, "IDN"}, {32, "VNM"}, {3, nullptr}, {0, nullptr}};
  for (const Case& c : cases) {
    const char* text = CQVExchangeCtrl::NationOfFlag(c.flag);
    if (c.text == nullptr)
      EXPECT_EQ(text, nullptr) << c.flag;
    else
      EXPECT_STREQ(text, c.text) << c.flag;
  }
}

// Land and Market name each other by control ID and form a pair; Other has no partner and takes
// its nation from its own code. Only Other has an automatic request, and its event key "10" closes
// the change event that "11" leaves open.
TEST_F(SymbolControlsTest, TheExchangeControlReportsAUserChangeOnceAndRequestsUnderAClosedKey) {
  CFormWriter form;
  auto* nation = form.AddAs<formparts::CBaseNation>("Nation", "Land", CRect(10, 10, 110, 30), 5);
  nation->SetExchangeCtrlID(6);
  nation->SetEventKey("11");
  auto* exchange = form.AddAs<formparts::CBaseExchange>("Exchange", "Market", CRect(120, 10, 220, 30), 6);
  exchange->SetNationCtrlID(5);
  exchange->SetEventKey("11");
  auto* alone = form.AddAs<formparts::CBaseExchange>("Exchange", "Other", CRect(230, 10, 330, 30), 7);
  alone->SetNationCode(8);
  alone->SetEventKey("10");
  alone->SetAutoREQ(TRUE);
  alone->SetTRID(1);
  form.SetScript("function Market::OnChange() { Screen.String += 'market;'; }\n"
                 "function Other::OnChange() { Screen.String += 'other;'; }\n"
                 "function Land::OnChange() { Screen.String += 'land;'; }\n"
                 "function Screen::OnTimer(n) { Screen.String += Market.GetExchangeCode() + '|' + Market.GetCount() +\n"
                 "  '|' + Land.GetNationCode() + ';'; Market.SetCurSel(0); }\n",
                 screentest::AllEvents());
  form.Write(Folder(), "exchanges");
  CWrappingScreen facade;
  trtest::CTrHost host;
  host.answer = 0;
  ASSERT_EQ(LoadWith(facade, host, "exchanges"), 1);
  facade.InitScreen(0);
  host.requests.clear();
  auto* land = Control<CQVNationCtrl>(facade, 0);
  auto* market = Control<CQVExchangeCtrl>(facade, 1);
  auto* other = Control<CQVExchangeCtrl>(facade, 2);
  ASSERT_NE(land, nullptr);
  ASSERT_NE(market, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(land->Combo()->GetExchangeCombo(), market->GetExchangeWnd());  // the second made the link
  EXPECT_EQ(market->Combo()->GetAllExchangeViewMode(), 0);
  EXPECT_EQ(other->Combo()->GetAllExchangeViewMode(), 1);

  EXCHANGE_RECORD shfe{}, dce{};
  std::strcpy(shfe.szExchangeCode, "SHFE");
  std::strcpy(dce.szExchangeCode, "DCE");
  // The lists are filled by hand. The control reads the exchange from the record attached to the
  // item, so both records must outlive the combo boxes' use of them, and the index returned by
  // AddString ties each record to its own text.
  for (CQVExchangeCtrl* control : {market, other}) {
    for (EXCHANGE_RECORD* record : {&shfe, &dce}) {
      const int item = control->Combo()->AddString(record->szExchangeCode);
      control->Combo()->SetItemDataPtr(item, record);
    }
  }
  facade.GetScreenManager()->GetScreen().RaiseEvent(CScreen::eventTimer, {CScreen::Long(1)});
  // Nothing is selected when the script reads the code, so it gets nine blanks, then the count of
  // 2 and an empty nation. The script's SetCurSel(0) then selects SHFE silently.
  EXPECT_EQ(Written(facade), "         |2|;");  // SetCurSel raises nothing
  // Setting the selection from code sends no CBN_SELCHANGE, so the notification a user's choice
  // would cause is sent to the control by hand.
  auto pick = [](CQVExchangeCtrl* control, int n) {
    CComboBox* combo = control->Combo();
    combo->SetCurSel(n);
    control->SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
  };
  // SHFE was selected by the script, so moving to DCE is a change. Picking DCE again is not, and
  // leaves a single "market;" in the log.
  pick(market, 1);
  pick(market, 1);
  EXPECT_EQ(Written(facade), "         |2|;market;");
  EXPECT_EQ(Value(market), "DCE");
  EXPECT_TRUE(host.requests.empty());
  pick(other, 0);  // the key closes the event, the request still goes
  EXPECT_EQ(Written(facade), "         |2|;market;");
  EXPECT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(facade.GetScreenManager()->GetRefocusControl(), other);
  // This entry has text but no attached record: picking it logs nothing and the control's value
  // stays empty.
  land->Combo()->AddString("CHN");
  land->Combo()->SetCurSel(0);
  land->SendMessage(WM_COMMAND, MAKEWPARAM(land->Combo()->GetDlgCtrlID(), CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(land->Combo()->GetSafeHwnd()));
  EXPECT_EQ(Written(facade), "         |2|;market;");
  EXPECT_EQ(Value(land), "");
}

// The demo user screen of the program folder (map/Builder/7001) as its source describes it: the
// symbol code control, the statics its script and the quote fill, and the script's start.
TEST_F(SymbolControlsTest, TheDemoUserScreenLoadsWithItsSymbolAndQuoteControls) {
  std::ifstream source(std::string(DEMO_SCREEN_SOURCE_DIR) + "/7001.qsf.xml", std::ios::binary);
  ASSERT_TRUE(source.good());
  // The source is read in binary mode, so its bytes are unchanged, and is stored enciphered under
  // the name that LoadWith looks up for "7001".
  trtest::WriteEnciphered(Folder() + "/7001.qsf", std::string(std::istreambuf_iterator<char>(source), {}));
  CWrappingScreen facade;
  trtest::CTrHost host;
  host.answer = 0;
  ASSERT_EQ(LoadWith(facade, host, "7001"), 1) << facade.GetLoadError().GetString();
  CScreenManager* manager = facade.GetScreenManager();
  // Only controls that scripts can reach are collected. A set holds each name once, so the check
  // below proves that a name is present, not that it is unique.
  std::set<std::string> names;
  for (CIFControl* control : manager->GetControls())
    if (ScriptControlOf(control) != nullptr) names.insert(control->GetBaseObject()->GetName().GetString());
  for (const char* name : {"Code", "Last", "Change", "Bid", "Ask", "Shown", "Price", "Count", "Status"})
    EXPECT_EQ(names.count(name), 1u) << name;
  ASSERT_NE(manager->GetSymbolCodeControl(), nullptr);
  EXPECT_NE(dynamic_cast<CQVSelItemCodeCtrl*>(manager->GetSymbolCodeControl()), nullptr);
  facade.InitScreen(0);
  // Exchange first in the full-code mode.
  EXPECT_EQ(Value(manager->GetSymbolCodeControl()).substr(0, 15), "SHFE     cu2701");
  // The script's start writes this line to the log. The entry is compared whole, including its
  // line break.
  const auto& log = screentest::ScreenTest::LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "created\n"), log.end()) << testing::PrintToString(log);
}

}  // namespace
