// The cell record.
#include "tablekit/ugcell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/afxtime.h"

// Stores what one grid cell holds: text, look, links to shared objects and a private memory block.
// Most values have a bit in m_propSetFlags: the setter stores the value and raises the bit, and
// the getter returns a default while the bit is down, whatever the member contains. Numbers,
// booleans and times are kept as text, with m_dataType telling how that text was produced. Pens,
// fonts, bitmaps, formats and styles are borrowed pointers that the cell does not delete, while
// the extra memory belongs to the cell. AddCellInfo lays one cell's set values over another using
// the same bits, and CopyCellInfo builds on it to replace them.
IMPLEMENT_DYNAMIC(CUGCell, CObject)
IMPLEMENT_DYNAMIC(CUGCellFormat, CObject)

CUGCellFormat::CUGCellFormat() = default;
CUGCellFormat::~CUGCellFormat() = default;
void CUGCellFormat::ApplyFormat(CUGCell*) {}
int CUGCellFormat::ValidateFormat(CUGCell*) { return 0; }

// ClearAll deletes m_extraMem, so that member must already be null when this body runs. The kind
// and the bottom line are set here because ClearAll leaves them alone, which also means they
// survive clearing a used cell.
CUGCell::CUGCell() {
  ClearAll();
  m_cellKind = CELL_KIND_NORMAL;
  m_drawBottomLine = 0;
}

// Frees the extra memory; the objects behind the borrowed pointers are left to their owners.
CUGCell::~CUGCell() { ClearAll(); }

void CUGCell::ClearAll() {
  // Dropping the bits is what empties the cell for its getters: colours, font and borders keep
  // their old members, but GetFont, for example, answers null again.
  m_propSetFlags = 0;
  m_string.Empty();
  m_strData.Empty();
  m_label.Empty();
  m_param = -1;
  m_cellType = -1;
  m_cellTypeEx = -1;
  m_joinCol = -1;
  m_joinRow = -1;
  // The block is allocated as a char array, so it has to be deleted as one.
  delete[] static_cast<char*>(m_extraMem);
  m_extraMem = nullptr;
  m_extraMemSize = 0;
  m_percentValue = 0;
  m_percentBarMode = 0;
  m_fillColor = RGB(255, 255, 255);
  m_frameColor = RGB(255, 0, 0);
  m_percentBarColor = RGB(0, 255, 0);
  m_percentGap = true;
}

int CUGCell::SetDefaultInfo() {
  // Assigned rather than or-ed, so bits outside the constant are dropped. The parameter and the
  // extra memory block are not touched; the cell still owns the block, and a later ClearAll or
  // AllocExtraMem frees it.
  m_propSetFlags = 0x8787;
  m_string.Empty();
  m_strData.Empty();
  m_mask.Empty();
  m_label.Empty();
  // With null pointers here, GetFormatClass and GetCellStyle answer null whether or not their bits
  // are raised.
  m_format = nullptr;
  m_cellStyle = nullptr;
  m_textColor = ::GetSysColor(COLOR_WINDOWTEXT);
  m_backColor = ::GetSysColor(COLOR_WINDOW);
  m_hTextColor = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  m_hBackColor = ::GetSysColor(COLOR_HIGHLIGHT);
  m_alignment = 0;
  return UG_SUCCESS;
}

// ---- Text and values ----------------------------------------------------------------

int CUGCell::SetText(LPCSTR text) {
  // A null text is stored as an empty one and still counts as set, so GetText then gives "" and
  // not null.
  m_string = text ? text : "";
  m_propSetFlags |= UGCELL_TEXT_SET | UGCELL_DATATYPE_SET;
  // Every text set this way is typed as a string. SetBool, SetNumber and SetTime therefore call
  // SetText first and put their own type in afterwards; the other order would lose it.
  m_dataType = UGCELLDATA_STRING;
  return UG_SUCCESS;
}

int CUGCell::AppendText(LPCSTR text) {
  // Appending needs a text to append to: a cell whose text was never set is refused and stays
  // unset.
  if (!IsPropertySet(UGCELL_TEXT_SET)) return UG_ERROR;
  if (text) m_string += text;
  m_propSetFlags |= UGCELL_DATATYPE_SET;
  // Appending to a number or a time turns the cell into a string cell.
  m_dataType = UGCELLDATA_STRING;
  return UG_SUCCESS;
}

