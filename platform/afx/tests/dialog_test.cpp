// CDialog from the test program's own resources: the modal loop, data exchange and
// validation, modeless dialogs and PreTranslateMessage.
#include <cstdlib>
#include <string>
#include <vector>

#include "afxtest.h"
#include "platform/commctrl.h"

namespace {

constexpr UINT kIddOrder = 200;
constexpr int kIdcPrice = 1001;
constexpr int kIdcQty = 1002;
constexpr int kIdcName = 1003;
constexpr int kIdcConfirm = 1004;
constexpr int kIdcBuy = 1005;
constexpr UINT kStep = WM_APP + 1;

std::vector<std::string> g_boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text);
  return IDOK;
}

// An order dialog whose test script runs one step per posted kStep message.
class OrderDialog : public CDialog {
 public:
  OrderDialog() : CDialog(kIddOrder) {}
  double price = 3521.5;
  int qty = 2;
  CString name = "rb2705";
  int confirm = 1;
  int side = 1;  // sell
  std::vector<std::function<void(OrderDialog&)>> steps;
  std::vector<std::string> seen;

  CString Text(int id) {
    CString s;
    GetDlgItemText(id, s);
    return s;
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kIdcPrice, price);
    DDV_MinMaxDouble(pDX, price, 0.0, 100000.0);
    DDX_Text(pDX, kIdcQty, qty);
    DDV_MinMaxInt(pDX, qty, 1, 1000);
    DDX_Text(pDX, kIdcName, name);
    DDV_MaxChars(pDX, name, 8);
    DDX_Check(pDX, kIdcConfirm, confirm);
    DDX_Radio(pDX, kIdcBuy, side);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    seen.push_back("init:" + std::string(Text(kIdcPrice)) + "," + std::string(Text(kIdcQty)) + "," +
                   std::string(Text(kIdcName)));
    PostMessage(kStep);
    return TRUE;
  }
  afx_msg LRESULT OnStep(WPARAM, LPARAM) {
    size_t i = next_++;
    if (i < steps.size()) steps[i](*this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  size_t next_ = 0;
};

BEGIN_MESSAGE_MAP(OrderDialog, CDialog)
  ON_MESSAGE(kStep, &OrderDialog::OnStep)
END_MESSAGE_MAP()

class DialogTest : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    ::InitCommonControls();  // the standard control classes
    g_boxes.clear();
    old_ = AfxSetMessageBoxHook(RecordBox);
    lib_ = ::LoadLibrary("afxtest.dll");
    ASSERT_TRUE(lib_);
    oldHandle_ = AfxGetResourceHandle();
    AfxSetResourceHandle(lib_);
  }
  void TearDown() override {
    AfxSetResourceHandle(oldHandle_);
    ::FreeLibrary(lib_);
    AfxSetMessageBoxHook(old_);
    AfxTest::TearDown();
  }
  AFX_MESSAGEBOX_HOOK old_ = nullptr;
  HINSTANCE lib_ = nullptr;
  HINSTANCE oldHandle_ = nullptr;
};

TEST_F(DialogTest, ModalDialogExchangesDataBothWaysAndRefusesBadInput) {
  OrderDialog dlg;
  dlg.steps = {
      [](OrderDialog& d) {
        // A quantity out of range keeps the dialog open with the focus on that edit.
        d.SetDlgItemText(kIdcQty, "0");
        d.SendMessage(WM_COMMAND, IDOK);
        d.seen.push_back(::GetFocus() == d.GetDlgItem(kIdcQty)->m_hWnd ? "focus:qty" : "focus:elsewhere");
        d.PostMessage(kStep);
      },
      [](OrderDialog& d) {
        d.SetDlgItemText(kIdcQty, "12x");  // not a whole number
        d.SendMessage(WM_COMMAND, IDOK);
        d.PostMessage(kStep);
      },
      [](OrderDialog& d) {
        d.SetDlgItemText(kIdcPrice, " 3600.25 ");
        d.SetDlgItemText(kIdcQty, "15");
        d.SetDlgItemText(kIdcName, "ag2706");
        d.CheckDlgButton(kIdcConfirm, BST_UNCHECKED);
        d.CheckRadioButton(kIdcBuy, kIdcBuy + 1, kIdcBuy);
        d.SendMessage(WM_COMMAND, IDOK);
      },
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  ASSERT_FALSE(dlg.seen.empty());
  EXPECT_EQ(dlg.seen[0], "init:3521.5,2,rb2705");
  EXPECT_EQ(dlg.seen[1], "focus:qty");
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[0], "Please enter an integer between 1 and 1000.");
  EXPECT_EQ(g_boxes[1], "Please enter an integer.");
  EXPECT_DOUBLE_EQ(dlg.price, 3600.25);
  EXPECT_EQ(dlg.qty, 15);
  EXPECT_EQ(dlg.name, CString("ag2706"));
  EXPECT_EQ(dlg.confirm, 0);
  EXPECT_EQ(dlg.side, 0);
}

TEST_F(DialogTest, CancelLeavesTheMembersAlone) {
  OrderDialog dlg;
  dlg.steps = {[](OrderDialog& d) {
    d.SetDlgItemText(kIdcQty, "999");
    d.SendMessage(WM_COMMAND, IDCANCEL);
  }};
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.qty, 2);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DialogTest, OwnerIsDisabledWhileModalAndEnabledAfter) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "main"));
  Track(frame->m_hWnd);
  OrderDialog dlg;
  dlg.m_pParentWnd = frame;
  dlg.steps = {[frame](OrderDialog& d) {
    d.seen.push_back(::IsWindowEnabled(frame->m_hWnd) ? "owner:enabled" : "owner:disabled");
    d.seen.push_back(::GetWindow(d.m_hWnd, GW_OWNER) == frame->m_hWnd ? "owned" : "not owned");
    d.EndDialog(7);
  }};
  EXPECT_EQ(dlg.DoModal(), 7);
  EXPECT_EQ(dlg.seen[1], "owner:disabled");
  EXPECT_EQ(dlg.seen[2], "owned");
  EXPECT_TRUE(::IsWindowEnabled(frame->m_hWnd));
}

