// The layout blocks of chart forms and split forms: round trips byte for byte, grids, the
// older split-form header, and damaged blocks refused with the layout left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "chart_layout_fixture.h"

namespace charttests {
namespace {

// A node record without the views' records: {1, 1, position, rect, stacked, masks}.
std::string NodeHead(int position, CRect rect, int stacked, int childMask, int viewMask) {
  // Ten values of four bytes make the 40 bytes of a node. In the masks bit 0 stands for the first
  // side and bit 1 for the second: 1 and 2 mean a nested node first and a view second, 0 and 3
  // mean two views.
  return LayoutTest::Ints({1, 1, position, rect.left, rect.top, rect.right, rect.bottom, stacked, childMask, viewMask});
}
// Three values, 12 bytes, as a split form stores a view. The chart form's record is four bytes
// longer.
std::string ViewRecord(int maximised, int index) { return LayoutTest::Ints({0, maximised, index}); }

// Gives the tests a layout that is not the default and a way to see whether it changed. Tests
// store a layout or build its bytes by hand, load them through the base class and compare the
// views before and after.
class LayoutBlockTest : public LayoutTest {
 protected:
  // Three views with a divider dragged off its place, and the first view's canvas.
  TestFrame* MakeThreeViews() {
    TestFrame* frame = MakeLayoutFrame();
    if (frame == nullptr) return nullptr;
    Command(frame, 8076);
    Command(frame, 8076);
    // An uneven divider matters here: a loader that ignored the stored position and split the
    // space evenly would otherwise go unnoticed.
    Splitter(frame)->GetRoot()->SetDividerPos(640);
    return frame;
  }
  // Views are compared by address, so a layout torn down and rebuilt in the same places counts as
  // changed. The next index shows whether a refused load used up view numbers.
  struct Snapshot {
    std::vector<CCanvasViewWndBase*> views;
    std::vector<CRect> places;
    int next = 0;
    bool operator==(const Snapshot& o) const { return views == o.views && places == o.places && next == o.next; }
  };
  static Snapshot Take(CChartSplitter* splitter) {
    return {Views(splitter), Places(splitter), splitter->GetNextViewIndex()};
  }
};

TEST_F(LayoutBlockTest, BothFormsComeBackByteForByte) {
  TestFrame* frame = MakeThreeViews();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  const std::vector<CRect> places = Places(splitter);
  for (bool splitForm : {false, true}) {
    const std::string stored = Store(splitter, splitForm);
    // The header, the root and its child node of 40 bytes each, and three views of 12 (16
    // in the chart form: first the flag of a canvas with a series).
    EXPECT_EQ(stored.size(), (splitForm ? 12u : 8u) + 2 * 40u + 3 * (splitForm ? 12u : 16u));
    EXPECT_EQ(stored.substr(0, splitForm ? 12 : 8), splitForm ? Ints({1, 2, 1}) : Ints({1, 1}));
    EXPECT_EQ(stored.substr(splitForm ? 12 : 8, 40), NodeHead(640, CRect(0, 0, 900, 600), 0, 1, 2));
    ASSERT_TRUE(Load(splitter, stored, splitForm));
    // Window messages still waiting after the load are handled before the places are read.
    platform::test::PumpMessages();
    EXPECT_EQ(Places(splitter), places) << (splitForm ? "split form" : "chart form");
    EXPECT_EQ(Store(splitter, splitForm), stored);
  }
  EXPECT_EQ(splitter->IsLayoutChanged(), 0) << "storing the chart form clears the flag";

  // The chart form keeps a maximised view; the split form does not restore one.
  std::vector<CCanvasViewWndBase*> views = Views(splitter);
  splitter->MaximizeView(views[1], 0);
  // Both forms are stored while the second view is maximised, so the difference after loading
  // comes from the reader, not from different layouts.
  const std::string chartForm = Store(splitter, false);
  const std::string splitFormBytes = Store(splitter, true);
  splitter->MaximizeView(views[1], 1);
  ASSERT_TRUE(Load(splitter, chartForm, false));
  ASSERT_NE(splitter->GetMaximizedView(), nullptr);
  // The list is collected again after the load, because the pointers taken before it need not be
  // the views that are there now.
  EXPECT_EQ(splitter->GetMaximizedView(), Views(splitter)[1]);
  ASSERT_TRUE(Load(splitter, splitFormBytes, true));
  EXPECT_FALSE(splitter->IsViewMaximised());
  EXPECT_EQ(Views(splitter).size(), 3u);
}

TEST_F(LayoutBlockTest, GridHeadersBuildRowsOfEqualViews) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  // Dividers stand at equal parts of 900 x 600 and take two pixels on each side. Three columns
  // have dividers at 300 and 600, so the views begin at 0, 302 and 602; four rows have them at
  // 150, 300 and 450, so the tops are 0, 152, 302 and 452.
  struct Case {
    int columns, rows;
    size_t views;
    std::vector<int> lefts, tops;  // the distinct edges, in order
    bool equal = true;
  };
  const Case cases[] = {
      {3, 2, 6, {0, 302, 602}, {0, 302}},
      {1, 4, 4, {0}, {0, 152, 302, 452}},
      {4, 1, 4, {0, 227, 452, 677}, {0}},
      {3, 0, 2, {0, 302}, {0}, false},  // no rows: the columns less one, the last divider at a column's width
      {1, 1, 1, {0}, {0}},
  };
  for (const Case& c : cases) {
    // The third value selects what follows: 0 for a column and row count, 1 for stored nodes. Each
    // case replaces the layout left by the one before.
    ASSERT_TRUE(Load(splitter, Ints({1, 2, 0, c.columns, c.rows}), true)) << c.columns << "x" << c.rows;
    platform::test::PumpMessages();
    const std::vector<CRect> places = Places(splitter);
    ASSERT_EQ(places.size(), c.views) << c.columns << "x" << c.rows;
    // Sets drop repeated edges and sort the rest, which gives the distinct lines of the grid in
    // order.
    std::set<int> lefts, tops, widths, heights;
    for (const CRect& place : places) {
      lefts.insert(place.left);
      tops.insert(place.top);
      widths.insert(place.Width());
      heights.insert(place.Height());
    }
    EXPECT_EQ(std::vector<int>(lefts.begin(), lefts.end()), c.lefts) << c.columns << "x" << c.rows;
    EXPECT_EQ(std::vector<int>(tops.begin(), tops.end()), c.tops) << c.columns << "x" << c.rows;
    // Outer views lose half a divider and inner ones two halves, so three columns are 298, 296 and
    // 298 wide. That is where the allowed difference of 2 comes from.
    if (c.equal) EXPECT_LE(*widths.rbegin() - *widths.begin(), 2) << "equal widths, " << c.columns << "x" << c.rows;
    EXPECT_LE(*heights.rbegin() - *heights.begin(), 2) << "equal heights, " << c.columns << "x" << c.rows;
    // Reading order: row by row, left to right.
    CPtrList reading;
    splitter->GetViewList(reading);
    // Starting at -1 lets the first view at 0, 0 pass the order check.
    CRect last(-1, -1, -1, -1);
    for (POSITION pos = reading.GetHeadPosition(); pos;) {
      const CRect place = Place(static_cast<CCanvasViewWndBase*>(reading.GetNext(pos)));
      EXPECT_TRUE(place.top > last.top || (place.top == last.top && place.left > last.left))
          << c.columns << "x" << c.rows << " at " << place.left << "," << place.top;
      last = place;
    }
    std::vector<CCanvasViewWndBase*> byIndex = Views(splitter, true);
    // View numbers start again from 0 with each grid and leave no gaps.
    for (size_t i = 0; i < byIndex.size(); ++i) EXPECT_EQ(byIndex[i]->GetViewIndex(), static_cast<int>(i));
  }
}

TEST_F(LayoutBlockTest, AnOlderSplitFormHeaderIsFollowedByItsNodeAtOnce) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  // The header is two values instead of three. The node is stacked with its divider at 300, so the
  // views end at 298 and begin at 302, and the second record carries the maximised flag that the
  // load must ignore.
  const std::string older = Ints({0, 3}) + NodeHead(300, CRect(0, 0, 900, 600), 1, 0, 3) + ViewRecord(0, 0) +
                            ViewRecord(1, 1);
  ASSERT_TRUE(Load(splitter, older, true));
  EXPECT_EQ(Places(splitter), (std::vector<CRect>{CRect(0, 0, 900, 298), CRect(0, 302, 900, 600)}));
  EXPECT_FALSE(splitter->IsViewMaximised()) << "no maximised view from a split form";
}

