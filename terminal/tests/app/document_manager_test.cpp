// The document manager and template of the terminal (hidden child frames for screens)
// and the close-all confirmation dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "core/app/document_manager.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/shown.h"

namespace {

std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR lpszText, LPCSTR, UINT) {
  g_boxes.push_back(lpszText ? lpszText : "");
  return IDOK;
}

// The language resources of the program folder (the tests run there).
HINSTANCE TerminalResources() {
  static HINSTANCE h = ::LoadLibrary("termres.dll");
  return h;
}

class DocMgrTestDoc : public CDocument {
  DECLARE_DYNCREATE(DocMgrTestDoc)
 public:
  static inline bool failNew = false;
  static inline int alive = 0;
  DocMgrTestDoc() { ++alive; }
  ~DocMgrTestDoc() override { --alive; }
  BOOL OnNewDocument() override { return failNew ? FALSE : CDocument::OnNewDocument(); }
};
IMPLEMENT_DYNCREATE(DocMgrTestDoc, CDocument)

class DocMgrTestView : public CView {
  DECLARE_DYNCREATE(DocMgrTestView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(DocMgrTestView, CView)

class DocMgrTestChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(DocMgrTestChild)
};
IMPLEMENT_DYNCREATE(DocMgrTestChild, CMDIChildWnd)

class DocManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    termtest::EnsureApp();
    oldMain_ = AfxGetApp()->m_pMainWnd;
    oldHook_ = AfxSetMessageBoxHook(RecordBox);
    g_boxes.clear();
    DocMgrTestDoc::failNew = false;
    main_ = new CMDIFrameWnd;
    ASSERT_TRUE(main_->LoadFrame(200, WS_OVERLAPPEDWINDOW));
    mainHwnd_ = main_->m_hWnd;
    AfxGetApp()->m_pMainWnd = main_;
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = oldMain_;
    if (::IsWindow(mainHwnd_)) ::DestroyWindow(mainHwnd_);  // children, views, documents go
    delete manager_;
    AfxSetMessageBoxHook(oldHook_);
    EXPECT_EQ(DocMgrTestDoc::alive, 0) << "no document outlives its frame";
  }
  CMultiDocTemplateEx* Template(CRuntimeClass* pFrameClass = RUNTIME_CLASS(DocMgrTestChild)) {
    return new CMultiDocTemplateEx(6039, RUNTIME_CLASS(DocMgrTestDoc), pFrameClass, RUNTIME_CLASS(DocMgrTestView));
  }
  int MdiChildren() {
    int n = 0;
    for (HWND h = ::GetWindow(main_->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
  }

  CWnd* oldMain_ = nullptr;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
  CMDIFrameWnd* main_ = nullptr;
  HWND mainHwnd_ = nullptr;
  CDocManagerEx* manager_ = new CDocManagerEx;
};

TEST_F(DocManagerTest, OneTemplateOpensAHiddenChildFrameWithViewAndDocument) {
  CMultiDocTemplateEx* pTemplate = Template();
  manager_->AddDocTemplate(pTemplate);
  const UINT untitled = pTemplate->m_nUntitledCount;

  CFrameWnd* pFrame = manager_->OpenNewFrame();
  ASSERT_NE(pFrame, nullptr);
  EXPECT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(DocMgrTestChild)));
  EXPECT_EQ(::GetParent(pFrame->m_hWnd), main_->m_hWndMDIClient);
  EXPECT_FALSE(pFrame->IsWindowVisible()) << "stays hidden until a screen and a place are given";
  EXPECT_EQ(pTemplate->m_nUntitledCount, untitled + 1);

  CView* pView = pFrame->GetActiveView();
  ASSERT_NE(pView, nullptr);
  EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(DocMgrTestView)));
  CDocument* pDoc = pView->GetDocument();
  ASSERT_NE(pDoc, nullptr);
  EXPECT_TRUE(pDoc->IsKindOf(RUNTIME_CLASS(DocMgrTestDoc)));
  EXPECT_EQ(pDoc->GetDocTemplate(), pTemplate);
  EXPECT_TRUE(pDoc->m_bAutoDelete) << "auto-delete is restored after the frame is made";

  CFrameWnd* pSecond = manager_->OpenNewFrame();
  ASSERT_NE(pSecond, nullptr);
  EXPECT_NE(pSecond, pFrame);
  EXPECT_EQ(MdiChildren(), 2);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DocManagerTest, NoTemplateShowsTheFailureBoxAndSeveralOpenNothing) {
  EXPECT_EQ(manager_->OpenNewFrame(), nullptr);
  EXPECT_EQ(g_boxes.size(), 1u);

  g_boxes.clear();
  manager_->AddDocTemplate(Template());
  manager_->AddDocTemplate(Template());
  EXPECT_EQ(manager_->OpenNewFrame(), nullptr);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(MdiChildren(), 0);
  EXPECT_EQ(DocMgrTestDoc::alive, 0);
}

