// The script-visible input controls in loaded screens: the edit's key filter, numeric
// checks, grouping and mask typed through the platform's injector, its reply values,
// request fields and saved state.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formparts/accountinputs.h"
#include "formparts/buttons.h"
#include "formparts/textobjects.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "screentest.h"

namespace inputcontrols_test {

using screentest::AllEvents;
using screentest::CFormWriter;
using screentest::ScreenTest;

// The tests build a form, load it in a real window and drive it by injected input or by script.
// Handlers report by writing to Screen.String, which the test reads back.
class InputControlsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Keyboard focus and mouse clicks need a visible parent window.
    parent_.ShowWindow(SW_SHOWNA);
  }
  // The index is the position in which the control was added to the form, not its id. A control of
  // another type gives null; an index past the end throws.
  template <class T>
  static T* Control(CWrappingScreen& facade, size_t index) {
    return dynamic_cast<T*>(facade.GetScreenManager()->GetControls().at(index));
  }
  // What the scripts have left in Screen.String, the channel through which handlers tell the tests
  // what ran and in which order.
  static std::string Written(CWrappingScreen& facade) {
    return facade.GetScreenManager()->GetScreen().GetString().GetString();
  }
  static std::string TextOf(CWnd* wnd) {
    CString text;
    wnd->GetWindowText(text);
    return text.GetString();
  }
  // With nothing selected start and end are equal, so the end is the caret.
  static int CaretOf(CEdit* edit) {
    int start = 0, end = 0;
    edit->GetSel(start, end);
    return end;
  }
  // The application's loop: every message passes the windows' PreTranslateMessage first.
  static void Pump() {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // A message a control consumes in PreTranslateMessage must not be dispatched again, or a
      // filtered key would still reach the window.
      if (CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
  // Focus to the window, the caret at its end, then the text typed key by key.
  static void TypeInto(CWnd* wnd, const std::string& text) {
    // The focus messages are handled first, because a control may change its text when it gets the
    // focus; the typed keys come after that.
    wnd->SetFocus();
    Pump();
    platform::test::InjectText(text);
    Pump();
  }
  static void Press(UINT vk) {
    platform::test::InjectKeyPress(vk);
    Pump();
  }
  // Null when the document object cannot be created; the callers assert on it before use.
  static IXMLDOMDocumentPtr NewDocument() {
    IXMLDOMDocumentPtr document;
    if (FAILED(document.CreateInstance(CLSID_DOMDocument))) return nullptr;
    return document;
  }
};

// ---- The edit -------------------------------------------------------------------------------------

formparts::CBaseEdit* AddEdit(CFormWriter& form, const char* name, int id, int kind) {
  // The id also sets the row: id 1 spans 10 to 34, id 2 spans 40 to 64, so edits with different
  // ids do not overlap.
  auto* edit = form.AddAs<formparts::CBaseEdit>("Edit", name, CRect(10, 10 + 30 * (id - 1), 160, 34 + 30 * (id - 1)),
                                                id);
  // The kinds the tests rely on: 0 is plain, 1 turns letters to capitals, 3 is a password, 4 is
  // numeric.
  edit->SetDSPKind(kind);
  edit->SetTitle("");
  return edit;
}

// The text is judged key by key, so a refused key leaves what was typed before it in place.
TEST_F(InputControlsTest, NumericEditKeepsLengthRangeAndGrouping) {
  struct Case {
    const char* typed;
    BOOL comma;
    int limit;
    long long min, max;
    const char* shown;
    int caret;
  };
  // For "1001" the texts 1, 10 and 100 are within 0 to 1000 and the last key would give 1001, so
  // "100" stays. In the last row the range would allow eight digits, and it is the limit of 7 that
  // stops the "8", though the shown text is nine characters long.
  const Case cases[] = {
      {"1001", FALSE, 10, 0, 1000, "100", 3},       // the fourth digit leaves the range
      {"1000", FALSE, 10, 0, 1000, "1000", 4},
      {"12a3", FALSE, 10, 0, 1000, "123", 3},       // a letter is dropped
      {"1234", TRUE, 10, -100000, 100000, "1,234", 5},  // the caret passes the new comma
      {"-1234", TRUE, 10, -100000, 100000, "-1,234", 6},
      {"1234.56", TRUE, 10, -100000, 100000, "1,234.56", 8},
      {"1234567", TRUE, 7, 0, 9999999, "1,234,567", 9},  // the limit counts the digits alone
      {"12345678", TRUE, 7, 0, 99999999, "1,234,567", 9},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    formparts::CBaseEdit* object = AddEdit(form, "Qty", 1, 4);
    object->SetUseComma(c.comma);
    object->SetLimitLength(c.limit);
    // A minimum of 0 or below is used throughout, so the first digits of a longer number are never
    // out of range while it is being typed.
    object->SetRange(c.min, c.max);
    form.Write(Folder(), "numeric");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "numeric"), 1);
    auto* edit = Control<CQVEdit>(facade, 0);
    ASSERT_NE(edit, nullptr);
    TypeInto(edit, c.typed);
    EXPECT_EQ(TextOf(edit), c.shown) << c.typed;
    // The caret is checked apart from the text because inserting a comma rewrites the field:
    // "1234" leaves the caret at 5, after the last digit, not at 4.
    EXPECT_EQ(CaretOf(edit), c.caret) << c.typed;
  }
}

// Groups are counted from the right and the sign is no digit: "-123" gets no comma, "-1234" gets
// one.
TEST_F(InputControlsTest, GroupDigitsAndFitToField) {
  EXPECT_EQ(CQVEdit::GroupDigits("123"), "123");
  EXPECT_EQ(CQVEdit::GroupDigits("-123"), "-123");
  EXPECT_EQ(CQVEdit::GroupDigits("-1234"), "-1,234");
  EXPECT_EQ(CQVEdit::GroupDigits("1234567890123"), "1,234,567,890,123");
  struct Case {
    const char* text;
    int size, fill;
    BOOL numeric;
    const char* fitted;
  };
  // Fill 2 pads on the left, 1 on the right, 0 not at all. Numbers are padded with zeros and text
  // with blanks, and the sign stays in front: "-12" in five places becomes "-0012". Text longer
  // than the field is cut to its size, whatever the fill.
  const Case cases[] = {
      {"-12", 5, 2, TRUE, "-0012"}, {"-12", 5, 1, TRUE, "-1200"}, {"-12", 5, 0, TRUE, "-12"},
      {"ab", 4, 1, FALSE, "ab  "},  {"ab", 4, 2, FALSE, "  ab"},  {"abcdef", 4, 0, FALSE, "abcd"},
      {"abcdef", 4, 1, FALSE, "abcd"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CQVEdit::FitToField(c.text, c.size, c.fill, c.numeric), c.fitted) << c.text << " " << c.fill;
}

TEST_F(InputControlsTest, ARequestFieldGetsTheEditsTextWithoutCommasFitted) {
  const int fills[] = {2, 1, 0};
  // In the order of the fills above: padded left, padded right, not padded.
  const char* expected[] = {"-0012", "-1200", "-12"};
  for (int i = 0; i < 3; ++i) {
    CFormWriter form;
    formparts::CBaseEdit* object = AddEdit(form, "Qty", 1, 4);
    object->SetDataFill(fills[i]);
    object->SetTitle("-12");
    form.Write(Folder(), "fill");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "fill"), 1);
    CString out;
    // Field type 1 with a size of 5 is the one that is fitted; the fill comes from the form
    // object.
    Control<CQVEdit>(facade, 0)->GetText(&out, 1, 5, FALSE);
    EXPECT_EQ(out, expected[i]) << fills[i];
  }
  CFormWriter form;
  formparts::CBaseEdit* object = AddEdit(form, "Qty", 1, 4);
  object->SetUseComma(TRUE);
  form.Write(Folder(), "comma");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "comma"), 1);
  auto* edit = Control<CQVEdit>(facade, 0);
  TypeInto(edit, "1234567");
  CString out;
  // The edit shows "1,234,567". Type 2 takes the commas out but neither pads nor cuts, so seven
  // digits pass a size of 5.
  edit->GetText(&out, 2, 5, FALSE);
  EXPECT_EQ(out, "1234567") << "other field types are not fitted";
}

