// The combo box: its edit box and list rectangles in the design view, its element of the
// form file, its look, copying and cloning.
#include <climits>
#include <functional>

#include "textobjectstest.h"

namespace combo_test {

using formparts::CBaseCombo;
using textobjectstest::Canvas;

// What GetDnBtnRect gives while the combo knows no down button: before its first drawing, when it
// is too narrow, for type 0 and in a fresh clone. No point of the edit boxes used here lies in it,
// so a hit cannot open the list.
const CRect kNone(-1, -1, -1, -1);

// Draws the combo into its rect, as the form does, so that it knows its down button.
void Draw(CBaseCombo& combo) {
  // The pixels are thrown away. Only the rectangles that drawing leaves in the combo matter.
  Canvas canvas(400, 400);
  combo.DrawObject(&canvas.dc, combo.GetRect());
}

TEST(ComboTest, ANewComboIsAClosedDropDownTwentyPixelsTall) {
  CBaseCombo combo;
  EXPECT_EQ(combo.GetType(), 1);
  EXPECT_EQ(combo.GetDataSource(), 1);
  EXPECT_EQ(combo.GetServiceCode(), 5);
  EXPECT_EQ(combo.GetMaxLength(), 255);
  EXPECT_EQ(combo.GetRect(), CRect(0, 0, 0, 20));
  EXPECT_EQ(combo.GetComboRect(), CRect(0, 0, 0, 20));  // no list yet: the edit box
  EXPECT_EQ(combo.GetDnBtnRect(), kNone);
  EXPECT_FALSE(combo.GetComboMode());
  EXPECT_EQ(combo.ResizeKind(), 1u);

  // A closed drop-down takes left, top and right from the rect but keeps its height of 20, so the
  // bottom asked for, 210, becomes 10 + 20 = 30.
  combo.SetRect(CRect(10, 10, 110, 210));
  EXPECT_EQ(combo.GetRect(), CRect(10, 10, 110, 30));
}

TEST(ComboTest, AHitOnTheDownButtonOpensTheListArea) {
  CBaseCombo combo;
  combo.SetRect(CRect(10, 10, 110, 30));
  Draw(combo);
  // The button is the last 20 pixels of the edit box: its left is 110 - 20 = 90. It is known only
  // because of the drawing above, and the hits below depend on it.
  EXPECT_EQ(combo.GetDnBtnRect(), CRect(90, 10, 110, 30));

  combo.SetHitPoint(CPoint(50, 20));  // in the edit box
  EXPECT_FALSE(combo.GetComboMode());
  combo.SetHitPoint(CPoint(95, 15));
  EXPECT_TRUE(combo.GetComboMode());
  EXPECT_EQ(combo.ResizeKind(), 2u);
  EXPECT_EQ(combo.GetRect(), CRect(10, 10, 110, 30));  // no list drawn yet

  // Resizing the open combo resizes its list; the edit box follows the top.
  combo.SetRect(CRect(10, 10, 110, 150));
  // While open, the whole height of the rect is taken, where a closed combo would have ended at
  // 30.
  EXPECT_EQ(combo.GetRect(), CRect(10, 10, 110, 150));
  EXPECT_EQ(combo.GetComboRect(), CRect(10, 10, 110, 150));
  combo.SetRect(CRect(20, 40, 140, 200));
  EXPECT_EQ(combo.GetRect(), CRect(20, 40, 140, 200));
  // Drawing the open combo taller records the list it drew.
  Canvas canvas(400, 400);
  // DrawObject changes the combo: the rect it is given, with its bottom at 260 and not 200,
  // replaces the list rect.
  combo.DrawObject(&canvas.dc, CRect(20, 40, 140, 260));
  EXPECT_EQ(combo.GetComboRect(), CRect(20, 40, 140, 260));

  // A hit elsewhere closes it: the object is its edit box again.
  combo.SetHitPoint(CPoint(30, 300));
  EXPECT_FALSE(combo.GetComboMode());
  EXPECT_EQ(combo.ResizeKind(), 1u);
  // The edit box alone is 20 high again, 40 + 20 = 60, at the place the open combo was last given.
  EXPECT_EQ(combo.GetRect(), CRect(20, 40, 140, 60));
  EXPECT_EQ(combo.GetComboRect(), CRect(20, 40, 140, 260));  // kept for the next opening

  // A closed combo given a new width takes it for its list too.
  combo.SetRect(CRect(0, 0, 60, 20));
  // Only left and right go over to the list rect. Its top stays at 40 although the edit box is now
  // at 0, so the two can lie apart until the list rect is set again.
  EXPECT_EQ(combo.GetComboRect(), CRect(0, 40, 60, 260));
}

TEST(ComboTest, TypeZeroAlwaysShowsItsList) {
  CBaseCombo combo;
  combo.SetRect(CRect(10, 10, 110, 30));
  Draw(combo);
  combo.SetHitPoint(CPoint(95, 15));
  ASSERT_TRUE(combo.GetComboMode());
  // Changing the type also closes the list and forgets the down button, so no state of the
  // drop-down is left over.
  combo.SetType(0);
  EXPECT_FALSE(combo.GetComboMode());
  EXPECT_EQ(combo.GetDnBtnRect(), kNone);
  EXPECT_EQ(combo.ResizeKind(), 3u);
  EXPECT_EQ(combo.GetRect(), CRect(10, 10, 110, 30));  // no list taller than 20 yet

  // Type 0 reports no open state, yet a rect taller than 20 sets its list as it does for an open
  // drop-down.
  combo.SetRect(CRect(10, 10, 110, 120));
  EXPECT_EQ(combo.GetRect(), CRect(10, 10, 110, 120));
  combo.SetType(0);
  combo.SetHitPoint(CPoint(95, 15));  // no down button any more
  EXPECT_FALSE(combo.GetComboMode());
  EXPECT_EQ(combo.GetRect(), CRect(10, 10, 110, 120));
  // A short rect moves the edit box only: the list keeps its height.
  combo.SetRect(CRect(10, 50, 110, 60));
  EXPECT_EQ(combo.GetRect(), CRect(10, 10, 110, 120));
  // SetComboRect takes only the height from its argument and hangs it on the edit box. The old
  // list is 120 - 10 = 110 high and the edit box now starts at 50, so the list ends at 160.
  combo.SetComboRect(combo.GetComboRect());
  EXPECT_EQ(combo.GetComboRect(), CRect(10, 50, 110, 160));

  // Drawn at a list height, it takes the height drawn.
  Canvas canvas(400, 400);
  combo.DrawObject(&canvas.dc, CRect(10, 50, 110, 100));
  EXPECT_EQ(combo.GetRect(), CRect(10, 50, 110, 100));
}

TEST(ComboTest, ADamagedRectCannotOverflow) {
  CBaseCombo combo;
  // The edit box would end at INT_MAX - 5 + 20, which an int cannot hold, so the bottom stops at
  // INT_MAX.
  combo.SetRect(CRect(0, INT_MAX - 5, 10, INT_MAX));
  EXPECT_EQ(combo.GetRect(), CRect(0, INT_MAX - 5, 10, INT_MAX));
  combo.SetType(0);
  // The height of this rect is 4294967295, beyond the range of an int. A plain subtraction of top
  // from bottom would overflow and could pass for a height below 20.
  combo.SetRect(CRect(0, INT_MIN, 10, INT_MAX));
  EXPECT_EQ(combo.GetRect(), CRect(0, INT_MIN, 10, INT_MAX));
  // That height added back to a top of INT_MIN comes to exactly INT_MAX.
  combo.SetComboRect(CRect(0, INT_MIN, 10, INT_MAX));
  EXPECT_EQ(combo.GetComboRect().bottom, INT_MAX);
}

// ---- Look -----------------------------------------------------------------------------------

TEST(ComboLookTest, EditBoxButtonAndList) {
  const COLORREF white = RGB(255, 255, 255);
  {
    SCOPED_TRACE("a drop-down");
    CBaseCombo combo;
    Canvas canvas(120, 60);
    // The combo was never given a rect: drawing goes by its argument alone. Of the 40 rows passed,
    // a closed drop-down uses the first 20.
    combo.DrawObject(&canvas.dc, CRect(10, 10, 110, 50));
    EXPECT_EQ(canvas.At(10, 10), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(108, 28), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(11, 11), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(107, 27), ::GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(109, 29), white);  // the fill's last column and row, outside the edges
    EXPECT_EQ(canvas.At(50, 20), white);
    // With right 110 and top 10 the apex is at 110 - 14 = 96 and 10 + 11 = 21. The widest row lies
    // three rows higher and reaches three pixels to the left.
    EXPECT_EQ(canvas.At(96, 21), RGB(0, 0, 0));  // the triangle's apex at (right - 14, top + 11)
    EXPECT_EQ(canvas.At(96, 22), white);
    EXPECT_EQ(canvas.At(93, 18), RGB(0, 0, 0));    // its widest row
    EXPECT_EQ(canvas.At(50, 40), Canvas::kPaper);  // closed: no list
    EXPECT_EQ(combo.GetDnBtnRect(), CRect(90, 10, 110, 30));
  }
  {
    SCOPED_TRACE("too narrow for a down button");
    CBaseCombo combo;
    Canvas canvas(40, 40);
    combo.DrawObject(&canvas.dc, CRect(0, 0, 20, 20));
    // In these pictures black stands for the triangle, so a count of zero means that no button was
    // drawn.
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 0);
    EXPECT_EQ(combo.GetDnBtnRect(), kNone);
  }
  {
    SCOPED_TRACE("type 0: a sunken list below the edit box");
    CBaseCombo combo;
    combo.SetType(0);
    Canvas canvas(120, 80);
    combo.DrawObject(&canvas.dc, CRect(10, 10, 110, 70));
    EXPECT_EQ(canvas.At(10, 30), Canvas::kPaper);  // the row between them
    // The edit box ends at row 29 and row 30 stays bare, so the list's outer edge starts at 31 and
    // its inner edge at 32.
    EXPECT_EQ(canvas.At(10, 31), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(11, 32), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(50, 50), white);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 0);  // no down button
    EXPECT_EQ(combo.GetComboRect(), CRect(10, 10, 110, 70));
  }
  {
    SCOPED_TRACE("type 0 at the edit box's height");
    CBaseCombo combo;
    combo.SetType(0);
    Canvas canvas(120, 40);
    combo.DrawObject(&canvas.dc, CRect(10, 10, 110, 30));
    EXPECT_EQ(canvas.At(50, 31), Canvas::kPaper);
    // A drawing no taller than 20 records no list, so the rect is still that of a new combo and
    // not the one drawn.
    EXPECT_EQ(combo.GetComboRect(), CRect(0, 0, 0, 20));
  }
}

