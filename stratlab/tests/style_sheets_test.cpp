// The shape, counting-bar, picture and text sheets run on their own: what they start from
// without a defaults file, what their boxes write, when the counting bar ends with Cancel,
// the picture kinds' separate sections, the text face and switch rules, the preview's
// background, and every page on screen.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "scripted_dialog.h"
#include "stratlab/tools/automatic/automatic_sheets.h"
#include "stratlab/tools/counting/counting_sheets.h"
#include "stratlab/tools/counting/fibonacci_line.h"
#include "stratlab/tools/fibonacci/fibonacci_arc.h"
#include "stratlab/tools/fibonacci/fibonacci_fan.h"
#include "stratlab/tools/fibonacci/fibonacci_retracement.h"
#include "stratlab/tools/gann/gann_tool.h"
#include "stratlab/tools/levels/level_tools.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/lines/trend_line.h"
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"
#include "stratlab/tools/regression/regression_tools.h"
#include "stratlab/tools/pictures/picture_sheets.h"
#include "stratlab/tools/shapes/ellipse.h"
#include "stratlab/tools/shapes/rectangle.h"
#include "stratlab/tools/shapes/shape_sheets.h"
#include "stratlab/tools/text/text_property_sheet.h"
#include "stratlab/tools/text/text_tool.h"

namespace stylesheettests {
namespace {

using dialogtests::Scripted;

// A relative name, so the file is looked for in the current folder. The profile calls further down
// need the same file spelled with a leading dot and backslash.
constexpr const char* kFile = "AssistToolIniDefine.ini";
constexpr const char* kShots = "tools/style-sheets";

// Reads the raw bytes, so carriage returns stay in the text. A missing file gives an empty string.
std::string FileText() {
  std::ifstream in(kFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The line must be followed by a line end, so "picture_linesize=2" does not match
// "picture_linesize=20". Its start is not tied to a line start, and a last line without a line end
// is not found.
bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos || text.find(line + "\r\n") != std::string::npos; }

CComboBox* Combo(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id)); }

// SetCheck changes only the box and sends nothing. The page learns of a click through BN_CLICKED,
// so that message is sent after the new state is in place.
void Check(CWnd* page, int id, int check) {
  CWnd* box = page->GetDlgItem(id);
  static_cast<CButton*>(box)->SetCheck(check);
  page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
}

// Returns the entries in list order, so comparing two results also compares the order.
std::vector<CString> Items(CComboBox* combo) {
  std::vector<CString> items;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    items.push_back(text);
  }
  return items;
}

class StyleSheetsTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
  }
};

