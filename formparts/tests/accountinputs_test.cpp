// The account inputs: their Property child (defaults, round trip, copy, clone) and their
// design views, checked pixel by pixel.
#include "formparts/accountinputs.h"

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "formtest.h"
#include "platform/afxwin.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "screenobjecttest.h"

namespace accountinputs_test {

using namespace formparts;

using screenobjecttest::ExpectPixels;
using screenobjecttest::Hex;
using screenobjecttest::kFace;
using screenobjecttest::kPaper;
using screenobjecttest::Pixel;
using screenobjecttest::Sys;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The shared canvas with the black pen and brush and the system font selected.
class Canvas : public screenobjecttest::Canvas {
 public:
  // The drop-down triangles are expected in black, so a black pen and brush are selected before
  // the object draws. The system font is a known starting point: a test can tell from Font()
  // afterwards whether DrawObject selected another one.
  Canvas(int width, int height) : screenobjecttest::Canvas(width, height) {
    SelectBlackPenAndBrush();
    ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
  }
};

// A new object of the kind, as the form makes it while reading.
CBaseObject* NewObjectOfKind(const char* type) {
  // The call names CBaseForm, so it reaches the library's own table of kinds even if CTestForm
  // overrides the function. The form is gone when this returns; the caller owns the object, which
  // is null for a kind without a class.
  formtest::CTestForm form;
  return form.CBaseForm::GetNewBaseObject(type);
}

class AccountInputsTest : public screenobjecttest::ObjectTest {
 protected:
  // The object of that Type read from a CTRL element with the given Property attributes.
  std::unique_ptr<CBaseObject> Loaded(const char* type, const std::string& property,
                                      const std::string& base = "CTRLID=\"1\"") {
    std::unique_ptr<CBaseObject> object(NewObjectOfKind(type));
    EXPECT_NE(object, nullptr) << type;
    if (object == nullptr) return nullptr;
    // The Property child is written even when the property argument holds no attributes. The
    // object then reads that child and takes its reading defaults, which is a different path from
    // the constructor and Clear. A setting that cannot be converted makes LoadObject throw; the
    // unique_ptr then frees the object.
    object->LoadObject(Element(std::string("<CTRL Type=\"") + type + "\"><BaseProperty " + base + "/><Property " +
                               property + "/></CTRL>"));
    return object;
  }
  static std::string Attribute(IXMLDOMElementPtr element, const char* child, const char* name) {
    // A null child name means the element itself. A missing child and a missing attribute give two
    // different texts, so a failed comparison shows which one was absent; getAttribute reports a
    // missing attribute as VT_NULL.
    IXMLDOMElementPtr e = child ? FindChildElement(element, child) : element;
    if (e == nullptr) return "(no " + std::string(child) + ")";
    const _variant_t value = e->getAttribute(name);
    return value.vt == VT_NULL ? "(none)" : std::string(static_cast<const char*>(_bstr_t(value)));
  }
};

// ---- Account picker -----------------------------------------------------------------------

TEST_F(AccountInputsTest, AccountPickerReadsItsDefaultsButClearsToOthers) {
  // There are two sets of defaults. Reading gives AccStyle 524288 and ShowTrust 30 where the
  // attributes are missing, while a cleared object saves 1 and 0. Merging the two would change how
  // stored forms read, or what new controls save.
  auto loaded = Loaded("AccountNo", "");
  auto* account = dynamic_cast<CBaseAccountNo*>(loaded.get());
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(account->IsAccNameWndMode());
  EXPECT_EQ(account->GetAccComboStyle(), 524288u);
  EXPECT_EQ(account->IsShowTrust(), 30);
  EXPECT_EQ(account->ResizeKind(), 1u);

  CBaseAccountNo cleared;
  // A value that neither set of defaults has, so the 0 saved below shows that Clear reset it.
  cleared.SetShowTrust(9);
  cleared.Clear();
  const IXMLDOMElementPtr control = Saved(cleared);
  EXPECT_EQ(Attribute(control, nullptr, "Type"), "AccountNo");
  EXPECT_EQ(Attribute(control, "Property", "AccName"), "1");
  EXPECT_EQ(Attribute(control, "Property", "AccStyle"), "1");
  EXPECT_EQ(Attribute(control, "Property", "ShowTrust"), "0");
  // Rect and BaseProperty come first, as the base writes them.
  EXPECT_STREQ(static_cast<const char*>(control->GetfirstChild()->GetnodeName()), "Rect");
  EXPECT_STREQ(static_cast<const char*>(control->GetlastChild()->GetnodeName()), "Property");
}

TEST_F(AccountInputsTest, AccountPickerAndPasswordAreNoTabStopUntilRead) {
  for (const char* type : {"AccountNo", "PassWord"}) {
    std::unique_ptr<CBaseObject> fresh(NewObjectOfKind(type));
    ASSERT_NE(fresh, nullptr) << type;
    EXPECT_FALSE(fresh->IsTabStop()) << type;
    // Switched on first, because the object starts with it off and Clear would otherwise have
    // nothing to undo.
    fresh->SetTabStop(TRUE);
    fresh->Clear();
    EXPECT_FALSE(fresh->IsTabStop()) << type << " cleared";
    // Reading follows the stored attribute: 1 turns the tab stop on, and a BaseProperty without
    // TabStop leaves it off.
    EXPECT_TRUE(Loaded(type, "", "CTRLID=\"1\" TabStop=\"1\"")->IsTabStop()) << type;
    EXPECT_FALSE(Loaded(type, "")->IsTabStop()) << type << " without TabStop";
  }
}

TEST_F(AccountInputsTest, AccountPickerLayout) {
  // The combo takes up to 105 pixels; the name box starts at 106 and ends at the object's right
  // edge, but no further than 256. So 200 gives a box from 106 to 200, 400 one from 106 to 256,
  // and 105 leaves no room even though the box is asked for.
  struct Case {
    int width;
    BOOL nameBox;
    int nameRight;  // the name box's right edge, 0 for none
  } cases[] = {{105, TRUE, 0}, {200, TRUE, 200}, {400, TRUE, 256}, {200, FALSE, 0}, {400, FALSE, 0}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + (c.nameBox ? " with" : " without") + " the name box";
    Canvas canvas(420, 24);
    CBaseAccountNo account;
    account.SetAccNameWndMode(c.nameBox);
    account.SetFaceColor(kFace);
    // The widths here are 105 or more, so the triangle's apex is at 105 - 14 = 91 on row 11, and
    // (88, 8) is on its top row. The sunken edge stops one pixel short of the right side:
    // highlight at 103, white at 104, then paper at 105.
    account.DrawObject(&canvas.dc, CRect(0, 0, c.width, 20));
    // The combo: white, sunken, 105 pixels at most, the triangle 14 pixels from its right.
    std::vector<Pixel> pixels = {{0, 0, Sys(COLOR_BTNSHADOW)},
                                 {1, 1, Sys(COLOR_3DDKSHADOW)},
                                 {50, 10, kWhite},
                                 {103, 10, Sys(COLOR_BTNHIGHLIGHT)},
                                 {104, 10, kWhite},
                                 {105, 10, kPaper},
                                 {91, 11, kBlack},
                                 {88, 8, kBlack},
                                 {91, 12, kWhite},
                                 {50, 21, kPaper}};
    if (c.nameRight) {
      pixels.insert(pixels.end(), {{106, 0, Sys(COLOR_BTNSHADOW)},
                                   {110, 10, kFace},
                                   {c.nameRight - 2, 10, Sys(COLOR_BTNHIGHLIGHT)},
                                   {c.nameRight - 1, 10, kFace},
                                   {c.nameRight, 10, kPaper}});
    } else {
      pixels.push_back({110, 10, kPaper});
    }
    ExpectPixels(canvas, pixels, name);
    // A narrowed combo leaves the stock variable-pitch font selected.
    EXPECT_EQ(canvas.Font() == ::GetStockObject(ANSI_VAR_FONT), c.width > 105) << name;
  }

  // 20 pixels or less: no triangle.
  Canvas canvas(24, 24);
  CBaseAccountNo account;
  account.DrawObject(&canvas.dc, CRect(0, 0, 20, 20));
  // The triangle's apex sits 14 pixels from the right, so at width 20 it would be at x = 6, where
  // white is expected. At 21 it appears at x = 7. The two widths pin the limit from both sides.
  ExpectPixels(canvas, {{6, 11, kWhite}, {6, 8, kWhite}, {18, 10, Sys(COLOR_BTNHIGHLIGHT)}}, "20 wide");
  Canvas wider(24, 24);
  account.DrawObject(&wider.dc, CRect(0, 0, 21, 20));
  ExpectPixels(wider, {{7, 11, kBlack}}, "21 wide");
}

// ---- Password -----------------------------------------------------------------------------

TEST_F(AccountInputsTest, PasswordLayout) {
  // The edit takes up to 57 pixels, column 57 stays paper, and the button starts at 58 and is at
  // most 30 wide. So 58 leaves it no room, 80 cuts it off at 80, and 120 ends it at 58 + 30 = 88.
  // Without the commit flag even 120 draws none.
  struct Case {
    int width;
    BOOL commit;
    int buttonRight;  // 0: no button drawn
  } cases[] = {{57, TRUE, 0}, {58, TRUE, 0}, {80, TRUE, 80}, {120, TRUE, 88}, {120, FALSE, 0}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.width) + (c.commit ? " with" : " without") + " the button";
    Canvas canvas(130, 24);
    CBasePassWord password;
    password.SetCommitBtnMode(c.commit);
    password.SetFaceColor(kFace);
    password.SetBorderStyle(kBorderDarkFrame);
    password.DrawObject(&canvas.dc, CRect(0, 0, c.width, 20));
    std::vector<Pixel> pixels = {{0, 0, Sys(COLOR_BTNSHADOW)},
                                 {30, 10, kWhite},
                                 {55, 10, Sys(COLOR_BTNHIGHLIGHT)},
                                 {56, 10, kWhite},
                                 {57, 10, kPaper}};
    if (c.buttonRight) {
      pixels.insert(pixels.end(), {{58, 10, Sys(COLOR_3DDKSHADOW)},
                                   {59, 10, Sys(COLOR_3DHIGHLIGHT)},
                                   {62, 10, kFace},
                                   {c.buttonRight - 1, 10, Sys(COLOR_3DDKSHADOW)},
                                   {c.buttonRight, 10, kPaper}});
    } else {
      pixels.insert(pixels.end(), {{58, 10, kPaper}, {62, 10, kPaper}});
    }
    ExpectPixels(canvas, pixels, name);
    // Expected at narrow and wide sizes alike, unlike the account picker, which changes the font
    // only when its combo is narrower than the object.
    EXPECT_EQ(canvas.Font(), ::GetStockObject(ANSI_VAR_FONT)) << name;
  }
}

