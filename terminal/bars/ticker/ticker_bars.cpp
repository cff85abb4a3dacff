// The ticker bars, their inner strip and the pop-up list of their symbols.
#include "bars/ticker/ticker_bars.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "bars/ticker/buffered_paint.h"
#include "bars/ticker/ticker_settings.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/profile.h"
#include "basekit/rtreceiver.h"
#include "basekit/screenmsg.h"
#include "basekit/wndclass.h"
#include "core/connection/connection_list.h"
#include "core/diagnostics/road_hooks.h"
#include "core/protocol/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/packetconv.h"
#include "gateway/rtregister.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"
#include "widgetplus/buttons.h"

namespace ticker {

BarColors BarColorsOf(int nSkin) {
  static const BarColors kColors[4] = {
      {0x515151, 0xC6C6C6, 0xFFFFFF, 0x000000, 0x0000FF, 0xF45701},
      {0x2F1C11, 0x7B5A45, 0xFFFFFF, 0x000000, 0x0913D6, 0xF45701},
      {0xC8D0D4, 0x3B3B3C, 0x000000, 0x000000, 0x0913D6, 0xF45701},
      {0x2C2828, 0x606060, 0xFFFFFF, 0xFFFFFF, 0x0913D6, 0xFFAE00},
  };
  // An out-of-range skin falls back to the first row: 3 gives the last row, while -1 and 4 both
  // give row 0.
  return kColors[(nSkin >= 0 && nSkin < 4) ? nSkin : 0];
}

bool RegisterPlainClass(LPCSTR lpszName, int nBrush) { return RegisterPlainWndClass(lpszName, nBrush) != FALSE; }

}  // namespace ticker

namespace {

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Pixels of this colour become transparent in the arrow image list, and it is also the mask colour
// given to the list button's bitmaps.
constexpr COLORREF kMaskColor = RGB(51, 255, 0);  // 0x00FF33
// The strip starts here; the pixels to its left belong to the bar, which draws the title from x =
// 5.
constexpr int kStripLeft = 66;

int Skin() { return TIV_AFX_DATA::GetData().nSkinIndex; }
// The clamped form is for resource numbers such as 1195 + n, where a stray skin would load an
// unrelated bitmap. Skin() stays raw for callers that compare it with 3 or pass it to BarColorsOf,
// which clamps by itself.
int SkinIndex() {
  const int n = Skin();
  return (n >= 0 && n < 4) ? n : 0;
}
CFont* StandardFont() { return &TIV_AFX_DATA::GetData().fontSmall; }

// The receiver of a bar: refuses tick bodies shorter than the tick record.
class CTickerRcvThread : public CCurPriceUpdateRcvThread {
 public:
  // Runs ahead of the base receiver. Only packets that are long enough to hold a push head are
  // examined; null or shorter ones go to the base class unchanged, as do kinds other than the two
  // tick kinds.
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    if (pData != nullptr && nLen >= basekit::kRtPushHeadLen) {
      RT_PUSH head{};
      // Copies just the fields before nBodyLen, so everything from there on stays zero in head.
      // The body length is therefore worked out from nLen, not read from head. Copying also avoids
      // reading through a pointer that may be misaligned.
      std::memcpy(&head, pData, offsetof(RT_PUSH, nBodyLen));
      if ((head.nKind == TIV_PUSH_TICK || head.nKind == TIV_PUSH_FIRST_TICK) &&
          nLen - basekit::kRtPushHeadLen < static_cast<LONG>(sizeof(RT_TICK)))
        return 1;  // taken and dropped
    }
    return CCurPriceUpdateRcvThread::RcvAutoUpdateData(nLen, pData);
  }
};

// A node and its body are two separate allocations and both are released here. Null is accepted
// because OnRealtimeReady passes a newly made, still empty map slot.
void FreeNode(RT_PUSH* p) {
  if (p == nullptr) return;
  delete[] p->pData;
  delete p;
}

// Reads at most n characters, so a fixed-width field that fills all its bytes needs no terminator.
// Trailing blanks are then removed, while leading ones stay.
CString TrimRight(const char* p, int n) {
  CString s(p, static_cast<int>(strnlen(p, static_cast<size_t>(n))));
  s.TrimRight();
  return s;
}

// Copies up to the first NUL or the shorter of the two widths and leaves the rest as fill. "ABC"
// into 9 bytes with ' ' gives ABC and six spaces. No terminator is added, so with a space fill or
// a full field the result is not a C string.
void CopyField(char* pOut, int nOut, const char* pIn, int nIn, char fill) {
  std::memset(pOut, fill, static_cast<size_t>(nOut));
  for (int i = 0; i < nIn && i < nOut && pIn[i] != '\0'; ++i) pOut[i] = pIn[i];
}

// The codes registered (bRegister) or removed for the kinds of nFieldMask through the receiver,
// at the main window while it has a window.
void SendTickerRegistration(CWnd* pMain, CCurPriceUpdateRcvThread* pThread, const CPtrArray& codes, int nFieldMask,
                            int bRegister) {
  const int n = static_cast<int>(codes.GetSize());
  // The request below points into this vector, which lives only until the function returns.
  std::vector<AUTOUPDATE_SETINFO> entries(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto* pCode = static_cast<const CODE_TABLE*>(codes.GetAt(i));
    AUTOUPDATE_SETINFO& e = entries[static_cast<size_t>(i)];
    std::memset(&e, 0, sizeof e);
    CopyField(e.szCode, 31, pCode->szCode, 31, '\0');
    // The exchange is padded with spaces, whereas the code above is padded with NULs; the two
    // fields of an entry must not be filled the same way.
    CopyField(e.szExchange, 9, pCode->szExchangeId, 9, ' ');
    e.cCodeKind = pCode->cInstKind;
    e.nFieldMask = nFieldMask;
  }
  AUTOUPDATE_REQUEST req{1, 0, 'N', bRegister, n, entries.data()};
  // Without a main window nothing is sent, and the caller is not told.
  if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
    pThread->SendRegistration(pMain->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &req);
}

// Looks only at bits 0 to 9, the ten items that FormatItems knows, so higher bits in the stored
// setting are not counted. A mask of 15 gives 4.
int CountBits(int nMask) {
  int n = 0;
  for (int i = 0; i < 10; ++i)
    if (nMask & (1 << i)) ++n;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Pop-up list

namespace {
// The first width is only a starting value: OnSize later gives column 0 whatever the other columns
// leave over.
constexpr int kListColumns[5] = {90, 55, 70, 65, 0};  // column 4 holds the full code, hidden
constexpr int kCodeCol = 4;
constexpr COLORREF kListText = RGB(0x43, 0x43, 0x43);
// Create adds these to the grid under the numbers 1 to 5, in this order.
constexpr UINT kMarkBitmaps[5] = {9129, 9217, 9010, 9132, 9058};
constexpr int kAlignLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr int kAlignRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
}  // namespace

// The grid of the pop-up list.
class CGridforOLE : public CBaseGridCtrl {
 public:
  void OnSetup() override {
    CBaseGridCtrl::OnSetup();
    SetShowAlwaysScrollBar(1);
    SetDefFont(StandardFont());
  }
  // ANDing the bitmap with the cell leaves the background untouched wherever the bitmap is white.
  DWORD GetBitmapDrawROPMode() override { return 0x008800C6; }  // SRCAND
  // Ignores the column and reads the hidden code cell of the row, which FillRow writes. Returns
  // null for a row outside the grid, such as the heading row -1, and for a row whose code is
  // blank.
  CODE_TABLE* GetFullCode(int, LONG row, CString& code) override {
    code.Empty();
    if (row < 0 || row >= GetNumberRows()) return nullptr;
    QuickGetText(kCodeCol, row, &code);
    code.Trim();
    return code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(static_cast<LPCSTR>(code));
  }
  // Puts the resting background back on each row, which also removes the kUpdatedBack highlight
  // that UpdateRow leaves on a changed row.
  void ResetAutoSelectBar() override {
    const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    for (LONG r = 0; r < GetNumberRows(); ++r) {
      // With the alternate fill switched on, rows 1, 3, 5 and so on take m_clrVirtualFill; the
      // even rows keep the common cell colour.
      const COLORREF back = (m_nVirtualFill && (r % 2) == 1) ? m_clrVirtualFill : data.clrGridCellBack;
      for (int c = 0; c < GetNumberCols(); ++c) QuickSetBackColor(c, r, back);
      RedrawRange(0, r, GetNumberCols() - 1, r);
    }
  }
};

BEGIN_MESSAGE_MAP(CTickerJongmokGrid, CWnd)
  ON_WM_SIZE()
  ON_WM_ACTIVATE()
  ON_WM_NCPAINT()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CTickerJongmokGrid::OnSkinChanged)
