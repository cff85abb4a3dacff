// The picture tools in pixels: the arrows' and triangles' shapes and bounds, the numbered
// ellipse and its bold text, the faces' mouths, printing sizes, trackers, hits, placing by a
// click and moving, recolouring, the property sheets, the factory and the chart-form records.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modal_script.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "stratlab/tests/own_working_folder.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/pictures/picture_sheets.h"
#include "stratlab/tools/pictures/pictures.h"
#include "platform/testing/raises.h"

namespace picturetests {

using namespace seriestests;

// Its inverse, kRed ^ 0xFFFFFF, is RGB(55, 225, 215): far from kRed and from the background, so
// pixel counts of the two colours do not mix.
constexpr COLORREF kRed = RGB(200, 30, 40);

// Gives the value's bytes as they lie in memory, so the argument's type fixes the length: an
// int32_t gives 4, a double 8. Where a record needs a set width the callers name T, as in
// Bytes<int64_t>.
template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Serializes the tool into memory and returns the raw record. The archive buffers its output, so
// it is closed before the file's length is taken; the seek is needed because writing leaves the
// position at the end.
std::string Stored(CObject& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Takes the string by value because CMemFile wants a writable buffer; the copy outlives both the
// file and the archive. An exception out of Serialize reaches the caller, which the cut record in
// the round-trip test relies on.
void Load(CObject& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// Exposes the extent a drag keeps inside the range.
struct ExtentOf : CPicAssistTool {
  static CSize Of(CPicAssistTool* pTool) { return static_cast<ExtentOf*>(pTool)->m_szDragExtent; }
};

// Sets up a pane of 600 x 300 at the origin with a chart of 60 daily bars, and a bitmap of the
// same size, so a chart coordinate is also a pixel in picture_. The tests make a tool, draw it
// there and read pixels and bounds back.
class PictureToolsTest : public SeriesTest {
  OwnWorkingFolder ownFolder_;  // the defaults file these cases write is their own
 protected:
  static constexpr int kBars = 60;
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 600, 300);
    pane_->SetLayoutRects(CRect(0, 0, 600, 300), CRect(), CRect());
    days_ = Days(kBars);
    std::vector<BarShape> shapes;
    // The numbers of bar i lie between 60 + i and 140 + i: bar 0 spans 60 to 140, bar 59 spans 119
    // to 199.
    for (int i = 0; i < kBars; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 600, 8);
    chart_->SetSubCanvas(pane_);
    // The range has to be there before a tool is made, since Make turns a y into a price through
    // GetValueAtY.
    chart_->CalcRange();
    back_ = canvas_.GetBackGroundColor();
    // Inked takes whatever differs from back_ as drawn, so the bitmap starts out wholly in that
    // colour.
    picture_.Fill(back_);
  }
  void TearDown() override {
    // The chart lets go of the pane and the series of its price chart before the base fixture is
    // torn down. The bars go later still, with the fixture's members.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // Makes a tool through the series' factory and does by hand what a click would do: owner chart,
  // date range, then the anchor on a bar at height y. Size and symbol stay at the tool's defaults.
  std::unique_ptr<CPicAssistTool> Make(int nKind, int bar = 30, int y = 100) {
    std::unique_ptr<CPicAssistTool> tool(static_cast<CPicAssistTool*>(stock_.NewToolObject(nKind, pane_, 3)));
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetAnchor(days_[bar], chart_->GetValueAtY(y));
    // The face and the number keep their colour in MarkStyle(), the arrows and triangles in
    // Style(), so the colour has to go to the one that the tool draws with.
    if (auto* mark = dynamic_cast<CPictureMark*>(tool.get()))
      mark->MarkStyle().color = static_cast<int32_t>(kRed);
    else
      tool->Style().color = static_cast<int32_t>(kRed);
    return tool;
  }
  // Fits tools made on bar 30, Make's default. The y is worked back from the stored price instead
  // of taken as 100, because the way from pixel to price and back may round.
  CPoint Anchor(CPicAssistTool& tool) { return CPoint(XOf(30), tool.ValueToY(tool.GetValue())); }
  // The bounds of the pixels not in the background colour.
  CRect Inked() {
    // Starts inside out, so the first drawn pixel sets all four sides. Right and bottom are the
    // last drawn column and row, hence Width() + 1 columns; with nothing drawn the rectangle stays
    // inside out.
    CRect r(10000, 10000, -1, -1);
    for (int y = 0; y < picture_.height(); ++y)
      for (int x = 0; x < picture_.width(); ++x)
        if (picture_.At(x, y) != back_) r = CRect(std::min<int>(r.left, x), std::min<int>(r.top, y), std::max<int>(r.right, x), std::max<int>(r.bottom, y));
    return r;
  }
  // Counts exact matches over the whole bitmap, so 0 proves that no trace of a colour is left.
  int Count(COLORREF c) {
    int n = 0;
    for (int y = 0; y < picture_.height(); ++y)
      for (int x = 0; x < picture_.width(); ++x) n += picture_.At(x, y) == c;
    return n;
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  COLORREF back_ = 0;
  stratlabtest::PixelCanvas picture_{600, 300};
};

TEST_F(PictureToolsTest, ASmallUpArrowHasItsTipOnTheAnchor) {
  auto arrow = Make(TOOL_KIND_UP_ARROW);
  arrow->Draw(&picture_.dc());
  const CPoint a = Anchor(*arrow);
  // Head rows k = 0..4 from x - k to x + k, the body 3 wide from y + 5 to y + 11.
  std::string art;
  // The window is one pixel larger than the arrow on all sides, so a stray pixel next to the shape
  // would show too: 14 rows of 11.
  for (int y = a.y - 1; y <= a.y + 12; ++y) {
    for (int x = a.x - 5; x <= a.x + 5; ++x) art += picture_.At(x, y) == kRed ? '#' : '.';
    art += '\n';
  }
  EXPECT_EQ(art,
            "...........\n"
            ".....#.....\n"
            "....###....\n"
            "...#####...\n"
            "..#######..\n"
            ".#########.\n"
            "....###....\n"
            "....###....\n"
            "....###....\n"
            "....###....\n"
            "....###....\n"
            "....###....\n"
            "....###....\n"
            "...........\n");
  // The bounds lie one pixel outside the ink: the widest head row runs from x - 4 to x + 4 and the
  // last body row is y + 11, against 5 and 12 here.
  EXPECT_EQ(arrow->GetPictureRect(), CRect(a.x - 5, a.y - 1, a.x + 5, a.y + 12));
  // Arrows are combined with the pixels under them, so a second drawing at the same place takes
  // the first away. The number further down behaves differently.
  arrow->Draw(&picture_.dc());
  EXPECT_EQ(Count(kRed), 0) << "drawn twice, gone";
}

TEST_F(PictureToolsTest, ArrowsAndTrianglesByTheirBounds) {
  // For the upright shapes the sides are the row count: 5 rows give -5 and 5, 10 rows give -10 and
  // 10. Triangles of size 0, 1 and 2 have 5, 7 and 9 rows. The right arrow is no exact mirror of
  // the left one: mirroring -1..12 would give -12..1, but it spans -13..2.
  const struct {
    int kind, size;
    int left, top, right, bottom;  // relative to the anchor
    int rows;                      // head rows or triangle rows
  } cases[] = {
      {TOOL_KIND_DOWN_ARROW, 0, -5, -12, 5, 1, 5},    {TOOL_KIND_LEFT_ARROW, 0, -1, -5, 12, 5, 5},
      {TOOL_KIND_RIGHT_ARROW, 0, -13, -5, 2, 5, 5},   {TOOL_KIND_UP_ARROW, 2, -10, -1, 10, 23, 10},
      {TOOL_KIND_UP_TRIANGLE, 0, -5, -1, 5, 5, 5},    {TOOL_KIND_DOWN_TRIANGLE, 0, -5, -5, 5, 1, 5},
      {TOOL_KIND_LEFT_TRIANGLE, 0, -1, -5, 5, 5, 5},  {TOOL_KIND_RIGHT_TRIANGLE, 0, -5, -5, 1, 5, 5},
      {TOOL_KIND_UP_TRIANGLE, 2, -9, -1, 9, 9, 9},    {TOOL_KIND_UP_TRIANGLE, 1, -7, -1, 7, 7, 7},
  };
  for (const auto& c : cases) {
    // Without the fresh background the previous case's shape, drawn at the same anchor, would mix
    // with this one and spoil Inked.
    picture_.Fill(back_);
    auto tool = Make(c.kind);
    tool->Style().size = c.size;
    tool->Draw(&picture_.dc());
    const CPoint a = Anchor(*tool);
    EXPECT_EQ(tool->GetPictureRect(), CRect(a.x + c.left, a.y + c.top, a.x + c.right, a.y + c.bottom)) << c.kind << "/" << c.size;
    EXPECT_EQ(picture_.At(a.x, a.y), kRed) << "the tip on the anchor " << c.kind;
    // The head's widest row or column: rows - 1 pixels each side of the anchor's line.
    const CRect inked = Inked();
    // Up and down shapes are widest across, left and right ones from top to bottom, so this
    // chooses the side to measure. With 5 rows the widest line has 4 pixels on either side of the
    // anchor's, 9 in all; with 10 rows it has 19.
    const bool vertical = c.kind == TOOL_KIND_UP_ARROW || c.kind == TOOL_KIND_DOWN_ARROW || c.kind == TOOL_KIND_UP_TRIANGLE ||
                          c.kind == TOOL_KIND_DOWN_TRIANGLE;
    if (vertical)
      EXPECT_EQ(inked.Width() + 1, 2 * c.rows - 1) << c.kind << "/" << c.size;
    else
      EXPECT_EQ(inked.Height() + 1, 2 * c.rows - 1) << c.kind << "/" << c.size;
  }
}

TEST_F(PictureToolsTest, TheNumberHangsBelowTheAnchorWithItsIndexPlusOne) {
  auto number = Make(TOOL_KIND_NUMBER);
  auto* mark = static_cast<CPictureMark*>(number.get());
  number->Draw(&picture_.dc());
  const CPoint a = Anchor(*number);
  // The bounds fit n * 5 / 4 in whole numbers for the half width, plus L * 5 / 4 for the bottom: n
  // 8 and L 7 give 10 and 10 + 8.
  EXPECT_EQ(number->GetPictureRect(), CRect(a.x - 10, a.y - 1, a.x + 10, a.y + 18));
  const COLORREF inverse = kRed ^ 0xFFFFFF;
  // A point at half height near the left edge, inside the outline and clear of the digit, so it
  // shows the fill.
  EXPECT_EQ(picture_.At(a.x - 7, a.y + 8), kRed) << "filled";
  // Outline and text share the inverse colour, so this counts both together; textPixels below
  // separates the text.
  const int normal = Count(inverse);
  EXPECT_GT(normal, 40) << "the outline and the text in the inverse colour";
  // Bold from size index 1 (same default font height, so more text pixels).
  picture_.Fill(back_);
  mark->MarkStyle().size = 1;
  number->Draw(&picture_.dc());
  // The same rule one size up: a half width of 12 and a bottom of 12 + 11.
  EXPECT_EQ(number->GetPictureRect(), CRect(a.x - 12, a.y - 1, a.x + 12, a.y + 12 + 11));
  // Drawn opaque: a second drawing leaves it.
  number->Draw(&picture_.dc());
  // At half height again, now between the outline and the text. Had the second drawing cancelled
  // the first, as with an arrow, this pixel would no longer be kRed.
  EXPECT_EQ(picture_.At(a.x - 9, a.y + 11), kRed);

  // The text is index + 1: a different index draws other pixels.
  auto textPixels = [&](int nIndex, int nSize) {
    picture_.Fill(back_);
    mark->MarkStyle().kind = nIndex;
    mark->MarkStyle().size = nSize;
    number->Draw(&picture_.dc());
    const CRect r = number->GetPictureRect();
    int n = 0;
    // The inset of 3 rows and 4 columns cuts off the outline's top, bottom and sides, which leaves
    // the text to be counted.
    for (int y = r.top + 3; y < r.bottom - 3; ++y)
      for (int x = r.left + 4; x < r.right - 4; ++x) n += picture_.At(x, y) == inverse;
    return n;
  };
  // Index 0 draws a 1 and index 7 an 8. The bold comparison after it keeps index 0 in both sizes,
  // so a difference there comes from the font weight and not from another digit.
  EXPECT_NE(textPixels(0, 0), textPixels(7, 0));
  EXPECT_GT(textPixels(0, 1), textPixels(0, 0)) << "bold";
}

TEST_F(PictureToolsTest, TheThreeFacesMouths) {
  auto face = Make(TOOL_KIND_SMILE);
  auto* mark = static_cast<CPictureMark*>(face.get());
  mark->MarkStyle().size = 2;  // n 12, L 11: hw 15, rectangle 30 x 29
  const COLORREF inverse = kRed ^ 0xFFFFFF;
  auto draw = [&](int nFace) {
    picture_.Fill(back_);
    mark->MarkStyle().kind = nFace;
    face->Draw(&picture_.dc());
    return face->GetPictureRect();
  };
  CRect r = draw(PICTURE_FACE_SMILING);
  const CPoint a = Anchor(*face);
  ASSERT_EQ(r, CRect(a.x - 15, a.y - 1, a.x + 15, a.y + 28));
  // With H = 29 and the anchor at (x, y), the eyes' columns are x - 5 and x + 5, the mouth's
  // search starts at ym = y + 14, and mid is x.
  const int H = r.Height(), xl = r.left + 10, xr = r.right - 10, ym = r.bottom - H / 2;
  const int mid = (xl + xr) / 2;
  // Searches column x downwards and gives the first row in the inverse colour, or -1. The callers
  // end at r.bottom - 3, so that the face's own outline at the bottom is not taken for the mouth.
  auto inkedBetween = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (picture_.At(x, y) == inverse) return y;
    return -1;
  };
  // Eyes on the upper third.
  auto eyeAt = [&](int x, int y) {
    // An eye may be off by one pixel in either direction, so its rounding is not pinned down.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (picture_.At(x + dx, y + dy) == inverse) return true;
    return false;
  };
  EXPECT_TRUE(eyeAt(xl, r.top + H / 3));
  EXPECT_TRUE(eyeAt(xr, r.top + H / 3));
  // Smiling: the lower half of the mouth's ellipse, near its bottom at the middle.
  const int smile = inkedBetween(mid, ym, r.bottom - 3);
  // H / 6 is 4, so the mouth's lowest part is expected at y + 22 or below; a curve bent the other
  // way would be met higher up.
  EXPECT_GE(smile, r.bottom - H / 6 - 2);
  r = draw(PICTURE_FACE_NEUTRAL);
  // A flat mouth lies exactly H / 3 = 9 rows above the bottom, at y + 19.
  EXPECT_EQ(inkedBetween(mid, ym - 2, r.bottom - 3), r.bottom - H / 3);
  r = draw(PICTURE_FACE_FROWNING);
  // The frown's height: from ym at y + 14 down to y + 24, so g is 10. Its apex may then lie no
  // lower than y + 14 + 3 + 1 = y + 18, while its ends are checked at y + 21.
  const int g = (r.bottom - H / 6) - ym;
  // An inverted V: high next to the middle, low at its ends.
  EXPECT_LE(inkedBetween(mid - 1, ym - 2, r.bottom - 3), ym + g / 3 + 1) << "the frown's apex";
  EXPECT_EQ(picture_.At(xl, r.bottom - H / 4), inverse);
  EXPECT_EQ(picture_.At(xr, r.bottom - H / 4), inverse);
}

TEST_F(PictureToolsTest, PrintingMakesMarksFiveTimesAndArrowsTwiceAsLarge) {
  picture_.dc().m_bPrinting = TRUE;
  auto number = Make(TOOL_KIND_NUMBER);
  // GetPictureRect takes no device, so the printing size it reports comes from this drawing. Draw
  // first, then ask for the bounds.
  number->Draw(&picture_.dc());
  const CPoint a = Anchor(*number);
  // n 40, L 35: hw 50, height 50 + 43.
  EXPECT_EQ(number->GetPictureRect(), CRect(a.x - 50, a.y - 1, a.x + 50, a.y + 50 + 43));
  auto arrow = Make(TOOL_KIND_UP_ARROW);
  arrow->Draw(&picture_.dc());
  // On screen the same arrow has 5 to the sides and 12 below; both double, while the top edge
  // stays one pixel above the tip.
  EXPECT_EQ(arrow->GetPictureRect(), CRect(a.x - 10, a.y - 1, a.x + 10, a.y + 24));
  picture_.dc().m_bPrinting = FALSE;
}

TEST_F(PictureToolsTest, TrackersFrameThePictureAndHitsReach3PixelsOut) {
  for (int kind : {TOOL_KIND_UP_ARROW, TOOL_KIND_NUMBER}) {
    auto tool = Make(kind);
    tool->Draw(&picture_.dc());
    const CRect r = tool->GetPictureRect();
    // On plain white the inverted frame comes out black, so its pixels can be read and counted
    // without the picture in the way.
    picture_.Fill(RGB(255, 255, 255));
    tool->DrawTracker(&picture_.dc());
    // The number's frame starts one pixel further up and left than its bounds, the arrow's right
    // on them. The pixel left of that corner must stay white.
    const int grow = kind == TOOL_KIND_NUMBER ? 1 : 0;
    // The frame from (left - grow, top - grow) to (right, bottom) inclusive, inverted.
    EXPECT_EQ(picture_.At(r.left - grow, r.top - grow), RGB(0, 0, 0)) << kind;
    EXPECT_EQ(picture_.At(r.right, r.bottom), RGB(0, 0, 0)) << kind;
    EXPECT_EQ(picture_.At(r.left - grow - 1, r.top - grow), RGB(255, 255, 255)) << kind;
    tool->DrawTracker(&picture_.dc());
    EXPECT_EQ(Count(RGB(0, 0, 0)), 0) << "the tracker drawn twice is gone";

    // The reach is measured from the bounds, not from the frame, and is inclusive at the far
    // corner too: 3 pixels out still hits, 4 misses.
    EXPECT_EQ(tool->HitTest(CPoint(r.left - 3, r.top - 3)), tool.get());
    EXPECT_EQ(tool->HitTest(CPoint(r.right + 3, r.bottom + 3)), tool.get());
    EXPECT_EQ(tool->HitTest(CPoint(r.left - 4, r.top)), nullptr);
    // Asked right after a miss: the hit part is the body all the same, as it is for a newly made
    // tool.
    EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_BODY);
  }
}

TEST_F(PictureToolsTest, AClickPlacesAPictureAndADragMovesItAlongBarsAndPrices) {
  for (int kind : {TOOL_KIND_DOWN_TRIANGLE, TOOL_KIND_SMILE}) {
    // Not through Make, because here the anchor has to come from the press itself.
    std::unique_ptr<CPicAssistTool> tool(static_cast<CPicAssistTool*>(stock_.NewToolObject(kind, pane_, 3)));
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    // 40 pixels right of the last bar the press finds no date to anchor to, so the placing is
    // refused with 0 and can be tried again.
    EXPECT_EQ(tool->BeginPlace(&picture_.dc(), X(), XOf(59) + 40, 100), 0) << "no bar under the press";
    ASSERT_EQ(tool->BeginPlace(&picture_.dc(), X(), XOf(20), 100), 1);
    // The same press goes on as a drag. No DragTo comes before EndDrag, which makes it a plain
    // click.
    ASSERT_EQ(tool->BeginDrag(&picture_.dc(), X(), XOf(20), 100), 1);
    EXPECT_EQ(tool->EndDrag(&picture_.dc()), 1) << "a click keeps the picture";
    EXPECT_EQ(tool->GetKey(), days_[20]);
    const CRect r = tool->GetPictureRect();
    EXPECT_FALSE(r.IsRectEmpty());

    ASSERT_EQ(tool->BeginDrag(&picture_.dc(), X(), XOf(20), 100), 1);
    // The face gives its drawn size as the extent to keep inside the range; the triangle gives
    // none and is held by its anchor point alone.
    EXPECT_EQ(ExtentOf::Of(tool.get()), kind == TOOL_KIND_SMILE ? CSize(r.Width(), r.Height()) : CSize(0, 0));
    tool->DragTo(&picture_.dc(), X(), XOf(20) + 1, 101);
    tool->DragTo(&picture_.dc(), X(), XOf(25), 140);
    tool->EndDrag(&picture_.dc());
    EXPECT_EQ(tool->GetKey(), days_[25]) << kind;
    // One pixel of slack for the way from y 140 to a price and back.
    EXPECT_NEAR(tool->ValueToY(tool->GetValue()), 140, 1) << kind;

    // Dragged past the last bar, the picture stops on it.
    ASSERT_EQ(tool->BeginDrag(&picture_.dc(), X(), XOf(25), 140), 1);
    tool->DragTo(&picture_.dc(), X(), XOf(25) + 1, 141);
    // 60 pixels beyond the last bar there is no date, so the key has to end on the last day and
    // not on one outside the range.
    tool->DragTo(&picture_.dc(), X(), XOf(59) + 60, 140);
    tool->EndDrag(&picture_.dc());
    EXPECT_EQ(tool->GetKey(), days_.back()) << kind;
  }
}

TEST_F(PictureToolsTest, TheColourCommandRecoloursAFace) {
  auto face = Make(TOOL_KIND_SMILE);
  auto* mark = static_cast<CPictureMark*>(face.get());
  // 0 reports that nothing changed and 1 that something did; EditProperty follows the same
  // convention below.
  EXPECT_EQ(face->SetColor(kRed, &canvas_), 0) << "the colour it has";
  EXPECT_EQ(face->SetColor(RGB(0, 160, 0), &canvas_), 1);
  EXPECT_EQ(mark->MarkStyle().color, static_cast<int32_t>(RGB(0, 160, 0)));
  EXPECT_EQ(face->Style().color, 0) << "the base style is not the face's";
  face->Draw(&picture_.dc());
  const CPoint a = Anchor(*face);
  EXPECT_EQ(picture_.At(a.x - 6, a.y + 6), RGB(0, 160, 0));
}

TEST_F(PictureToolsTest, ThePropertySheetStoresAChangedStyleOnly) {
  using charttests::ModalScript;
  auto pickSize = [](int size, int button) {
    // Captures by value, since the script is run after pickSize has returned. A size of -1 leaves
    // the list as the sheet filled it.
    return [size, button](CDialog& dialog) {
      // Casting to a reference throws if another dialog comes up, so a wrong sheet cannot pass
      // unnoticed.
      auto& sheet = dynamic_cast<CPictureAssistToolSheet&>(dialog);
      if (size >= 0) static_cast<CComboBox*>(sheet.GetStylePage().GetDlgItem(8036))->SetCurSel(size);
      ModalScript::Press(sheet, button);
    };
  };
  auto arrow = Make(TOOL_KIND_LEFT_ARROW);
  {
    ModalScript same(pickSize(-1, IDOK));
    EXPECT_EQ(arrow->EditProperty(&canvas_), 0) << "nothing changed";
  }
  {
    // The selection is really changed before Cancel, so the size of 0 checked afterwards shows
    // that the sheet works on its own copy of the style.
    ModalScript cancel(pickSize(2, IDCANCEL));
    EXPECT_EQ(arrow->EditProperty(&canvas_), 0);
  }
  EXPECT_EQ(arrow->Style().size, 0);
  {
    ModalScript larger(pickSize(2, IDOK));
    EXPECT_EQ(arrow->EditProperty(&canvas_), 1);
  }
  EXPECT_EQ(arrow->Style().size, 2);

  auto number = Make(TOOL_KIND_NUMBER);
  ModalScript third([](CDialog& dialog) {
    auto& sheet = dynamic_cast<CPictureNumberSheet&>(dialog);
    // Entry 2 of the symbol list becomes kind 2, which is drawn as a 3.
    static_cast<CComboBox*>(sheet.GetStylePage().GetDlgItem(10717))->SetCurSel(2);
    ModalScript::Press(sheet, IDOK);
  });
  EXPECT_EQ(number->EditProperty(&canvas_), 1);
  EXPECT_EQ(static_cast<CPictureMark*>(number.get())->MarkStyle().kind, 2);
}

TEST_F(PictureToolsTest, EveryPictureRoundTripsAndOldFormsLoad) {
  // The stored kinds as plain numbers, so that renumbering the constants would be noticed here.
  // 561 is left out because no picture has it.
  const int kinds[] = {553, 554, 555, 556, 557, 558, 559, 560, 562, 563};
  for (int kind : kinds) {
    auto tool = Make(kind, 30, 120);
    if (auto* mark = dynamic_cast<CPictureMark*>(tool.get())) {
      mark->MarkStyle() = {2, static_cast<int32_t>(kRed), 1};
    } else {
      tool->Style().size = 1;
    }
    const std::string bytes = Stored(*tool);
    const bool isMark = kind >= 562;
    // Two 32-bit values for arrows and triangles, three for the face and the number, in the order
    // they are stored.
    const std::string style = isMark ? Bytes<int32_t>(2) + Bytes<int32_t>(kRed) + Bytes<int32_t>(1)
                                     : Bytes<int32_t>(kRed) + Bytes<int32_t>(1);
    const std::string expected = Bytes<int32_t>(1) + Bytes<int32_t>(2) + Bytes<int64_t>(days_[30]) + Bytes(tool->GetValue()) + style;
    // Keeps the subtraction below from wrapping round when the record is too short. The comparison
    // takes the tail alone, because what stands before it is not this test's concern.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected) << kind;
    std::unique_ptr<CPicAssistTool> loaded(static_cast<CPicAssistTool*>(stock_.NewToolObject(kind, pane_, 3)));
    Load(*loaded, bytes);
    EXPECT_EQ(Stored(*loaded), bytes) << kind;

    // A drawing-tool part of version (1, 1): the key as an old date, 8 style bytes.
    const std::string head = bytes.substr(0, bytes.size() - expected.size());
    const std::string old = head + Bytes<int32_t>(1) + Bytes<int32_t>(1) + Bytes(20261217.5) + Bytes(99.5f) +
                            Bytes<int32_t>(0x123456) + Bytes<int32_t>(2);
    std::unique_ptr<CPicAssistTool> aged(static_cast<CPicAssistTool*>(stock_.NewToolObject(kind, pane_, 3)));
    Load(*aged, old);
    // The old date 20261217.5 becomes the day's digits followed by two zeros; the half day leaves
    // no trace in the key.
    EXPECT_EQ(aged->GetKey(), 2026121700);
    EXPECT_EQ(aged->GetValue(), 99.5f);
    if (auto* mark = dynamic_cast<CPictureMark*>(aged.get())) {
      // The face and the number keep their defaults.
      EXPECT_EQ(mark->MarkStyle().kind, 0) << kind;
      EXPECT_EQ(mark->MarkStyle().color, kind == TOOL_KIND_SMILE ? 0x00FFFF : 0xFFFFFF) << kind;
      EXPECT_EQ(mark->MarkStyle().size, 0) << kind;
    } else {
      EXPECT_EQ(aged->Style().color, 0x123456);
      EXPECT_EQ(aged->Style().size, 2);
    }
    // Two bytes short, the record ends in the middle of its last 32-bit value, and the load has to
    // throw instead of keeping half a number.
    EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(*loaded, bytes.substr(0, bytes.size() - 2)); }));
  }
}