// ---- The file, copying and cloning ---------------------------------------------------------

class ComboFileTest : public screenobjecttest::ObjectTest {};

// The selection, the open state and the down button are left out, because copies and files treat
// them differently. Callers check those themselves.
void ExpectSameSettings(CBaseCombo& a, CBaseCombo& b) {
  EXPECT_EQ(a.GetType(), b.GetType());
  EXPECT_EQ(a.GetDataSource(), b.GetDataSource());
  EXPECT_EQ(a.GetData(), b.GetData());
  EXPECT_EQ(a.GetTransData(), b.GetTransData());
  EXPECT_EQ(a.GetServiceCode(), b.GetServiceCode());
  EXPECT_EQ(a.GetFileName(), b.GetFileName());
  EXPECT_EQ(a.GetDataExpress(), b.GetDataExpress());
  EXPECT_EQ(a.GetMaxLength(), b.GetMaxLength());
  EXPECT_EQ(a.GetRect(), b.GetRect());
  EXPECT_EQ(a.GetComboRect(), b.GetComboRect());
}

TEST_F(ComboFileTest, AComboRectOfTwentyPixelsOrLessIsNoList) {
  const struct {
    // The attributes put into the list element. Only their height counts: 120 - 100 = 20 is no
    // list, while 221 - 100 = 121 gives one from the edit box's top of 10 down to 131.
    const char* comboRect;
    CRect list;
  } cases[] = {
      {"ComboLeft=\"0\" ComboTop=\"100\" ComboRight=\"50\" ComboBottom=\"120\"", CRect(10, 10, 110, 30)},
      {"", CRect(10, 10, 110, 30)},
      {"ComboLeft=\"0\" ComboTop=\"100\" ComboRight=\"50\" ComboBottom=\"221\"", CRect(10, 10, 110, 131)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comboRect);
    CBaseCombo combo;
    // The bottom of 300 in Rect must have no effect on the result, and the element name in lower
    // case must be found all the same.
    combo.LoadObject(Element(std::string("<CTRL><Rect left=\"10\" top=\"10\" right=\"110\" bottom=\"300\"/>"
                                         "<Property Type=\"0\"/><comborect ") +
                             c.comboRect + "/></CTRL>"));
    EXPECT_EQ(combo.GetComboRect(), c.list);
    EXPECT_EQ(combo.GetRect(), c.list);
  }
  CBaseCombo empty;
  // A Property without attributes leaves the values of a new combo in place.
  empty.LoadObject(Element("<CTRL><Property/></CTRL>"));
  EXPECT_EQ(empty.GetType(), 1);
  EXPECT_EQ(empty.GetServiceCode(), 5);
  EXPECT_EQ(empty.GetMaxLength(), 255);

  CBaseCombo bad;
  EXPECT_THROW(bad.LoadObject(Element("<CTRL><ComboRect ComboTop=\"x\"/></CTRL>")), _com_error);
  EXPECT_THROW(bad.LoadObject(Element("<CTRL><Property Type=\"-1\"/></CTRL>")), _com_error);  // unsigned
}

