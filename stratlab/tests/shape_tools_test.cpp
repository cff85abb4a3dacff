// The rectangle and the ellipse: hit parts and their tolerance, reshaping by a corner, a
// click that places nothing, XOR drawing and drag images, colour and property changes, and
// the chart-form record in its newest and older forms.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modal_script.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "platform/testing/display.h"
#include "series_fixture.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/shapes/ellipse.h"
#include "stratlab/tools/shapes/rectangle.h"
#include "stratlab/tools/shapes/shape_sheets.h"
#include "platform/testing/raises.h"

namespace {

using namespace seriestests;

// Builds rectangles and ellipses over a chart of thirty bars and checks them by pixel position, by
// picture and by stored bytes. Corners are kept as a date key and a price, so the tests go from
// pixels to values when they make a shape and back again when they check it. Pictures are compared
// as strings, which suits XOR drawing because a second pass must restore the first string exactly.
// The stored record is compared byte for byte and also rebuilt by hand in an older form.
constexpr COLORREF kTeal = RGB(0, 160, 160);

std::string Stored(CCornerShape& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    // Closing the archive flushes its buffer into the file; before that the length read below
    // could be too short.
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  // Writing left the file position at the end, so it has to go back before the bytes are read.
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// The bytes are taken by value because the memory file works directly on a writable buffer, which
// must outlive the archive.
void Load(CCornerShape& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// Gives the value's memory as it lies, in the machine's byte order, so T must be a plain type of
// exactly the stored width. The callers name int32_t or int64_t where the width matters.
template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class ShapeToolsTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 400);
    pane_->SetLayoutRects(CRect(0, 0, 300, 400), CRect(), CRect());
    days_ = Days(30);
    std::vector<BarShape> shapes;
    // Bars rise by one from day to day with wide ranges, so candles lie under the shapes when the
    // XOR test draws the chart.
    for (int i = 0; i < 30; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    // The range must exist before Make asks the chart for the price at a pixel row.
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  void TearDown() override {
    if (keys_.GetSafeHwnd()) {
      // SHIFT is released while the window that receives the key still exists, so that it does not
      // stay down for the next test.
      Shift(false);
      keys_.DestroyWindow();
    }
    // The chart and the series are detached from each other and from the pane before the base
    // class takes its own parts down.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  // Neighbouring bars are 8 pixels apart, which the drag test uses to turn pixels into days.
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // A shape with corners (bar1, row y1) and (bar2, row y2), teal, filled as given.
  template <class Shape>
  std::unique_ptr<Shape> Make(int bar1, int y1, int bar2, int y2, int bFill = 1, int nWeight = 0) {
    auto tool = std::make_unique<Shape>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    // Rows become prices here because the shape stores prices; ValueToY leads back to the row.
    tool->SetCorners(days_[bar1], chart_->GetValueAtY(y1), days_[bar2], chart_->GetValueAtY(y2));
    tool->Style() = SHAPE_STYLE{PS_SOLID, static_cast<int32_t>(kTeal), nWeight, bFill};
    return tool;
  }
  // SHIFT goes down or up, as typed into a window of this thread.
  void Shift(bool bDown) {
    // The window is made at the first use only, and it needs the focus to receive the injected
    // key.
    if (!keys_.GetSafeHwnd()) keys_.CreateEx(0, AfxRegisterWndClass(0), "keys", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
    keys_.SetFocus();
    platform::test::InjectKey(VK_SHIFT, bDown);
    // GetKeyState follows the messages this thread has taken from its queue, so the key counts as
    // down only after pumping.
    platform::test::PumpMessages();
  }
  // Background pixels become dots, so two pictures can be compared as plain strings.
  std::string Art() { return picture_.Art({{canvas_.GetBackGroundColor(), '.'}}); }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{300, 400};
  CWnd keys_;
};

TEST_F(ShapeToolsTest, HitPartsLieAtCornersSideMiddlesAndOutlinesNotInside) {
  auto rect = Make<CRectangle>(5, 100, 15, 300);
  auto ellipse = Make<CEllipse>(5, 100, 15, 300);
  const int x1 = XOf(5), x2 = XOf(15), mx = (x1 + x2) / 2;
  // The expected hits rest on rows 100 and 300 surviving the way to a price and back without a
  // rounding step.
  ASSERT_EQ(rect->ValueToY(rect->GetValue1()), 100);
  ASSERT_EQ(rect->ValueToY(rect->GetValue2()), 300);
  // Parts 6 to 9 are the rectangle's corners in the order top left, top right, bottom left, bottom
  // right. Parts 2 to 5 are the ellipse's top, bottom, left and right, and part 1 is the outline
  // elsewhere.
  const struct {
    CCornerShape* tool;
    int x, y, part;  // part 0: no hit
  } cases[] = {
      {rect.get(), x2, 100, 7}, {rect.get(), x1 + 1, 101, 6}, {rect.get(), x1, 300, 8}, {rect.get(), x2 - 2, 298, 9},
      {rect.get(), mx, 100, 1}, {rect.get(), x1, 200, 1},     {rect.get(), x2 + 2, 200, 1},
      {rect.get(), mx, 200, 0},  // inside
      {rect.get(), x2 + 8, 200, 0},
      {ellipse.get(), mx, 100, 2}, {ellipse.get(), x1, 200, 4}, {ellipse.get(), mx, 300, 3}, {ellipse.get(), x2, 200, 5},
      {ellipse.get(), mx, 200, 0},  // the middle
      {ellipse.get(), x1, 100, 0},  // the box's corner is off the outline
  };
  for (const auto& c : cases) {
    // Clearing the part first keeps a value from the previous case from passing as a new hit.
    c.tool->SetHitPart(0);
    CDrawObject* hit = c.tool->HitTest(CPoint(c.x, c.y));
    EXPECT_EQ(hit != nullptr, c.part != 0) << c.x << "," << c.y;
    if (hit) EXPECT_EQ(c.tool->GetHitPart(), c.part) << c.x << "," << c.y;
  }
  // On the ellipse's outline away from the handles.
  const int quarterY = 200 - static_cast<int>(100 * 0.7071);
  const int quarterX = mx + static_cast<int>((x2 - x1) / 2 * 0.7071);
  ASSERT_NE(ellipse->HitTest(CPoint(quarterX, quarterY)), nullptr);
  EXPECT_EQ(ellipse->GetHitPart(), 1);

  // The tolerance is the weight index, at least 3: 4 pixels off a corner diagonally.
  for (int weight : {0, 5}) {
    auto tool = Make<CRectangle>(5, 100, 15, 300, 1, weight);
    EXPECT_EQ(tool->HitTolerance(), weight == 5 ? 5 : 3);
    // Three pixels off in both directions is a distance of about 4.2, which is beyond a tolerance
    // of 3 and within 5. Measured on one axis alone it would hit in both cases.
    CDrawObject* hit = tool->HitTest(CPoint(x2 + 3, 97));
    EXPECT_EQ(hit != nullptr, weight == 5) << weight;
    if (hit) EXPECT_EQ(tool->GetHitPart(), 7);
  }
  // A corner whose key is outside the range: neither hit nor drawn.
  rect->SetDateRange(days_[6], days_.back(), days_.front(), days_.back());
  EXPECT_EQ(rect->HitTest(CPoint(x2, 100)), nullptr);
  rect->Draw(&picture_.dc());
  EXPECT_TRUE(picture_.Painted(canvas_.GetBackGroundColor()).IsRectEmpty());
}

TEST_F(ShapeToolsTest, TopRightAndBottomLeftCornersMoveOneXAndTheOtherY) {
  const struct {
    int part;
    int x, y;  // where the corner is grabbed
    int x1Bars, dy1, x2Bars, dy2;
  } cases[] = {
      {7, 15, 100, 0, 40, 2, 0},  // x2 and y1
      {8, 5, 300, 2, 0, 0, 40},   // x1 and y2
      {9, 15, 300, 0, 0, 2, 40},
  };
  for (bool shift : {false, true}) {
    Shift(shift);
    // Confirms that the injected key has arrived; otherwise the SHIFT round would only repeat the
    // plain one.
    ASSERT_EQ(::GetKeyState(VK_SHIFT) < 0, shift);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.part);
      auto tool = Make<CRectangle>(5, 100, 15, 300);
      tool->SetHitPart(c.part);
      const int x = XOf(c.x);
      ASSERT_EQ(tool->BeginDrag(nullptr, X(), x, c.y), 1);
      // With SHIFT a corner drag would snap its line to the other corner; 7 and 8 do not snap.
      if (shift && c.part == 9) continue;
      tool->DragTo(nullptr, X(), x + 8, c.y + 20);
      // Drag positions are absolute and do not add up: the end is 16 pixels and 40 rows from the
      // start, which is 2 bars and not 3.
      tool->DragTo(nullptr, X(), x + 16, c.y + 40);
      ASSERT_EQ(tool->EndDrag(nullptr), 1);
      // For part 7 this means that key 1 stays on day 5 and key 2 moves to day 17, while the top
      // row goes to 140 and the bottom row stays at 300.
      EXPECT_EQ(tool->GetKey1(), days_[5 + c.x1Bars]);
      EXPECT_EQ(tool->GetKey2(), days_[15 + c.x2Bars]);
      EXPECT_EQ(tool->ValueToY(tool->GetValue1()), 100 + c.dy1);
      EXPECT_EQ(tool->ValueToY(tool->GetValue2()), 300 + c.dy2);
    }
  }
}

TEST_F(ShapeToolsTest, AClickWithoutADragPlacesNothing) {
  for (int kind : {551, 552}) {
    std::unique_ptr<CCornerShape> tool;
    if (kind == 551)
      tool = std::make_unique<CRectangle>(pane_);
    else
      tool = std::make_unique<CEllipse>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    // A new shape starts with its bottom right corner as the grabbed part, so the drag that
    // follows placing pulls the second corner.
    EXPECT_EQ(tool->GetHitPart(), 9);
    ASSERT_EQ(tool->BeginPlace(nullptr, X(), XOf(8), 150), 1);
    EXPECT_EQ(tool->GetKey1(), days_[8]);
    EXPECT_EQ(tool->GetKey2(), days_[8]);
    ASSERT_EQ(tool->BeginDrag(nullptr, X(), XOf(8), 150), 1);
    // Both corners still share one day and one row, and the result 0 reports a shape without
    // extent.
    EXPECT_EQ(tool->EndDrag(nullptr), 0) << kind << ": the canvas deletes it";
  }
  // The series' factory makes the two shapes for their kinds.
  for (int kind : {551, 552}) {
    // The caller owns the object that the factory returns.
    std::unique_ptr<CDrawObject> made(stock_.NewToolObject(kind, pane_, 0));
    EXPECT_NE(dynamic_cast<CCornerShape*>(made.get()), nullptr) << kind;
    EXPECT_EQ(made->GetName(), kind == 551 ? CString("四角形") : CString("椭圆"));
  }
}

TEST_F(ShapeToolsTest, XorDrawingTwiceLeavesThePictureAsItWas) {
  // Over the plain background both passes leave the shape's colour, inside too when filled.
  for (int fill : {1, 0}) {
    picture_.Fill(canvas_.GetBackGroundColor());
    auto rect = Make<CRectangle>(5, 100, 15, 300, fill);
    rect->Draw(&picture_.dc());
    EXPECT_EQ(picture_.At(XOf(5), 200), kTeal) << "the left side";
    EXPECT_EQ(picture_.At(XOf(10), 200), fill ? kTeal : canvas_.GetBackGroundColor());
  }
  // Candles under the shapes.
  picture_.Fill(canvas_.GetBackGroundColor());
  chart_->Draw(&picture_.dc());
  // This picture is the reference for the checks below, which hold only if each pair of drawings
  // leaves nothing behind.
  const std::string chart = Art();
  for (int fill : {1, 0}) {
    auto rect = Make<CRectangle>(5, 100, 15, 300, fill);
    auto ellipse = Make<CEllipse>(12, 150, 25, 350, fill);
    rect->Draw(&picture_.dc());
    EXPECT_NE(Art(), chart);
    // XOR cancels only when the second pass touches the same pixels with the same colour, so
    // outline and fill must not depend on what is already painted.
    rect->Draw(&picture_.dc());
    EXPECT_EQ(Art(), chart) << fill;
    ellipse->Draw(&picture_.dc());
    ellipse->Draw(&picture_.dc());
    EXPECT_EQ(Art(), chart) << fill;
  }
  // The drag images, of the body and of a corner.
  for (int part : {1, 9}) {
    auto rect = Make<CRectangle>(5, 100, 15, 300);
    rect->SetHitPart(part);
    // No DragTo follows, so the image is drawn at the starting place. That the picture equals the
    // chart after two images also shows that BeginDrag left no paint of its own.
    rect->BeginDrag(&picture_.dc(), X(), XOf(5), 200);
    rect->DrawDragImage(&picture_.dc());
    EXPECT_NE(Art(), chart) << part;
    rect->DrawDragImage(&picture_.dc());
    EXPECT_EQ(Art(), chart) << part;
    rect->EndDrag(nullptr);
  }
}

TEST_F(ShapeToolsTest, ColourAndPropertyChangesRedrawOnce) {
  auto rect = Make<CRectangle>(5, 100, 15, 300);
  // Setting the colour it already has reports 0, meaning nothing changed; a different colour
  // reports 1.
  EXPECT_EQ(rect->SetColor(kTeal, &canvas_), 0);
  EXPECT_EQ(rect->SetColor(RGB(200, 0, 0), &canvas_), 1);
  EXPECT_EQ(rect->Style().lineColor, static_cast<int32_t>(RGB(200, 0, 0)));

  {
    // The block ends this script before the next one is made, so only one of them answers a sheet.
    charttests::ModalScript cancel([](CDialog& sheet) { charttests::ModalScript::Press(sheet, IDCANCEL); });
    EXPECT_EQ(rect->EditProperty(&canvas_), 0);
  }
  const SHAPE_STYLE edited{PS_DASH, static_cast<int32_t>(RGB(1, 2, 3)), 2, 0};
  charttests::ModalScript ok([](CDialog& dialog) {
    auto& sheet = dynamic_cast<CRectangleSheet&>(dialog);
    CWnd* page = &sheet.GetStylePage();
    // The list position is the stored value itself: PS_DASH as the line style and 2 as the weight
    // index. The cleared check box becomes a fill of 0.
    static_cast<CComboBox*>(page->GetDlgItem(8035))->SetCurSel(PS_DASH);
    static_cast<CComboBox*>(page->GetDlgItem(8037))->SetCurSel(2);
    static_cast<widgetlegacy::CTivColorPicker*>(page->GetDlgItem(10623))->SetCurSel(RGB(1, 2, 3));
    charttests::ModalScript::Check(page, 8014, BST_UNCHECKED);
    charttests::ModalScript::Press(sheet, IDOK);
  });
  EXPECT_EQ(rect->EditProperty(&canvas_), 1);
  EXPECT_EQ(ok.Runs(), 1);
  EXPECT_EQ(std::memcmp(&rect->Style(), &edited, sizeof edited), 0);
}

TEST_F(ShapeToolsTest, TheRecordRoundTripsAndTheOldDateFormLoads) {
  auto rect = Make<CRectangle>(5, 100, 15, 300);
  rect->SetObjectNumber(9);
  const std::string bytes = Stored(*rect);
  // The expected tail holds the version pair, the two keys, the second value ahead of the first,
  // and the style. What comes before it is kept as head and used again for the older record.
  const std::string expected = Bytes<int32_t>(1) + Bytes<int32_t>(2) + Bytes<int64_t>(days_[5]) + Bytes<int64_t>(days_[15]) +
                               Bytes(rect->GetValue2()) + Bytes(rect->GetValue1()) + Bytes(rect->Style());
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
  const std::string head = bytes.substr(0, bytes.size() - expected.size());
  // A rectangle's record is loaded into an ellipse on purpose: both shapes share one layout, and
  // storing it again must give the same bytes.
  CEllipse loaded;
  Load(loaded, bytes);
  EXPECT_EQ(loaded.GetObjectNumber(), 9);
  EXPECT_EQ(loaded.GetDrawVersionMinor(), 2);
  EXPECT_EQ(Stored(loaded), bytes);

  // Version (1, 1): the corners as doubles in the old date form.
  const SHAPE_STYLE style{PS_DOT, static_cast<int32_t>(RGB(9, 8, 7)), 1, 0};
  // The old dates are doubles whose fraction is dropped and not rounded: 20261217.75 becomes
  // 2026121700, the day followed by two zeros. The values again come second before first.
  std::string old = head + Bytes<int32_t>(1) + Bytes<int32_t>(1) + Bytes(20261217.75) + Bytes(20261218.25) +
                    Bytes(120.5f) + Bytes(99.25f) + Bytes(style);
  CRectangle older;
  Load(older, old);
  EXPECT_EQ(older.GetKey1(), 2026121700);
  EXPECT_EQ(older.GetKey2(), 2026121800);
  EXPECT_EQ(older.GetValue2(), 120.5f);
  EXPECT_EQ(older.GetValue1(), 99.25f);
  EXPECT_EQ(std::memcmp(&older.Style(), &style, sizeof style), 0);

  // A short record is an error and leaves the shape as it was.
  CRectangle cut;
  cut.SetCorners(1, 2, 3, 4);
  // The missing 6 bytes are at the end, after both keys. Key 1 must still be 1, so what was read
  // is taken over only once the record is complete.
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(cut, bytes.substr(0, bytes.size() - 6)); }));
  EXPECT_EQ(cut.GetKey1(), 1);
}

}  // namespace
