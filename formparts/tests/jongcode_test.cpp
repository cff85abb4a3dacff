// The symbol code input: its settings against the file, copies, and the layout of its
// design view.
#include <climits>
#include <functional>
#include <memory>

#include "formparts/drawing.h"
#include "formparts/orderinputs.h"
#include "orderinputs/designparts.h"
#include "orderinputstest.h"

namespace jongcodetest {
namespace {

using formparts::CBaseJongCode;
using orderinputstest::kPaper;
using orderinputstest::kWhite;
using screenobjecttest::Canvas;

class JongCodeTest : public screenobjecttest::ObjectTest {
 protected:
  // An object read from a CTRL element with the given Property attributes.
  std::unique_ptr<CBaseJongCode> Read(const std::string& attributes) {
    auto object = std::make_unique<CBaseJongCode>();
    object->LoadObject(Element("<CTRL><BaseProperty CTRLID=\"3\"/><property " + attributes + "/></CTRL>"));
    return object;
  }
};

// Each setting of a new object against one read from an empty Property.
TEST_F(JongCodeTest, ReadDefaultsDifferFromANewObject) {
  const std::unique_ptr<CBaseJongCode> read = Read("");
  const CBaseJongCode fresh;
  struct Row {
    const char* setting;
    std::function<long long(const CBaseJongCode&)> get;
    long long whenNew, whenRead;
  } rows[] = {
      {"item name box", &CBaseJongCode::IsItemNameWndMode, 1, 1},
      {"item name length", &CBaseJongCode::GetItemNameLength, 30, 30},
      {"symbol category", &CBaseJongCode::GetJongCategory, 1, 1},
      {"category style", &CBaseJongCode::GetCategoryStyle, 1, 1},
      {"history button", &CBaseJongCode::IsHistoryBtnMode, 0, 0},
      {"GTS mode", &CBaseJongCode::IsGtsMode, 0, 1},
      {"show exchange combo", &CBaseJongCode::IsShowExchangeCombo, 0, 0},
      {"code type", &CBaseJongCode::GetCodeType, 0, 1},
      {"nation", &CBaseJongCode::GetNation, 1, 1},
      {"exchange", &CBaseJongCode::GetExchange, 1, 0},
      {"item information box", &CBaseJongCode::IsShowItemInfo, 0, 1},
      {"item information length", &CBaseJongCode::GetItemInfoLength, 30, 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.setting);
    EXPECT_EQ(row.get(fresh), row.whenNew);
    EXPECT_EQ(row.get(*read), row.whenRead);
  }
  EXPECT_FALSE(const_cast<CBaseJongCode&>(fresh).IsTabStop());
  EXPECT_EQ(const_cast<CBaseJongCode&>(fresh).ResizeKind(), 1u);
}

TEST_F(JongCodeTest, TheExchangeComboShowsOnlyInGtsMode) {
  CBaseJongCode object;
  object.SetShowExchangeCombo(TRUE);
  EXPECT_FALSE(object.IsShowExchangeCombo());
  object.SetGtsMode(TRUE);
  EXPECT_TRUE(object.IsShowExchangeCombo());

  // A copy takes the flag as the source shows it; the file keeps the raw flag.
  object.SetGtsMode(FALSE);
  CBaseJongCode copy;
  copy.Copy(&object);
  EXPECT_FALSE(copy.IsGtsMode());
  copy.SetGtsMode(TRUE);
  EXPECT_FALSE(copy.IsShowExchangeCombo());
  EXPECT_EQ(orderinputstest::Attribute(Saved(object), "Property", "ShowExchange"), "1");
}

TEST_F(JongCodeTest, SavedSettingsReadBackAndCopy) {
  CBaseJongCode object;
  object.SetRect(CRect(5, 6, 305, 26));
  object.SetCtrlID(41);
  object.SetItemNameWndMode(FALSE);
  object.SetItemNameLength(80);
  object.SetJongCategory(4000000000u);
  object.SetCategoryStyle(7);
  object.SetHistoryBtnMode(2);
  object.SetGtsMode(TRUE);
  object.SetShowExchangeCombo(TRUE);
  object.SetCodeType(-3);
  object.SetNation(82);
  object.SetExchange(5);
  object.SetShowItemInfo(TRUE);
  object.SetItemInfoLength(44);

  const IXMLDOMElementPtr control = Saved(object);
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(control->getAttribute("Type")))), "JongCode");
  IXMLDOMElementPtr property = formparts::FindChildElement(control, "Property");
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(property->Getxml())),
            "<Property ItemName=\"0\" ItemNameLength=\"80\" TabStyle=\"4000000000\" CategoryStyle=\"7\" "
            "HistoryBtnMode=\"2\" GtsMode=\"1\" ShowExchange=\"1\" GetCodeSelect=\"-3\" NationCode=\"82\" "
            "ExchangeCode=\"5\" ItemInfo=\"1\" ItemInfoLength=\"44\"/>");

  const auto same = [&](CBaseJongCode& o) {
    EXPECT_EQ(o.GetRect(), CRect(5, 6, 305, 26));
    EXPECT_EQ(o.GetCtrlID(), 41);
    EXPECT_FALSE(o.IsItemNameWndMode());
    EXPECT_EQ(o.GetItemNameLength(), 80);
    EXPECT_EQ(o.GetJongCategory(), 4000000000u);
    EXPECT_EQ(o.GetCategoryStyle(), 7u);
    EXPECT_EQ(o.IsHistoryBtnMode(), 2);
    EXPECT_TRUE(o.IsGtsMode());
    EXPECT_TRUE(o.IsShowExchangeCombo());
    EXPECT_EQ(o.GetCodeType(), -3);
    EXPECT_EQ(o.GetNation(), 82);
    EXPECT_EQ(o.GetExchange(), 5);
    EXPECT_TRUE(o.IsShowItemInfo());
    EXPECT_EQ(o.GetItemInfoLength(), 44);
  };
  {
    SCOPED_TRACE("read");
    CBaseJongCode read;
    read.LoadObject(control);
    same(read);
  }
  {
    SCOPED_TRACE("copied");
    CBaseJongCode copy;
    copy.Copy(&object);
    same(copy);
  }
  {
    SCOPED_TRACE("cloned");
    std::unique_ptr<formparts::CBaseObject> clone(object.Clone());
    auto* typed = dynamic_cast<CBaseJongCode*>(clone.get());
    ASSERT_NE(typed, nullptr);
    same(*typed);
  }
}