// One edit is taken through the whole life of a mask: empty, focused, typed into, corrected, and
// left again.
TEST_F(InputControlsTest, MaskedEditFillsPlaceholdersAndStepsOverSeparators) {
  CFormWriter form;
  formparts::CBaseEdit* object = AddEdit(form, "Date", 1, 4);
  object->SetUseMask(TRUE);
  // Each 0 is a place for a digit and the dash is a fixed separator.
  object->SetMaskStr("00-00");
  AddEdit(form, "Other", 2, 0);
  form.Write(Folder(), "mask");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "mask"), 1);
  auto* edit = Control<CQVEdit>(facade, 0);
  ASSERT_TRUE(edit->IsMasked());
  // Gives the focus to the second edit, so that the masked one is first seen as it looks without
  // it.
  Control<CQVEdit>(facade, 1)->SetFocus();
  Pump();
  EXPECT_EQ(TextOf(edit), "");
  edit->SetFocus();
  Pump();
  // Getting the focus brings up the whole mask, with an underscore for each place not filled yet.
  EXPECT_EQ(TextOf(edit), "__-__");
  edit->SetSel(0, 0);
  // '1' and '2' fill places 0 and 1. The '3' is used up at place 2 by stepping over the dash, and
  // '4' and '5' fill places 3 and 4.
  platform::test::InjectText("12345");  // the '3' meets the separator and is not written
  Pump();
  EXPECT_EQ(TextOf(edit), "12-45");
  EXPECT_EQ(CaretOf(edit), 5);
  Press(VK_BACK);
  // Backspace puts the placeholder back instead of shortening the text, so the length stays that
  // of the mask.
  EXPECT_EQ(TextOf(edit), "12-4_");
  EXPECT_EQ(CaretOf(edit), 4);
  edit->SetSel(1, 1);
  Press(VK_DELETE);
  // Delete clears the place after the caret, here the '2', and does not pull the later digits to
  // the left.
  EXPECT_EQ(TextOf(edit), "1_-4_");
  EXPECT_EQ(CaretOf(edit), 1) << "Delete leaves the caret in place";
  // Placeholders are dropped and separators kept: "1_-4_" gives "1-4".
  EXPECT_EQ(edit->MaskedValue(), "1-4");
  // Clearing a selection leaves the character after it.
  edit->SetSel(0, 3);
  Press(VK_BACK);
  EXPECT_EQ(TextOf(edit), "__-4_");
  EXPECT_EQ(CaretOf(edit), 0);
  platform::test::InjectText("98");
  Pump();
  Control<CQVEdit>(facade, 1)->SetFocus();
  Pump();
  // The held text is "98-4_"; the trailing placeholder is shown just while the edit has the focus.
  EXPECT_EQ(TextOf(edit), "98-4") << "without the focus only the typed part shows";
  CString out;
  edit->GetText(&out, 2, 0, FALSE);
  EXPECT_EQ(out, "98-4");
}

// The first edit is a capitals edit and the second a plain one, so the same three-byte character
// can be tried on both.
TEST_F(InputControlsTest, CaseEditsDropDoubleByteCharactersAndRaiseCharEvents) {
  CFormWriter form;
  AddEdit(form, "Code", 1, 1)->SetEventKey("11111");
  AddEdit(form, "Name", 2, 0)->SetEventKey("11111");
  form.SetScript("function Code::OnChar() { Screen.String += 'c'; }\n"
                 "function Code::OnMaxChar() { Screen.String += 'm'; }\n"
                 "function Name::OnChar() { Screen.String += 'n'; }\n",
                 AllEvents());
  form.Write(Folder(), "case");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "case"), 1);
  auto* code = Control<CQVEdit>(facade, 0);
  // The literal is split before the c because "\xADc" would be read as one hexadecimal escape.
  TypeInto(code, "ab\xE4\xB8\xAD" "c");
  EXPECT_EQ(TextOf(code), "ABC");
  // Three letters, three events. No 'm' appears, as no maximum length is reached.
  EXPECT_EQ(Written(facade), "ccc") << "dropped bytes raise nothing";
  TypeInto(Control<CQVEdit>(facade, 1), "x\xE4\xB8\xAD");
  // Just the first event of the plain edit is checked; how many more the multi-byte character
  // raises is left open.
  EXPECT_EQ(Written(facade).substr(0, 4), "cccn");
  EXPECT_GT(TextOf(Control<CQVEdit>(facade, 1)).size(), 1u) << "a plain edit takes the character";
}

// A handler that returns 1 keeps the old text; one that returns 0, or no handler at all, lets the
// reply value in.
TEST_F(InputControlsTest, AnEditTakesReplyValuesUnlessOnRcvDataKeepsThem) {
  struct Case {
    const char* handler;
    const char* text;
  };
  const Case cases[] = {
      {"function Qty::OnRcvData(v) { return 1; }\n", "old"},
      {"function Qty::OnRcvData(v) { return 0; }\n", "250"},
      {"", "250"},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    formparts::CBaseEdit* object = AddEdit(form, "Qty", 1, 0);
    object->SetTitle("old");
    object->SetEventKey("1");
    form.SetScript(c.handler, AllEvents());
    form.Write(Folder(), "rcv");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "rcv"), 1);
    auto* edit = Control<CQVEdit>(facade, 0);
    // The result is TRUE also when the handler kept the old text, so it does not tell whether the
    // value was taken.
    EXPECT_TRUE(edit->SetText("250"));
    EXPECT_EQ(TextOf(edit), c.text) << c.handler;
    // The form object's title has to follow the window text, in both outcomes.
    EXPECT_EQ(edit->GetBaseObject()->GetTitle(), c.text) << c.handler;
  }
}

