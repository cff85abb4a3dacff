// The static: display texts of received values, its colours and marks, its element of the
// form file, copying and cloning.
#include <climits>
#include <cstring>
#include <functional>

#include "textobjectstest.h"

namespace static_test {

using formparts::CBaseStatic;
using screenobjecttest::DesignForm;
using textobjectstest::Canvas;

// Drives the static through SetTitle, which converts a received text into its display text by the
// display kind set at that moment, and reads back the title, the sign state and the kept data. The
// kind and its options therefore have to be set before the title, and a later title replaces the
// sign state that an earlier one left. The drawing tests count pixels of exact colours on a Canvas
// to see which colour, font, place or mark was used. The file tests show how the order of the
// saved elements decides whether a title is converted, and what a copy leaves behind.
constexpr int kAnySign = INT_MIN;

// One received text with the title expected from it. The options run after the kind is set and
// before the text arrives.
struct TextCase {
  const char* name;
  int kind;
  std::function<void(CBaseStatic&)> options;
  const char* received;
  const char* title;
  // The sign state to expect: -1, 0 or 1. Rows that leave it out keep a value no sign state has,
  // and the loop then skips that check.
  int sign = kAnySign;
};

// Gives back a function that applies the number options later. It captures them by value, so it
// stays valid after this call has returned.
auto Number(BOOL comma, BOOL sign, BOOL plus, int zero = 0) {
  return [=](CBaseStatic& s) {
    s.SetUseComma(comma);
    s.SetUseSign(sign);
    s.SetUsePSign(plus);
    s.SetZeroDSPKind(zero);
  };
}
// The first argument picks the order and length of the year, the second the separator. Kind 2 with
// separator 0 turns 20240315 into 24/03/15.
auto Date(int kind, int separator) {
  return [=](CBaseStatic& s) {
    s.SetDateDSPKind(kind);
    s.SetDateOPTKind(separator);
  };
}
// An unknown separator kind empties a time altogether, while a date is still shown with its parts
// joined.
auto Time(int separator) {
  return [=](CBaseStatic& s) { s.SetTimeOPTKind(separator); };
}
// Two lists parted by semicolons and matched by position: B is the second code of A;B;C and so
// gives the second text, two.
auto Lists(const char* codes, const char* texts) {
  return [=](CBaseStatic& s) {
    s.SetTransData(codes);
    s.SetDiplayData(texts);
  };
}
const auto kNone = [](CBaseStatic&) {};

TEST(StaticTest, ReceivedTextsBecomeTheirDisplayText) {
  // The sign state is kept apart from the text: -1234.50 without use sign shows 1,234.50 but still
  // reports -1. Dates and times are read as numbers first, which explains some odd rows. The text
  // x counts as 0 and is padded to 0000/00/00, and 093015 loses its leading zero, leaving five
  // digits, a length for which nothing is shown. Among the zeros just 0 and 0.00 are replaced by
  // the zero kind in these rows; 00 and -0.0 stay as they are although their sign state is 0.
  const TextCase cases[] = {
      {"plain text", 1, kNone, "abc 12", "abc 12"},
      {"a mark code is kept as received", 32, kNone, "4", "4"},
      {"an unknown kind shows nothing", 3, kNone, "abc", ""},
      // Numbers.
      {"comma, sign and plus sign", 2, Number(1, 1, 1), "1234567", "+1,234,567", 1},
      {"a negative with its fraction", 2, Number(1, 1, 1), "-1234.50", "-1,234.50", -1},
      {"without use sign the colour alone shows a minus", 2, Number(1, 0, 0), "-1234.50", "1,234.50", -1},
      {"a value between -1 and 0 keeps its minus", 2, Number(0, 1, 0), "-0.5", "-0.5", -1},
      {"... and loses it without use sign", 2, Number(0, 0, 0), "-0.5", "0.5", -1},
      {"a plus sign before a fraction of one", 2, Number(0, 1, 1), "0.5", "+0.5", 1},
      {"use sign without plus sign", 2, Number(1, 1, 0), "1000", "1,000", 1},
      {"three digits take no separator", 2, Number(1, 1, 0), "-100", "-100", -1},
      {"the fraction ends at a second point", 2, Number(0, 0, 0), "1234.5.6", "1234.5", 1},
      {"the smallest 64-bit value without its sign", 2, Number(0, 0, 0), "-9223372036854775808", "9223372036854775808",
       -1},
      {"a dash stays", 2, Number(0, 0, 0, 2), "-", "-"},
      {"an empty text stays", 2, Number(0, 0, 0, 2), "", ""},
      // Zeros by the zero display kind.
      {"zero kind 2: 0 is a dash", 2, Number(0, 0, 0, 2), "0", "-", 0},
      {"zero kind 2: 0.00 is a dash", 2, Number(0, 0, 0, 2), "0.00", "-", 0},
      {"zero kind 2: 00 is not a plain zero", 2, Number(0, 0, 0, 2), "00", "00", 0},
      {"zero kind 2: a text that is no number", 2, Number(0, 0, 0, 2), "n/a", "n/a", 0},
      {"zero kind 1: 0 is empty", 2, Number(0, 0, 0, 1), "0", "", 0},
      {"zero kind 1: -0.0 is no plain zero", 2, Number(0, 0, 0, 1), "-0.0", "-0.0", 0},
      {"zero kind 0 shows the text", 2, Number(0, 0, 0, 0), "0.00", "0.00", 0},
      {"zero kind 3 shows nothing", 2, Number(0, 0, 0, 3), "0", "", 0},
      // Dates.
      {"year first, dashes", 4, Date(0, 3), "20240315", "2024-03-15"},
      {"year first, unit words", 4, Date(0, 2), "20240315", "2024년03월15일"},
      {"short year first, slashes", 4, Date(2, 0), "20240315", "24/03/15"},
      {"year last, colons", 4, Date(1, 1), "20240315", "03:15:2024"},
      {"short year last, unit words", 4, Date(3, 2), "20240315", "03월15일24년"},
      {"an unknown date kind", 4, Date(4, 0), "20240315", ""},
      {"an unknown separator kind joins with nothing", 4, Date(0, 7), "20240315", "20240315"},
      {"a text that is no number is the date of 0", 4, Date(0, 0), "x", "0000/00/00"},
      // Times.
      {"five digits", 8, Time(1), "93015", ""},
      {"a leading zero is read away", 8, Time(1), "093015", ""},
      {"six digits", 8, Time(1), "143015", "14:30:15"},
      {"four digits", 8, Time(1), "1430", "14:30"},
      {"eight digits drop the hundredths", 8, Time(1), "14301599", "14:30:15"},
      {"six digits, unit words", 8, Time(2), "143015", "14시30분15초"},
      {"four digits, unit words", 8, Time(2), "1430", "14시30분"},
      {"an unknown time separator kind", 8, Time(4), "143015", ""},
      {"a text that is no number", 8, Time(0), "x", ""},
      // Date and time.
      {"date then time, both with slashes", 16,
       [](CBaseStatic& s) {
         // Sixteen digits split into eight for the date and eight for the time, whose last two are
         // dropped. The parts are joined without a space, giving 2024/03/15 followed directly by
         // 14/30/15.
         s.SetDateOPTKind(0);
         s.SetTimeOPTKind(0);
       },
       "2024031514301500", "2024/03/1514/30/15"},
      // Code lookup.
      {"a code found", 64, Lists("A;B;C", "one;two"), "B", "two"},
      {"a code not in the list", 64, Lists("A;B;C", "one;two"), "D", ""},
      {"an empty item is an item", 64, Lists("A;;C", "one;none;three"), "", "none"},
      {"both lists empty", 64, Lists("", ""), "A", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each row, so that no sign state, list or option carries over from the row
    // before.
    CBaseStatic s;
    s.SetDSPKind(c.kind);
    c.options(s);
    s.SetTitle(c.received);
    EXPECT_EQ(s.GetTitle(), CString(c.title));
    // Without this test the rows for plain text, dates, times and codes would be compared with the
    // placeholder value.
    if (c.sign != kAnySign) {
      EXPECT_EQ(s.GetSignState(), c.sign);
    }
  }
}

TEST(StaticTest, ReceivedDataAndSignState) {
  CBaseStatic s;
  s.SetDSPKind(2);
  s.SetTitle("5");
  EXPECT_EQ(s.GetSignState(), 1);
  EXPECT_EQ(s.GetData(), "");  // kept only when asked for
  s.SetTitle("-");
  EXPECT_EQ(s.GetSignState(), 1);  // a dash does not change it
  s.SetTitle("0");
  EXPECT_EQ(s.GetSignState(), 0);
  s.SetSaveRcvData(TRUE);
  s.SetTitle("-7.5");
  EXPECT_EQ(s.GetData(), "-7.5");
  EXPECT_EQ(s.GetSignState(), -1);

  // The code lookup always keeps the received code, and empties it for a code without text.
  CBaseStatic code;
  // Three codes but two texts, so the three outcomes can be told apart. A has a text, and its code
  // is kept without SetSaveRcvData. C is a known code without a text: the title becomes Error! and
  // the data is emptied. D is not in the list, and its code is kept.
  code.SetDSPKind(64);
  code.SetTransData("A;B;C");
  code.SetDiplayData("one;two");
  code.SetTitle("A");
  EXPECT_EQ(code.GetData(), "A");
  code.SetTitle("C");
  EXPECT_EQ(code.GetTitle(), "Error!");
  EXPECT_EQ(code.GetData(), "");
  code.SetTitle("D");
  EXPECT_EQ(code.GetData(), "D");
}

TEST(StaticTest, SeparatorsAndThousands) {
  EXPECT_EQ(CBaseStatic::GetDSPItem(0), "/");
  EXPECT_EQ(CBaseStatic::GetDSPItem(1), ":");
  // Separator 2 is no character to put between parts. Dates and times with this option get their
  // unit words instead, as the rows with unit words above show.
  EXPECT_EQ(CBaseStatic::GetDSPItem(2), CString("한글"));
  EXPECT_EQ(CBaseStatic::GetDSPItem(3), "-");
  EXPECT_EQ(CBaseStatic::GetDSPItem(4), "");
  // Numbers outside 0 to 3 give an empty text on either side of the range.
  EXPECT_EQ(CBaseStatic::GetDSPItem(-1), "");

  const struct {
    const char* text;
    // How many digits at the end take no separator: 2 for the fraction of 1234567.89, and 4 leaves
    // 1234 ungrouped. A leading sign is no digit, so +123 does not turn into +,123. The smallest
    // 64-bit value is in the list because its positive counterpart does not fit in 64 bits.
    int trailing;
    const char* grouped;
  } cases[] = {
      {"-1234567", 0, "-1,234,567"},
      {"+123", 0, "+123"},
      {"12", 0, "12"},
      {"-", 0, "-"},
      {"1234567.89", 2, "1,234,567.89"},
      {"1234", 4, "1234"},
      {"-9223372036854775808", 0, "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CBaseStatic::ConvComma(c.text, static_cast<int>(std::strlen(c.text)), c.trailing), c.grouped);
  }
  EXPECT_EQ(CBaseStatic::ConvComma("12345", 3, 0), "123");  // only the length given
  // A null text gives an empty result even though the length says 5.
  EXPECT_EQ(CBaseStatic::ConvComma(nullptr, 5, 0), "");
}

// ---- Drawing --------------------------------------------------------------------------------

constexpr COLORREF kPlus = RGB(220, 0, 0);
// The tests pass the plus, minus, zero and text colours to the object. They must differ from one
// another and from the paper, or the counts could not tell them apart.
constexpr COLORREF kMinus = RGB(0, 0, 220);
constexpr COLORREF kZero = RGB(0, 160, 0);
constexpr COLORREF kStaticText = RGB(60, 60, 60);
// No test sets the two mark colours. They are what the static itself uses for its marks, so a
// change there has to be repeated here.
constexpr COLORREF kMarkUp = RGB(254, 0, 2);
constexpr COLORREF kMarkDown = RGB(2, 60, 186);

// A static with a large bold font of its own, so that text has solid pixels.
void LargeFont(CBaseStatic& s) {
  LOGFONTA font = s.GetDefaultFont();
  // A negative height asks for the height of the characters and not of the whole cell. Thick
  // strokes leave enough pixels in the pure colour for exact counts.
  font.lfHeight = -24;
  font.lfWeight = 700;
  // The flag matters in a designing host; without a parent form the object's font is used anyway.
  s.SetUseMyFont(TRUE);
  s.SetFont(font);
}

TEST(StaticTest, NumbersAreDrawnInTheColourOfTheirSign) {
  CBaseStatic s;
  LargeFont(s);
  s.SetTextColor(kStaticText);
  s.SetDSPKind(2);
  s.SetUseNumColor(TRUE);
  s.SetPlusColor(kPlus);
  s.SetMinusColor(kMinus);
  s.SetZeroColor(kZero);
  // Zero kind 0 keeps 0 and 0.00 visible. With kind 1 the plain 0 would be empty and there would
  // be no pixels to count.
  s.SetZeroDSPKind(0);
  const struct {
    const char* received;
    COLORREF colour;
  } steps[] = {{"888", kPlus}, {"-888", kMinus}, {"0.00", kZero}, {"+88", kPlus}, {"0", kZero}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.received);
    // The same object takes all the texts in turn, so each step also shows that the colour of the
    // one before is gone.
    s.SetTitle(step.received);
    Canvas canvas(120, 40);
    s.DrawObject(&canvas.dc, CRect(0, 0, 120, 40));
    EXPECT_GT(canvas.Count(step.colour), 20);
    for (COLORREF other : {kPlus, kMinus, kZero, kStaticText})
      if (other != step.colour) {
        EXPECT_EQ(canvas.Count(other), 0);
      }
  }
  // Without number colours, and for other kinds, the text colour.
  s.SetUseNumColor(FALSE);
  s.SetTitle("-888");
  Canvas plain(120, 40);
  s.DrawObject(&plain.dc, CRect(0, 0, 120, 40));
  EXPECT_GT(plain.Count(kStaticText), 20);
  EXPECT_EQ(plain.Count(kMinus), 0);
}

TEST(StaticTest, TextIsAlignedOnItsFaceAndBorder) {
  CBaseStatic s;
  LargeFont(s);
  s.SetTextColor(kStaticText);
  s.SetTitle("88");
  const CRect rect(0, 0, 200, 40);
  // The thirds cover the width without overlap, and the text is narrow enough to fit in one. The
  // three checks in the loop demand ink in the expected third and none in the other two.
  const CRect left(0, 0, 70, 40), middle(70, 0, 130, 40), right(130, 0, 200, 40);
  for (int align : {0, 1, 2}) {
    SCOPED_TRACE(align);
    s.SetHAlign(align);
    Canvas canvas(200, 40);
    s.DrawObject(&canvas.dc, rect);
    EXPECT_EQ(canvas.Count(kStaticText, left) > 0, align == 0);
    EXPECT_EQ(canvas.Count(kStaticText, middle) > 0, align == 1);
    EXPECT_EQ(canvas.Count(kStaticText, right) > 0, align == 2);
    EXPECT_EQ(canvas.At(100, 1), Canvas::kPaper);  // no face without a fixed background
  }
  s.SetFixBkgnd(TRUE);
  s.SetFaceColor(RGB(250, 250, 200));
  s.SetBorderStyle(3);
  Canvas canvas(200, 40);
  s.DrawObject(&canvas.dc, rect);
  // The loop left the alignment at 2, so the text stands at the right and the middle of the canvas
  // shows the bare face.
  EXPECT_EQ(canvas.At(100, 20), RGB(250, 250, 200));
  EXPECT_EQ(canvas.At(0, 0), ::GetSysColor(COLOR_WINDOWTEXT));
}

// The rows of the canvas that hold some pixel of the colour.
int RowsWith(Canvas& canvas, COLORREF colour, int width, int height) {
  int rows = 0;
  for (int y = 0; y < height; ++y) rows += canvas.Count(colour, CRect(0, y, width, y + 1)) > 0;
  return rows;
}

TEST(StaticTest, TheDesignerDrawsWithTheDefaultFontUnlessAnOwnOneIsSet) {
  DesignForm form;
  auto rowsOfText = [](CBaseStatic& s) {
    Canvas canvas(120, 40);
    s.DrawObject(&canvas.dc, CRect(0, 0, 120, 40));
    return RowsWith(canvas, kStaticText, 120, 40);
  };
  CBaseStatic s;
  LargeFont(s);
  s.SetTextColor(kStaticText);
  s.SetTitle("88");
  // Measured before the form becomes the parent, as the height to compare with. The number of rows
  // holding text stands for the font size.
  const int own = rowsOfText(s);
  s.SetParent(&form);
  EXPECT_EQ(rowsOfText(s), own);  // use my font: the object's font
  // The bold flag wins over the object's own font in the designer: use my font is still on here,
  // yet the text gets smaller.
  s.SetUseBoldFont(TRUE);
  const int bold = rowsOfText(s);
  EXPECT_LT(bold, own);  // the default font, bold
  s.SetUseMyFont(FALSE);
  s.SetUseBoldFont(FALSE);
  EXPECT_LT(rowsOfText(s), own);
  s.SetParent(nullptr);
  EXPECT_EQ(rowsOfText(s), own);  // outside the designer the object's font, whatever its flags
}

TEST(StaticTest, MarksByTheirCode) {
  const struct {
    // Codes 1 and 2 point up, 4 and 5 down, and 0 and 3 draw nothing. The rows for 9 and -1 show
    // that codes outside this range also get the up mark.
    const char* title;
    COLORREF colour;  // kPaper: nothing drawn
  } cases[] = {{"1", kMarkUp}, {"2", kMarkUp},  {"4", kMarkDown},      {"5", kMarkDown},
               {"9", kMarkUp}, {"-1", kMarkUp}, {"0", Canvas::kPaper}, {"3", Canvas::kPaper}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    CBaseStatic s;
    LargeFont(s);
    s.SetDSPKind(32);
    s.SetTitle(c.title);
    Canvas canvas(40, 40);
    s.DrawObject(&canvas.dc, CRect(0, 0, 40, 40));
    if (c.colour == Canvas::kPaper) {
      // All 1600 pixels must still be paper, so not even the code's digits are drawn as text.
      EXPECT_EQ(canvas.Count(Canvas::kPaper), 40 * 40);
    } else {
      EXPECT_GT(canvas.Count(c.colour), 10);
      EXPECT_EQ(canvas.Count(c.colour == kMarkUp ? kMarkDown : kMarkUp), 0);
    }
  }
  // The limit marks are taller than the plain ones.
  auto rowsDrawn = [](const char* title) {
    CBaseStatic s;
    LargeFont(s);
    s.SetDSPKind(32);
    s.SetTitle(title);
    Canvas canvas(40, 40);
    s.DrawObject(&canvas.dc, CRect(0, 0, 40, 40));
    int rows = 0;
    // A row counts as drawn when fewer than its 40 pixels are paper, whatever colour was used.
    for (int y = 0; y < 40; ++y) rows += canvas.Count(Canvas::kPaper, CRect(0, y, 40, y + 1)) < 40;
    return rows;
  };
  EXPECT_GT(rowsDrawn("1"), rowsDrawn("2"));
  EXPECT_GT(rowsDrawn("4"), rowsDrawn("5"));

  // In the designer every mark is the up mark.
  DesignForm form;
  CBaseStatic s;
  LargeFont(s);
  s.SetParent(&form);
  s.SetDSPKind(32);
  // Code 4 draws the down mark outside the designer, so finding the up colour here shows that the
  // code is ignored.
  s.SetTitle("4");
  Canvas canvas(40, 40);
  s.DrawObject(&canvas.dc, CRect(0, 0, 40, 40));
  EXPECT_GT(canvas.Count(kMarkUp), 10);
  EXPECT_EQ(canvas.Count(kMarkDown), 0);
}

// ---- The file, copying and cloning ---------------------------------------------------------

class StaticFileTest : public screenobjecttest::ObjectTest {};

// Compares the settings a file or a copy must carry over. The sign state and the received data are
// not in the list, because copies drop them. A setting added to the class needs a line here, or
// its loss goes unnoticed.
void ExpectSameSettings(CBaseStatic& a, CBaseStatic& b) {
  EXPECT_EQ(a.GetLimitLength(), b.GetLimitLength());
  EXPECT_EQ(a.GetDSPKind(), b.GetDSPKind());
  EXPECT_EQ(a.GetDateDSPKind(), b.GetDateDSPKind());
  EXPECT_EQ(a.GetDateOPTKind(), b.GetDateOPTKind());
  EXPECT_EQ(a.GetTimeOPTKind(), b.GetTimeOPTKind());
  EXPECT_EQ(a.IsUseComma(), b.IsUseComma());
  EXPECT_EQ(a.IsUseSign(), b.IsUseSign());
  EXPECT_EQ(a.IsUsePSign(), b.IsUsePSign());
  EXPECT_EQ(a.IsDrawObject(), b.IsDrawObject());
  EXPECT_EQ(a.IsUseNumColor(), b.IsUseNumColor());
  EXPECT_EQ(a.GetPlusColor(), b.GetPlusColor());
  EXPECT_EQ(a.GetMinusColor(), b.GetMinusColor());
  EXPECT_EQ(a.GetZeroColor(), b.GetZeroColor());
  EXPECT_EQ(a.GetZeroDSPKind(), b.GetZeroDSPKind());
  EXPECT_EQ(a.IsSaveRcvData(), b.IsSaveRcvData());
  EXPECT_EQ(a.GetDisplayData(), b.GetDisplayData());
  EXPECT_EQ(a.GetTransData(), b.GetTransData());
  EXPECT_EQ(a.IsFixBkgnd(), b.IsFixBkgnd());
  EXPECT_EQ(a.GetTitle(), b.GetTitle());
  EXPECT_EQ(a.IsTabStop(), b.IsTabStop());
}

TEST_F(StaticFileTest, ANewStaticAndAPropertyWithoutAttributes) {
  CBaseStatic fresh;
  EXPECT_TRUE(fresh.IsDrawObject());
  EXPECT_FALSE(fresh.IsTabStop());
  EXPECT_EQ(fresh.GetDSPKind(), 1);
  EXPECT_EQ(fresh.GetLimitLength(), 255);
  EXPECT_EQ(fresh.GetPlusColor(), RGB(255, 0, 0));
  EXPECT_EQ(fresh.GetMinusColor(), RGB(0, 0, 255));

  CBaseStatic read;
  read.LoadObject(Element("<CTRL><BaseProperty CTRLID=\"1\"/><property/></CTRL>"));
  // A new static draws itself, but one read from an element without UDObj does not. For the other
  // settings checked here both ways give the same value.
  EXPECT_FALSE(read.IsDrawObject());  // UDObj missing
  EXPECT_EQ(read.GetDSPKind(), 1);
  EXPECT_EQ(read.GetLimitLength(), 255);
  EXPECT_EQ(read.GetZeroColor(), RGB(0, 0, 0));

  // A cleared static has an empty title whatever its kind was.
  CBaseStatic date;
  // Kind 4 turns a text that is no number into 0000/00/00, so it is the kind where a cleared title
  // could show up as a date.
  date.SetDSPKind(4);
  date.Clear();
  EXPECT_EQ(date.GetTitle(), "");

  CBaseStatic bad;
  EXPECT_THROW(bad.LoadObject(Element("<CTRL><Property DSP=\"two\"/></CTRL>")), _com_error);
}

TEST_F(StaticFileTest, TheTitleIsConvertedByTheKindReadBeforeIt) {
  const char kBase[] = "<BaseProperty CTRLID=\"1\" Title=\"20240315\"/>";
  const char kOwn[] = "<Property DSP=\"4\" UDObj=\"1\"/>";
  CBaseStatic written;
  // Elements are read in file order. Here the title arrives while the kind is still the default 1
  // and stays 20240315; in the second object the kind 4 is already set and the same title becomes
  // a date. Putting BaseProperty after Property in a file would thus convert texts a second time.
  written.LoadObject(Element(std::string("<CTRL>") + kBase + kOwn + "</CTRL>"));
  EXPECT_EQ(written.GetTitle(), "20240315");
  EXPECT_EQ(written.GetDSPKind(), 4);
  CBaseStatic reversed;
  reversed.LoadObject(Element(std::string("<CTRL>") + kOwn + kBase + "</CTRL>"));
  EXPECT_EQ(reversed.GetTitle(), "2024/03/15");
}

TEST_F(StaticFileTest, SavedAndLoadedThroughTheFormFile) {
  // Kept as a function because it runs twice: on the object that goes through the file and on a
  // fresh one that serves as the expected result.
  const std::function<void(CBaseStatic&)> build = [](CBaseStatic& s) {
    s.SetTitle("1,234.5");  // as plain text, before the kind
    s.SetName("price");
    s.SetLimitLength(20);
    s.SetDSPKind(2);
    s.SetDateDSPKind(3);
    s.SetDateOPTKind(2);
    s.SetTimeOPTKind(1);
    s.SetUseComma(TRUE);
    s.SetUseSign(TRUE);
    s.SetUsePSign(TRUE);
    s.SetDrawObject(FALSE);
    s.SetUseNumColor(TRUE);
    s.SetPlusColor(RGB(1, 2, 3));
    s.SetMinusColor(RGB(4, 5, 6));
    s.SetZeroColor(RGB(7, 8, 9));
    s.SetZeroDSPKind(2);
    s.SetFixBkgnd(TRUE);
    s.SetSaveRcvData(TRUE);
    s.SetDiplayData(CString("买;卖"));
    s.SetTransData("1;2");
  };
  // Declared outside the call so that the form lives until the last use of the raw pointer below.
  std::unique_ptr<textobjectstest::KindForm> form;
  CBaseStatic* loaded = textobjectstest::SavedAndLoaded(build, Path("static.qsf"), form);
  ASSERT_NE(loaded, nullptr) << form->GetLoadError().GetString();
  EXPECT_EQ(form->GetLoadError(), "");
  CBaseStatic expected;
  build(expected);
  ExpectSameSettings(*loaded, expected);
  EXPECT_EQ(loaded->GetTitle(), "1,234.5");
  EXPECT_EQ(loaded->GetName(), "price");
}

TEST_F(StaticFileTest, CopyAndCloneKeepTheSettingsButNotTheReceivedValue) {
  CBaseStatic source;
  source.SetTitle("12");
  source.SetDSPKind(64);
  source.SetTransData("A;B");
  source.SetDiplayData("one;two");
  source.SetSaveRcvData(TRUE);
  source.SetFixBkgnd(TRUE);
  source.SetUseNumColor(TRUE);
  source.SetZeroDSPKind(1);
  source.SetDrawObject(FALSE);
  // Received last, after the lists are set, so the title becomes two and the data B. The clone has
  // to start from an object that really holds a received value.
  source.SetTitle("B");
  ASSERT_EQ(source.GetData(), "B");

  std::unique_ptr<formparts::CBaseObject> clone(source.Clone());
  auto* copy = dynamic_cast<CBaseStatic*>(clone.get());
  ASSERT_NE(copy, nullptr);
  ExpectSameSettings(*copy, source);
  // The display text is taken over as it stands. Received anew under kind 64, two would not be a
  // known code and the title would be empty.
  EXPECT_EQ(copy->GetTitle(), "two");
  EXPECT_EQ(copy->GetData(), "");

  CBaseStatic number;
  number.SetDSPKind(2);
  number.SetTitle("-5");
  CBaseStatic target;
  target.Copy(&number);
  // The source has the sign state -1. The target keeps 0 although its title is 5, which shows that
  // the text was not passed through the number conversion again; that would have given 1.
  EXPECT_EQ(target.GetSignState(), 0);
  EXPECT_EQ(target.GetTitle(), "5");
}

}  // namespace static_test
