// The order price and order count controls in loaded screens: the factory's modes, the
// symbol hand-over and the price condition through the screen manager, the script members,
// the events under the event key and the request-field texts.
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "basekit/window_messages.h"
#include "codetables.h"
#include "formparts/orderinputs.h"
#include "formrunner/orderinputs.h"
#include "gateway/commdef.h"
#include "instruments.h"
#include "screentest.h"
#include "symboltable/symboltable.h"
#include "widgetplus/edits.h"

namespace orderinputs_test {

using screentest::AllEvents;
using screentest::CFormWriter;
using screentest::ScreenTest;

// The tests add no control with this ID. They call HandCodeToOrderInputs(50, ...) themselves, in
// place of a symbol control, so the value must only stay clear of the IDs 1 to 5 and 9 that the
// forms use.
constexpr int kJongCode = 50;  // the symbol code control the inputs follow

class OrderInputsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so the failure has to
    // be asked for here before its folder is used.
    if (HasFatalFailure()) return;
    // A small symbol master, read from a folder of its own.
    const std::filesystem::path program = std::filesystem::current_path();
    const std::string tables = Folder() + "/master";
    std::filesystem::create_directories(tables);
    instruments::InstrumentSet set;
    set.exchanges = {{"CFFEX", "CFFEX"}, {"SHFE", "SHFE"}};
    // Both futures share every value except exchange, code and tick. The product is the first two
    // characters of the code, so "IF2701" gives "IF" and "cu2701" gives "cu".
    auto future = [](const char* exchange, const char* code, double tick) {
      instruments::Instrument in;
      in.exchange = exchange;
      in.code = in.name = code;
      in.product = in.productName = std::string(code).substr(0, 2);
      in.month = 2701;
      in.multiplier = 10;
      in.tick = tick;
      in.openDate = 20260101;
      in.expireDate = in.startDelivDate = in.endDelivDate = 20270115;
      in.upperLimit = 3850;
      in.lowerLimit = 3150;
      in.maxLimitVolume = 100;
      in.file = std::string(exchange) + ".csv";
      return in;
    };
    set.instruments = {future("CFFEX", "IF2701", 0.2), future("SHFE", "cu2701", 10)};
    instruments::WriteCodeTables(set, tables);
    // SetCodeTableOnMemory takes no path, so the working directory is moved to the written tables
    // for the load. The result is kept and asserted after the directory is put back, since an
    // assertion in between would leave the later tests in the wrong folder.
    ASSERT_TRUE(::SetCurrentDirectory(tables.c_str()));
    const int loaded = CCodeTableMan::SetCodeTableOnMemory();
    ::SetCurrentDirectory(program.string().c_str());
    ASSERT_EQ(loaded, 1);
    parent_.ShowWindow(SW_SHOWNA);
  }
  void TearDown() override {
    // The code table is shared by the whole process and not owned by the fixture. Records taken
    // from Code() must not be used past this point.
    CCodeTableMan::ResetCodeTableOnMemory();
    ScreenTest::TearDown();
  }
  formparts::CBaseOrderPrice* AddPrice(CFormWriter& form, const char* name, int id, int mode, int jong,
                                       const char* fullCode = "") {
    // The ID also picks the row: ID 1 lies from y 40 to 64 and ID 2 from 70 to 94, so a step of 30
    // keeps the 24 high controls apart.
    auto* price = form.AddAs<formparts::CBaseOrderPrice>("OrderPrice", name, CRect(10, 10 + 30 * id, 210, 34 + 30 * id), id);
    price->SetControlMode(mode);
    price->SetShowBtn(TRUE);
    price->SetJongCodeCtrlID(jong);
    price->SetFullCode(fullCode);
    price->SetEventKey("11");
    return price;
  }
  formparts::CBaseOrderCount* AddCount(CFormWriter& form, const char* name, int id, int jong) {
    auto* count = form.AddAs<formparts::CBaseOrderCount>("OrderCount", name, CRect(10, 10 + 30 * id, 310, 34 + 30 * id), id);
    count->SetJongCodeCtrlID(jong);
    count->SetEventKey("1");
    return count;
  }
  template <class T>
  static T* Control(CWrappingScreen& facade, size_t index) {
    // The index is the order in which controls were made. An index past the end throws, and a
    // control of another class gives a null pointer.
    return dynamic_cast<T*>(facade.GetScreenManager()->GetControls().at(index));
  }
  static CScreen& ScreenOf(CWrappingScreen& facade) { return facade.GetScreenManager()->GetScreen(); }
  static std::string Eval(CWrappingScreen& facade, const char16_t* expression) {
    // The marker stays in Screen.String when the script stops with an error, so a failed
    // expression can't pass for an empty result. Eval therefore overwrites what event handlers
    // have collected there; read that text first.
    ScreenOf(facade).SetString("<failed>");
    ScreenOf(facade).RunScriptText((std::u16string(u"Screen.String = '' + (") + expression + u");").c_str());
    return ScreenOf(facade).GetString().GetString();
  }
  static void Run(CWrappingScreen& facade, const char16_t* statements) { ScreenOf(facade).RunScriptText(statements); }
  static std::string FieldText(CIFControl* control) {
    CString out;
    // Asks the control for its text the way a request would, through its data interface, so a test
    // can compare it with what the script's GetValue gives.
    control->GetIFData()->GetReqData(&out, 0, 0, 0, FALSE);
    return out.GetString();
  }
  // Gives the record in the loaded table itself, which is why the tests can compare pointers to
  // see which symbol an input holds.
  static CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 1); }
};