END_MESSAGE_MAP()

CTickerJongmokGrid::CTickerJongmokGrid() = default;
// The grid window is a child of this popup, so the popup is destroyed while the grid object still
// exists, and the object is deleted last. ClearRows comes first because it still talks to the
// grid.
CTickerJongmokGrid::~CTickerJongmokGrid() {
  ClearRows();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  delete m_pGrid;
}

// Creates a hidden popup owned by pParent, with the grid filling its client area. The four numbers
// are screen edges, not a size. FALSE means that either the window or the grid could not be made;
// in the latter case m_pGrid is null again, which the other methods test for.
BOOL CTickerJongmokGrid::Create(CWnd* pParent, int left, int top, int right, int bottom) {
  static bool registered = false;
  // The flag is shared by all lists and is set only on success, so a failed registration is tried
  // again by the next list.
  if (!registered) registered = ticker::RegisterPlainClass("JongmokGrid", WHITE_BRUSH);
  if (!CreateEx(0, "JongmokGrid", "", WS_POPUP | WS_CLIPCHILDREN, left, top, right - left, bottom - top,
                pParent ? pParent->GetSafeHwnd() : nullptr, nullptr, nullptr))
    return FALSE;
  CRect rc;
  GetClientRect(&rc);
  if (m_pGrid == nullptr) m_pGrid = new CGridforOLE;
  if (!m_pGrid->Create(this, rc, kGridCtrlID)) {
    delete m_pGrid;
    m_pGrid = nullptr;
    return FALSE;
  }
  CGridforOLE& g = *m_pGrid;
  g.SetSH_Width(0);
  g.SetNumberCols(5);
  g.InitialGrid(10, -10);
  g.SetTH_NumberRows(1);
  // Merges the heading row across all five columns, which is why the heading is read and written
  // through cell (0, -1) alone.
  g.JoinCells(0, -1, 4, -1);
  // OnSize subtracts the same 10 pixels when it works out column 0, so the two numbers must change
  // together.
  g.SetVS_Width(10);
  g.SetHS_Height(0);
  g.SetDefRowHeight(kRowHeight);
  g.SetCurrentCellMode(2);
  g.SetHighlightRow(TRUE);
  // The text colour goes into the column defaults, so cells that have not been filled yet already
  // have it.
  for (int c = 0; c < 5; ++c) {
    g.SetColWidth(c, kListColumns[c]);
    CUGCell cell;
    g.GetColDefault(c, &cell);
    cell.SetTextColor(kListText);
    g.SetColDefault(c, &cell);
  }
  g.SetUserSizingMode(0);
  for (int i = 0; i < 5; ++i) g.AddBitmap(kMarkBitmaps[i], i + 1);
  return TRUE;
}

CBaseGridCtrl* CTickerJongmokGrid::GetGrid() const { return m_pGrid; }

// Counts the rows in the grid, not those in m_arRows; the two differ between AddRow and the next
// RefillRows. Zero while the grid has no window.
int CTickerJongmokGrid::GetShownRows() const {
  return m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr ? static_cast<int>(m_pGrid->GetNumberRows()) : 0;
}

CString CTickerJongmokGrid::GetHeading() const {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return m_strHeading;
  CString text;
  m_pGrid->QuickGetText(0, -1, &text);
  return text;
}

// Stores a copy that this list owns until ClearRows. The grid itself does not change before
// RefillRows, so a whole reply can be added without redrawing for each row.
void CTickerJongmokGrid::AddRow(const CStockData& rec) {
  const INT_PTR row = m_arRows.Add(new CStockData(rec));
  void* p = nullptr;
  const CString key = rec.CodeKey();
  // The row number itself is stored in the map's pointer value, so there is nothing to free. Row 0
  // looks like a null pointer, hence only Lookup's return value tells whether a key exists. For a
  // repeated key the first row wins: with A, B, A the key A stays at 0 and updates never reach row
  // 2.
  if (!m_rowIndex.Lookup(key, p)) m_rowIndex.SetAt(key, reinterpret_cast<void*>(row));
}

// The rows and the index are emptied together, because the index holds positions in m_arRows and
// would otherwise point at deleted records. The data is cleared even when there is no grid.
void CTickerJongmokGrid::ClearRows() {
  for (INT_PTR i = 0; i < m_arRows.GetSize(); ++i) delete static_cast<CStockData*>(m_arRows[i]);
  m_arRows.RemoveAll();
  m_rowIndex.RemoveAll();
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
    m_pGrid->SetNumberRows(0, FALSE);
    m_pGrid->RedrawAll();
  }
}

// Rebuilds the grid from m_arRows so that grid row i shows record i. UpdateRow relies on that
// match when it writes to the grid by index.
void CTickerJongmokGrid::RefillRows() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->InitialGrid(GetRowCount(), -10);
  for (int i = 0; i < GetRowCount(); ++i) {
    FillRow(i, *GetRow(i));
    m_pGrid->SetRowHeight(i, kRowHeight);
  }
  m_pGrid->RedrawAll();
}

// Writes one record into an existing grid row. Without a back colour, CLR_NONE leaves the cell's
// background as it is; UpdateRow passes one to highlight the change.
void CTickerJongmokGrid::FillRow(int nRow, const CStockData& rec, COLORREF back) {
  if (m_pGrid == nullptr || nRow < 0 || nRow >= m_pGrid->GetNumberRows()) return;
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  // Only the price and change columns use this colour. Signs 0 and 3 give black, fall and rise
  // signs give the user's colours, and a sign that is none of these keeps white.
  COLORREF clr = RGB(255, 255, 255);
  if (rec.m_nSign == 0 || rec.m_nSign == 3) clr = RGB(0, 0, 0);
  else if (ticker::IsFallSign(rec.m_nSign)) clr = data.clrTextDown;
  else if (ticker::IsRiseSign(rec.m_nSign)) clr = data.clrTextUp;
  CGridforOLE& g = *m_pGrid;
  // One read and one write of each cell.
  CUGCell cell;
  auto put = [&](int col, const CString& text, int align, bool signColour) {
    // The cell is read before it is written, so properties that are not set here survive.
    g.GetCell(col, nRow, &cell);
    cell.SetText(text);
    cell.SetAlignment(static_cast<short>(align));
    cell.SetTextColor(signColour ? clr : kListText);
    if (back != CLR_NONE) cell.SetBackColor(back);
    g.SetCell(col, nRow, &cell);
  };
  put(0, rec.m_strName, kAlignLeft, false);
  put(1, ConvertDoubleToString(rec.m_dPrice, rec.m_nDecimals, 1), kAlignRight, true);
  // Must come before the put for column 2: put reads the cell back and changes only text,
  // alignment and colours, so what this call left in the cell is kept.
  g.DungrakMarkSetting(2, nRow, rec.m_nSign);
  // The change is shown without its minus sign, so -1.5 appears as 1.5; the direction is left to
  // the mark and the text colour.
  put(2, ConvertDoubleToString(rec.m_dChange < 0 ? -rec.m_dChange : rec.m_dChange, rec.m_nDecimals, 1), kAlignRight,
      true);
  put(3, GetStringUint(rec.ShownVolume(), STRUNIT_TEN_THOUSAND, 1), kAlignRight, false);
  put(kCodeCol, rec.GetCode(), kAlignLeft, false);
}