// A null pointer is allowed, which lets a caller ask only whether a text is set.
int CUGCell::GetText(CString* text) const {
  if (!IsPropertySet(UGCELL_TEXT_SET)) return UG_ERROR;
  if (text) *text = m_string;
  return UG_SUCCESS;
}

// Null means no text was set, unlike an empty text. The pointer leads into m_string, so it must
// not be used after the text changes or the cell is destroyed.
LPCSTR CUGCell::GetText() const { return IsPropertySet(UGCELL_TEXT_SET) ? (LPCSTR)m_string : nullptr; }

int CUGCell::GetTextLength() const { return IsPropertySet(UGCELL_TEXT_SET) ? m_string.GetLength() : 0; }

// This string has no property bit: GetStrData succeeds even when nothing was stored and then gives
// an empty string.
int CUGCell::SetStrData(LPCSTR text) {
  m_strData = text ? text : "";
  return UG_SUCCESS;
}

int CUGCell::GetStrData(CString* text) const {
  if (text) *text = m_strData;
  return UG_SUCCESS;
}

int CUGCell::SetMask(LPCSTR mask) {
  m_mask = mask ? mask : "";
  m_propSetFlags |= UGCELL_MASK_SET;
  return UG_SUCCESS;
}

int CUGCell::GetMask(CString* mask) const {
  if (!IsPropertySet(UGCELL_MASK_SET)) return UG_ERROR;
  if (mask) *mask = m_mask;
  return UG_SUCCESS;
}

LPCSTR CUGCell::GetMask() const { return IsPropertySet(UGCELL_MASK_SET) ? (LPCSTR)m_mask : nullptr; }

int CUGCell::SetLabelText(LPCSTR label) {
  m_label = label ? label : "";
  m_propSetFlags |= UGCELL_LABEL_SET;
  return UG_SUCCESS;
}

int CUGCell::GetLabelText(CString* label) const {
  if (!IsPropertySet(UGCELL_LABEL_SET)) return UG_ERROR;
  if (label) *label = m_label;
  return UG_SUCCESS;
}

LPCSTR CUGCell::GetLabelText() const { return IsPropertySet(UGCELL_LABEL_SET) ? (LPCSTR)m_label : nullptr; }

int CUGCell::SetBool(int state) {
  SetText(state ? "1" : "0");
  m_dataType = UGCELLDATA_BOOL;
  return UG_SUCCESS;
}

int CUGCell::GetBool() const {
  // No text and an empty text both read as false.
  if (!IsPropertySet(UGCELL_TEXT_SET) || m_string.IsEmpty()) return 0;
  char first = m_string.GetAt(0);
  // Words are judged by a leading T; anything else goes through atoi, so "2" and "-1" are true
  // while "yes" and "0" are false.
  if (first == 'T' || first == 't') return 1;
  return std::atoi(m_string) != 0 ? 1 : 0;
}

int CUGCell::SetNumber(double number) {
  char buf[512];
  // The precision is written into the format first: 2 decimals make "%1.2lf", and 3.14159 is
  // stored as "3.14". Without a set precision the six decimals of %lf apply, giving "3.141590".
  // The rounded text is all that is kept, so GetNumber returns 3.14 in the first case.
  if (IsPropertySet(UGCELL_NUMBERDEC_SET)) {
    char format[32];
    std::snprintf(format, sizeof format, "%%1.%dlf", m_numDecimals);
    std::snprintf(buf, sizeof buf, format, number);
  } else {
    std::snprintf(buf, sizeof buf, "%lf", number);
  }
  SetText(buf);
  m_dataType = UGCELLDATA_NUMBER;
  return UG_SUCCESS;
}

// atof reads the leading number and stops: "12abc" gives 12, "abc" gives 0, and "1,234" gives 1.
double CUGCell::GetNumber() const { return IsPropertySet(UGCELL_TEXT_SET) ? std::atof(m_string) : 0.0; }

