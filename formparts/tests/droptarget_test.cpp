// The drag-image drop target with a small test form: the calls the form sees, the image
// shown under the cursor, and who deletes the image list. Drags run through the OLE drag
// loop with synthesised input on the headless display.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formparts/form.h"
#include "platform/imagelist.h"
#include "platform/testing/display.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"

namespace formparts {
namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;

int g_deletedLists = 0;

class CountedImageList : public CImageList {
 public:
  ~CountedImageList() override { ++g_deletedLists; }
};

// A form that hands out an image when asked to and logs what its drop target tells it.
// It registers the drop target it carries, as the screen window of the runtime does.
class TestForm : public CBaseForm {
 public:
  bool giveImage = false;
  std::vector<std::string> log;
  bool imageShownOver = false, capturedOver = false, imageShownAtDrop = true;
  CBaseIDropTarget& dropTarget = GetDropTarget();

  bool Make(int x, int y) {
    return CreateEx(0, AfxRegisterWndClass(0), "form", WS_POPUP | WS_VISIBLE, x, y, 200, 200, nullptr, nullptr) &&
           dropTarget.Register(this);
  }
  CImageList* OnCreateDragImageList(COleDataObject*, CPoint) override {
    log.push_back("image");
    if (!giveImage) return nullptr;
    auto* list = new CountedImageList;
    list->Create(16, 16, ILC_COLOR32, 1, 1);
    CBitmap bitmap;
    bitmap.CreateBitmap(16, 16, 1, 32, nullptr);
    list->Add(&bitmap, RGB(0, 0, 0));
    return list;
  }
  DROPEFFECT OnDragOver(COleDataObject*, DWORD, CPoint) override {
    if (log.back() != "over") log.push_back("over");
    imageShownOver = ImageList_GetDragImage(nullptr, nullptr) != nullptr;
    capturedOver = ::GetCapture() == m_hWnd;
    return DROPEFFECT_MOVE;
  }
  BOOL OnDrop(COleDataObject*, DROPEFFECT, CPoint) override {
    log.push_back("drop");
    imageShownAtDrop = ImageList_GetDragImage(nullptr, nullptr) != nullptr;
    return TRUE;
  }
  void OnDragLeave(CWnd*) override { log.push_back("leave"); }
};

std::function<void()> g_onButtonDown;

LRESULT CALLBACK SourceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN && g_onButtonDown) {
    g_onButtonDown();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class DropTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = SourceProc;
      wc.lpszClassName = "DropTargetTestSource";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    source_ = CreateWindowEx(0, "DropTargetTestSource", "source", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(source_);
    g_deletedLists = 0;
    g_onButtonDown = [this] {
      COleDataSource data;
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
      std::strcpy(static_cast<char*>(GlobalLock(h)), "IF2409");
      GlobalUnlock(h);
      data.CacheGlobalData(CF_TEXT, h);
      result_ = data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    };
  }
  void TearDown() override {
    g_onButtonDown = nullptr;
    DestroyWindow(source_);
    PumpMessages();
    CWnd::DeleteTempMap();
    CoUninitialize();
  }
  // Press in the source, move to (x, y) on the screen, release there. The input is queued
  // before the loop runs, so the loop starts where the cursor ends: over the form, then
  // the queued moves take the data back over the source and onto the form again.
  void Drag(int x, int y) {
    InjectMouseButton(Button::Left, true, 150, 150);
    InjectMouseMove(156, 152);
    InjectMouseMove((150 + x) / 2, (150 + y) / 2);
    InjectMouseMove(x, y);
    InjectMouseMove(x + 1, y + 1);
    InjectMouseButton(Button::Left, false, x + 1, y + 1);
    PumpMessages();
  }

  HWND source_ = nullptr;
  DROPEFFECT result_ = 0xFFFF;
};

TEST_F(DropTargetTest, WithoutAnImageTheFormHearsOnlyTheLeave) {
  TestForm form;
  ASSERT_TRUE(form.Make(400, 100));
  COleDataObject data;
  CBaseIDropTarget& target = form.dropTarget;
  EXPECT_EQ(target.OnDragEnter(&form, &data, 0, CPoint(10, 10)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_EQ(target.OnDragOver(&form, &data, 0, CPoint(12, 12)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_FALSE(target.OnDrop(&form, &data, DROPEFFECT_COPY, CPoint(12, 12)));
  target.OnDragLeave(&form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"image", "leave"}));
  EXPECT_EQ(::GetCapture(), nullptr);

  // Through the drag loop: refused everywhere, so the drop turns into a leave.
  form.log.clear();
  Drag(450, 150);
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_EQ(form.log, (std::vector<std::string>{"image", "leave", "image", "leave"}));

  // A window that is not a form is treated as none.
  CWnd plain;
  ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
  EXPECT_EQ(target.OnDragEnter(&plain, &data, 0, CPoint(1, 1)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  target.OnDragLeave(&plain);
  plain.DestroyWindow();
  form.DestroyWindow();
}

TEST_F(DropTargetTest, AnImageFollowsTheDragUntilTheDrop) {
  TestForm form;
  form.giveImage = true;
  ASSERT_TRUE(form.Make(400, 100));
  Drag(450, 150);
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_MOVE));  // the form's answer
  EXPECT_EQ(form.log, (std::vector<std::string>{"image", "leave", "image", "over", "drop"}));
  EXPECT_TRUE(form.imageShownOver);
  EXPECT_TRUE(form.capturedOver);
  EXPECT_FALSE(form.imageShownAtDrop);  // ended before the form is told
  EXPECT_EQ(g_deletedLists, 2);  // one image per enter
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);

  // Entering shows the image at the cursor on the screen; leaving ends it.
  COleDataObject data;
  form.log.clear();
  EXPECT_EQ(form.dropTarget.OnDragEnter(&form, &data, 0, CPoint(10, 20)), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  POINT at{}, hot{1, 1};
  EXPECT_NE(ImageList_GetDragImage(&at, &hot), nullptr);
  EXPECT_EQ(at.x, 410);
  EXPECT_EQ(at.y, 120);
  EXPECT_EQ(hot.x, 0);
  EXPECT_EQ(hot.y, 0);
  form.dropTarget.OnDragLeave(&form);
  EXPECT_EQ(form.log, (std::vector<std::string>{"image", "leave"}));
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
  EXPECT_EQ(g_deletedLists, 3);
  form.DestroyWindow();
}

TEST_F(DropTargetTest, AFormDestroyedDuringADragDeletesTheImageOnce) {
  auto* form = new TestForm;
  form->giveImage = true;
  ASSERT_TRUE(form->Make(400, 100));
  COleDataObject data;
  ASSERT_EQ(form->dropTarget.OnDragEnter(form, &data, 0, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(::GetCapture(), form->m_hWnd);
  form->DestroyWindow();
  delete form;
  EXPECT_EQ(g_deletedLists, 1);
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace
}  // namespace formparts
