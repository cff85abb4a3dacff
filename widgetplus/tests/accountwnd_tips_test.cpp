/*
 * Checks the tooltip of the account window by asking its hit test directly, with points in the
 * window's client coordinates. The holder name static answers with its own text, while a point
 * beside it, or an empty name, gives -1. NoOwner only fills the owner's place, as no request is
 * looked at here.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/commctrl.h"
#include "mainframe_fixture.h"

namespace {

class NoOwner : public CIFAccountWndMan {
 public:
  int RequestAccountInfo(CString, CString, int) override { return 1; }
  int SelChangeAccCombo(CString) override { return 0; }
  void SetMessageInfo(CString) override {}
  int EnChangeEditPW(CString) override { return 0; }
};

class AccWndTipTest : public wptest::WpTest {};

TEST_F(AccWndTipTest, HolderNameStaticIsTheOnlyToolAndCarriesTheName) {
  NoOwner owner;
  auto wnd = std::make_unique<CAccNoPassWnd>();
  wnd->SetMode(KEJA_KIND_3, 0, 1, 1);
  wnd->SetHiddenMode(1, 1, 1);
  ASSERT_TRUE(wnd->CreateAccWnd(WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 34), Host(), &owner, 500));
  Pump();
  CWnd* name = wnd->GetDlgItem(IDC_ACCWND_NAME);
  ASSERT_NE(name, nullptr);
  std::string longName(100, 'N');
  name->SetWindowText(longName.c_str());
  CRect rc;
  name->GetWindowRect(&rc);
  wnd->ScreenToClient(&rc);

  CWnd& base = *wnd;
  TOOLINFOA ti{};
  ti.cbSize = sizeof(ti);
  ASSERT_NE(base.OnToolHitTest(rc.CenterPoint(), &ti), -1);
  ASSERT_NE(ti.lpszText, nullptr);
  // The name has 100 letters and the tip carries the first 79 of them.
  EXPECT_EQ(std::string(ti.lpszText), longName.substr(0, 79));
  // The hit test hands over allocated text, which the caller has to free.
  free(ti.lpszText);

  TOOLINFOA outside{};
  outside.cbSize = sizeof(outside);
  EXPECT_EQ(base.OnToolHitTest(CPoint(rc.left - 2, rc.top + 2), &outside), -1);

  name->SetWindowText("");
  TOOLINFOA empty{};
  empty.cbSize = sizeof(empty);
  EXPECT_EQ(base.OnToolHitTest(rc.CenterPoint(), &empty), -1);
  wnd->DestroyWindow();
}

}  // namespace