// ---- Country and exchange pickers ---------------------------------------------------------

TEST_F(AccountInputsTest, PickersDrawAClosedComboTwentyPixelsTall) {
  // The rect's height is not used: the combo is 20 pixels tall from the rect's top. The first case
  // is 60 tall, yet its highlight is on row 18 and row 20 is paper. The last is 10 tall from y =
  // 3, so it ends at 23, and its triangle is at x = 23 - 14 = 9, y = 3 + 11 = 14. A width of 20
  // has no triangle, 21 has one.
  struct Case {
    const char* type;
    CRect rect;
    std::vector<Pixel> pixels;
  } cases[] = {
      {"Exchange",
       CRect(0, 0, 100, 60),
       {{0, 0, Sys(COLOR_BTNSHADOW)},
        {50, 16, kWhite},
        {50, 18, Sys(COLOR_BTNHIGHLIGHT)},
        {50, 19, kWhite},
        {50, 20, kPaper},
        {50, 40, kPaper},
        {86, 11, kBlack},
        {83, 8, kBlack},
        {86, 12, kWhite}}},
      {"Nation", CRect(0, 0, 100, 20), {{86, 11, kBlack}, {89, 8, kBlack}, {50, 10, kWhite}, {100, 10, kPaper}}},
      {"Nation", CRect(0, 0, 20, 20), {{6, 11, kWhite}, {6, 8, kWhite}, {10, 10, kWhite}}},
      {"Exchange",
       CRect(2, 3, 23, 13),
       {{9, 14, kBlack}, {12, 21, Sys(COLOR_BTNHIGHLIGHT)}, {12, 22, kWhite}, {12, 23, kPaper}}},
  };
  for (const Case& c : cases) {
    const std::string name =
        std::string(c.type) + " " + std::to_string(c.rect.Width()) + " x " + std::to_string(c.rect.Height());
    std::unique_ptr<CBaseObject> picker(NewObjectOfKind(c.type));
    ASSERT_NE(picker, nullptr) << c.type;
    Canvas canvas(110, 70);
    picker->DrawObject(&canvas.dc, c.rect);
    ExpectPixels(canvas, c.pixels, name);
  }
}

