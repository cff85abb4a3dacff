// The screen facade: paths, loading and its failures, the start-up order, data IDs,
// finding the facade of a reply and zooming by ratios.
#include <filesystem>

#include "formparts/encipheredxml.h"
#include "screentest.h"

namespace facade_test {

using screentest::AllEvents;
using screentest::CFormWriter;
using screentest::ScreenTest;

class FacadeTest : public ScreenTest {
 protected:
  // A script form of 400 x 300 with one drawn static; the script notes what it is told.
  void WriteScriptForm(const std::string& name) {
    CFormWriter form;
    form.Add("Static", "Price", CRect(10, 10, 110, 30), 1);
    form.SetScript(
        "Screen.String = Screen.String + 'run;';\n"
        "function Screen::OnCreate() { Screen.String = Screen.String + 'create;'; }\n"
        "function Screen::OnEventReceiveDataID(id) { Screen.String = Screen.String + 'id ' + id + ';'; }\n",
        AllEvents());
    form.Write(Folder(), name);
  }
  static std::string Text(CWrappingScreen& facade) {
    return facade.GetScreenManager()->GetScreen().GetString().GetString();
  }
  int ChildCount() {
    int n = 0;
    for (CWnd* child = parent_.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) ++n;
    return n;
  }
};

TEST_F(FacadeTest, ScreenPathJoinsTheFolderTheNameAndTheExtension) {
  CWrappingScreen::SetScreenPath(".\\map\\Builder\\");
  EXPECT_STREQ(CWrappingScreen::GetScreenPath(""), "");
  EXPECT_STREQ(CWrappingScreen::GetScreenPath("A"), ".\\map\\Builder\\A.qsf");
}

TEST_F(FacadeTest, StartUpTellsTheHostAtBothEndsRunsTheScriptThenOnCreate) {
  WriteScriptForm("order");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "order"), 1);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"precreate", "initcreate"}));
  EXPECT_EQ(Text(facade), "run;") << "the script runs at load, OnCreate waits for InitScreen";
  EXPECT_EQ(facade.GetRect(), CRect(0, 0, 400, 300)) << "the host sized the screen while it was read";
  EXPECT_EQ(facade.GetDefaultSize(), CSize(400, 300));
  EXPECT_STREQ(facade.GetScreenName(), "test form");
  EXPECT_STREQ(facade.GetScreenNumber(), "order");
  facade.InitScreen(0);
  EXPECT_EQ(Text(facade), "run;create;");
}

TEST_F(FacadeTest, AFormThatCannotBeReadLeavesNothingBuilt) {
  CWrappingScreen facade;
  EXPECT_EQ(Load(facade, "missing"), 0);
  EXPECT_EQ(facade.GetScreenWnd(), nullptr);
  EXPECT_NE(facade.GetLoadError().Find("missing.qsf"), -1) << facade.GetLoadError().GetString();

  // A form without its Script element: the reader raises after the objects were made.
  IXMLDOMDocument2Ptr document;
  ASSERT_TRUE(SUCCEEDED(document.CreateInstance(CLSID_DOMDocument)));
  ASSERT_EQ(document->loadXML(_bstr_t("<Form FormName='broken'><Rect Left='0' Top='0' Right='100' Bottom='50'/>"
                                      "<Property BkDSPKind='0' clrBkgnd='0' FixBkgnd='0'/><Controls>"
                                      "<CTRL Type='Static'/></Controls></Form>")),
            VARIANT_TRUE);
  ASSERT_TRUE(formparts::CXMLDocMan::SaveEncryptXML(document, (Folder() + "/broken.qsf").c_str()));
  EXPECT_EQ(Load(facade, "broken"), 0);
  EXPECT_EQ(facade.GetScreenWnd(), nullptr);
  EXPECT_NE(facade.GetLoadError().Find("Script"), -1) << facade.GetLoadError().GetString();
  EXPECT_EQ(ChildCount(), 0) << "no manager window is left";

  // The facade loads again after the failures.
  WriteScriptForm("good");
  EXPECT_EQ(Load(facade, "good"), 1);
  EXPECT_TRUE(facade.GetLoadError().IsEmpty());
  EXPECT_EQ(ChildCount(), 1);
  facade.DestroyScreen();
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(facade.MakeDataID(), -1) << "no data IDs without a screen";
}

