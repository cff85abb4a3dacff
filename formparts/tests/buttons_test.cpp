// The button, check box and radio button objects: their Property, copies, the radio
// button's own Rect and BaseProperty, and their design views.
#include "formparts/buttons.h"

#include <filesystem>
#include <memory>

#include "formparts/drawing.h"
#include "formparts/form.h"
#include "platform/testing/capture.h"
#include "screenobjecttest.h"

namespace buttons_test {

using formparts::CBaseButton;
using formparts::CBaseCheckBox;
using formparts::CBaseObject;
using formparts::CBaseRadio;
using screenobjecttest::Canvas;
using screenobjecttest::Hex;
using screenobjecttest::kFace;
using screenobjecttest::KindTableMakes;
using screenobjecttest::kPaper;
using screenobjecttest::Sys;
using Strings = std::vector<std::string>;

// Prepare gives this colour to the captions. It differs from both kFace and kPaper, so a caption
// counts as ink whichever of the two Ink is told to treat as background.
constexpr COLORREF kText = RGB(0, 0, 160);

// Adds nothing to the shared fixture and only gives these tests a suite of their own. The
// persistence tests lean on two steps: Saved turns an object into its XML element, and LoadObject
// reads such an element into another object.
class ButtonsTest : public screenobjecttest::ObjectTest {};

// These three names are also the Type values that EachClassWritesItsTypeAndPropertyInOrder expects
// in a saved control, so a renamed kind has to change in both tests.
TEST_F(ButtonsTest, TheKindTableMakesEachClass) {
  EXPECT_TRUE(KindTableMakes<CBaseButton>("Button"));
  EXPECT_TRUE(KindTableMakes<CBaseCheckBox>("CheckBox"));
  EXPECT_TRUE(KindTableMakes<CBaseRadio>("RadioButton"));
}

TEST_F(ButtonsTest, ANewButtonCentresAndHoldsTheSystemColours) {
  CBaseButton button;
  EXPECT_EQ(button.GetHAlign(), 1);
  EXPECT_EQ(button.GetBtnFaceMOverColor(), Sys(COLOR_BTNFACE));
  EXPECT_EQ(button.GetBtnTextMOverColor(), Sys(COLOR_WINDOWTEXT));
  EXPECT_FALSE(button.IsFixBkgnd());
  EXPECT_EQ(button.ResizeKind(), 3u);
  // The base's Clear alone aligns left.
  button.CBaseObject::Clear();
  // The qualified call runs the base version even if the class overrides Clear. The alignment goes
  // from 1 to 0, which shows that centring is the button's own addition to the common defaults.
  EXPECT_EQ(button.GetHAlign(), 0);

  // A cleared button saves the system colours.
  CBaseButton cleared;
  // Nothing was loaded or set on this object, so the attributes show what construction alone
  // leaves in it.
  IXMLDOMElementPtr saved = Saved(cleared);
  IXMLDOMElementPtr property = formparts::FindChildElement(saved, "Property");
  // Colours are stored as decimal text of the whole COLORREF. A face of RGB(240, 240, 240), for
  // example, is 240 + 240 * 256 + 240 * 65536 and would be written as 15790320.
  EXPECT_EQ(std::string(_bstr_t(property->getAttribute("clrFaceMOver"))), std::to_string(Sys(COLOR_BTNFACE)));
  EXPECT_EQ(std::string(_bstr_t(property->getAttribute("clrTextMOver"))), std::to_string(Sys(COLOR_WINDOWTEXT)));
}

// Two kinds of default are kept apart here. With no Property element the button keeps its system
// colours; with a Property that lacks the colour attributes, both colours become 0xFFFFFFFF. Code
// that merges the two cases fails either the first or the last row.
TEST_F(ButtonsTest, AButtonReadsItsPropertyWithTheDefaults) {
  struct {
    const char* name;
    const char* xml;
    int style, mover, useImage, click;
    COLORREF faceMOver, textMOver;
    const char* image;
    const char* sub;
  } cases[] = {
      {"no colours: 0xFFFFFFFF kept", "<Property Style=\"1\"/>", 1, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, "", ""},
      {"Image without UseImage", "<Property Image=\"img\\a.bmp\"/>", 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, "img\\a.bmp",
       ""},
      {"every attribute, the name in lower case",
       "<property Style=\"-2\" UseMOver=\"1\" clrFaceMOver=\"255\" clrTextMOver=\"4294967294\" UseImage=\"1\" "
       "Image=\"b\" ClickStyle=\"3\" ClickStyleSub=\"1001\"/>",
       -2, 1, 1, 3, 255, 0xFFFFFFFE, "b", "1001"},
      {"another child is ignored", "<Other Style=\"5\"/>", 0, 0, 0, 0, Sys(COLOR_BTNFACE), Sys(COLOR_WINDOWTEXT), "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseButton button;
    // The row's element follows a BaseProperty, so the reader has to find Property by its name and
    // not as the first child. The third row spells it in lower case and must still be found.
    button.LoadObject(Element(std::string("<CTRL><BaseProperty CTRLID=\"1\"/>") + c.xml + "</CTRL>"));
    EXPECT_EQ(button.GetBtnStyle(), c.style);
    EXPECT_EQ(button.IsMOverStyle(), c.mover);
    EXPECT_EQ(Hex(button.GetBtnFaceMOverColor()), Hex(c.faceMOver));
    // The third row gives 4294967294, which is above 2147483647, the largest signed 32-bit value.
    // It must arrive as 0xFFFFFFFE, so colours need an unsigned conversion.
    EXPECT_EQ(Hex(button.GetBtnTextMOverColor()), Hex(c.textMOver));
    EXPECT_EQ(button.IsBtnUseImage(), c.useImage);
    EXPECT_EQ(button.GetBtnImageStr(), c.image);
    EXPECT_EQ(button.GetBtnClickStyle(), c.click);
    EXPECT_EQ(button.GetBtnClickSub(), c.sub);

    // What was read is saved so, and read back the same.
    CBaseButton back;
    // The last row had no Property to read, yet its saved form must spell out the system colours.
    // If the attributes were left out, the second button would read 0xFFFFFFFF, as the first row
    // shows.
    back.LoadObject(Saved(button));
    EXPECT_EQ(Hex(back.GetBtnFaceMOverColor()), Hex(c.faceMOver));
    EXPECT_EQ(Hex(back.GetBtnTextMOverColor()), Hex(c.textMOver));
    EXPECT_EQ(back.GetBtnImageStr(), c.image);
    EXPECT_EQ(back.GetBtnClickSub(), c.sub);
    EXPECT_EQ(back.GetBtnStyle(), c.style);
  }
}

// The strings are picked by index below: 0 and 1 go to the button, 2 to the check box and 3 to the
// radio button. A new case has to keep that order or move the indexes.
TEST_F(ButtonsTest, AValueThatDoesNotConvertEndsTheReading) {
  const char* cases[] = {
      "<CTRL><Property Style=\"x\"/></CTRL>",
      "<CTRL><Property clrFaceMOver=\"-1\"/></CTRL>",
      "<CTRL><Property DefSelect=\"one\"/></CTRL>",
      "<CTRL><Property SelGroup=\"yes\"/></CTRL>",
  };
  CBaseButton button;
  CBaseCheckBox check;
  CBaseRadio radio;
  EXPECT_THROW(button.LoadObject(Element(cases[0])), _com_error);
  // A colour of -1 is refused, although the test above accepts -2 as a Style: styles are signed
  // numbers, colours are not.
  EXPECT_THROW(button.LoadObject(Element(cases[1])), _com_error);
  EXPECT_THROW(check.LoadObject(Element(cases[2])), _com_error);
  EXPECT_THROW(radio.LoadObject(Element(cases[3])), _com_error);
  // That this input throws is already asserted above. The second load is there to reach the
  // error's description, which must name the attribute that failed.
  try {
    button.LoadObject(Element(cases[0]));
  } catch (const _com_error& e) {
    EXPECT_NE(std::string(static_cast<const char*>(e.Description())).find("Style"), std::string::npos);
  }
}

// The lists are compared as vectors, so a missing, additional or reordered attribute fails. The
// objects are new, which means that attributes are written even when they hold their defaults.
TEST_F(ButtonsTest, EachClassWritesItsTypeAndPropertyInOrder) {
  CBaseButton button;
  CBaseCheckBox check;
  CBaseRadio radio;
  struct {
    CBaseObject* object;
    const char* type;
    Strings property;
  } cases[] = {
      {&button,
       "Button",
       {"Style", "UseMOver", "clrFaceMOver", "clrTextMOver", "UseImage", "Image", "ClickStyle", "ClickStyleSub"}},
      {&check, "CheckBox", {"DefSelect", "BtnStyle", "TransData", "UnTransData"}},
      {&radio, "RadioButton", {"SelGroup", "DefSelect", "TransData"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    IXMLDOMElementPtr control = Saved(*c.object);
    EXPECT_EQ(std::string(_bstr_t(control->getAttribute("Type"))), c.type);
    // Rect, BaseProperty and Property must come in this order for all three classes, including the
    // radio button, which writes the first two with code of its own.
    EXPECT_EQ(Children(control), (Strings{"Rect", "BaseProperty", "Property"}));
    EXPECT_EQ(Attributes(control, "Property"), c.property);
  }
}

TEST_F(ButtonsTest, CheckBoxAndRadioSurviveSaveAndRead) {
  CBaseCheckBox check;
  check.SetTitle("T+0");
  check.SetDefCheck(1);
  check.SetChkStyle(2);
  check.SetChkTransData("Y");
  check.SetUnChkTransData("N");
  // The target is a new object, so a value that was set above can reach it only through the saved
  // element.
  CBaseCheckBox checkBack;
  checkBack.LoadObject(Saved(check));
  EXPECT_EQ(checkBack.GetTitle(), "T+0");
  EXPECT_EQ(checkBack.GetDefCheck(), 1);
  EXPECT_EQ(checkBack.GetChkStyle(), 2);
  EXPECT_EQ(checkBack.GetChkTransData(), "Y");
  EXPECT_EQ(checkBack.GetUnChkTransData(), "N");
  EXPECT_EQ(checkBack.ResizeKind(), 3u);

  CBaseRadio radio;
  radio.SetSelGroup(TRUE);
  radio.SetDefSelect(2);
  // The separators are part of one plain string here; the text must come back whole and unsplit.
  radio.SetTransData("1|2|3");
  CBaseRadio radioBack;
  radioBack.LoadObject(Saved(radio));
  EXPECT_TRUE(radioBack.GetSelGroup());
  EXPECT_EQ(radioBack.GetDefSelect(), 2);
  EXPECT_EQ(radioBack.GetTransData(), "1|2|3");
}

// The radio button writes its Rect and BaseProperty itself.
TEST_F(ButtonsTest, ARadioButtonWritesTheBindingOnlyAtTheHeadOfItsGroup) {
  // TRID, REQDID, RCVDID and the two indexes get different numbers (1140, 3, 4, 5, 6), so a value
  // written under a neighbour's attribute would show up when read back.
  CBaseRadio radio;
  radio.SetRect(CRect(10, 20, 110, 40));
  radio.SetName("rb1");
  radio.SetCtrlID(12);
  radio.SetTRID(1140);
  radio.SetREQDID(3);
  radio.SetRCVDID(4);
  radio.SetAutoREQ(TRUE);
  radio.SetREQDataIndex(5);
  radio.SetRCVDataIndex(6);
  radio.SetAutoSizing(2);
  radio.SetSerialize(FALSE);
  radio.SetPositionMode(3);

  // SelGroup has not been set yet, so this radio button is not the head of a group. TRID, REQDID,
  // RCVDID and AutoREQ must be left out, while REQIndex and RCVIndex are written all the same.
  IXMLDOMElementPtr control = Saved(radio);
  // The position mode travels with the rectangle and not with the other common settings.
  EXPECT_EQ(Attributes(control, "Rect"), (Strings{"left", "top", "right", "bottom", "PositionMode"}));
  EXPECT_EQ(
      Attributes(control, "BaseProperty"),
      (Strings{"Name", "Title", "CTRLID", "Visible", "Eable", "clrFace", "clrText", "TipStr", "HAlign", "BorderStyle",
               "TabStop", "FixBkgnd", "EKey", "UseBoldFont", "UseMyFont", "REQIndex", "RCVIndex"}));
  CBaseRadio back;
  // The saved element carries no auto sizing. Starting from 7 and ending at 0 proves that loading
  // resets what the element leaves out instead of keeping the old value.
  back.SetAutoSizing(7);
  back.LoadObject(control);
  EXPECT_EQ(back.GetRect(), CRect(10, 20, 110, 40));
  EXPECT_EQ(back.GetPositionMode(), 3);
  EXPECT_EQ(back.GetName(), "rb1");
  EXPECT_EQ(back.GetCtrlID(), 12);
  EXPECT_EQ(back.GetTRID(), 0);
  EXPECT_EQ(back.GetREQDID(), 0);
  EXPECT_EQ(back.GetRCVDID(), 0);
  EXPECT_FALSE(back.IsAutoREQ());
  EXPECT_EQ(back.GetREQDataIndex(), 5);
  EXPECT_EQ(back.GetRCVDataIndex(), 6);
  EXPECT_EQ(back.GetAutoSizing(), 0);
  // The source was set to FALSE, but the radio button does not write this setting, so the reader
  // ends with TRUE.
  EXPECT_TRUE(back.IsSerialize());
  EXPECT_EQ(back.GetSPREQDataIndex(), -1);

  // The head of the group keeps it, with the font of its own between.
  radio.SetSelGroup(TRUE);
  // Without this flag the first save wrote no F_ attributes. With it they stand between UseMyFont
  // and TRID.
  radio.SetUseMyFont(TRUE);
  LOGFONTA font = radio.GetFont();
  std::strcpy(font.lfFaceName, "Arial");
  // In a LOGFONT a negative height asks for a character height, a positive one for a cell height,
  // so the sign has to survive the save as well.
  font.lfHeight = -14;
  radio.SetFont(font);
  control = Saved(radio);
  EXPECT_EQ(Attributes(control, "BaseProperty"),
            (Strings{"Name",        "Title",      "CTRLID",      "Visible",  "Eable",    "clrFace",   "clrText",
                     "TipStr",      "HAlign",     "BorderStyle", "TabStop",  "FixBkgnd", "EKey",      "UseBoldFont",
                     "UseMyFont",   "F_FaceName", "F_Height",    "F_Weight", "F_Italic", "F_Quality", "F_ULine",
                     "F_StrikeOut", "TRID",       "REQDID",      "RCVDID",   "AutoREQ",  "REQIndex",  "RCVIndex"}));
  // The same radio button gave zeros to the reader above; now that it heads its group, the binding
  // must arrive in full.
  CBaseRadio head;
  head.LoadObject(control);
  EXPECT_EQ(head.GetTRID(), 1140);
  EXPECT_EQ(head.GetREQDID(), 3);
  EXPECT_EQ(head.GetRCVDID(), 4);
  EXPECT_TRUE(head.IsAutoREQ());
  EXPECT_STREQ(head.GetFont().lfFaceName, "Arial");
  EXPECT_EQ(head.GetFont().lfHeight, -14);
}

TEST_F(ButtonsTest, CopyAndCloneTakeEveryAddedSetting) {
  CBaseButton button;
  button.SetName("buy");
  button.SetBtnStyle(1);
  button.SetBtnMOverStyle(TRUE);
  // The six colour components of the two setters are all different, so swapped channels or a face
  // colour copied into the text colour cannot pass unnoticed.
  button.SetBtnFaceMOverColor(RGB(1, 2, 3));
  button.SetBtnTextMOverColor(RGB(4, 5, 6));
  button.SetBtnUseImage(TRUE, "a.bmp");
  button.SetBtnClickStyle(2);
  button.SetBtnClickSub("0101");
  // Clone hands over a raw pointer that the caller owns, hence the unique_ptr. The casts below
  // prove that the copy has the full class and is not just a common base object.
  std::unique_ptr<CBaseObject> clone(button.Clone());
  auto* b = dynamic_cast<CBaseButton*>(clone.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetName(), "buy");
  EXPECT_EQ(b->GetBtnStyle(), 1);
  EXPECT_TRUE(b->IsMOverStyle());
  EXPECT_EQ(b->GetBtnFaceMOverColor(), RGB(1, 2, 3));
  EXPECT_EQ(b->GetBtnTextMOverColor(), RGB(4, 5, 6));
  EXPECT_TRUE(b->IsBtnUseImage());
  EXPECT_EQ(b->GetBtnImageStr(), "a.bmp");
  EXPECT_EQ(b->GetBtnClickStyle(), 2);
  EXPECT_EQ(b->GetBtnClickSub(), "0101");

  CBaseCheckBox check;
  check.SetDefCheck(1);
  check.SetChkStyle(1);
  check.SetChkTransData("1");
  check.SetUnChkTransData("0");
  // The reset deletes the button's clone, so b must not be used from here on. The same happens to
  // k at the next reset.
  clone.reset(check.Clone());
  auto* k = dynamic_cast<CBaseCheckBox*>(clone.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->GetDefCheck(), 1);
  EXPECT_EQ(k->GetChkStyle(), 1);
  EXPECT_EQ(k->GetChkTransData(), "1");
  EXPECT_EQ(k->GetUnChkTransData(), "0");

  CBaseRadio radio;
  radio.SetTRID(9);
  radio.SetSelGroup(TRUE);
  radio.SetDefSelect(3);
  radio.SetTransData("x");
  clone.reset(radio.Clone());
  auto* r = dynamic_cast<CBaseRadio*>(clone.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetTRID(), 9);
  EXPECT_TRUE(r->GetSelGroup());
  EXPECT_EQ(r->GetDefSelect(), 3);
  EXPECT_EQ(r->GetTransData(), "x");

  // A source of another class gives only the common settings.
  CBaseButton other;
  // The check box has style 1, yet the button's style must stay 0: settings that belong to one
  // class do not cross over to another, while the common alignment does.
  other.Copy(&check);
  EXPECT_EQ(other.GetBtnStyle(), 0);
  EXPECT_EQ(other.GetHAlign(), check.GetHAlign());
}

// ---- Design views
// -------------------------------------------------------------------------------

template <class T>
void Prepare(T& object, const char* title) {
  // Face and text are set explicitly so that the pixel checks know which colours to expect and do
  // not depend on the system's colours.
  object.SetTitle(title);
  object.SetFaceColor(kFace);
  object.SetTextColor(kText);
}

TEST_F(ButtonsTest, AButtonDrawsItsFaceAndCentresItsCaption) {
  // Right and bottom are exclusive. The object covers 120 x 28 pixels, its last one is (123, 31),
  // and (124, 32) must still be paper.
  const CRect rect(4, 4, 124, 32);
  struct {
    const char* name;
    int style, border;
    std::vector<std::pair<CPoint, COLORREF>> pixels;
  } cases[] = {
      {"style 1: flat, a window-text frame whatever the border",
       1,
       1,
       {{{4, 4}, Sys(COLOR_WINDOWTEXT)},
        {{123, 31}, Sys(COLOR_WINDOWTEXT)},
        {{5, 5}, kFace},
        {{122, 30}, kFace},
        {{124, 32}, kPaper}}},
      {"style 0: the raised frame, then border 3",
       0,
       3,
       {{{4, 4}, Sys(COLOR_WINDOWTEXT)},
        {{123, 31}, Sys(COLOR_WINDOWTEXT)},
        {{5, 5}, Sys(COLOR_3DHIGHLIGHT)},
        {{6, 6}, Sys(COLOR_3DHIGHLIGHT)},
        {{7, 7}, kFace}}},
      {"style 0 with border 4: the raised frame alone",
       0,
       4,
       {{{4, 4}, kFace}, {{5, 5}, Sys(COLOR_3DHIGHLIGHT)}, {{123, 31}, kFace}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseButton button;
    Prepare(button, "Buy");
    button.SetBtnStyle(c.style);
    button.SetBorderStyle(c.border);
    // The canvas is 4 pixels larger than the object on every side, which leaves paper around it to
    // show drawing that strays.
    Canvas canvas(128, 36);
    button.DrawObject(&canvas.dc, rect);
    for (const auto& [p, colour] : c.pixels) EXPECT_EQ(canvas.HexAt(p.x, p.y), Hex(colour)) << p.x << "," << p.y;
    // The caption is centred both ways: as much face to its left as to its right.
    const CRect ink = canvas.Ink(CRect(8, 8, 120, 28), kFace);
    // An empty rectangle has no meaningful margins, so the test stops here before it compares
    // them.
    ASSERT_FALSE(ink.IsRectEmpty());
    // Ink from 54 to 75, for example, leaves 54 - 4 = 50 pixels on the left and 124 - 75 = 49 on
    // the right; the difference of 1 passes.
    EXPECT_LE(std::abs((ink.left - rect.left) - (rect.right - ink.right)), 2);
    EXPECT_LE(std::abs((ink.top - rect.top) - (rect.bottom - ink.bottom)), 3);
    // The draw must end with this stock font in the DC. A font made for the caption and left
    // selected could not be deleted properly.
    EXPECT_EQ(::GetCurrentObject(canvas.dc, OBJ_FONT), ::GetStockObject(ANSI_VAR_FONT));
  }
}

TEST_F(ButtonsTest, CaptionsAlignByHAlignAndFollowTheFontRules) {
  const CRect rect(0, 0, 200, 24);
  // Each call uses a new button and a new canvas, so no ink is left from an earlier alignment. The
  // measured area leaves out the one-pixel frame that style 1 draws.
  auto inkOf = [&](int align, BOOL bold) {
    CBaseButton button;
    Prepare(button, "Sell 10");
    button.SetBtnStyle(1);
    button.SetHAlign(align);
    button.SetUseBoldFont(bold);
    Canvas canvas(200, 24);
    button.DrawObject(&canvas.dc, rect);
    return canvas.Ink(CRect(1, 1, 199, 23), kFace);
  };
  const CRect left = inkOf(0, FALSE), centre = inkOf(1, FALSE), right = inkOf(2, FALSE), other = inkOf(7, FALSE);
  EXPECT_LE(left.left, 3);
  EXPECT_GE(right.right, 196);
  EXPECT_GT(centre.left, left.left + 40);
  // An alignment outside 0 to 2 must fall back to the left, pixel for pixel.
  EXPECT_EQ(other, left);
  EXPECT_LE(std::abs(centre.Width() - left.Width()), 1);
  // The bold default font is wider than the plain one.
  EXPECT_GT(inkOf(0, TRUE).Width(), left.Width());
}

TEST_F(ButtonsTest, ACheckBoxDrawsItsBoxFromFifteenPixels) {
  CBaseCheckBox check;
  Prepare(check, "Lock");
  check.SetFixBkgnd(TRUE);
  // 14 wide: the fixed background only.
  {
    Canvas canvas(40, 30);
    check.DrawObject(&canvas.dc, CRect(2, 2, 16, 26));
    // Empty ink against kFace means that every pixel of the 14 x 24 area has the face colour: the
    // background is filled, but there is neither box nor caption.
    EXPECT_EQ(canvas.Ink(CRect(2, 2, 16, 26), kFace), CRect(0, 0, 0, 0));
    EXPECT_EQ(canvas.HexAt(1, 1), Hex(kPaper));
  }
  check.SetFixBkgnd(FALSE);
  {
    Canvas canvas(40, 30);
    check.DrawObject(&canvas.dc, CRect(2, 2, 16, 26));
    EXPECT_TRUE(canvas.Untouched());
  }
  // 15 wide and more: a 13 x 13 sunken white box whose top is T + H / 2 - 5, the caption
  // from 18 pixels right of the left edge.
  Canvas canvas(120, 30);
  const CRect rect(2, 2, 110, 26);  // box top 2 + 12 - 5 = 9
  check.DrawObject(&canvas.dc, rect);
  // The box covers (2, 9) to (15, 22), with right and bottom exclusive. This is the outer edge of
  // the sunken frame; the next check takes the inner one, a pixel further in.
  EXPECT_EQ(canvas.HexAt(2, 9), Hex(Sys(COLOR_BTNSHADOW)));
  EXPECT_EQ(canvas.HexAt(3, 10), Hex(Sys(COLOR_3DDKSHADOW)));
  EXPECT_EQ(canvas.HexAt(8, 15), Hex(RGB(255, 255, 255)));  // empty whatever the default check
  EXPECT_EQ(canvas.HexAt(14, 15), Hex(Sys(COLOR_BTNHIGHLIGHT)));
  // Row 22 and column 15 are the first ones past the box. They must still be paper, since the
  // fixed background is off.
  EXPECT_EQ(canvas.HexAt(8, 22), Hex(kPaper));
  EXPECT_EQ(canvas.HexAt(15, 15), Hex(kPaper));
  const CRect ink = canvas.Ink(CRect(15, 2, 110, 26), kPaper);
  ASSERT_FALSE(ink.IsRectEmpty());
  // The caption starts at 2 + 18 = 20; the two further pixels allow for the blank space a glyph
  // may have on its left.
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.left, 22);
  EXPECT_GE(ink.top, 9);
  EXPECT_LE(ink.bottom, 22);
  Canvas wide(40, 30);
  // From 2 to 17 is 15 pixels, the smallest width that gets a box.
  check.DrawObject(&wide.dc, CRect(2, 2, 17, 26));
  EXPECT_EQ(wide.HexAt(2, 9), Hex(Sys(COLOR_BTNSHADOW)));
}

TEST_F(ButtonsTest, APushButtonCheckBoxCaptionsTheWholeObjectFiveIn) {
  CBaseCheckBox check;
  Prepare(check, "Auto");
  check.SetChkStyle(1);
  Canvas canvas(100, 30);
  const CRect rect(2, 2, 12, 26);  // narrower than 15: the push look draws all the same
  check.DrawObject(&canvas.dc, rect);
  EXPECT_EQ(canvas.HexAt(2, 2), Hex(Sys(COLOR_WINDOWTEXT)));
  EXPECT_EQ(canvas.HexAt(3, 3), Hex(Sys(COLOR_3DHIGHLIGHT)));

  Canvas big(100, 30);
  check.DrawObject(&big.dc, CRect(2, 2, 98, 26));
  EXPECT_EQ(big.HexAt(97, 25), Hex(Sys(COLOR_WINDOWTEXT)));
  const CRect ink = big.Ink(CRect(5, 5, 95, 23), kFace);
  ASSERT_FALSE(ink.IsRectEmpty());
  // The caption starts 5 pixels in, at 2 + 5 = 7, again with two pixels to spare for the first
  // glyph.
  EXPECT_GE(ink.left, 7);
  EXPECT_LE(ink.left, 9);
  EXPECT_LE(std::abs((ink.top - 2) - (26 - ink.bottom)), 3);
}

TEST_F(ButtonsTest, ARadioButtonDrawsNothingBelowFifteenPixels) {
  CBaseRadio radio;
  Prepare(radio, "Open");
  // The background is switched on to show a difference from the check box: below 15 pixels the
  // radio button does not even fill that.
  radio.SetFixBkgnd(TRUE);
  {
    Canvas canvas(40, 30);
    radio.DrawObject(&canvas.dc, CRect(2, 2, 16, 26));
    EXPECT_TRUE(canvas.Untouched());
  }
  // 15 wide: the 13-pixel button at T + H / 2 - 7, the rest of the face as fixed
  // background.
  auto draw = [&](Canvas& canvas, BOOL head) {
    radio.SetSelGroup(head);
    // The button's top is 2 + 24 / 2 - 7 = 7, and its 13 pixels end before row 20, so its middle
    // is (8, 13), the pixel compared below.
    radio.DrawObject(&canvas.dc, CRect(2, 2, 17, 26));  // button (2, 7, 15, 20)
  };
  Canvas plain(40, 30), head(40, 30);
  draw(plain, FALSE);
  draw(head, TRUE);
  EXPECT_EQ(plain.HexAt(8, 13), Hex(Sys(COLOR_WINDOW)));
  EXPECT_EQ(head.HexAt(8, 13), Hex(Sys(COLOR_WINDOWTEXT)));  // the group's head is selected
  EXPECT_EQ(plain.HexAt(8, 7), Hex(Sys(COLOR_BTNSHADOW)));
  // Rows 6 and 20 lie just above and below the button and show the filled face. The fill reaches
  // the last pixel (16, 25) and stops before column 17.
  EXPECT_EQ(plain.HexAt(8, 6), Hex(kFace));
  EXPECT_EQ(plain.HexAt(8, 20), Hex(kFace));
  EXPECT_EQ(plain.HexAt(16, 25), Hex(kFace));
  EXPECT_EQ(plain.HexAt(17, 25), Hex(kPaper));

  Canvas wide(120, 30);
  // The radio button is still the head of its group from the last draw. With the background off,
  // the caption is measured against paper.
  radio.SetFixBkgnd(FALSE);
  radio.DrawObject(&wide.dc, CRect(2, 2, 110, 26));
  const CRect ink = wide.Ink(CRect(16, 2, 110, 26), kPaper);
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.left, 22);
  EXPECT_EQ(wide.HexAt(1, 13), Hex(kPaper));
}

// A sheet of the design views. Each object draws inside its own rectangle only; its caption's
// ink lies within it where its alignment puts it, the radio given a red text in red.
TEST_F(ButtonsTest, DesignSheet) {
  Canvas canvas(420, 200);
  const COLORREF face = Sys(COLOR_BTNFACE);
  // The sheet has the same colour as the objects' faces, so a face fill leaves no trace and only
  // frames, boxes and captions count as ink.
  canvas.dc.FillSolidRect(0, 0, 420, 200, face);
  auto setFace = [&](CBaseObject& o, const char* title) {
    o.SetTitle(title);
    o.SetFaceColor(face);
  };
  // The rectangle of the pixels of one colour within an area; empty when there is none.
  auto inkOf = [&](COLORREF colour, CRect area) {
    CRect ink(0, 0, 0, 0);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        if (canvas.At(x, y) != colour) continue;
        // The first hit sets the rectangle and later ones widen it by one pixel square each. Hits
        // at (9, 6) and (5, 7) give (5, 6, 10, 8), right and bottom exclusive.
        if (ink.IsRectEmpty()) {
          ink.SetRect(x, y, x + 1, y + 1);
          continue;
        }
        ink.UnionRect(ink, CRect(x, y, x + 1, y + 1));
      }
    return ink;
  };
  struct Drawn {
    CRect cell;
    COLORREF text;
    // A value of -1 marks a check box, whose caption is checked by its place beside the box
    // instead.
    int align;  // 0 left, 1 centre, 2 right
    const char* name;
  };
  // The order of drawing fixes the indexes: buttons are 0 to 3, check boxes 4 to 6, radio buttons
  // 7 to 9. The red caption is looked up as entry 8 at the end, so an object added before it
  // shifts that number.
  std::vector<Drawn> drawn;
  for (int i = 0; i < 4; ++i) {
    CBaseButton button;
    setFace(button, i == 0 ? "买入" : i == 1 ? "卖出 (平)" : i == 2 ? "Flat" : "Left");
    button.SetBtnStyle(i == 2 ? 1 : 0);
    button.SetBorderStyle(i == 1 ? 2 : i == 3 ? 1 : 0);
    button.SetHAlign(i == 3 ? 0 : 1);
    button.SetUseBoldFont(i == 0);
    // Cells are 90 wide and start 100 apart, so they never overlap. The ink sum below relies on
    // this, because a shared pixel would be counted twice.
    const CRect cell(10 + i * 100, 10, 100 + i * 100, 36);
    button.DrawObject(&canvas.dc, cell);
    drawn.push_back({cell, button.GetTextColor(), i == 3 ? 0 : 1, "button"});
  }
  for (int i = 0; i < 3; ++i) {
    CBaseCheckBox check;
    setFace(check, i == 0 ? "自动下单" : i == 1 ? "Push style" : "14 px");
    check.SetChkStyle(i == 1 ? 1 : 0);
    // The third check box is 244 - 230 = 14 pixels wide, one below the width at which the box
    // appears.
    const CRect cell = i == 2 ? CRect(230, 60, 244, 84) : CRect(10 + i * 110, 60, 110 + i * 110, 84);
    check.DrawObject(&canvas.dc, cell);
    drawn.push_back({cell, check.GetTextColor(), -1, "check box"});
  }
  for (int i = 0; i < 3; ++i) {
    CBaseRadio radio;
    setFace(radio, i == 0 ? "开仓" : i == 1 ? "平仓" : "Right");
    radio.SetSelGroup(i == 0);
    radio.SetHAlign(i == 2 ? 2 : 0);
    radio.SetTextColor(i == 1 ? RGB(200, 0, 0) : Sys(COLOR_WINDOWTEXT));
    const CRect cell(10 + i * 130, 110, 130 + i * 130, 134);
    radio.DrawObject(&canvas.dc, cell);
    drawn.push_back({cell, radio.GetTextColor(), i == 2 ? 2 : 0, "radio"});
  }
  EXPECT_EQ(canvas.HexAt(10, 10), Hex(Sys(COLOR_3DDKSHADOW)));  // border 0 of the first button
  // The path is relative, so the picture lands under the directory the test runs in. Its content
  // is not compared; only saving it has to succeed.
  const std::string dir = "screenshots/formparts";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::SaveBitmapToPng(canvas.Bitmap(), dir + "/buttons.png"));

  // Outside the objects' rectangles the sheet keeps its face.
  const int outside = canvas.Count(CRect(0, 0, 420, 200), [&](COLORREF) { return true; }) -
                      canvas.Count(face, CRect(0, 0, 420, 200));
  // Despite its name, the count above covers the non-face pixels of the whole sheet. This one sums
  // them cell by cell, so the two are equal only if no object drew beyond its cell; one stray
  // pixel makes the first larger by one.
  int inside = 0;
  for (const Drawn& d : drawn) inside += canvas.Count(d.cell, [&](COLORREF c) { return c != face; });
  EXPECT_EQ(outside, inside) << "ink outside the objects";
  for (size_t k = 0; k < drawn.size(); ++k) {
    const Drawn& d = drawn[k];
    SCOPED_TRACE(std::string(d.name) + " " + std::to_string(k));
    // Within the borders.
    const CRect ink = inkOf(d.text, CRect(d.cell.left + 3, d.cell.top + 3, d.cell.right - 3, d.cell.bottom - 3));
    // This has to come before the assertion, because a check box of that width has no caption to
    // find. The other two are 100 wide and go on.
    if (d.align < 0 && d.cell.Width() < 20) continue;  // the box alone fills a 14-pixel check box
    ASSERT_FALSE(ink.IsRectEmpty()) << "no caption";
    const int left = ink.left - d.cell.left, right = d.cell.right - ink.right;
    // The box ends 13 pixels from the left edge, so ink that reaches past 20 must belong to the
    // caption.
    if (d.align < 0) EXPECT_GT(ink.right, d.cell.left + 20) << "a caption beside the box";
    // Centred vertically.
    EXPECT_LE(std::abs((ink.top - d.cell.top) - (d.cell.bottom - ink.bottom)), 4);
    if (d.align == 1) EXPECT_LE(std::abs(left - right), 3) << "centred";
    if (d.align == 0) EXPECT_LT(left, right) << "on the left";
    if (d.align == 2) EXPECT_LT(right, left) << "on the right";
  }
  // The red caption is the second radio's alone.
  EXPECT_GT(canvas.Count(RGB(200, 0, 0), drawn[8].cell), 10);
  // If the count over the whole sheet equals the count in this one cell, the red text colour has
  // not carried over to an object drawn later.
  EXPECT_EQ(canvas.Count(RGB(200, 0, 0)), canvas.Count(RGB(200, 0, 0), drawn[8].cell));
}

}  // namespace buttons_test
