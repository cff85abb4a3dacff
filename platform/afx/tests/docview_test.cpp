// Documents, views and frames: command routing view -> document -> frame -> application,
// command UI updated at idle time, the template's frame creation.
#include <string>
#include <vector>

#include "afxtest.h"

using afxtest::AfxTest;
using afxtest::App;
using afxtest::Drain;

namespace {

// The fixture lets a document template build a frame, a view and a document, then sends commands
// to the frame and reads from a shared log which handler ran. The ids differ in whose maps hold
// them: ID_SHARED_CMD is in both the document's and the frame's, ID_NO_HANDLER in none, and
// ID_PASS_ON has update handlers in both but a command handler in the frame alone. Command UI
// takes a second path, where an ItemBar child window runs RecordingCmdUI items through the same
// routing when the application goes idle. The log must be empty before a command is sent, or older
// entries would spoil the comparison.
constexpr UINT ID_VIEW_CMD = 40200, ID_DOC_CMD = 40201, ID_FRAME_CMD = 40202, ID_SHARED_CMD = 40203,
               ID_DISABLED_CMD = 40204, ID_NO_HANDLER = 40205, ID_PASS_ON = 40206;

// The log lives in the application object, so the application's own "app:cmd" entry lands in the
// same list as those of the document, view and frame.
std::vector<std::string>& Log() { return App().log; }

class TestDoc : public CDocument {
  // The template is given runtime classes instead of objects, so document, view and frame must all
  // support dynamic creation and have a default constructor.
  DECLARE_DYNCREATE(TestDoc)
 public:
  // Counts live documents, so a test can check that one was destroyed without touching a pointer
  // that may dangle.
  static int alive;
  TestDoc() { ++alive; }
  ~TestDoc() override { --alive; }