TEST_F(JongCodeTest, AnUnconvertibleSettingEndsTheReading) {
  for (const char* attributes : {"ItemNameLength=\"wide\"", "TabStyle=\"-1\"", "GtsMode=\"\""}) {
    SCOPED_TRACE(attributes);
    EXPECT_THROW(Read(attributes), _com_error);
  }
}

// The parts of the design view, left to right, by the columns where they begin and end on
// row 10 of a 20 pixel high rectangle at x = 0. A white box begins with the button shadow
// edge; a name or information box is framed in window text.
TEST_F(JongCodeTest, DesignViewLayout) {
  const COLORREF box = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
  struct Column {
    int x;
    COLORREF colour;
  };
  struct Case {
    const char* name;
    int width;
    std::function<void(CBaseJongCode&)> set;
    std::vector<Column> columns;
  } cases[] = {
      // Room 300 - 30 = 270 kept for the name box; edit 0..248 with its mark at 233, the
      // search image 248..268, the name box 269..300.
      {"a new object: edit, search button, name box",
       300,
       [](CBaseJongCode&) {},
       {{0, box},
        {1, ::GetSysColor(COLOR_3DDKSHADOW)},
        {10, kWhite},
        {247, kWhite},
        {233, RGB(0, 0, 0)},
        {248, kPaper},
        {268, kPaper},
        {269, frame},
        {270, kWhite},
        {299, frame}}},
      // With GTS mode the combo would end at 94 and the edit begin at 95.
      {"the exchange combo needs the flag and GTS mode",
       300,
       [](CBaseJongCode& o) { o.SetShowExchangeCombo(TRUE); },
       {{0, box}, {94, kWhite}, {95, kWhite}}},
      // Room 400 - 40 - 50 = 310: combo 0..108, edit 109..277, history button 277..288,
      // search 289..309, name box 310..360, information box 361..400.
      {"every part",
       400,
       [](CBaseJongCode& o) {
         o.SetGtsMode(TRUE);
         o.SetShowExchangeCombo(TRUE);
         o.SetHistoryBtnMode(1);
         o.SetShowItemInfo(TRUE);
         o.SetItemNameLength(50);
         o.SetItemInfoLength(40);
       },
       {{0, box},
        {107, kWhite},
        {108, kPaper},
        {109, box},
        {276, kWhite},
        {280, frame},
        {289, kPaper},
        {309, kPaper},
        {310, frame},
        {359, frame},
        {360, kPaper},
        {361, frame},
        {399, frame}}},
      // Mode 2 draws the history button (248..259) but keeps no room for it: the edit is as
      // wide as without it, and the search image (260..280) and the name box (281..300)
      // come after.
      {"history button mode 2",
       300,
       [](CBaseJongCode& o) { o.SetHistoryBtnMode(2); },
       {{247, kWhite}, {250, frame}, {260, kPaper}, {280, kPaper}, {281, frame}, {299, frame}}},
      // Without the name box nothing is kept at the right: the search image ends at 300.
      {"no name box",
       300,
       [](CBaseJongCode& o) { o.SetItemNameWndMode(FALSE); },
       {{277, kWhite}, {278, kPaper}, {299, kPaper}}},
      // Mode 2 keeps room for the name box without drawing it; the information box starts
      // at the search image's end.
      {"name box mode 2 with the information box",
       300,
       [](CBaseJongCode& o) {
         o.SetItemNameWndMode(2);
         o.SetShowItemInfo(TRUE);
       },
       {{217, kWhite}, {218, kPaper}, {238, kPaper}, {239, frame}, {269, frame}, {270, kPaper}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseJongCode object;
    c.set(object);
    Canvas canvas(c.width + 10, 20);
    object.DrawObject(&canvas.dc, CRect(0, 0, c.width, 20));
    for (const Column& column : c.columns) EXPECT_EQ(canvas.At(column.x, 10), column.colour) << "column " << column.x;
    EXPECT_EQ(canvas.At(c.width, 10), kPaper);
  }
}

// Lengths and rectangles from a damaged file draw without overflowing the arithmetic.
TEST_F(JongCodeTest, ExtremeSizesDrawClipped) {
  CBaseJongCode object;
  object.SetGtsMode(TRUE);
  object.SetShowExchangeCombo(TRUE);
  object.SetHistoryBtnMode(1);
  object.SetShowItemInfo(TRUE);
  object.SetItemNameLength(INT_MIN);
  object.SetItemInfoLength(INT_MIN);
  Canvas canvas(40, 20);
  object.DrawObject(&canvas.dc, CRect(INT_MIN, 0, INT_MAX, 20));
  object.SetItemNameLength(INT_MAX);
  object.SetItemInfoLength(INT_MAX);
  object.DrawObject(&canvas.dc, CRect(0, INT_MIN, 30, INT_MAX));
  EXPECT_NE(canvas.At(5, 10), kPaper);
}

// The test program's own folder has no image strip: the search button's place stays empty
// (checked above); the program folder's strip gives its second image.
TEST_F(JongCodeTest, SearchButtonComesFromTheProgramFoldersStrip) {
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof(folder), folder);
  HBITMAP strip = static_cast<HBITMAP>(::LoadImage(nullptr, CString(folder) + formparts::designparts::kSearchStrip,
                                                   IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(strip, nullptr) << "the program folder delivers Image/SysChartBtn03.bmp";
  Canvas canvas(30, 30);
  formparts::designparts::DrawSearchImage(&canvas.dc, CPoint(5, 4), folder);
  Canvas second(20, 20);
  {
    CDC source;
    source.CreateCompatibleDC(nullptr);
    const HGDIOBJ old = ::SelectObject(source, strip);
    second.dc.BitBlt(0, 0, 20, 20, &source, 20, 0, SRCCOPY);
    ::SelectObject(source, old);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(canvas.At(5 + x, 4 + y), second.At(x, y)) << x << ", " << y;
  EXPECT_EQ(canvas.At(25, 10), kPaper);
  EXPECT_EQ(canvas.At(10, 24), kPaper);
  ::DeleteObject(strip);

  Canvas none(30, 30);
  formparts::designparts::DrawSearchImage(&none.dc, CPoint(5, 4), CString(folder) + "/missing");
  EXPECT_TRUE(orderinputstest::Blank(none, 0, 0, CSize(30, 30)));
}

}  // namespace
}  // namespace jongcodetest