// Merges a tick into the row with the same key. Returns 1 when the row was changed, and 0 when the
// symbol is not listed or the stored row is newer than rec.
int CTickerJongmokGrid::UpdateRow(const CStockData& rec) {
  void* pFound = nullptr;
  if (!m_rowIndex.Lookup(rec.CodeKey(), pFound)) return 0;
  const int i = static_cast<int>(reinterpret_cast<INT_PTR>(pFound));
  auto* pRow = static_cast<CStockData*>(m_arRows[i]);
  if (pRow->IsNewerThan(rec)) return 0;
  // The new record is built aside and takes its identity from the old row before replacing it,
  // since a tick does not bring everything that the reply row had.
  CStockData next(rec);
  next.KeepIdentity(*pRow);
  next.m_cKind = pRow->m_cKind;  // the grid's row keeps its kind whatever the update says
  *pRow = next;
  // The grid can have fewer rows than m_arRows until RefillRows has run. The stored record is
  // already updated by then, so the later refill shows the new values.
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr && i < m_pGrid->GetNumberRows()) {
    FillRow(i, *pRow, kUpdatedBack);
    // A hidden list is drawn whole when it is shown.
    if (IsWindowVisible()) m_pGrid->RedrawRange(0, i, m_pGrid->GetNumberCols() - 1, i);
    m_pGrid->SetListUpdateTimer(1000);
  }
  return 1;
}

void CTickerJongmokGrid::SetHeading(const CString& strHeading) {
  m_strHeading = strHeading;
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->QuickSetText(0, -1, strHeading);
  m_pGrid->RedrawRange(0, -1, 4, -1);
}

// Column 0 takes the width that is left after the three other visible columns and the scroll bar.
// At the initial width of 292 this is 292 - 55 - 70 - 65 - 10 = 92. A resize before the grid
// exists goes to the base class only.
void CTickerJongmokGrid::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->MoveWindow(0, 0, cx, cy);
  m_pGrid->SetColWidth(0, cx - kListColumns[1] - kListColumns[2] - kListColumns[3] - 10);
  m_pGrid->RedrawAll();
}

// The list behaves like a drop-down: it is hidden, not destroyed, as soon as another window
// becomes active, and ShowSymbolList can show it again with its rows intact.
void CTickerJongmokGrid::OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pOther, bMinimized);
  if (nState == WA_INACTIVE) ShowWindow(SW_HIDE);
}

void CTickerJongmokGrid::OnNcPaint() { Default(); }

// Cells carry their own background, so a new skin colour has to be written into each of them. This
// gives all rows the same colour and removes any update highlight.
LRESULT CTickerJongmokGrid::OnSkinChanged(WPARAM, LPARAM) {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
    const COLORREF back = TIV_AFX_DATA::GetData().clrGridCellBack;
    for (LONG r = 0; r < m_pGrid->GetNumberRows(); ++r)
      for (int c = 0; c < m_pGrid->GetNumberCols(); ++c) m_pGrid->QuickSetBackColor(c, r, back);
    m_pGrid->RedrawAll();
  }
  Invalidate();
  return 1;
}

// ---------------------------------------------------------------------------------------
// Inner strip

CTickerBarBase::CTickerBarBase(CTickerBarParent* pParent, int bListMode)
    : m_pParentBar(pParent), m_bListMode(bListMode) {}

CTickerBarBase::~CTickerBarBase() { FreePictures(); }

// Runs at creation and again on each skin change, so every picture is released before its
// successor is loaded into the same object.
void CTickerBarBase::LoadPictures() {
  const int nSkin = SkinIndex();
  m_bmpBack.DeleteObject();
  // One background bitmap per skin, in sequence: skin 2 loads 1197.
  m_bmpBack.LoadBitmap(1195 + nSkin);
  // The button exists only in list mode, so a strip without a list skips this step.
  if (m_pListButton != nullptr && m_pListButton->GetSafeHwnd() != nullptr)
    m_pListButton->SetBitmaps(Skin() == 3 ? 1222 : 9213, 11, 14, kMaskColor, 3, 1);
  if (m_pArrows == nullptr) m_pArrows = new CImageList;
  m_pArrows->DeleteImageList();
  m_pArrows->Create(Skin() == 3 ? 1229 : 1228, 10, 0, kMaskColor);
}

// Called from OnDestroy and once more from the destructor. The image list pointer is set to null
// so the second call does not delete it again.
void CTickerBarBase::FreePictures() {
  m_bmpBack.DeleteObject();
  if (m_pArrows != nullptr) {
    m_pArrows->DeleteImageList();
    delete m_pArrows;
    m_pArrows = nullptr;
  }
  DestroyOwnedWindow(m_pListButton);
}

BEGIN_MESSAGE_MAP(CCurrentPriceBar, CTickerBarBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_DESTROY()
  ON_COMMAND(kTickerListButtonID, &CCurrentPriceBar::OnListButton)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CCurrentPriceBar::OnSkinChanged)
END_MESSAGE_MAP()

CCurrentPriceBar::CCurrentPriceBar(CTickerBarParent* pParent, int bListMode) : CTickerBarBase(pParent, bListMode) {}
// The window has to go here, while the object is still a full CCurrentPriceBar; in the base
// destructor WM_DESTROY would no longer reach this class's OnDestroy.
CCurrentPriceBar::~CCurrentPriceBar() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

int CCurrentPriceBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The button has to exist before LoadPictures, which sets its bitmaps.
  if (m_bListMode) {
    m_pListButton = new CXTRollOverButton;
    m_pListButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 11, 14), this, kTickerListButtonID);
  }
  LoadPictures();
  return 0;
}

// Keeps the 11 by 14 button one pixel from the right edge and centred vertically. In a strip 16
// pixels high its top is 16 / 2 - 7 = 1.
void CCurrentPriceBar::OnSize(UINT, int cx, int cy) {
  if (m_bListMode && m_pListButton != nullptr && m_pListButton->GetSafeHwnd() != nullptr)
    m_pListButton->MoveWindow(cx - 12, cy / 2 - 7, 11, 14, TRUE);
}

