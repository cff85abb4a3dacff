// The base dialogs: destroyed from outside while modal they answer IDCANCEL; a control moved
// up or down keeps its place otherwise.
#include "engine_fixture.h"

namespace enginetest {
namespace {

// Installs the test bundle as the resource module for each test, because the dialogs, the sheet
// and the page are built from numeric template ids.
class BaseDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    bundle_ = ::LoadLibrary("stratenginetest.dll");
    ASSERT_NE(bundle_, nullptr) << "stratenginetest.res is missing beside the tests";
    saved_ = AfxGetResourceHandle();
    AfxSetResourceHandle(bundle_);
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    // The earlier handle goes back before the bundle is unloaded, so the resource handle does not
    // name a freed module.
    AfxSetResourceHandle(saved_);
    if (bundle_) ::FreeLibrary(bundle_);
  }
  HINSTANCE bundle_ = nullptr;
  HINSTANCE saved_ = nullptr;
  CWnd parent_;
};

TEST_F(BaseDialogs, DestroyedFromOutsideDuringDoModalBothAnswerCancel) {
  {
    CDefDlg dialog(100, &parent_);
    ModalDriver driver;
    // Arm only posts a message, so it must come before DoModal, whose own loop then delivers it
    // and runs the script on the open dialog.
    driver.Arm([](CWnd& modal) { modal.DestroyWindow(); });
    // The driver ends a loop still running after the script with IDABORT, so IDCANCEL can only
    // come from the destruction itself.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.runs, 1);
  }
  {
    CBaseObject tool;
    CDefToolDlg dialog(100, &tool, &parent_);
    EXPECT_EQ(dialog.GetToolObj(), &tool);
    ModalDriver driver;
    driver.Arm([](CWnd& modal) { modal.DestroyWindow(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  {
    CDefPropertySheet sheet(102, &parent_);
    CPropertyPage page(101);
    sheet.AddPage(&page);
    ModalDriver driver;
    driver.Arm([](CWnd& modal) { modal.DestroyWindow(); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.runs, 1);
  }
  // Closed the ordinary way, the dialog answers its button.
  CDefDlg dialog(100, &parent_);
  ModalDriver driver;
  // A zero high word in wParam is BN_CLICKED, so this acts as a click on OK.
  driver.Arm([](CWnd& modal) { modal.SendMessage(WM_COMMAND, IDOK, 0); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(BaseDialogs, MoveVertCtrlWndMovesOneControlOnly) {
  CDefDlg dialog(100, &parent_);
  ASSERT_TRUE(dialog.Create(100, &parent_));
  auto place = [&](int id) {
    CRect r;
    dialog.GetDlgItem(id)->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
  };
  const CRect text = place(1001), ok = place(IDOK);
  CDefDlg::MoveVertCtrlWnd(1001, &dialog, 15);
  EXPECT_EQ(place(1001), CRect(text.left, text.top + 15, text.right, text.bottom + 15));
  CDefDlg::MoveVertCtrlWnd(1001, &dialog, -20);
  // Moves add up: 15 down, then 20 up, leaves top and bottom 5 above the start, with the height
  // unchanged.
  EXPECT_EQ(place(1001), CRect(text.left, text.top - 5, text.right, text.bottom - 5));
  CDefDlg::MoveVertCtrlWnd(999, &dialog, 40);  // no such control
  EXPECT_EQ(place(IDOK), ok);
  EXPECT_EQ(place(1001).top, text.top - 5);
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace enginetest
