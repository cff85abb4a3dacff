// CFormView: the order dialog of the tests' bundle as a child view of a frame, its data
// exchanged through DoDataExchange, the focus moved by the dialog manager through the
// application's message filter, and the template's size as the scroll size.
#include <string>
#include <vector>

#include "afxtest.h"
#include "platform/afxext.h"
#include "platform/commctrl.h"

namespace {

constexpr UINT kIddOrder = 200;
constexpr int kIdcPrice = 1001;
constexpr int kIdcQty = 1002;
constexpr int kIdcConfirm = 1004;
constexpr int kIdcBuy = 1005;

std::vector<std::string> g_boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.push_back(text ? text : "");
  return IDOK;
}

class OrderForm : public CFormView {
 public:
  OrderForm() : CFormView(kIddOrder) {}
  double price = 12.5;
  int qty = 3;
  int confirm = 1;
  int side = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kIdcPrice, price);
    DDX_Text(pDX, kIdcQty, qty);
    DDV_MinMaxInt(pDX, qty, 1, 1000);
    DDX_Check(pDX, kIdcConfirm, confirm);
    DDX_Radio(pDX, kIdcBuy, side);
  }
};

class FormViewTest : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    ::InitCommonControls();
    g_boxes.clear();
    oldBox_ = AfxSetMessageBoxHook(RecordBox);
    lib_ = ::LoadLibrary("afxtest.dll");
    ASSERT_TRUE(lib_);
    oldRes_ = AfxGetResourceHandle();
    AfxSetResourceHandle(lib_);
    frame_ = new CFrameWnd;  // deleted with its window
    ASSERT_TRUE(frame_->CreateEx(0, nullptr, "Order", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
    Track(frame_->m_hWnd);
    afxtest::App().m_pMainWnd = frame_;
    form_ = new OrderForm;  // deleted with its window
    ASSERT_TRUE(form_->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 500, 400), frame_, AFX_IDW_PANE_FIRST));
    form_->SendMessage(WM_INITIALUPDATE);
  }
  void TearDown() override {
    AfxTest::TearDown();
    AfxSetResourceHandle(oldRes_);
    ::FreeLibrary(lib_);
    AfxSetMessageBoxHook(oldBox_);
  }
  std::string Text(int id) const {
    char buf[64] = {};
    ::GetDlgItemText(form_->m_hWnd, id, buf, sizeof buf);
    return buf;
  }
  // A key as the message loop would see it: through the application's filter first.
  BOOL FilterKey(HWND target, UINT vk) {
    MSG msg{target, WM_KEYDOWN, vk, 0, 0, {}};
    return afxtest::App().PreTranslateMessage(&msg);
  }

  CFrameWnd* frame_ = nullptr;
  OrderForm* form_ = nullptr;
  HINSTANCE lib_ = nullptr, oldRes_ = nullptr;
  AFX_MESSAGEBOX_HOOK oldBox_ = nullptr;
};

TEST_F(FormViewTest, TemplateBecomesAChildViewOfTheFrame) {
  HWND h = form_->m_hWnd;
  EXPECT_EQ(::GetParent(h), frame_->m_hWnd);
  EXPECT_EQ(::GetDlgCtrlID(h), AFX_IDW_PANE_FIRST);
  DWORD style = form_->GetStyle();
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_FALSE(style & WS_POPUP);
  EXPECT_NE(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_TRUE(::IsWindowVisible(h));
  CRect r;
  form_->GetWindowRect(&r);
  frame_->ScreenToClient(&r);
  EXPECT_EQ(r, CRect(0, 0, 500, 400));
  // The scroll size is the template's size in pixels.
  CRect templ(0, 0, 180, 110);
  ::MapDialogRect(h, &templ);
  EXPECT_EQ(form_->GetTotalSize(), templ.Size());
  EXPECT_EQ(frame_->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE), form_);
}

TEST_F(FormViewTest, InitialUpdateFillsTheControlsAndUpdateDataReadsThemBack) {
  EXPECT_EQ(Text(kIdcPrice), "12.5");
  EXPECT_EQ(Text(kIdcQty), "3");
  EXPECT_EQ(::IsDlgButtonChecked(form_->m_hWnd, kIdcConfirm), BST_CHECKED);
  EXPECT_EQ(::IsDlgButtonChecked(form_->m_hWnd, kIdcBuy + 1), BST_CHECKED);

  ::SetDlgItemText(form_->m_hWnd, kIdcPrice, "3150.25");
  ::SetDlgItemText(form_->m_hWnd, kIdcQty, "20");
  ::CheckDlgButton(form_->m_hWnd, kIdcConfirm, BST_UNCHECKED);
  ::CheckRadioButton(form_->m_hWnd, kIdcBuy, kIdcBuy + 1, kIdcBuy);
  ASSERT_TRUE(form_->UpdateData(TRUE));
  EXPECT_DOUBLE_EQ(form_->price, 3150.25);
  EXPECT_EQ(form_->qty, 20);
  EXPECT_EQ(form_->confirm, 0);
  EXPECT_EQ(form_->side, 0);
}

TEST_F(FormViewTest, BadInputFailsTheExchangeOnItsControl) {
  ::SetDlgItemText(form_->m_hWnd, kIdcQty, "5000");
  EXPECT_FALSE(form_->UpdateData(TRUE));
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(form_->m_hWnd, kIdcQty));
}

TEST_F(FormViewTest, TabMovesTheFocusBetweenTheFormsControls) {
  HWND price = ::GetDlgItem(form_->m_hWnd, kIdcPrice), qty = ::GetDlgItem(form_->m_hWnd, kIdcQty);
  ::SetFocus(price);
  ASSERT_EQ(::GetFocus(), price);
  EXPECT_TRUE(FilterKey(price, VK_TAB));
  EXPECT_EQ(::GetFocus(), qty);
  // Activation returns to the control that had the focus when the frame went inactive.
  form_->OnActivateFrame(WA_INACTIVE, frame_);
  ::SetFocus(frame_->m_hWnd);
  form_->SetFocus();
  EXPECT_EQ(::GetFocus(), qty);
}

}  // namespace