// The pointer overloads report UG_ERROR when no text is set and leave the target untouched, so a
// caller can tell a missing number from a real 0.
int CUGCell::GetNumber(int* number) const {
  if (!IsPropertySet(UGCELL_TEXT_SET)) return UG_ERROR;
  *number = std::atoi(m_string);
  return UG_SUCCESS;
}

int CUGCell::GetNumber(long* number) const {
  if (!IsPropertySet(UGCELL_TEXT_SET)) return UG_ERROR;
  *number = std::atol(m_string);
  return UG_SUCCESS;
}

int CUGCell::GetNumber(float* number) const {
  if (!IsPropertySet(UGCELL_TEXT_SET)) return UG_ERROR;
  *number = static_cast<float>(std::atof(m_string));
  return UG_SUCCESS;
}

int CUGCell::GetNumber(double* number) const {
  if (!IsPropertySet(UGCELL_TEXT_SET)) return UG_ERROR;
  *number = std::atof(m_string);
  return UG_SUCCESS;
}

// Affects later SetNumber calls only; a text already stored is not formatted again, so set the
// decimals first.
int CUGCell::SetNumberDecimals(int decimals) {
  m_numDecimals = decimals;
  m_propSetFlags |= UGCELL_NUMBERDEC_SET;
  return UG_SUCCESS;
}

int CUGCell::GetNumberDecimals() const { return IsPropertySet(UGCELL_NUMBERDEC_SET) ? m_numDecimals : 0; }

int CUGCell::SetTime(int second, int minute, int hour, int day, int month, int year) {
  // The parameters run from second to year, while COleDateTime takes the year first.
  COleDateTime when(year, month, day, hour, minute, second);
  if (when.GetStatus() == COleDateTime::valid)
    SetText(when.Format());
  else
    SetText("Invalid DateTime");
  // A date that does not exist, such as month 13, still makes a time cell and returns success; its
  // text is then the "Invalid DateTime" message.
  m_dataType = UGCELLDATA_TIME;
  return UG_SUCCESS;
}

namespace {
// Shared by GetTime and StringToTime: null targets are skipped, and a time that could not be read
// puts -1 in the others.
void SplitTime(const COleDateTime& when, bool valid, int* second, int* minute, int* hour, int* day, int* month,
               int* year) {
  if (second) *second = valid ? when.GetSecond() : -1;
  if (minute) *minute = valid ? when.GetMinute() : -1;
  if (hour) *hour = valid ? when.GetHour() : -1;
  if (day) *day = valid ? when.GetDay() : -1;
  if (month) *month = valid ? when.GetMonth() : -1;
  if (year) *year = valid ? when.GetYear() : -1;
}
}  // namespace

int CUGCell::GetTime(int* second, int* minute, int* hour, int* day, int* month, int* year) const {
  if (!IsPropertySet(UGCELL_TEXT_SET)) return UG_ERROR;
  COleDateTime when;
  // The time is parsed back from the text on each call. UG_SUCCESS only says that a text was set;
  // a text that is no date shows as -1 in the parts.
  bool valid = when.ParseDateTime(m_string) && when.GetStatus() == COleDateTime::valid;
  SplitTime(when, valid, second, minute, hour, day, month, year);
  return UG_SUCCESS;
}

int CUGCell::StringToTime(CString* text, int* second, int* minute, int* hour, int* day, int* month,
                          int* year) const {
  COleDateTime when;
  bool valid = text && when.ParseDateTime(*text) && when.GetStatus() == COleDateTime::valid;
  SplitTime(when, valid, second, minute, hour, day, month, year);
  // Unlike GetTime, a failed parse or a null text is also reported in the return value.
  return valid ? UG_SUCCESS : UG_ERROR;
}

int CUGCell::StringToBool(CString* text, int* state) const {
  // Only the first character counts: 0, F or f is false. Anything else is true, including a null
  // or empty text, whereas GetBool reads an empty cell as false.
  char first = (text && !text->IsEmpty()) ? text->GetAt(0) : '\0';
  *state = (first == '0' || first == 'F' || first == 'f') ? 0 : 1;
  return UG_SUCCESS;
}

