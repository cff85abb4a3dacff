// The shared notice pop-ups: placement, stacking over the list, one pop-up per kind, the
// cell grid, the title bar and the owner's notifications.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "basekit/kitdata.h"
#include "tradewatch/notices.h"

namespace popupcontrol_cases {

// Read afresh from the system at each call, so the expected points that use it follow the screen
// the test runs on instead of a fixed size.
CRect WorkArea() {
  CRect rc;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

CPtrArray& List() { return *CTivPopupControl::GetPopupControlList(); }

class PopupList : public ::testing::Test {
 protected:
  // The list is static and outlives a case. Pop-ups left in it would push up the positions of the
  // next case and answer its searches by kind, so it is emptied after every case; the cases that
  // leave listed pop-ups behind rely on this.
  void TearDown() override { CTivPopupControl::DelAllPopupControl(); }
};

TEST_F(PopupList, PlacementCodesGiveThePositionPoint) {
  const CRect w = WorkArea();
  const CSize size(220, 136);
  // The point is the pop-up's right and bottom edge. For the 220 x 136 pop-up, codes 0 and 3 give
  // x = 220 + 8 = 228, the top codes give y = 2 x 136 + 10 = 282, and code 4 gives the centre plus
  // half the width, 110. Code 9 stands for a code outside 0 to 4 and ends 8 pixels from the right
  // edge instead of 4.
  struct Case {
    int code;
    CPoint point;
  } cases[] = {
      {0, {228, w.bottom}},
      {1, {w.right - 4, w.bottom}},
      {2, {w.right - 4, 282}},  // the top codes put the bottom edge at 2 x cy + 10
      {3, {228, 282}},
      {4, {(w.left + w.right) / 2 + 110, (w.top + w.bottom) / 2}},
      {9, {w.right - 8, w.bottom}},
  };
  for (const Case& c : cases) {
    CTivPopupControl popup(7, size, c.code);
    EXPECT_EQ(c.point, popup.GetPopupPos()) << c.code;
  }
  CTradeNotifyPopupControl trade(220, 157);
  EXPECT_EQ(kTradeNotifyPopupKind, trade.GetPopupControlKind());
  EXPECT_EQ(CPoint(w.right - 4, w.bottom), trade.GetPopupPos());
}

TEST_F(PopupList, NewPopupsStackAboveTheListedOnes) {
  auto* comm = new CTivPopupControl(101, CSize(300, 101), 1);
  // Each pop-up is placed before it is added, so the search meets only those already listed. With
  // the list still empty, comm keeps the place its code gave it.
  CTivPopupControl::FindBestPosition(comm->GetPopupSize(), comm);
  CTivPopupControl::AddPopupControl(comm);
  auto* fill = new CTradeNotifyPopupControl(220, 157);
  CTivPopupControl::FindBestPosition(fill->GetPopupSize(), fill);
  EXPECT_EQ(comm->GetAnchorRect().top, fill->GetPopupPos().y);  // directly above
  CTivPopupControl::AddPopupControl(fill);

  // A third, once the second has gone, is placed by the remaining pop-up only.
  EXPECT_EQ(1, CTivPopupControl::DelPopupControl(fill));
  // DelPopupControl only takes the pop-up off the list; it still belongs to the caller, who
  // deletes it.
  delete fill;
  EXPECT_EQ(1, List().GetSize());
  auto* third = new CTivPopupControl(5, CSize(200, 80), 1);
  CTivPopupControl::FindBestPosition(third->GetPopupSize(), third);
  EXPECT_EQ(comm->GetAnchorRect().top, third->GetPopupPos().y);
  EXPECT_EQ(WorkArea().right - 4, third->GetPopupPos().x);  // never moved sideways
  delete third;
  EXPECT_EQ(0, CTivPopupControl::DelPopupControl(third));
}

TEST_F(PopupList, OnePopupOfAKind) {
  auto* first = new CTradeNotifyPopupControl(220, 136);
  CTivPopupControl::AddPopupControl(first);
  CTivPopupControl::AddPopupControl(new CTivPopupControl(101, CSize(300, 101), 1));
  CTradeNotifyPopupControl second(220, 136);
  // The match is by kind, and the answer is the listed pop-up, not the one asked about. Kind 55 is
  // not in the list and a null pointer has no kind, so both get null.
  EXPECT_EQ(first, CTivPopupControl::GetSameClassExist(&second));
  CTivPopupControl other(55, CSize(10, 10), 1);
  EXPECT_EQ(nullptr, CTivPopupControl::GetSameClassExist(&other));
  EXPECT_EQ(nullptr, CTivPopupControl::GetSameClassExist(nullptr));
}

TEST_F(PopupList, CellGridOfTheWorkRectangle) {
  CTivPopupControl popup(3, CSize(220, 136), 1);
  popup.SetCellRowCount(5);
  popup.SetCellColumnCount(2);
  // Given as a widened float, slightly under 0.35: 210 times it is about 73.49, which truncates to
  // 73.
  popup.SetColumn1Ratio(static_cast<double>(0.35f));
  CTivPopupControlPaintMan paint(&popup);
  EXPECT_EQ(CRect(0, 0, 218, 21), paint.GetTitleRect());
  EXPECT_EQ(CRect(5, 22, 215, 137), paint.GetWorkRect());
  // Work width 210: the label column takes 73 pixels (truncated), the value column 137;
  // rows of 115 / 5 = 23.
  EXPECT_EQ(CRect(10, 24, 76, 45), paint.GetCellRect(0, 0));
  // Column 1, row 2. The left edge is 5 + 73 + 5 = 83 and the right edge 215 - 2 = 213; two rows
  // of 23 move the first row's 24 and 45 down by 46.
  EXPECT_EQ(CRect(83, 24 + 46, 213, 45 + 46), paint.GetCellRect(1, 2));
  EXPECT_EQ(2, popup.GetCellCilumnCount());
}

TEST_F(PopupList, TitleBarAndItsCloseButton) {
  struct Case {
    CRect rect;
    int answer, items;
  } cases[] = {{{0, 0, 0, 21}, 0, 0}, {{0, 0, 218, 0}, 0, 0}, {{0, 0, 218, 21}, 1, 2}};
  // A rectangle without width or without height is answered with 0 and adds no item. Otherwise the
  // caption becomes item 0 and the close button item 1, an order the other cases count on when
  // they skip the first two items.
  for (const Case& c : cases) {
    CTivPopupControl popup(3, CSize(220, 136), 1);
    EXPECT_EQ(c.answer, popup.CreatePopupControlTitleBar(c.rect, "成交通知"));
    ASSERT_EQ(c.items, popup.GetItemCount());
    if (c.items == 2) {
      EXPECT_STREQ("成交通知", popup.GetItem(0)->GetCaption());
      EXPECT_EQ(kPopupCloseItemID, popup.GetItem(1)->GetID());
    }
  }
}

// Measured extents are kept by font and text: asked again, or in another font, they are
// what the screen measures.
TEST_F(PopupList, TextExtentsByFontAndText) {
  CFont small, large;
  ASSERT_TRUE(small.CreatePointFont(90, "SimSun"));
  ASSERT_TRUE(large.CreatePointFont(240, "SimSun"));
  auto measure = [](CFont* pFont, const char* text) {
    CClientDC dc(nullptr);
    CFont* pOld = dc.SelectObject(pFont);
    const CSize size = dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
    dc.SelectObject(pOld);
    return size;
  };
  // The first pass measures each pair, the second asks for the same pairs again. The text with a
  // trailing blank must keep its own extent and not share that of the text without it.
  for (int pass = 0; pass < 2; ++pass)
    for (CFont* pFont : {&small, &large})
      for (const char* text : {"委托受理", "委托受理 ", "x"}) {
        const CSize size = CTivPopupControl::CalcPopupControlStringWidth(pFont, text);
        EXPECT_EQ(size, measure(pFont, text)) << text << " pass " << pass;
      }
  EXPECT_GT(CTivPopupControl::CalcPopupControlStringWidth(&large, "x").cy,
            CTivPopupControl::CalcPopupControlStringWidth(&small, "x").cy);
}

TEST_F(PopupList, NotificationsDeleteClosedListedPopups) {
  // On the heap, because the closed notification deletes it. The unlisted one is on the stack, so
  // deleting it by mistake would break the run.
  auto* listed = new CTivPopupControl(3, CSize(220, 136), 1);
  CTivPopupControl::AddPopupControl(listed);
  CTivPopupControl unlisted(4, CSize(220, 136), 1);
  // A body click does nothing.
  auto* body = listed->AddItem(new CXTPPopupItem(nullptr, "body"));
  EXPECT_EQ(1, CTivPopupControl::OnTivPopupControlNotify(XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(body)));
  EXPECT_EQ(1, List().GetSize());
  // The closed state of an unlisted pop-up leaves it alone; of a listed one deletes it.
  EXPECT_EQ(1, CTivPopupControl::OnTivPopupControlNotify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(&unlisted)));
  // It was never shown, so its state is closed already and the notification alone is enough to
  // have it deleted. The pointer is dead after the next call.
  EXPECT_EQ(xtpPopupStateClosed, listed->GetPopupState());
  EXPECT_EQ(1, CTivPopupControl::OnTivPopupControlNotify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(listed)));
  EXPECT_EQ(0, List().GetSize());
  // An unknown code is answered with 1 as well, and its null parameter must not be followed.
  EXPECT_EQ(1, CTivPopupControl::OnTivPopupControlNotify(7, 0));
}

