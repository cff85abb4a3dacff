// Member completion in a strategy window's editor (the class behind a script object's name,
// its members merged in order, the tips of the entries), the word tip's display time, and
// what a double click on the object pane's entries writes into the script.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoengine/editorlink.h"
#include "autoshared/storage.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "platform/clock.h"
#include "platform/msxml.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "support.h"

namespace completion_test {

using autostudio::CAutostudioDoc;
using autostudio::CAutostudioView;
using autostudio::CChildFrame;
using autostudio::CMainFrame;
using autostudio::CScriptObjectPane;
using studio_test::WriteBytes;

// The application object is made on the first call and kept for the whole run: a process holds one
// CWinApp, so an object that is already there is taken before a new one is made.
CWinApp& App() {
  static CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("autostudio_tests");
  return *app;
}

// A chart class with a property and a method of one name, a method of three prototypes and
// one of none; Main with a method and two events.
// (UTF-8, as the file declares.)
constexpr char kObjectInfo[] = u8R"(<?xml version="1.0" encoding="UTF-8"?>
<Project><Objects>
  <Object Name="Main">
    <Method Name="MessageLog" Type="void" Comment="写入日志"><Prototype><Parameter Name="strText" Type="BSTR" Comment="内容"/></Prototype></Method>
    <Event Name="OnStart" Type="void"/>
    <Event Name="OnTimer" Type="void"><Parameter Name="nID" Type="int"/></Event>
  </Object>
  <Object Name="Chart">
    <Property Name="symbol" Type="BSTR" Comment="图表的合约"/>
    <Property Name="barCount" Type="LONG" Comment="K线个数"/>
    <Property Name="Draw" Type="BOOL" Comment="是否画线"/>
    <Method Name="Draw" Type="void" Comment="画线"/>
    <Method Name="GetBar" Type="DOUBLE" Comment="一根K线的值">
      <Prototype><Parameter Name="nIndex" Type="LONG" Comment="K线序号"/><Parameter Name="strField" Type="BSTR" Comment="字段"/></Prototype>
      <Prototype><Parameter Name="nIndex" Type="LONG" Comment="K线序号"/></Prototype>
      <Prototype/>
    </Method>
    <Method Name="Alert" Type="void" Comment="提醒"/>
    <Event Name="OnBarAppended" Type="void"><Parameter Name="nBars" Type="int"/></Event>
  </Object>
</Objects></Project>)";

