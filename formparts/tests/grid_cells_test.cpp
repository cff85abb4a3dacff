// Grid cells: the display conversions of received values, the loaded title, the Cell
// element, blocks of cells; and the column entry.
#include <cstring>
#include <string>

#include "formtest.h"
#include "symboltable/symboltable.h"

namespace gridcell_test {

using formparts::CBaseGrid;
using formparts::CBaseGridCell;
using formparts::CColumnInfo;

// A form that answers the account and short-code questions of a cell.
class AnsweringForm : public formtest::CTestForm {
 public:
  // The prefix tells an answer of the form from the bare value passed through.
  CString GetTranAccount(CString strAccount) override { return "acct:" + strAccount; }
  CString GetShortCode(int nIndex) override {
    CString text;
    text.Format("code%d", nIndex);
    return text;
  }
};

class GridCellTest : public formtest::FormTest {
 protected:
  // Parses the text and returns its root. Each call replaces document_, and malformed XML is
  // reported together with the text itself.
  IXMLDOMElementPtr Element(const std::string& text) {
    document_ = NewDocument();
    EXPECT_EQ(document_->loadXML(_bstr_t(text.c_str())), VARIANT_TRUE) << text;
    return document_->GetdocumentElement();
  }
  // The cell's Cell element as text.
  std::string Saved(CBaseGridCell& cell) {
    // SaveObject adds its element below the parent it is given, so a throwaway CellInfo root
    // receives it and the root's first child is the cell's own element.
    document_ = NewDocument();
    IXMLDOMElementPtr parent = document_->createElement("CellInfo");
    document_->appendChild(parent);
    cell.SaveObject(parent, document_);
    return static_cast<const char*>(_bstr_t(IXMLDOMNodePtr(parent->GetfirstChild())->Getxml()));
  }
  // An empty _bstr_t can convert to a null pointer, which std::string must not be built from, so
  // an error without a description becomes "".
  static std::string Description(const _com_error& error) {
    const _bstr_t text = error.Description();
    return text.length() ? static_cast<const char*>(text) : "";
  }