// Whatever numbers the defaults file holds, each picture is made and drawn; a number's or a
// face's symbol the page does not offer is the first.
TEST_F(PictureToolsTest, DamagedDefaultsStillDrawEveryPicture) {
  const char* file = ".\\AssistToolIniDefine.ini";
  const char* const sections[] = {"PICTURE_UPARROW_SECTION",    "PICTURE_DNARROW_SECTION",   "PICTURE_LTARROW_SECTION",
                                  "PICTURE_RTARROW_SECTION",    "PICTURE_UPTRIANGLE_SECTION", "PICTURE_DNTRIANGLE_SECTION",
                                  "PICTURE_LTTRIANGLE_SECTION", "PICTURE_RTTRIANGLE_SECTION"};
  const struct {
    const char* value;
    // The number accepts 9 and turns 10 into 0; the face accepts 2 and turns 3 into 0. Negative
    // values and text give 0 for both.
    int32_t number, face;  // the symbols read
  } cases[] = {{"2", 2, 2}, {"9", 9, 0}, {"3", 3, 0}, {"10", 0, 0}, {"-1", 0, 0}, {"2147483647", 0, 0},
               {"-2147483648", 0, 0}, {"abc", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    for (const char* section : sections) ::WritePrivateProfileString(section, "picture_linesize", c.value, file);
    ::WritePrivateProfileString("Picture_Number_Section", "PIcture_Number_Size", c.value, file);
    ::WritePrivateProfileString("Picture_Number_Section", "Picture_Number_Type", c.value, file);
    ::WritePrivateProfileString("Picture_Smile_Section", "PIcture_Smile_Size", c.value, file);
    ::WritePrivateProfileString("Picture_Smile_Section", "Picture_Smile_Type", c.value, file);
    // The constructors read the defaults file, so a fresh object shows what was made of the value
    // just written.
    EXPECT_EQ(CPictureNumber(pane_).MarkStyle().kind, c.number);
    EXPECT_EQ(CPictureSmile(pane_).MarkStyle().kind, c.face);
    for (int kind = TOOL_KIND_UP_ARROW; kind <= TOOL_KIND_NUMBER; ++kind) {
      if (kind == TOOL_KIND_RIGHT_TRIANGLE + 1) continue;  // no picture of that kind
      std::unique_ptr<CPicAssistTool> tool(static_cast<CPicAssistTool*>(stock_.NewToolObject(kind, pane_, 3)));
      ASSERT_NE(tool, nullptr) << kind;
      tool->SetOwnerChart(chart_);
      tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
      tool->SetAnchor(days_[30], chart_->GetValueAtY(100));
      picture_.Fill(back_);
      tool->Draw(&picture_.dc());
      // A size of 2147483647 from the file must not reach the drawing as it is: with any of these
      // values the picture stays within 60 x 60.
      EXPECT_LE(tool->GetPictureRect().Width(), 60) << kind;
      EXPECT_LE(tool->GetPictureRect().Height(), 60) << kind;
    }
  }
  std::remove("AssistToolIniDefine.ini");
}

TEST_F(PictureToolsTest, TheSeriesMakesTheTenPicturesWithTheirNamesAndDefaults) {
  const struct {
    int kind;
    const char* name;
  } cases[] = {
      {553, "箭头(上)"},   {554, "箭头(下)"},   {555, "箭头(左)"},   {556, "箭头(右)"},   {557, "三角形(上)"},
      {558, "三角形(下)"}, {559, "三角形(左)"}, {560, "三角形(右)"}, {562, "笑脸"},       {563, "有数字的椭圆"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CPicAssistTool> tool(static_cast<CPicAssistTool*>(stock_.NewToolObject(c.kind, pane_, 3)));
    ASSERT_NE(dynamic_cast<CPicAssistTool*>(tool.get()), nullptr) << c.kind;
    EXPECT_EQ(tool->GetObjectKind(), c.kind);
    EXPECT_EQ(tool->GetName(), CString(c.name));
    EXPECT_EQ(tool->GetEditTag(), 424080);
    EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_BODY);
  }
  const char* file = ".\\AssistToolIniDefine.ini";
  ::WritePrivateProfileString("PICTURE_LTTRIANGLE_SECTION", "picture_linecolor", "255", file);
  ::WritePrivateProfileString("PICTURE_LTTRIANGLE_SECTION", "picture_linesize", "2", file);
  ::WritePrivateProfileString("Picture_Smile_Section", "Picture_Smile_Type", "2", file);
  // These three are made while the file holds the written values; the checks at the end read the
  // objects, so they can follow the clean-up.
  CPicLtTriangle triangle(pane_);
  CPictureSmile face(pane_);
  CPictureNumber number(pane_);
  // The sheet's default box writes the same keys.
  {
    // The script has to be in place before DoModal, which does not return until the script has
    // pressed OK.
    charttests::ModalScript store([](CDialog& dialog) {
      auto& sheet = dynamic_cast<CPictureNumberSheet&>(dialog);
      CWnd* page = &sheet.GetStylePage();
      static_cast<CComboBox*>(page->GetDlgItem(10717))->SetCurSel(4);
      static_cast<CComboBox*>(page->GetDlgItem(8036))->SetCurSel(1);
      static_cast<widgetlegacy::CTivColorPicker*>(page->GetDlgItem(10623))->SetCurSel(0x808080);
      charttests::ModalScript::Check(page, 8013, BST_CHECKED);
      charttests::ModalScript::Press(sheet, IDOK);
    });
    CPictureNumberSheet sheet(TOOL_KIND_NUMBER, "数字", nullptr);
    EXPECT_EQ(sheet.DoModal(), IDOK);
  }
  // Made after the sheet has stored its defaults, unlike number above, which keeps the built-in
  // white.
  CPictureNumber fromDefault(pane_);
  // A null key name makes the call delete the whole section.
  for (const char* section : {"PICTURE_LTTRIANGLE_SECTION", "Picture_Smile_Section", "Picture_Number_Section"})
    ::WritePrivateProfileString(section, nullptr, nullptr, file);
  std::remove("AssistToolIniDefine.ini");
  EXPECT_EQ(triangle.Style().color, 255);
  EXPECT_EQ(triangle.Style().size, 2);
  EXPECT_EQ(face.MarkStyle().kind, 2);
  // The file names a symbol for the face but no colour, so the colour stays the built-in yellow.
  EXPECT_EQ(face.MarkStyle().color, 0x00FFFF);
  EXPECT_EQ(number.MarkStyle().color, 0xFFFFFF);
  EXPECT_EQ(fromDefault.MarkStyle().kind, 4);
  EXPECT_EQ(fromDefault.MarkStyle().color, 0x808080);
  EXPECT_EQ(fromDefault.MarkStyle().size, 1);
}

}  // namespace picturetests