TEST_F(PopupList, TitleFollowsTheSkin) {
  // A reference into the shared data: writing it changes the skin for the whole process, so the
  // old value is put back at the end.
  int& skin = TIV_AFX_DATA::GetData().nSkinIndex;
  const int saved = skin;
  // Only skin 0 has black title text. Skin 7 stands for an index outside the table: it gets white
  // text like skins 1 to 3, but the close bitmap of skin 0.
  struct Case {
    int skin;
    COLORREF text;
    UINT close;
  } cases[] = {{0, 0x000000, 9504}, {1, 0xFFFFFF, 9506}, {2, 0xFFFFFF, 9507}, {3, 0xFFFFFF, 9505}, {7, 0xFFFFFF, 9504}};
  for (const Case& c : cases) {
    skin = c.skin;
    CTivPopupControl popup(3, CSize(220, 136), 1);
    ASSERT_EQ(1, popup.CreatePopupControlTitleBar(CRect(0, 0, 218, 21), "x"));
    EXPECT_EQ(c.text, popup.GetItem(0)->GetTextColor()) << c.skin;
    EXPECT_EQ(c.close, PopupCloseBitmap(c.skin));
    // The close button: 16 wide at the right, inside the deflated rectangle.
    EXPECT_EQ(CRect(199, 3, 215, 17), popup.GetItem(1)->GetRect()) << c.skin;
    EXPECT_EQ(25, popup.GetItem(0)->GetRect().left);
  }
  skin = saved;
}

}  // namespace popupcontrol_cases