TEST_F(StyleSheetsTest, WithoutAFileEveryKindStartsFromItsDefaults) {
  // The starting values mean something only if no defaults were saved before, so the absence of
  // the file is checked first.
  ASSERT_FALSE(std::filesystem::exists(kFile));
  CEllipse ellipse;
  CRectangle rectangle;
  // The sheets in this test are only built, never run, which shows that the constructor alone
  // fills m_Record.
  CEllipseSheet ellipseSheet("椭圆", nullptr);
  CRectangleSheet rectangleSheet("矩形", nullptr);
  // Colours are held as COLORREF numbers with red in the low byte: 16776960 is 0xFFFF00, that is
  // RGB(0, 255, 255), and 65535 is 0x00FFFF, that is RGB(255, 255, 0).
  const struct {
    const char* what;
    SHAPE_STYLE tool, sheet;
    int32_t color;
  } shapes[] = {{"ellipse", ellipse.Style(), ellipseSheet.m_Record, 16776960},
                {"rectangle", rectangle.Style(), rectangleSheet.m_Record, 65535}};
  for (const auto& c : shapes) {
    // A new tool and its sheet must agree byte for byte, since both start from the same defaults.
    EXPECT_EQ(std::memcmp(&c.tool, &c.sheet, sizeof c.tool), 0) << c.what;
    EXPECT_EQ(c.tool.lineColor, c.color) << c.what;
    EXPECT_EQ(c.tool.fill, 1) << c.what;
    EXPECT_EQ(c.tool.lineStyle + c.tool.lineWeight, 0) << c.what;
  }

  CCountingBarSheet countingSheet("计数", nullptr);
  const COUNTINGBAR_STYLE& cb = countingSheet.m_Record;
  // The fields are listed one by one so that a failure names the index that differs; index 4, for
  // example, is showVolume. This array, the expected one and the loop's 10 must change together.
  const int32_t fields[] = {cb.textAtRight, cb.showClose, cb.showHighLow, cb.showRange, cb.showVolume,
                            cb.showDate,    cb.showProjection, cb.lineStyle, cb.lineColor, cb.lineWidth};
  const int32_t expected[] = {0, 1, 1, 0, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fields[i], expected[i]) << "counting bar field " << i;

  CPictureNumberSheet numberSheet(TOOL_KIND_NUMBER, "数字", nullptr);
  CPictureSmileSheet smileSheet(TOOL_KIND_SMILE, "表情", nullptr);
  CPictureAssistToolSheet arrowSheet(TOOL_KIND_UP_ARROW, "箭头", nullptr);
  EXPECT_EQ(+numberSheet.m_Record.color, 16777215);
  EXPECT_EQ(+numberSheet.m_Record.size, 0);
  EXPECT_EQ(+numberSheet.m_Record.kind, 0);
  EXPECT_EQ(+smileSheet.m_Record.color, 65535);
  EXPECT_EQ(+arrowSheet.m_Record.color, 0);
  EXPECT_EQ(+arrowSheet.m_Record.size, 0);

  CTextTool text(nullptr, '1');
  CTextPropertySheet textSheet("文本", nullptr, RGB(0, 0, 0));
  // The same agreement as for the shapes: a new text tool and its sheet start from identical
  // records.
  EXPECT_EQ(std::memcmp(&text.GetStyle(), &textSheet.m_Record, sizeof textSheet.m_Record), 0);
  EXPECT_STREQ(textSheet.m_Record.faceName, "宋体");
  EXPECT_EQ(int32_t{textSheet.m_Record.size}, 12);
  EXPECT_EQ(int32_t{textSheet.m_Record.color}, 0);
  EXPECT_EQ(textSheet.m_Record.bold + textSheet.m_Record.italic, 0);
  EXPECT_FALSE(std::filesystem::exists(kFile)) << "reading writes nothing";
}

TEST_F(StyleSheetsTest, TheShapesBoxesWriteTheirOwnSectionOnly) {
  Scripted<CEllipseSheet> ellipse("椭圆", nullptr);
  CString caption;
  ellipse.script = [&](Scripted<CEllipseSheet>& s) {
    s.GetWindowText(caption);
    CWnd* page = &s.GetStylePage();
    Check(page, 8014, BST_UNCHECKED);
    Combo(page, 8037)->SetCurSel(3);
    // Box 8013 decides whether OK also saves the record as defaults. The rectangle below presses
    // OK without it and the file stays as it was.
    Check(page, 8013, BST_CHECKED);
    s.Press(IDOK);
  };
  ASSERT_EQ(ellipse.DoModal(), IDOK);
  EXPECT_EQ(caption, CString("椭圆"));
  EXPECT_EQ(+ellipse.m_Record.fill, 0);
  EXPECT_EQ(+ellipse.m_Record.lineWeight, 3);
  // Kept for the end of the test, where the file must still hold exactly this text after two
  // rectangle sheets.
  const std::string text = FileText();
  // The fill switch is stored under the key that ends in "extend". The untouched colour is written
  // too, so saving covers more than the changed fields.
  EXPECT_TRUE(Has(text, "ellipse_extend=0")) << text;
  EXPECT_TRUE(Has(text, "ellipse_lineweight=3")) << text;
  EXPECT_TRUE(Has(text, "ellipse_linecolor=16776960")) << text;
  EXPECT_EQ(text.find("RECTANGLE_SECTION"), std::string::npos);
  // Built after the save, so its constructor reads the file that the sheet has just written.
  CEllipse next;
  EXPECT_EQ(next.Style().fill, 0) << "a new ellipse is hollow";

  // No box: the record changes, the file does not; Cancel changes neither.
  Scripted<CRectangleSheet> rectangle("矩形", nullptr);
  rectangle.script = [](Scripted<CRectangleSheet>& s) {
    Check(&s.GetStylePage(), 8014, BST_UNCHECKED);
    s.Press(IDOK);
  };
  ASSERT_EQ(rectangle.DoModal(), IDOK);
  EXPECT_EQ(+rectangle.m_Record.fill, 0);
  Scripted<CRectangleSheet> cancelled("矩形", nullptr);
  cancelled.script = [](Scripted<CRectangleSheet>& s) {
    Check(&s.GetStylePage(), 8014, BST_UNCHECKED);
    // The save box is ticked as well, so this shows that Cancel overrides it.
    Check(&s.GetStylePage(), 8013, BST_CHECKED);
    s.Press(IDCANCEL);
  };
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  // The page had fill cleared, yet the record still says 1: edits reach m_Record on OK, not while
  // the boxes are being clicked. The 1 also shows that the previous sheet saved nothing.
  EXPECT_EQ(+cancelled.m_Record.fill, 1);
  EXPECT_EQ(FileText(), text);
}