// SetUp builds a main frame and a document template around a small object description. A test then
// opens a strategy with Open, drives the editor by messages and reads back the list, the tip, the
// pane or the text. The tests share no window, since TearDown takes the frame and its documents
// down again.
class CompletionTest : public studio_test::StudioTest {
 protected:
  // The settings and files are written before the frame is loaded and before a document is opened,
  // so that both start from this test's values.
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    BuildObjectInfo(kObjectInfo);
    auto& globals = autostudio::Globals();
    // The process id keeps the class name apart from that of another test process running at the
    // same time. The same name goes into autoengine.ini below, so the two places must agree.
    globals.strEditorClass = ("StudioCompletionTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=" + std::string(globals.strEditorClass) + "\r\n");
    autoengine::ForgetScriptEditorClass();
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\nParentName=TivTrader\r\n");
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    App().m_pMainWnd = frame_;
    frame_->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    // The template is not handed to the application object, so the fixture owns it and TearDown
    // has to delete it.
    template_ = new CMultiDocTemplate(autostudio::IDR_STRATEGY, RUNTIME_CLASS(CAutostudioDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(CAutostudioView));
    // Stands in for the popup menu, which would otherwise wait for a user: it notes how many items
    // the menu has and answers with choice_ as the picked command, where 0 means nothing was
    // picked. The lambda holds this, so TearDown must take it out before the fixture dies.
    CAutostudioView::SetMenuTracker([this](CMenu& popup, CPoint, CWnd*) {
      menuItems_ = static_cast<int>(popup.GetMenuItemCount());
      return choice_;
    });
  }
  // Runs even when an ASSERT ended SetUp early, hence the null checks: a failed LoadFrame leaves
  // template_ null. Documents are closed while their template and the main frame still exist.
  void TearDown() override {
    CAutostudioView::SetMenuTracker(nullptr);
    if (template_ != nullptr) template_->CloseAllDocuments(TRUE);
    delete template_;
    // The frame is destroyed but not deleted here, because an MFC frame window deletes itself once
    // its window is gone.
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    // The application object outlives the test, so it must not keep a pointer to the destroyed
    // frame.
    App().m_pMainWnd = nullptr;
    autostudio::SetLayoutStore(nullptr);
    autoengine::ForgetScriptEditorClass();
    StudioTest::TearDown();
  }
  // Writes a strategy to disk in its encrypted form and opens it through the template, as a real
  // file would be. The objects text is put in as markup and must be well formed; the script sits
  // in a CDATA section and must not contain its end mark. Returns null when the document does not
  // open, so callers assert on the result first.
  CAutostudioView* Open(const std::string& objects, const std::string& script) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(document,
                                       "<Strategy Engine=\"v8\"><Objects>" + objects +
                                           "</Objects><Script Language=\"JavaScript\"><![CDATA[" + script +
                                           "]]></Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>",
                                       &ok);
    // EXPECT rather than ASSERT, since an ASSERT returns without a value and cannot be used in a
    // function that returns a pointer.
    EXPECT_EQ(ok, VARIANT_TRUE);
    const std::string path = Folder() + "Spot/Members.qssx";
    EXPECT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
    auto* doc = static_cast<CAutostudioDoc*>(template_->OpenDocumentFile(path.c_str()));
    if (doc == nullptr) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = static_cast<CAutostudioView*>(doc->GetNextView(pos));
    view->GetParentFrame()->ActivateFrame(SW_SHOWMAXIMIZED);
    Pump();
    return view;
  }
  // Empties the message queue three times, so that messages which turn up after one round found it
  // empty are still handled. It does not call PreTranslateMessage, so a test that needs the view's
  // key handling calls that itself.
  static void Pump() {
    MSG m;
    for (int round = 0; round < 3; ++round)
      while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
      }
  }
  // Sends characters straight to the editor, past the queue and the view's PreTranslateMessage, so
  // the effect is there on return without Pump. A "\r" acts as the Enter key.
  static void Type(CAutostudioView* view, const char* text) {
    for (const char* p = text; *p; ++p) view->GetEditCtrl().SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 0);
  }
  // Gives the list as "name:icon" pairs parted by spaces, such as "Alert:5 barCount:4". It reads
  // the stored entries, so it works on a closed list too.
  static std::string Entries(CAutostudioView* view) {
    std::string text;
    for (const XTP_EDIT_ACDATA& entry : view->GetSpotEditCtrl().GetSpotCompletion()->GetList())
      text += (text.empty() ? "" : " ") + std::string(entry.m_strText) + ":" + std::to_string(entry.m_nIcon);
    return text;
  }
  static CScriptObjectPane& Pane(CAutostudioView* view) {
    return static_cast<CChildFrame*>(view->GetParentFrame())->GetObjectPane();
  }
  // The pane's entry of an object's member (its text starts with the member's name).
  static CTreeGridItem* Member(CAutostudioView* view, const char* object, const char* member) {
    CTreeGridCtrl& tree = Pane(view).GetTree();
    for (CTreeGridItem* root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root)) {
      if (tree.GetItemText(root) != object) continue;
      // Without a member name the object's own entry is wanted.
      if (member == nullptr) return root;
      for (CTreeGridItem* child = tree.GetChildItem(root); child != nullptr; child = tree.GetNextSiblingItem(child)) {
        const CString text = tree.GetItemText(child);
        // The name is the text up to the first space, or the whole text when there is none.
        // Comparing the whole name keeps a member from matching another that merely begins like
        // it.
        const CString name = text.Find(' ') >= 0 ? text.Left(text.Find(' ')) : text;
        if (name == member) return child;
      }
    }
    return nullptr;
  }
  static int Image(CAutostudioView* view, CTreeGridItem* item) {
    int image = -1, selected = -1;
    Pane(view).GetTree().GetItemImage(item, image, selected);
    return image;
  }

  CMainFrame* frame_ = nullptr;
  CMultiDocTemplate* template_ = nullptr;
  // Stays as the test set it when no menu is opened, so a test that sets it to 0 first can tell
  // that none was.
  int menuItems_ = 0;
  UINT choice_ = 0;
};