TEST_F(DocManagerTest, AFailedStepLeavesNeitherFrameNorDocument) {
  struct Case {
    const char* what;
    CRuntimeClass* frameClass;
    bool failNew;
  } cases[] = {
      {"the document refuses to start", RUNTIME_CLASS(DocMgrTestChild), true},
      {"no frame class", nullptr, false},
      {"the frame class is no frame", RUNTIME_CLASS(DocMgrTestView), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMultiDocTemplateEx* pTemplate = Template(c.frameClass);
    DocMgrTestDoc::failNew = c.failNew;
    EXPECT_EQ(pTemplate->OpenNewFrame(), nullptr);
    EXPECT_EQ(MdiChildren(), 0);
    EXPECT_EQ(DocMgrTestDoc::alive, 0);
    EXPECT_EQ(pTemplate->GetFirstDocPosition(), nullptr);
    delete pTemplate;
  }
  DocMgrTestDoc::failNew = false;
}

// A hidden window that runs an action on the dialog once it shows (its timer ticks in
// the dialog's loop).
class DialogDriver : public CWnd {
 public:
  DialogDriver() { CreateEx(0, AfxRegisterWndClass(0), "driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
  ~DialogDriver() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  void Arm(std::function<void(HWND)> act) {
    act_ = std::move(act);
    tries_ = 0;
    SetTimer(1, 10, nullptr);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && act_) {
      // Acts once the dialog shows (it is shown when its loop first goes idle).
      HWND hDlg = ::FindWindow(nullptr, "关闭窗口确认");
      if (!hDlg || !::IsWindowVisible(hDlg)) {
        if (++tries_ >= 500) KillTimer(1);
        return 0;
      }
      KillTimer(1);
      auto act = std::move(act_);
      act_ = nullptr;
      act(hDlg);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::function<void(HWND)> act_;
  int tries_ = 0;
};

INT_PTR RunDialog(std::function<void(HWND)> act, CCloseAllScreenConfirmDlg& dlg) {
  DialogDriver driver;
  driver.Arm(std::move(act));
  return dlg.DoModal();
}

class CloseAllDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    termtest::EnsureApp();
    ASSERT_NE(TerminalResources(), nullptr) << "termres must be in the program folder";
    oldRes_ = AfxGetResourceHandle();
    AfxSetResourceHandle(TerminalResources());
  }
  void TearDown() override { AfxSetResourceHandle(oldRes_); }
  HINSTANCE oldRes_ = nullptr;
};

CString ItemText(HWND hDlg, int id) {
  char text[256] = {};
  ::GetDlgItemText(hDlg, id, text, sizeof(text));
  return text;
}

TEST_F(CloseAllDialogTest, ShowsItsQuestionAndThreeButtonsLeftToRight) {
  CCloseAllScreenConfirmDlg dlg;
  std::vector<CString> seen;
  std::vector<LONG> lefts;
  LRESULT defId = 0;
  EXPECT_EQ(RunDialog(
                [&](HWND hDlg) {
                  char caption[128] = {};
                  ::GetWindowText(hDlg, caption, sizeof(caption));
                  seen.push_back(caption);
                  for (int id : {3, IDOK, IDCANCEL}) {
                    seen.push_back(ItemText(hDlg, id));
                    RECT r;
                    ::GetWindowRect(::GetDlgItem(hDlg, id), &r);
                    lefts.push_back(r.left);
                  }
                  defId = ::SendMessage(hDlg, DM_GETDEFID, 0, 0);
                  ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
                },
                dlg),
            IDCANCEL);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], CString("关闭窗口确认"));
  EXPECT_EQ(seen[1], CString("关闭所有虚拟界面内的所有窗口"));
  EXPECT_EQ(seen[2], CString("关闭当前虚拟界面内的所有窗口"));
  EXPECT_EQ(seen[3], CString("取消"));
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
  EXPECT_EQ(LOWORD(defId), IDOK);
  EXPECT_EQ(HIWORD(defId), DC_HASDEFID);
}