int CUGCell::StringToNumber(CString* text, double* number) const {
  char kept[512];
  size_t n = 0;
  int decimals = m_numDecimals;
  bool point = false;
  LPCSTR p = text ? (LPCSTR)*text : "";
  // One place in the buffer stays free for the terminator; input beyond that is ignored.
  for (; *p && n + 1 < sizeof kept; ++p) {
    char ch = *p;
    if (!point) {
      // Characters other than digits and minus signs are dropped, so grouping commas and currency
      // signs do no harm: "$1,234" becomes 1234.
      if ((ch >= '0' && ch <= '9') || ch == '-') {
        kept[n++] = ch;
      } else if (ch == '.' && decimals > 0) {
        point = true;
        kept[n++] = ch;
        --decimals;
      }
    } else if (ch >= '0' && ch <= '9' && decimals > 0) {
      kept[n++] = ch;
      --decimals;
    }
  }
  kept[n] = '\0';
  *number = std::atof(kept);
  return UG_SUCCESS;
}

// Changes the type only; the text is neither checked nor converted. Call it after SetText, which
// would set the type back to string.
int CUGCell::SetDataType(short type) {
  m_dataType = type;
  m_propSetFlags |= UGCELL_DATATYPE_SET;
  return UG_SUCCESS;
}

short CUGCell::GetDataType() const { return IsPropertySet(UGCELL_DATATYPE_SET) ? m_dataType : UGCELLDATA_STRING; }

// ---- Look and behaviour ---------------------------------------------------------------

int CUGCell::SetTextColor(COLORREF color) {
  m_textColor = color;
  m_propSetFlags |= UGCELL_TEXTCOLOR_SET;
  return UG_SUCCESS;
}
COLORREF CUGCell::GetTextColor() const {
  // The system colour is asked for on each call and not stored, so a cell without its own colour
  // follows a change of the system colours. The other colour getters work the same way.
  return IsPropertySet(UGCELL_TEXTCOLOR_SET) ? m_textColor : ::GetSysColor(COLOR_WINDOWTEXT);
}
int CUGCell::SetBackColor(COLORREF color) {
  m_backColor = color;
  m_propSetFlags |= UGCELL_BACKCOLOR_SET;
  return UG_SUCCESS;
}
COLORREF CUGCell::GetBackColor() const {
  return IsPropertySet(UGCELL_BACKCOLOR_SET) ? m_backColor : ::GetSysColor(COLOR_WINDOW);
}
int CUGCell::SetHTextColor(COLORREF color) {
  m_hTextColor = color;
  m_propSetFlags |= UGCELL_HTEXTCOLOR_SET;
  return UG_SUCCESS;
}
COLORREF CUGCell::GetHTextColor() const {
  return IsPropertySet(UGCELL_HTEXTCOLOR_SET) ? m_hTextColor : ::GetSysColor(COLOR_HIGHLIGHTTEXT);
}
int CUGCell::SetHBackColor(COLORREF color) {
  m_hBackColor = color;
  m_propSetFlags |= UGCELL_HBACKCOLOR_SET;
  return UG_SUCCESS;
}
COLORREF CUGCell::GetHBackColor() const {
  return IsPropertySet(UGCELL_HBACKCOLOR_SET) ? m_hBackColor : ::GetSysColor(COLOR_HIGHLIGHT);
}

int CUGCell::SetAlignment(short align) {
  // Vertical centring is added to whatever is passed, so GetAlignment can return more bits than
  // the caller gave.
  m_alignment = static_cast<short>(align | UG_ALIGNVCENTER);
  m_propSetFlags |= UGCELL_ALIGNMENT_SET;
  return UG_SUCCESS;
}
short CUGCell::GetAlignment() const { return IsPropertySet(UGCELL_ALIGNMENT_SET) ? m_alignment : 0; }

int CUGCell::SetBorder(short style) {
  m_borderStyle = style;
  m_propSetFlags |= UGCELL_BORDERSTYLE_SET;
  return UG_SUCCESS;
}
short CUGCell::GetBorder() const { return IsPropertySet(UGCELL_BORDERSTYLE_SET) ? m_borderStyle : 0; }