TEST_F(OrderInputsTest, TheFactoryMakesBothControlsWithTheFormsModes) {
  CFormWriter form;
  // Pairs a form's mode with the window mode expected from it. Modes 3 and 0 both end as the drop
  // list, and the last row is left out of the written form.
  const struct { int formMode, windowMode; } modes[] = {
      {1, CScriptPriceWnd::kModeEdit}, {2, CScriptPriceWnd::kModeEditableList},
      {3, CScriptPriceWnd::kModeDropList}, {0, CScriptPriceWnd::kModeDropList}};
  int id = 1;
  // Makes P1 to P3 with the IDs 1 to 3. The ID is raised after the call, so the count control that
  // follows gets 4.
  for (size_t i = 0; i < 3; ++i) AddPrice(form, ("P" + std::to_string(id)).c_str(), id, modes[i].formMode, kJongCode), ++id;
  AddCount(form, "Qty", id, kJongCode);
  form.Write(Folder(), "modes");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "modes"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  // The file reads a mode of 0 as the edit: a mode-0 object comes from the manager's factory.
  auto* zero = static_cast<formparts::CBaseOrderPrice*>(manager->GetNewBaseObject("OrderPrice"));
  ASSERT_NE(zero, nullptr);
  zero->SetTypeName("OrderPrice");
  zero->SetName("P0");
  zero->SetRect(CRect(10, 200, 210, 224));
  zero->SetControlMode(0);
  manager->AddBaseObject(zero);
  // Three prices and the count come from the form and the fifth is P0, so an input added after
  // loading is listed as well.
  ASSERT_EQ(manager->GetOrderInputs().size(), 5u);
  // Positions of the prices among the controls. Position 3 is the count, so the mode-0 price made
  // last is found at 4, matching the fourth row of the modes table.
  const size_t order[] = {0, 1, 2, 4};
  for (size_t i = 0; i < 4; ++i) {
    auto* price = Control<CQVOrderPrice>(facade, order[i]);
    ASSERT_NE(price, nullptr) << i;
    ASSERT_NE(price->GetPriceWnd(), nullptr) << i;
    EXPECT_EQ(price->GetPriceWnd()->GetMode(), modes[i].windowMode) << "form mode " << modes[i].formMode;
    // P0 was never given a symbol control, hence the 0 for the last round.
    EXPECT_EQ(price->GetBaseObject()->GetJongCodeID(), i < 3 ? kJongCode : 0);
  }
  ASSERT_NE(Control<CQVOrderCount>(facade, 3), nullptr);
  EXPECT_NE(Control<CQVOrderCount>(facade, 3)->GetCountWnd()->GetQuickButton(0), nullptr);
}