// A shape's pen weight the pen page does not offer (a damaged file's) is the first one; the
// other keys keep what the file says.
TEST_F(StyleSheetsTest, AShapesWeightPastThePensOfThePageIsTheFirst) {
  // The profile functions look for a bare file name in the Windows folder. The leading dot and
  // backslash keep them in the current folder, where kFile is read.
  const char* file = ".\\AssistToolIniDefine.ini";
  // 7 is the last weight accepted and 8 the first refused. The other rows cover a negative number,
  // the largest 32-bit one, one too big for 32 bits and text that is no number. The 7 also proves
  // that the key is read at all, since every other row expects 0.
  for (const auto& [text, weight] : {std::pair<const char*, int32_t>{"7", 7}, {"8", 0}, {"-3", 0}, {"2147483647", 0},
                                     {"99999999999", 0}, {"abc", 0}}) {
    ::WritePrivateProfileString("ELLIPSE_SECTION", "ellipse_lineweight", text, file);
    ::WritePrivateProfileString("RECTANGLE_SECTION", "rectangle_lineweight", text, file);
    ::WritePrivateProfileString("ELLIPSE_SECTION", "ellipse_extend", "0", file);
    // A new shape is built for each check, because the constructor is what reads the file.
    EXPECT_EQ(CEllipse().Style().lineWeight, weight) << text;
    EXPECT_EQ(CRectangle().Style().lineWeight, weight) << text;
    EXPECT_EQ(CEllipse().Style().fill, 0) << text;
  }
}

