// The splitter of a frame's views: each new view takes the right third of the whole layout,
// closing views lifts the others back, and the layout survives a store and a load.
#include <gtest/gtest.h>

#include <climits>

#include "chart_layout_fixture.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"

namespace charttests {
namespace {

std::vector<CRect> ViewRects(CStratlabChart* frame) {
  CPtrList views;
  frame->GetSplitter()->CollectViews(views);
  std::vector<CRect> rects;
  for (POSITION pos = views.GetHeadPosition(); pos;) {
    auto* view = static_cast<CCanvasViewWnd*>(views.GetNext(pos));
    CRect r;
    view->GetWindowRect(&r);
    frame->GetSplitter()->ScreenToClient(&r);
    rects.push_back(r);
  }
  return rects;
}

TEST_F(LayoutTest, EachNewViewTakesTheRightThirdOfTheWholeLayout) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  std::vector<CRect> rects = ViewRects(frame);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], CRect(0, 0, 900, 600)) << "one view fills the splitter";

  ASSERT_TRUE(Command(frame, 8076));
  rects = ViewRects(frame);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], CRect(0, 0, 598, 600));
  EXPECT_EQ(rects[1], CRect(602, 0, 900, 600));

  ASSERT_TRUE(Command(frame, 8076));
  rects = ViewRects(frame);  // tree order: the moved pair first, then the new view
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[2], CRect(602, 0, 900, 600));
  EXPECT_EQ(rects[0].left, 0);
  EXPECT_EQ(rects[1].right, 598);
  EXPECT_EQ(rects[0].right + 4, rects[1].left) << "the first two share the left two thirds";

  // Closing views with their canvases lifts the rest until one view fills the splitter.
  CCanvasViewWnd* last = frame->GetActiveView();
  frame->SendMessage(4534, 1, reinterpret_cast<LPARAM>(last->GetCanvas()));
  platform::test::PumpMessages();
  EXPECT_EQ(frame->GetSplitter()->GetViewCount(), 2);
  EXPECT_NE(frame->GetActiveView(), nullptr) << "the first view left is made active";
  frame->SendMessage(4534, 1, reinterpret_cast<LPARAM>(frame->Canvas(0)));
  platform::test::PumpMessages();
  rects = ViewRects(frame);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], CRect(0, 0, 900, 600));
}

TEST_F(LayoutTest, TheLayoutIsStoredAndLoadedBack) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME, CRect(0, 0, 900, 600));
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(Command(frame, 8076));
  ASSERT_TRUE(Command(frame, 8076));
  const std::vector<CRect> before = ViewRects(frame);

  CMemFile file;
  {
    CArchive store(&file, CArchive::store);
    frame->GetSplitter()->SerializeLayout(store);
  }
  const ULONGLONG stored = file.GetLength();
  // {1, 1}, the root and its child node of 40 bytes each, and three views of 16 (no canvas
  // with a series, then the view's 12).
  EXPECT_EQ(stored, 8u + 2 * 40u + 3 * 16u);
  file.SeekToBegin();
  {
    CArchive load(&file, CArchive::load);
    EXPECT_TRUE(frame->GetSplitter()->LoadLayoutFromForm(load));
  }
  EXPECT_EQ(ViewRects(frame), before);

  CMemFile shortFile;
  {
    CArchive store(&shortFile, CArchive::store);
    store << 1 << 1 << 1;  // a node cut after its first field
  }
  shortFile.SeekToBegin();
  {
    CArchive load(&shortFile, CArchive::load);
    EXPECT_FALSE(frame->GetSplitter()->LoadLayoutFromForm(load));
  }

  // A divider or a rectangle no screen holds is a garbled form, refused before the layout
  // computes with it: at INT_MIN the extents would overflow.
  struct Garbled {
    int position;
    RECT rect;
  };
  for (const Garbled& g : {Garbled{INT_MIN, {0, 0, 900, 600}}, Garbled{400, {0, 0, INT_MAX, 600}},
                           Garbled{400, {-(1 << 20) - 1, 0, 900, 600}}}) {
    CMemFile garbled;
    {
      CArchive store(&garbled, CArchive::store);
      store << 1 << 1 << 1 << 1 << g.position << g.rect.left << g.rect.top << g.rect.right << g.rect.bottom;
      store << 0 << 0 << 3 << 0 << 0 << 0 << 0 << 0 << 1;  // side by side, two views
    }
    garbled.SeekToBegin();
    CArchive load(&garbled, CArchive::load);
    EXPECT_FALSE(frame->GetSplitter()->LoadLayoutFromForm(load)) << g.position << " " << g.rect.right;
  }
}

}  // namespace
}  // namespace charttests