// A dialog that takes Enter in its edits for itself, as screens of the system do.
class EnterDialog : public OrderDialog {
 public:
  int enters = 0;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
      ++enters;
      return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
  }
};

// A top-level dialog opens centred on its owner; a hidden owner, or none, gives way to the
// main window; a dialog that places itself in OnInitDialog stays where it put itself.
TEST_F(DialogTest, DialogOpensCentredOnItsOwner) {
  CWnd main, owner, hidden;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, CRect(200, 100, 1400, 900),
                            nullptr, 0));
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(40, 600, 540, 1000),
                             nullptr, 0));
  ASSERT_TRUE(hidden.CreateEx(0, AfxRegisterWndClass(0), "hidden", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
  CWnd* pOldMain = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = &main;
  struct Case {
    const char* name;
    CWnd* pOwner;
    CWnd* pCentre;
    CPoint placed;  // where OnInitDialog moves the dialog, or (-1, -1)
  } cases[] = {{"owner", &owner, &owner, CPoint(-1, -1)},
               {"hidden owner", &hidden, &main, CPoint(-1, -1)},
               {"no owner", nullptr, &main, CPoint(-1, -1)},
               {"placed", &owner, nullptr, CPoint(30, 40)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Placed : OrderDialog {
      CPoint to;
      BOOL OnInitDialog() override {
        OrderDialog::OnInitDialog();
        if (to.x >= 0) SetWindowPos(nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
      }
    } dlg;
    dlg.m_pParentWnd = c.pOwner;
    dlg.to = c.placed;
    CRect rc;
    dlg.steps = {[&](OrderDialog& d) {
      d.GetWindowRect(rc);
      d.EndDialog(IDCANCEL);
    }};
    dlg.DoModal();
    ASSERT_FALSE(rc.IsRectEmpty());
    if (!c.pCentre) {
      EXPECT_EQ(rc.TopLeft(), c.placed);
      continue;
    }
    CRect centre;
    c.pCentre->GetWindowRect(centre);
    EXPECT_LE(std::abs(rc.CenterPoint().x - centre.CenterPoint().x), 1) << rc.left;
    EXPECT_LE(std::abs(rc.CenterPoint().y - centre.CenterPoint().y), 1) << rc.top;
  }
  AfxGetApp()->m_pMainWnd = pOldMain;
  hidden.DestroyWindow();
  owner.DestroyWindow();
  main.DestroyWindow();
}

TEST_F(DialogTest, ModelessDialogSeesKeysFirstInPreTranslateMessage) {
  EnterDialog dlg;
  ASSERT_TRUE(dlg.Create(kIddOrder));
  Track(dlg.m_hWnd);
  dlg.ShowWindow(SW_SHOW);
  dlg.GetDlgItem(kIdcPrice)->SetFocus();
  platform::test::InjectKeyPress(VK_RETURN);
  // The framework's pump: what the application's loop does with each message.
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!AfxGetThread()->PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  EXPECT_EQ(dlg.enters, 1);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));  // Enter did not press the default button
  dlg.DestroyWindow();
}

}  // namespace

namespace {

// Strings follow the framework's resource handle first, then the extension chain.
TEST_F(DialogTest, LoadStringFollowsTheResourceHandleAndTheChain) {
  CString s;
  ASSERT_TRUE(s.LoadString(1015));
  EXPECT_EQ(s, CString("the tests' own"));
  HINSTANCE other = ::LoadLibrary("restest.dll");
  ASSERT_TRUE(other);
  AfxSetResourceHandle(other);
  EXPECT_FALSE(s.LoadString(1002));  // only in the tests' bundle, which is no longer searched
  {
    CDynLinkLibrary link(lib_, lib_);  // an extension library's resources join the chain
    ASSERT_TRUE(s.LoadString(1015));
    EXPECT_EQ(s, CString("last of the block"));  // the resource handle comes first
    ASSERT_TRUE(s.LoadString(1002));
    EXPECT_EQ(s, CString("only in the tests' bundle"));
  }
  EXPECT_FALSE(s.LoadString(1002));
  ::FreeLibrary(other);
}

}  // namespace

namespace {

// A frame from its shared resources: the menu of its id, and its accelerators turned into
// commands by the framework's pump.
class ResFrame : public CFrameWnd {
 public:
  int opens = 0;

 protected:
  afx_msg void OnOpen() { ++opens; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ResFrame, CFrameWnd)
  ON_COMMAND(40001, &ResFrame::OnOpen)
END_MESSAGE_MAP()

TEST_F(DialogTest, LoadFrameTakesTheMenuAndAcceleratorsOfItsId) {
  ResFrame* frame = new ResFrame;
  ASSERT_TRUE(frame->LoadFrame(300, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  Track(frame->m_hWnd);
  HMENU menu = ::GetMenu(frame->m_hWnd);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(::GetMenuItemID(::GetSubMenu(menu, 0), 0), 40001u);
  ASSERT_NE(frame->GetDefaultAccelerator(), nullptr);
  frame->SetFocus();
  platform::test::InjectKey(VK_CONTROL, true);
  platform::test::InjectKeyPress('O');
  platform::test::InjectKey(VK_CONTROL, false);
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!AfxGetThread()->PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  EXPECT_EQ(frame->opens, 1);
}

}  // namespace
