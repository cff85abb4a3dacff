// Style combos: entries and selections, lookups, and what the owner-drawn entries draw;
// the host windows that create style controls by handle.
#include <memory>

#include "programfolder.h"

namespace {

using namespace wltest;

class StyleComboTest : public LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    host_ = std::make_unique<Host>(500, 300);
  }
  void TearDown() override {
    host_.reset();
    LegacyTest::TearDown();
  }
  template <class C>
  void Make(C& combo, int x, int y, DWORD extra = CBS_DROPDOWNLIST) {
    // For a drop-down combo the height of 200 includes the opened list; the closed field is much
    // lower. All combos get the id 10, so messages cannot tell two of them apart by id.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | extra, CRect(x, y, x + 150, y + 200), host_.get(), 10));
  }
  // Rows of a client column of the combo's field that show the colour.
  int RowsOf(CWnd* combo, int x, COLORREF clr) {
    CRect rc;
    combo->GetClientRect(&rc);
    // Only exact matches count, so for a horizontal line crossing column x the result is its
    // thickness in pixels.
    int n = 0;
    for (int y = 0; y < rc.Height(); ++y)
      if (ClientPixel(combo, x, y) == clr) ++n;
    return n;
  }
  std::unique_ptr<Host> host_;
};

TEST_F(StyleComboTest, LineWeightAndStyleSelections) {
  CLineWeightComboBox weight;
  Make(weight, 10, 10);
  // With the automatic entry the list has nine entries and 8 is the last index. Without it the
  // indexes end at 7, so 8 falls back to 0, as -1 does. The combo is reused for all cases, so each
  // call must replace the entries; otherwise the second count would be 17, not 8.
  struct Case {
    int sel, withAuto, count, selected;
  } cases[] = {{8, 1, 9, 8}, {8, 0, 8, 0}, {-1, 0, 8, 0}, {3, 0, 8, 3}};
  for (const auto& c : cases) {
    weight.RegisterDefaultItem(c.sel, c.withAuto);
    EXPECT_EQ(weight.GetCount(), c.count);
    EXPECT_EQ(weight.GetCurSel(), c.selected) << c.sel << "/" << c.withAuto;
  }
  CLineStyleComboBox style;
  Make(style, 200, 10);
  for (auto [sel, selected] : {std::pair{-1, 0}, {5, 0}, {2, 2}}) {
    style.RegisterDefaultItem(sel);
    EXPECT_EQ(style.GetCount(), 5);
    EXPECT_EQ(style.GetCurSel(), selected);
    EXPECT_EQ(static_cast<int>(style.GetItemData(selected)), selected) << "the entry's value is its pen style";
  }
  // Make passed no owner-draw style here, so the class has to add it itself.
  EXPECT_TRUE(style.GetStyle() & CBS_OWNERDRAWFIXED);
  EXPECT_EQ(style.SetReItemHeight(30), 0u) << "a fixed-height list keeps its height";
}

TEST_F(StyleComboTest, EntriesDrawTheirLines) {
  CLineWeightComboBox weight;
  Make(weight, 10, 10);
  weight.RegisterDefaultItem(7, 0);
  CLineStyleComboBox style;
  Make(style, 200, 10);
  style.RegisterDefaultItem(0);
  Pump();
  const COLORREF fore = ::GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_EQ(RowsOf(&weight, 40, fore), 8) << "entry 7 draws eight lines";
  EXPECT_EQ(RowsOf(&style, 40, fore), 1) << "a solid one-pixel line";
  // Registering entry 8 without auto would select entry 0, as the selection test shows. So the
  // nine-entry list is built first, then AvailableAuto(0) changes only how the entry is drawn, and
  // the field is invalidated to show it.
  weight.RegisterDefaultItem(8, 1);
  weight.AvailableAuto(0);
  weight.Invalidate();
  EXPECT_EQ(RowsOf(&weight, 40, fore), 9) << "entry 8 without auto draws nine lines";
  Shot(host_->GetSafeHwnd(), "style_combos");
  for (auto [combo, name] : {std::pair<CComboBox*, const char*>{&weight, "line_weight_list"}, {&style, "line_style_list"}}) {
    combo->ShowDropDown(TRUE);
    Pump();
    CRect rc;
    combo->GetWindowRect(&rc);
    // The opened list is a window of its own below the field, so the rectangle, in screen
    // coordinates, is stretched downwards to take it in.
    rc.bottom += 200;
    ShotArea(rc, name);
    combo->ShowDropDown(FALSE);
    Pump();
  }
}

TEST_F(StyleComboTest, ListsWithFixedTexts) {
  CFigureTypeComboBox figure;
  Make(figure, 10, 10);
  figure.RegisterDefaultItem("Histogram");
  EXPECT_EQ(figure.GetCurSel(), 1);
  EXPECT_EQ(figure.GetFigureTypeToIndex("Hist"), 1);
  EXPECT_EQ(figure.GetFigureTypeToIndex("Bar"), 0);
  // The text starts filled, so that finding it empty proves that an index outside the list clears
  // it.
  CString text("x");
  figure.GetIndexToFigureType(7, text);
  EXPECT_TRUE(text.IsEmpty());
  char buf[32];
  // The buffer form returns the length without the terminator, 5 for "Point".
  EXPECT_EQ(figure.GetIndexToFigureType(2, buf), 5);
  EXPECT_STREQ(buf, "Point");

  CGridTypeComboBox grid;
  Make(grid, 200, 10);
  grid.RegisterDefaultItem(9);
  EXPECT_EQ(grid.GetCurSel(), 0);
  grid.GetIndexToGridType(3, text);
  EXPECT_EQ(text, CString("横·纵")) << "texts of the resource library";

  CFontSizeComboBox size;
  Make(size, 10, 60);
  // This combo is given a size, not an index. Sizes start at 1, so size 5 sits at index 4, and
  // index 11 stands for size 12.
  size.RegisterDefaultItem(5);
  EXPECT_EQ(size.GetCount(), 50);
  EXPECT_EQ(size.GetCurSel(), 4);
  EXPECT_EQ(size.GetIndexToFontSize(11), 12);
}