// 4294967293 is -3 as a signed 32-bit number; it is ignored and the limit stays 20. A limit of 0
// lifts the limit, which the test compares with the control's own default.
TEST_F(InputControlsTest, EditScriptMembers) {
  CFormWriter form;
  AddEdit(form, "Qty", 1, 0)->SetLimitLength(20);
  form.SetScript("function Screen::OnTimer(n) {\n"
                 "  var a = Qty.GetMaxLength(); Qty.SetMaxLength(4294967293); var b = Qty.GetMaxLength();\n"
                 "  Qty.SetMaxLength(4); var c = Qty.GetMaxLength(); Qty.SetMaxLength(0);\n"
                 "  Qty.Text = 'abc'; Qty.SetSel(1, 2);\n"
                 "  Screen.String = a + '|' + b + '|' + c + '|' + Qty.GetMaxLength() + '|' + Qty.Text;\n"
                 "}\n",
                 AllEvents());
  form.Write(Folder(), "members");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "members"), 1);
  auto* edit = Control<CQVEdit>(facade, 0);
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  const LRESULT systemLimit = edit->SendMessage(EM_GETLIMITTEXT, 0, 0);
  // Makes sure that 0 really lifted the earlier limit of 4, as the next line would also pass with
  // a small value on both sides.
  EXPECT_GT(systemLimit, 4);
  EXPECT_EQ(Written(facade), "20|20|4|" + std::to_string(systemLimit) + "|abc");
  int start = 0, end = 0;
  edit->GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2);
}

// Three edits for three rules: one that feeds a request is saved, a password is not saved though
// it feeds one too, and one without a request id is not saved either.
TEST_F(InputControlsTest, TheSavedStateHoldsAnEditsTextButNeverAPassword) {
  CFormWriter form;
  AddEdit(form, "Qty", 1, 0)->SetREQDID(11);
  AddEdit(form, "Pass", 2, 3)->SetREQDID(12);
  AddEdit(form, "Note", 3, 0);  // feeds no request
  form.Write(Folder(), "saved");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "saved"), 1);
  Control<CQVEdit>(facade, 0)->SetWindowText("250");
  Control<CQVEdit>(facade, 1)->SetWindowText("secret");
  Control<CQVEdit>(facade, 2)->SetWindowText("memo");
  IXMLDOMDocumentPtr document = NewDocument();
  ASSERT_NE(document, nullptr);
  IXMLDOMElementPtr screen = document->createElement("SScr");
  document->appendChild(screen);
  // Each control is asked to save; whether it adds an element is its own decision.
  for (size_t i = 0; i < 3; ++i) Control<CQVEdit>(facade, i)->SaveValue(document, screen);
  const std::string xml = static_cast<const char*>(screen->Getxml());
  EXPECT_EQ(xml, "<SScr><Edit Name=\"Qty\" value=\"250\"/></SScr>");

  // The document is given a value for the password by hand, since saving never produces one. This
  // tests the loading side by itself.
  ASSERT_TRUE(document->loadXML("<SScr><Edit Name=\"Qty\" value=\"7\"/><Edit Name=\"Pass\" value=\"x\"/></SScr>"));
  CWrappingScreen second;
  ASSERT_EQ(Load(second, "saved"), 1);
  for (size_t i = 0; i < 3; ++i) Control<CQVEdit>(second, i)->LoadValue(document->GetdocumentElement());
  EXPECT_EQ(TextOf(Control<CQVEdit>(second, 0)), "7");
  EXPECT_EQ(TextOf(Control<CQVEdit>(second, 1)), "") << "a password edit restores nothing";
}

// ---- Check boxes and radio groups ---------------------------------------------------------------------

// A click in the middle of the window, by the injected mouse.
void ClickOn(CWnd* wnd) {
  // The rectangle is in screen coordinates, as the injected mouse needs them. The caller pumps
  // afterwards, for the click is just queued here.
  CRect rect;
  wnd->GetWindowRect(&rect);
  platform::test::InjectClick(platform::test::Button::Left, rect.CenterPoint().x, rect.CenterPoint().y);
}

// Ids are expected from 10 up, each one 24 lower than the last: id 10 spans 10 to 30, id 11 spans
// 34 to 54.
formparts::CBaseRadio* AddRadio(CFormWriter& form, const char* name, int id, BOOL head, int defSelect = 0) {
  auto* radio = form.AddAs<formparts::CBaseRadio>("RadioButton", name, CRect(10, 10 + 24 * (id - 10), 120,
                                                  30 + 24 * (id - 10)), id);
  radio->SetTitle(name);
  radio->SetSelGroup(head);
  radio->SetDefSelect(defSelect);
  // The data is "d" and the name, so that "dC" in a result tells which button it came from.
  radio->SetTransData(CString("d") + name);
  radio->SetEventKey("1");
  return radio;
}

TEST_F(InputControlsTest, APushLikeCheckBoxTogglesAndGivesItsData) {
  CFormWriter form;
  auto* object = form.AddAs<formparts::CBaseCheckBox>("CheckBox", "Buy", CRect(10, 10, 90, 34), 1);
  object->SetTitle("Buy");
  // Style 1 makes the check box look like a push button; it still keeps its state after the click.
  object->SetChkStyle(1);
  object->SetChkTransData("B");
  object->SetUnChkTransData("S");
  object->SetEventKey("1");
  form.SetScript("function Buy::OnClicked() { Screen.String += Buy.GetCheck() + ';'; }\n"
                 "function Screen::OnTimer(n) { Screen.String = Buy.GetData(1) + Buy.GetData(2) + Buy.GetData(0); }\n",
                 AllEvents());
  form.Write(Folder(), "check");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "check"), 1);
  auto* check = Control<CQVCheckBox>(facade, 0);
  ASSERT_NE(check, nullptr);
  EXPECT_NE(check->GetStyle() & BS_PUSHLIKE, 0u);
  CString value;
  // The result is read through the returned pointer. The box starts unchecked and so gives its
  // unchecked data.
  EXPECT_EQ(*check->GetText(&value, 1, 1, FALSE), "S");
  ClickOn(check);
  Pump();
  ClickOn(check);
  Pump();
  EXPECT_EQ(Written(facade), "1;0;") << "the handler reads the state after the click";
  ClickOn(check);
  Pump();
  // After the third click the box is checked again and gives the other data.
  EXPECT_EQ(*check->GetText(&value, 1, 1, FALSE), "B");
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  // GetData takes the state as its argument and ignores the box's own: 1 gives "B", while 2 and 0
  // both give "S".
  EXPECT_EQ(Written(facade), "BSS") << "only exactly 1 is the checked data";
}