// Opening, narrowing, accepting, cancelling and leaving the list are tried in turn on one growing
// script, so the steps depend on their order.
TEST_F(CompletionTest, AChartObjectsNameListsItsClassesMembersInOrderAndOnce) {
  CAutostudioView* view = Open("<Object Name=\"K1\" Type=\"7\" ChartID=\"K1\"/>", "");
  ASSERT_NE(view, nullptr);
  autostudio::CSpotSyntaxEditCtrl& edit = view->GetSpotEditCtrl();
  autostudio::CSpotSyntaxAutoCompleteWnd* list = edit.GetSpotCompletion();
  edit.SetFocus();
  // The final dot opens the list; K1 is an object of the strategy whose class turns out to be
  // Chart.
  Type(view, "var x = K1.");
  ASSERT_TRUE(edit.IsCompletionOpen());
  // Icon 4 marks a property and 5 a method, so "Draw:4" shows that the property won. The order
  // ignores case, as barCount comes between Alert and Draw, and the event OnBarAppended is not
  // listed.
  EXPECT_EQ(Entries(view), "Alert:5 barCount:4 Draw:4 GetBar:5 symbol:4")
      << "properties and methods merged in order, the method named like a property left out";
  ASSERT_NE(list->GetClass(), nullptr);
  EXPECT_EQ(std::string(list->GetClass()->strName), "Chart");
  CRect rect;
  list->GetWindowRect(&rect);
  // Eight letters at 9 pixels plus 36 fixed pixels make 108.
  EXPECT_EQ(rect.Width(), 8 * 9 + 36) << "the longest name, barCount, gives the width";
  // A class's own name lists it as well; a name that is neither leaves the list as it was.
  Type(view, "ba");
  // The injected key reaches the list through the message queue, hence the Pump. Return replaces
  // the typed "ba" with the whole name instead of adding to it.
  platform::test::InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(std::string(edit.GetLineText(0)), "var x = K1.barCount");
  Type(view, ";\r");
  Type(view, "Main.");
  EXPECT_EQ(Entries(view), "MessageLog:5");
  platform::test::InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(edit.IsCompletionOpen());
  Type(view, "\rnobody.");
  EXPECT_FALSE(edit.IsCompletionOpen());
  EXPECT_EQ(Entries(view), "MessageLog:5") << "the list stays as it was";
  EXPECT_FALSE(edit.FillCompletion("chart")) << "class names compare with case";
  // A key the view pairs (a quote) ends the member being completed.
  Type(view, "\rK1.");
  ASSERT_TRUE(edit.IsCompletionOpen());
  // The message is built by hand and given to PreTranslateMessage, where the view catches the key.
  // VK_OEM_7 is the quote key of a US keyboard; a result of TRUE means the key is used up and not
  // passed on to the editor.
  MSG quote{};
  quote.hwnd = edit.GetSafeHwnd();
  quote.message = WM_KEYDOWN;
  quote.wParam = VK_OEM_7;
  EXPECT_TRUE(view->PreTranslateMessage(&quote));
  EXPECT_FALSE(edit.IsCompletionOpen());
  EXPECT_EQ(std::string(edit.GetLineText(edit.GetCaret().y)), "K1.''");
}

