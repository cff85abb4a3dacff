// Widening combo boxes: the list width follows the widest item each time it opens.
#include <memory>

#include "basekit/kitdata.h"
#include "basekit/convert.h"
#include "mainframe_fixture.h"

namespace {

using wptest::WpTest;

// Takes one combo through four states: empty, narrow items, one item too wide, and that item
// removed. Each state is followed by opening and closing the list, because the width is worked out
// on opening; GetDroppedWidth then tells what that opening chose. The combo types differ only in
// the template argument, so both must meet the same expectations.
class AdjustWidthComboTest : public WpTest {
 protected:
  template <class T>
  std::unique_ptr<T> Make() {
    auto c = std::make_unique<T>();
    EXPECT_TRUE(c->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(10, 10, 90, 200), Host(), 201));
    // The font belongs to the shared data and is only borrowed here. It has to be set before any
    // width is read, since CheckWidening measures its text with the control's font.
    c->SetFont(CFont::FromHandle((HFONT)TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle()));
    return c;
  }
  template <class T>
  void CheckWidening() {
    auto c = Make<T>();
    CRect rc;
    c->GetWindowRect(rc);
    c->ShowDropDown(TRUE);
    c->ShowDropDown(FALSE);
    EXPECT_EQ(c->GetDroppedWidth(), rc.Width()) << "empty";

    c->AddString("ab");
    c->AddString("cd");
    c->ShowDropDown(TRUE);
    c->ShowDropDown(FALSE);
    EXPECT_EQ(c->GetDroppedWidth(), rc.Width()) << "narrow items keep the control's width";

    const char* wide = "a rather long item that does not fit";
    c->AddString(wide);
    c->ShowDropDown(TRUE);
    c->ShowDropDown(FALSE);
    CClientDC dc(c.get());
    CFont* old = dc.SelectObject(c->GetFont());
    // The text must be measured with the combo's own font selected, or the extent would be that of
    // the DC's default font. The scroll bar's width is added because the list was created with
    // WS_VSCROLL and the bar takes room from the text.
    int expect = dc.GetTextExtent(wide).cx + ::GetSystemMetrics(SM_CXVSCROLL);
    dc.SelectObject(old);
    // Guards the next check: if the item happened to fit, the list would keep the control's width
    // and the widening would not be exercised.
    EXPECT_GT(expect, rc.Width());
    EXPECT_EQ(c->GetDroppedWidth(), expect);

    // Without CBS_SORT the items keep the order they were added in, so index 2 is the wide one and
    // "ab" and "cd" remain.
    c->DeleteString(2);  // shrinks again on the next opening
    c->ShowDropDown(TRUE);
    c->ShowDropDown(FALSE);
    EXPECT_EQ(c->GetDroppedWidth(), rc.Width());
  }
};

TEST_F(AdjustWidthComboTest, PlainComboWidensToWidestItem) { CheckWidening<CXTAdjustWidthCombo>(); }
TEST_F(AdjustWidthComboTest, ColouredComboWidensToWidestItem) { CheckWidening<CColorAdjustWidthCombo>(); }

}  // namespace

namespace {

class CustomComboTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    ASSERT_TRUE(combo_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 110, 200), Host(), 301));
    combo_.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  }
  void TearDown() override {
    // The window goes before the base class clears up. The handle is tested because TearDown also
    // runs after a failed Create in SetUp.
    if (combo_.GetSafeHwnd()) combo_.DestroyWindow();
    WpTest::TearDown();
  }
  CCustomComboBox combo_;
};

TEST_F(CustomComboTest, SelectingCopiesTextAndLongTextIsShortenedWholeCharacters) {
  combo_.AddString("first");
  combo_.AddString("second");
  // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notification has to be sent by hand
  // before the text is read.
  combo_.SetCurSel(1);
  // A selection change as the list reports it.
  combo_.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(301, CBN_SELCHANGE), (LPARAM)combo_.GetSafeHwnd());
  CString text;
  combo_.GetWindowText(text);
  EXPECT_EQ(text, "second");

  // Eight bytes would split the last double-byte character: it is left out.
  EXPECT_EQ(GetShortString("abc中文字", 8, 0), CString("abc中文"));
  // With single-byte characters the limit is used in full, ten bytes becoming eight; the mixed
  // text above stops at seven, 3 + 2 + 2.
  EXPECT_EQ(GetShortString("abcdefgh12", 8, 0), CString("abcdefgh"));
}

TEST_F(CustomComboTest, DropButtonShowsPressedFromOpeningClickUntilClose) {
  combo_.AddString("one");
  EXPECT_EQ(combo_.GetDropImageIndex(), 0);
  CRect rc;
  combo_.GetWindowRect(rc);
  platform::test::InjectMouseButton(platform::test::Button::Left, true, rc.right - 5, rc.top + 5);
  Pump();
  EXPECT_EQ(combo_.GetDropImageIndex(), 2);
  platform::test::InjectMouseButton(platform::test::Button::Left, false, rc.right - 5, rc.top + 5);
  Pump();
  // Letting the button go does not reset the image; index 0 returns only after the list has
  // closed.
  EXPECT_EQ(combo_.GetDropImageIndex(), 2) << "still pressed while the list is open";
  combo_.ShowDropDown(FALSE);
  Pump();
  EXPECT_EQ(combo_.GetDropImageIndex(), 0);
}

TEST_F(CustomComboTest, ItemsWithBitZeroAreCentred) {
  combo_.AddString("x");
  combo_.AddString("y");
  combo_.SetItemData(0, 1);
  // Draw both items into a memory bitmap and compare where the ink starts.
  CClientDC screen(&combo_);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 100, 40);
  CBitmap* old = mem.SelectObject(&bmp);
  // Draws one item and scans column by column from the left, so the result is the smallest x
  // holding a pixel that is not white, or -1 for a blank row. This works only if DrawItem paints
  // the row's background white.
  auto firstInk = [&](int item, int top) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = item;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = mem.GetSafeHdc();
    dis.rcItem = CRect(0, top, 100, top + 20);
    combo_.DrawItem(&dis);
    for (int x = 0; x < 100; ++x)
      for (int y = top; y < top + 20; ++y)
        if (mem.GetPixel(x, y) != RGB(255, 255, 255)) return x;
    return -1;
  };
  // Item 0 has data 1 and is drawn in rows 0 to 19; item 1 keeps data 0 and is drawn in rows 20 to
  // 39, so neither scan meets the other's ink.
  int centred = firstInk(0, 0), left = firstInk(1, 20);
  mem.SelectObject(old);
  // Rules out the -1 of a blank row, which would otherwise pass the "less than 10" check.
  EXPECT_GE(left, 0);
  EXPECT_LT(left, 10);
  EXPECT_GT(centred, 40);
}

}  // namespace