TEST_F(LayoutBlockTest, DamagedBlocksAreRefusedAndTheLayoutStays) {
  TestFrame* frame = MakeThreeViews();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  std::string deep;
  // Each node holds just the next one and the last holds a view, so the chain is complete and its
  // depth is the reason to refuse it.
  for (int i = 0; i < 100; ++i) deep += NodeHead(10, CRect(0, 0, 900, 600), 0, 1, 0);
  deep += NodeHead(10, CRect(0, 0, 900, 600), 0, 0, 1) + ViewRecord(0, 0);
  const std::string good = Store(splitter, false);
  struct Case {
    const char* what;
    std::string bytes;
    bool splitForm;
  };
  // The limits are tried from just outside: 0 and 17 columns, 17 and -1 rows. Zero rows is missing
  // because a grid header may have it. The cut blocks end in the header, in a node and in a view,
  // so running out of bytes is met at every level.
  const Case cases[] = {
      {"a chart form of another version", Ints({1, 3}) + good.substr(8), false},
      {"a chart form cut inside a view", good.substr(0, good.size() - 4), false},
      {"a chart form cut in its header", Ints({1}), false},
      {"a chart form nested 100 deep", Ints({1, 1}) + deep, false},
      {"a split form nested 100 deep", Ints({1, 2, 1}) + deep, true},
      {"a grid of no columns", Ints({1, 2, 0, 0, 2}), true},
      {"a grid of 17 columns", Ints({1, 2, 0, 17, 1}), true},
      {"a grid of 17 rows", Ints({1, 2, 0, 2, 17}), true},
      {"a grid of negative rows", Ints({1, 2, 0, 2, -1}), true},
      {"a grid cut before its rows", Ints({1, 2, 0, 2}), true},
      {"an older form cut in its node", Ints({0, 3, 1, 1, 300}), true},
      {"an empty split form", "", true},
  };
  const Snapshot before = Take(splitter);
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(splitter, c.bytes, c.splitForm)) << c.what;
    platform::test::PumpMessages();
    EXPECT_TRUE(Take(splitter) == before) << c.what;
    // The snapshot does not record visibility, so a load that hid the old views before failing
    // would show up only here.
    for (CCanvasViewWndBase* view : before.views) EXPECT_TRUE(view->IsWindowVisible()) << c.what;
  }
  // The frame's chart-form reader reports the refusal to its caller.
  CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(cases[0].bytes.data())),
                static_cast<UINT>(cases[0].bytes.size()));
  bool raised = false;
  try {
    CArchive ar(&file, CArchive::load);
    frame->Serialize(ar);
  } catch (CException* e) {
    // A caught MFC exception belongs to the catcher and is released with Delete. The archive is
    // already gone by then, while the file it read from was declared outside the block and
    // outlives it.
    e->Delete();
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_TRUE(Take(splitter) == before);
}