// A group is a head and the buttons whose ids follow it without a gap: 10, 11 and 12 belong
// together, and 14 does not because 13 is absent.
TEST_F(InputControlsTest, TheManagerGroupsRadiosByConsecutiveIds) {
  CFormWriter form;
  AddRadio(form, "A", 10, TRUE);
  AddRadio(form, "B", 11, FALSE);
  AddRadio(form, "C", 12, FALSE);
  AddRadio(form, "E", 14, FALSE);  // a gap: it stands alone
  form.Write(Folder(), "groups");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "groups"), 1);
  CQVRadioButton* buttons[4];
  for (size_t i = 0; i < 4; ++i) ASSERT_NE(buttons[i] = Control<CQVRadioButton>(facade, i), nullptr);
  // A head has no head of its own; neither has a button that stands alone, such as the last one.
  EXPECT_EQ(buttons[0]->Head(), nullptr);
  EXPECT_EQ(buttons[0]->Followers(), 2);
  EXPECT_EQ(buttons[1]->Head(), buttons[0]);
  EXPECT_EQ(buttons[2]->Head(), buttons[0]);
  // Positions count from the head at 0, so the third button is 2. GetCheck on the head and the
  // saved state use the same number.
  EXPECT_EQ(buttons[2]->GroupIndex(), 2);
  EXPECT_EQ(buttons[3]->Head(), nullptr);
  EXPECT_EQ(buttons[3]->GetCheck(), 1) << "a button alone is its own group, selected";
  // WS_GROUP on the head alone lets Windows treat the buttons after it as one group.
  EXPECT_NE(buttons[0]->GetStyle() & WS_GROUP, 0u);
  EXPECT_EQ(buttons[1]->GetStyle() & WS_GROUP, 0u);
  // A head enables and disables its group.
  buttons[0]->EnableControl(FALSE);
  // Disabling the head reached its followers but not the button with id 14, which lies outside the
  // group.
  EXPECT_FALSE(buttons[2]->IsWindowEnabled());
  EXPECT_TRUE(buttons[3]->IsWindowEnabled());
  buttons[1]->EnableControl(TRUE);
  EXPECT_TRUE(buttons[1]->IsWindowEnabled());
  EXPECT_FALSE(buttons[2]->IsWindowEnabled()) << "a follower enables itself alone";
}

// The head holds the selection as a position, here 2 for C at the start, and the scripts ask the
// head for it.
TEST_F(InputControlsTest, ARadioGroupKeepsItsSelectionOnTheHead) {
  CFormWriter form;
  AddRadio(form, "A", 10, TRUE, 2);
  AddRadio(form, "B", 11, FALSE);
  AddRadio(form, "C", 12, FALSE);
  form.SetScript("function A::OnCheck() { Screen.String += 'check' + A.GetCheck() + ';'; }\n"
                 "function B::OnCheck() { Screen.String += 'B' + A.GetCheck() + ';'; }\n"
                 "function Screen::OnTimer(n) {\n"
                 "  if (n == 1) Screen.String = A.GetCheck() + '|' + A.GetCheckData() + '|' + B.GetCheck() + '|' +\n"
                 "      C.GetCheckData() + '|';\n"
                 "  if (n == 2) { B.SetButtonData('x'); Screen.String += A.GetCheckData() + '|';\n"
                 "    A.SetButtonData('y'); Screen.String += A.GetCheckData() + '|'; }\n"
                 "  if (n == 3) B.SetCheck();\n"
                 "}\n",
                 AllEvents());
  form.Write(Folder(), "radio");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "radio"), 1);
  // Starts the screen before the clicks, so that the handlers are raised as in a running screen.
  facade.InitScreen(0);
  CScreenManager* manager = facade.GetScreenManager();
  auto* head = Control<CQVRadioButton>(facade, 0);
  auto* second = Control<CQVRadioButton>(facade, 2);
  EXPECT_EQ(second->GetCheck(), 1);
  manager->SendMessage(WM_TIMER, 1);
  // The head answers for the group, 2 and "dC". Followers do not: B gives -1 for its check and C
  // gives empty data.
  EXPECT_EQ(Written(facade), "2|dC|-1||");
  ClickOn(head);
  Pump();
  ClickOn(head);
  Pump();
  // The handler reads 0, the new selection, so the state is changed before the event is raised.
  EXPECT_EQ(Written(facade), "2|dC|-1||check0;") << "the second click changes nothing";
  EXPECT_EQ(second->GetCheck(), 0);
  EXPECT_EQ(head->GetCheck(), 1);
  // The handler for timer 2 appends to the string, so it has to start empty.
  manager->GetScreen().SetString("");
  manager->SendMessage(WM_TIMER, 2);
  // B is not selected when its data changes, so the group still gives "dA"; the change to A shows
  // at once.
  EXPECT_EQ(Written(facade), "dA|y|") << "only the selected button's data is the group's";
  manager->GetScreen().SetString("");
  manager->SendMessage(WM_TIMER, 3);
  // SetCheck from the script acts like a click: B is selected, its own handler runs, and the head
  // already reports 1.
  EXPECT_EQ(Written(facade), "B1;") << "the chosen button raises the event";
  CString value;
  // The group's value goes out through the head, with the data of the selected B, set to 'x'
  // before. A follower gives an empty field, so the value is not sent twice.
  EXPECT_EQ(*head->GetText(&value, 1, 2, FALSE), "x");
  EXPECT_EQ(*second->GetText(&value, 1, 2, FALSE), "");
}

TEST_F(InputControlsTest, CheckBoxAndRadioGroupSavedStateRoundTrip) {
  CFormWriter form;
  auto* check = form.AddAs<formparts::CBaseCheckBox>("CheckBox", "Buy", CRect(10, 100, 90, 124), 1);
  check->SetREQDID(3);
  // All three radios carry the same request id, yet the group must be saved once.
  AddRadio(form, "A", 10, TRUE)->SetREQDID(4);
  AddRadio(form, "B", 11, FALSE)->SetREQDID(4);
  AddRadio(form, "C", 12, FALSE)->SetREQDID(4);
  form.SetScript("function C::OnCheck() { Screen.String += 'check;'; }\n", AllEvents());
  form.Write(Folder(), "savedbuttons");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "savedbuttons"), 1);
  facade.InitScreen(0);
  Control<CQVCheckBox>(facade, 0)->SetCheck(1);
  // Index 3 is C, as the check box was added first.
  Control<CQVRadioButton>(facade, 3)->Choose();
  IXMLDOMDocumentPtr document = NewDocument();
  ASSERT_NE(document, nullptr);
  IXMLDOMElementPtr screen = document->createElement("SScr");
  document->appendChild(screen);
  for (size_t i = 0; i < 4; ++i) facade.GetScreenManager()->GetControls()[i]->SaveValue(document, screen);
  // The head writes the group's position, 2 for C; the followers write nothing.
  EXPECT_EQ(std::string(static_cast<const char*>(screen->Getxml())),
            "<SScr><CheckBox Name=\"Buy\" value=\"1\"/><RadioButton Name=\"A\" value=\"2\"/></SScr>");

  CWrappingScreen second;
  ASSERT_EQ(Load(second, "savedbuttons"), 1);
  // Started before the values are loaded, because the test expects the restored selection to raise
  // its event.
  second.InitScreen(0);
  second.GetScreenManager()->GetScreen().SetString("");
  for (size_t i = 0; i < 4; ++i) second.GetScreenManager()->GetControls()[i]->LoadValue(screen);
  EXPECT_EQ(Control<CQVCheckBox>(second, 0)->GetCheck(), 1);
  EXPECT_EQ(Control<CQVRadioButton>(second, 3)->GetCheck(), 1);
  EXPECT_EQ(Control<CQVRadioButton>(second, 1)->GetCheck(), 0);
  // The event is raised once, although all four controls were asked to load.
  EXPECT_EQ(Written(second), "check;") << "a restored selection is a click";
}

