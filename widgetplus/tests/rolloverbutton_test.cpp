// Roll-over image button: shared image lists, layout, colours and image states.
#include <memory>

#include "basekit/kitdata.h"
#include "mainframe_fixture.h"

namespace {

// Ids with no bitmap resource: the entries exist with empty lists.
constexpr UINT kStripA = 59101, kStripB = 59102;

class RollOverTest : public wptest::WpTest {
 protected:
  std::unique_ptr<CXTRollOverButton> Make(const char* caption, UINT id = 1, CRect rc = CRect(10, 10, 110, 34)) {
    auto b = std::make_unique<CXTRollOverButton>();
    EXPECT_TRUE(b->Create(caption, WS_CHILD | WS_VISIBLE, rc, Host(), id));
    return b;
  }
};

TEST_F(RollOverTest, SameBitmapSharesFirstImageListUntilLastButtonGoes) {
  auto& manager = CRollOverButtonImageManager::Instance();
  int before = manager.GetCount();
  auto a = Make("");
  auto b = Make("", 2);
  a->SetBitmaps(kStripA, 16, 16);
  b->SetBitmaps(kStripA, 20, 18);
  int cx = 0, cy = 0;
  b->GetImageSize(cx, cy);
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  EXPECT_TRUE(b->HasImage());
  EXPECT_EQ(b->GetCurrentBitmapID(), (int)kStripA);
  EXPECT_EQ(manager.GetCount(), before + 1);
  a.reset();
  EXPECT_EQ(manager.GetCount(), before + 1);
  b->SetBitmaps(kStripB, 16, 16);  // the last user of A changes: A is freed at once
  int index = 0;
  EXPECT_EQ(manager.FindImage(kStripA, index), nullptr);
  EXPECT_EQ(index, -1);
  b.reset();
  EXPECT_EQ(manager.GetCount(), before);
}

TEST_F(RollOverTest, LayoutOfImageAndCaption) {
  auto b = Make("");
  b->SetBitmaps(kStripA, 16, 16);
  CRect rc;
  b->GetClientRect(rc);
  EXPECT_EQ(b->ImagePoint("", 16, 16), CPoint((rc.Width() - 16) >> 1, (rc.Height() - 16) >> 1));
  EXPECT_EQ(b->ImagePoint("Go", 16, 16), CPoint(4, (rc.Height() - 16) >> 1));

  CClientDC dc(b.get());
  CFont* old = dc.SelectObject(b->GetFont());
  CSize size = dc.GetTextExtent("Go");
  int spare = rc.Width() - size.cx - 8 - 16 - 4;
  EXPECT_EQ(b->TextPoint(&dc, "Go"), CPoint(4 + 16 + 8 + spare / 2, ((rc.Height() - size.cy) >> 1) - 1));

  b->SetTextPos(CPoint(3, 4));
  b->SetImagePos(CPoint(-1, 5));
  EXPECT_EQ(b->ImagePoint("Go", 16, 16), CPoint((rc.Width() - 16) >> 1, 5));
  EXPECT_EQ(b->TextPoint(&dc, "Go"), CPoint(3, 4));
  b->m_bCheckBoxMode = TRUE;
  b->SetImagePos(CPoint(10, -1));
  EXPECT_EQ(b->ImagePoint("Go", 16, 16).x, 28);
  dc.SelectObject(old);
}

TEST_F(RollOverTest, DesignAreasAndSkinChanges) {
  auto b = Make("");
  b->SetDesignArea(4);
  // Area 4 never fills: a marker colour under the button stays.
  CClientDC screen(b.get());
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 100, 24);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, 100, 24, RGB(1, 2, 3));
  DRAWITEMSTRUCT d{};
  d.CtlType = ODT_BUTTON;
  d.itemAction = ODA_DRAWENTIRE;
  d.hwndItem = b->GetSafeHwnd();
  d.hDC = mem.GetSafeHdc();
  d.rcItem = CRect(0, 0, 100, 24);
  b->DrawItem(&d);
  EXPECT_EQ(mem.GetPixel(50, 12), RGB(1, 2, 3));
  b->SetBkColor(RGB(9, 9, 9));
  b->DrawItem(&d);
  EXPECT_EQ(mem.GetPixel(50, 12), RGB(9, 9, 9));
  mem.SelectObject(old);
  EXPECT_EQ(b->GetDesignArea(), -1);
  EXPECT_EQ(b->SendMessage(WM_TIV_SKIN_CHANGED, 2, 0), 1);
  EXPECT_EQ(b->GetDesignArea(), -1);
  EXPECT_EQ(b->GetBkColor(), RGB(9, 9, 9));

  auto c = Make("", 2);
  c->SetTransBackColor(RGB(7, 7, 7));
  c->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  EXPECT_EQ(c->GetDesignArea(), 0);
  c->SetTransBackColor(RGB(7, 7, 7));
  c->SendMessage(WM_TIV_SKIN_CHANGED, 2, 0);
  EXPECT_EQ(c->GetDesignArea(), 2);
  EXPECT_EQ(c->GetBkColor(), TIV_AFX_DATA::GetData().clrScreenBack);
}

TEST_F(RollOverTest, ImageFollowsHoverPressAndDisable) {
  auto b = Make("");
  CRect rc;
  b->GetWindowRect(rc);
  EXPECT_EQ(b->ImageIndex(0), 0);
  platform::test::InjectMouseMove(rc.left + 5, rc.top + 5);
  Pump();
  EXPECT_TRUE(b->IsHover());
  EXPECT_EQ(b->ImageIndex(0), 1);
  EXPECT_EQ(b->ImageIndex(ODS_SELECTED), 2);
  EXPECT_EQ(b->ImageIndex(ODS_SELECTED | ODS_DISABLED), 3);
  b->SetSelectCheck(TRUE);
  EXPECT_EQ(b->ImageIndex(0), 1);
  platform::test::InjectMouseMove(rc.right + 50, rc.bottom + 50);
  Pump();
  b->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(b->IsHover());
}

}  // namespace