int CUGCell::SetBorderColor(CPen* pen) {
  // Only the pointer is kept, so the pen must outlive this cell and the cells it is copied to. The
  // same holds for the font and the bitmap.
  m_borderColor = pen;
  // The pen and the border style have separate bits, so either can be set without the other.
  m_propSetFlags |= UGCELL_BORDER_SET;
  return UG_SUCCESS;
}
CPen* CUGCell::GetBorderColor() const { return IsPropertySet(UGCELL_BORDER_SET) ? m_borderColor : nullptr; }

int CUGCell::SetFont(CFont* font) {
  m_font = font;
  m_propSetFlags |= UGCELL_FONT_SET;
  return UG_SUCCESS;
}
CFont* CUGCell::GetFont() const { return IsPropertySet(UGCELL_FONT_SET) ? m_font : nullptr; }

int CUGCell::SetBitmap(CBitmap* bitmap) {
  m_bitmap = bitmap;
  // A null bitmap lowers the bit again, so AddCellInfo will not lay it over another cell's bitmap.
  // SetFont has no such case: a null font counts as set and is copied.
  if (bitmap)
    m_propSetFlags |= UGCELL_BITMAP_SET;
  else
    m_propSetFlags &= ~UGCELL_BITMAP_SET;
  return UG_SUCCESS;
}
CBitmap* CUGCell::GetBitmap() const { return IsPropertySet(UGCELL_BITMAP_SET) ? m_bitmap : nullptr; }

int CUGCell::SetReadOnly(int state) {
  m_readOnly = state ? 1 : 0;
  m_propSetFlags |= UGCELL_READONLY_SET;
  return UG_SUCCESS;
}
int CUGCell::GetReadOnly() const { return IsPropertySet(UGCELL_READONLY_SET) ? m_readOnly : 0; }

int CUGCell::SetCellType(int type) {
  m_cellType = type;
  m_propSetFlags |= UGCELL_CELLTYPE_SET;
  return UG_SUCCESS;
}
// An unset type reads as 0, although ClearAll leaves -1 in the member.
int CUGCell::GetCellType() const { return IsPropertySet(UGCELL_CELLTYPE_SET) ? m_cellType : 0; }

int CUGCell::SetCellTypeEx(LONG style) {
  m_cellTypeEx = style;
  m_propSetFlags |= UGCELL_CELLTYPEEX_SET;
  return UG_SUCCESS;
}
LONG CUGCell::GetCellTypeEx() const { return IsPropertySet(UGCELL_CELLTYPEEX_SET) ? m_cellTypeEx : 0; }

int CUGCell::SetParam(LONG_PTR param) {
  m_param = param;
  m_propSetFlags |= UGCELL_PARAM_SET;
  return UG_SUCCESS;
}
// A 0 can mean unset or a stored 0; IsPropertySet tells them apart.
LONG_PTR CUGCell::GetParam() const { return IsPropertySet(UGCELL_PARAM_SET) ? m_param : 0; }

int CUGCell::SetFormatClass(CUGCellFormat* format) {
  // Null is refused and an earlier format stays in force, whereas SetCellStyle takes null as
  // removing the style.
  if (!format) return UG_ERROR;
  m_format = format;
  m_propSetFlags |= UGCELL_FORMAT_SET;
  return UG_SUCCESS;
}
CUGCellFormat* CUGCell::GetFormatClass() const { return IsPropertySet(UGCELL_FORMAT_SET) ? m_format : nullptr; }

int CUGCell::SetCellStyle(CUGCell* style) {
  m_cellStyle = style;
  if (style)
    m_propSetFlags |= UGCELL_STYLE_SET;
  else
    m_propSetFlags &= ~UGCELL_STYLE_SET;
  return UG_SUCCESS;
}
CUGCell* CUGCell::GetCellStyle() const { return IsPropertySet(UGCELL_STYLE_SET) ? m_cellStyle : nullptr; }

int CUGCell::SetJoinInfo(int origin, int col, LONG row) {
  m_joinOrigin = origin;
  m_joinCol = col;
  m_joinRow = row;
  m_propSetFlags |= UGCELL_JOIN_SET;
  return UG_SUCCESS;
}