// Keeps its own copy of the record, so the strip can repaint at any time without going back to the
// bar. It may be called before the window exists; the first paint then uses the stored values.
void CCurrentPriceBar::SetQuote(const CStockData& rec, int nMask, int nItems) {
  m_quote = rec;
  m_nMask = nMask;
  m_nItems = nItems;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// Produces one text per set mask bit, in ascending bit order. A mask of 15 gives price, change,
// rate and volume. The result is empty when no items are selected or the quote has no code record.
int CCurrentPriceBar::FormatItems(CStringArray& texts) const {
  texts.RemoveAll();
  if (m_nItems < 1 || m_quote.m_pCode == nullptr) return 0;
  const int d = m_quote.m_nDecimals;
  for (int i = 0; i < 10; ++i) {
    if (!(m_nMask & (1 << i))) continue;
    CString s;
    switch (i) {
      case 0: s = ConvertDoubleToString(m_quote.m_dPrice, d, 1); break;
      // The minus sign is dropped here because OnPaint draws an arrow for the direction. The rate
      // in the next case keeps its sign.
      case 1: s = ConvertDoubleToString(m_quote.m_dChange < 0 ? -m_quote.m_dChange : m_quote.m_dChange, d, 1); break;
      case 2: s.Format("%.02f %%", m_quote.m_dRate); break;
      case 3: s = GetStringUint(m_quote.ShownVolume(), STRUNIT_TEN_THOUSAND, 1); break;
      case 4: s = ConvertDoubleToString(m_quote.m_dTurnover, 0, 1); break;
      case 5: s = ConvertDoubleToString(m_quote.m_dOpen, d, 1); break;
      case 6: s = ConvertDoubleToString(m_quote.m_dHigh, d, 1); break;
      case 7: s = ConvertDoubleToString(m_quote.m_dLow, d, 1); break;
      case 8: s = ConvertDoubleToString(m_quote.m_dAsk, d, 1); break;
      case 9: s = ConvertDoubleToString(m_quote.m_dBid, d, 1); break;
    }
    texts.Add(s);
  }
  return static_cast<int>(texts.GetSize());
}

void CCurrentPriceBar::OnPaint() {
  ticker::BufferedPaint paint(this);
  CDC& mem = paint.mem;
  const CRect& rc = paint.rc;
  const ticker::BarColors colors = ticker::BarColorsOf(Skin());
  // In list mode the last 11 pixels are kept free so that text is cut off before it runs under the
  // list button.
  const int nLimit = rc.right - (m_bListMode ? 11 : 0);
  if (m_bmpBack.GetSafeHandle() != nullptr) {
    CDC pic;
    pic.CreateCompatibleDC(&paint.dc);
    CBitmap* pOldPic = pic.SelectObject(&m_bmpBack);
    // A column one pixel wide and 16 high is stretched over the whole strip.
    mem.StretchBlt(0, 0, rc.Width(), rc.Height(), &pic, 0, 0, 1, 16, SRCCOPY);
    // A bitmap that is still selected into a device context cannot be deleted, and LoadPictures
    // deletes m_bmpBack on a skin change.
    pic.SelectObject(pOldPic);
  } else {
    mem.FillSolidRect(&rc, colors.back);
  }
  CFont* pOldFont = mem.SelectObject(StandardFont());
  if (m_nItems >= 1 && m_quote.m_pCode != nullptr) {
    mem.SetBkMode(TRANSPARENT);
    // The colour follows the sign of the change itself, while the arrow further down follows
    // m_nSign.
    const COLORREF clrMove = m_quote.m_dChange > 0 ? colors.rise : (m_quote.m_dChange < 0 ? colors.fall : colors.text);
    CStringArray texts;
    FormatItems(texts);
    int x = 2, t = 0;
    // i walks the mask bits and t walks the texts, which exist only for set bits, so this filter
    // must match the one in FormatItems. With mask 5, bit 0 takes texts[0] and bit 2 takes
    // texts[1].
    for (int i = 0; i < 10 && t < texts.GetSize(); ++i) {
      if (!(m_nMask & (1 << i))) continue;
      const CString& s = texts[t++];
      // Price, change and rate take the movement colour; the remaining items use the plain text
      // colour.
      mem.SetTextColor(i <= 2 ? clrMove : colors.text);
      const int cx = mem.GetTextExtent(s).cx;
      if (i == 1) {
        int nImage = -1;
        // The image order in the bitmap differs from the sign order: signs 4 and 8 use image 3,
        // and 5 and 9 use image 2. Any other sign draws no arrow, but the space for it is still
        // left.
        switch (m_quote.m_nSign) {
          case 1: case 6: nImage = 0; break;
          case 2: case 7: nImage = 1; break;
          case 4: case 8: nImage = 3; break;
          case 5: case 9: nImage = 2; break;
        }
        if (nImage >= 0 && m_pArrows != nullptr && m_pArrows->GetSafeHandle() != nullptr)
          m_pArrows->Draw(&mem, nImage, CPoint(x, 3), ILD_TRANSPARENT);
        // The text starts 15 pixels in, behind the arrow, and the step of cx + 30 covers that
        // offset plus a gap of 15. With x = 2 and a text 40 wide it runs from 17 to 57 and the
        // next item starts at 72.
        CRect r(x + 15, 0, std::min(x + 15 + cx, nLimit), rc.bottom);
        mem.DrawText(s, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        x += cx + 30;
      } else if (!s.IsEmpty()) {
        CRect r(x, 0, std::min(x + cx, nLimit), rc.bottom);
        mem.DrawText(s, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        x += cx + 15;
      }
    }
  }
  mem.SelectObject(pOldFont);
}

void CCurrentPriceBar::OnLButtonDown(UINT nFlags, CPoint pt) {
  CWnd::OnLButtonDown(nFlags, pt);
  if (m_pParentBar != nullptr) m_pParentBar->OnBarClick();
}

void CCurrentPriceBar::OnRButtonUp(UINT nFlags, CPoint pt) {
  CWnd::OnRButtonUp(nFlags, pt);
  if (m_pParentBar != nullptr && m_pParentBar->GetSafeHwnd() != nullptr)
    m_pParentBar->SendMessage(WM_TICKER_OPEN_SETTINGS, 0, 0);
}

void CCurrentPriceBar::OnListButton() {
  if (m_pParentBar != nullptr) m_pParentBar->ShowSymbolList();
}

LRESULT CCurrentPriceBar::OnSkinChanged(WPARAM, LPARAM) {
  LoadPictures();
  Invalidate();
  return 1;
}

// WM_DESTROY reaches a parent before its children, so the list button's window still exists when
// it is released here.
void CCurrentPriceBar::OnDestroy() {
  FreePictures();
  CWnd::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Plain bar

IMPLEMENT_DYNAMIC(CTickerBarParent, CWnd)

BEGIN_MESSAGE_MAP(CTickerBarParent, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CTickerBarParent::OnRcvData)
  ON_MESSAGE(WM_TICKER_REALTIME_READY, &CTickerBarParent::OnRealtimeReady)
  ON_MESSAGE(WM_TICKER_OPEN_SETTINGS, &CTickerBarParent::OnOpenSettings)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CTickerBarParent::OnSkinChanged)
  ON_REGISTERED_MESSAGE(g_nTivDataLinkRestoredMsg, &CTickerBarParent::OnDataLinkRestored)
END_MESSAGE_MAP()

CTickerBarParent::CTickerBarParent(int nNumber) : m_nNumber(nNumber) {}

// After the data link returns, the quotes and registrations are requested anew through
// RefreshData.
LRESULT CTickerBarParent::OnDataLinkRestored(WPARAM, LPARAM) {
  RefreshData();
  return 0;
}

// Frees what is left when the object goes away without its window having been destroyed in the
// usual way.
CTickerBarParent::~CTickerBarParent() {
  for (auto& kv : m_pending) FreeNode(kv.second);
  m_pending.clear();
  delete m_pInnerBar;
}

// Null when there is no application object or no main window yet. Callers also test the window
// handle before sending to it.
CWnd* CTickerBarParent::MainWindow() {
  CWinThread* pThread = AfxGetApp();
  return pThread != nullptr ? pThread->m_pMainWnd : nullptr;
}

void CTickerBarParent::SetTitles(CString strTitle1, CString strTitle2) {
  m_strTitle1 = strTitle1;
  m_strTitle2 = strTitle2;
}

// Restarts the timer whenever it is switched on, so a changed period takes effect at once. The
// period is in milliseconds; 0 leaves the timer stopped. Switching off a timer that is not running
// returns immediately.
void CTickerBarParent::SetScrollTimer(int bOn, int nPeriod) {
  if (!bOn && !m_bScrollTimer) return;
  if (GetSafeHwnd() != nullptr) KillTimer(kTickerRotateTimer);
  m_bScrollTimer = 0;
  if (bOn && nPeriod && GetSafeHwnd() != nullptr) {
    SetTimer(kTickerRotateTimer, static_cast<UINT>(nPeriod), nullptr);
    m_bScrollTimer = 1;
  }
}

void CTickerBarParent::LoadBackground() {
  m_bmpBack.DeleteObject();
  m_bmpBack.LoadBitmap(1214 + SkinIndex());
}

// The order matters: the day is fetched first because quotes built from replies are stamped with
// m_nToday, and the receiver is started before CreateInnerBar, whose settings step already sends
// requests and may register codes.
int CTickerBarParent::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (CWnd* pMain = MainWindow(); pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
    m_nToday = static_cast<int>(pMain->SendMessage(WM_TIV_GET_TODAY, 0, 0));
  LoadBackground();
  // If the thread cannot be allocated or started, m_pThread stays null. The bar then still shows
  // the requested quotes, but RegisterRealtime does nothing.
  auto* pThread = new (std::nothrow) CTickerRcvThread;
  if (pThread != nullptr) {
    pThread->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
    // Gives the thread this window and the message that OnRealtimeReady handles.
    pThread->SetThreadParams(new UpdateRcvThreadParam{nullptr, this, WM_TICKER_REALTIME_READY, 0});
    if (pThread->CreateThread(CREATE_SUSPENDED)) {
      pThread->ResumeThread();
      m_pThread = pThread;
    } else {
      pThread->StopThread();
    }
  }
  CreateInnerBar();
  return 0;
}

// The base step removes the old strip and reads the settings. The price bar calls it first and
// then builds its new strip, because the settings decide whether that strip has a list button.
void CTickerBarParent::CreateInnerBar() {
  DestroyOwnedWindow(m_pInnerBar);
  LoadBarSettings();
}

// The strip fills the bar to the right of the title, less one pixel when the right border is
// drawn. A bar 300 wide with flag 1 set gets a strip of 300 - 1 - 66 = 233.
void CTickerBarParent::OnSize(UINT, int cx, int cy) {
  (void)cy;
  if (m_pInnerBar != nullptr && m_pInnerBar->GetSafeHwnd() != nullptr)
    m_pInnerBar->MoveWindow(kStripLeft, 1, cx - (m_nBorderFlags & 1) - kStripLeft, 16, TRUE);
}

void CTickerBarParent::OnPaint() {
  // Records kept while the bar was hidden are applied before anything is drawn, so the title and
  // strip below already show them.
  ApplyPending();
  ticker::BufferedPaint paint(this);
  CDC& mem = paint.mem;
  const CRect& rc = paint.rc;
  const ticker::BarColors colors = ticker::BarColorsOf(Skin());
  if (m_bmpBack.GetSafeHandle() != nullptr) {
    mem.FillSolidRect(&rc, colors.back);
    CDC pic;
    pic.CreateCompatibleDC(&paint.dc);
    CBitmap* pOldPic = pic.SelectObject(&m_bmpBack);
    // Starts one row down, leaving the top row in the solid colour for the frame line.
    mem.StretchBlt(0, 1, rc.Width(), rc.Height() - 1, &pic, 0, 0, 1, 16, SRCCOPY);
    pic.SelectObject(pOldPic);
  } else {
    mem.FillSolidRect(&rc, colors.back);
  }
  CPen pen(PS_SOLID, 1, colors.frame);
  CPen* pOldPen = mem.SelectObject(&pen);
  // Flag 1 pulls the right line and flag 2 the bottom line inside the client area. Without the
  // flag the line falls on rc.right or rc.bottom, which lies just outside, so it is not visible.
  const int right = rc.right - ((m_nBorderFlags & 1) ? 1 : 0);
  const int bottom = rc.bottom - ((m_nBorderFlags & 2) ? 1 : 0);
  mem.MoveTo(rc.left, rc.top);
  mem.LineTo(right, rc.top);
  mem.LineTo(right, bottom);
  mem.LineTo(rc.left, bottom);
  mem.LineTo(rc.left, rc.top);
  mem.SelectObject(pOldPen);
  RedrawInnerBar();
  CFont* pOldFont = mem.SelectObject(StandardFont());
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(colors.title);
  // An empty string has no measurable height, so "A" stands in to keep the position defined.
  const int cy = mem.GetTextExtent(m_strTitle.IsEmpty() ? CString("A") : m_strTitle).cy;
  int y = rc.Height() / 2 - cy / 2;
  if (IsKoreanVersion() != 'C') y += 3;
  mem.TextOut(5, y, m_strTitle);
  mem.SelectObject(pOldFont);
}

void CTickerBarParent::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTickerRotateTimer) ShowNextSymbol();
}

// Real-time data is cancelled first, while the window, the receiver and the list of registered
// codes are still there to do it with.
void CTickerBarParent::OnDestroy() {
  UnregisterRealtime();
  SetScrollTimer(0, 0);
  if (m_pThread != nullptr) {
    CCurPriceUpdateRcvThread* p = m_pThread;
    // The member is cleared before the thread is stopped, so a ready message handled in the
    // meantime finds no receiver and returns.
    m_pThread = nullptr;
    p->StopThread();
  }
  DestroyOwnedWindow(m_pInnerBar);
  m_bmpBack.DeleteObject();
  CWnd::OnDestroy();
}

// Sends the request synchronously, with this window's handle as wParam. FALSE means that there is
// no main window or that it returned 0. pInput often points to a caller's local buffer, so it is
// valid only until the caller returns.
BOOL CTickerBarParent::SendDataRequest(int nTrCode, void* pInput) {
  CWnd* pMain = MainWindow();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return FALSE;
  DATA_REQRECORD request{};
  request.hdr.Init();
  request.hdr.nTrCode = nTrCode;
  request.pInData = pInput;
  return pMain->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                            reinterpret_cast<LPARAM>(&request)) != 0;
}