TEST_F(OrderInputsTest, TheScreenManagerHandsSymbolsAndConditionsToTheInputsThatFollowItsSymbolControl) {
  CFormWriter form;
  AddPrice(form, "Price", 1, 1, kJongCode);
  AddCount(form, "Qty", 2, kJongCode);
  AddCount(form, "Alone", 3, 0);
  AddPrice(form, "Fixed", 4, 1, 0, "cu2701");  // a design-time symbol, no symbol control
  AddPrice(form, "Bare", 5, 1, 0);
  form.Write(Folder(), "handover");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "handover"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  auto* price = Control<CQVOrderPrice>(facade, 0);
  auto* qty = Control<CQVOrderCount>(facade, 1);
  auto* alone = Control<CQVOrderCount>(facade, 2);
  // The design-time code is already resolved to its record after loading, before any symbol was
  // handed over.
  EXPECT_EQ(Control<CQVOrderPrice>(facade, 3)->GetPriceWnd()->GetCodeTable(), Code("cu2701"));
  EXPECT_EQ(Control<CQVOrderPrice>(facade, 4)->GetPriceWnd()->GetCodeTable(), nullptr);
  EXPECT_EQ(price->GetPriceWnd()->GetCodeTable(), nullptr);
  EXPECT_EQ(manager->GetCurrentCodeRecord(), nullptr);

  // Stands in for a symbol chosen in control 50. Price and Qty follow that ID, while Alone, Fixed
  // and Bare were made with 0 and must keep what they had.
  manager->HandCodeToOrderInputs(kJongCode, Code("IF2701"));
  EXPECT_EQ(manager->GetCurrentCodeRecord(), Code("IF2701"));
  EXPECT_EQ(price->GetPriceWnd()->GetCodeTable(), Code("IF2701"));
  EXPECT_EQ(qty->GetCountWnd()->GetCodeTable(), Code("IF2701"));
  EXPECT_EQ(alone->GetCountWnd()->GetCodeTable(), nullptr) << "it follows no symbol control";
  EXPECT_EQ(Control<CQVOrderPrice>(facade, 3)->GetPriceWnd()->GetCodeTable(), Code("cu2701"));

  // The price condition reaches the prices of that symbol control; a hand-over resets it.
  manager->SetOrderPriceCondition(3, kJongCode);
  // The condition is filtered by the symbol control ID just like the symbol, so Fixed stays at 0.
  EXPECT_EQ(price->GetPriceWnd()->GetHokaType(), 3);
  EXPECT_EQ(Control<CQVOrderPrice>(facade, 3)->GetPriceWnd()->GetHokaType(), 0);
  EXPECT_EQ(Eval(facade, u"Price.GetValue()"), "") << "a market order takes no price";
  EXPECT_EQ(FieldText(price), "");
  Run(facade, u"Price.SetHokaType(0);");
  EXPECT_EQ(price->GetPriceWnd()->GetHokaType(), 0);
  // Sets the condition once more because the script has just cleared it. Without this the check
  // after the next hand-over would pass even if nothing were reset.
  Run(facade, u"Price.SetHokaType(3);");
  manager->HandCodeToOrderInputs(kJongCode, Code("cu2701"));
  EXPECT_EQ(price->GetPriceWnd()->GetHokaType(), 0);

  // An input made later starts with the current symbol, linked or not.
  auto* late = static_cast<formparts::CBaseOrderCount*>(manager->GetNewBaseObject("OrderCount"));
  ASSERT_NE(late, nullptr);
  late->SetTypeName("OrderCount");
  late->SetName("Late");
  // The late input gets a control ID but no symbol control ID, so the cu2701 it shows below can't
  // come from a link to control 50.
  late->SetCtrlID(9);
  late->SetRect(CRect(10, 200, 310, 224));
  manager->AddBaseObject(late);
  auto* made = dynamic_cast<CQVOrderCount*>(manager->GetControls().back());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetCountWnd()->GetCodeTable(), Code("cu2701"));
}