int CUGCell::GetJoinInfo(int* origin, int* col, LONG* row) const {
  // For a cell that is not joined, the targets keep what they held.
  if (!IsPropertySet(UGCELL_JOIN_SET)) return UG_ERROR;
  if (origin) *origin = m_joinOrigin;
  if (col) *col = m_joinCol;
  if (row) *row = m_joinRow;
  return UG_SUCCESS;
}

// ---- Extra memory ------------------------------------------------------------------

void* CUGCell::AllocExtraMem(LONG size) {
  // The old block goes first, even if the new request then fails, so pointers from earlier calls
  // are dead after any call. Contents are not carried over.
  delete[] static_cast<char*>(m_extraMem);
  m_extraMem = nullptr;
  m_extraMemSize = 0;
  m_propSetFlags &= ~UGCELL_EXTRAMEMORY_SET;
  // A size of 0 or less just releases the block, and null is then no sign of failure.
  if (size <= 0) return nullptr;
  // The nothrow form turns lack of memory into a null result, leaving the cell with no block.
  char* block = new (std::nothrow) char[static_cast<size_t>(size)];
  if (!block) return nullptr;
  std::memset(block, 0, static_cast<size_t>(size));
  m_extraMem = block;
  m_extraMemSize = size;
  // Raised only once pointer and size are in place, so a raised bit here comes with a zero-filled
  // block of the stated size.
  m_propSetFlags |= UGCELL_EXTRAMEMORY_SET;
  return block;
}

void* CUGCell::GetExtraMemPtr() const { return IsPropertySet(UGCELL_EXTRAMEMORY_SET) ? m_extraMem : nullptr; }
LONG CUGCell::GetExtraMemSize() const { return IsPropertySet(UGCELL_EXTRAMEMORY_SET) ? m_extraMemSize : 0; }

int CUGCell::ClearExtraMem() {
  m_propSetFlags &= ~UGCELL_EXTRAMEMORY_SET;
  delete[] static_cast<char*>(m_extraMem);
  m_extraMem = nullptr;
  m_extraMemSize = 0;
  return UG_SUCCESS;
}

// ---- Fill, frame and percent bar --------------------------------------------------------

void CUGCell::SetFrameFill(COLORREF fill, int keepFrame, COLORREF frame) {
  m_propSetFlags |= UGCELL_FRAMEFILL_SET;
  m_fillColor = fill;
  // With keepFrame set the frame argument is ignored and the earlier colour stays, which is red
  // after ClearAll.
  if (!keepFrame) m_frameColor = frame;
}

void CUGCell::SetPercentBar(COLORREF color, int percent, int mode, bool gap) {
  m_propSetFlags |= UGCELL_PERCENTBAR_SET;
  m_percentBarColor = color;
  // Stored as given, without limiting it to a range.
  m_percentValue = percent;
  m_percentBarMode = mode;
  m_percentGap = gap;
}

// ---- Copying ---------------------------------------------------------------------