TEST_F(CompletionTest, AnEntrysTipShowsItsCommentAndItsFirstPrototypesParameters) {
  CAutostudioView* view = Open("<Object Name=\"K1\" Type=\"7\" ChartID=\"K1\"/>", "");
  ASSERT_NE(view, nullptr);
  autostudio::CSpotSyntaxEditCtrl& edit = view->GetSpotEditCtrl();
  autostudio::CSpotSyntaxAutoCompleteWnd* list = edit.GetSpotCompletion();
  edit.SetFocus();
  Type(view, "K1.");
  ASSERT_TRUE(edit.IsCompletionOpen());
  struct Case {
    int entry;
    const char* text;
    const char* description;
    const char* member;
  };
  // The entry numbers follow the sorted list: Alert 0, barCount 1, Draw 2, GetBar 3, symbol 4.
  // GetBar has three prototypes, yet the tip shows the two parameters of the first. A method
  // without parameters keeps the "Parameters" heading, while a property has none.
  const Case cases[] = {
      {3, "Chart.GetBar", "一根K线的值\n\nParameters\nnIndex(整数) - K线序号\nstrField(字符串) - 字段", "GetBar"},
      {0, "Chart.Alert", "提醒\n\nParameters", "Alert"},
      {4, "Chart.symbol", "图表的合约", "symbol"},
      {2, "Chart.Draw", "是否画线", "Draw"},  // the property of the name
  };
  for (const Case& c : cases) {
    const CRect row = list->GetRowRects().at(static_cast<size_t>(c.entry));
    XTP_TOOLTIP_TOOLINFO_EX info;
    // Clears the plain TOOLINFO part alone, leaving the string members of the larger type as
    // constructed. cbSize then gives the full size, by which a callee can tell that the extra
    // fields exist.
    static_cast<TOOLINFO&>(info) = TOOLINFO{};
    info.cbSize = sizeof info;
    EXPECT_EQ(list->OnToolHitTest(row.CenterPoint(), &info), c.entry) << c.text;
    ASSERT_NE(info.lpszText, nullptr) << c.text;
    EXPECT_EQ(std::string(info.lpszText), c.text);
    // The hit test hands over text from malloc, which the caller must free once it has been
    // compared.
    std::free(info.lpszText);
    EXPECT_EQ(std::string(info.strTitle), c.member);
    EXPECT_EQ(std::string(info.strDescription), c.description);
    // The hit test also points the tip window at the member, which is what the tip draws from
    // later.
    ASSERT_NE(list->GetTip()->m_pMember, nullptr);
    EXPECT_EQ(std::string(list->GetTip()->m_pMember->strName), c.member);
  }
  TOOLINFO off{};
  off.cbSize = sizeof off;
  EXPECT_EQ(list->OnToolHitTest(CPoint(2, 2000), &off), -1);
  // On screen: the method's tip beside the list, its size from the name, the comment and the
  // parameters; a property's is smaller.
  list->GetToolTipContext()->SetDelayTime(0);
  const auto hover = [&](int entry) {
    const CPoint at = list->GetRowRects().at(static_cast<size_t>(entry)).CenterPoint();
    list->GetToolTipContext()->FilterToolTipMessage(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    Pump();
  };
  // The property is hovered first and the method second, so the method's tip is the one left on
  // screen for the pixel and the picture below.
  hover(4);
  CRect property;
  ASSERT_TRUE(list->GetTip()->IsTipVisible());
  list->GetTip()->GetWindowRect(&property);
  hover(3);
  ASSERT_TRUE(list->GetTip()->IsTipVisible());
  CRect method, shown;
  list->GetTip()->GetWindowRect(&method);
  list->GetWindowRect(&shown);
  EXPECT_GT(method.Height(), property.Height()) << "the parameters take lines";
  EXPECT_GE(method.left, shown.right);
  // Paints the tip now, since the next check reads a pixel from the screen.
  list->GetTip()->RedrawWindow();
  Pump();
  EXPECT_EQ(platform::test::ReadPixel(method.left, method.top + method.Height() / 2), RGB(0, 0, 128)) << "the dark blue border";
  const auto pictures = runFolder_ / "screenshots" / "autostudio";
  std::filesystem::create_directories(pictures);
  CRect area;
  frame_->GetWindowRect(&area);
  // The tip may reach past the frame, so the picture covers both rectangles.
  area.UnionRect(&area, &method);
  EXPECT_TRUE(platform::test::CaptureScreenToPng((pictures / "studio-completion.png").string(), &area));
  platform::test::InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(list->GetTip()->IsTipVisible()) << "the tip goes with the list";
}

TEST_F(CompletionTest, TheWordTipHidesAfterItsTimeAndShowsANewWordAtTheNextCall) {
  // Time moves just by the AdvanceMs calls, so the limits can be hit to the millisecond. The clock
  // is set up before the view and its tip are made.
  platform::ManualClock clock;
  CAutostudioView* view = Open("", "");
  ASSERT_NE(view, nullptr);
  autostudio::CSpotSyntaxToolTipCtrl& tip = view->GetWordTip();
  ASSERT_NE(tip.GetSafeHwnd(), nullptr) << "made with the view";
  // HTTRANSPARENT lets the mouse through to the window beneath, so the tip does not get in the way
  // of the editor.
  EXPECT_EQ(tip.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(1, 1)), HTTRANSPARENT);
  // The empty rectangle gives a position alone; ShowTip finds the size from the text.
  tip.m_rcTip = CRect(100, 100, 100, 100);
  tip.ShowTip("alpha");
  EXPECT_TRUE(tip.IsTipVisible());
  CRect rect;
  tip.GetWindowRect(&rect);
  EXPECT_EQ(rect.TopLeft(), CPoint(100, 100));
  EXPECT_GT(rect.Width(), 8);
  // One millisecond short of the limit the tip must still be there; the next step brings the total
  // to exactly 5000.
  clock.AdvanceMs(4999);
  Pump();
  EXPECT_TRUE(tip.IsTipVisible());
  clock.AdvanceMs(1);
  Pump();
  EXPECT_FALSE(tip.IsTipVisible()) << "hidden after 5 seconds";
  tip.ShowTip("alpha");
  tip.ShowTip("beta");
  EXPECT_FALSE(tip.IsTipVisible()) << "another word hides the tip";
  EXPECT_EQ(std::string(tip.m_strText), "beta");
  tip.ShowTip("beta");
  EXPECT_TRUE(tip.IsTipVisible()) << "and shows at the next call";
  // At the second 3000 the first showing is 6000 old, past the limit, but the repeated call is
  // just 3000 old. Another 2000 brings that to 5000 and the tip goes.
  clock.AdvanceMs(3000);
  Pump();
  tip.ShowTip("beta");
  clock.AdvanceMs(3000);
  Pump();
  EXPECT_TRUE(tip.IsTipVisible()) << "the same word restarted the time";
  clock.AdvanceMs(2000);
  Pump();
  EXPECT_FALSE(tip.IsTipVisible());
}

