// The order inputs in a form: made by the form's table of kinds and read back from its file
// as saved; and a sheet of their design views for people to look at.
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>

#include "formparts/orderinputs.h"
#include "orderinputs/designparts.h"
#include "orderinputstest.h"
#include "platform/testing/capture.h"

namespace orderinputsformtest {
namespace {

using namespace formparts;
using orderinputstest::CKindForm;
using screenobjecttest::Canvas;

class OrderInputsFormTest : public screenobjecttest::ObjectTest {};

TEST_F(OrderInputsFormTest, TheFormMakesEachKindAndReadsItBack) {
  CKindForm form;
  form.SetRect(CRect(0, 0, 400, 300));
  auto* code = new CBaseJongCode;
  code->SetCtrlID(1);
  code->SetItemInfoLength(55);
  auto* price = new CBaseOrderPrice;
  price->SetCtrlID(2);
  price->SetJongCodeCtrlID(1);
  price->SetSPREQDataIndex(4);
  auto* count = new CBaseOrderCount;
  count->SetCtrlID(3);
  count->SetBtnWidth(90);
  auto* type = new CBaseHokaType;
  type->SetCtrlID(4);
  type->SetRect(CRect(5, 5, 105, 29));
  type->SetComboRect(CRect(0, 0, 0, 80));
  for (CBaseObject* o : std::initializer_list<CBaseObject*>{code, price, count, type}) form.AddBaseObject(o);
  const std::string path = Path("orders.qsf");
  form.SaveForm(path.c_str());

  CKindForm read;
  read.LoadForm(path.c_str());
  ASSERT_EQ(read.Count(), 4) << static_cast<const char*>(read.GetLoadError());
  auto* readCode = dynamic_cast<CBaseJongCode*>(read.GetBaseObject(0));
  auto* readPrice = dynamic_cast<CBaseOrderPrice*>(read.GetBaseObject(1));
  auto* readCount = dynamic_cast<CBaseOrderCount*>(read.GetBaseObject(2));
  auto* readType = dynamic_cast<CBaseHokaType*>(read.GetBaseObject(3));
  ASSERT_TRUE(readCode && readPrice && readCount && readType);
  EXPECT_EQ(readCode->GetTypeName(), "JongCode");
  EXPECT_EQ(readCode->GetItemInfoLength(), 55);
  EXPECT_EQ(readPrice->GetJongCodeCtrlID(), 1);
  EXPECT_EQ(readPrice->GetSPREQDataIndex(), 4);
  EXPECT_EQ(readCount->GetBtnWidth(), 90);
  EXPECT_EQ(readType->GetTypeName(), "HokaType");
  EXPECT_EQ(readType->GetComboRect(), CRect(5, 5, 105, 85));
}

// Rectangles from a damaged file, at the ends of the int range, draw without overflow.
TEST_F(OrderInputsFormTest, ExtremeRectsDraw) {
  const CRect rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                         {INT_MIN, INT_MIN, INT_MIN + 30, INT_MIN + 30},
                         {INT_MAX - 30, INT_MAX - 30, INT_MAX, INT_MAX},
                         {INT_MAX, INT_MAX, INT_MIN, INT_MIN}};
  const std::function<CBaseObject*()> makers[] = {[] { return new CBaseOrderPrice; },
                                                  [] {
                                                    auto* o = new CBaseOrderPrice;
                                                    o->SetControlMode(2);
                                                    return o;
                                                  },
                                                  [] { return new CBaseOrderCount; },
                                                  [] {
                                                    auto* o = new CBaseHokaType;
                                                    o->SetComboMode(TRUE);
                                                    return o;
                                                  },
                                                  [] {
                                                    auto* o = new CBaseJongCode;
                                                    o->SetHistoryBtnMode(1);
                                                    o->SetGtsMode(TRUE);
                                                    o->SetShowExchangeCombo(TRUE);
                                                    return o;
                                                  }};
  Canvas canvas(40, 40);
  for (const auto& make : makers) {
    std::unique_ptr<CBaseObject> object(make());
    for (const CRect& rect : rects) object->DrawObject(&canvas.dc, rect);
  }
  EXPECT_EQ(canvas.At(20, 20), orderinputstest::kWhite);  // the first rect's boxes cover the canvas
}

// screenshots/formparts/orderinputs.png in the test's folder: each design view on the
// terminal's pictures. The test program's own folder has no image strip, so the program
// folder's search button is put where the symbol code inputs leave its place.
TEST_F(OrderInputsFormTest, SheetOfDesignViews) {
  ASSERT_TRUE(orderinputstest::UseTerminalResources());
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof(folder), folder);
  struct Row {
    const char* label;
    std::function<CBaseObject*()> make;
    CRect rect;
    int searchX;  // where a symbol code input leaves the search button's place, or -1
  } rows[] = {
      {"symbol code, new", [] { return new CBaseJongCode; }, {0, 0, 300, 20}, 248},
      {"symbol code, every part",
       [] {
         auto* o = new CBaseJongCode;
         o->SetGtsMode(TRUE);
         o->SetShowExchangeCombo(TRUE);
         o->SetHistoryBtnMode(1);
         o->SetShowItemInfo(TRUE);
         o->SetItemNameLength(50);
         o->SetItemInfoLength(40);
         return o;
       },
       {0, 0, 400, 20},
       289},
      {"order price, edit", [] { return new CBaseOrderPrice; }, {0, 0, 140, 20}, -1},
      {"order price, list",
       [] {
         auto* o = new CBaseOrderPrice;
         o->SetControlMode(2);
         return o;
       },
       {0, 0, 140, 20},
       -1},
      {"order price, 76 wide", [] { return new CBaseOrderPrice; }, {0, 0, 76, 20}, -1},
      {"order count", [] { return new CBaseOrderCount; }, {0, 0, 140, 20}, -1},
      {"price type", [] { return new CBaseHokaType; }, {0, 0, 140, 24}, -1},
  };
  const int left = 160, pitch = 34;
  Canvas sheet(left + 420, 12 + pitch * static_cast<int>(std::size(rows)));
  sheet.dc.FillSolidRect(0, 0, left + 420, 12 + pitch * static_cast<int>(std::size(rows)),
                         ::GetSysColor(COLOR_BTNFACE));
  sheet.dc.SetBkMode(TRANSPARENT);
  sheet.dc.SelectStockObject(DEFAULT_GUI_FONT);
  int y = 10;
  for (const Row& row : rows) {
    std::unique_ptr<CBaseObject> object(row.make());
    sheet.dc.SelectStockObject(DEFAULT_GUI_FONT);
    sheet.dc.TextOut(8, y + 4, row.label);
    CRect rect = row.rect;
    rect.OffsetRect(left, y);
    object->DrawObject(&sheet.dc, rect);
    if (row.searchX >= 0) designparts::DrawSearchImage(&sheet.dc, CPoint(left + row.searchX, y), folder);
    y += pitch;
  }
  std::filesystem::create_directories("screenshots/formparts");
  EXPECT_TRUE(platform::test::SaveBitmapToPng(sheet.Bitmap(), "screenshots/formparts/orderinputs.png"));
}

}  // namespace
}  // namespace orderinputsformtest