// ---- Date input ---------------------------------------------------------------------------

// Local time is China Standard Time while it lives.
class ChinaTime {
 public:
  ChinaTime() {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. had_
    // tells an unset variable from an empty one, so the destructor can put back exactly that
    // state.
    const char* old = getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    // POSIX counts the offset westward, so CST-8 means eight hours ahead of UTC. tzset makes the C
    // library take up the changed variable.
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  // The environment belongs to the whole process; without this, tests that run later would see
  // China time.
  ~ChinaTime() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// The using-declaration makes the weekday function callable from the test, without a drawing.
class CDayNames : public CBaseDateTime {
 public:
  using CBaseDateTime::GetDayOfWeek;
};

constexpr int64_t kSecond = 1000000000LL;
// In nanoseconds. At this moment the UTC date is still Sunday the 4th, so code that showed the UTC
// date would fail on the expected 01월 05일.
constexpr int64_t kMondayLocal = 1767556800LL * kSecond;  // 2026-01-04 20:00 UTC, Monday 04:00 in China

TEST_F(AccountInputsTest, DateInputShowsTodayInLocalTimeAsItsTypeSays) {
  ChinaTime china;
  // Type 0 gives the long date with the weekday for both kinds; type 1 gives the date and type 2
  // the year and month, with dashes for kind 1 and slashes for kind 0. Alignments 0, 1 and 2 are
  // left, centre and right; 7 falls back to left.
  struct Case {
    int64_t now;
    int type, kind, align;
    const char* text;
    UINT format;
  } cases[] = {
      {kMondayLocal, 0, 1, 0, "2026년 01월 05일 월요일", DT_LEFT},
      {kMondayLocal + 86400 * kSecond, 0, 0, 1, "2026년 01월 06일 화요일", DT_CENTER},
      {kMondayLocal + 5 * 86400 * kSecond, 0, 1, 7, "2026년 01월 10일 토요일", DT_LEFT},
      {kMondayLocal, 1, 1, 2, "2026-01-05", DT_RIGHT},
      {kMondayLocal, 1, 0, 0, "2026/01/05", DT_LEFT},
      {kMondayLocal, 2, 1, 1, "2026-01", DT_CENTER},
      {kMondayLocal, 2, 0, 0, "2026/01", DT_LEFT},
      {kMondayLocal, 5, 1, 0, "", DT_LEFT},
      {kMondayLocal, -1, 1, 0, "", DT_LEFT},
  };
  // Placed off the origin, so a drawing that ignores the rect's left or top is caught.
  const CRect rect(3, 2, 243, 26);
  // Text begins 5 pixels inside the left edge and leaves 20 on the right for the button: x from 8
  // up to 223.
  const CRect area(rect.left + 5, rect.top, rect.right - 20, rect.bottom);
  for (const Case& c : cases) {
    const std::string name =
        "type " + std::to_string(c.type) + " kind " + std::to_string(c.kind) + " align " + std::to_string(c.align);
    // It has to live while DrawObject runs: the object asks for the current time itself, there is
    // no date to pass in.
    platform::ManualClock clock(c.now);
    CBaseDateTime date;
    date.SetDateType(c.type);
    date.SetDSPKind(c.kind);
    date.SetHAlign(c.align);
    date.SetTextColor(RGB(0, 0, 160));
    Canvas canvas(250, 30);
    date.DrawObject(&canvas.dc, rect);

    // The same text drawn on white with the object's font, colour and format.
    Canvas expected(250, 30);
    expected.dc.FillSolidRect(&rect, kWhite);
    const LOGFONTA logFont = date.GetFont();
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* old = expected.dc.SelectObject(&font);
    expected.dc.SetBkMode(TRANSPARENT);
    expected.dc.SetTextColor(RGB(0, 0, 160));
    CRect textArea = area;
    expected.dc.DrawText(CString(c.text), &textArea, DT_SINGLELINE | DT_VCENTER | c.format);
    // font is destroyed before expected, being declared later, and a GDI font must not be deleted
    // while a device context still has it selected.
    expected.dc.SelectObject(old);

    int differing = 0, inked = 0;
    // Rows 4 to 22 and columns 8 to 222: the object's sunken edge and its button are not on the
    // expected canvas and would count as differences.
    for (int y = rect.top + 2; y < rect.bottom - 3; ++y)
      for (int x = area.left; x < area.right; ++x) {
        differing += canvas.At(x, y) != expected.At(x, y);
        inked += canvas.At(x, y) != kWhite;
      }
    EXPECT_EQ(differing, 0) << name;
    // Two blank canvases would also match, so where text is expected there must be ink, and where
    // none is expected there must be none.
    EXPECT_EQ(inked > 0, c.text[0] != '\0') << name;
    EXPECT_EQ(canvas.Font(), ::GetStockObject(ANSI_VAR_FONT)) << name;
  }
}

TEST_F(AccountInputsTest, DateInputNamesTheWeekdays) {
  CDayNames names;
  // Days count from 1 for Sunday to 7 for Saturday, so index 2 is Monday. 0, 8 and the largest
  // unsigned short are out of range and fall back to Sunday.
  const char* const expected[] = {"일요일", "일요일", "월요일", "화요일", "수요일",
                                  "목요일", "금요일", "토요일", "일요일"};
  for (unsigned short day = 0; day <= 8; ++day) EXPECT_EQ(names.GetDayOfWeek(day), expected[day]) << day;
  EXPECT_EQ(names.GetDayOfWeek(0xFFFF), "일요일");
}

TEST_F(AccountInputsTest, DateInputButtons) {
  // With a manual clock the drawn date, and so the picture, does not depend on the day of the run.
  platform::ManualClock clock;
  const CRect rect(0, 0, 120, 22);
  for (BOOL spin : {FALSE, TRUE}) {
    CBaseDateTime date;
    date.SetSpinCtrl(spin);
    Canvas canvas(130, 30);
    date.DrawObject(&canvas.dc, rect);
    std::vector<Pixel> pixels = {
        {0, 0, Sys(COLOR_BTNSHADOW)}, {1, 1, Sys(COLOR_3DDKSHADOW)}, {120, 5, kPaper}, {60, 23, kPaper}};
    // The buttons take columns 100 to 119, and a frame line on row 11 parts the halves. Pixel
    // (103, 4) is button face here and white in the drop-down, so it tells the two apart. The
    // drop-down's apex is at 120 - 10 = 110 on row 12, one below the middle of 22.
    if (spin) {
      // Two framed button-face halves in the rightmost 20 pixels.
      pixels.insert(pixels.end(), {{100, 0, Sys(COLOR_WINDOWTEXT)},
                                   {103, 4, Sys(COLOR_BTNFACE)},
                                   {103, 11, Sys(COLOR_WINDOWTEXT)},
                                   {103, 15, Sys(COLOR_BTNFACE)},
                                   {99, 5, kWhite}});
    } else {
      // The drop-down triangle 10 pixels from the right, its apex below the middle.
      pixels.insert(pixels.end(), {{110, 12, kBlack},
                                   {107, 9, kBlack},
                                   {110, 13, kWhite},
                                   {103, 4, kWhite},
                                   {100, 0, Sys(COLOR_BTNSHADOW)},
                                   {118, 5, Sys(COLOR_BTNHIGHLIGHT)}});
    }
    ExpectPixels(canvas, pixels, spin ? "spin buttons" : "drop-down");
  }
}

// ---- Every class: reading, writing, copying -------------------------------------------------

TEST_F(AccountInputsTest, AnEmptyPropertyReadsTheDefaults) {
  // For these classes the reading defaults equal those of a new object, so one check serves both.
  // The account picker is left out because its two sets differ.
  struct Case {
    const char* type;
    std::function<void(CBaseObject*)> check;
  } cases[] = {
      {"PassWord", [](CBaseObject* o) { EXPECT_TRUE(dynamic_cast<CBasePassWord&>(*o).IsCommitBtnMode()); }},
      {"DateTime",
       [](CBaseObject* o) {
         auto& date = dynamic_cast<CBaseDateTime&>(*o);
         EXPECT_EQ(date.GetDateType(), 1);
         EXPECT_EQ(date.GetDSPKind(), 1);
         EXPECT_FALSE(date.IsSpinCtrl());
       }},
      {"Nation", [](CBaseObject* o) { EXPECT_EQ(dynamic_cast<CBaseNation&>(*o).GetExchangeCtrlID(), 0); }},
      {"Exchange",
       [](CBaseObject* o) {
         auto& exchange = dynamic_cast<CBaseExchange&>(*o);
         EXPECT_EQ(exchange.GetNationCtrlID(), 0);
         EXPECT_EQ(exchange.GetNationCode(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto object = Loaded(c.type, "");
    ASSERT_NE(object, nullptr);
    c.check(object.get());
    std::unique_ptr<CBaseObject> fresh(NewObjectOfKind(c.type));
    c.check(fresh.get());
  }

  // The child's name is compared without case; other children are left alone.
  std::unique_ptr<CBaseObject> exchange(NewObjectOfKind("Exchange"));
  exchange->LoadObject(
      Element("<CTRL><BaseProperty CTRLID=\"1\"/><Other NationCode=\"5\"/><property NationCode=\"7\"/></CTRL>"));
  EXPECT_EQ(dynamic_cast<CBaseExchange&>(*exchange).GetNationCode(), 7);
}

TEST_F(AccountInputsTest, SaveThenLoadCopyAndCloneKeepTheSettings) {
  // The values differ from the defaults, so a setting that was dropped shows. 0x92345678 is
  // 2452903544, above the largest signed 32-bit number, and so also proves that the style goes
  // through the file as unsigned; -5 and -86 prove the sign of the other fields.
  struct Case {
    const char* type;
    std::function<void(CBaseObject&)> set;
    // unstored: whether the members the file does not keep are expected to have come along.
    std::function<void(CBaseObject&, bool unstored)> check;
  } cases[] = {
      {"AccountNo",
       [](CBaseObject& o) {
         auto& a = dynamic_cast<CBaseAccountNo&>(o);
         a.SetAccNameWndMode(FALSE);
         a.SetStaffMode(TRUE);
         a.SetAccComboStyle(0x92345678u);
         a.SetShowTrust(-5);
       },
       [](CBaseObject& o, bool unstored) {
         auto& a = dynamic_cast<CBaseAccountNo&>(o);
         EXPECT_FALSE(a.IsAccNameWndMode());
         // Staff mode is not saved: after loading it is FALSE, after Copy and Clone TRUE.
         EXPECT_EQ(a.IsStaffMode(), unstored);
         EXPECT_EQ(a.GetAccComboStyle(), 0x92345678u);
         EXPECT_EQ(a.IsShowTrust(), -5);
       }},
      {"PassWord", [](CBaseObject& o) { dynamic_cast<CBasePassWord&>(o).SetCommitBtnMode(FALSE); },
       [](CBaseObject& o, bool) { EXPECT_FALSE(dynamic_cast<CBasePassWord&>(o).IsCommitBtnMode()); }},
      {"DateTime",
       [](CBaseObject& o) {
         auto& d = dynamic_cast<CBaseDateTime&>(o);
         d.SetDateType(2);
         d.SetDSPKind(0);
         d.SetSpinCtrl(TRUE);
       },
       [](CBaseObject& o, bool unstored) {
         auto& d = dynamic_cast<CBaseDateTime&>(o);
         EXPECT_EQ(d.GetDateType(), 2);
         EXPECT_EQ(d.GetDSPKind(), 0);
         EXPECT_EQ(d.IsSpinCtrl(), unstored);  // spin control is lost by saving
       }},
      {"Nation", [](CBaseObject& o) { dynamic_cast<CBaseNation&>(o).SetExchangeCtrlID(77); },
       [](CBaseObject& o, bool) { EXPECT_EQ(dynamic_cast<CBaseNation&>(o).GetExchangeCtrlID(), 77); }},
      {"Exchange",
       [](CBaseObject& o) {
         auto& e = dynamic_cast<CBaseExchange&>(o);
         e.SetNationCtrlID(78);
         e.SetNationCode(-86);
       },
       [](CBaseObject& o, bool) {
         auto& e = dynamic_cast<CBaseExchange&>(o);
         EXPECT_EQ(e.GetNationCtrlID(), 78);
         EXPECT_EQ(e.GetNationCode(), -86);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<CBaseObject> source(NewObjectOfKind(c.type));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->ResizeKind(), 1u);
    source->SetTypeName(c.type);
    source->SetName("input");
    source->SetCtrlID(12);
    source->SetRect(CRect(4, 5, 140, 25));
    c.set(*source);

    const IXMLDOMElementPtr control = Saved(*source);
    EXPECT_EQ(Attribute(control, nullptr, "Type"), c.type);
    std::unique_ptr<CBaseObject> loaded(NewObjectOfKind(c.type));
    loaded->LoadObject(control);
    EXPECT_EQ(loaded->GetName(), "input");
    EXPECT_EQ(loaded->GetRect(), CRect(4, 5, 140, 25));
    c.check(*loaded, false);

    std::unique_ptr<CBaseObject> clone(source->Clone());
    ASSERT_NE(clone, nullptr);
    // Clone returns a base pointer, so the dynamic type shows whether the class made one of its
    // own kind.
    EXPECT_EQ(typeid(*clone), typeid(*source));
    EXPECT_EQ(clone->GetTypeName(), c.type);
    EXPECT_EQ(clone->GetCtrlID(), 12);
    c.check(*clone, true);

    std::unique_ptr<CBaseObject> copy(NewObjectOfKind(c.type));
    copy->Copy(source.get());
    c.check(*copy, true);
    // From an object of another class only the common settings come.
    formtest::CTestObject other;
    other.SetName("other");
    copy->Copy(&other);
    EXPECT_EQ(copy->GetName(), "other");
    // The common settings are now those of the other object, and the class's own ones are still
    // those from the first Copy.
    c.check(*copy, true);
  }
}

TEST_F(AccountInputsTest, AnUnconvertibleSettingEndsTheReading) {
  // Text that is no number ends the reading with a _com_error, and so does a number out of range:
  // 99999999999 is above 2147483647. In the first case AccName is valid and AccStyle is the one
  // named, which shows that the description points at the setting that failed.
  struct Case {
    const char* type;
    const char* property;
    const char* attribute;
  } cases[] = {
      {"AccountNo", "AccName=\"1\" AccStyle=\"wide\"", "AccStyle"},
      {"AccountNo", "ShowTrust=\"99999999999\"", "ShowTrust"},
      {"PassWord", "CommitBtn=\"yes\"", "CommitBtn"},
      {"DateTime", "Type=\"2\" DSPKind=\"-\"", "DSPKind"},
      {"Nation", "ExchangeID=\"x1\"", "ExchangeID"},
      {"Exchange", "NationID=\"3\" NationCode=\"cn\"", "NationCode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.property);
    try {
      Loaded(c.type, c.property);
      // Reached when nothing was thrown; without it a silent default would pass.
      ADD_FAILURE() << "no error";
    } catch (const _com_error& error) {
      const CString description(static_cast<const char*>(error.Description()));
      EXPECT_NE(description.Find("Property"), -1) << description.GetString();
      EXPECT_NE(description.Find(c.attribute), -1) << description.GetString();
    }
  }
}

// ---- A sheet of the design views for people to look at --------------------------------------

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(AccountInputsTest, DISABLED_PictureSheetOfTheDesignViews) {
  // The picture would otherwise differ with the machine's time zone and the day it is made.
  ChinaTime china;
  platform::ManualClock clock(kMondayLocal);
  struct Row {
    const char* label;
    std::function<CBaseObject*()> make;
    CSize size;
  };
  auto account = [](BOOL nameBox) {
    auto* a = new CBaseAccountNo;
    a->SetAccNameWndMode(nameBox);
    return a;
  };
  auto password = [](BOOL commit, int border) {
    auto* p = new CBasePassWord;
    p->SetCommitBtnMode(commit);
    p->SetBorderStyle(border);
    return p;
  };
  auto date = [](int type, int kind, BOOL spin, int align) {
    auto* d = new CBaseDateTime;
    d->SetDateType(type);
    d->SetDSPKind(kind);
    d->SetSpinCtrl(spin);
    d->SetHAlign(align);
    return d;
  };
  const Row rows[] = {
      {"Account, 105 wide", [&] { return account(TRUE); }, {105, 20}},
      {"Account, 200, name box", [&] { return account(TRUE); }, {200, 20}},
      {"Account, 400, name box", [&] { return account(TRUE); }, {400, 20}},
      {"Account, 200, no name box", [&] { return account(FALSE); }, {200, 20}},
      {"Account, 20 wide", [&] { return account(TRUE); }, {20, 20}},
      {"Password, 57 wide", [&] { return password(TRUE, 0); }, {57, 20}},
      {"Password, 58 wide", [&] { return password(TRUE, 0); }, {58, 20}},
      {"Password, 120, border 0", [&] { return password(TRUE, 0); }, {120, 20}},
      {"Password, 120, border 1", [&] { return password(TRUE, 1); }, {120, 20}},
      {"Password, 120, no button", [&] { return password(FALSE, 0); }, {120, 20}},
      {"Date, type 0", [&] { return date(0, 1, FALSE, 0); }, {220, 22}},
      {"Date, type 1, kind 1", [&] { return date(1, 1, FALSE, 0); }, {140, 22}},
      {"Date, type 1, kind 0, centred", [&] { return date(1, 0, FALSE, 1); }, {140, 22}},
      {"Date, type 2, kind 0, right", [&] { return date(2, 0, FALSE, 2); }, {140, 22}},
      {"Date, type 5", [&] { return date(5, 1, FALSE, 0); }, {140, 22}},
      {"Date, type 1, spin buttons", [&] { return date(1, 1, TRUE, 0); }, {140, 22}},
      {"Exchange, 60 tall", [] { return new CBaseExchange; }, {120, 60}},
      {"Nation, 100 wide", [] { return new CBaseNation; }, {100, 20}},
      {"Nation, 20 wide", [] { return new CBaseNation; }, {20, 20}},
  };
  constexpr int kLeft = 210, kGap = 12;
  int height = kGap;
  // The same step as top takes below, so the last row ends kGap above the bottom. Two rows of 20
  // would give 12 + 32 + 32 = 76.
  for (const Row& row : rows) height += row.size.cy + kGap;
  Canvas sheet(kLeft + 400 + kGap, height);
  sheet.dc.FillSolidRect(0, 0, sheet.Width(), sheet.Height(), Sys(COLOR_BTNFACE));
  int top = kGap;
  for (const Row& row : rows) {
    const CRect rect(CPoint(kLeft, top), row.size);
    // The object's extent, one pixel outside it.
    CRect extent = rect;
    extent.InflateRect(1, 1);
    sheet.dc.Draw3dRect(&extent, RGB(150, 150, 150), RGB(150, 150, 150));
    // Font, text colour and background mode are set again for each label, and the black pen and
    // brush before the object, because the object drawn before may have left others selected.
    sheet.dc.SelectStockObject(DEFAULT_GUI_FONT);
    sheet.dc.SetBkMode(TRANSPARENT);
    sheet.dc.SetTextColor(Sys(COLOR_WINDOWTEXT));
    CRect label(kGap, top, kLeft - kGap, top + 20);
    sheet.dc.DrawText(CString(row.label), &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    sheet.dc.SelectStockObject(BLACK_PEN);
    sheet.dc.SelectStockObject(BLACK_BRUSH);
    std::unique_ptr<CBaseObject> object(row.make());
    object->DrawObject(&sheet.dc, rect);
    top += row.size.cy + kGap;
  }
  std::filesystem::create_directories("screenshots/formparts");
  EXPECT_TRUE(platform::test::SaveBitmapToPng(sheet.Bitmap(), "screenshots/formparts/accountinputs.png"));
}

}  // namespace accountinputs_test
