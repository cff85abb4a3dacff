// The image list box: item heights by image size, the text of an item, wrapping moves, image
// bookkeeping on removal, refused image indexes, the item values, the double-click notice;
// and the default-button page's box.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "stratlab/shell/listboxes/imagelistbox.h"
#include "stratlab/shell/defbtnproppage.h"
#include "widgetlegacy/common.h"

namespace charttests::imagelistbox {
namespace {

// An image list of n square images of the size, each filled with its own colour.
void MakeImages(CImageList& list, int nSize, int nCount) {
  // A failed ASSERT leaves just this helper, not the calling test. The fills differ in red and
  // green, and their blue of 100 keeps them apart from the mask colour RGB(255, 0, 255) given to
  // Add.
  ASSERT_TRUE(list.Create(nSize, nSize, ILC_COLOR24 | ILC_MASK, nCount, 1));
  CClientDC screen(nullptr);
  for (int i = 0; i < nCount; ++i) {
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, nSize, nSize);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, nSize, nSize, RGB(40 * i, 255 - 40 * i, 100));
    // The bitmap is taken out of the device context before Add, because an image list cannot use a
    // bitmap that is still selected.
    dc.SelectObject(old);
    list.Add(&bitmap, RGB(255, 0, 255));
  }
}

// A parent that counts the double-click notices of its list boxes.
class NoticeParent : public CWnd {
 public:
  int notices = 0;
  WPARAM lastList = 0;

 protected:
  // The notice is counted here, ahead of the normal dispatch; every other message goes on to CWnd.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IMAGELISTBOX_DBLCLK) {
      ++notices;
      lastList = wParam;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ImageListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "lists", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr,
                                 nullptr));
    ASSERT_TRUE(box_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, CRect(10, 10, 250, 300), &parent_, 390));
  }
  void TearDown() override {
    box_.DestroyWindow();
    parent_.DestroyWindow();
  }
  // The values of the items in order.
  std::vector<int> Values() {
    std::vector<int> values;
    for (int i = 0; i < box_.GetCount(); ++i) values.push_back(static_cast<int>(box_.GetItemData(i)));
    return values;
  }

  NoticeParent parent_;
  CImageListBox box_;
};