// ---- The combo box --------------------------------------------------------------------------------------

formparts::CBaseCombo* AddCombo(CFormWriter& form, const char* name, int id, int type, int source) {
  const CRect rect(200, 10 + 30 * (id - 1), 320, 34 + 30 * (id - 1));
  auto* combo = form.AddAs<formparts::CBaseCombo>("ComboBox", name, rect, id);
  // The window rectangle is 100 taller than the field, which leaves room for the drop-down list.
  combo->SetComboRect(CRect(rect.left, rect.top, rect.right, rect.bottom + 100));
  combo->SetType(type);
  // The sources used below: 1 takes the items from the form's strings, 2 from a table file, 3
  // gives no window and 4 a hidden one.
  combo->SetDataSource(source);
  combo->SetEventKey("11111");
  return combo;
}

// Display texts and data are two lists that must stay in step through deleting, inserting and
// emptying; the script checks this after each step.
TEST_F(InputControlsTest, AComboPairsItsDisplayAndDataPieces) {
  CFormWriter form;
  formparts::CBaseCombo* object = AddCombo(form, "Kind", 1, 1, 1);
  object->SetData("Limit;Market;Stop");
  // Two data pieces for three texts: pairs are made while both lists have a piece, so Stop gets no
  // item and the count is 2.
  object->SetTransData("L;M");
  object->SetCursel(1);
  form.SetScript("function Screen::OnTimer(n) {\n"
                 "  var s = Kind.GetCount() + '|' + Kind.GetCurSel() + '|' + Kind.GetCurSelText() + '|' +\n"
                 "      Kind.GetCurSelData() + '|' + Kind.GetItemData(5) + '|';\n"
                 "  s += Kind.DeleteString(0) + '|' + Kind.GetItemData(0) + '|' + Kind.GetText(0) + '|';\n"
                 "  s += '' + Kind.InsertString(0, 'Best', 'B') + Kind.AddString('Iceberg', 'I') + '|' +\n"
                 "      Kind.GetItemData(0) +\n"
                 "      Kind.GetItemData(1) + Kind.GetItemData(2) + '|';\n"
                 "  try { Kind.GetText(9); s += 'no error'; } catch (e) { s += 'error'; }\n"
                 "  Kind.ResetContent(); s += '|' + Kind.GetCount() + Kind.GetCurSelData();\n"
                 "  Screen.String = s;\n"
                 "}\n",
                 AllEvents());
  form.Write(Folder(), "pieces");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "pieces"), 1);
  auto* combo = Control<CQVComboBox>(facade, 0);
  ASSERT_NE(combo, nullptr);
  CString value;
  EXPECT_EQ(*combo->GetText(&value, 1, 1, FALSE), "M");
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  // An index past the end gives empty data from GetItemData but an error from GetText.
  // InsertString and AddString answer 1 and not a position, though Best lands at 0 and Iceberg at
  // 2; the data then reads B, M, I.
  EXPECT_EQ(Written(facade), "2|1|Market|M||1|M|Market|11|BMI|error|0");
  // The data list has to be emptied with the box, or new items would be paired with old data.
  EXPECT_EQ(combo->ItemDataCount(), 0u);
}

TEST_F(InputControlsTest, AComboReadsItsTableFileAndRefusesNamesOutsideTheFolder) {
  // These files lie in the starting folder and not in the test's own, so they carry the test's
  // name and are removed at the end.
  const std::filesystem::path table = std::filesystem::current_path() / "table";
  std::filesystem::create_directories(table);
  const std::string file = (table / "inputcontrols_kinds.tbl").string();
  std::ofstream(file) << "  1;Buy  \n2;Sell\n";
  const std::string outside = (std::filesystem::current_path() / "inputcontrols_outside.tbl").string();
  std::ofstream(outside) << "9;Outside\n";
  struct Case {
    const char* name;
    int count;
    const char* firstData;
  };
  // A name with a path separator is refused even where it leads to the very file the first case
  // reads. A bare name is looked for in the table folder and then in the working folder.
  const Case cases[] = {
      {"inputcontrols_kinds.tbl", 2, "1"},
      {"inputcontrols_outside.tbl", 1, "9"},  // not in the table folder: the name alone
      {"../table/inputcontrols_kinds.tbl", 0, ""},
      {"table/inputcontrols_kinds.tbl", 0, ""},
      {"table\\inputcontrols_kinds.tbl", 0, ""},
      {"..", 0, ""},
      {"missing.tbl", 0, ""},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    AddCombo(form, "Side", 1, 1, 2)->SetFileName(c.name);
    form.Write(Folder(), "table");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "table"), 1);
    auto* combo = Control<CQVComboBox>(facade, 0);
    // The combo has its window even when the name is refused; it is just empty.
    ASSERT_NE(combo->GetSafeHwnd(), nullptr);
    EXPECT_EQ(combo->GetCount(), c.count) << c.name;
    // Asking for the data of an item that is not there gives an empty string, which the refused
    // names rely on here.
    EXPECT_EQ(combo->ItemData(0), c.firstData) << c.name;
    if (c.count == 2) {
      CString text;
      combo->GetLBText(0, text);
      EXPECT_EQ(text, "Buy") << "lines are trimmed, the data comes first";
    }
  }
  std::error_code ignored;
  // The error_code form does not throw, so a failed removal does not fail the test.
  std::filesystem::remove(file, ignored);
  std::filesystem::remove(outside, ignored);
}