TEST_F(CloseAllDialogTest, EachWayOutGivesItsAnswer) {
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    INT_PTR result;
  } cases[] = {
      {"all groups", [](HWND h) { ::SendMessage(::GetDlgItem(h, 3), BM_CLICK, 0, 0); }, 3},
      {"current group", [](HWND h) { ::SendMessage(::GetDlgItem(h, IDOK), BM_CLICK, 0, 0); }, IDOK},
      {"cancel", [](HWND h) { ::SendMessage(::GetDlgItem(h, IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
      {"escape", [](HWND) { platform::test::InjectKeyPress(VK_ESCAPE); }, IDCANCEL},
      {"enter takes the default", [](HWND) { platform::test::InjectKeyPress(VK_RETURN); }, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCloseAllScreenConfirmDlg dlg;
    EXPECT_EQ(RunDialog(c.act, dlg), c.result);
  }
}

// On the screen each button lies whole inside the dialog, apart from the others, and shows
// its caption whole (as wide as the dialog's font makes it) inside its border; the picture
// is also written when the variable names a folder.
TEST_F(CloseAllDialogTest, EachButtonShowsItsWholeCaptionInsideTheDialog) {
  CCloseAllScreenConfirmDlg dlg;
  std::vector<std::string> misplaced;
  struct Shown {
    int id;
    CRect button, ink;  // the face inside the frames; the caption's pixels
    int textWidth;
  };
  std::vector<Shown> shown;
  RunDialog(
      [&](HWND hDlg) {
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        platform::test::PumpMessages();
        misplaced = platform::test::ChildrenOutOfPlace(hDlg);
        for (int id : {3, IDOK, IDCANCEL}) {
          const HWND hButton = ::GetDlgItem(hDlg, id);
          CRect rc;
          ::GetWindowRect(hButton, &rc);
          CClientDC dc(CWnd::FromHandle(hButton));
          CFont* pOld = dc.SelectObject(CWnd::FromHandle(hButton)->GetFont());
          const int width = dc.GetTextExtent(ItemText(hDlg, id)).cx;
          dc.SelectObject(pOld);
          CRect face = rc;  // within the border, the default frame and the focus rectangle
          face.DeflateRect(5, 5);
          shown.push_back({id, face, platform::test::ColourBox(face, ::GetSysColor(COLOR_BTNTEXT)), width});
        }
        if (const char* dir = getenv("TERMINAL_SCREENSHOT_DIR")) {
          std::filesystem::create_directories(dir);
          EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, std::string(dir) + "/close_all_dialog.png"));
        }
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
      },
      dlg);
  EXPECT_TRUE(misplaced.empty()) << misplaced.front();
  ASSERT_EQ(shown.size(), 3u);
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.id);
    ASSERT_FALSE(s.ink.IsRectEmpty()) << "the caption shows";
    EXPECT_GT(s.ink.left, s.button.left) << "the caption clear of the button's edges";
    EXPECT_LT(s.ink.right, s.button.right);
    EXPECT_GE(s.ink.Width(), s.textWidth * 9 / 10) << "the whole caption, not cut";
    EXPECT_LE(s.ink.Width(), s.textWidth);
    EXPECT_NEAR(s.ink.CenterPoint().x, s.button.CenterPoint().x, 2) << "centred";
  }
}

}  // namespace
