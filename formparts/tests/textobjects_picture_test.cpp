// Writes a sheet of statics, edits and combo boxes in their looks to
// screenshots/formparts/textobjects.png for people to look at.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/testing/capture.h"
#include "textobjectstest.h"

namespace textobjects_picture_test {

using formparts::CBaseCombo;
using formparts::CBaseEdit;
using formparts::CBaseObject;
using formparts::CBaseStatic;

constexpr int kWidth = 720;
constexpr int kHeight = 420;
constexpr int kRow = 30;

class Sheet {
 public:
  explicit Sheet(textobjectstest::Canvas& canvas) : canvas_(canvas) {}

  // A caption, then the object drawn beside it.
  void Add(int x, int y, const char* caption, CBaseObject* object, CRect rect) {
    CBaseStatic label;
    label.SetTitle(caption);
    label.SetTextColor(RGB(40, 40, 40));
    label.DrawObject(&canvas_.dc, CRect(x, y, x + 120, y + 22));
    object->SetRect(rect + CPoint(x + 125, y));
    object->DrawObject(&canvas_.dc, object->GetRect());
    objects_.emplace_back(object);
  }

 private:
  textobjectstest::Canvas& canvas_;
  std::vector<std::unique_ptr<CBaseObject>> objects_;
};

CBaseStatic* Number(const char* received, BOOL sign, int zero = 0) {
  auto* s = new CBaseStatic;
  s->SetDSPKind(2);
  s->SetUseComma(TRUE);
  s->SetUseSign(sign);
  s->SetUsePSign(sign);
  s->SetUseNumColor(TRUE);
  s->SetZeroDSPKind(zero);
  s->SetHAlign(2);
  s->SetBorderStyle(1);
  s->SetFixBkgnd(TRUE);
  s->SetFaceColor(RGB(255, 255, 255));
  s->SetTitle(received);
  return s;
}

CBaseStatic* Shown(int kind, const std::function<void(CBaseStatic&)>& options, const char* received) {
  auto* s = new CBaseStatic;
  s->SetDSPKind(kind);
  options(*s);
  s->SetTitle(received);
  return s;
}

CBaseEdit* Edit(int border, BOOL readOnly) {
  auto* e = new CBaseEdit;
  e->SetBorderStyle(border);
  e->SetReadOnly(readOnly);
  return e;
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST(TextObjectsPicture, DISABLED_PictureSheetOfLooks) {
  textobjectstest::Canvas canvas(kWidth, kHeight);
  canvas.dc.FillSolidRect(0, 0, kWidth, kHeight, ::GetSysColor(COLOR_BTNFACE));
  Sheet sheet(canvas);
  const CRect field(0, 0, 110, 22);

  // Statics.
  int y = 10;
  sheet.Add(10, y, "数字 带符号", Number("1234567", TRUE), field);
  sheet.Add(10, y += kRow, "数字 负数", Number("-1234.50", TRUE), field);
  sheet.Add(10, y += kRow, "数字 无符号", Number("-1234.50", FALSE), field);
  sheet.Add(10, y += kRow, "零 显示为 -", Number("0.00", FALSE, 2), field);
  sheet.Add(10, y += kRow, "日期",
            Shown(
                4, [](CBaseStatic& s) { s.SetDateOPTKind(3); }, "20240315"),
            field);
  sheet.Add(10, y += kRow, "日期 单位词",
            Shown(
                4, [](CBaseStatic& s) { s.SetDateOPTKind(2); }, "20240315"),
            field);
  sheet.Add(10, y += kRow, "时间",
            Shown(
                8, [](CBaseStatic& s) { s.SetTimeOPTKind(1); }, "143015"),
            field);
  sheet.Add(10, y += kRow, "日期时间",
            Shown(
                16, [](CBaseStatic& s) { s.SetTimeOPTKind(1); }, "2024031514301500"),
            CRect(0, 0, 160, 22));
  sheet.Add(10, y += kRow, "代码",
            Shown(
                64,
                [](CBaseStatic& s) {
                  s.SetTransData("1;2");
                  s.SetDiplayData(CString("买;卖"));
                },
                "2"),
            field);
  const char* const marks[] = {"1", "2", "4", "5"};
  const char* const markNames[] = {"涨停", "上涨", "跌停", "下跌"};
  for (int i = 0; i < 4; ++i)
    sheet.Add(10, y += kRow, markNames[i],
              Shown(
                  32, [](CBaseStatic&) {}, marks[i]),
              CRect(0, 0, 22, 22));

  // Edits.
  y = 10;
  const char* const borders[] = {"输入 无边框", "输入 凹陷", "输入 浮雕", "输入 黑框"};
  for (int border = 0; border < 4; ++border) {
    sheet.Add(370, y, borders[border], Edit(border, FALSE), field);
    y += kRow;
  }
  sheet.Add(370, y, "输入 只读", Edit(1, TRUE), field);

  // Combo boxes: a drop-down and one whose list always shows.
  sheet.Add(370, y += kRow + 10, "下拉", new CBaseCombo, CRect(0, 0, 120, 20));
  auto* list = new CBaseCombo;
  list->SetType(0);
  sheet.Add(370, y += kRow, "列表", list, CRect(0, 0, 120, 20));
  CRect listRect = list->GetRect();
  listRect.bottom += 70;
  list->SetRect(listRect);
  list->DrawObject(&canvas.dc, list->GetRect());

  const std::string dir = "screenshots/formparts";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::SaveBitmapToPng(canvas.Bitmap(), dir + "/textobjects.png"));
}

}  // namespace textobjects_picture_test
