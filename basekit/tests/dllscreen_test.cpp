// Screens in libraries: creation, the default interface and the messages of the base window.
#include <string>
#include <vector>

#include "kittest.h"
#include "platform/testing/display.h"

namespace kittest {
namespace {

int g_destroyed = 0;

// A library's screen, as a screen library derives it.
class CTestLibraryScreen : public CScriptDllBaseWnd {
 public:
  CTestLibraryScreen() : CScriptDllBaseWnd("BasekitTestLibraryScreen") {}
  ~CTestLibraryScreen() override { ++g_destroyed; }
  void KeepFilled(CWnd* child) { m_pSingleChild = child; }
  void UseResizing(CResizingMan* manager) { m_pResizingMan = manager; }
};

// The host's manager, recording what the screen asks.
class CRecordingScreenMgr : public _IFScreenMgr {
 public:
  int OnScrnMgrReqData(void*, void*) override { return 0; }
  int OnScrnMgrReqUpdate(void*, void*) override { return 0; }
  BYTE* OnScrnMgrGetScrnData(LONG) override { return nullptr; }
  void FireDataEvent(int id) override { calls.push_back("fire " + std::to_string(id)); }
  int CreateDataId() override {
    calls.push_back("create");
    return 7;
  }
  CString OnScrnMgrGetDataValue(LONG, const char*, BOOL) override { return CString(); }
  void OnScrnMgrRemoveDataID(LONG) override {}
  void AddDataValue(int id, const char* key, const char* value) override {
    calls.push_back("add " + std::to_string(id) + " " + key + "=" + value);
  }
  std::vector<std::string> calls;
};

class DllScreenTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    g_destroyed = 0;
    CTestMainFrame& frame = MainFrame();
    ASSERT_TRUE(host_.Create(nullptr, "host", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, 1));
  }
  void TearDown() override {
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
    KitTest::TearDown();
  }
  // The window rectangle of a child in its parent's client coordinates.
  static CRect PlaceOf(CWnd* wnd) {
    CRect rc;
    wnd->GetWindowRect(&rc);
    wnd->GetParent()->ScreenToClient(&rc);
    return rc;
  }

  CTestScreen host_;  // the terminal screen that holds the user screen
  CRecordingScreenMgr manager_;
};

TEST_F(DllScreenTest, TheScreenStartsAtTheOriginWithTheGivenSize) {
  auto* screen = new CTestLibraryScreen;
  _IFDLLScreen* face = screen->CreateDLLScreen(&host_, CRect(50, 60, 500, 600), &manager_, "quote|1", CSize(300, 200));
  ASSERT_EQ(face, static_cast<_IFDLLScreen*>(screen));
  EXPECT_EQ(PlaceOf(screen), CRect(0, 0, 300, 200));
  EXPECT_EQ(screen->GetDlgCtrlID(), 3000);
  EXPECT_EQ(screen->GetParent(), &host_);
  const DWORD style = screen->GetStyle();
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP),
            static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP));
  EXPECT_EQ(screen->GetDefRect(), CRect(0, 0, 300, 200));
  EXPECT_EQ(screen->GetScreenName(), "quote|1");
  EXPECT_EQ(screen->GetIFScreenMgr(), &manager_);
  EXPECT_EQ(screen->GetOwnerScreen(), &host_);  // asked of the main frame while created
  MSG msg;
  EXPECT_TRUE(::PeekMessage(&msg, screen->GetSafeHwnd(), WM_TIV_REDRAW_ALL_CHILD, WM_TIV_REDRAW_ALL_CHILD, PM_NOREMOVE));
  platform::test::PumpMessages();

  WNDCLASS wc{};
  ASSERT_TRUE(::GetClassInfo(AfxGetInstanceHandle(), "BasekitTestLibraryScreen", &wc));
  EXPECT_EQ(wc.style & CS_DBLCLKS, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));

  // A second screen of the class uses the registered class.
  auto* second = new CTestLibraryScreen;
  EXPECT_NE(second->CreateDLLScreen(&host_, CRect(), &manager_, "b", CSize(10, 10)), nullptr);
  screen->DestroyWindow();
  second->DestroyWindow();
  EXPECT_EQ(g_destroyed, 2);  // the objects go with their windows
}