// Every tool that reads a pen weight from the defaults file takes one the pen page does not
// offer (a damaged file's) as the first: a huge one made a pen no drawing finished with.
TEST_F(StyleSheetsTest, EveryToolsWeightPastThePensOfThePageIsTheFirst) {
  const char* file = ".\\AssistToolIniDefine.ini";
  // One row for each weight key: where it is stored, and a function that loads a fresh record and
  // returns the weight found there. Nothing is carried over from one value to the next.
  struct Reader {
    const char* section;
    const char* key;
    std::function<int32_t()> weight;
  };
  const Reader readers[] = {
      {"FIBOLINE_SECTION", "fiboline_lineweight", [] { FIBOLINE_STYLE s; LoadFiboLineDefaults(&s); return s.lineWeight; }},
      {"FIBOFAN_SECTION", "fibofan_lineweight",
       [] { FIBOFAN_STYLE s; FIBO_LEVELS l; LoadFiboFanDefaults(&s, &l); return s.lineWeight; }},
      {"FIBOARC_SECTION", "fiboarc_lineweight",
       [] { FIBOARC_STYLE s; FIBO_LEVELS l; LoadFiboArcDefaults(&s, &l); return s.lineWeight; }},
      {"FIBORETRACEMENT_SECTION", "fiboretracement_lineweight",
       [] { FIBORETRACEMENT_STYLE s; FIBO_LEVELS l; LoadFiboRetracementDefaults(&s, &l); return s.lineWeight; }},
      {"TRENDLINE_SECTION", "trendline_lineweight", [] { TrendLineStyle s; LoadTrendLineStyleDefaults(&s); return s.weight; }},
      {"HORZLINE_SECTION", "horzline_lineweight", [] { HorzLineStyle s; LoadHorzLineDefaults(&s); return s.weight; }},
      {"VERTLINE_SECTION", "verline_lineweight", [] { VertLineStyle s; LoadVertLineDefaults(&s); return s.weight; }},
      {"QUADRANTLINE_SECTION", "quadrantline_lineweight",
       [] { QUADRANT_PROPERTY r; LoadQuadrantLineStyleDefaults(&r); return r.lineWeight; }},
      {"TIRONELEVEL_SECTION", "tironelevel_lineweight",
       [] { TIRONE_PROPERTY r; LoadTironeLevelStyleDefaults(&r); return r.lineWeight; }},
      {"GANNFAN_SECTION", "gannfan_lineweight", [] { GANNFAN_PROPERTY p; LoadGannFanDefaults(&p); return p.lineWeight; }},
      {"GANNLINE_SECTION", "gannline_lineweight", [] { GANNLINE_PROPERTY p; LoadGannLineDefaults(&p); return p.lineWeight; }},
      {"RAFFREGRESS_SECTION", "reffregress_lineweight",
       [] { DEVIATION_PROPERTY r; LoadRegressionDefaults(TOOL_KIND_RAFF_REGRESS, &r); return r.lineWeight; }},
      {"Andrew's Pitch Fork Section", "TrendWidth",
       [] { PITCHFORK_PROPERTY p; LoadPitchForkDefaults(&p); return p.trend.lineWeight; }},
      {"Auto_Trend_Line", "Auto_Trend_Line_HLWidth",
       [] { AUTO_TRENDLINE_SETTING s; LoadAutoTrendLineStyleDefaults(&s); return s.highWidth; }},
      {"SR_Analysis_Line", "SR_Analysis_Line_LLWidth",
       [] { SR_ANALYSIS_SETTING s; LoadSRAnalysisStyleDefaults(&s); return s.lowWidth; }},
      {"Andrew's Pitch Fork Section", "Tines_0_Width", [] {
         PITCHFORK_PROPERTY p;
         LoadPitchForkDefaults(&p);
         // An empty list gives -1, which no row expects, so a missing tine fails the test instead
         // of reading past the vector.
         return p.tines.empty() ? -1 : p.tines[0].lineWeight;
       }},
  };
  ::WritePrivateProfileString("Andrew's Pitch Fork Section", "TinesCount", "1", file);
  // TinesCount is written before this loop so that the pitchfork has a tine 0 whose width can be
  // read.
  for (const Reader& r : readers) {
    // The 6 has to come back as 6. Without that row a misspelled section or key would pass,
    // because the remaining rows all expect 0.
    for (const auto& [text, weight] : {std::pair<const char*, int32_t>{"6", 6}, {"8", 0}, {"-1", 0}, {"2147483647", 0},
                                       {"99999999999", 0}}) {
      ::WritePrivateProfileString(r.section, r.key, text, file);
      EXPECT_EQ(r.weight(), weight) << r.section << " " << r.key << "=" << text;
    }
  }
}

TEST_F(StyleSheetsTest, TheCountingBarEndsWithCancelWhenNothingChanged) {
  // The answer and the write are separate columns because they do not go together: the second row
  // ends with Cancel and still writes the file, while the third ends with OK and writes nothing.
  struct Case {
    const char* what;
    bool changeVolume, tickDefault;
    INT_PTR answer;
    bool written;
  } cases[] = {{"untouched", false, false, IDCANCEL, false},
               {"untouched, box ticked", false, true, IDCANCEL, true},
               {"volume off", true, false, IDOK, false}};
  std::string text;
  for (const Case& c : cases) {
    // Each case starts without a file, so finding one afterwards can only be the work of this
    // sheet.
    std::filesystem::remove(kFile);
    Scripted<CCountingBarSheet> sheet("计数", nullptr);
    sheet.script = [&](Scripted<CCountingBarSheet>& s) {
      if (c.changeVolume) Check(&s.GetStylePage(), 467, BST_UNCHECKED);
      if (c.tickDefault) Check(&s.GetStylePage(), 8013, BST_CHECKED);
      // OK is pressed in every case. When the record is unchanged the sheet itself turns the
      // answer into IDCANCEL, so a caller cannot tell this from a real Cancel by the return value.
      s.Press(IDOK);
    };
    EXPECT_EQ(sheet.DoModal(), c.answer) << c.what;
    EXPECT_EQ(+sheet.m_Record.showVolume, c.changeVolume ? 0 : 1) << c.what;
    EXPECT_EQ(std::filesystem::exists(kFile), c.written) << c.what;
    // Only the ticked case writes, so the text checked below is that of an unchanged record.
    if (c.written) text = FileText();
  }
  // These are the starting values from the first test, all ten written although none was changed.
  for (const char* line : {"CountingBar_DisplayRight=0", "CountingBar_DisplayClose=1", "CountingBar_DisplayHighLow=1",
                           "CountingBar_DisplayHighLow_InTerm=0", "CountingBar_DisplayVolumn=1", "CountingBar_DisplayDate=1",
                           "CountingBar_DisplayDouble=0", "CountingBar_Line_Style=0", "CountingBar_Line_Color=0",
                           "CountingBar_Line_Width=0"})
    EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
}