// A damaged table file fills the items it has whole lines for, up to the first line that
// lacks its data or its text.
TEST_F(InputControlsTest, ADamagedComboTableFillsTheItemsItCanRead) {
  const std::filesystem::path table = std::filesystem::current_path() / "table";
  std::filesystem::create_directories(table);
  const std::string file = (table / "inputcontrols_damaged.tbl").string();
  // Far longer than any ordinary line, to show that the reader has no fixed line length.
  const std::string longText(100000, 'x');
  struct Case {
    const char* name;
    std::string text;
    int count;
    const char* lastText;
  };
  // In "1;Buy, 3, 4;Hold" the line "3" has no text, so reading ends there and 4 is not taken
  // either: one item. A last line without a line end still counts, as long as it has both parts.
  const Case cases[] = {
      {"an empty file", "", 0, ""},
      {"blank lines only", "\n \r\n\t\n", 0, ""},
      {"a last line cut short", "1;Buy\n2;Se", 2, "Se"},
      {"lines ended by CR LF", "1;Buy\r\n2;Sell\r\n", 2, "Sell"},
      {"a line of data alone ends the list", "1;Buy\n3\n4;Hold\n", 1, "Buy"},
      {"a line of text alone ends the list", "1;Buy\n;Hold\n4;Hold\n", 1, "Buy"},
      {"bytes that are no text", std::string("\x01\x02;\xff\xfe\n", 6), 1, "\xff\xfe"},
      {"a very long line", "1;" + longText + "\n", 1, longText.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Binary mode, so that the CR LF case and the odd bytes reach the disk as they are written
    // here.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    CFormWriter form;
    AddCombo(form, "Side", 1, 1, 2)->SetFileName("inputcontrols_damaged.tbl");
    form.Write(Folder(), "damaged");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "damaged"), 1);
    auto* combo = Control<CQVComboBox>(facade, 0);
    ASSERT_NE(combo->GetSafeHwnd(), nullptr);
    // ASSERT, because the last item is read by this count further down.
    ASSERT_EQ(combo->GetCount(), c.count);
    // The box and the data list must hold the same number of items also when reading stopped
    // early.
    EXPECT_EQ(combo->ItemDataCount(), static_cast<size_t>(c.count));
    if (c.count > 0) {
      CString text;
      combo->GetLBText(c.count - 1, text);
      EXPECT_EQ(text, c.lastText);
    }
  }
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

TEST_F(InputControlsTest, AComboWithoutAKnownSourceHasNoWindow) {
  CFormWriter form;
  AddCombo(form, "None", 1, 1, 3);
  AddCombo(form, "Hidden", 2, 1, 4);
  form.SetScript("function Screen::OnTimer(n) { Screen.String = None.GetCount() + '|' + None.GetCurSelData(); }\n",
                 AllEvents());
  form.Write(Folder(), "sources");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "sources"), 1);
  EXPECT_EQ(Control<CQVComboBox>(facade, 0)->GetSafeHwnd(), nullptr);
  auto* hidden = Control<CQVComboBox>(facade, 1);
  // Source 4 differs from source 3: the window is there but hidden and empty, so its members can
  // be called.
  ASSERT_NE(hidden->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(hidden->IsWindowVisible());
  EXPECT_EQ(hidden->GetCount(), 0);
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  EXPECT_EQ(Written(facade), "undefined|undefined") << "members of a combo without window reach nothing";
}

// Type 2 has an edit field in the combo, and the keys are typed into that child window, not into
// the combo itself.
TEST_F(InputControlsTest, ComboEventsFromTheKeyboard) {
  CFormWriter form;
  formparts::CBaseCombo* object = AddCombo(form, "Code", 1, 2, 1);
  object->SetData("a;b");
  object->SetTransData("A;B");
  // For the combo 0 is a real maximum, unlike the edit's SetMaxLength(0), which lifts the limit.
  object->SetMaxLength(0);
  form.SetScript("function Code::OnMaxChar() { Screen.String += 'm'; }\n"
                 "function Code::OnChar() { Screen.String += 'c'; }\n"
                 "function Code::OnEnter() { Screen.String += 'e'; }\n"
                 "function Code::OnSelChange() { Screen.String += 's'; }\n",
                 AllEvents());
  form.Write(Folder(), "comboevents");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "comboevents"), 1);
  auto* combo = Control<CQVComboBox>(facade, 0);
  CWnd* edit = combo->GetWindow(GW_CHILD);
  ASSERT_NE(edit, nullptr);
  TypeInto(edit, "xy");
  // For each key OnMaxChar comes before OnChar, and the key is reported even though the maximum is
  // reached.
  EXPECT_EQ(Written(facade), "mcmc") << "a maximum of 0 is always reached";
  Press(VK_RETURN);
  // Enter raises its own event and no further 'c' or 'm'; nothing was selected in the list, so
  // there is no 's'.
  EXPECT_EQ(Written(facade), "mcmce");
}

TEST_F(InputControlsTest, ComboSavedStateRoundTrip) {
  CFormWriter form;
  formparts::CBaseCombo* object = AddCombo(form, "Kind", 1, 1, 1);
  object->SetData("Limit;Market;Stop");
  object->SetTransData("L;M;S");
  object->SetREQDID(5);
  form.Write(Folder(), "savedcombo");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "savedcombo"), 1);
  Control<CQVComboBox>(facade, 0)->SetCurSel(2);
  IXMLDOMDocumentPtr document = NewDocument();
  ASSERT_NE(document, nullptr);
  IXMLDOMElementPtr screen = document->createElement("SScr");
  document->appendChild(screen);
  Control<CQVComboBox>(facade, 0)->SaveValue(document, screen);
  // The position is saved, not the data "S" or the text "Stop".
  EXPECT_EQ(std::string(static_cast<const char*>(screen->Getxml())),
            "<SScr><ComboBox Name=\"Kind\" value=\"2\"/></SScr>");
  CWrappingScreen second;
  ASSERT_EQ(Load(second, "savedcombo"), 1);
  // Loaded from the element the first screen wrote, so both directions are tested against each
  // other.
  Control<CQVComboBox>(second, 0)->LoadValue(screen);
  CString value;
  EXPECT_EQ(*Control<CQVComboBox>(second, 0)->GetText(&value, 1, 1, FALSE), "S");
}

// ---- The date control -------------------------------------------------------------------------------------

formparts::CBaseDateTime* AddDate(CFormWriter& form, const char* name, int id, int type, int kind) {
  // The id sets the row, starting at 200, so that dates lie below the edits in a form that has
  // both.
  auto* date = form.AddAs<formparts::CBaseDateTime>("DateTime", name, CRect(10, 200 + 30 * (id - 1), 200,
                                                    224 + 30 * (id - 1)), id);
  // Type 1 is a full date and type 2 year and month; type 0 uses the system's long format.
  date->SetDateType(type);
  date->SetDSPKind(kind);
  date->SetEventKey("1");
  return date;
}

