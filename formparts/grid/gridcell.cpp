/*
 * Implements the grid's cells: how a row of them is stored, how a received value becomes text, how
 * a cell is painted and how it goes to and from XML. A row is one allocation with a small header
 * in front, so the grid holds it by the pointer to its first cell. SetDSPKind chooses the
 * converter that ConvData uses later, and number conversion leaves the sign behind for DrawCell to
 * colour by. LoadObject and SaveObject share one set of attribute names, and the column type at
 * the end keeps a pair of edges.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "buttons/caption.h"
#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "formparts/form.h"
#include "formparts/grid.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

// The length and cell size of a block, kept in front of its first cell.
struct BlockHeader {
  // Number of cells constructed so far, which during AllocBlock can be less than the number asked
  // for.
  LONG nCount;
  // Distance in bytes between neighbouring cells. Indexing has to use it, since ordinary pointer
  // arithmetic would step by the size of the base class.
  size_t nStride;
  size_t nOffset;  // from the allocation to the first cell
  size_t nAlign;
};

// Valid only for the first cell of a block; for a later cell the bytes in front belong to its
// neighbour.
BlockHeader* HeaderOf(const CBaseGridCell* pBlock) {
  return reinterpret_cast<BlockHeader*>(const_cast<char*>(reinterpret_cast<const char*>(pBlock)) - sizeof(BlockHeader));
}

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;

// Item nIndex of a ';'-separated list, or false when the list has fewer items.
bool ListItem(const CString& list, int nIndex, CString& item) {
  // The lists start at index 0, and a false result is what ends the search loop in ConvData.
  return AfxExtractSubString(item, list, nIndex, ';') != FALSE;
}

// The unit names of the exponents 1 to 8 of display unit 2.
const char* UnitName(LONG nExponent) {
  // Indexed by the exponent less one: 4 gives "(만)", ten thousand. Outside 1 to 8 the label is
  // empty.
  static const char* const kNames[] = {"(십)", "(백)", "(천)", "(만)", "(십만)", "(백만)", "(천만)", "(억)"};
  return nExponent >= 1 && nExponent <= 8 ? kNames[nExponent - 1] : "";
}

CString Fixed(double value, int decimals) {
  CString text;
  // Rounds to the given number of decimals: 12.3456 with 1 becomes "12.3".
  text.Format("%.*f", decimals, value);
  return text;
}

}  // namespace

// ---- Blocks ---------------------------------------------------------------------------------

CBaseGridCell* CBaseGridCell::AllocBlock(LONG nCount, size_t nSize, size_t nAlign, CBaseGridCell* (*construct)(void*)) {
  // Makes nCount cells with the given constructor, or returns null for a negative count, a size
  // overflow, a failed allocation or a constructor that throws. A count of 0 gives a real block of
  // length 0, so an empty row differs from a failure.
  if (nCount < 0) return nullptr;
  const size_t align = std::max(nAlign, alignof(BlockHeader));
  // The header size is rounded up to the alignment, so that the first cell is aligned and the
  // header ends directly before it. A 40-byte header with alignment 16 would give an offset of 48.
  const size_t offset = (sizeof(BlockHeader) + align - 1) / align * align;
  const size_t stride = (nSize + nAlign - 1) / nAlign * nAlign;
  // Tested by division because the product itself could wrap. The max keeps a zero stride from
  // becoming a division by zero.
  if (static_cast<size_t>(nCount) > (SIZE_MAX - offset) / std::max<size_t>(stride, 1)) return nullptr;
  char* raw = static_cast<char*>(
      ::operator new(offset + stride * static_cast<size_t>(nCount), std::align_val_t(align), std::nothrow));
  if (raw == nullptr) return nullptr;
  auto* first = reinterpret_cast<CBaseGridCell*>(raw + offset);
  auto* header = HeaderOf(first);
  header->nCount = 0;
  header->nStride = stride;
  header->nOffset = offset;
  header->nAlign = align;
  try {
    for (LONG i = 0; i < nCount; ++i) {
      char* place = raw + offset + stride * static_cast<size_t>(i);
      // A class whose cell part is not at its start cannot be walked by stride.
      if (construct(place) != reinterpret_cast<CBaseGridCell*>(place)) std::abort();
      // Raised after each successful construction, so that if the next one throws, FreeBlock
      // destroys just the cells that exist.
      header->nCount = i + 1;
    }
  } catch (...) {
    FreeBlock(first);
    return nullptr;
  }
  return first;
}

// Takes the first cell of a block, or null. Cells are destroyed from last to first.
void CBaseGridCell::FreeBlock(CBaseGridCell* pBlock) {
  if (pBlock == nullptr) return;
  BlockHeader* header = HeaderOf(pBlock);
  for (LONG i = header->nCount; i-- > 0;) BlockCell(pBlock, i)->~CBaseGridCell();
  // The alignment is copied out because the header lies in the memory being released, and the
  // aligned delete must get the same value as the aligned new.
  const size_t align = header->nAlign;
  char* raw = reinterpret_cast<char*>(pBlock) - header->nOffset;
  ::operator delete(raw, std::align_val_t(align));
}

LONG CBaseGridCell::BlockLength(const CBaseGridCell* pBlock) { return pBlock ? HeaderOf(pBlock)->nCount : 0; }

// The bounds check against the stored count is what lets the grid pass any column index and get
// null for one outside the row.
CBaseGridCell* CBaseGridCell::BlockCell(CBaseGridCell* pBlock, LONG nIndex) {
  if (pBlock == nullptr || nIndex < 0 || nIndex >= HeaderOf(pBlock)->nCount) return nullptr;
  return reinterpret_cast<CBaseGridCell*>(reinterpret_cast<char*>(pBlock) +
                                          HeaderOf(pBlock)->nStride * static_cast<size_t>(nIndex));
}

// ---- Cell -----------------------------------------------------------------------------------

CBaseGridCell::CBaseGridCell()
    : m_pMerge(nullptr),
      m_bHeader(FALSE),
      m_bSelected(FALSE),
      m_clrFace(0),
      m_clrText(0),
      m_pOwner(nullptr),
      m_bUseMyFont(FALSE),
      m_logFont{},
      m_bSort(FALSE),
      m_bUseUpdn(FALSE),
      m_bUseUpdnSign(TRUE),
      m_nCol(0),
      m_nRow(0),
      m_nAlign(2),
      m_nDSPKind(1),
      m_bFixTextColor(FALSE),
      m_nDSPUnit(0),
      m_nDSPUnitEX(0),
      m_nUpdnKey(-1),
      m_pfConvert(nullptr),
      m_nBkgDSPKind(0),
      m_bUseNumColor(FALSE),
      m_clrPlus(0x000000FF),
      m_clrMinus(0x00FF0000),
      m_clrZero(0),
      m_nZeroDSPKind(0),
      m_nLastSign(-2),
      m_nCellType(1),
      m_bSaveRcvData(FALSE),
      m_nREQDID(0),
      m_nREQDataIndex(-1),
      m_nRCVDID(0),
      m_nRCVDataIndex(-1),
      m_nRCVUpdnDID(0),
      m_nRCVUpdnDataIndex(-1),
      m_bExcelSign(FALSE) {
  // Clear leaves the position and m_nLastSign alone. The initial sign of -2 matches none of the
  // values DrawCell tests, so a cell that has not converted a number keeps its ordinary text
  // colour.
  Clear();
}

// The merged block and the owner are only referred to; the grid deletes its blocks itself.
CBaseGridCell::~CBaseGridCell() { m_penBorder.DeleteObject(); }

// Also detaches the cell from its grid and its merged block, so a cell in use needs its owner set
// again afterwards.
void CBaseGridCell::Clear() {
  m_strTitle = "Cell";
  m_pMerge = nullptr;
  m_bHeader = FALSE;
  m_clrFace = ::GetSysColor(COLOR_WINDOW);
  m_clrText = ::GetSysColor(COLOR_WINDOWTEXT);
  Select(FALSE);
  m_pOwner = nullptr;
  m_bUseMyFont = FALSE;
  m_logFont = GetDefaultFont();
  m_bSort = FALSE;
  m_bUseUpdn = FALSE;
  m_nREQDID = 0;
  m_nREQDataIndex = -1;
  m_nRCVDID = 0;
  m_nRCVDataIndex = -1;
  m_nAlign = 2;
  m_nDSPKind = 1;
  m_pfConvert = nullptr;
  m_bUseUpdnSign = TRUE;
  m_nRCVUpdnDID = 0;
  m_nRCVUpdnDataIndex = -1;
  m_bFixTextColor = FALSE;
  m_nDSPUnit = 0;
  m_nDSPUnitEX = 0;
  m_nUpdnKey = -1;
  m_bUseNumColor = FALSE;
  m_clrPlus = 0x000000FF;
  m_clrMinus = 0x00FF0000;
  m_clrZero = 0;
  m_nZeroDSPKind = 0;
  m_nBkgDSPKind = 0;
  m_nCellType = 1;
  m_bSaveRcvData = FALSE;
  m_strDisplayData.Empty();
  m_strTransData.Empty();
  m_bExcelSign = FALSE;
}

// Copies the contents, the merge pointer and the position, but not the owner, the selection, the
// last sign or the border pen. Whoever places the copy elsewhere must set its row and column, as
// MakeCellInfo does.
void CBaseGridCell::Copy(CBaseGridCell* pSource) {
  if (pSource == nullptr || pSource == this) return;
  m_strTitle = pSource->m_strTitle;
  m_pMerge = pSource->m_pMerge;
  SetHeader(pSource->m_bHeader);
  m_clrFace = pSource->m_clrFace;
  m_clrText = pSource->m_clrText;
  m_nCol = pSource->m_nCol;
  m_nRow = pSource->m_nRow;
  m_bUseMyFont = pSource->m_bUseMyFont;
  m_logFont = pSource->m_logFont;
  m_bSort = pSource->m_bSort;
  m_bUseUpdn = pSource->m_bUseUpdn;
  m_nREQDID = pSource->m_nREQDID;
  m_nREQDataIndex = pSource->m_nREQDataIndex;
  m_nRCVDID = pSource->m_nRCVDID;
  m_nRCVDataIndex = pSource->m_nRCVDataIndex;
  // Assigned after SetHeader, which forces alignment 1 on a header cell; in the other order the
  // source's own alignment would be lost.
  m_nAlign = pSource->m_nAlign;
  SetDSPKind(pSource->m_nDSPKind);
  m_nRCVUpdnDID = pSource->m_nRCVUpdnDID;
  m_nRCVUpdnDataIndex = pSource->m_nRCVUpdnDataIndex;
  m_bUseUpdnSign = pSource->m_bUseUpdnSign;
  m_bFixTextColor = pSource->m_bFixTextColor;
  m_nDSPUnit = pSource->m_nDSPUnit;
  m_nDSPUnitEX = pSource->m_nDSPUnitEX;
  m_nUpdnKey = pSource->m_nUpdnKey;
  m_bUseNumColor = pSource->m_bUseNumColor;
  m_clrPlus = pSource->m_clrPlus;
  m_clrMinus = pSource->m_clrMinus;
  m_clrZero = pSource->m_clrZero;
  m_nZeroDSPKind = pSource->m_nZeroDSPKind;
  m_nBkgDSPKind = pSource->m_nBkgDSPKind;
  m_nCellType = pSource->m_nCellType;
  m_bSaveRcvData = pSource->m_bSaveRcvData;
  m_strDisplayData = pSource->m_strDisplayData;
  m_strTransData = pSource->m_strTransData;
  m_bExcelSign = pSource->m_bExcelSign;
}

// Switching the flag off leaves the alignment as it is, so a former header cell keeps 1 until
// something else sets it.
void CBaseGridCell::SetHeader(BOOL bHeader) {
  m_bHeader = bHeader;
  if (bHeader) m_nAlign = 1;
}

// Keeps m_pfConvert in step with the kind, so the kind should be changed through here. Account,
// short code and code list fall to the default, since ConvData handles them before it looks at the
// converter.
void CBaseGridCell::SetDSPKind(LONG nKind) {
  m_nDSPKind = nKind;
  switch (nKind) {
    case kDisplayCode:
      m_pfConvert = &CConvData::ConvCode;
      break;
    case kDisplayDate:
      m_pfConvert = &CConvData::ConvDate1;
      break;
    case kDisplayTime:
      m_pfConvert = &CConvData::ConvTime1;
      break;
    case kDisplayTimeSec:
      m_pfConvert = &CConvData::ConvTime2;
      break;
    case kDisplayNumber:
      m_pfConvert = &CConvData::ConvComma;
      break;
    case kDisplayMonthDay:
      m_pfConvert = &CConvData::ConvDate2;
      break;
    default:
      m_pfConvert = nullptr;
      break;
  }
}

// A body cell with a request or receive DID starts empty, without the text stored in the file.
// Headers and unbound cells keep their title. Both DIDs and the header flag must be set before the
// call.
void CBaseGridCell::SetLoadTitle(CString strText) {
  if (m_bHeader || (m_nREQDID <= 0 && m_nRCVDID <= 0))
    m_strTitle = strText;
  else
    m_strTitle.Empty();
}

void CBaseGridCell::SetBorderPen(COLORREF clr) {
  // A CPen must not hold a pen when CreatePen attaches a new one, so the old one goes first.
  m_penBorder.DeleteObject();
  m_penBorder.CreatePen(PS_SOLID, 1, clr);
}

LOGFONTA CBaseGridCell::GetDefaultFont() { return StockGuiFont(); }

CBaseForm* CBaseGridCell::OwnerForm() const {
  return m_pOwner != nullptr ? static_cast<CBaseForm*>(m_pOwner->GetParent()) : nullptr;
}

// ---- Conversion -----------------------------------------------------------------------------

CString CBaseGridCell::ConvData(CString strValue, LONG_PTR nArgument, int& nSignRemoved) {
  // Cleared at the start, so the caller gets a defined value from every branch; ConvNumber alone
  // sets it to 1.
  nSignRemoved = 0;
  switch (m_nDSPKind) {
    case kDisplayAccount: {
      CBaseForm* form = OwnerForm();
      return form != nullptr ? form->GetTranAccount(strValue) : CString();
    }
    case kDisplayShortCode: {
      CBaseForm* form = OwnerForm();
      // The short code depends on nArgument, and strValue is not used. A cell without an owner or
      // a form shows nothing.
      return form != nullptr ? form->GetShortCode(static_cast<int>(nArgument)) : CString();
    }
    case kDisplayCodeList: {
      if (m_strDisplayData.IsEmpty() && m_strTransData.IsEmpty()) return strValue;
      CString code;
      // The two lists run in parallel: with "1;2" as transmitted and "A;B" as display values, "2"
      // is shown as "B". A match with no display item gives "Error!", and a value that is not
      // listed is returned unchanged.
      for (int i = 0; ListItem(m_strTransData, i, code); ++i) {
        if (code != strValue) continue;
        CString shown;
        return ListItem(m_strDisplayData, i, shown) ? shown : CString("Error!");
      }
      return strValue;
    }
    case kDisplayNumber:
      return ConvNumber(strValue, nArgument, nSignRemoved);
    default:
      break;
  }
  if (m_pfConvert != nullptr) return m_pfConvert(strValue, nArgument);
  CString text = strValue;
  text.Trim();
  return text;
}

// Works out the sign, scales by the display unit, runs the converter, optionally drops the sign
// and adds the unit label.
CString CBaseGridCell::ConvNumber(const CString& strValue, LONG_PTR nArgument, int& nSignRemoved) {
  // atof stops at the first character that is not part of a number, so the value must come without
  // thousands separators, and text that is no number counts as zero.
  double value = std::atof(strValue);
  const int dot = strValue.Find('.');
  // The decimals of the input are kept for units 1 and 3: "12.50" has 2, "12" has none.
  const int decimals = dot < 0 ? 0 : strValue.GetLength() - dot - 1;
  const LONG sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
  if (m_bUseNumColor) m_clrText = sign > 0 ? m_clrPlus : (sign < 0 ? m_clrMinus : m_clrZero);
  // Recorded before the early returns for zero, so that DrawCell can use the zero colour as well.
  m_nLastSign = sign;

  if (sign == 0) {
    // Kind 0 shows the zero as it was received, 2 shows a dash and any other kind shows nothing.
    switch (m_nZeroDSPKind) {
      case 0:
        return strValue;
      case 2:
        return "-";
      default:
        return CString();
    }
  }

  CString text = strValue;
  CString label;
  const LONG unit = m_nDSPUnit;
  const LONG exponent = m_nDSPUnitEX;
  const double power = std::pow(10.0, static_cast<double>(exponent));
  if (unit == 1 && exponent > 0) {
    // Unit 1 divides by the power of ten and adds no label: "12345.6" with exponent 3 is shown as
    // 12.3 before conversion.
    text = Fixed(value / power, decimals);
  } else if (unit == 2 && exponent > 0) {
    // Unit 2 names its scale: 123456 with exponent 4 becomes 12.3456, is rounded to "12" and gets
    // the label "(만)".
    if (value > power) {
      value /= power;
      label = UnitName(exponent);
    }
    text = Fixed(value, 0);
  } else if (unit == 3 && exponent > 0) {
    text = Fixed(value * power, decimals);
  } else if (unit == 4) {
    // Unit 4 picks the scale by size, testing the largest first because a bigger value would pass
    // the lower tests too. 25,000,000,000 becomes 250 with "억", 2,500,000 becomes 2500 with "천",
    // and values below a million are only rounded.
    if (value >= 1e10) {
      value /= 1e8;
      label = "억";
    } else if (value >= 1e8) {
      value /= 1e6;
      label = "백만";
    } else if (value >= 1e6) {
      value /= 1e3;
      label = "천";
    }
    text = Fixed(value, 0);
  }

  if (m_pfConvert != nullptr) {
    LONG_PTR argument = nArgument;
    text = m_pfConvert(text, argument);
  }
  if (!m_bUseUpdnSign) {
    LONG_PTR unused = 0;
    text = CConvData::ConvABS(text, unused);
    // Tells the caller that the value was negative although the text no longer shows it.
    if (sign == -1) nSignRemoved = 1;
  }
  // The label is added last so that the converter and ConvABS work on the number alone.
  return text + label;
}

// ---- Drawing --------------------------------------------------------------------------------

void CBaseGridCell::DrawCell(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  COLORREF text = m_clrText;
  const COLORREF gridFace = m_pOwner != nullptr ? m_pOwner->GetFaceColor() : ::GetSysColor(COLOR_BTNFACE);
  if (m_bHeader) {
    pDC->FillSolidRect(&rect, m_nBkgDSPKind == 1 ? m_clrFace : gridFace);
    if (!m_bFixTextColor) text = kGridHeaderText;
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->LineTo(rect.right, rect.top);
    pDC->LineTo(rect.left, rect.top);
  } else {
    if (!m_bFixTextColor) text = kBlack;
    COLORREF fill = kWhite;
    // Kind 1 uses the cell's own face colour. Kind 2 makes a body cell look like a header and
    // replaces the text colour even when it is marked as fixed.
    if (m_nBkgDSPKind == 1) {
      fill = m_clrFace;
    } else if (m_nBkgDSPKind == 2) {
      fill = gridFace;
      text = kGridHeaderText;
    }
    pDC->FillSolidRect(&rect, fill);
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.left, rect.bottom);
    pDC->MoveTo(rect.right, rect.top);
    pDC->LineTo(rect.right, rect.bottom);
    // Body cells get only their side lines; the line along the bottom depends on the grid's
    // setting.
    if (m_pOwner != nullptr && m_pOwner->IsDrawHori()) {
      pDC->MoveTo(rect.left, rect.bottom - 1);
      pDC->LineTo(rect.right, rect.bottom - 1);
    }
  }

  if (m_bUseUpdn || m_nRCVUpdnDID > 0) {
    const LONG cy = pDC->GetTextExtent("W", 1).cy;
    CRect inner = rect;
    inner.DeflateRect(2, 2);
    // Centres a square as high as the letter W. For a cell from 0 to 20 and a text height of 12,
    // the inner area runs from 2 to 18 and the mark from 4 to 16.
    const LONG top = inner.top + (inner.bottom - cy - inner.top) / 2;
    const CRect square(inner.left, top, inner.left + cy, top + cy);
    CBaseForm* form = OwnerForm();
    // In form mode '0' the mark is always the up mark; the key is stored in the cell, not just
    // used for this one drawing.
    if (form != nullptr && form->GetFormMode() == '0') m_nUpdnKey = 2;
    switch (m_nUpdnKey) {
      case 1:
        CBaseDrawHelper::DrawUpLimitMark(pDC, square, kGridUpMark);
        break;
      case 2:
        CBaseDrawHelper::DrawUpMark(pDC, square, kGridUpMark);
        break;
      case 4:
        CBaseDrawHelper::DrawDownLimitMark(pDC, square, kGridDownMark);
        break;
      case 5:
        CBaseDrawHelper::DrawDownMark(pDC, square, kGridDownMark);
        break;
      default:
        break;
    }
  }

  // The sign colour comes last and overrides the header, default and fixed colours chosen above.
  // It follows the value last converted, not the title now shown.
  if (m_nDSPKind == kDisplayNumber && m_bUseNumColor) {
    if (m_nLastSign == 1)
      text = m_clrPlus;
    else if (m_nLastSign == -1)
      text = m_clrMinus;
    else if (m_nLastSign == 0)
      text = m_clrZero;
  }

  pDC->SetTextColor(text);
  CRect textRect = rect;
  textRect.DeflateRect(3, 2);
  pDC->DrawText(m_strTitle, &textRect, CaptionFormat(m_nAlign));

  if (m_bSelected) {
    // DrawFocusRect inverts pixels, so drawing the same rectangle twice would erase it. The
    // rectangle grows by one pixel in between, leaving one dotted frame inside and a second one
    // over the solid frame.
    pDC->DrawFocusRect(&textRect);
    textRect.InflateRect(1, 1);
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
    pDC->Draw3dRect(&textRect, frame, frame);
    pDC->DrawFocusRect(&textRect);
  }
}

// ---- File -----------------------------------------------------------------------------------

void CBaseGridCell::LoadObject(IXMLDOMElementPtr pElement) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  if (!IsElementNamed(pElement, "Cell")) return;
  IXMLDOMElementPtr p = pElement;
  m_clrFace = ReadRequiredULong(p, "clrFace");
  m_clrText = ReadRequiredULong(p, "clrText");
  m_bFixTextColor = ReadLong(p, "FixCLRText", 0);
  // SaveObject uses the same spelling of this name, so changing one side alone would break the
  // link between them. The text is held back until the DIDs are known.
  const CString title = ReadRequiredText(p, "Titile");
  m_bUseMyFont = ReadRequiredLong(p, "UseMyFont");
  if (m_bUseMyFont) {
    ReadFontAttributes(p, m_logFont);
  }
  m_bSort = ReadRequiredLong(p, "useSort");
  m_bUseUpdn = ReadRequiredLong(p, "updnDID");
  m_nREQDID = ReadRequiredLong(p, "reqDID");
  m_nRCVDID = ReadRequiredLong(p, "rcvDID");
  m_nREQDataIndex = ReadRequiredLong(p, "reqIndex");
  m_nRCVDataIndex = ReadRequiredLong(p, "rcvIndex");
  m_nAlign = ReadRequiredLong(p, "alignH");
  // Goes through the setter so that the converter matches the loaded kind.
  SetDSPKind(ReadRequiredLong(p, "dspKind"));
  m_nDSPUnit = ReadLong(p, "DSP_Unit", 0);
  m_nDSPUnitEX = ReadLong(p, "DSP_UnitEX", 0);
  m_bUseNumColor = ReadLong(p, "UNumCLR", 0);
  m_clrPlus = ReadULong(p, "clrPlus", 0x000000FF);
  m_clrMinus = ReadULong(p, "clrMinus", 0x00FF0000);
  m_clrZero = ReadULong(p, "clrZero", 0);
  m_nZeroDSPKind = ReadLong(p, "ZeroDSP", 0);
  m_nBkgDSPKind = ReadLong(p, "BkgDSPKind", 0);
  if (m_bUseUpdn) {
    m_nRCVUpdnDID = ReadLong(p, "rcvUPDNDID", 0);
    m_nRCVUpdnDataIndex = ReadLong(p, "rcvUPDNIndex", -1);
    // The cell can be handed to its grid only if the owner was set before loading, as MakeRow and
    // MakeCellInfo do.
    if (m_pOwner != nullptr) m_pOwner->SetUseUpdn(this);
  }
  m_bUseUpdnSign = ReadLong(p, "DSP_SIGN", 1);
  SetLoadTitle(title);
  m_nCellType = ReadLong(p, "CellType", 1);
  m_bSaveRcvData = ReadLong(p, "bSaveRcvData", 0);
  m_strDisplayData = ReadText(p, "DisplayData", "");
  m_strTransData = ReadText(p, "TransData", "");
  m_bExcelSign = ReadLong(p, "ExcelSign", 0);
}

void CBaseGridCell::SaveObject(IXMLDOMElementPtr pParent, IXMLDOMDocument2Ptr pDocument) {
  if (pParent == nullptr || pDocument == nullptr) _com_issue_error(E_POINTER);
  IXMLDOMElementPtr p = pDocument->createElement("Cell");
  WriteULong(p, "clrFace", m_clrFace);
  WriteULong(p, "clrText", m_clrText);
  WriteLong(p, "FixCLRText", m_bFixTextColor);
  WriteText(p, "Titile", m_strTitle);
  WriteLong(p, "UseMyFont", m_bUseMyFont);
  // Font attributes are written only under this flag, and LoadObject tests the same flag before
  // reading them.
  if (m_bUseMyFont) {
    WriteFontAttributes(p, m_logFont);
  }
  WriteLong(p, "useSort", m_bSort);
  WriteLong(p, "updnDID", m_bUseUpdn);
  WriteLong(p, "rcvUPDNDID", m_nRCVUpdnDID);
  WriteLong(p, "rcvUPDNIndex", m_nRCVUpdnDataIndex);
  WriteLong(p, "DSP_SIGN", m_bUseUpdnSign);
  WriteLong(p, "reqDID", m_nREQDID);
  WriteLong(p, "rcvDID", m_nRCVDID);
  // An index has no meaning without its DID, so DID 0 with index 5 is saved as -1.
  WriteLong(p, "reqIndex", m_nREQDID > 0 ? m_nREQDataIndex : -1);
  WriteLong(p, "rcvIndex", m_nRCVDID > 0 ? m_nRCVDataIndex : -1);
  WriteLong(p, "alignH", m_nAlign);
  WriteLong(p, "dspKind", m_nDSPKind);
  WriteLong(p, "DSP_Unit", m_nDSPUnit);
  WriteLong(p, "DSP_UnitEX", m_nDSPUnitEX);
  WriteLong(p, "UNumCLR", m_bUseNumColor);
  WriteULong(p, "clrPlus", m_clrPlus);
  WriteULong(p, "clrMinus", m_clrMinus);
  WriteULong(p, "clrZero", m_clrZero);
  WriteLong(p, "ZeroDSP", m_nZeroDSPKind);
  WriteLong(p, "BkgDSPKind", m_nBkgDSPKind);
  WriteLong(p, "CellType", m_nCellType);
  WriteLong(p, "bSaveRcvData", m_bSaveRcvData);
  WriteText(p, "DisplayData", m_strDisplayData);
  WriteText(p, "TransData", m_strTransData);
  WriteLong(p, "ExcelSign", m_bExcelSign);
  pParent->appendChild(p);
}

// ---- Column ---------------------------------------------------------------------------------

CColumnInfo::CColumnInfo() : m_nLeft(0), m_nRight(0), m_nCol(INT32_MIN) {}
CColumnInfo::CColumnInfo(const CColumnInfo& other) = default;
CColumnInfo& CColumnInfo::operator=(const CColumnInfo& other) = default;
CColumnInfo::~CColumnInfo() = default;

void CColumnInfo::SetPos(LONG nLeft, LONG nRight) {
  m_nLeft = nLeft;
  m_nRight = nRight;
}

void CColumnInfo::GetPos(LONG& nLeft, LONG& nRight) const {
  nLeft = m_nLeft;
  nRight = m_nRight;
}

LONG CColumnInfo::GetWidth() const {
  // Edges may come in either order. The difference is taken in long long, as edges at
  // -2,000,000,000 and 2,000,000,000 are 4,000,000,000 apart, and the result is then capped at
  // INT32_MAX.
  const long long width = std::llabs(static_cast<long long>(m_nRight) - m_nLeft);
  return static_cast<LONG>(std::min<long long>(width, INT32_MAX));
}

void CColumnInfo::Copy(CColumnInfo* pSource) {
  // Takes the column number along with both edges; a null source changes nothing.
  if (pSource != nullptr) *this = *pSource;
}

}  // namespace formparts