// The pane's entries found at the start are used to the end, across several changes of the text,
// so the test also relies on the tree keeping its items when the script changes.
TEST_F(CompletionTest, ADoubleClickWritesReferencesCallsAndHandlersAndTheEventImagesFollowTheScript) {
  CAutostudioView* view = Open("<Object Name=\"K1\" Type=\"7\" ChartID=\"K1\"/>"
                               "<Object Name=\"Days\" Type=\"2\" InitValue=\"5\" DataType=\"1\"/>",
                               "function K1_OnBarAppended(nBars)\r\n{\r\n}\r\n");
  ASSERT_NE(view, nullptr);
  CScriptObjectPane& pane = Pane(view);
  CXTPSyntaxEditCtrl& edit = view->GetEditCtrl();
  CTreeGridItem* handled = Member(view, "K1", "OnBarAppended");
  CTreeGridItem* timer = Member(view, "Main", "OnTimer");
  ASSERT_NE(handled, nullptr);
  ASSERT_NE(timer, nullptr);
  // Image 4 stands for an event whose handler is in the script, 3 for one without.
  EXPECT_EQ(Image(view, handled), 4) << "its handler is in the opened script";
  EXPECT_EQ(Image(view, timer), 3);
  // At the caret: references and calls.
  struct Case {
    const char* object;
    const char* member;
    UINT choice;
    const char* inserted;
    int items;
  };
  // A menu appears just for GetBar, whose three prototypes leave a choice: 396 takes the second
  // and 397 the third. MessageLog with one prototype and Alert with none are written at once. A
  // double click on an object itself writes the name of Days, but nothing for the chart K1.
  const Case cases[] = {
      {"K1", "symbol", 0, "K1.symbol", 0},
      {"Main", "MessageLog", 0, "Main.MessageLog(strText)", 0},
      {"K1", "Alert", 0, "K1.Alert()", 0},
      {"K1", "GetBar", 396, "K1.GetBar(nIndex)", 3},
      {"K1", "GetBar", 397, "K1.GetBar()", 3},
      {"K1", "GetBar", 0, "", 3},  // the menu closed without a choice
      {"Days", nullptr, 0, "Days", 0},
      {"K1", nullptr, 0, "", 0},
  };
  for (const Case& c : cases) {
    // Text and count are reset for each case, so that neither is left over from the case before.
    edit.SetText("");
    menuItems_ = 0;
    choice_ = c.choice;
    pane.DoubleClickItem(Member(view, c.object, c.member));
    EXPECT_EQ(std::string(edit.GetText()), c.inserted) << c.object << "." << (c.member ? c.member : "");
    EXPECT_EQ(menuItems_, c.items) << c.object << "." << (c.member ? c.member : "");
  }
  // An event with a handler leads to it; one without gets its stub at the end.
  edit.SetText("var a = 1;\r\nfunction K1_OnBarAppended(nBars)\r\n{\r\n}\r\n");
  // The caret starts away from the handler, so the selection below can come from the double click
  // alone.
  edit.SetCaret(0, 0);
  pane.DoubleClickItem(handled);
  EXPECT_EQ(std::string(edit.GetSelectedText()), "function K1_OnBarAppended");
  // Four lines, each with a line end, count as five with the empty last one.
  EXPECT_EQ(edit.GetLineCount(), 5) << "nothing written";
  pane.DoubleClickItem(timer);
  // The stub's name joins object and event with an underscore, and its parameter nID comes from
  // the object description.
  EXPECT_NE(std::string(edit.GetText()).find("\r\nfunction Main_OnTimer(nID)\r\n{\r\n    \r\n}\r\n"), std::string::npos)
      << edit.GetText().GetString();
  EXPECT_EQ(Image(view, timer), 4);
  // Any change of the text sets every event's image again.
  edit.SelectAll();
  edit.InsertText("var b;");
  EXPECT_EQ(Image(view, handled), 3);
  EXPECT_EQ(Image(view, timer), 3);
}

}  // namespace completion_test