TEST_F(InputControlsTest, DateFormsAndTheirDigits) {
  struct Case {
    int type, kind;
    const char* shown;
    const char* date;
  };
  // Kind 0 separates with slashes and kind 1 with dashes. The kind changes the shown text alone;
  // the digits given out depend on the type.
  const Case cases[] = {
      {1, 0, "2026/03/05", "20260305"},
      {1, 1, "2026-03-05", "20260305"},
      {2, 0, "2026/03", "202603"},  // year and month alone, in GetDate and in the request field
      {2, 1, "2026-03", "202603"},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    AddDate(form, "Day", 1, c.type, c.kind);
    form.SetScript("function Screen::OnTimer(n) { Day.SetDate('20260305'); Screen.String = Day.GetMode() + '|' +\n"
                   "    Day.GetDate(); }\n",
                   AllEvents());
    form.Write(Folder(), "dates");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "dates"), 1);
    auto* date = Control<CQVDateTime>(facade, 0);
    ASSERT_NE(date, nullptr);
    facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
    // GetMode gives back the type, and GetDate leaves out the day for type 2 although eight digits
    // were set.
    EXPECT_EQ(Written(facade), std::to_string(c.type) + "|" + c.date);
    EXPECT_EQ(TextOf(date), c.shown);
    CString value;
    // The field has room for eight characters, but year and month go out as six, without padding.
    EXPECT_EQ(*date->GetText(&value, 1, 8, FALSE), c.date) << c.shown;
  }
  // The other display kinds keep the picker's own format for the style.
  CFormWriter form;
  AddDate(form, "Long", 1, 0, 0);
  AddDate(form, "Short", 2, 1, 5);
  form.Write(Folder(), "systemdates");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "systemdates"), 1);
  EXPECT_NE(Control<CQVDateTime>(facade, 0)->GetStyle() & DTS_LONGDATEFORMAT, 0u);
  // This style is made of two bits, one of which is also the long format's, so the whole value is
  // compared; a test for non-zero would pass for the long format too.
  EXPECT_EQ(Control<CQVDateTime>(facade, 1)->GetStyle() & DTS_SHORTDATECENTURYFORMAT,
            static_cast<DWORD>(DTS_SHORTDATECENTURYFORMAT));
  // Null means no format of its own, which leaves the picker to the system format of its style.
  EXPECT_EQ(CQVDateTime::FormatFor(0, 1), nullptr);
  EXPECT_EQ(CQVDateTime::FormatFor(2, 3), nullptr);
}

// A text of the wrong length is ignored without an error. Eight digits with a year before the
// range, month 13 or day 0 raise an error the script can catch. In all these cases the earlier
// date stays.
TEST_F(InputControlsTest, SetDateTakesEightDigitsWithinRange) {
  struct Case {
    const char* digits;
    const char* after;
    bool error;
  };
  // February 2026 has 28 days, so day 31 is three days past its end and becomes 3 March.
  const Case cases[] = {
      {"2026010", "20250102", false},   // seven characters: nothing
      {"202601011", "20250102", false},
      {"20260231", "20260303", false},  // past the month's end: rolled over
      {"18991231", "20250102", true},
      {"20261301", "20250102", true},
      {"20260100", "20250102", true},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    AddDate(form, "Day", 1, 1, 0);
    // A known date is set first, so that the result shows whether the second call changed it. The
    // digits under test come in through Screen.String.
    form.SetScript("function Screen::OnTimer(n) {\n"
                   "  Day.SetDate('20250102');\n"
                   "  try { Day.SetDate(Screen.String); Screen.String = 'ok'; }\n"
                   "  catch (e) { Screen.String = 'error'; }\n"
                   "  Screen.String += '|' + Day.GetDate();\n"
                   "}\n",
                   AllEvents());
    form.Write(Folder(), "setdate");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "setdate"), 1);
    facade.GetScreenManager()->GetScreen().SetString(c.digits);
    facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(Written(facade), std::string(c.error ? "error" : "ok") + "|" + c.after) << c.digits;
  }
}

TEST_F(InputControlsTest, ADateChangeByTheUserIsRaisedOnceTheScreenRuns) {
  CFormWriter form;
  AddDate(form, "Day", 1, 1, 0);
  form.SetScript("function Day::OnChange() { Screen.String += Day.GetDate() + ';'; }\n", AllEvents());
  form.Write(Folder(), "datechange");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "datechange"), 1);
  auto* date = Control<CQVDateTime>(facade, 0);
  // Set from code before the screen starts; the string is still empty later, so this raised no
  // event.
  ASSERT_TRUE(date->SetDate("20260305"));
  date->SetFocus();
  Pump();
  // Changes the year, the first part of the shown date, from 2026 to 2027. The date moves on, but
  // the event is held back.
  Press(VK_UP);
  EXPECT_EQ(Written(facade), "") << "not before the screen has started";
  facade.InitScreen(0);
  Press(VK_UP);
  // The second press gives 2028, which shows that the first one did take effect; just this one is
  // reported.
  EXPECT_EQ(Written(facade), "20280305;");
}

TEST_F(InputControlsTest, ADateIsSavedOnlyWhenItsObjectAsks) {
  CFormWriter form;
  AddDate(form, "Kept", 1, 1, 0)->SetREQDID(7);
  auto* passing = AddDate(form, "Passing", 2, 1, 0);
  passing->SetREQDID(8);
  // This date has a request id like the other, so the missing element below is due to this flag
  // alone.
  passing->SetSerialize(FALSE);
  form.Write(Folder(), "saveddate");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "saveddate"), 1);
  Control<CQVDateTime>(facade, 0)->SetDate("20260305");
  Control<CQVDateTime>(facade, 1)->SetDate("20260306");
  IXMLDOMDocumentPtr document = NewDocument();
  ASSERT_NE(document, nullptr);
  IXMLDOMElementPtr screen = document->createElement("SScr");
  document->appendChild(screen);
  for (size_t i = 0; i < 2; ++i) Control<CQVDateTime>(facade, i)->SaveValue(document, screen);
  // The date is saved as eight digits, whatever its display form.
  EXPECT_EQ(std::string(static_cast<const char*>(screen->Getxml())),
            "<SScr><DateTime Name=\"Kept\" value=\"20260305\"/></SScr>");
  CWrappingScreen second;
  ASSERT_EQ(Load(second, "saveddate"), 1);
  Control<CQVDateTime>(second, 0)->LoadValue(screen);
  EXPECT_EQ(Control<CQVDateTime>(second, 0)->GetDate(), "20260305");
}

// ---- The window members they share ---------------------------------------------------------------------