TEST_F(FacadeTest, DataIdsMoveDownAfterARemovalAndNamesIgnoreCaseAndWidth) {
  WriteScriptForm("ids");
  {
    CWrappingScreen first;  // its end empties the store
    ASSERT_EQ(Load(first, "ids"), 1);
  }
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "ids"), 1);
  EXPECT_EQ(facade.MakeDataID(), 0);
  EXPECT_EQ(facade.MakeDataID(), 1);
  facade.SetDataValue(1, "second", "made second");
  facade.RemoveDataID(0);
  EXPECT_STREQ(facade.GetDataValue(0, "second", FALSE), "made second") << "the entry made second answers to 0";
  LogLines().clear();
  EXPECT_STREQ(facade.GetDataValue(1, "second", FALSE), "");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Not existed Data ID : [00000001]\n"});

  facade.SetDataValue(0, "X", "a");
  facade.SetDataValue(0, "X", "b");
  facade.SetDataValue(0, "ＰＲＩＣＥ", "wide");  // full-width letters
  facade.SetDataValue(0, "Price", "narrow");
  EXPECT_STREQ(facade.GetDataValue(0, "x", FALSE), "b");
  EXPECT_STREQ(facade.GetDataValue(0, "pRiCe", FALSE), "narrow") << "one pair for both widths";
  EXPECT_STREQ(facade.GetDataValue(0, "X", TRUE), "b");
  LogLines().clear();
  EXPECT_STREQ(facade.GetDataValue(0, "X", FALSE), "");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Not existed Data Name : [X]\n"});
}

TEST_F(FacadeTest, AForgottenMakerLeavesItsEntryAndEveryIdInPlace) {
  WriteScriptForm("makers");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "makers"), 1);
  int maker = 0, other = 0;
  const long first = CWrappingScreen::StaticMakeDataID(&maker);
  const long second = CWrappingScreen::StaticMakeDataID(&other);
  CWrappingScreen::StaticSetDataValue(first, "code", "rb2701");
  CWrappingScreen::StaticForgetMaker(&maker);
  EXPECT_EQ(CWrappingScreen::StaticGetDataMaker(first), nullptr);
  EXPECT_EQ(CWrappingScreen::StaticGetDataMaker(second), &other);
  EXPECT_STREQ(CWrappingScreen::StaticGetDataValue(first, "code", FALSE), "rb2701");
  LogLines().clear();
  EXPECT_EQ(CWrappingScreen::StaticGetDataMaker(-1), nullptr);
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(FacadeTest, DataIdMinusOneRaisesNothing) {
  WriteScriptForm("linked");
  CWrappingScreen opened;
  ASSERT_EQ(Load(opened, "linked", 7), 1);
  EXPECT_EQ(Text(opened), "run;id 7;") << "opened for a data ID, the script is told after loading";
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "linked", -1), 1);
  facade.FireEventSendDataID(-1);
  EXPECT_EQ(Text(facade), "run;");
  facade.FireEventSendDataID(3);
  EXPECT_EQ(Text(facade), "run;id 3;");
}

TEST_F(FacadeTest, ARepliesWindowFindsOnlyTheFacadeThatOwnsItsLiveManager) {
  WriteScriptForm("reply");
  CWrappingScreen facade, other;
  ASSERT_EQ(Load(facade, "reply"), 1);
  const HWND screen = facade.GetScreenWnd()->GetSafeHwnd();
  EXPECT_EQ(other.GetSendWrapClass(screen), &facade) << "a member that does not depend on its facade";
  EXPECT_EQ(facade.GetSendWrapClass(parent_.GetSafeHwnd()), nullptr) << "a window that is no screen manager";
  EXPECT_EQ(facade.GetSendWrapClass(reinterpret_cast<HWND>(0x5EED)), nullptr) << "a number that is no window";
  facade.GetScreenManager()->SetWrappingScreen(&other);
  EXPECT_EQ(facade.GetSendWrapClass(screen), nullptr) << "its manager now names another facade";
  facade.GetScreenManager()->SetWrappingScreen(&facade);
  facade.DestroyScreen();
  EXPECT_EQ(other.GetSendWrapClass(screen), nullptr) << "the window has gone";
}