// wParam is the body length and lParam points to the header with the body directly behind it. The
// header is copied out, so the pointer needs no alignment. A non-zero result goes to OnDataError
// and the body is not read.
LRESULT CTickerBarParent::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const BYTE* pReply = reinterpret_cast<const BYTE*>(lParam);
  if (pReply == nullptr) return 0;
  DATA_RCVHEADER head;
  std::memcpy(&head, pReply, sizeof head);
  if (head.nResult == 0) return OnDataReply(pReply, static_cast<long>(wParam));
  OnDataError();
  return 0;
}

// Registers all codes collected in m_arRegistered in one go; the price bar calls this once no
// request is outstanding. With no codes or no receiver it does nothing.
void CTickerBarParent::RegisterRealtime() {
  const int n = static_cast<int>(m_arRegistered.GetSize());
  if (n == 0 || m_pThread == nullptr) return;
  SendTickerRegistration(MainWindow(), m_pThread, m_arRegistered, GetRegisterKind(), 1);
  m_pThread->SetSuspendMode(1);
  m_bBusy = 0;
}

// Has to run before m_arRegistered is refilled, because that array is the only record of what was
// registered. With an empty array it returns at once.
void CTickerBarParent::UnregisterRealtime() {
  const int n = static_cast<int>(m_arRegistered.GetSize());
  if (n == 0) return;
  if (m_pThread != nullptr) {
    SendTickerRegistration(MainWindow(), m_pThread, m_arRegistered, GetRegisterKind(), 0);
    m_pThread->SetSuspendMode(0);
    m_pThread->CleanUp();
  }
  // Waiting records belong to the codes just removed; left here, they would be applied to the next
  // set of symbols.
  for (auto& kv : m_pending) FreeNode(kv.second);
  m_pending.clear();
  m_arRegistered.RemoveAll();
}

// The flag keeps a nested call from processing records at the same time. The map is swapped out
// first, so this loop walks a private copy and m_pending is already empty for whatever arrives
// next.
void CTickerBarParent::ApplyPending() {
  if (m_pending.empty() || m_bBusy) return;
  m_bBusy = 1;
  std::map<std::string, RT_PUSH*> pending;
  pending.swap(m_pending);
  for (auto& kv : pending) {
    OnRealtimeRecord(kv.second);
    FreeNode(kv.second);
  }
  m_bBusy = 0;
}