TEST_F(StyleComboTest, PicturesNeedAKind) {
  CBitmapComboBox pictures;
  Make(pictures, 10, 10, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  pictures.RegisterItem(3, 1);
  EXPECT_EQ(pictures.GetCount(), 0);
  // The kind must be set before RegisterItem; the same call with no kind set has just added
  // nothing.
  pictures.m_nPictureKind = 1;
  pictures.RegisterItem(3, 1);
  EXPECT_EQ(pictures.GetCount(), 3);
  EXPECT_EQ(pictures.GetCurSel(), 1);

  CSignalComboBox2 signal;
  Make(signal, 200, 10);
  signal.RegisterDefaultItem(2);
  EXPECT_EQ(signal.GetCount(), 4);
  EXPECT_EQ(signal.GetCurSel(), 2);
  Shot(host_->GetSafeHwnd(), "picture_and_signal_combos");
  signal.ShowDropDown(TRUE);
  Pump();
  CRect rc;
  signal.GetWindowRect(&rc);
  rc.bottom += 120;
  ShotArea(rc, "signal_list");
  signal.ShowDropDown(FALSE);
}

TEST_F(StyleComboTest, FontFaces) {
  CFontKindComboBox faces;
  Make(faces, 10, 10);
  faces.RegisterDefaultItem("no such face at all");
  ASSERT_GT(faces.GetFontCount(), 0);
  EXPECT_EQ(faces.GetCount(), faces.GetFontCount());
  EXPECT_EQ(faces.GetCurSel(), 0) << "an absent face selects the first entry";
  // The lookup tells an absent face from the first one, which the selection cannot: both show
  // index 0 there.
  EXPECT_EQ(faces.GetFontNameToIndex("no such face at all"), -1);
  CString first, second;
  faces.GetIndexToFontName(0, first);
  // With a single installed face there is no second entry to compare.
  if (faces.GetFontCount() > 1) {
    faces.GetIndexToFontName(1, second);
    EXPECT_LE(strcmp(first, second), 0) << "sorted by face name";
  }
  CString lower(first);
  lower.MakeLower();
  EXPECT_EQ(faces.GetFontNameToIndex(lower), 0) << "found ignoring case";
  CString last;
  faces.GetIndexToFontName(faces.GetFontCount() - 1, last);
  faces.RegisterDefaultItem(last);
  EXPECT_EQ(faces.GetCurSel(), faces.GetFontCount() - 1);
  faces.SetCurSel(0);
  faces.ShowDropDown(TRUE);
  Pump();
  CRect rc;
  faces.GetWindowRect(&rc);
  rc.bottom += 200;
  ShotArea(rc, "font_face_list");
  faces.ShowDropDown(FALSE);
}

// ---- Hosts created by handle ---------------------------------------------------------------

TEST_F(StyleComboTest, HostsAnswerTheirValues) {
  // CreateEXT takes the address of the owner's pointer so that it can clear it on failure. Each
  // slot is filled beforehand, which makes the null after the failed call meaningful. Passing
  // nullptr is allowed when the owner keeps no such variable.
  CWnd* slot = nullptr;
  auto* weight = new CATLLineWeightCombo;
  slot = weight;
  ASSERT_EQ(weight->CreateEXT(&slot, host_.get(), CRect(10, 10, 160, 34), 20, 3), 1);
  EXPECT_EQ(weight->GetCurSel(), 3);
  auto* weight9 = new CATLLineWeightCombo;
  ASSERT_EQ(weight9->CreateEXT(nullptr, host_.get(), CRect(10, 50, 160, 74), 21, 9), 1);
  EXPECT_EQ(weight9->GetCurSel(), 0) << "9 is outside the list";

  CWnd* failedSlot = nullptr;
  auto* plain = new CExportCtrl;
  failedSlot = plain;
  EXPECT_EQ(plain->CreateEXT(&failedSlot, host_.get(), CRect(10, 90, 160, 114), 22, 0), 0);
  EXPECT_EQ(failedSlot, nullptr) << "the owner's variable is cleared";
  EXPECT_EQ(slot, weight) << "a created host leaves the owner's variable alone";

  auto* picker = new CATLColorPicker;
  ASSERT_EQ(picker->CreateEXT(nullptr, host_.get(), CRect(200, 10, 300, 34), 23, RGB(255, 0, 0)), 1);
  auto* inner = dynamic_cast<CTivColorPickerEx*>(picker->GetInnerControl());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetDefaultColor(), RGB(255, 0, 0));
  Shot(host_->GetSafeHwnd(), "hosts");
  // Destroying the host window takes its child windows along, so the test deletes none of the
  // objects it made with new. The pointers to them must not be used after this line.
  host_->DestroyWindow();  // the hosts delete themselves with their windows
  EXPECT_EQ(failedSlot, nullptr);
}

}  // namespace