TEST_F(ComboFileTest, SavedAndLoadedThroughTheFormFile) {
  const struct {
    const char* name;
    // Runs twice for each case, on the combo to be saved and on the one it is compared with, so it
    // must give the same settings each time.
    std::function<void(CBaseCombo&)> build;
  } cases[] = {
      {"a drop-down with every setting",
       [](CBaseCombo& c) {
         c.SetRect(CRect(5, 6, 205, 26));
         c.SetDataSource(3);
         c.SetData(CString("上海;大连;郑州"));
         c.SetTransData("SHFE;DCE;CZCE");
         c.SetServiceCode(-2);
         c.SetFileName("Table\\exchange.tbl");
         c.SetDataExpress(7);
         c.SetMaxLength(16);
         c.SetCursel(2);
         // Only the height of 120 is used: with the edit box at (5, 6) the list becomes (5, 6,
         // 205, 126).
         c.SetComboRect(CRect(0, 0, 0, 120));
       }},
      {"type 0 with its list",
       [](CBaseCombo& c) {
         c.SetType(0);
         // The first rect is 20 high and only places the edit box. The second, 150 high, gives the
         // list.
         c.SetRect(CRect(40, 50, 140, 70));
         c.SetRect(CRect(40, 50, 140, 200));
       }},
      {"a type read as unsigned", [](CBaseCombo& c) { c.SetType(-2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<textobjectstest::KindForm> form;
    CBaseCombo* loaded = textobjectstest::SavedAndLoaded(c.build, Path("combo.qsf"), form);
    ASSERT_NE(loaded, nullptr) << form->GetLoadError().GetString();
    CBaseCombo expected;
    c.build(expected);
    ExpectSameSettings(*loaded, expected);
    // The file is held to the selection too, which a clone does not take over.
    EXPECT_EQ(loaded->GetCurSel(), expected.GetCurSel());
  }
}

TEST_F(ComboFileTest, CopyAndCloneLeaveTheSelectionAndTheOpenState) {
  CBaseCombo source;
  source.SetRect(CRect(10, 10, 110, 30));
  source.SetData("a;b");
  source.SetMaxLength(8);
  source.SetCursel(1);
  // Gives a list 100 high below the top of 10, hence the bottom of 110 expected of the clone.
  source.SetComboRect(CRect(0, 0, 0, 100));
  // Without this drawing the hit below would find no button and the source would stay closed, so
  // the test could not show that the clone drops the open state.
  Draw(source);
  source.SetHitPoint(CPoint(100, 20));
  ASSERT_TRUE(source.GetComboMode());

  std::unique_ptr<formparts::CBaseObject> clone(source.Clone());
  auto* copy = dynamic_cast<CBaseCombo*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetData(), "a;b");
  EXPECT_EQ(copy->GetMaxLength(), 8);
  EXPECT_EQ(copy->GetCurSel(), 0);
  EXPECT_FALSE(copy->GetComboMode());
  // The clone has to be drawn itself before a hit can open it.
  EXPECT_EQ(copy->GetDnBtnRect(), kNone);
  EXPECT_EQ(copy->GetRect(), CRect(10, 10, 110, 30));  // closed: the edit box
  EXPECT_EQ(copy->GetComboRect(), CRect(10, 10, 110, 110));
}

}  // namespace combo_test