// Replies before doing any work, so a thread that sent the message does not wait for the records
// to be processed. While the bar is busy the records are not fetched.
LRESULT CTickerBarParent::OnRealtimeReady(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  if (m_bBusy || m_pThread == nullptr) return 0;
  CPtrArray nodes;
  if (!IsWindowVisible()) {
    // Hidden: the newest record per code waits for the bar to be shown.
    m_pThread->GetAutoUpdateRcvBuffer(&nodes);
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
      auto* p = static_cast<RT_PUSH*>(nodes[i]);
      // Only ordinary ticks with a complete body are kept for later; all other nodes are freed
      // here, since this branch owns what it fetched.
      const RT_TICK* body = basekit::PushRecord<const RT_TICK>(p);
      if (body == nullptr || p->nKind != TIV_PUSH_TICK) {
        FreeNode(p);
        continue;
      }
      RT_TICK t;
      std::memcpy(&t, body, sizeof t);
      CString code = TrimRight(t.szCode, sizeof t.szCode);
      // Upper case makes the key the same for every spelling of a code, so they share one slot.
      code.MakeUpper();
      // A new code yields a null slot, a known one the older record, which is freed before being
      // replaced. Three ticks for one code leave only the third, so the map holds at most one node
      // per code.
      auto& slot = m_pending[std::string(static_cast<LPCSTR>(code))];
      FreeNode(slot);
      slot = p;
    }
    return 0;
  }
  // Older records that waited while the bar was hidden go in before the newly fetched ones.
  ApplyPending();
  m_bBusy = 1;
  m_pThread->GetAutoUpdateRcvBuffer(&nodes);
  for (INT_PTR i = 0; i < nodes.GetSize(); ++i) OnRealtimeRecord(static_cast<RT_PUSH*>(nodes[i]));
  // The loop above only reads the nodes; they are released together here.
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&nodes);
  m_bBusy = 0;
  return 0;
}

// The request is posted, so the right click that led here returns without waiting for the settings
// page.
LRESULT CTickerBarParent::OnOpenSettings(WPARAM, LPARAM) {
  if (CWnd* pMain = MainWindow(); pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
    pMain->PostMessage(WM_TIV_OPEN_SETTINGS_PAGE5, static_cast<WPARAM>(m_nNumber), 0);
  return 0;
}

LRESULT CTickerBarParent::OnSkinChanged(WPARAM, LPARAM) {
  LoadBackground();
  if (m_pInnerBar != nullptr && m_pInnerBar->GetSafeHwnd() != nullptr)
    m_pInnerBar->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  Invalidate();
  return 1;
}

// ---------------------------------------------------------------------------------------
// Price bars

IMPLEMENT_DYNAMIC(CCurrentPriceBarParent, CTickerBarParent)

BEGIN_MESSAGE_MAP(CCurrentPriceBarParent, CTickerBarParent)
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CCurrentPriceBarParent::OnSkinChangedPrice)
END_MESSAGE_MAP()

CCurrentPriceBarParent::CCurrentPriceBarParent(int nNumber) : CTickerBarParent(nNumber) {}
CCurrentPriceBarParent::~CCurrentPriceBarParent() { delete m_pList; }

// The strip is built after the settings because m_bListMode is passed to its constructor. An
// existing list window is kept and reused.
void CCurrentPriceBarParent::CreateInnerBar() {
  CTickerBarParent::CreateInnerBar();
  m_pInnerBar = new CCurrentPriceBar(this, m_bListMode);
  m_pInnerBar->Create(nullptr, "", kChildStyle, CRect(0, 0, 0, 0), this, kTickerSlotCtrlID, nullptr);
  if (m_pInnerBar->GetSafeHwnd() != nullptr) {
    m_pInnerBar->BringWindowToTop();
    CRect rc;
    GetClientRect(&rc);
    // The strip was created with an empty rectangle, so it is placed by hand here instead of
    // waiting for the next resize of the bar.
    OnSize(0, rc.Width(), rc.Height());
  }
  if (m_pList == nullptr) m_pList = new CTickerJongmokGrid;
  // The position is provisional, since ShowSymbolList moves the list next to the bar; its size of
  // 292 by 200 is what stays.
  if (m_pList->GetSafeHwnd() == nullptr && m_pList->Create(this, 200, 200, 492, 400))
    m_pList->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A reply that came in while the settings were read found no strip yet.
  if (m_pInnerBar->GetSafeHwnd() != nullptr && m_article.GetCurrent() != nullptr)
    m_pInnerBar->SetQuote(*m_article.GetCurrent(), m_nMask, m_nItems);
}