  IXMLDOMDocument2Ptr document_;
};

// The attributes every Cell element must have; a case adds its own after them.
const char kRequired[] =
    "<Cell clrFace=\"1\" clrText=\"2\" Titile=\"Price\" UseMyFont=\"0\" useSort=\"0\" reqDID=\"0\" "
    "reqIndex=\"-1\" rcvIndex=\"-1\" alignH=\"0\" ";

TEST(GridCellConvert, NumbersAreScaledGroupedAndLabelled) {
  struct {
    LONG unit, exponent;
    const char* value;
    const char* shown;
  } cases[] = {
      {2, 4, "123456", "12(만)"},                                       // above 10^4: scaled, no decimals
      {2, 4, "5000", "5,000"},                                          // not above: as it stands, grouped
      {2, 8, "900000000", "9(억)"},    {2, 9, "9000000000", "9"},       // no name for 10^9, no label
      {4, 0, "25000000000", "250억"},  {4, 7, "123456789", "123백만"},  // the exponent takes no part
      {4, 0, "2500000", "2,500천"},    {4, 0, "999999", "999,999"},
      {1, 2, "12345.67", "123.46"},     // divided, as many decimals as received
      {1, 0, "12345.67", "12,345.67"},  // exponent 0: as received
      {3, 2, "1.5", "150.0"},          {0, 3, "1234567", "1,234,567"},
      {2, 4, "-123456", "-123,456"},  // a negative number is never above the unit
  };
  // Unit 1 divides by ten to the exponent and unit 3 multiplies: 12345.67 / 100 is 123.4567, shown
  // with the two received decimals as 123.46. Unit 2 divides only above its power of ten, so
  // 123456 / 10000 is cut to 12. Unit 4 picks the divisor by size: 2500000 becomes 2,500
  // thousands, while 999999 stays whole. Unit 0 only groups the digits.
  for (const auto& c : cases) {
    CBaseGridCell cell;
    cell.SetDSPKind(formparts::kDisplayNumber);
    cell.SetDSPUnit(c.unit);
    cell.SetDSPUnitEX(c.exponent);
    // Starting at -1 shows that ConvData itself writes the 0, even when it removes nothing.
    int removed = -1;
    EXPECT_STREQ(cell.ConvData(c.value, 0, removed), c.shown) << c.unit << "/" << c.exponent << " " << c.value;
    EXPECT_EQ(removed, 0);
  }
}

TEST(GridCellConvert, ZeroSignAndNumberColours) {
  struct {
    LONG zeroKind;
    const char* value;
    const char* shown;
  } zeros[] = {{0, "0", "0"}, {0, "0.00", "0.00"}, {1, "0", ""}, {2, "0", "-"}, {5, "000", ""}};
  // Kind 0 keeps the zero as received, decimals included, kind 2 shows a dash, and kinds 1 and 5
  // show nothing. A run of zeros such as 000 counts as zero too. The scaling unit is set to show
  // that it does not disturb this.
  for (const auto& z : zeros) {
    CBaseGridCell cell;
    cell.SetDSPKind(formparts::kDisplayNumber);
    cell.SetZeroDSPKind(z.zeroKind);
    cell.SetDSPUnit(4);
    int removed = 0;
    EXPECT_STREQ(cell.ConvData(z.value, 0, removed), z.shown) << z.zeroKind << " " << z.value;
    EXPECT_EQ(cell.GetLastSign(), 0);
  }

  // A minus that is dropped is reported through removed: without the sign, -1500 is shown as 1,500
  // and removed is 1. A dropped plus is not reported. GetLastSign gives the sign of the value in
  // either case, so a caller can still tell a fall from a rise.
  struct {
    BOOL keepSign;
    const char* value;
    const char* shown;
    int removed;
    LONG sign;
  } signs[] = {
      {FALSE, "-1500", "1,500", 1, -1},
      {FALSE, "1500", "1,500", 0, 1},
      {FALSE, "+1500", "1,500", 0, 1},
      {TRUE, "-1500", "-1,500", 0, -1},
  };
  for (const auto& s : signs) {
    CBaseGridCell cell;
    cell.SetDSPKind(formparts::kDisplayNumber);
    cell.SetUseUPDNSIGN(s.keepSign);
    int removed = -1;
    EXPECT_STREQ(cell.ConvData(s.value, 0, removed), s.shown) << s.value;
    EXPECT_EQ(removed, s.removed) << s.value;
    EXPECT_EQ(cell.GetLastSign(), s.sign) << s.value;
  }

  // With number colours the text colour follows the sign of each value.
  CBaseGridCell cell;
  cell.SetDSPKind(formparts::kDisplayNumber);
  cell.SetUserNumColor(TRUE);
  cell.SetPlusColor(RGB(1, 0, 0));
  cell.SetMinusColor(RGB(0, 2, 0));
  cell.SetZeroColor(RGB(0, 0, 3));
  // -2 lies outside the signs -1, 0 and 1, so it marks a cell that has not converted a number yet.
  EXPECT_EQ(cell.GetLastSign(), -2);
  int removed = 0;
  // One cell converts all three values in turn, so each conversion has to replace the colour left
  // by the one before it.
  for (const auto& [value, colour] : {std::pair{"-3", RGB(0, 2, 0)}, {"0", RGB(0, 0, 3)}, {"7.5", RGB(1, 0, 0)}}) {
    cell.ConvData(value, 0, removed);
    EXPECT_EQ(cell.GetTextColor(), colour) << value;
  }
  // Without them the text colour stays.
  CBaseGridCell plain;
  plain.SetDSPKind(formparts::kDisplayNumber);
  const COLORREF before = plain.GetTextColor();
  plain.ConvData("-3", 0, removed);
  EXPECT_EQ(plain.GetTextColor(), before);
}

TEST(GridCellConvert, CodeListsRoutinesAndTheForm) {
  CBaseGridCell list;
  // The two lists are matched by position: 2 is second in TransData, so B, second in the display
  // list, is shown. The value 3 is known but has no partner in the shorter list, which gives
  // Error!. A value that is not listed, such as 4, is shown unchanged.
  list.SetDSPKind(formparts::kDisplayCodeList);
  list.SetTransData("1;2;3");
  list.SetDiplayData("A;B");
  int removed = 0;
  for (const auto& [value, shown] : {std::pair{"1", "A"}, {"2", "B"}, {"3", "Error!"}, {"4", "4"}, {"", ""}})
    EXPECT_STREQ(list.ConvData(value, 0, removed), shown) << value;
  list.SetTransData("");
  list.SetDiplayData("");
  EXPECT_STREQ(list.ConvData(" 2 ", 0, removed), " 2 ");  // no lists: as received

  // The name field is padded with blanks and has no terminator after Copper, so the conversion has
  // to cut the padding off. The record travels as an address inside the LONG_PTR argument and must
  // therefore live until ConvData returns. Without a record, the code itself is shown.
  CODE_TABLE record;
  std::memset(&record, ' ', sizeof(record));
  std::memcpy(record.szName, "Copper", 6);
  struct {
    LONG kind;
    const char* value;
    LONG_PTR argument;
    const char* shown;
  } cases[] = {
      {formparts::kDisplayText, "  abc \t", 0, "abc"},
      {formparts::kDisplayDate, "20240102", 0, "2024/01/02"},
      {formparts::kDisplayMonthDay, "20240102", 0, "01/02"},
      {formparts::kDisplayTime, "093015", 0, "09:30"},
      {formparts::kDisplayTimeSec, "093015", 0, "09:30:15"},
      {formparts::kDisplayCode, "cu2409", 0, "cu2409"},
      {formparts::kDisplayCode, "cu2409", reinterpret_cast<LONG_PTR>(&record), "Copper"},
      {7, " 12 ", 0, "12"},
      {formparts::kDisplayAccount, "1001", 0, ""},  // no grid, no form: nothing to ask
      {formparts::kDisplayShortCode, "x", 3, ""},
  };
  for (const auto& c : cases) {
    CBaseGridCell cell;
    cell.SetDSPKind(c.kind);
    EXPECT_STREQ(cell.ConvData(c.value, c.argument, removed), c.shown) << c.kind;
  }
  // These kinds have no conversion routine of their own. That does not mean they are never
  // converted: 64 and 128 are answered by the form below.
  for (LONG kind : {1, 64, 128, 512, 1024}) {
    CBaseGridCell cell;
    cell.SetDSPKind(kind);
    EXPECT_EQ(cell.GetDSPPF(), nullptr) << kind;
  }

  // The kinds 64 and 128 ask the form of the cell's grid.
  AnsweringForm form;
  CBaseGrid grid;
  // The cell reaches the form through its owner grid, so both links are needed; without them the
  // same two kinds gave empty text above. An account is looked up by the received value, a short
  // code by the integer argument, which is why "x" has no effect on code3.
  grid.SetParent(static_cast<formparts::CBaseForm*>(&form));
  CBaseGridCell cell;
  cell.SetOwner(&grid);
  cell.SetDSPKind(formparts::kDisplayAccount);
  EXPECT_STREQ(cell.ConvData("1001", 0, removed), "acct:1001");
  cell.SetDSPKind(formparts::kDisplayShortCode);
  EXPECT_STREQ(cell.ConvData("x", 3, removed), "code3");
}

TEST(GridCellTitles, HeaderAlignmentAndLoadedTitles) {
  CBaseGridCell cell;
  // A new cell has alignment 2, and turning it into a header changes that to 1. Going back to a
  // data cell does not bring 2 back: the 0 set in between stays.
  EXPECT_EQ(cell.GetAlign(), 2);
  cell.SetHeader(FALSE);
  EXPECT_EQ(cell.GetAlign(), 2);
  cell.SetHeader(TRUE);
  EXPECT_EQ(cell.GetAlign(), 1);
  cell.SetAlign(0);
  cell.SetHeader(FALSE);
  EXPECT_EQ(cell.GetAlign(), 0);

  struct {
    BOOL header;
    LONG req, rcv;
    const char* title;
  } cases[] = {
      {FALSE, 0, 0, "Text"}, {FALSE, -1, -3, "Text"}, {FALSE, 5, 0, ""}, {FALSE, 0, 5, ""}, {TRUE, 5, 5, "Text"},
  };
  // A data cell drops the loaded title when either item number is positive, since a reply will
  // fill it. Zero and negative numbers count as unbound, and a header keeps its title whatever its
  // numbers are.
  for (const auto& c : cases) {
    CBaseGridCell loaded;
    loaded.SetHeader(c.header);
    loaded.SetREQDID(c.req);
    loaded.SetRCVDID(c.rcv);
    loaded.SetLoadTitle("Text");
    EXPECT_STREQ(loaded.GetTitle(), c.title) << c.header << " " << c.req << " " << c.rcv;
  }

  CColumnInfo column;
  // A column that was never numbered holds the lowest 32-bit value, compared here as an unsigned
  // bit pattern.
  EXPECT_EQ(static_cast<uint32_t>(column.GetCol()), 0x80000000u);
  // The edges may come in either order: 50 and 20 give a width of 30, while GetPos returns them as
  // they were set, not sorted.
  column.SetPos(50, 20);
  EXPECT_EQ(column.GetWidth(), 30);
  column.SetCol(4);
  CColumnInfo copy(column);
  LONG left = 0, right = 0;
  copy.GetPos(left, right);
  EXPECT_EQ(left, 50);
  EXPECT_EQ(right, 20);
  EXPECT_EQ(copy.GetCol(), 4);
  // The true distance, 4294967295, does not fit a signed 32-bit width, so it is capped at the
  // largest one.
  column.SetPos(INT32_MIN, INT32_MAX);
  EXPECT_EQ(column.GetWidth(), INT32_MAX);
}

TEST_F(GridCellTest, ReadingACellElement) {
  CBaseGrid grid;
  CBaseGridCell cell;
  cell.SetOwner(&grid);
  cell.LoadObject(Element(std::string(kRequired) +
                          "rcvDID=\"5\" dspKind=\"1\" updnDID=\"0\" rcvUPDNDID=\"9\" rcvUPDNIndex=\"4\" clrPlus=\"7\" "
                          "DisplayData=\"A;B\" TransData=\"1;2\" ExcelSign=\"1\" CellType=\"8\"/>"));
  EXPECT_STREQ(cell.GetTitle(), "");  // bound to a reply item: empty until data arrives
  // With updnDID at 0 the item 9 and index 4 in the element are ignored, and the cell does not
  // enter the grid's list of up-down cells.
  EXPECT_EQ(cell.GetRCVUPDNDID(), 0);
  EXPECT_EQ(cell.GetRCVUPDNDataIndex(), -1);
  EXPECT_FALSE(grid.IsUseUpdn());
  EXPECT_EQ(cell.GetFaceColor(), 1u);
  EXPECT_EQ(cell.GetPlusColor(), 7u);
  // The element gives no minus colour, so the default blue stays. The missing sign setting below
  // likewise leaves the sign shown.
  EXPECT_EQ(cell.GetMinusColor(), 0x00FF0000u);
  EXPECT_TRUE(cell.IsUseUPDNSIGN());
  EXPECT_STREQ(cell.GetTransData(), "1;2");
  EXPECT_TRUE(cell.IsExcelSign());
  EXPECT_EQ(cell.GetCellType(), 8);
  EXPECT_EQ(cell.GetAlign(), 0);

  // As a header the cell keeps its title although rcvDID is 5, and updnDID at 1 lets the item 9
  // and index 4 through. Loading also enters the cell in its owner's up-down list, so the owner is
  // set before LoadObject. A list size of 1 confirms that the first cell stayed out.
  CBaseGridCell header;
  header.SetOwner(&grid);
  header.SetHeader(TRUE);
  header.LoadObject(Element(std::string(kRequired) +
                            "rcvDID=\"5\" updnDID=\"1\" rcvUPDNDID=\"9\" rcvUPDNIndex=\"4\" DSP_SIGN=\"0\" "
                            "dspKind=\"32\"/>"));
  EXPECT_STREQ(header.GetTitle(), "Price");
  EXPECT_EQ(header.GetRCVUPDNDID(), 9);
  EXPECT_EQ(header.GetRCVUPDNDataIndex(), 4);
  ASSERT_EQ(grid.GetUseUpdnArray()->GetSize(), 1);
  EXPECT_EQ(grid.GetUseUpdnArray()->GetAt(0), &header);
  EXPECT_FALSE(header.IsUseUPDNSIGN());
  EXPECT_NE(header.GetDSPPF(), nullptr);

  // An own font: its face name is cut to the field, less its terminator.
  CBaseGridCell font;
  const std::string longName(40, 'F');
  // The element is called cell in lower case and still loads, so its name is matched without
  // regard to case. The face name field holds 32 characters, so 31 of the 40 remain.
  font.LoadObject(
      Element("<cell clrFace=\"1\" clrText=\"2\" Titile=\"t\" UseMyFont=\"1\" F_FaceName=\"" + longName +
              "\" F_Height=\"-12\" F_Weight=\"700\" F_Italic=\"1\" F_Quality=\"2\" F_ULine=\"0\" F_StrikeOut=\"1\" "
              "useSort=\"1\" updnDID=\"0\" reqDID=\"0\" rcvDID=\"0\" reqIndex=\"-1\" rcvIndex=\"-1\" alignH=\"1\" "
              "dspKind=\"4\"/>"));
  EXPECT_EQ(std::string(font.GetFont().lfFaceName), std::string(31, 'F'));
  EXPECT_EQ(font.GetFont().lfWeight, 700);
  EXPECT_TRUE(font.IsSort());

  // Another element leaves the cell as it was.
  CBaseGridCell other;
  // Adding 5 skips "<Cell" and keeps the attributes, so the element name is the only reason for
  // the cell to ignore this input.
  other.LoadObject(Element(std::string("<Item") + (kRequired + 5) + "/>"));
  EXPECT_STREQ(other.GetTitle(), "Cell");
  EXPECT_EQ(other.GetFaceColor(), ::GetSysColor(COLOR_WINDOW));
}

TEST_F(GridCellTest, AMissingOrBadAttributeIsAnErrorThatNamesIt) {
  struct {
    std::string xml;
    const char* named;
  } cases[] = {
      {"<Cell clrFace=\"1\" clrText=\"2\"/>", "Titile"},
      {std::string(kRequired) + "updnDID=\"x\"/>", "updnDID"},
      {std::string(kRequired) + "updnDID=\"0\" rcvDID=\"0\" dspKind=\"1\" clrPlus=\"-1\"/>", "clrPlus"},
      {"<Cell clrFace=\"1\" clrText=\"2\" Titile=\"\" UseMyFont=\"1\" useSort=\"0\"/>", "F_FaceName"},
  };
  // Each case fails at one attribute: a missing title, a number that is not one, a negative
  // colour, and a font name that is required only because UseMyFont is 1. The exception text has
  // to name it.
  for (const auto& c : cases) {
    CBaseGridCell cell;
    try {
      cell.LoadObject(Element(c.xml));
      ADD_FAILURE() << c.xml;
    } catch (const _com_error& error) {
      EXPECT_NE(Description(error).find(c.named), std::string::npos) << Description(error);
    }
    // A failed load is not rolled back, so the cell keeps what was read up to that point.
    EXPECT_EQ(cell.GetFaceColor(), 1u);  // read before the failure
  }
}

TEST_F(GridCellTest, AWrittenCellReadsBackTheSame) {
  CBaseGridCell cell;
  cell.SetFaceColor(RGB(1, 2, 3));
  cell.SetTextColor(RGB(4, 5, 6));
  cell.SetFixCLRText(TRUE);
  // The ampersand and the quotes have to be escaped in the XML and restored on reading, or the two
  // saved texts would differ.
  cell.SetTitle("Bid & \"ask\"");
  LOGFONTA font = cell.GetFont();
  std::strcpy(font.lfFaceName, "Sans");
  font.lfHeight = -14;
  font.lfItalic = 1;
  cell.SetFont(font);
  cell.SetUseMyFont(TRUE);
  cell.SetSort(TRUE);
  cell.SetUseUpdn(TRUE);
  cell.SetRCVUPDNDID(11);
  cell.SetRCVUPDNDataIndex(2);
  cell.SetUseUPDNSIGN(FALSE);
  cell.SetAlign(0);
  cell.SetDSPKind(32);
  cell.SetDSPUnit(2);
  cell.SetDSPUnitEX(4);
  cell.SetUserNumColor(TRUE);
  cell.SetZeroDSPKind(2);
  cell.SetBkgDSPKind(1);
  cell.SetCellType(4);
  cell.SetSaveRcvData(TRUE);
  cell.SetDiplayData("Buy;Sell");
  cell.SetTransData("1;2");
  cell.SetExcelSign(TRUE);
  const std::string first = Saved(cell);
  EXPECT_EQ(first.find("F_Height=\"-14\""), first.find("F_Height"));
  EXPECT_NE(first.find("rcvIndex=\"-1\""), std::string::npos);  // no reply item

  // Comparing the saved texts covers all written attributes at once, for a reload and for Copy
  // alike. The cell is left without a reply item on purpose: a bound data cell would lose its
  // title on loading.
  CBaseGridCell copy;
  copy.LoadObject(Element(first));
  EXPECT_EQ(Saved(copy), first);
  CBaseGridCell copied;
  copied.Copy(&cell);
  EXPECT_EQ(Saved(copied), first);

  // Without an own font the F_ attributes are not written.
  CBaseGridCell plain;
  EXPECT_EQ(Saved(plain).find("F_"), std::string::npos);
}

// A derived cell, larger than the base, that counts its destruction.
struct CountedCell : CBaseGridCell {
  ~CountedCell() override { ++destroyed; }
  // The extra bytes make a cell larger than CBaseGridCell, so stepping through a block by the base
  // size would land inside the wrong cell. BlockCell has to use the real size.
  char extra[40] = {};
  static inline int destroyed = 0;
};

TEST(GridCellBlocks, ABlockKnowsItsLengthAndDestroysEveryCell) {
  // The counter is static and outlives a single test run, so it is reset first.
  CountedCell::destroyed = 0;
  CBaseGridCell* block = CBaseGridCell::NewBlock<CountedCell>(3);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(CBaseGridCell::BlockLength(block), 3);
  CBaseGridCell::BlockCell(block, 2)->SetTitle("last");
  EXPECT_STREQ(static_cast<CountedCell*>(CBaseGridCell::BlockCell(block, 2))->GetTitle(), "last");
  // Valid indexes run from 0 to length - 1, so 3 is already past the end of a block of three.
  EXPECT_EQ(CBaseGridCell::BlockCell(block, 3), nullptr);
  EXPECT_EQ(CBaseGridCell::BlockCell(block, -1), nullptr);
  // The block is freed through a base pointer, yet the derived destructor must run once for each
  // of the three cells.
  CBaseGridCell::FreeBlock(block);
  EXPECT_EQ(CountedCell::destroyed, 3);

  CBaseGridCell* empty = CBaseGridCell::NewBlock<CBaseGridCell>(0);
  ASSERT_NE(empty, nullptr);  // a row of no cells is still a row
  EXPECT_EQ(CBaseGridCell::BlockLength(empty), 0);
  CBaseGridCell::FreeBlock(empty);
  // A negative length gives no block at all, unlike a length of zero.
  EXPECT_EQ(CBaseGridCell::NewBlock<CBaseGridCell>(-1), nullptr);
}

}  // namespace gridcell_test