 protected:
  afx_msg void OnDocCmd() { Log().push_back("doc:cmd"); }
  afx_msg void OnShared() { Log().push_back("doc:shared"); }
  // This id also has a command handler, so without the explicit Enable(FALSE) the item would end
  // up enabled, as ID_DOC_CMD does.
  afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  // ContinueRouting makes the update count as unhandled here, so the search goes on to the frame
  // although the document has a matching entry.
  afx_msg void OnUpdatePassOn(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
  DECLARE_MESSAGE_MAP()
};
int TestDoc::alive = 0;
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
  ON_COMMAND(ID_DOC_CMD, &TestDoc::OnDocCmd)
  ON_COMMAND(ID_SHARED_CMD, &TestDoc::OnShared)
  ON_COMMAND(ID_DISABLED_CMD, &TestDoc::OnDocCmd)
  ON_UPDATE_COMMAND_UI(ID_DISABLED_CMD, &TestDoc::OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI(ID_PASS_ON, &TestDoc::OnUpdatePassOn)
END_MESSAGE_MAP()

class TestView : public CView {
  DECLARE_DYNCREATE(TestView)
 public:
  int initialUpdates = 0;
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override {
    ++initialUpdates;
    CView::OnInitialUpdate();
  }

 protected:
  afx_msg void OnViewCmd() { Log().push_back("view:cmd"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
  ON_COMMAND(ID_VIEW_CMD, &TestView::OnViewCmd)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(TestFrame)
 protected:
  afx_msg void OnFrameCmd() { Log().push_back("frame:cmd"); }
  afx_msg void OnShared() { Log().push_back("frame:shared"); }
  // Sets the text but not the enabled state, so DoUpdate still decides that by itself: the frame
  // has a command handler for ID_PASS_ON, and the item ends with enabled == 1.
  afx_msg void OnUpdatePassOn(CCmdUI* pCmdUI) { pCmdUI->SetText("frame"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
  ON_COMMAND(ID_FRAME_CMD, &TestFrame::OnFrameCmd)
  ON_COMMAND(ID_SHARED_CMD, &TestFrame::OnShared)
  ON_COMMAND(ID_PASS_ON, &TestFrame::OnFrameCmd)
  ON_UPDATE_COMMAND_UI(ID_PASS_ON, &TestFrame::OnUpdatePassOn)
END_MESSAGE_MAP()

// A command-UI double: records what the handlers set, as a menu item would.
class RecordingCmdUI : public CCmdUI {
 public:
  int enabled = -1;  // -1: never set
  std::string text;
  void Enable(BOOL bOn) override {
    enabled = bOn ? 1 : 0;
    // Tells DoUpdate that a handler has decided the state. Without it DoUpdate would go by the
    // existence of a command handler and turn ID_DISABLED_CMD from 0 back to 1.
    m_bEnableChanged = TRUE;
  }
  void SetText(LPCSTR lpsz) override { text = lpsz; }
};

// A child window that updates its items at idle time, as a tool bar does.
class ItemBar : public CWnd {
 public:
  std::vector<RecordingCmdUI> items;
  int updates = 0;
  bool quitAfterUpdate = false;

 protected:
  // wParam carries the flag that disables items without a command handler; DoUpdate gets it
  // unchanged, and ID_NO_HANDLER depends on it to end at 0.
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    ++updates;
    CFrameWnd* pTarget = GetParentFrame();
    // Taken by reference, because the results are stored in the item and the test reads them after
    // the loop has ended.
    for (RecordingCmdUI& item : items) item.DoUpdate(pTarget, (BOOL)wParam);
    if (quitAfterUpdate) ::PostQuitMessage(0);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ItemBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &ItemBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

class DocViewTest : public AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    tmpl_ = new CSingleDocTemplate(100, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    doc_ = tmpl_->OpenDocumentFile(nullptr);
    ASSERT_NE(doc_, nullptr);
    POSITION pos = doc_->GetFirstViewPosition();
    view_ = static_cast<TestView*>(doc_->GetNextView(pos));
    frame_ = static_cast<TestFrame*>(view_->GetParentFrame());
    ASSERT_NE(frame_, nullptr);
    // Kept apart from frame_, since the frame object is deleted with its window and a test may
    // close it before TearDown.
    frameHwnd_ = frame_->m_hWnd;
    App().m_pMainWnd = frame_;
    Log().clear();
  }
  void TearDown() override {
    // The window goes before the template, because a closing document takes itself off its
    // template's list. The check covers the test that has already closed the frame.
    if (::IsWindow(frameHwnd_)) ::DestroyWindow(frameHwnd_);  // the last view closes the document
    delete tmpl_;
    AfxTest::TearDown();
  }
  // SendMessage returns after the handler has run, so the log can be read at once. The zero lParam
  // and high word make it look like a menu command, and a nonzero answer means some target handled
  // it.
  BOOL Route(UINT id) { return ::SendMessage(frame_->m_hWnd, WM_COMMAND, id, 0) != 0; }

  CSingleDocTemplate* tmpl_ = nullptr;
  CDocument* doc_ = nullptr;
  TestView* view_ = nullptr;
  TestFrame* frame_ = nullptr;
  HWND frameHwnd_ = nullptr;
};

TEST_F(DocViewTest, TemplateBuildsFrameViewAndDocument) {
  EXPECT_EQ(frame_->GetActiveView(), view_);
  EXPECT_EQ(frame_->GetActiveDocument(), doc_);
  EXPECT_EQ(view_->GetDocument(), doc_);
  EXPECT_EQ(view_->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(view_->initialUpdates, 1);
  EXPECT_TRUE(frame_->IsWindowVisible());
  // The view fills the client area.
  CRect client, viewRect;
  frame_->GetClientRect(&client);
  view_->GetWindowRect(&viewRect);
  // GetWindowRect answers in screen coordinates, which have to be made relative to the frame
  // before they compare with its client rectangle.
  frame_->ScreenToClient(&viewRect);
  EXPECT_EQ(viewRect, client);
  EXPECT_EQ(TestDoc::alive, 1);
}

TEST_F(DocViewTest, CommandsRouteViewDocumentFrameApplication) {
  struct Case {
    UINT id;
    bool handled;
    const char* by;
  } cases[] = {
      {ID_VIEW_CMD, true, "view:cmd"},     {ID_DOC_CMD, true, "doc:cmd"},
      {ID_FRAME_CMD, true, "frame:cmd"},   {afxtest::kAppCommand, true, "app:cmd"},
      {ID_SHARED_CMD, true, "doc:shared"},  // the document comes before the frame
      {ID_NO_HANDLER, false, nullptr},
  };
  for (const Case& c : cases) {
    Log().clear();
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Route(c.id), c.handled);
    if (c.by) {
      // Comparing the whole log shows that one handler ran and that routing stopped there: for
      // ID_SHARED_CMD a further "frame:shared" entry would fail the case.
      EXPECT_EQ(Log(), std::vector<std::string>{c.by});
    } else {
      EXPECT_TRUE(Log().empty());
    }
  }
}

TEST_F(DocViewTest, CommandUIIsUpdatedAtIdleThroughTheRouting) {
  ItemBar bar;
  ASSERT_TRUE(bar.CreateEx(0, nullptr, "bar", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, frame_->m_hWnd,
                           (HMENU)(UINT_PTR)(AFX_IDW_CONTROLBAR_FIRST + 5)));
  UINT ids[] = {ID_DOC_CMD, ID_DISABLED_CMD, ID_NO_HANDLER, ID_PASS_ON, afxtest::kAppCommand};
  for (UINT id : ids) {
    RecordingCmdUI ui;
    ui.m_nID = id;
    bar.items.push_back(ui);
  }
  // Must be set before Run, which otherwise has nothing here to end it.
  bar.quitAfterUpdate = true;
  App().Run();  // idle processing runs before the loop waits; the bar then ends the loop
  Drain();
  ASSERT_GE(bar.updates, 1);
  EXPECT_EQ(bar.items[0].enabled, 1);  // a handler exists: enabled
  EXPECT_EQ(bar.items[1].enabled, 0);  // the document's update handler disables it
  EXPECT_EQ(bar.items[2].enabled, 0);  // no handler anywhere: disabled
  EXPECT_EQ(bar.items[3].text, "frame");  // the document passed it on to the frame
  EXPECT_EQ(bar.items[3].enabled, 1);
  EXPECT_EQ(bar.items[4].enabled, 1);  // the application's update handler
  EXPECT_TRUE(Log().empty());          // updating runs no command
  // The bar is a local object, so its window is destroyed while both the object and the parent
  // frame still exist.
  bar.DestroyWindow();
}

TEST_F(DocViewTest, ClosingTheFrameClosesItsDocument) {
  ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
  // From here on frame_, view_ and doc_ may no longer be used; the saved handle, the counter and
  // the template's list show the result.
  EXPECT_FALSE(::IsWindow(frameHwnd_));
  EXPECT_EQ(TestDoc::alive, 0);
  EXPECT_EQ(tmpl_->GetFirstDocPosition(), nullptr);
  Drain();
}

}  // namespace
