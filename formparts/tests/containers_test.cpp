// The tab and the screen control: their state, their elements read and written, their
// load errors, copies, and the tab's four strips checked pixel by pixel (and pictured in
// screenshots/formparts of the test folder).
#include "formparts/containers.h"

#include <filesystem>
#include <memory>
#include <string>

#include "kindform.h"
#include "platform/afxwin.h"
#include "platform/testing/capture.h"
#include "screenobjecttest.h"

namespace containers_test {

using formparts::_BASE_TAB;
using formparts::CBaseScreenCtrl;
using formparts::CBaseTab;
using formtest::CKindForm;
using formtest::ParseElement;
using formtest::SavedElement;

using screenobjecttest::Canvas;
using screenobjecttest::Hex;
using screenobjecttest::kPaper;
// The face colour given to the tabs. It differs from the other colours here, so a bare piece of
// strip cannot be taken for a tab, a line or the page.
constexpr COLORREF kFace = RGB(90, 140, 200);
// This and the next two are the colours of a selected tab without its own: the highlight, the
// first fill and the second fill, in the order GetDefSelectColor returns them.
constexpr COLORREF kRedLight = RGB(252, 201, 201);
constexpr COLORREF kRed = RGB(232, 36, 36);
constexpr COLORREF kDarkRed = RGB(195, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The two fills of a tab that is not selected. kGreyEdge is its outline, where a selected tab has
// a black one.
constexpr COLORREF kGrey1 = RGB(224, 224, 224);
constexpr COLORREF kGrey2 = RGB(238, 238, 238);
constexpr COLORREF kGreyEdge = RGB(168, 168, 168);

// Every pixel of the canvas, row by row.
std::string Pixels(Canvas& canvas, int width, int height) {
  // Width and height are not part of the string, so two pictures can be compared only when both
  // were read with the same size.
  std::string out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out += Hex(canvas.At(x, y));
  return out;
}

// A tab whose selected page is the one given.
class CSelectingTab : public CBaseTab {
 public:
  // Drawing asks this method which tab to show as selected. CBaseTab itself answers 0, so other
  // pages can be tested only through an override.
  int GetCurSel() override { return selected; }
  // Public, so that a test can select another page between two drawings of the same tab.
  int selected = 0;
};

// Sets the count first, because GetBaseTab gives null for a page beyond it. Pages that were
// already there get a new title only: their screen and their colours stay.
void SetPages(CBaseTab& tab, std::initializer_list<const char*> titles) {
  tab.SetItemCount(static_cast<LONG>(titles.size()));
  LONG i = 0;
  for (const char* title : titles) tab.GetBaseTab(i++)->strTitle = title;
}

// Exactly three entries make the colours the page's own, in the order highlight, first fill,
// second fill. A list of another length is saved as if the page had none.
void SetOwnColours(_BASE_TAB* page, COLORREF hlight, COLORREF fill1, COLORREF fill2) {
  page->arColor.SetSize(3);
  page->arColor[0] = hlight;
  page->arColor[1] = fill1;
  page->arColor[2] = fill2;
}

// One point of a picture in canvas coordinates, with the colour expected there and the words that
// name it in a failure.
struct Pixel {
  int x, y;
  COLORREF colour;
  const char* what;
};

// Compares the colours as hex text, so a failure shows readable values. It goes on after a
// mismatch, and one run reports all the wrong points.
void ExpectPixels(Canvas& canvas, std::initializer_list<Pixel> pixels) {
  for (const Pixel& p : pixels)
    EXPECT_EQ(Hex(canvas.At(p.x, p.y)), Hex(p.colour)) << p.what << " at (" << p.x << ", " << p.y << ")";
}

class ContainersTest : public formtest::FormTest {};

// ---- The tab's state ----------------------------------------------------------------------------

TEST_F(ContainersTest, ANewOrClearedTabHasOnePageOfSeventyFivePixels) {
  CBaseTab tab;
  EXPECT_EQ(tab.GetStyle(), formparts::kTabTop);
  EXPECT_EQ(tab.GetItemCount(), 1);
  EXPECT_EQ(tab.GetItemArray()->GetSize(), 1);
  EXPECT_TRUE(tab.IsItemDestroy());
  EXPECT_EQ(tab.GetItemMinLength(), 75);
  EXPECT_FALSE(tab.IsFixBkgnd());
  // The text is compared whole, so the order of the attributes is part of what is fixed here,
  // along with the values of a new tab.
  EXPECT_EQ(SavedElement(tab),
            "<CTRL Type=\"Tab\"><Rect left=\"0\" top=\"0\" right=\"0\" bottom=\"0\" PositionMode=\"1\" "
            "AutoSizing=\"0\"/><Property Style=\"0\" ItemDestroy=\"1\" MinLength=\"75\" Border=\"0\" Count=\"1\" "
            "Name=\"\" ID=\"0\" EKey=\"\"/><TabEX><BaseTab Title=\"\" Screen=\"\" FixClr=\"0\"/></TabEX></CTRL>");

  // Three pages, so that Clear has some to drop, and a first page with title, screen and colours,
  // so that it can be seen what Clear leaves alone.
  SetPages(tab, {"first", "second", "third"});
  tab.GetBaseTab(0)->strScreen = "1101";
  SetOwnColours(tab.GetBaseTab(0), 1, 2, 3);
  tab.SetStyle(3);
  tab.SetItemDestroy(FALSE);
  // -1 is a valid length, which sizes the tabs by their captions, so Clear has a real setting to
  // put back to 75.
  tab.SetItemMinLength(-1);
  tab.Clear();
  EXPECT_EQ(tab.GetStyle(), 0);
  EXPECT_TRUE(tab.IsItemDestroy());
  EXPECT_EQ(tab.GetItemMinLength(), 75);
  ASSERT_EQ(tab.GetItemCount(), 1);
  // The surviving first page keeps what it holds.
  EXPECT_EQ(tab.GetBaseTab(0)->strTitle, "first");
  EXPECT_EQ(tab.GetBaseTab(0)->strScreen, "1101");
  EXPECT_EQ(tab.GetBaseTab(0)->arColor.GetSize(), 3);
}

TEST_F(ContainersTest, TheCountKeepsTheFirstPagesAndAppendsEmptyOnes) {
  CBaseTab tab;
  SetPages(tab, {"a", "b", "c"});
  tab.SetItemCount(2);
  ASSERT_EQ(tab.GetItemArray()->GetSize(), 2);
  EXPECT_EQ(tab.GetBaseTab(1)->strTitle, "b");
  // An index past the end gives null, while a negative one throws, as checked below. Loops that
  // run up to null rely on the first.
  EXPECT_EQ(tab.GetBaseTab(2), nullptr);
  tab.SetItemCount(4);
  ASSERT_EQ(tab.GetItemArray()->GetSize(), 4);
  EXPECT_EQ(tab.GetBaseTab(1)->strTitle, "b");
  EXPECT_EQ(tab.GetBaseTab(3)->strTitle, "");
  EXPECT_EQ(tab.GetBaseTab(3)->arColor.GetSize(), 0);
  // The exception is thrown as a pointer, in the manner of MFC, so the type expected must be the
  // pointer type.
  EXPECT_THROW(tab.GetBaseTab(-1), CInvalidArgException*);
  // The count and the pages never part: a negative count keeps none.
  tab.SetItemCount(-3);
  EXPECT_EQ(tab.GetItemCount(), 0);
  EXPECT_EQ(tab.GetItemArray()->GetSize(), 0);

  // The methods a derived tab may replace, called directly to fix what the base class answers.
  CBaseTab hooks;
  COLORREF h = 0, f1 = 0, f2 = 0;
  hooks.GetDefSelectColor(h, f1, f2);
  EXPECT_EQ(Hex(h) + Hex(f1) + Hex(f2), Hex(kRedLight) + Hex(kRed) + Hex(kDarkRed));
  EXPECT_EQ(hooks.GetCurSel(), 0);
  // The rect holds the previous tab on entry and the next one on return. The new left is the old
  // right, 30, and the length of 40 takes it to 70. The height is 17 from the top, 5 + 17 = 22,
  // whatever the bottom was.
  CRect running(10, 5, 30, 99);
  hooks.GetItemRectHorz(7, running, 40);
  EXPECT_EQ(running, CRect(30, 5, 70, 22));
  // Set up again because the call above changed it in place.
  running = CRect(10, 5, 30, 99);
  // The same step downwards: from the old bottom of 99 to 99 + 40 = 139, and 17 wide, 10 + 17 =
  // 27. Index 7 has no page in either call and the result does not need one.
  hooks.GetItemRectVert(7, running, 40);
  EXPECT_EQ(running, CRect(10, 99, 27, 139));
}

// ---- Elements -------------------------------------------------------------------------------------

const char kTabElement[] =
    "<CTRL Type=\"Tab\"><Rect left=\"5\" top=\"6\" right=\"305\" bottom=\"206\" PositionMode=\"2\" "
    "AutoSizing=\"3\"/><Property Style=\"2\" ItemDestroy=\"0\" MinLength=\"-1\" Border=\"1\" Count=\"3\" "
    "Name=\"tabMain\" ID=\"4001\" EKey=\"10\"/><TabEX><BaseTab Title=\"First\" Screen=\"1101\" FixClr=\"1\" "
    "clrHLight=\"1\" clrLight=\"2\" clrDark=\"4294967295\"/><BaseTab Title=\"\" Screen=\"\" FixClr=\"0\"/>"
    "<BaseTab Title=\"Third\" Screen=\"1103\" FixClr=\"0\"/></TabEX></CTRL>";

TEST_F(ContainersTest, ATabReadsAndWritesItsOwnElementOnly) {
  CBaseTab tab;
  tab.LoadObject(ParseElement(kTabElement));
  EXPECT_EQ(tab.GetRect(), CRect(5, 6, 305, 206));
  EXPECT_EQ(tab.GetPositionMode(), 2);
  EXPECT_EQ(tab.GetAutoSizing(), 3);
  EXPECT_EQ(tab.GetStyle(), 2);
  EXPECT_FALSE(tab.IsItemDestroy());
  EXPECT_EQ(tab.GetItemMinLength(), -1);
  EXPECT_EQ(tab.GetBorderStyle(), 1);
  EXPECT_EQ(tab.GetName(), "tabMain");
  EXPECT_EQ(tab.GetCtrlID(), 4001);
  EXPECT_EQ(tab.GetEventKey(), "10");
  ASSERT_EQ(tab.GetItemCount(), 3);
  EXPECT_EQ(tab.GetBaseTab(0)->strTitle, "First");
  EXPECT_EQ(tab.GetBaseTab(0)->strScreen, "1101");
  ASSERT_EQ(tab.GetBaseTab(0)->arColor.GetSize(), 3);
  // The largest unsigned 32-bit number must come through whole: reading colours as signed numbers
  // would refuse it or change it.
  EXPECT_EQ(tab.GetBaseTab(0)->arColor[2], 4294967295u);
  EXPECT_EQ(tab.GetBaseTab(1)->arColor.GetSize(), 0);
  EXPECT_EQ(tab.GetBaseTab(2)->strScreen, "1103");
  // Writing gives back the text that was read, character by character, so kTabElement has to keep
  // the writer's order of attributes and its letter case.
  EXPECT_EQ(SavedElement(tab), kTabElement);

  // Names of its children in any case; BaseProperty and other children are not the tab's.
  CBaseTab other;
  // The BaseProperty here carries a title, an id of 9 and a colour, to show that none of them
  // reaches the tab: the id comes from Property, which says 2. PositionMode and EKey are left out
  // and fall back to 1 and to empty text.
  other.LoadObject(ParseElement(
      "<CTRL><RECT left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><BaseProperty Title=\"t\" CTRLID=\"9\" "
      "clrFace=\"255\"/><property Style=\"1\" ItemDestroy=\"1\" MinLength=\"0\" Border=\"0\" Count=\"0\" Name=\"n\" "
      "ID=\"2\"/><tabex/></CTRL>"));
  EXPECT_EQ(other.GetRect(), CRect(1, 2, 3, 4));
  EXPECT_EQ(other.GetPositionMode(), 1);
  EXPECT_EQ(other.GetTitle(), "");
  EXPECT_EQ(other.GetCtrlID(), 2);
  EXPECT_EQ(other.GetItemCount(), 0);
  EXPECT_EQ(other.GetEventKey(), "");
  // A tab without pages still writes its list element, though empty.
  EXPECT_NE(SavedElement(other).find("<TabEX/>"), std::string::npos);
  // A colour list that is not three colours is not written as the page's own.
  other.SetItemCount(1);
  // One colour instead of three: the page is written with FixClr 0 and without colour attributes.
  other.GetBaseTab(0)->arColor.Add(5);
  EXPECT_NE(SavedElement(other).find("FixClr=\"0\"/>"), std::string::npos);
}

TEST_F(ContainersTest, AScreenControlKeepsItsRectNameIdAndScreenAndNothingElse) {
  CBaseScreenCtrl screen;
  EXPECT_FALSE(screen.IsFixBkgnd());
  screen.SetRect(CRect(10, 20, 410, 320));
  screen.SetPositionMode(3);
  screen.SetAutoSizing(2);
  screen.SetName("scrOrders");
  screen.SetCtrlID(5001);
  // The title doubles as the name of the screen shown: it is written as ScrnName and read back
  // into the title.
  screen.SetTitle("2105");
  // From here to the font setting come values that the element has no place for. They are set so
  // that the exact text below would show it if one were written.
  screen.SetFaceColor(RGB(1, 2, 3));
  screen.SetCtrlTip("tip");
  screen.SetTRID(77);
  screen.SetUseMyFont(TRUE);
  const std::string saved = SavedElement(screen);
  EXPECT_EQ(saved,
            "<CTRL Type=\"ScreenCtrl\"><Rect left=\"10\" top=\"20\" right=\"410\" bottom=\"320\" PositionMode=\"3\" "
            "AutoSizing=\"2\"/><Property ScrnName=\"2105\" Name=\"scrOrders\" ID=\"5001\"/></CTRL>");

  CBaseScreenCtrl read;
  read.LoadObject(ParseElement(saved));
  const CBaseScreenCtrl cleared;
  EXPECT_EQ(read.GetRect(), CRect(10, 20, 410, 320));
  EXPECT_EQ(read.GetPositionMode(), 3);
  EXPECT_EQ(read.GetAutoSizing(), 2);
  EXPECT_EQ(read.GetName(), "scrOrders");
  EXPECT_EQ(read.GetCtrlID(), 5001);
  EXPECT_EQ(read.GetTitle(), "2105");
  // Reading leaves this and the next three at the values of a new control, since the element says
  // nothing of them.
  EXPECT_EQ(read.GetFaceColor(), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(read.GetCtrlTip(), "");
  EXPECT_EQ(read.GetTRID(), 0);
  EXPECT_FALSE(read.IsUseMyFont());
  EXPECT_EQ(SavedElement(read), saved);
}

// The smallest form these tests load, around the given controls. Its clrBkgnd of 255 is the face
// colour that controls without a fixed background are later expected to have.
std::string FormWith(const std::string& controls) {
  return "<Form FormName=\"f\"><Rect Left=\"0\" Top=\"0\" Right=\"400\" Bottom=\"300\"/><Property BkDSPKind=\"0\" "
         "clrBkgnd=\"255\" FixBkgnd=\"0\"/><Controls>" +
         controls + "</Controls><Script Language=\"JavaScript\"/></Form>";
}

// Builds a tab element from its attributes and its pages. With pagesFirst the pages stand before
// the Property that holds their Count, so a reader meets them before it knows how many are
// allowed.
std::string TabControl(const std::string& property, const std::string& pages, bool pagesFirst = false) {
  const std::string rect = "<Rect left=\"0\" top=\"0\" right=\"100\" bottom=\"100\"/>";
  const std::string p = "<Property " + property + "/>";
  const std::string t = "<TabEX>" + pages + "</TabEX>";
  return "<CTRL Type=\"Tab\">" + rect + (pagesFirst ? t + p : p + t) + "</CTRL>";
}

// All the required attributes but Count, which each case adds itself. The space at the end is
// needed, since Count is appended directly.
const char kTabProperty[] = "Style=\"0\" ItemDestroy=\"1\" MinLength=\"75\" Border=\"0\" Name=\"t\" ID=\"1\" ";
const char kPage[] = "<BaseTab Title=\"a\" Screen=\"1\" FixClr=\"0\"/>";

TEST_F(ContainersTest, TheFormMakesBothAndBoundsTheCountOfPages) {
  // A thousand pages is the largest number accepted. The damaged cases below start at 1001.
  const std::string pages1000 = [] {
    std::string all;
    for (int i = 0; i < 1000; ++i) all += kPage;
    return all;
  }();
  // One file holds both ends of the range, 0 and 1000 pages, and a screen control, so the form
  // must also tell the two classes apart by their Type.
  const std::string path = WriteForm(
      "kinds.qsf", FormWith(TabControl(std::string(kTabProperty) + "Count=\"0\"", "") +
                            TabControl(std::string(kTabProperty) + "Count=\"1000\"", pages1000) +
                            "<CTRL Type=\"ScreenCtrl\"><Rect left=\"0\" top=\"0\" right=\"1\" bottom=\"1\"/><Property "
                            "ScrnName=\"0101\" Name=\"s\" ID=\"3\"/></CTRL>"));
  CKindForm form;
  form.LoadForm(path.c_str());
  EXPECT_EQ(form.GetLoadError(), "");
  ASSERT_EQ(form.Count(), 3);
  auto* empty = dynamic_cast<CBaseTab*>(form.GetBaseObject(0));
  auto* full = dynamic_cast<CBaseTab*>(form.GetBaseObject(1));
  auto* screen = dynamic_cast<CBaseScreenCtrl*>(form.GetBaseObject(2));
  // Has to end the test on failure, because the lines below use all three pointers.
  ASSERT_TRUE(empty && full && screen);
  EXPECT_EQ(empty->GetItemCount(), 0);
  EXPECT_EQ(full->GetItemCount(), 1000);
  EXPECT_EQ(full->GetBaseTab(999)->strTitle, "a");
  EXPECT_EQ(screen->GetTitle(), "0101");
  EXPECT_EQ(screen->GetTypeName(), "ScreenCtrl");
  // Neither fixes its background: both take the form's colour.
  EXPECT_EQ(empty->GetFaceColor(), 255u);
  EXPECT_EQ(screen->GetFaceColor(), 255u);
}

TEST_F(ContainersTest, DamagedElementsEndTheReadingWithAnErrorThatNamesTheirPlace) {
  // One page allowed, for the cases where the damage lies elsewhere or in the number of pages.
  const std::string count1 = std::string(kTabProperty) + "Count=\"1\"";
  struct {
    const char* name;
    std::string control;
    // The text expected after the path of the file: the way to the element, then the reason. The
    // number in BaseTab[2] counts from 1 and appears for the second of two pages, while a single
    // page is named without one. Pages standing before Count must give the same text as pages
    // after it, so the check cannot depend on the order of the elements.
    const char* where;
  } cases[] = {
      {"a negative count", TabControl(std::string(kTabProperty) + "Count=\"-1\"", ""),
       "Form/Controls/CTRL/Property: attribute Count \"-1\" is outside 0 to 1000"},
      {"a count beyond a thousand", TabControl(std::string(kTabProperty) + "Count=\"1001\"", kPage),
       "Form/Controls/CTRL/Property: attribute Count \"1001\" is outside 0 to 1000"},
      {"a count that is not a number", TabControl(std::string(kTabProperty) + "Count=\"many\"", ""),
       "Form/Controls/CTRL/Property: attribute Count \"many\" is not a 32-bit number"},
      {"more pages than the count", TabControl(count1, std::string(kPage) + kPage),
       "Form/Controls/CTRL/TabEX/BaseTab[2]: page 2 is beyond the 1 of Count"},
      {"pages before the count", TabControl(count1, std::string(kPage) + kPage, true),
       "Form/Controls/CTRL/TabEX/BaseTab[2]: page 2 is beyond the 1 of Count"},
      {"no style", TabControl("ItemDestroy=\"1\" MinLength=\"75\" Border=\"0\" Count=\"1\" Name=\"t\" ID=\"1\"", ""),
       "Form/Controls/CTRL/Property: attribute Style is missing"},
      {"own colours without the dark one",
       TabControl(count1, "<BaseTab Title=\"a\" Screen=\"1\" FixClr=\"1\" clrHLight=\"1\" clrLight=\"2\"/>"),
       "Form/Controls/CTRL/TabEX/BaseTab: attribute clrDark is missing"},
      {"a page without its screen", TabControl(count1, "<BaseTab Title=\"a\" FixClr=\"0\"/>"),
       "Form/Controls/CTRL/TabEX/BaseTab: attribute Screen is missing"},
      {"a comment among the pages", TabControl(count1, "<!-- x -->"),
       "Form/Controls/CTRL/TabEX: a comment node where only elements belong"},
      {"a tab rect without its bottom", "<CTRL Type=\"Tab\"><Rect left=\"0\" top=\"0\" right=\"100\"/></CTRL>",
       "Form/Controls/CTRL/Rect: attribute bottom is missing"},
      {"a screen control without its screen",
       "<CTRL Type=\"ScreenCtrl\"><Rect left=\"0\" top=\"0\" right=\"1\" bottom=\"1\"/><Property Name=\"s\" "
       "ID=\"3\"/></CTRL>",
       "Form/Controls/CTRL/Property: attribute ScrnName is missing"},
      {"text in a screen control", "<CTRL Type=\"ScreenCtrl\">x</CTRL>",
       "Form/Controls/CTRL: a text node where only elements belong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes over the same file, so it has to be loaded before the next one is written.
    const std::string path = WriteForm("damaged.qsf", FormWith(c.control));
    CKindForm form;
    // A damaged form is reported twice: by the exception, and by the text the form keeps for
    // GetLoadError. Both are checked, as a caller may use either.
    EXPECT_THROW(form.LoadForm(path.c_str()), _com_error);
    EXPECT_EQ(form.GetLoadError(), CString(path.c_str()) + ": " + c.where);
    // After a failed reading this counter must still stand at zero.
    EXPECT_EQ(form.initCreates, 0);
  }
}

TEST_F(ContainersTest, CopiesAndClonesKeepTheClassAndItsPages) {
  CBaseTab tab;
  tab.LoadObject(ParseElement(kTabElement));
  // The element is read directly here and not through a form, so the type name is set by hand to
  // give the clone one to carry over.
  tab.SetTypeName("Tab");
  // The tip and the face colour are not in the saved element. Comparing that text alone would not
  // show whether the clone took them, so they are checked by their getters.
  tab.SetCtrlTip("a tip the file does not keep");
  tab.SetFaceColor(RGB(9, 8, 7));
  std::unique_ptr<formparts::CBaseObject> clone(tab.Clone());
  auto* copy = dynamic_cast<CBaseTab*>(clone.get());
  // Clone returns a pointer to the base class. The cast proves that the object behind it is a tab
  // and not a plain object with the same rect.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(SavedElement(*copy), kTabElement);
  EXPECT_EQ(copy->GetTypeName(), "Tab");
  EXPECT_EQ(copy->GetCtrlTip(), "a tip the file does not keep");
  EXPECT_EQ(copy->GetFaceColor(), RGB(9, 8, 7));
  // The pages are the copy's own.
  EXPECT_NE(copy->GetBaseTab(0), tab.GetBaseTab(0));
  // Changes the source after cloning. The clone must still hold the 1 read from clrHLight, which
  // it could not if the two shared a page or its list of colours.
  tab.GetBaseTab(0)->arColor[0] = 42;
  EXPECT_EQ(copy->GetBaseTab(0)->arColor[0], 1u);

  // A copy drops the pages the source lacks and the colours its page has not.
  CBaseTab target;
  // The target starts with more than the source has: four pages against three, and colours on the
  // second page, where the source has none. Copying must take away as well as add.
  SetPages(target, {"x", "y", "z", "w"});
  SetOwnColours(target.GetBaseTab(1), 1, 2, 3);
  target.Copy(&tab);
  ASSERT_EQ(target.GetItemCount(), 3);
  EXPECT_EQ(target.GetBaseTab(1)->strTitle, "");
  EXPECT_EQ(target.GetBaseTab(1)->arColor.GetSize(), 0);
  // A null source is ignored and the pages just copied stay as they are.
  target.CopyBaseTab(nullptr);
  EXPECT_EQ(target.GetBaseTab(2)->strTitle, "Third");

  CBaseScreenCtrl screen;
  screen.SetTitle("2105");
  screen.SetName("s");
  screen.SetCtrlTip("tip");
  std::unique_ptr<formparts::CBaseObject> screenClone(screen.Clone());
  ASSERT_NE(dynamic_cast<CBaseScreenCtrl*>(screenClone.get()), nullptr);
  EXPECT_EQ(screenClone->GetTitle(), "2105");
  EXPECT_EQ(screenClone->GetCtrlTip(), "tip");
}

// ---- Drawing ------------------------------------------------------------------------------------

// Two pages, 60 pixels each, the first selected, the page area framed.
void PrepareTab(CBaseTab& tab, LONG style) {
  // Calling this on a tab already in use resets titles, lengths and border, and brings the count
  // back to two, but colours set on a page stay.
  tab.SetStyle(style);
  SetPages(tab, {"Test1", "Test2"});
  // With tabs of 60 pixels on a strip that starts at 10, the second tab starts at 70 when the
  // strip is on top. The points in the tests below are worked out from that.
  tab.SetItemMinLength(60);
  tab.SetBorderStyle(1);
  tab.SetFaceColor(kFace);
}

TEST_F(ContainersTest, TheFourStripsDrawTheirTabsAndFrames) {
  // A system colour and not a constant, so the expected frame follows the settings of the machine
  // that runs the test.
  const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
  struct {
    LONG style;
    CRect rect;
    // The strip takes 20 pixels from its side of the rect and the page gets the rest. On top that
    // is rows 10 to 29, with the line at row 30. Below, the line is at 110 - 20 = 90, and the
    // second tab's edge is two pixels further right than on top, at 72. The darker fill lies next
    // to the page on top, left and right, but at the bottom it lies on the far side.
    std::initializer_list<Pixel> pixels;
  } cases[] = {
      {formparts::kTabTop,
       CRect(10, 10, 190, 110),
       {{14, 14, kRed, "selected upper half"},
        {14, 25, kDarkRed, "selected lower half"},
        {14, 30, frame, "the page frame over the selected tab"},
        {11, 20, kRedLight, "selected highlight"},
        {10, 20, kBlack, "selected edge"},
        {71, 20, kWhite, "second highlight"},
        {70, 20, kGreyEdge, "second edge"},
        {74, 14, kGrey1, "second upper half"},
        {74, 25, kGrey2, "second lower half"},
        {74, 30, kBlack, "strip line"},
        {150, 20, kFace, "strip"},
        {10, 60, frame, "page frame"},
        {189, 60, frame, "page frame"},
        {100, 60, kPaper, "page"}}},
      {formparts::kTabBottom,
       CRect(10, 10, 190, 110),
       {{14, 94, kRed, "selected upper half"},
        {14, 104, kDarkRed, "selected lower half"},
        {14, 90, kBlack, "strip line"},
        {11, 100, kRedLight, "selected highlight"},
        {10, 100, kBlack, "selected edge"},
        {78, 94, kGrey1, "second upper half"},
        {78, 104, kGrey2, "second lower half"},
        {72, 100, kGreyEdge, "second edge"},
        {160, 100, kFace, "strip"},
        {10, 50, frame, "page frame"},
        {100, 50, kPaper, "page"}}},
      {formparts::kTabLeft,
       CRect(10, 10, 110, 190),
       {{14, 15, kRed, "selected outer half"},
        {25, 15, kDarkRed, "selected inner half"},
        {29, 15, frame, "the page frame over the selected tab"},
        {11, 15, kRedLight, "selected highlight"},
        {10, 40, kBlack, "selected edge"},
        {14, 75, kGrey1, "second outer half"},
        {25, 75, kGrey2, "second inner half"},
        {29, 75, kBlack, "strip line"},
        {10, 100, kGreyEdge, "second edge"},
        {20, 160, kFace, "strip"},
        {109, 100, frame, "page frame"},
        {60, 100, kPaper, "page"}}},
      {formparts::kTabRight,
       CRect(90, 10, 190, 190),
       {{174, 15, kDarkRed, "selected inner half"},
        {184, 15, kRed, "selected outer half"},
        {171, 15, kBlack, "strip line"},
        {187, 15, kRedLight, "selected highlight"},
        {188, 40, kBlack, "selected edge"},
        {174, 75, kGrey2, "second inner half"},
        {184, 75, kGrey1, "second outer half"},
        {180, 160, kFace, "strip"},
        {90, 100, frame, "page frame"},
        {130, 100, kPaper, "page"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    // A new tab and a new canvas for each style, so nothing drawn on one side can answer for
    // another.
    CBaseTab tab;
    PrepareTab(tab, c.style);
    Canvas canvas(200, 200);
    tab.DrawObject(&canvas.dc, c.rect);
    ExpectPixels(canvas, c.pixels);
  }
}

TEST_F(ContainersTest, OwnColoursShowOnTheSelectedTabAndRedWithout) {
  CSelectingTab tab;
  PrepareTab(tab, formparts::kTabTop);
  // No border here: the page frame would cover the row where strip line and selected tab meet, and
  // that row is checked below.
  tab.SetBorderStyle(0);
  SetOwnColours(tab.GetBaseTab(0), RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
  // Page 0 has its own colours and page 1 has none, so the two passes cover both sources of a
  // selected tab's colours. In the second pass page 0 must turn grey although it still holds its
  // three colours.
  for (int selected : {0, 1}) {
    SCOPED_TRACE(selected);
    tab.selected = selected;
    Canvas canvas(200, 120);
    tab.DrawObject(&canvas.dc, CRect(10, 10, 190, 110));
    if (selected == 0)
      ExpectPixels(canvas, {{14, 14, RGB(4, 5, 6), "own first fill"},
                            {14, 25, RGB(7, 8, 9), "own second fill"},
                            {11, 20, RGB(1, 2, 3), "own highlight"},
                            {14, 30, RGB(7, 8, 9), "the selected tab covers the strip line"},
                            {74, 30, kBlack, "strip line"},
                            {74, 14, kGrey1, "the other tab"}});
    else
      ExpectPixels(canvas, {{14, 14, kGrey1, "the page's colours only when selected"},
                            {74, 14, kRed, "red without own colours"},
                            {74, 25, kDarkRed, "red without own colours"},
                            {70, 20, kBlack, "selected edge"}});
  }
  // On the left the selected tab's inner half also covers the strip line.
  tab.selected = 0;
  // The same tab turned to the left side keeps its pages and their colours. The strip line is now
  // the column x = 29, and the selected tab covers it with its second fill.
  tab.SetStyle(formparts::kTabLeft);
  Canvas canvas(200, 200);
  tab.DrawObject(&canvas.dc, CRect(10, 10, 110, 190));
  ExpectPixels(canvas,
               {{29, 15, RGB(7, 8, 9), "the selected tab covers the strip line"}, {29, 75, kBlack, "strip line"}});
}

TEST_F(ContainersTest, TheStripIsClippedToItsRectWhereverTheWindowOriginLies) {
  // The origin shifts logical against device coordinates. GDI keeps clip regions in device units,
  // so a clip made from the logical rect without converting it would be off by just this amount.
  for (int origin : {0, 5, -7}) {
    SCOPED_TRACE(origin);
    CBaseTab tab;
    PrepareTab(tab, formparts::kTabTop);
    SetPages(tab, {"a", "b", "c"});  // the third tab runs past the right side
    Canvas canvas(220, 120);
    ::SetWindowOrgEx(canvas.dc, origin, origin, nullptr);
    // The rect moves along with the origin and so lands on the same pixels each time: with an
    // origin of 5, the logical left of 15 is device column 10.
    tab.DrawObject(&canvas.dc, CRect(10 + origin, 10 + origin, 190 + origin, 110 + origin));
    ::SetWindowOrgEx(canvas.dc, 0, 0, nullptr);
    // The origin is back at zero, so the same three points serve for every pass. The clip lets one
    // column past the rect's right side be painted and nothing beyond it.
    ExpectPixels(canvas, {{190, 14, kGrey1, "one pixel beyond the rect"},
                          {191, 14, kPaper, "two pixels beyond"},
                          {14, 14, kRed, "first tab"}});
  }
}

TEST_F(ContainersTest, CaptionsSizeTheTabsWhenTheMinimumLengthIsNegative) {
  Canvas measure(10, 10);
  CFont font;
  // The font of a new tab, so that the lengths measured here are those the drawing arrives at.
  const LOGFONTA tabFont = CBaseTab().GetFont();
  font.CreateFontIndirect(&tabFont);
  // The font must be selected before the two measurements below, or they would be those of the
  // canvas's default font.
  measure.dc.SelectObject(&font);
  const CSize test1 = measure.dc.GetTextExtent("Test1");
  // The side strips do not measure the caption: a tab there is as long as its number of characters
  // times the width of a "9". "Test1" has five characters, hence 5 * nine below.
  const int nine = measure.dc.GetTextExtent("9").cx;
  struct {
    LONG style;
    CRect rect;
    // For the top strip this is the start at 10 plus the width of the first caption. The bottom
    // strip adds two pixels, as it does with fixed lengths.
    CPoint secondEdge;  // where the second tab's edge is drawn
  } cases[] = {
      {formparts::kTabTop, CRect(10, 10, 190, 110), CPoint(10 + test1.cx, 20)},
      {formparts::kTabBottom, CRect(10, 10, 190, 110), CPoint(12 + test1.cx, 100)},
      {formparts::kTabLeft, CRect(10, 10, 110, 190), CPoint(15, 10 + 5 * nine)},
      {formparts::kTabRight, CRect(10, 10, 190, 190), CPoint(180, 10 + 5 * nine)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    CBaseTab tab;
    PrepareTab(tab, c.style);
    // Replaces the 60 pixels of PrepareTab, as any negative length makes the captions decide.
    tab.SetItemMinLength(-1);
    Canvas canvas(200, 200);
    tab.DrawObject(&canvas.dc, c.rect);
    EXPECT_EQ(Hex(canvas.At(c.secondEdge.x, c.secondEdge.y)), Hex(kGreyEdge));

    // Empty titles draw as "Test1", "Test2": the same picture; another title does not.
    SetPages(tab, {"", ""});
    Canvas untitled(200, 200);
    tab.DrawObject(&untitled.dc, c.rect);
    // The whole picture is compared, so the placeholder must be used both for the text and for the
    // length of the tab.
    EXPECT_EQ(Pixels(untitled, 200, 200), Pixels(canvas, 200, 200));
    // One letter differs and the number of characters is the same. On the side strips the tabs
    // therefore keep their length and only the drawn text can make the difference.
    SetPages(tab, {"Tesr1", ""});
    Canvas other(200, 200);
    tab.DrawObject(&other.dc, c.rect);
    EXPECT_NE(Pixels(other, 200, 200), Pixels(canvas, 200, 200));
  }
}

TEST_F(ContainersTest, NoPagesDrawTheStripAloneAndAnUnknownStyleNothing) {
  CBaseTab tab;
  PrepareTab(tab, formparts::kTabTop);
  // Has to follow PrepareTab, which sets two pages.
  tab.SetItemCount(0);
  Canvas canvas(200, 120);
  tab.DrawObject(&canvas.dc, CRect(10, 10, 190, 110));
  // Looks at each of the 20 rows and 180 columns of the strip, since a stray tab edge could be
  // anywhere. The assertion ends the test at the first wrong pixel instead of reporting thousands.
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 190; ++x) ASSERT_EQ(Hex(canvas.At(x, y)), Hex(kFace)) << x << ", " << y;
  ExpectPixels(canvas, {{100, 30, kBlack, "strip line"},
                        {10, 60, ::GetSysColor(COLOR_WINDOWTEXT), "page frame"},
                        {100, 60, kPaper, "page"}});

  // SetStyle takes numbers that stand for no side, and it is the drawing that leaves them out.
  for (LONG style : {4L, -1L}) {
    // Brings back the two pages and the border, so that the empty picture is due to the style and
    // not to the missing pages.
    PrepareTab(tab, style);
    Canvas nothing(200, 120);
    tab.DrawObject(&nothing.dc, CRect(10, 10, 190, 110));
    // Not even the page frame may appear, although the border is switched on.
    EXPECT_TRUE(nothing.Untouched()) << style;
  }
}

TEST_F(ContainersTest, AScreenControlDrawsAFrameOnly) {
  CBaseScreenCtrl screen;
  Canvas canvas(60, 60);
  // Right and bottom lie outside the rect, as usual in GDI, so the frame's last column is 49 and
  // its last row 39. The inside keeps the canvas colour: the control paints no background.
  screen.DrawObject(&canvas.dc, CRect(10, 10, 50, 40));
  const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
  ExpectPixels(canvas, {{10, 10, frame, "top left"},
                        {49, 39, frame, "bottom right"},
                        {30, 10, frame, "top"},
                        {30, 25, kPaper, "inside"},
                        {50, 25, kPaper, "outside"}});
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ContainersTest, DISABLED_PicturesOfTheFourStrips) {
  // Relative to the working directory, so the place of the pictures depends on where the test is
  // started. Being disabled, it runs only when GoogleTest is told to include disabled tests.
  const std::string dir = "screenshots/formparts";
  std::filesystem::create_directories(dir);
  const struct {
    LONG style;
    const char* name;
  } sides[] = {{formparts::kTabTop, "tab_top"},
               {formparts::kTabBottom, "tab_bottom"},
               {formparts::kTabLeft, "tab_left"},
               {formparts::kTabRight, "tab_right"}};
  for (const auto& side : sides) {
    CSelectingTab tab;
    tab.SetStyle(side.style);
    // Chinese captions, one empty title that gets its placeholder and one page with its own
    // colours, so each picture shows these kinds of tab side by side.
    SetPages(tab, {"期货报价", "期权", "", "Own colours"});
    SetOwnColours(tab.GetBaseTab(3), RGB(200, 230, 255), RGB(40, 110, 200), RGB(20, 70, 150));
    tab.GetBaseTab(2)->strScreen = "1103";
    // The bottom strip sizes its tabs by their captions, the others use fixed lengths: 75 on top
    // and 90 on the two sides.
    tab.SetItemMinLength(side.style == formparts::kTabBottom ? -1 : side.style == formparts::kTabTop ? 75 : 90);
    tab.SetBorderStyle(1);
    tab.SetFaceColor(::GetSysColor(COLOR_BTNFACE));
    // The bottom picture selects the page with its own colours. The other three select a page
    // without any and so show the red ones.
    tab.selected = side.style == formparts::kTabBottom ? 3 : 1;
    Canvas canvas(320, 240);
    // The canvas starts in its paper colour, which serves the pixel checks. White makes a plainer
    // background for a picture.
    canvas.dc.FillSolidRect(0, 0, 320, 240, RGB(255, 255, 255));
    tab.DrawObject(&canvas.dc, CRect(8, 8, 312, 232));
    // A picture that cannot be written does not stop the loop, so the remaining sides are still
    // saved.
    EXPECT_TRUE(platform::test::SaveBitmapToPng(canvas.Bitmap(), dir + "/" + side.name + ".png")) << side.name;
  }
}

}  // namespace containers_test