TEST_F(LayoutBlockTest, TheFrameChecksASplitFormFileWholeBeforeItsViewsChange) {
  TestFrame* frame = MakeLayoutFrame();
  ASSERT_NE(frame, nullptr);
  CChartSplitter* splitter = Splitter(frame);
  auto write = [](const char* name, const std::string& bytes) {
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // and closed before the frame opens it.
    std::ofstream(name, std::ios::binary) << bytes;
    return CString(name);
  };
  // In the file two more values precede the split form's block, which here is a grid of three
  // columns and two rows.
  frame->SetSplitForm(write("grid.chf", Ints({0, 6, 1, 2, 0, 3, 2})));
  EXPECT_EQ(Views(splitter).size(), 6u);
  EXPECT_EQ(static_cast<CCanvasViewWndBase*>(frame->GetActiveView()), Views(splitter, true)[0])
      << "the canvas goes to the view of the lowest index";
  const Snapshot before = Take(splitter);
  for (const std::string& damaged : {Ints({0, 6, 1, 2, 0, 0, 2}), Ints({0, 6, 1, 2, 0, 3, 99}), Ints({0, 6, 7, 7})}) {
    // Emptied in each round, so the single message expected below belongs to this file and not to
    // the one before.
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
    frame->SetSplitForm(write("damaged.chf", damaged));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("damaged.chf"), std::string::npos);
    EXPECT_TRUE(Take(splitter) == before);
  }
}

}  // namespace
}  // namespace charttests