int CUGCell::AddCellInfo(CUGCell* src, CUGCell* dst) {
  // Copying a cell onto itself is refused; the extra memory step below would delete the block it
  // is about to read.
  if (!src || !dst || src == dst) return UG_ERROR;
  // The fill, frame, percent and bottom line values are copied without asking the bits, so dst
  // loses its own even where src never set them.
  dst->m_fillColor = src->m_fillColor;
  dst->m_frameColor = src->m_frameColor;
  dst->m_percentValue = src->m_percentValue;
  dst->m_percentBarColor = src->m_percentBarColor;
  dst->m_percentBarMode = src->m_percentBarMode;
  dst->m_percentGap = src->m_percentGap;
  dst->m_drawBottomLine = src->m_drawBottomLine;
  // An empty source string still clears dst's; the test only skips the assignment when both are
  // empty.
  if (!src->m_strData.IsEmpty() || !dst->m_strData.IsEmpty()) dst->m_strData = src->m_strData;

  const LONG flags = src->m_propSetFlags;
  // Bits are added, not replaced: a dst with its own font that receives a src with only text ends
  // up with both.
  dst->m_propSetFlags |= flags;
  if (!flags) return UG_SUCCESS;
  // From here on a member is copied only if src has its bit; otherwise dst keeps its own value.
  if (flags & UGCELL_TEXT_SET) dst->m_string = src->m_string;
  if (flags & UGCELL_MASK_SET) dst->m_mask = src->m_mask;
  if (flags & UGCELL_LABEL_SET) dst->m_label = src->m_label;
  // Format, style, pen, font and bitmap are copied as pointers, so both cells then share one
  // object.
  if (flags & UGCELL_FORMAT_SET) dst->m_format = src->m_format;
  if (flags & UGCELL_STYLE_SET) dst->m_cellStyle = src->m_cellStyle;
  if (flags & UGCELL_DATATYPE_SET) dst->m_dataType = src->m_dataType;
  if (flags & UGCELL_PARAM_SET) dst->m_param = src->m_param;
  if (flags & UGCELL_CELLTYPE_SET) dst->m_cellType = src->m_cellType;
  if (flags & UGCELL_CELLTYPEEX_SET) dst->m_cellTypeEx = src->m_cellTypeEx;
  if (flags & UGCELL_TEXTCOLOR_SET) dst->m_textColor = src->m_textColor;
  if (flags & UGCELL_BACKCOLOR_SET) dst->m_backColor = src->m_backColor;
  if (flags & UGCELL_HTEXTCOLOR_SET) dst->m_hTextColor = src->m_hTextColor;
  if (flags & UGCELL_HBACKCOLOR_SET) dst->m_hBackColor = src->m_hBackColor;
  if (flags & UGCELL_BORDERSTYLE_SET) dst->m_borderStyle = src->m_borderStyle;
  if (flags & UGCELL_BORDER_SET) dst->m_borderColor = src->m_borderColor;
  if (flags & UGCELL_FONT_SET) dst->m_font = src->m_font;
  if (flags & UGCELL_BITMAP_SET) dst->m_bitmap = src->m_bitmap;
  if (flags & UGCELL_ALIGNMENT_SET) dst->m_alignment = src->m_alignment;
  if (flags & UGCELL_JOIN_SET) {
    dst->m_joinOrigin = src->m_joinOrigin;
    dst->m_joinCol = src->m_joinCol;
    dst->m_joinRow = src->m_joinRow;
  }
  if (flags & UGCELL_NUMBERDEC_SET) dst->m_numDecimals = src->m_numDecimals;
  if (flags & UGCELL_READONLY_SET) dst->m_readOnly = src->m_readOnly;
  // The block is duplicated, not shared, because each cell deletes its own.
  if (flags & UGCELL_EXTRAMEMORY_SET) {
    delete[] static_cast<char*>(dst->m_extraMem);
    // Cleared before the allocation, so a failure leaves a null pointer and size 0 and not a
    // pointer to freed memory. The bit stays raised in that case, so callers must still test the
    // pointer.
    dst->m_extraMem = nullptr;
    dst->m_extraMemSize = 0;
    if (src->m_extraMem && src->m_extraMemSize > 0) {
      char* block = new (std::nothrow) char[static_cast<size_t>(src->m_extraMemSize)];
      if (block) {
        std::memcpy(block, src->m_extraMem, static_cast<size_t>(src->m_extraMemSize));
        dst->m_extraMem = block;
        dst->m_extraMemSize = src->m_extraMemSize;
      }
    }
  }
  return UG_SUCCESS;
}

int CUGCell::CopyCellInfo(CUGCell* src, CUGCell* dst) {
  if (!src || !dst || src == dst) return UG_ERROR;
  // Overwriting the bits first makes this a replacement: what dst had set and src has not becomes
  // unset, and the or in AddCellInfo then adds nothing new. An extra block of dst that src has no
  // match for is hidden, not freed; it goes with the next ClearAll, AllocExtraMem or
  // ClearExtraMem.
  dst->m_propSetFlags = src->m_propSetFlags;
  dst->m_drawBottomLine = src->m_drawBottomLine;
  return AddCellInfo(src, dst);
}