TEST_F(FacadeTest, ACopySharesTheScreenAndOnlyTheOriginalDestroysIt) {
  WriteScriptForm("copied");
  auto facade = std::make_unique<CWrappingScreen>();
  ASSERT_EQ(Load(*facade, "copied"), 1);
  {
    CWrappingScreen copy(*facade);
    EXPECT_EQ(copy.GetScreenWnd(), facade->GetScreenWnd());
    EXPECT_EQ(copy.GetRect(), facade->GetRect());
  }
  ASSERT_NE(facade->GetScreenWnd(), nullptr);
  EXPECT_TRUE(::IsWindow(facade->GetScreenWnd()->GetSafeHwnd())) << "the copy's end left the screen";
  CWrappingScreen late(*facade);
  facade.reset();
  late.DestroyScreen();  // the screen has gone with the original: nothing is touched
  EXPECT_EQ(late.GetScreenWnd(), nullptr);
  EXPECT_EQ(ChildCount(), 0);
}

TEST_F(FacadeTest, ScreenDataFieldsInHostOrderStayInsideTheirBuffer) {
  WriteScriptForm("data");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "data"), 1);
  facade.MakeScrnData(1, 8);
  EXPECT_STREQ(facade.GetActScrnData(0, 4, "STR"), "") << "a new buffer is not current";
  facade.ActiveScrnData(1);
  EXPECT_STREQ(facade.GetActScrnData(0, 8, "STR"), "        ") << "made of spaces";
  facade.SetActScrnData(0, 5, "ab", "STR");
  facade.SetActScrnData(2, 2, "0", "SHORT");
  EXPECT_STREQ(facade.GetActScrnData(0, 5, "STR"), "ab") << "cut at the first zero byte";
  struct Case {
    long offset, length;
    const char* value;
    const char* type;
    const char* read;
  };
  const Case cases[] = {
      {4, 4, "-5", "LONG", "-5"},          {4, 4, "4294967295", "ULONG", "-1"}, {4, 2, "-257", "SHORT", "-257"},
      {4, 2, "-257", "USHORT", "65279"},  {4, 4, "12abc", "LONG", "12"},      {4, 4, "x", "LONG", "0"},
      {4, 3, "-1", "LONG", "16777215"},   {6, 4, "1", "LONG", ""},             {4, 5, "1", "LONG", ""},
      {4, 2, "7", "XNUM", ""},            {-1, 2, "ab", "STR", ""},            {4, 4, "wxyz", "OTHER", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value);
    facade.SetActScrnData(4, 4, "", "LONG");  // zero the field first
    facade.SetActScrnData(c.offset, c.length, c.value, c.type);
    EXPECT_STREQ(facade.GetActScrnData(c.offset, c.length, c.type), c.read);
  }
  EXPECT_STREQ(facade.GetActScrnData(0, 2, "STR"), "ab") << "fields outside the buffer wrote nothing";

  facade.MakeScrnData(2, 8);
  facade.ActiveScrnData(2);
  facade.SetActScrnData(0, 8, "3512.25", "DOUBLE");
  EXPECT_STREQ(facade.GetActScrnData(0, 8, "DOUBLE"), "3512.250000");
  facade.MakeScrnData(2, 8);
  EXPECT_STREQ(facade.GetActScrnData(0, 8, "DOUBLE"), "") << "remaking the current key leaves none current";
  facade.ActiveScrnData(1);
  facade.RemoveActScrnData();
  EXPECT_STREQ(facade.GetActScrnData(0, 2, "STR"), "");
  facade.ActiveScrnData(1);
  EXPECT_STREQ(facade.GetActScrnData(0, 2, "STR"), "") << "the entry has gone";
}

TEST_F(FacadeTest, ZoomByRatiosMovesTheWindowAndKeepsTheSizeMode) {
  WriteScriptForm("zoom");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "zoom"), 1);
  facade.SetSizeMode(2);
  facade.ZoomScreen(0, 0, 1.5f, 0.5f);
  CRect rect;
  facade.GetScreenWnd()->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(600, 150));
  EXPECT_EQ(facade.GetSizeMode(), 2);
  EXPECT_FLOAT_EQ(facade.GetScreenManager()->GetRatioX(), 1.5005f) << "scaled as zoom mode while moving";
}

}  // namespace facade_test