// EnableWindow, ShowWindow and SetFocus from the script reach the edit, the check box, the
// combo and the date control alike.
TEST_F(InputControlsTest, WindowMembersReachEveryInputControl) {
  // The controls are added in the order of the script's array, so index i means the same control
  // in the script and in the loops below.
  CFormWriter form;
  AddEdit(form, "Qty", 1, 0);
  form.AddAs<formparts::CBaseCheckBox>("CheckBox", "Buy", CRect(10, 100, 90, 124), 2)->SetTitle("Buy");
  AddCombo(form, "Kind", 3, 1, 1)->SetData("Limit;Market");
  AddDate(form, "Day", 4, 1, 0);
  form.SetScript("function Screen::OnTimer(n) {\n"
                 "  var all = [Qty, Buy, Kind, Day];\n"
                 "  if (n == 1) for (var i = 0; i < 4; ++i) all[i].EnableWindow(false);\n"
                 "  if (n == 2) for (var i = 0; i < 4; ++i) all[i].EnableWindow(true);\n"
                 "  if (n >= 10 && n < 14) all[n - 10].SetFocus();\n"
                 "  if (n == 20) for (var i = 0; i < 4; ++i) all[i].ShowWindow(false);\n"
                 "}\n",
                 AllEvents());
  form.Write(Folder(), "windowmembers");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "windowmembers"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  std::vector<CWnd*> windows;
  // The controls are held by their common interface; the cast goes across to the window class each
  // of them also derives from.
  for (size_t i = 0; i < 4; ++i) windows.push_back(dynamic_cast<CWnd*>(manager->GetControls().at(i)));
  for (CWnd* wnd : windows) ASSERT_NE(wnd, nullptr);
  manager->SendMessage(WM_TIMER, 1);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(windows[i]->IsWindowEnabled()) << i;
    // The form object's flag is checked beside the window's state, as the script call has to
    // change both.
    EXPECT_FALSE(manager->GetControls()[i]->GetBaseObject()->IsEnable()) << i;
  }
  manager->SendMessage(WM_TIMER, 2);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(windows[i]->IsWindowEnabled()) << i;
  for (size_t i = 0; i < 4; ++i) {
    // Timer numbers 10 to 13 pick the control, n - 10 in the script.
    manager->SendMessage(WM_TIMER, 10 + i);
    const HWND focus = ::GetFocus();
    // A control may hand the focus to a child window of its own, so the child counts as well.
    EXPECT_TRUE(focus == windows[i]->GetSafeHwnd() || ::IsChild(windows[i]->GetSafeHwnd(), focus)) << i;
  }
  manager->SendMessage(WM_TIMER, 20);
  for (size_t i = 0; i < 4; ++i) {
    // Hiding comes last because a hidden window cannot take the focus.
    EXPECT_FALSE(windows[i]->IsWindowVisible()) << i;
    EXPECT_FALSE(manager->GetControls()[i]->GetBaseObject()->IsVisible()) << i;
  }
}

// ---- What the trader sees ------------------------------------------------------------------------------

TEST_F(InputControlsTest, ScreenshotOfTheInputControlsInTheFormsColours) {
  // Checks the typed mask and the month form, then saves a picture of all the input controls. The
  // look itself is not compared; the test just makes sure that the capture works.
  CFormWriter form(CSize(460, 240));
  const COLORREF ink = RGB(0, 0, 140);
  auto* check = form.AddAs<formparts::CBaseCheckBox>("CheckBox", "Hedge", CRect(10, 10, 120, 32), 1);
  check->SetTitle("Hedge");
  check->SetDefCheck(1);
  check->SetTextColor(ink);
  auto* push = form.AddAs<formparts::CBaseCheckBox>("CheckBox", "Close", CRect(120, 10, 190, 34), 2);
  push->SetTitle("Close");
  push->SetChkStyle(1);
  // The fixed background makes the button use the face colour set on the next line.
  push->SetFixBkgnd(TRUE);
  push->SetFaceColor(RGB(255, 236, 170));
  const char* sides[] = {"Buy", "Sell", "Both"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = form.AddAs<formparts::CBaseRadio>("RadioButton", sides[i], CRect(10, 44 + 24 * i, 120, 66 + 24 * i),
                                                     10 + i);
    radio->SetTitle(sides[i]);
    radio->SetSelGroup(i == 0);
    // Set on all three, though the group reads its start position from the head: 1 selects Sell.
    radio->SetDefSelect(1);
    radio->SetTextColor(ink);
  }
  formparts::CBaseCombo* combo = AddCombo(form, "Kind", 1, 1, 1);
  // The helper's ids serve to place the controls. Here they would repeat the check boxes' 1 and 2,
  // so the combo and the dates get ids of their own.
  combo->SetCtrlID(20);
  combo->SetData("Limit;Market;Stop");
  combo->SetTransData("L;M;S");
  combo->SetTextColor(ink);
  formparts::CBaseDateTime* day = AddDate(form, "Day", 1, 1, 0);
  // Replaces the row the helper chose, as the controls here lie side by side.
  day->SetRect(CRect(200, 50, 330, 74));
  day->SetCtrlID(30);
  formparts::CBaseDateTime* month = AddDate(form, "Month", 2, 2, 1);
  month->SetRect(CRect(340, 50, 440, 74));
  month->SetCtrlID(31);
  formparts::CBaseEdit* qty = AddEdit(form, "Qty", 5, 4);
  qty->SetRect(CRect(200, 90, 330, 114));
  qty->SetUseComma(TRUE);
  qty->SetHAlign(2);
  qty->SetTitle("1,234,567");
  qty->SetTextColor(ink);
  formparts::CBaseEdit* pass = AddEdit(form, "Pass", 6, 3);
  pass->SetRect(CRect(340, 90, 440, 114));
  pass->SetTitle("secret");
  formparts::CBaseEdit* mask = AddEdit(form, "Mask", 7, 4);
  mask->SetRect(CRect(200, 130, 330, 154));
  mask->SetUseMask(TRUE);
  mask->SetMaskStr("0000-00-00");
  form.Write(Folder(), "inputshots");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "inputshots"), 1);
  // Sized as the form, so that the picture shows all of it.
  facade.MoveScreen(460, 240);
  // Two check boxes, three radios and the combo were added before, so the day is control 6; the
  // mask edit, four places on, is 10.
  auto* dayControl = dynamic_cast<CQVDateTime*>(facade.GetScreenManager()->GetControls()[6]);
  auto* monthControl = dynamic_cast<CQVDateTime*>(facade.GetScreenManager()->GetControls()[7]);
  ASSERT_NE(dayControl, nullptr);
  ASSERT_NE(monthControl, nullptr);
  dayControl->SetDate("20261217");
  monthControl->SetDate("20261217");
  auto* maskControl = dynamic_cast<CQVEdit*>(facade.GetScreenManager()->GetControls()[10]);
  ASSERT_NE(maskControl, nullptr);
  // The focus brings up the full mask, which has to be there before digits are typed into it.
  maskControl->SetFocus();
  Pump();
  maskControl->SetSel(0, 0);
  // The mask is "0000-00-00". Each single "0" between the groups is used up on a dash, so nine
  // digits are wanted for eight places plus the two dashes minus none: "2026", "12" and "17" fill
  // the places and the rest is not written.
  platform::test::InjectText("2026" "0" "12" "0" "17");  // a digit on a separator steps over it
  Pump();
  EXPECT_EQ(TextOf(maskControl), "2026-12-17");
  EXPECT_EQ(TextOf(monthControl), "2026-12");
  // Paints the parent and all its children at once, as the capture takes what has been drawn.
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const std::string folder = FORMRUNNER_SCREENSHOT_DIR;
  // Does nothing when the folder is already there, so repeated runs write over the same picture.
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), folder + "/input_controls.png"));
}

}  // namespace inputcontrols_test