TEST_F(StyleSheetsTest, EachPictureKindKeepsItsOwnSection) {
  // The second row pins where kind 999 is stored: in the PICTURE_RTTRIANGLE_SECTION.
  const struct {
    int kind;
    const char* section;
  } cases[] = {{TOOL_KIND_UP_ARROW, "[PICTURE_UPARROW_SECTION]"}, {999, "[PICTURE_RTTRIANGLE_SECTION]"}};
  for (const auto& c : cases) {
    // A section left by the previous kind would break the check that the file holds one section
    // only.
    std::filesystem::remove(kFile);
    Scripted<CPictureAssistToolSheet> sheet(c.kind, "图形", nullptr);
    sheet.script = [](Scripted<CPictureAssistToolSheet>& s) {
      CWnd* page = &s.GetStylePage();
      Combo(page, 8036)->SetCurSel(2);
      static_cast<widgetlegacy::CTivColorPicker*>(page->GetDlgItem(10623))->SetCurSel(RGB(200, 0, 0));
      Check(page, 8013, BST_CHECKED);
      s.Press(IDOK);
    };
    ASSERT_EQ(sheet.DoModal(), IDOK) << c.kind;
    EXPECT_EQ(+sheet.m_Record.size, 2);
    EXPECT_EQ(+sheet.m_Record.color, static_cast<int32_t>(RGB(200, 0, 0)));
    const std::string text = FileText();
    // The last opening bracket in the file must be the one that starts the expected section, so no
    // other section follows it. An empty file would pass here, as both searches find nothing, but
    // it fails on the next line.
    EXPECT_EQ(text.rfind('['), text.find(c.section)) << "one section only:\n" << text;
    EXPECT_TRUE(Has(text, "picture_linesize=2")) << text;
  }
  PICTURE_STYLE up, down;
  std::filesystem::remove(kFile);
  // The second half saves defaults for the up arrow alone, then loads both arrows from the same
  // file to show that the down arrow does not pick them up.
  Scripted<CPictureAssistToolSheet> sheet(TOOL_KIND_UP_ARROW, "箭头", nullptr);
  sheet.script = [](Scripted<CPictureAssistToolSheet>& s) {
    Combo(&s.GetStylePage(), 8036)->SetCurSel(1);
    Check(&s.GetStylePage(), 8013, BST_CHECKED);
    s.Press(IDOK);
  };
  sheet.DoModal();
  // The loader is called directly, so the result depends on the file and not on anything the sheet
  // still holds.
  LoadPictureDefaults(TOOL_KIND_UP_ARROW, &up);
  LoadPictureDefaults(TOOL_KIND_DOWN_ARROW, &down);
  EXPECT_EQ(up.size, 1);
  EXPECT_EQ(down.size, 0) << "the down arrow's defaults stay";
}