TEST_F(OrderInputsTest, ScriptMembersEventsAndRequestFields) {
  CFormWriter form;
  AddPrice(form, "Price", 1, 1, kJongCode);
  AddCount(form, "Qty", 2, kJongCode);
  auto* quiet = AddCount(form, "Quiet", 3, kJongCode);
  // Replaces the "1" that AddCount set. It has to happen before the form is written, because the
  // screen is loaded from the file.
  quiet->SetEventKey("0");
  form.SetScript(
      "function Price::OnChange() { Screen.String += 'price;'; }\n"
      "function Price::OnRcvPrice() { Screen.String += 'quote;'; }\n"
      "function Qty::OnChange() { Screen.String += 'qty;'; }\n"
      "function Quiet::OnChange() { Screen.String += 'quiet;'; }\n",
      AllEvents());
  form.Write(Folder(), "members");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "members"), 1);
  auto* price = Control<CQVOrderPrice>(facade, 0);
  auto* qty = Control<CQVOrderCount>(facade, 1);

  // Without a symbol: no price to read, no quantity wanted.
  EXPECT_EQ(Eval(facade, u"Qty.GetValue()"), "0");
  EXPECT_EQ(FieldText(qty), "0");
  // A refused SetValue reports a false value to the script, and the quantity stays 0.
  EXPECT_EQ(Eval(facade, u"Qty.SetValue(5) ? 'set' : 'refused'"), "refused");
  // The expected text is INT_MIN, the answer when there is no symbol to take a price from.
  EXPECT_EQ(Eval(facade, u"Price.GetPricebyType(13)"), "-2147483648");
  EXPECT_EQ(Eval(facade, u"Price.GetPriceType()"), "7");

  facade.GetScreenManager()->HandCodeToOrderInputs(kJongCode, Code("IF2701"));
  // Drops the "7" the last Eval left, so that the text holds the handlers' entries alone.
  ScreenOf(facade).SetString("");
  Run(facade, u"Price.SetValue('3456.27'); Qty.SetValue(12); Quiet.SetValue(3);");
  EXPECT_STREQ(ScreenOf(facade).GetString(), "price;qty;") << "the key of Quiet lets nothing through";
  // The price comes back as a whole number of tenths for this symbol with a tick of 0.2. 3456.27
  // is 34562.7 tenths and the rest is cut; rounding would give 34563.
  EXPECT_EQ(Eval(facade, u"Price.GetValue()"), "34562");
  EXPECT_EQ(FieldText(price), "34562");
  EXPECT_EQ(Eval(facade, u"Qty.GetValue()"), "12");
  EXPECT_EQ(FieldText(qty), "12");
  Run(facade, u"Qty.SetValue(0);");
  EXPECT_EQ(FieldText(qty), "0");

  // A reply of another TR is a quote reply too.
  ScreenOf(facade).SetString("");
  // A zeroed reply of header size is enough, as the message is sent synchronously and the buffer
  // outlives the call.
  std::string reply(sizeof(DATA_RCVHEADER), '\0');
  reinterpret_cast<DATA_RCVHEADER*>(reply.data())->nTrCode = 1100;
  price->GetPriceWnd()->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(reply.data()));
  EXPECT_STREQ(ScreenOf(facade).GetString(), "quote;");

  // EnableWindow sets the form object's flag and the window without comparing.
  price->GetBaseObject()->SetEnable(FALSE);
  Run(facade, u"Price.EnableWindow(true);");
  EXPECT_TRUE(price->GetBaseObject()->IsEnable());
  EXPECT_TRUE(price->GetPriceWnd()->GetEditWnd()->IsWindowEnabled());
  Run(facade, u"Qty.EnableWindow(false);");
  EXPECT_FALSE(qty->GetBaseObject()->IsEnable());
  EXPECT_FALSE(qty->GetCountWnd()->GetEditWnd()->IsWindowEnabled());
  price->EnableControl(FALSE);
  EXPECT_FALSE(price->GetBaseObject()->IsEnable());

  // The script names symbols by full code; an unknown one changes nothing.
  Run(facade, u"Price.SetFullCode('cu2701', ''); Qty.SetFullCode('zz9999', '');");
  // Price moves to the new symbol by its code, while Qty keeps IF2701 because zz9999 is not in the
  // table.
  EXPECT_EQ(price->GetPriceWnd()->GetCodeTable(), Code("cu2701"));
  EXPECT_EQ(qty->GetCountWnd()->GetCodeTable(), Code("IF2701"));
}

}  // namespace orderinputs_test