TEST_F(ImageListBoxTest, ItemHeightFollowsTheImageHeight) {
  // The rule is image height plus 3, but at least 19: 15 gives 18 and is raised to 19, 16 gives
  // 19, 20 gives 23.
  const struct {
    int size, height;
  } cases[] = {{12, 19}, {15, 19}, {16, 19}, {18, 21}, {20, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    CImageList list;
    MakeImages(list, c.size, 2);
    box_.SetImageList(&list);
    EXPECT_EQ(box_.GetItemHeight(0), c.height);
    box_.SetItemHeight(0, 5);
    EXPECT_EQ(box_.GetItemHeight(0), c.height) << "never below the rule";
    // The box is detached before the local image list is destroyed at the end of the round.
    box_.SetImageList(nullptr);
  }
}

TEST_F(ImageListBoxTest, ItemTextIsWhatFollowsTheFirstLineBreak) {
  EXPECT_EQ(CImageListBox::ItemText(8095), "放大");   // "放大选定区域\n放大"
  EXPECT_EQ(CImageListBox::ItemText(11294), "");      // "搜索": no line break, no text
  EXPECT_EQ(CImageListBox::ItemText(0), "");
}

TEST_F(ImageListBoxTest, MovesWrapAroundAndSelectTheMovedItem) {
  CImageList list;
  MakeImages(list, 12, 4);
  box_.SetImageList(&list);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(box_.AddImageItem(i, 100 + i), i);
  // The second argument is the direction: 1 moves up, 2 down. Moving item 0 up takes 100 to the
  // end, and moving item 3 down brings it back to the front. The selection follows the moved item.
  box_.MoveImageItem(0, 1);  // the first up: last
  EXPECT_EQ(Values(), (std::vector<int>{101, 102, 103, 100}));
  EXPECT_EQ(box_.GetCurSel(), 3);
  EXPECT_EQ(box_.GetItemImage(3), 0) << "the image goes with the item";
  box_.MoveImageItem(3, 2);  // the last down: first
  EXPECT_EQ(Values(), (std::vector<int>{100, 101, 102, 103}));
  EXPECT_EQ(box_.GetCurSel(), 0);
  box_.MoveImageItem(2, 1);
  EXPECT_EQ(Values(), (std::vector<int>{100, 102, 101, 103}));
  EXPECT_EQ(box_.GetCurSel(), 1);
  box_.MoveImageItem(-1, 1);
  EXPECT_EQ(Values(), (std::vector<int>{100, 102, 101, 103}));
}

TEST_F(ImageListBoxTest, RemovingAnItemRemovesItsImageAndLowersTheLaterIndexes) {
  CImageList list;
  MakeImages(list, 20, 5);
  box_.SetImageList(&list);
  for (int i = 0; i < 5; ++i) box_.AddImageItem(i, 200 + i);
  // The box takes image 2 out of the caller's list, which closes the gap: images 3 and 4 become 2
  // and 3. Items 203 and 204 must be lowered with them or they would show the wrong picture.
  box_.RemoveImageItem(2);
  EXPECT_EQ(list.GetImageCount(), 4);
  EXPECT_EQ(Values(), (std::vector<int>{200, 201, 203, 204}));
  EXPECT_EQ(box_.GetItemImage(0), 0);
  EXPECT_EQ(box_.GetItemImage(1), 1);
  EXPECT_EQ(box_.GetItemImage(2), 2);
  EXPECT_EQ(box_.GetItemImage(3), 3);
  EXPECT_EQ(box_.FindItemByData(203), 2);
  EXPECT_EQ(box_.FindItemByData(202), -1);
}

TEST_F(ImageListBoxTest, ImageIndexesBeyondTheImagesAreRefused) {
  CImageList list;
  MakeImages(list, 12, 3);
  box_.SetImageList(&list);
  // With three images the valid indexes are 0 to 2, and -1 stands for no picture. A refused call
  // returns -1 and adds no item, so the count is still 0 afterwards.
  EXPECT_EQ(box_.AddImageItem(4, 1), -1);
  EXPECT_EQ(box_.AddImageItem(3, 1), -1) << "one past the last image";
  EXPECT_EQ(box_.InsertImageItem(0, 9, 1), -1);
  EXPECT_EQ(box_.GetCount(), 0);
  EXPECT_EQ(box_.AddImageItem(2, 7), 0);
  EXPECT_EQ(box_.AddImageItem(-1, 8), 1) << "an item without a picture";
  EXPECT_EQ(box_.InsertImageItem(0, 0, 6), 0);
  EXPECT_EQ(Values(), (std::vector<int>{6, 7, 8}));
}

TEST_F(ImageListBoxTest, ItemDataIsTheValueAndADoubleClickTellsTheParent) {
  CImageList list;
  MakeImages(list, 12, 2);
  box_.SetImageList(&list);
  box_.AddImageItem(1, 30001);
  EXPECT_EQ(box_.GetItemData(0), 30001u);
  // Replacing the value must not disturb the image index kept for the same item. An item added
  // through plain AddString has a value too, but its image is -1.
  box_.SetItemData(0, 30075);
  EXPECT_EQ(box_.GetItemData(0), 30075u);
  EXPECT_EQ(box_.GetItemImage(0), 1) << "the image stays";
  const int plain = box_.AddString("");
  box_.SetItemData(plain, 44);
  EXPECT_EQ(box_.GetItemData(plain), 44u);
  EXPECT_EQ(box_.GetItemImage(plain), -1);
  EXPECT_EQ(box_.SetItemData(99, 1), LB_ERR);

  // The point (20, 5) lies in the first item, which is 19 high. SendMessage returns after the
  // message is handled, so the count can be checked at once; wParam holds the address of the box
  // object, not its window handle.
  box_.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 5));
  EXPECT_EQ(parent_.notices, 1);
  EXPECT_EQ(parent_.lastList, reinterpret_cast<WPARAM>(&box_));
}

// ---- The default-button page ----------------------------------------------------------------

TEST(DefaultButtonPage, ItsFlagDisablesTheBoxAndTheStateReadsBack) {
  App();
  constexpr UINT kTemplate = 15066;  // a canvas page with its default box
  constexpr UINT kBox = 8013;
  CDefBtnPropPage disabled(kBox, kTemplate);
  // The flag is set before the page has a window; it takes effect on the box when SetActivePage
  // brings the page up.
  disabled.SetEnableDefaultFlag(0);
  CDefBtnPropPage enabled(kBox, kTemplate);
  EXPECT_NE(disabled.m_psp.dwFlags & 0x20, 0u) << "help button";
  widgetlegacy::CKitResourceSwitch resources;
  CPropertySheet sheet("pages");
  sheet.AddPage(&disabled);
  sheet.AddPage(&enabled);
  ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
  sheet.SetActivePage(0);
  ASSERT_NE(disabled.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(disabled.GetDlgItem(kBox)->IsWindowEnabled());
  sheet.SetActivePage(1);
  ASSERT_NE(enabled.GetSafeHwnd(), nullptr);
  CWnd* box = enabled.GetDlgItem(kBox);
  EXPECT_TRUE(box->IsWindowEnabled());
  EXPECT_EQ(enabled.GetDefaultCheck(), 0);
  // BM_SETCHECK changes the control alone. UpdateData(TRUE) then carries its state into the page
  // before GetDefaultCheck is asked.
  box->SendMessage(BM_SETCHECK, BST_CHECKED);
  ASSERT_TRUE(enabled.UpdateData(TRUE));
  EXPECT_EQ(enabled.GetDefaultCheck(), 1);
  sheet.DestroyWindow();
}

}  // namespace
}  // namespace charttests::imagelistbox