TEST_F(StyleSheetsTest, TheSizeListsAndTheSymbolCombos) {
  const std::vector<CString> sizes = {"小", "中", "大"};
  std::vector<CString> arrowSizes, numberSizes, smileSizes;
  // numberSel starts at -1 and the counts at 0, so a script that never ran cannot pass the checks
  // at the end.
  int numbers = 0, faces = 0, numberSel = -1;
  Scripted<CPictureAssistToolSheet> arrow(TOOL_KIND_LEFT_TRIANGLE, "三角", nullptr);
  arrow.script = [&](Scripted<CPictureAssistToolSheet>& s) {
    arrowSizes = Items(Combo(&s.GetStylePage(), 8036));
    s.Press(IDCANCEL);
  };
  arrow.DoModal();
  Scripted<CPictureNumberSheet> number(TOOL_KIND_NUMBER, "数字", nullptr);
  // The record is replaced before DoModal, because the page takes its starting selection from it.
  // The leading 7 is the symbol expected to be selected.
  number.m_Record = {7, 0, 1};
  number.script = [&](Scripted<CPictureNumberSheet>& s) {
    numberSizes = Items(Combo(&s.GetStylePage(), 8036));
    numbers = Combo(&s.GetStylePage(), 10717)->GetCount();
    numberSel = Combo(&s.GetStylePage(), 10717)->GetCurSel();
    s.Press(IDCANCEL);
  };
  number.DoModal();
  Scripted<CPictureSmileSheet> smile(TOOL_KIND_SMILE, "表情", nullptr);
  smile.script = [&](Scripted<CPictureSmileSheet>& s) {
    smileSizes = Items(Combo(&s.GetStylePage(), 8036));
    faces = Combo(&s.GetStylePage(), 10717)->GetCount();
    s.Press(IDCANCEL);
  };
  smile.DoModal();
  EXPECT_EQ(arrowSizes, sizes);
  EXPECT_EQ(numberSizes, sizes);
  EXPECT_EQ(smileSizes, sizes);
  // Ten entries give the indexes 0 to 9, so the 7 set above is a valid choice. With three faces
  // the highest index is 2.
  EXPECT_EQ(numbers, 10);
  EXPECT_EQ(numberSel, 7) << "the record's symbol is selected";
  EXPECT_EQ(faces, 3);
}

TEST_F(StyleSheetsTest, TheFaceSheetStoresItsThreeKeys) {
  Scripted<CPictureSmileSheet> smile(TOOL_KIND_SMILE, "表情", nullptr);
  smile.script = [](Scripted<CPictureSmileSheet>& s) {
    CWnd* page = &s.GetStylePage();
    // The last of the three faces; its list index is what Picture_Smile_Type stores.
    Combo(page, 10717)->SetCurSel(2);
    Combo(page, 8036)->SetCurSel(1);
    Check(page, 8013, BST_CHECKED);
    s.Press(IDOK);
  };
  ASSERT_EQ(smile.DoModal(), IDOK);
  const std::string text = FileText();
  // Has compares letter by letter, so the odd capitals in these keys matter here, although the
  // profile functions ignore case when they read. The colour was not touched and is written with
  // its starting value.
  for (const char* line : {"[Picture_Smile_Section]", "PIcture_Smile_Color=65535", "PIcture_Smile_Size=1", "Picture_Smile_Type=2"})
    EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
  // Reading the file back through the loader shows that the keys written are the keys read.
  PICTURE_SYMBOL_STYLE loaded;
  LoadPictureSmileDefaults(&loaded);
  EXPECT_EQ(loaded.kind, 2);
  EXPECT_EQ(loaded.size, 1);
}

TEST_F(StyleSheetsTest, TextFaceAndSwitchesAreReadAndWrittenByTheRules) {
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // loader runs. Opening it again further down replaces the whole file.
  std::ofstream(kFile) << "[TEXT_SECTION]\ntext_fontkind=" << std::string(33, 'A') << "\ntext_fontbold=5\ntext_fontitalic=0\n";
  CANVAS_DSP_FONT_INFO font;
  LoadTextToolDefaults(&font);
  // A name that is too long is dropped, not cut short. The fallback is "System", which differs
  // from the face used when there is no file.
  EXPECT_STREQ(font.faceName, "System") << "33 bytes do not fit";
  // The file says 5 and the record says 1, so a switch is reduced to 0 or 1 when it is read.
  EXPECT_EQ(int32_t{font.bold}, 1);
  std::ofstream(kFile) << "[TEXT_SECTION]\ntext_fontkind=" << std::string(32, 'B') << "\ntext_fontbold=5\n";
  LoadTextToolDefaults(&font);
  // The longest name that is kept: 32 bytes, with the ending null after them.
  EXPECT_EQ(std::string(font.faceName), std::string(32, 'B')) << "32 bytes fit";

  // Built after the second file was written, so it starts bold and with the 32-byte face name.
  Scripted<CTextPropertySheet> sheet("文本", nullptr, RGB(0, 0, 0));
  EXPECT_EQ(+sheet.m_Record.bold, 1);
  // Starts as true, so the check fails if the script never runs.
  bool applyShown = true;
  sheet.script = [&](Scripted<CTextPropertySheet>& s) {
    CWnd* page = &s.GetFontPage();
    // This reads the control's own visible bit. IsWindowVisible would also depend on whether its
    // parents are shown.
    applyShown = (page->GetDlgItem(8016)->GetStyle() & WS_VISIBLE) != 0;
    Check(page, 8015, BST_CHECKED);
    Check(page, 8013, BST_CHECKED);
    s.Press(IDOK);
  };
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_FALSE(applyShown) << "8016 is hidden";
  EXPECT_EQ(+sheet.m_Record.italic, 1);
  const std::string text = FileText();
  // The file held bold as 5 and is now rewritten as 1. The size was not in the file at all, so the
  // 12 is the default being saved.
  EXPECT_TRUE(Has(text, "text_fontbold=1")) << text;
  EXPECT_TRUE(Has(text, "text_fontitalic=1")) << text;
  EXPECT_TRUE(Has(text, "text_fontsize=12")) << text;
  EXPECT_TRUE(Has(text, "text_fontkind=" + std::string(32, 'B'))) << text;
}