void CCurrentPriceBarParent::RedrawInnerBar() {
  if (m_pInnerBar != nullptr && m_pInnerBar->GetSafeHwnd() != nullptr)
    m_pInnerBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

CString CCurrentPriceBarParent::GetSymbolTitle(const CODE_TABLE* pCode) {
  if (pCode == nullptr) return CString();
  return TrimRight(pCode->szName, sizeof pCode->szName);
}

// Drops the old registration and list rows, then asks for quotes of everything in m_arRequested.
// Returns 0 when there is nothing to ask for. The title is set to the first symbol until a reply
// brings the quotes.
int CCurrentPriceBarParent::RequestData() {
  UnregisterRealtime();
  if (m_pList != nullptr) m_pList->ClearRows();
  m_nOutstanding = 0;
  const int n = static_cast<int>(m_arRequested.GetSize());
  if (n == 0) return 0;
  // At most 9,999 entries a request; the rest go in further requests.
  for (int first = 0; first < n; first += ticker::kMaxRequestEntries) {
    const int count = std::min(ticker::kMaxRequestEntries, n - first);
    // Each row is 40 bytes, 9 for the exchange and 31 for the code, padded with spaces and without
    // separators or terminators.
    std::vector<char> rows(static_cast<size_t>(count) * 40, ' ');
    for (int i = 0; i < count; ++i) {
      auto* pCode = static_cast<const CODE_TABLE*>(m_arRequested[first + i]);
      CopyField(&rows[static_cast<size_t>(i) * 40], 9, pCode->szExchangeId, 9, ' ');
      CopyField(&rows[static_cast<size_t>(i) * 40 + 9], 31, pCode->szCode, 31, ' ');
    }
    TR1110_INPUT input{};
    char countText[16];
    // The count is sent as zero-padded text, 25 as "0025". The limit per request keeps it within
    // four digits.
    std::snprintf(countText, sizeof countText, "%04d", count);
    std::memcpy(input.szCount, countText, sizeof input.szCount);
    input.pRows = rows.data();
    // Counted before sending, because a reply may be handled while SendDataRequest is still
    // running and must find its request counted.
    ++m_nOutstanding;
    if (!SendDataRequest(ticker::kTrQuotes, &input)) RequestFailed();
  }
  m_strTitle = GetSymbolTitle(static_cast<const CODE_TABLE*>(m_arRequested[0]));
  return 1;
}

// A failed request counts as finished. If it was the last one, the codes that other replies
// delivered are still registered; otherwise one failure would keep the whole bar from live data.
void CCurrentPriceBarParent::RequestFailed() {
  if (m_nOutstanding > 0) --m_nOutstanding;
  if (m_nOutstanding == 0) RegisterRealtime();
}

void CCurrentPriceBarParent::OnDataError() {
  RequestFailed();
  if (GetSafeHwnd() != nullptr) Invalidate();
}

// Each usable row goes to three places: the quotes the bar rotates through, the pop-up list and
// the codes to register. Rows with a code that the symbol table does not know are skipped.
int CCurrentPriceBarParent::OnDataReply(const BYTE* pReply, long nBodyLen) {
  DATA_RCVHEADER head;
  std::memcpy(&head, pReply, sizeof head);
  if (head.nTrCode == ticker::kTrQuotes) {
    const char* pBody = reinterpret_cast<const char*>(pReply + sizeof head);
    const int rows = ticker::ReplyRowCount(pBody, nBodyLen, ticker::kQuote1110RowSize);
    for (int i = 0; i < rows; ++i) {
      const char* pRow = pBody + ticker::kReplyCountSize + static_cast<size_t>(i) * ticker::kQuote1110RowSize;
      char code[32];
      // The code field is 31 bytes and may be full, so the terminator goes into a 32nd byte.
      std::memcpy(code, pRow + 9, 31);
      code[31] = '\0';
      CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(static_cast<LPCSTR>(TrimRight(code, 31)));
      if (pCode == nullptr) continue;
      CStockData rec;
      ParseQuoteRecord(pRow, rec);
      // ParseQuoteRecord reports an unusable row only by leaving m_pCode unset.
      if (rec.m_pCode == nullptr) continue;
      m_article.AddOrUpdate(rec);
      if (m_pList != nullptr) m_pList->AddRow(rec);
      m_arRegistered.Add(pCode);
    }
    if (m_nOutstanding > 0) --m_nOutstanding;
  }
  FinishReply();
  return 1;
}

// Runs after every reply, so with several requests the display returns to the first quote and the
// list is refilled with the rows received so far. Codes are registered only after the last reply.
void CCurrentPriceBarParent::FinishReply() {
  m_article.MoveFirst();
  if (m_pInnerBar != nullptr && m_article.GetCurrent() != nullptr) {
    const CStockData& shown = *m_article.GetCurrent();
    m_pInnerBar->SetQuote(shown, m_nMask, m_nItems);
    m_strTitle = shown.m_strDisplayName;
    m_strTitle.TrimRight();
    RoadTickerQuote(ticker::CellSection(m_nNumber), 0, shown.GetCode(), shown.m_dPrice);
  }
  if (m_pList != nullptr) {
    m_pList->RefillRows();
    m_pList->SetHeading(m_strListTitle);
  }
  if (m_nOutstanding == 0) RegisterRealtime();
  if (GetSafeHwnd() != nullptr) Invalidate();
}

// Applies one tick to the stored quotes and to the list. The strip and title change only when the
// tick belongs to the symbol on display; others are seen when the rotation reaches them. Returns 1
// even for records it ignores.
int CCurrentPriceBarParent::OnRealtimeRecord(const RT_PUSH* pRecord) {
  if (pRecord == nullptr || pRecord->nKind != TIV_PUSH_TICK || pRecord->pData == nullptr) return 1;
  CStockData rec;
  if (!rec.ReadTickBody(pRecord->pData, pRecord->nBodyLen)) return 1;
  if (m_article.Update(rec) == 1) {
    if (const CStockData* pStored = m_article.Find(rec.GetCode()); pStored != nullptr && pStored->m_pCode != nullptr)
      RoadTickerQuote(ticker::CellSection(m_nNumber), 1, pStored->GetCode(), pStored->m_dPrice);
  }
  if (m_pList != nullptr) m_pList->UpdateRow(rec);
  CStockData* pCurrent = m_article.GetCurrent();
  if (pCurrent != nullptr && pCurrent->m_pCode != nullptr && pCurrent->SameCode(rec)) {
    if (m_pInnerBar != nullptr) m_pInnerBar->SetQuote(*pCurrent, m_nMask, m_nItems);
    m_strTitle = pCurrent->m_strDisplayName;
  }
  Invalidate();
  return 1;
}

void CCurrentPriceBarParent::ShowNextSymbol() {
  // The result of MoveNext is used without a null test, so an empty set has to be turned away
  // here.
  if (m_article.GetCount() == 0) return;
  CStockData* p = m_article.MoveNext();
  m_strTitle = p->m_strDisplayName;
  if (m_pInnerBar != nullptr) m_pInnerBar->SetQuote(*p, m_nMask, m_nItems);
  Invalidate();
}

void CCurrentPriceBarParent::ShowSymbolList() {
  if (m_pList == nullptr || m_pList->GetSafeHwnd() == nullptr) return;
  CRect rcList, rcBar;
  m_pList->GetWindowRect(&rcList);
  GetWindowRect(&rcBar);
  const int w = rcList.Width(), h = rcList.Height();
  const int left = rcBar.right - w;
  // The list opens above the bar with a gap of 5 if it fits, otherwise just below. For a list 200
  // high, a bar from 900 to 918 gives 900 - 5 - 200 = 695, while a bar ending at 20 gives 21.
  const int top = (rcBar.bottom - h > 0) ? rcBar.top - 5 - h : rcBar.bottom + 1;
  m_pList->MoveWindow(left, top, w, h, TRUE);
  m_pList->ShowWindow(SW_SHOW);
}

void CCurrentPriceBarParent::OnLButtonDown(UINT nFlags, CPoint pt) {
  CWnd::OnLButtonDown(nFlags, pt);
  OnBarClick();
}

// This entry in the derived message map replaces the base one, so the base handler is called
// explicitly to reload the background and inform the strip.
LRESULT CCurrentPriceBarParent::OnSkinChangedPrice(WPARAM wParam, LPARAM lParam) {
  CTickerBarParent::OnSkinChanged(wParam, lParam);
  if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) m_pList->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return 1;
}

void CCurrentPriceBarParent::OnDestroy() {
  // The base handler first ends the live data and removes the strip, so the list goes when no more
  // ticks are to be applied to it.
  CTickerBarParent::OnDestroy();
  DestroyOwnedWindow(m_pList);
}

// ---------------------------------------------------------------------------------------
// Watch-list bar

IMPLEMENT_DYNAMIC(CInterestBarParent, CCurrentPriceBarParent)

BEGIN_MESSAGE_MAP(CInterestBarParent, CCurrentPriceBarParent)
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CInterestBarParent::OnBroadcast2524)
END_MESSAGE_MAP()

CInterestBarParent::CInterestBarParent(int nNumber) : CCurrentPriceBarParent(nNumber) {}
CInterestBarParent::~CInterestBarParent() = default;

// Rebuilds the symbols from the stored group name and empties the quotes. An unknown group leaves
// both empty, and items without a code record are left out.
void CInterestBarParent::LoadGroup() {
  m_arRequested.RemoveAll();
  m_article.RemoveAll();
  INTEREST_GROUP* pGroup = CInterestCodeMan::GetGroupInfo(m_strGroup);
  if (pGroup == nullptr) return;
  for (INT_PTR i = 0; i < pGroup->arrItems.GetSize(); ++i) {
    auto* pItem = static_cast<INTEREST_ITEM*>(pGroup->arrItems[i]);
    if (pItem != nullptr && pItem->pCode != nullptr) m_arRequested.Add(pItem->pCode);
  }
}

void CInterestBarParent::RefreshData() {
  // The exchange mode's symbols come with the server's answer: the settings ask again.
  LoadBarSettings();
}

// Mode 0 shows one symbol, mode 1 a group, and any other value an entire exchange. The first two
// know their symbols now and use RequestData; the exchange mode learns them from the reply.
void CInterestBarParent::LoadBarSettings() {
  m_bListMode = 1;
  m_arRequested.RemoveAll();
  // A reload replaces the symbols: the quotes of the previous settings go with them.
  m_article.RemoveAll();
  const CString strFile = ticker::ReadableFilePath(ticker::kInterestFile, m_nNumber == 0);
  CProfile profile(strFile, ticker::CellSection(m_nNumber));
  m_nMode = profile.GetProfileIntA("INTEREST_SelectJongmok", 0);
  // The display settings come first so the first reply is drawn with them.
  m_nClickScreen = profile.GetProfileIntA("INTEREST_Screen", -1);
  m_nMask = profile.GetProfileIntA("INTEREST_Info", 15);
  m_nPeriod = profile.GetProfileIntA("INTEREST_Time", 3);
  // The default mask of 15 gives four items. The count only has to be at least 1 for the strip to
  // draw anything.
  m_nItems = CountBits(m_nMask);
  if (m_nMode == 0) {
    m_strCode = profile.GetProfileStringA("INTEREST_Jongmok", "");
    m_strCode.Trim();
    if (CODE_TABLE* pCode = m_strCode.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(m_strCode))
      m_arRequested.Add(pCode);
    m_bListMode = 0;
    RequestData();
  } else if (m_nMode == 1) {
    m_strGroup = profile.GetProfileStringA("INTEREST_GROUP", "");
    m_strListTitle = m_strGroup;
    LoadGroup();
    RequestData();
  } else {
    // RequestData is not used in this mode, so its clean-up is done here.
    UnregisterRealtime();
    if (m_pList != nullptr) m_pList->ClearRows();
    m_nOutstanding = 0;
    m_article.RemoveAll();
    CString strExchange = profile.GetProfileStringA("INTEREST_ExchangeCode", "");
    strExchange.Trim();
    CPtrArray* pExchanges = CCodeTableMan::GetChinaExchangeArray();
    for (INT_PTR i = 0; pExchanges != nullptr && i < pExchanges->GetSize(); ++i) {
      auto* pEx = static_cast<const EXCHANGE_RECORD*>(pExchanges->GetAt(i));
      CString code(pEx->szExchangeCode, static_cast<int>(strnlen(pEx->szExchangeCode, 9)));
      code.Trim();
      // A blank setting matches no exchange, not even one with a blank code, so nothing is
      // requested then.
      if (strExchange.IsEmpty() || code.CompareNoCase(strExchange) != 0) continue;
      CString name(pEx->szExchangeName, static_cast<int>(strnlen(pEx->szExchangeName, 30)));
      name.Trim();
      m_strListTitle = name;
      // Exactly nine bytes padded with spaces and no terminator; it must not be used as a string.
      char input[9];
      CopyField(input, 9, pEx->szExchangeCode, 9, ' ');
      // Not counted as outstanding: its reply registers what it lists.
      SendDataRequest(ticker::kTrExchangeQuotes, input);
      break;
    }
  }
  // The setting is in seconds and the timer in milliseconds, so 3 becomes 3000. A single symbol
  // has nothing to rotate to.
  if (m_nMode != 0) SetScrollTimer(1, m_nPeriod * 1000);
  else SetScrollTimer(0, 0);
}

