// What the side bar's chart-type and watch-list trees rest on: the chart kinds by chart mode
// and what each does to a series record, choosing a kind for the active canvas, the last
// chart of the synthetic window kept in the settings file, and the watch-list groups shared
// by every tree with their 94-byte item records.
#include <gtest/gtest.h>

#include <cstring>

#include "stratlab/canvas/chart_property.h"
#include "chart_fixture.h"
#include "own_working_folder.h"
#include "platform/winprofile.h"
#include "stratlab/shell/sidebartrees/chartkinds.h"
#include "stratlab/shell/sidebartrees/interestgroups.h"

namespace charttests {
namespace {

TEST(ChartKinds, EighteenEntriesOrTenInSimulation) {
  EXPECT_EQ(chartkinds::Entries(0).size(), 18u);
  EXPECT_EQ(chartkinds::Entries(4).size(), 18u);
  EXPECT_EQ(chartkinds::Entries(1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 13, 14, 15}));
  EXPECT_EQ(chartkinds::EntryText(7), CString("P & F图表"));
  EXPECT_EQ(chartkinds::EntryText(17), CString("折线图表 "));
}

TEST(ChartKinds, EachEntrySetsTheKindAndReadsItsDisplayPart) {
  struct Case {
    int index, chartKind, firstWord, memulte;  // the first display word: bar style or line weight
  } cases[] = {{0, 0, 0, 0}, {1, 0, 2, 0}, {2, 0, 1, 0}, {3, 0, 4, 0}, {4, 0, 3, 0}, {5, 0, 0, 1},
               {6, 0, 5, 0}, {7, 2, 0, 9}, {8, 1, 0, 9}, {9, 3, 0, 9}, {10, 4, 0, 9}, {11, 5, 0, 9},
               {12, 7, 0, 9}, {13, 0, 6, 0}, {14, 0, 7, 0}, {15, 0, 8, 0}, {16, 8, 2, 9}, {17, 6, 1, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CHART_PROPERTY property{};
    property.request.chartkind = 3;
    property.display.bong.bongkind = 77;
    property.display.bong.memulte = 9;  // beyond every line kind's fields
    chartkinds::ApplyChartKind(c.index, property);
    EXPECT_EQ(property.request.chartkind, c.chartKind);
    EXPECT_EQ(property.display.bong.bongkind, c.firstWord);
    EXPECT_EQ(property.display.bong.memulte, c.memulte);
  }
  EXPECT_FALSE(chartkinds::RefusesReferences(6));
  EXPECT_TRUE(chartkinds::RefusesReferences(7));
  EXPECT_TRUE(chartkinds::RefusesReferences(15));
  EXPECT_FALSE(chartkinds::RefusesReferences(16));
  CHART_PROPERTY untouched{};
  untouched.request.chartkind = 3;
  chartkinds::ApplyChartKind(18, untouched);
  EXPECT_EQ(untouched.request.chartkind, 3);
}

class ChartKindChoiceTest : public ChartTest {
  // The last chart goes to the settings file of the working folder, which the chart windows
  // of cases running beside these write too.
  OwnWorkingFolder ownFolder_;

 protected:
  void SetUp() override {
    ChartTest::SetUp();
    ::WritePrivateProfileString("Synthetic_Section", nullptr, nullptr, ".\\TivCanvas.ini");
    frame_ = MakeFrame(CHARTMODE_SYNTHETIC);
    ASSERT_NE(frame_, nullptr);
    frame_->recording = false;
  }
  TestFrame* frame_ = nullptr;
};

TEST_F(ChartKindChoiceTest, ChoosingAKindRedrawsTheMainSeriesInIt) {
  int last = -1;
  EXPECT_EQ(chartkinds::ChooseChartKind(frame_, 9, last), 0) << "no canvas yet";
  EXPECT_EQ(last, -1);
  CCanvas* canvas = frame_->CreateCanvas(1, 0);
  ASSERT_TRUE(canvas->RequestChartData("cu2701", nullptr));
  host_.Deliver();
  canvas->GetChartPropertyP()->request.ShowPosition = 1;
  canvas->GetChartPropertyP()->request.countUnit = 2;
  EXPECT_EQ(chartkinds::ChooseChartKind(frame_, 9, last), 1);
  EXPECT_EQ(last, 9);
  const CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
  EXPECT_EQ(request.chartkind, 3) << "swing";
  EXPECT_EQ(request.ShowPosition, 0);
  EXPECT_EQ(request.countUnit, 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ChartKindChoiceTest, TheLastChartIsKeptAndRestored) {
  // An empty canvas leaves an empty code: nothing is restored.
  ASSERT_NE(frame_->CreateCanvas(1, 0), nullptr);
  CString code = "stale";
  EXPECT_EQ(chartkinds::WriteLastChart(frame_, 4, code), 1);
  EXPECT_EQ(code, CString());
  int kind = -1;
  CString read = "x";
  chartkinds::ReadLastChart(kind, read);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(read, CString());
  EXPECT_EQ(chartkinds::RestoreLastChart(frame_, kind, read), 0);

  // A canvas with a main series leaves its code, and a new window's default canvas
  // requests it in the last kind.
  ASSERT_TRUE(frame_->GetActiveCanvas()->RequestChartData("cu2701", nullptr));
  host_.Deliver();
  EXPECT_EQ(chartkinds::WriteLastChart(frame_, 8, code), 1);
  EXPECT_EQ(code, CString("cu2701"));
  TestFrame* next = MakeFrame(CHARTMODE_SYNTHETIC);
  ASSERT_NE(next, nullptr);
  next->recording = false;
  chartkinds::ReadLastChart(kind, read);
  EXPECT_EQ(kind, 8);
  ASSERT_EQ(read, CString("cu2701"));
  EXPECT_EQ(chartkinds::RestoreLastChart(next, kind, read), 1);
  host_.Deliver();
  CCanvas* restored = next->GetActiveCanvas();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetMainFullCode(), CString("cu2701"));
  EXPECT_EQ(restored->GetChartPropertyP()->request.chartkind, 1) << "three-line break";
}

// A group record as the host makes one.
INTEREST_GROUP* NewGroup(const char* name) {
  auto* group = new INTEREST_GROUP;
  group->nameLength = static_cast<int>(std::strlen(name));
  group->name = new char[group->nameLength + 1];
  std::memcpy(group->name, name, group->nameLength + 1);
  return group;
}

INTEREST_ITEM TreeItem(const char* code, const char* name) {
  INTEREST_ITEM item;
  std::memset(&item, 0, sizeof item);
  std::memcpy(item.code, code, std::min(std::strlen(code), sizeof item.code));
  std::memset(item.name, ' ', sizeof item.name);
  std::memcpy(item.name, name, std::strlen(name));
  return item;
}

TEST(InterestGroups, ItemFieldsStayInsideTheirBytes) {
  INTEREST_ITEM item = TreeItem("cu2701", "铜2701");
  EXPECT_EQ(interestgroups::ItemCode(item), CString("cu2701"));
  EXPECT_EQ(interestgroups::ItemName(item), CString("铜2701"));
  // A code that fills its 41 bytes does not run on into the name.
  std::memset(item.code, 'A', sizeof item.code);
  EXPECT_EQ(interestgroups::ItemCode(item).GetLength(), 41);
  std::memset(item.name, 'N', sizeof item.name);
  EXPECT_EQ(interestgroups::ItemName(item).GetLength(), 53);
}

TEST(InterestGroups, ItemsGoToTheGroupOfExactlyTheirName) {
  interestgroups::FreeGroups(-1);
  CPtrArray* groups = interestgroups::Groups(1);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(interestgroups::Groups(2), nullptr);
  groups->Add(NewGroup("Metals"));
  groups->Add(NewGroup("能源"));
  EXPECT_EQ(interestgroups::FindGroupNoCase(1, "METALS"), (*groups)[0]);
  EXPECT_EQ(interestgroups::FindGroupNoCase(0, "Metals"), nullptr) << "the other kind";

  INTEREST_GROUP given;
  given.name = const_cast<char*>("metals");
  given.nameLength = 6;
  INTEREST_ITEM a = TreeItem("cu2701", "铜"), b = TreeItem("al2701", "铝");
  given.items.Add(&a);
  given.items.Add(&b);
  EXPECT_EQ(interestgroups::StoreItems(1, given), nullptr) << "names match exactly";
  given.name = const_cast<char*>("Metals");
  INTEREST_GROUP* stored = interestgroups::StoreItems(1, given);
  ASSERT_EQ(stored, (*groups)[0]);
  EXPECT_EQ(stored->loaded, 1);
  ASSERT_EQ(stored->items.GetSize(), 2);
  EXPECT_NE(stored->items[0], &a) << "copies";
  EXPECT_EQ(interestgroups::ItemCode(*static_cast<INTEREST_ITEM*>(stored->items[1])), CString("al2701"));
  // Sent again, the items replace the old ones.
  given.items.RemoveAt(1);
  interestgroups::StoreItems(1, given);
  EXPECT_EQ(stored->items.GetSize(), 1);
  given.name = nullptr;  // not the test's to free
  given.items.RemoveAll();

  interestgroups::FreeGroups(1);
  EXPECT_EQ(groups->GetSize(), 0);
}

}  // namespace
}  // namespace charttests