TEST_F(StyleSheetsTest, ThePreviewSitsOnTheChartsBackground) {
  const COLORREF back = RGB(0, 0, 80);
  // CLR_INVALID is no RGB colour, so a pixel that was never read cannot equal the background.
  COLORREF corner = CLR_INVALID;
  Scripted<CTextPropertySheet> sheet("文本", nullptr, back);
  // White text on the dark background, so a pixel that hit the sample text would not match the
  // expected colour.
  sheet.m_Record.color = static_cast<int32_t>(RGB(255, 255, 255));
  sheet.script = [&](Scripted<CTextPropertySheet>& s) {
    EXPECT_TRUE(s.Shoot("text-sheet-on-the-chart-background.png", kShots));
    CWnd* preview = s.GetFontPage().GetDlgItem(0xFFFF);
    ASSERT_NE(preview, nullptr);
    // GetWindowRect gives screen coordinates, which ReadPixel takes. The point lies two pixels in
    // from the preview's corner, where the background is expected.
    CRect area;
    preview->GetWindowRect(&area);
    corner = platform::test::ReadPixel(area.left + 2, area.top + 2);
    s.Press(IDCANCEL);
  };
  sheet.DoModal();
  EXPECT_EQ(corner, back);
}

TEST_F(StyleSheetsTest, EverySheetOnScreen) {
  // The parameters are auto, so one helper serves every sheet type. The script it installs refers
  // to the helper's own locals, so it is good only for the DoModal call inside; the sheet must not
  // be run again afterwards.
  const auto shoot = [](auto& sheet, const char* name) {
    CString caption;
    sheet.script = [&](auto& s) {
      EXPECT_TRUE(s.Shoot(name, kShots)) << name;
      s.GetWindowText(caption);
      s.Press(IDCANCEL);
    };
    sheet.DoModal();
    // The caption is read while the sheet is open. An empty one means that the title was not set
    // or that the script never ran.
    EXPECT_FALSE(caption.IsEmpty()) << name;
  };
  Scripted<CEllipseSheet> ellipse("椭圆", nullptr);
  shoot(ellipse, "ellipse-sheet.png");
  Scripted<CRectangleSheet> rectangle("矩形", nullptr);
  shoot(rectangle, "rectangle-sheet.png");
  Scripted<CCountingBarSheet> counting("计数BAR", nullptr);
  shoot(counting, "counting-bar-sheet.png");
  Scripted<CPictureAssistToolSheet> arrow(TOOL_KIND_UP_ARROW, "上箭头", nullptr);
  shoot(arrow, "arrow-sheet.png");
  Scripted<CPictureNumberSheet> number(TOOL_KIND_NUMBER, "数字", nullptr);
  shoot(number, "number-sheet.png");
  Scripted<CPictureSmileSheet> smile(TOOL_KIND_SMILE, "表情", nullptr);
  shoot(smile, "face-sheet.png");
  Scripted<CTextPropertySheet> text("文本", nullptr, RGB(0, 0, 0));
  shoot(text, "text-sheet.png");
}

}  // namespace
}  // namespace stylesheettests