TEST_F(DllScreenTest, AScreenThatCannotBeMadeIsNullAndGone) {
  auto* orphan = new CTestLibraryScreen;
  EXPECT_EQ(orphan->CreateDLLScreen(nullptr, CRect(), &manager_, "x", CSize(10, 10)), nullptr);  // no parent
  EXPECT_EQ(g_destroyed, 1);
  auto* nameless = new CTestLibraryScreen;
  nameless->SetClassName("");
  EXPECT_EQ(nameless->CreateDLLScreen(&host_, CRect(), &manager_, "x", CSize(10, 10)), nullptr);
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(DllScreenTest, ResizingTouchesOnlyWhatTheScreenManages) {
  auto* screen = new CTestLibraryScreen;
  ASSERT_NE(screen->CreateDLLScreen(&host_, CRect(), &manager_, "s", CSize(300, 200)), nullptr);
  CWnd control;
  ASSERT_TRUE(control.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), screen, 5));
  CWnd sibling;
  ASSERT_TRUE(sibling.Create(nullptr, "sibling", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &host_, 6));
  // Neither a resizing manager nor a single child: the screen alone changes.
  screen->SetWindowPos(&CWnd::wndBottom, 0, 0, 10, 10, SWP_NOSIZE | SWP_NOMOVE);
  ASSERT_EQ(host_.GetWindow(GW_CHILD), &sibling);
  screen->OnDLLScrnChangeSize(400, 250, 2.0f, 2.0f);
  EXPECT_EQ(PlaceOf(screen), CRect(0, 0, 400, 250));
  EXPECT_EQ(PlaceOf(&control), CRect(10, 10, 60, 40));
  EXPECT_EQ(host_.GetWindow(GW_CHILD), screen);  // put on top of its siblings
  // A single child is kept filling the client area.
  screen->KeepFilled(&control);
  screen->OnDLLScrnChangeSize(320, 240, 1.0f, 1.0f);
  EXPECT_EQ(PlaceOf(&control), CRect(0, 0, 320, 240));
  control.DestroyWindow();
  sibling.DestroyWindow();
  screen->DestroyWindow();
}

TEST_F(DllScreenTest, TheScriptTextGoesToTheHostAsADataEvent) {
  auto* screen = new CTestLibraryScreen;
  ASSERT_NE(screen->CreateDLLScreen(&host_, CRect(), &manager_, "s", CSize(30, 20)), nullptr);
  EXPECT_EQ(screen->SendMessage(WM_TIV_SET_DLLSCRIPT_FULLCODE, reinterpret_cast<WPARAM>("a=1;")), 0);
  EXPECT_EQ(manager_.calls, (std::vector<std::string>{"create", "add 7 DLLSCRIPT_FULLCODE=a=1;", "fire 7"}));
  screen->SetIFScreenMgr(nullptr);  // without a manager nothing is asked
  EXPECT_EQ(screen->SendMessage(WM_TIV_SET_DLLSCRIPT_FULLCODE, reinterpret_cast<WPARAM>("b")), 0);
  EXPECT_EQ(manager_.calls.size(), 3u);
  // The default interface answers without doing anything.
  char code[] = "ag2506";
  EXPECT_EQ(screen->OnDLLScrnChangeCode(code), 0);
  EXPECT_EQ(screen->OnDLLScrnReceiveData(5), 0);
  screen->OnDLLCreateEnd(0);
  EXPECT_EQ(screen->SendMessage(WM_TIV_REDRAW_ALL_CHILD), 0);
  screen->DestroyWindow();
}

TEST_F(DllScreenTest, AScreenWithAResizingManagerScalesItsControlsAndAnswersForIt) {
  auto* screen = new CTestLibraryScreen;
  ASSERT_NE(screen->CreateDLLScreen(&host_, CRect(), &manager_, "s", CSize(200, 100)), nullptr);
  CWnd control;
  ASSERT_TRUE(control.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 30), screen, 5));
  auto* resizing = new CResizingMan;  // owned by the screen from here
  screen->UseResizing(resizing);
  ASSERT_EQ(resizing->CreateDefInfo(screen, 200, 100), 1);
  EXPECT_TRUE(resizing->IsBaseManager());
  EXPECT_EQ(resizing->GetBaseWnd(), screen);
  EXPECT_EQ(screen->SendMessage(WM_TIV_GET_BASE_RESIZING_MAN), reinterpret_cast<LRESULT>(resizing));
  screen->MoveWindow(0, 0, 400, 200);
  EXPECT_EQ(PlaceOf(&control), CRect(20, 20, 100, 60));
  control.DestroyWindow();
  screen->DestroyWindow();  // deletes the manager with the object
  EXPECT_EQ(g_destroyed, 1);
}

}  // namespace
}  // namespace kittest
