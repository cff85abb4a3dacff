// The group box, picture and HTML view objects: their Property, copies and design views.
#include "formparts/panels.h"

#include <filesystem>
#include <memory>

#include "formparts/drawing.h"
#include "formparts/form.h"
#include "platform/testing/capture.h"
#include "screenobjecttest.h"

namespace panels_test {

using formparts::CBaseGroupBox;
using formparts::CBaseHtmlView;
using formparts::CBaseObject;
using formparts::CBasePicture;
using screenobjecttest::Canvas;
using screenobjecttest::DesignForm;
using screenobjecttest::Hex;
using screenobjecttest::kFace;
using screenobjecttest::KindTableMakes;
using screenobjecttest::kPaper;
using screenobjecttest::Sys;
using Strings = std::vector<std::string>;

// Loads the three panel objects from CTRL elements, saves and copies them, and draws them into a
// memory bitmap whose pixels are read back. Element and Saved, inherited from the fixture, turn
// text or an object into a CTRL element, which LoadObject then reads. The drawing tests paint on a
// Canvas filled beforehand with kPaper, so a pixel still in that colour was not touched.
// Rectangles exclude their right and bottom edge, so the last pixel of CRect(5, 10, 55, 45) is
// (54, 44). The last test puts the objects on one sheet, saves it as a PNG and checks where the
// ink lies.
constexpr COLORREF kText = RGB(0, 0, 160);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The dark edge colour expected of an object whose face is kFace. It comes from the shared drawing
// helper, so a test must first pass kFace to SetFaceColor or the comparison has no meaning.
COLORREF Etch() { return formparts::CBaseDrawHelper::DarkenColor(70, kFace); }

class PanelsTest : public screenobjecttest::ObjectTest {};

TEST_F(PanelsTest, TheKindTableMakesEachClass) {
  EXPECT_TRUE(KindTableMakes<CBaseGroupBox>("GroupBox"));
  EXPECT_TRUE(KindTableMakes<CBasePicture>("Picture"));
  EXPECT_TRUE(KindTableMakes<CBaseHtmlView>("HtmlView"));
}

TEST_F(PanelsTest, EachClassReadsItsPropertyWithTheDefaults) {
  CBaseGroupBox group;
  EXPECT_EQ(group.GetDSPKind(), 1);
  EXPECT_EQ(group.GetFixKind(), 1);
  // Both values are moved off their default of 1 first; otherwise the load of an empty Property
  // could not be seen to put them back.
  group.SetDSPKind(2);
  group.SetFixKind(0);
  group.LoadObject(Element("<CTRL><Property/></CTRL>"));
  EXPECT_EQ(group.GetDSPKind(), 1);
  EXPECT_EQ(group.GetFixKind(), 1);
  // The element name matches in any case, a negative kind is kept as it is, and the DSPKind of the
  // sibling element is ignored: the result is -3, not 9. The fix kind is stored under the
  // attribute name FixWidth.
  group.LoadObject(Element("<CTRL><PROPERTY DSPKind=\"-3\" FixWidth=\"0\"/><Other DSPKind=\"9\"/></CTRL>"));
  EXPECT_EQ(group.GetDSPKind(), -3);
  EXPECT_EQ(group.GetFixKind(), 0);

  CBasePicture picture;
  // Switched on before a load that has no Border attribute, to show that a missing attribute turns
  // the border off instead of leaving it alone.
  picture.SetUseBorder(TRUE);
  picture.LoadObject(Element("<CTRL><Property FileName=\"Image\\logo.bmp\"/></CTRL>"));
  EXPECT_EQ(picture.GetFileName(), "Image\\logo.bmp");
  EXPECT_FALSE(picture.IsUseBorder());
  // This element has no FileName, so the name from the previous load must disappear. A load
  // replaces the settings and does not merge with them.
  picture.LoadObject(Element("<CTRL><Property Border=\"1\"/></CTRL>"));
  EXPECT_TRUE(picture.IsUseBorder());
  EXPECT_EQ(picture.GetFileName(), "");

  CBaseHtmlView html;
  // The XML parser turns &amp; into a plain ampersand, so the object receives the address already
  // decoded.
  html.LoadObject(Element("<CTRL><property URL=\"http://q.example/a?b=1&amp;c=2\"/></CTRL>"));
  EXPECT_EQ(html.GetHtmlViewRUL(), "http://q.example/a?b=1&c=2");

  // Text that is no number, or a number too large for 32 bits such as 99999999999, makes
  // LoadObject throw instead of falling back to the default. Code that loads objects has to expect
  // _com_error.
  EXPECT_THROW(group.LoadObject(Element("<CTRL><Property FixWidth=\"wide\"/></CTRL>")), _com_error);
  EXPECT_THROW(picture.LoadObject(Element("<CTRL><Property Border=\"99999999999\"/></CTRL>")), _com_error);
}

TEST_F(PanelsTest, EachClassWritesItsTypeAndPropertyAndReadsItBack) {
  CBaseGroupBox group;
  group.SetTitle("委托");
  group.SetDSPKind(2);
  group.SetFixKind(0);
  CBasePicture picture;
  picture.SetFileName("Image\\图.png");
  picture.SetUseBorder(TRUE);
  CBaseHtmlView html, empty;
  html.SetHtmlViewURL("https://news.example/快讯?id=7&lang=zh");
  // One row per object to save. The back objects are raw pointers until the loop wraps each in a
  // unique_ptr, so a new row needs its own new object and must not share one.
  struct {
    CBaseObject* object;
    CBaseObject* back;
    const char* type;
    Strings property;
  } cases[] = {
      {&group, new CBaseGroupBox, "GroupBox", {"DSPKind", "FixWidth"}},
      {&picture, new CBasePicture, "Picture", {"FileName", "Border"}},
      {&html, new CBaseHtmlView, "HtmlView", {"URL"}},
      {&empty, new CBaseHtmlView, "HtmlView", {"URL"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<CBaseObject> back(c.back);
    IXMLDOMElementPtr control = Saved(*c.object);
    EXPECT_EQ(std::string(_bstr_t(control->getAttribute("Type"))), c.type);
    // The lists are compared with their order, so moving a child element or an attribute in the
    // saved form fails here, as does adding one.
    EXPECT_EQ(Children(control), (Strings{"Rect", "BaseProperty", "Property"}));
    EXPECT_EQ(Attributes(control, "Property"), c.property);
    back->LoadObject(control);
    // The rows hold base class pointers, so this loop can compare just the common title. The
    // settings of the separate classes are checked after it with typed objects.
    EXPECT_EQ(back->GetTitle(), c.object->GetTitle());
  }
  CBaseGroupBox groupBack;
  groupBack.LoadObject(Saved(group));
  EXPECT_EQ(groupBack.GetDSPKind(), 2);
  EXPECT_EQ(groupBack.GetFixKind(), 0);
  CBasePicture pictureBack;
  pictureBack.LoadObject(Saved(picture));
  EXPECT_EQ(pictureBack.GetFileName(), "Image\\图.png");
  EXPECT_TRUE(pictureBack.IsUseBorder());
  // The address, and an empty one, come back unchanged.
  CBaseHtmlView htmlBack;
  htmlBack.LoadObject(Saved(html));
  EXPECT_EQ(htmlBack.GetHtmlViewRUL(), "https://news.example/快讯?id=7&lang=zh");
  // The object still holds the news address here, so the empty result shows that an empty URL
  // overwrites an earlier one.
  htmlBack.LoadObject(Saved(empty));
  EXPECT_EQ(htmlBack.GetHtmlViewRUL(), "");
  // An empty address is still written as an attribute. Has tells an attribute that is absent from
  // one that is present but empty.
  EXPECT_TRUE(Has(Saved(empty), "Property", "URL"));
}

TEST_F(PanelsTest, CopyAndCloneTakeTheAddedSettings) {
  CBaseGroupBox group;
  group.SetName("g");
  group.SetDSPKind(2);
  group.SetFixKind(5);
  // Clone hands over a new object that the caller must delete, through a base pointer. The cast
  // shows that the copy has the class of its source.
  std::unique_ptr<CBaseObject> clone(group.Clone());
  auto* g = dynamic_cast<CBaseGroupBox*>(clone.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetName(), "g");
  EXPECT_EQ(g->GetDSPKind(), 2);
  EXPECT_EQ(g->GetFixKind(), 5);

  CBasePicture picture;
  picture.SetFileName("a.bmp");
  picture.SetUseBorder(TRUE);
  // The reset deletes the group box clone, so g must not be used from here on.
  clone.reset(picture.Clone());
  auto* p = dynamic_cast<CBasePicture*>(clone.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetFileName(), "a.bmp");
  EXPECT_TRUE(p->IsUseBorder());

  CBaseHtmlView html;
  html.SetHtmlViewURL("http://x");
  clone.reset(html.Clone());
  auto* h = dynamic_cast<CBaseHtmlView*>(clone.get());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetHtmlViewRUL(), "http://x");

  // A source of another class gives only the common settings.
  CBaseGroupBox other;
  other.SetDSPKind(3);
  // A picture has no display kind to give, so the 3 set above has to survive the copy.
  other.Copy(&picture);
  EXPECT_EQ(other.GetDSPKind(), 3);
}

// ---- Design views
// -------------------------------------------------------------------------------

TEST_F(PanelsTest, AGroupBoxWithoutATitleDrawsTheEtchedFrame) {
  CBaseGroupBox group;
  group.SetFaceColor(kFace);
  Canvas canvas(60, 50);
  group.DrawObject(&canvas.dc, CRect(5, 10, 55, 45));
  // The etched frame is two one-pixel rectangles, the light one shifted right and down by one. The
  // dark one runs from (5, 10) to (53, 43), the light one from (6, 11) to (54, 44).
  EXPECT_EQ(canvas.HexAt(5, 10), Hex(Etch()));
  EXPECT_EQ(canvas.HexAt(30, 10), Hex(Etch()));
  EXPECT_EQ(canvas.HexAt(5, 30), Hex(Etch()));
  EXPECT_EQ(canvas.HexAt(54, 44), Hex(Sys(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(canvas.HexAt(6, 11), Hex(Sys(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(canvas.HexAt(53, 43), Hex(Etch()));
  // The face colour serves just to derive the dark edge: the inside of the box is not filled.
  EXPECT_EQ(canvas.HexAt(30, 30), Hex(kPaper));
  EXPECT_EQ(canvas.HexAt(4, 9), Hex(kPaper));

  // A border style replaces the etched frame.
  group.SetBorderStyle(formparts::kBorderTextFrame);
  Canvas framed(60, 50);
  group.DrawObject(&framed.dc, CRect(5, 10, 55, 45));
  EXPECT_EQ(framed.HexAt(5, 10), Hex(Sys(COLOR_WINDOWTEXT)));
  EXPECT_EQ(framed.HexAt(6, 11), Hex(kPaper));
}

TEST_F(PanelsTest, ATitleInterruptsTheTopEdgeOneCaptionHeightIn) {
  CBaseGroupBox group;
  group.SetFaceColor(kFace);
  group.SetTextColor(kText);
  group.SetTitle("Order");
  // The caption's extent in the caption font, the default GUI font.
  CSize extent;
  {
    // The size of this canvas does not matter, since it is used to measure and not to draw.
    Canvas measure(10, 10);
    LOGFONTA lf = group.GetDefaultFont();
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = measure.dc.SelectObject(&font);
    extent = measure.dc.GetTextExtent(CString("Order"));
    // The old font goes back before the scope ends, because font is destroyed first and must not
    // still be selected in the DC.
    measure.dc.SelectObject(old);
  }
  const CRect rect(5, 20, 155, 70);
  Canvas canvas(160, 80);
  group.DrawObject(&canvas.dc, rect);
  // The gap starts one text height in from the left and is five pixels wider than the text. With a
  // height of 13 and a width of 28, say, it covers columns 18 to 50, and the frame resumes at 51.
  const int captionLeft = rect.left + extent.cy, captionRight = captionLeft + extent.cx + 5;
  EXPECT_EQ(canvas.HexAt(captionLeft - 1, rect.top), Hex(Etch()));
  EXPECT_EQ(canvas.HexAt(captionRight, rect.top), Hex(Etch()));
  EXPECT_EQ(canvas.HexAt(captionRight, rect.top + 1), Hex(Sys(COLOR_BTNHIGHLIGHT)));
  for (int x = captionLeft; x < captionRight; ++x) {
    // The test is for the absence of the two frame colours and not for paper, because the
    // caption's own pixels may lie on these rows.
    EXPECT_NE(canvas.HexAt(x, rect.top), Hex(Etch())) << x;
    EXPECT_NE(canvas.HexAt(x, rect.top + 1), Hex(Sys(COLOR_BTNHIGHLIGHT))) << x;
  }
  // The rest of the frame is whole; the caption sits across the top edge.
  EXPECT_EQ(canvas.HexAt(rect.left, rect.top + 20), Hex(Etch()));
  EXPECT_EQ(canvas.HexAt(rect.right - 1, rect.bottom - 1), Hex(Sys(COLOR_BTNHIGHLIGHT)));
  // The search is limited to the gap's columns and ends above the bottom edge, so the frame adds
  // nothing and the ink found is the caption's.
  const CRect ink = canvas.Ink(CRect(captionLeft, 0, captionRight, rect.top + 20), kPaper);
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_LT(ink.top, rect.top);
  EXPECT_GT(ink.bottom, rect.top + 1);
  EXPECT_GE(ink.left, captionLeft);
  // The caption font must not stay selected after drawing; a stock font is left in the DC instead.
  EXPECT_EQ(::GetCurrentObject(canvas.dc, OBJ_FONT), ::GetStockObject(ANSI_VAR_FONT));
  // The clipping is undone: what follows draws everywhere.
  canvas.dc.FillSolidRect(captionLeft, rect.top, 1, 1, kWhite);
  EXPECT_EQ(canvas.HexAt(captionLeft, rect.top), Hex(kWhite));
}

TEST_F(PanelsTest, DisplayKindsTwoAndThree) {
  CBaseGroupBox group;
  group.SetFaceColor(kFace);
  group.SetTitle("x");
  group.SetDSPKind(3);
  Canvas nothing(60, 50);
  // Kind 3 draws nothing at all, not even the title set above.
  group.DrawObject(&nothing.dc, CRect(5, 5, 55, 45));
  EXPECT_TRUE(nothing.Untouched());

  // A line: the 3-D rectangle over the rectangle given; at run time its own thickness.
  formparts::CBaseForm runtime;
  DesignForm designer;
  group.SetDSPKind(2);
  // At run time the object's own size gives the thickness. With a fixed height the line is 2 high,
  // from 5 to 7; with a fixed width it is 30 wide, from 5 to 35. The other side comes from the
  // rectangle passed to DrawObject.
  group.SetRect(CRect(0, 0, 30, 2));
  struct {
    const char* name;
    formparts::CBaseForm* parent;
    int fix, border;
    CRect expected;
  } cases[] = {
      {"no form", nullptr, 1, 0, CRect(5, 5, 55, 45)},
      {"designing host", &designer, 1, 0, CRect(5, 5, 55, 45)},
      {"run time, fixed height", &runtime, 1, 0, CRect(5, 5, 55, 7)},
      {"run time, fixed width", &runtime, 0, 0, CRect(5, 5, 35, 45)},
      {"a border style: the face colour on both edges", nullptr, 1, 2, CRect(5, 5, 55, 45)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    group.SetParent(c.parent);
    group.SetFixKind(c.fix);
    group.SetBorderStyle(c.border);
    Canvas canvas(60, 50);
    group.DrawObject(&canvas.dc, CRect(5, 5, 55, 45));
    const CRect& e = c.expected;
    const COLORREF topLeft = c.border == 0 ? Etch() : kFace;
    const COLORREF bottomRight = c.border == 0 ? Sys(COLOR_BTNHIGHLIGHT) : kFace;
    EXPECT_EQ(canvas.HexAt(e.left, e.top), Hex(topLeft));
    EXPECT_EQ(canvas.HexAt(e.right - 1, e.bottom - 1), Hex(bottomRight));
    EXPECT_EQ(canvas.HexAt(e.right, e.top), Hex(kPaper));
    EXPECT_EQ(canvas.HexAt(e.left, e.bottom), Hex(kPaper));
    // The corner checks above would miss paint elsewhere; the bounding box of all ink must equal
    // the expected rectangle.
    EXPECT_EQ(canvas.Ink(CRect(0, 0, 60, 50), kPaper), e);
  }
}

TEST_F(PanelsTest, PictureAndHtmlViewDrawWhitePlaceholders) {
  const CRect rect(3, 3, 43, 33);
  CBasePicture picture;
  picture.LoadObject(Element("<CTRL><Property FileName=\"a.bmp\"/></CTRL>"));
  Canvas plain(50, 40);
  picture.DrawObject(&plain.dc, rect);
  EXPECT_EQ(plain.Ink(CRect(0, 0, 50, 40), kPaper), rect);
  // Together with the check before it this proves a solid white fill: no ink lies outside the
  // rectangle and no other colour inside it. The file name does not show in the design view.
  EXPECT_EQ(plain.Ink(rect, kWhite), CRect(0, 0, 0, 0));

  picture.SetUseBorder(TRUE);
  Canvas framed(50, 40);
  picture.DrawObject(&framed.dc, rect);
  EXPECT_EQ(framed.HexAt(3, 3), Hex(Sys(COLOR_WINDOWTEXT)));
  EXPECT_EQ(framed.HexAt(42, 32), Hex(Sys(COLOR_WINDOWTEXT)));
  EXPECT_EQ(framed.HexAt(4, 4), Hex(kWhite));

  CBaseHtmlView html;
  Canvas page(50, 40);
  html.DrawObject(&page.dc, rect);
  // The sunken edge is two pixels deep and is drawn on a rectangle one pixel smaller, (3, 3) to
  // (42, 32), over the white fill.
  EXPECT_EQ(page.HexAt(3, 3), Hex(Sys(COLOR_BTNSHADOW)));
  EXPECT_EQ(page.HexAt(41, 31), Hex(Sys(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(page.HexAt(4, 4), Hex(Sys(COLOR_3DDKSHADOW)));
  EXPECT_EQ(page.HexAt(40, 30), Hex(Sys(COLOR_3DLIGHT)));
  EXPECT_EQ(page.HexAt(42, 32), Hex(kWhite));  // the last column and row stay white
  EXPECT_EQ(page.HexAt(42, 10), Hex(kWhite));
  EXPECT_EQ(page.HexAt(20, 15), Hex(kWhite));
  EXPECT_EQ(page.HexAt(43, 33), Hex(kPaper));
}

// A sheet of the design views.
TEST_F(PanelsTest, DesignSheet) {
  Canvas canvas(420, 200);
  const COLORREF face = Sys(COLOR_BTNFACE);
  // The sheet's ground is the face colour and not paper, so the checks below count what differs
  // from face.
  canvas.dc.FillSolidRect(0, 0, 420, 200, face);
  CBaseGroupBox titled, untitled, bordered, line;
  for (CBaseGroupBox* g : {&titled, &untitled, &bordered, &line}) g->SetFaceColor(face);
  titled.SetTitle("委托条件");
  bordered.SetTitle("Bold, border 1");
  bordered.SetUseBoldFont(TRUE);
  bordered.SetBorderStyle(1);
  line.SetDSPKind(2);
  titled.DrawObject(&canvas.dc, CRect(10, 20, 140, 90));
  untitled.DrawObject(&canvas.dc, CRect(150, 20, 270, 90));
  bordered.DrawObject(&canvas.dc, CRect(280, 20, 410, 90));
  line.DrawObject(&canvas.dc, CRect(10, 105, 410, 107));
  CBasePicture picture, framedPicture;
  framedPicture.SetUseBorder(TRUE);
  picture.DrawObject(&canvas.dc, CRect(10, 120, 130, 190));
  framedPicture.DrawObject(&canvas.dc, CRect(150, 120, 270, 190));
  CBaseHtmlView html;
  html.DrawObject(&canvas.dc, CRect(290, 120, 410, 190));
  EXPECT_EQ(canvas.HexAt(150, 20), Hex(formparts::CBaseDrawHelper::DarkenColor(70, face)));
  const std::string dir = "screenshots/formparts";
  std::filesystem::create_directories(dir);
  // Saved before the remaining checks, so the picture is there to look at even when one of them
  // fails.
  EXPECT_TRUE(platform::test::SaveBitmapToPng(canvas.Bitmap(), dir + "/panels.png"));

  // Each object draws inside its own rectangle, a titled group box's caption also on its top
  // edge: the sheet keeps its face elsewhere.
  const std::vector<CRect> cells = {CRect(10, 20, 140, 90),   CRect(150, 20, 270, 90),  CRect(280, 20, 410, 90),
                                    CRect(10, 105, 410, 107), CRect(10, 120, 130, 190), CRect(150, 120, 270, 190),
                                    CRect(290, 120, 410, 190)};
  int inside = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    CRect c = cells[i];
    // Boxes 0 and 2 have titles, whose upper half rises above the frame. Twelve more rows are
    // allowed for it, so the first cell starts at row 8. The enlarged cells must not overlap, or
    // shared pixels would be counted twice and the sums would differ.
    if (i == 0 || i == 2) c.top -= 12;
    inside += canvas.Count(c, [&](COLORREF p) { return p != face; });
  }
  EXPECT_EQ(canvas.Count(CRect(0, 0, 420, 200), [&](COLORREF p) { return p != face; }), inside)
      << "ink outside the objects";
  // The cell is 400 by 2, so 800 pixels at most can count.
  EXPECT_GT(canvas.Count(cells[3], [&](COLORREF p) { return p != face; }), 300) << "the line";
  // A group box's title in its text colour at its top left, its middle on the frame's top
  // edge; the untitled box shows none.
  const COLORREF ink = titled.GetTextColor();
  // Looks for the exact text colour, unlike Canvas::Ink, which takes whatever is not background.
  // Blended pixels at the edges of letters are therefore left out, and so is a frame in other
  // colours.
  auto inkOf = [&](const CRect& area) {
    CRect box(0, 0, 0, 0);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (canvas.At(x, y) == ink) box = box.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : box | CRect(x, y, x + 1, y + 1);
    return box;
  };
  for (int i : {0, 2}) {
    SCOPED_TRACE(i == 0 ? "titled" : "bold");
    const CRect title = inkOf(CRect(cells[i].left, cells[i].top - 12, cells[i].right, cells[i].bottom));
    ASSERT_FALSE(title.IsRectEmpty());
    // For a title on rows 14 to 26 the sum is 14 + 27, half of it is 20, and the frame's top at 20
    // gives a distance of 0.
    EXPECT_LE(std::abs((title.top + title.bottom) / 2 - cells[i].top), 3) << "on the top edge";
    EXPECT_GE(title.left - cells[i].left, 8) << "a text height in from the left";
    EXPECT_LT(title.left - cells[i].left, 20) << "on the left";
    EXPECT_LT(title.right, cells[i].right - 10) << "whole, short of the right side";
  }
  EXPECT_TRUE(inkOf(CRect(150, 8, 270, 90)).IsRectEmpty()) << "text in the untitled box";
  EXPECT_LT(inkOf(CRect(10, 8, 140, 90)).Width(), inkOf(CRect(280, 8, 410, 90)).Width()) << "the longer bold title";
}

}  // namespace panels_test