// Looks the symbol up by exchange and code, then by code alone. If both fail, rec is left
// untouched and the caller recognises this by its missing m_pCode.
void CInterestBarParent::ParseQuoteRecord(const char* pRow, CStockData& rec) {
  char exchange[10], code[32];
  std::memcpy(exchange, pRow, 9);
  exchange[9] = '\0';
  std::memcpy(code, pRow + 9, 31);
  code[31] = '\0';
  CString strExchange = TrimRight(exchange, 9);
  CString strCode = TrimRight(code, 31);
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(strCode, strExchange);
  if (pCode == nullptr) pCode = CCodeTableMan::GetCodeRecord(static_cast<LPCSTR>(strCode));
  if (pCode == nullptr) return;
  rec.ReadReplyRow(pRow);
  rec.m_cKind = pCode->cInstKind;
  // The table holds the number of decimals as a digit character: '2' becomes 2, and anything but a
  // digit becomes 0.
  rec.m_nDecimals = (pCode->cTickDecimals >= '0' && pCode->cTickDecimals <= '9') ? pCode->cTickDecimals - '0' : 0;
  rec.m_nDate = m_nToday;
  rec.m_pCode = pCode;
  rec.m_strName = TrimRight(pCode->szName, sizeof pCode->szName);
  rec.m_strName.TrimLeft();
  rec.m_strDisplayName = GetSymbolTitle(pCode);
}

// Only the exchange answer is handled here; other replies go to the base class. This reply brings
// the symbols as well as their quotes, so it first replaces the registration and the list rows.
int CInterestBarParent::OnDataReply(const BYTE* pReply, long nBodyLen) {
  DATA_RCVHEADER head;
  std::memcpy(&head, pReply, sizeof head);
  if (head.nTrCode != ticker::kTrExchangeQuotes) return CCurrentPriceBarParent::OnDataReply(pReply, nBodyLen);
  UnregisterRealtime();
  if (m_pList != nullptr) m_pList->ClearRows();
  m_nOutstanding = 0;
  const char* pBody = reinterpret_cast<const char*>(pReply + sizeof head);
  const int rows = ticker::ReplyRowCount(pBody, nBodyLen, ticker::kQuote1111RowSize);
  for (int i = 0; i < rows; ++i) {
    const char* pRow = pBody + ticker::kReplyCountSize + static_cast<size_t>(i) * ticker::kQuote1111RowSize;
    char exchange[10], code[32];
    std::memcpy(exchange, pRow, 9);
    exchange[9] = '\0';
    std::memcpy(code, pRow + 9, 31);
    code[31] = '\0';
    CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(TrimRight(code, 31), TrimRight(exchange, 9));
    // Of all rows in the reply, only known symbols of kind '4' are shown.
    if (pCode == nullptr || pCode->cInstKind != '4') continue;
    CStockData rec;
    ParseQuoteRecord(pRow, rec);
    m_article.AddOrUpdate(rec);
    if (m_pList != nullptr) m_pList->AddRow(rec);
    m_arRequested.Add(pCode);
    if (CODE_TABLE* pAgain = CCodeTableMan::GetCodeRecord(static_cast<LPCSTR>(rec.GetCode()))) m_arRegistered.Add(pAgain);
  }
  if (m_arRequested.GetSize() > 0) m_strTitle = GetSymbolTitle(static_cast<const CODE_TABLE*>(m_arRequested[0]));
  FinishReply();
  return 1;
}

// Opens the configured screen for the symbol on display. Does nothing without a current quote or
// with -1, the default when no screen is set.
void CInterestBarParent::OnBarClick() {
  CStockData* pCurrent = m_article.GetCurrent();
  if (pCurrent == nullptr || m_nClickScreen == -1) return;
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(static_cast<LPCSTR>(pCurrent->GetCode()));
  if (pCode == nullptr) return;
  TIV_DRAG_RECORD link;
  std::memset(&link, 0, sizeof link);
  link.nContents = 1;
  std::memset(link.szExchange, ' ', sizeof link.szExchange);
  CopyField(link.szCode, 31, pCurrent->m_szCode, 31, ' ');
  link.nValue50 = 50;
  std::memset(link.szSpaces, ' ', sizeof link.szSpaces);
  std::memset(link.szZeros, '0', sizeof link.szZeros);
  link.pCodeTable = pCode;
  // Starts as null and is passed to ::operator delete after the call, so anything the receiver
  // puts here must come from the matching operator new. Deleting null has no effect.
  link.pOwned = nullptr;
  SCREEN_LINK_DETAIL detail{ticker::kLinkTypeSymbol, &link};
  OPEN_SCREEN_INFO open{static_cast<UINT>(m_nClickScreen), &detail, nullptr};
  MAINFRAME_REQUEST request{1038, GetSafeHwnd(), &open};
  // The request and everything it points to are local variables, so it has to be sent
  // synchronously; a posted message would arrive after they are gone.
  if (CWnd* pMain = MainWindow(); pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
    pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  ::operator delete(link.pOwned);
}

// Looks for the latest change to the group on display. Single-symbol mode has no group and returns
// at once.
LRESULT CInterestBarParent::OnBroadcast2524(WPARAM wParam, LPARAM) {
  if (m_nMode == 0) return 1;
  auto* pChanges = reinterpret_cast<CPtrArray*>(wParam);
  if (pChanges == nullptr) return 0;
  // Describes the entries that arrive through untyped pointers, so its layout must stay in step
  // with the sender's.
  struct Change {
    int nKind;
    char szGroup[260];
  };
  // Goes from the last entry back to the first and stops at the first match, so older changes to
  // the same group are ignored. A null entry or a blank name ends the search.
  for (INT_PTR i = pChanges->GetSize() - 1; i >= 0; --i) {
    auto* p = static_cast<const Change*>(pChanges->GetAt(i));
    if (p == nullptr) break;
    CString name(p->szGroup, static_cast<int>(strnlen(p->szGroup, sizeof p->szGroup)));
    name.TrimRight();
    if (name.IsEmpty()) break;
    if (name.CompareNoCase(m_strGroup) != 0) continue;
    // Only kind 1 reloads the group; a match of another kind ends the loop without any change.
    if (p->nKind == 1) {
      if (m_pList != nullptr) m_pList->ClearRows();
      UnregisterRealtime();
      LoadGroup();
      RequestData();
    }
    break;
  }
  return 0;
}
