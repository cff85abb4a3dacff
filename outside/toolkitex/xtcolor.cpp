// The colour selector, its popup form and the colour picker.
#include "toolkitex/xtcolor.h"

#include "platform/afxcdlg.h"
#include "platform/afxdlg.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// ---- Palettes ------------------------------------------------------------------------------

namespace {

// Builds a grid of colour cells, lets mouse or keyboard pick one, and reports the result to
// listener windows by message. The selector lays out its cells before its window exists, and
// painting, hit testing and tooltips then read that one cell list. Clicks and keys end in
// FinishSelection and ApplyChoice, which work out the colour and the notification. The popup form
// adds mouse capture, placement and one-time closing, and the picker button opens such a popup and
// takes over the colour it sends back. Colours chosen in the colour dialog are kept in a static
// array shared by all selectors.
struct PaletteEntry {
  COLORREF clr;
  const char* name;
};

// Table order is screen order: entry i becomes the cell with index i + 1, because index 0 belongs
// to the button above the grid. "Gray", entry 1, is therefore cell 2. Reordering the table changes
// the indices that the cells get.
const PaletteEntry kSmallPalette[16] = {
    {RGB(0, 0, 0), "Black"},       {RGB(128, 128, 128), "Gray"},  {RGB(128, 0, 0), "Maroon"},
    {RGB(128, 128, 0), "Olive"},   {RGB(0, 128, 0), "Green"},     {RGB(0, 128, 128), "Teal"},
    {RGB(0, 0, 128), "Navy"},      {RGB(128, 0, 128), "Purple"},  {RGB(255, 255, 255), "White"},
    {RGB(192, 192, 192), "Silver"}, {RGB(255, 0, 0), "Red"},       {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Lime"},      {RGB(0, 255, 255), "Aqua"},    {RGB(0, 0, 255), "Blue"},
    {RGB(255, 0, 255), "Fuchsia"},
};

// Several colours also occur in the small palette under other names. GetCellTipText searches this
// table first, so RGB(0, 255, 0) is reported as "Bright Green" and not as "Lime", whichever
// palette is on show.
const PaletteEntry kLargePalette[40] = {
    {RGB(0, 0, 0), "Black"},          {RGB(153, 51, 0), "Brown"},          {RGB(51, 51, 0), "Olive Green"},
    {RGB(0, 51, 0), "Dark Green"},    {RGB(0, 51, 102), "Dark Teal"},      {RGB(0, 0, 128), "Dark Blue"},
    {RGB(51, 51, 153), "Indigo"},     {RGB(51, 51, 51), "Gray-80%"},       {RGB(128, 0, 0), "Dark Red"},
    {RGB(255, 102, 0), "Orange"},     {RGB(128, 128, 0), "Dark Yellow"},   {RGB(0, 128, 0), "Green"},
    {RGB(0, 128, 128), "Teal"},       {RGB(0, 0, 255), "Blue"},            {RGB(102, 102, 153), "Blue-Gray"},
    {RGB(128, 128, 128), "Gray-50%"}, {RGB(255, 0, 0), "Red"},             {RGB(255, 153, 0), "Light Orange"},
    {RGB(153, 204, 0), "Lime"},       {RGB(51, 153, 102), "Sea Green"},    {RGB(51, 204, 204), "Aqua"},
    {RGB(51, 102, 255), "Light Blue"}, {RGB(128, 0, 128), "Violet"},       {RGB(153, 153, 153), "Gray-40%"},
    {RGB(255, 0, 255), "Pink"},       {RGB(255, 204, 0), "Gold"},          {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright Green"}, {RGB(0, 255, 255), "Turquoise"},     {RGB(0, 204, 255), "Sky Blue"},
    {RGB(153, 51, 102), "Plum"},      {RGB(192, 192, 192), "Gray-25%"},    {RGB(255, 153, 204), "Rose"},
    {RGB(255, 204, 153), "Tan"},      {RGB(255, 255, 153), "Light Yellow"}, {RGB(204, 255, 204), "Light Green"},
    {RGB(204, 255, 255), "Light Turquoise"}, {RGB(153, 204, 255), "Pale Blue"}, {RGB(204, 153, 255), "Lavender"},
    {RGB(255, 255, 255), "White"},
};

// A cell counts as a text button when CPS_XT_COLORCELL is absent from its style. Cell 0 carries
// the whole popup style as its own, so that flag must not be part of the dwPopup passed in, or the
// top button would be drawn as a swatch.
BOOL IsButtonCell(const XT_COLOR_CELL* cell) {
  return (cell->dwStyle & (CPS_XT_COLORCELL)) == 0;
}

}  // namespace

// ---- Selector ----------------------------------------------------------------------------------

CUIntArray CXTColorSelectorCtrl::m_arUserDefColors;

IMPLEMENT_DYNAMIC(CXTColorSelectorCtrl, CWnd)

BEGIN_MESSAGE_MAP(CXTColorSelectorCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTColorSelectorCtrl::CXTColorSelectorCtrl()
    : m_pParentWnd(nullptr),
      m_dwPopup(0),
      m_clrColor(CLR_DEFAULT),
      m_clrDefault(CLR_DEFAULT),
      m_lCallerParam(0),
      m_cxCell(18),
      m_cyCell(18),
      m_nCols(8),
      m_nRows(0),
      m_nMoreColorsIndex(-1),
      m_nCurSel(-1),
      m_nHotCell(-1),
      m_bShowTopMargin(TRUE),
      m_bDisplayShadow(TRUE),
      m_bColorDlg(FALSE),
      m_bFinished(FALSE) {}

CXTColorSelectorCtrl::~CXTColorSelectorCtrl() { RemoveAllCells(); }

// Empties the array for every selector in the process. Cells already built keep their own copy of
// the colour, so a selector that is open shows no change until its cells are built again.
void CXTColorSelectorCtrl::ResetUserColors() { m_arUserDefColors.RemoveAll(); }

// The array holds untyped pointers that this object owns, so each one is cast back before delete.
// Any XT_COLOR_CELL pointer obtained earlier is invalid after this call, and that includes results
// of HitTest and GetCellFromIndex.
void CXTColorSelectorCtrl::RemoveAllCells() {
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) delete static_cast<XT_COLOR_CELL*>(m_arCells[i]);
  m_arCells.RemoveAll();
}

// A null handle or one already in the list is ignored, so a window added twice still gets one
// notification per choice, and one RemoveListener call is enough to take it out.
void CXTColorSelectorCtrl::AddListener(HWND hwndListener) {
  if (!hwndListener) return;
  for (INT_PTR i = 0; i < m_arListeners.GetSize(); ++i)
    if (m_arListeners[i] == hwndListener) return;
  m_arListeners.Add(hwndListener);
}

void CXTColorSelectorCtrl::RemoveListener(HWND hwndListener) {
  for (INT_PTR i = 0; i < m_arListeners.GetSize(); ++i)
    if (m_arListeners[i] == hwndListener) {
      // Returning right after the removal is enough because AddListener lets no duplicates in, and
      // it also keeps the loop from going on over an array whose elements have shifted.
      m_arListeners.RemoveAt(i);
      return;
    }
}

// Creates the cell on the heap and hands it to m_arCells, which owns it until RemoveAllCells. The
// returned pointer is for marking the cell and must not be deleted by the caller. A null text
// becomes empty, and a long one is cut to fit szText with its terminator.
XT_COLOR_CELL* CXTColorSelectorCtrl::AddCell(const CRect& rect, int nIndex, DWORD dwStyle, COLORREF clr, UINT nTipID,
                                             LPCSTR lpszText) {
  auto* cell = new XT_COLOR_CELL{};
  cell->rect = rect;
  cell->toolTipID = nTipID;
  cell->nIndex = nIndex;
  cell->bSelected = 0;
  cell->dwStyle = dwStyle;
  lstrcpynA(cell->szText, lpszText ? lpszText : "", sizeof cell->szText);
  cell->clr = clr;
  m_arCells.Add(cell);
  return cell;
}

// Lays out the cells from top to bottom and numbers them without gaps: 0 for the top button, then
// the palette, then the user's colours, then the button for more colours. Needs m_dwPopup,
// m_clrColor and m_clrDefault to be set first, since they decide which cells exist and which one
// starts as current.
void CXTColorSelectorCtrl::BuildStandardCells(int nTop) {
  RemoveAllCells();
  const BOOL large = (m_dwPopup & CPS_XT_EXTENDED) != 0;
  const PaletteEntry* palette = large ? kLargePalette : kSmallPalette;
  // These counts must agree with the array sizes of the two palettes. They should also be
  // multiples of m_nCols, because the division below rounds down: with 8 columns, 40 gives 5 rows
  // and 16 gives 2, and a partial row would be overlapped by what follows.
  const int count = large ? 40 : 16;
  const int left = 4;
  const int width = m_nCols * m_cxCell;
  m_nRows = count / m_nCols;

  // The top button: automatic (the default colour) or no fill.
  CRect top(left, nTop, left + width, nTop + 23);
  BOOL noFill = (m_dwPopup & CPS_XT_NOFILL) != 0;
  XT_COLOR_CELL* first = AddCell(top, 0, m_dwPopup, noFill ? CLR_NONE : m_clrDefault, 0, noFill ? "No Fill" : "Automatic");
  m_nCurSel = -1;
  // For the no-fill button the match is against CLR_NONE, otherwise against the default colour. A
  // match here takes m_nCurSel, which keeps the palette loop from marking a second cell.
  if (noFill ? m_clrColor == CLR_NONE : m_clrColor == m_clrDefault) {
    first->bSelected = 1;
    m_nCurSel = 0;
  }

  int y = top.bottom + 4;
  for (int i = 0; i < count; ++i) {
    int row = i / m_nCols, col = i % m_nCols;
    CRect r(left + col * m_cxCell, y + row * m_cyCell, left + (col + 1) * m_cxCell, y + (row + 1) * m_cyCell);
    XT_COLOR_CELL* cell = AddCell(r, i + 1, CPS_XT_COLORCELL, palette[i].clr, 0, "");
    // The test of m_nCurSel lets the top button win. With black as both the current and the
    // default colour, the top button is marked and the black swatch is left plain.
    if (palette[i].clr == m_clrColor && m_nCurSel < 0) {
      cell->bSelected = 1;
      m_nCurSel = cell->nIndex;
    }
  }
  y += m_nRows * m_cyCell;
  int next = count + 1;
  if (m_dwPopup & CPS_XT_MORECOLORS) {
    // At most one row of user colours is shown, so the row stays within the width of the palette
    // above it. With no stored colours neither the row nor its gap takes up space.
    int custom = static_cast<int>(std::min<INT_PTR>(m_arUserDefColors.GetSize(), m_nCols));
    if (custom > 0) {
      y += 4;
      for (int i = 0; i < custom; ++i) {
        CRect r(left + i * m_cxCell, y, left + (i + 1) * m_cxCell, y + m_cyCell);
        XT_COLOR_CELL* cell = AddCell(r, next++, CPS_XT_COLORCELL, m_arUserDefColors[i], 0, "");
        if (cell->clr == m_clrColor) cell->bSelected = 1;
      }
      y += m_cyCell;
    }
    CRect more(left, y + 4, left + width, y + 4 + 22);
    XT_COLOR_CELL* cell = AddCell(more, next, CPS_XT_MORECELL, m_clrColor, 0, "More Colors...");
    m_nMoreColorsIndex = next;
    if (m_nCurSel < 0 && m_clrColor != CLR_NONE && m_clrColor != CLR_DEFAULT) {
      cell->bSelected = 1;
      m_nCurSel = next;
    }
  } else {
    // No cell has index -1, so ApplyChoice cannot mistake another cell for the colour dialog
    // button when that button is not there.
    m_nMoreColorsIndex = -1;
  }
}

// The cells are built before the window is created, so the tooltip loop below has rectangles to
// register. The parent becomes a listener here, which requires that its own window already exists;
// otherwise its handle is null and AddListener ignores it.
BOOL CXTColorSelectorCtrl::Create(const CRect& rect, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                                  COLORREF clrDefault, UINT nID) {
  m_pParentWnd = pParentWnd;
  m_dwPopup = dwPopup;
  m_clrColor = clrColor;
  m_clrDefault = clrDefault;
  if (pParentWnd) AddListener(pParentWnd->GetSafeHwnd());
  BuildStandardCells(m_bShowTopMargin ? 4 : 1);
  LPCSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                   ::GetSysColorBrush(COLOR_BTNFACE));
  if (!CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParentWnd, nID)) return FALSE;
  if (m_tooltip.Create(this)) {
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
      auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
      // Tool ids are the cell index plus one, because a tool with a rectangle needs a nonzero id
      // and the top button has index 0. OnNotify subtracts the one again: id 1 leads back to cell
      // 0.
      m_tooltip.AddTool(this, LPSTR_TEXTCALLBACK, &cell->rect, static_cast<UINT_PTR>(cell->nIndex) + 1);
    }
    m_tooltip.Activate(TRUE);
  }
  SetFont(&CXTAuxData::GetData().font, FALSE);
  return TRUE;
}

// Marks the cells again for a new colour without notifying anyone. The first matching cell becomes
// current, and if none matches m_nCurSel stays at -1. It may be called before the window exists,
// in which case only the state changes.
void CXTColorSelectorCtrl::SetColor(COLORREF clr) {
  m_clrColor = clr;
  m_nCurSel = -1;
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
    auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
    BOOL match = cell->nIndex == 0 ? ((cell->dwStyle & CPS_XT_NOFILL) ? clr == CLR_NONE : clr == m_clrDefault)
                                   : ((cell->dwStyle & CPS_XT_COLORCELL) && cell->clr == clr);
    cell->bSelected = match ? 1 : 0;
    if (match && m_nCurSel < 0) m_nCurSel = cell->nIndex;
  }
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

XT_COLOR_CELL* CXTColorSelectorCtrl::GetCellFromIndex(int nIndex) {
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
    auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
    if (cell->nIndex == nIndex) return cell;
  }
  return nullptr;
}

XT_COLOR_CELL* CXTColorSelectorCtrl::HitTest(CPoint point) {
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
    auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
    if (cell->rect.PtInRect(point)) return cell;
  }
  return nullptr;
}

// Moves the current cell, the one shown as highlighted, and leaves the bSelected marks alone. An
// index without a cell sets m_nCurSel to -1. Only the old and the new cell are invalidated, so
// moving the mouse across the grid does not repaint all of it.
void CXTColorSelectorCtrl::SetCurSel(int nIndex) {
  if (nIndex == m_nCurSel) return;
  XT_COLOR_CELL* old = GetCellFromIndex(m_nCurSel);
  XT_COLOR_CELL* cell = GetCellFromIndex(nIndex);
  m_nCurSel = cell ? nIndex : -1;
  if (!::IsWindow(m_hWnd)) return;
  if (old) InvalidateRect(&old->rect, FALSE);
  if (cell) InvalidateRect(&cell->rect, FALSE);
}

// Makes one cell the marked one by clearing the mark on all others first. A null cell clears the
// marks but leaves m_nCurSel as it was.
void CXTColorSelectorCtrl::SelectColorCell(XT_COLOR_CELL* pCell) {
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) static_cast<XT_COLOR_CELL*>(m_arCells[i])->bSelected = 0;
  if (pCell) {
    pCell->bSelected = 1;
    SetCurSel(pCell->nIndex);
  }
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

// Finds the target of an arrow key from the cell rectangles instead of from row and column
// arithmetic, because the buttons span the full width. If there is no current cell, any arrow goes
// to the first cell; if there is no neighbour, the index comes back unchanged.
int CXTColorSelectorCtrl::NextIndex(int nIndex, int dx, int dy) {
  XT_COLOR_CELL* cur = GetCellFromIndex(nIndex);
  if (!cur) return m_arCells.GetSize() ? static_cast<XT_COLOR_CELL*>(m_arCells[0])->nIndex : -1;
  if (dx != 0) {
    // The cell beside it in the same row, or the neighbour in index order at a row's end.
    int best = -1, bestDist = INT_MAX;
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
      auto* c = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
      if (c->rect.top != cur->rect.top || c == cur) continue;
      // Multiplying by dx makes distances positive in the direction of travel. Going right from
      // cell 1, cell 2 is 18 away and cell 3 is 36, so cell 2 wins; cells on the other side come
      // out negative and are skipped.
      int d = (c->rect.left - cur->rect.left) * dx;
      if (d > 0 && d < bestDist) {
        bestDist = d;
        best = c->nIndex;
      }
    }
    if (best >= 0) return best;
    // From cell 8, the end of the first row of eight, no cell lies further right, so index 9 at
    // the start of the next row is taken. Going left from cell 0 asks for index -1, finds nothing
    // and stays.
    XT_COLOR_CELL* n = GetCellFromIndex(nIndex + dx);
    return n ? n->nIndex : nIndex;
  }
  // The nearest cell of the next row up or down.
  int best = nIndex, bestRow = INT_MAX, bestCol = INT_MAX;
  CPoint c0 = cur->rect.CenterPoint();
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
    auto* c = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
    int row = (c->rect.top - cur->rect.top) * dy;
    if (row <= 0) continue;
    int col = std::abs(c->rect.CenterPoint().x - c0.x);
    // The closer row wins first, and the horizontal distance between centres decides within it.
    // Going down from the top button, centred at x = 76, cells 4 and 5 are both 9 away (67 and
    // 85); the strict comparison keeps the earlier one, cell 4.
    if (row < bestRow || (row == bestRow && col < bestCol)) {
      bestRow = row;
      bestCol = col;
      best = c->nIndex;
    }
  }
  return best;
}

void CXTColorSelectorCtrl::DrawColorCell(CDC* pDC, XT_COLOR_CELL* cell) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CRect r = cell->rect;
  BOOL current = cell->nIndex == m_nCurSel;
  // The mark for the chosen colour takes precedence over the highlight of the current cell, so a
  // cell that is both is drawn with the pushed colour.
  if (cell->bSelected) {
    pDC->FillSolidRect(r, aux.clrXPHighlightPushed);
    pDC->Draw3dRect(r, aux.clrHighlight, aux.clrHighlight);
  } else if (current) {
    pDC->FillSolidRect(r, aux.clrXPHighlight);
    pDC->Draw3dRect(r, aux.clrHighlight, aux.clrHighlight);
  } else {
    pDC->FillSolidRect(r, aux.clr3DFace);
  }
  if (!IsButtonCell(cell)) {
    CRect sw = r;
    sw.DeflateRect(3, 3);
    pDC->FillSolidRect(sw, cell->clr);
    pDC->Draw3dRect(sw, aux.clr3DShadow, aux.clr3DShadow);
    return;
  }
  CRect text = r;
  // The top button gets a small swatch only when its default is a real colour; CLR_DEFAULT and
  // CLR_NONE have nothing to show. At the button height of 23 the swatch is a square of 13, and
  // the text is then centred in the space to its right.
  if (cell->nIndex == 0 && (cell->dwStyle & CPS_XT_NOFILL) == 0 && cell->clr != CLR_DEFAULT && cell->clr != CLR_NONE) {
    CRect sw(r.left + 4, r.top + 5, r.left + 4 + (r.Height() - 10), r.bottom - 5);
    pDC->FillSolidRect(sw, cell->clr);
    pDC->Draw3dRect(sw, aux.clr3DShadow, aux.clr3DShadow);
    text.left = sw.right;
  }
  if (!current && !cell->bSelected) pDC->Draw3dRect(r, aux.clr3DShadow, aux.clr3DShadow);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(aux.clrBtnText);
  pDC->DrawText(cell->szText, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CXTColorSelectorCtrl::DrawColorSelector(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, CXTAuxData::GetData().clr3DFace);
  // The font belongs to the shared data, so the previous font is selected back once all cells are
  // drawn; the device context must not end while still holding it.
  CFont* old = pDC->SelectObject(&CXTAuxData::GetData().font);
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) DrawColorCell(pDC, static_cast<XT_COLOR_CELL*>(m_arCells[i]));
  pDC->SelectObject(old);
}

void CXTColorSelectorCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CXTMemDC mem(&dc, rc);
  DrawColorSelector(&mem);
}

// Reports the background as handled, because DrawColorSelector fills the whole client area itself.
// Erasing first would only make the window flicker.
BOOL CXTColorSelectorCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// Without these codes a surrounding dialog would take the arrows, Enter and Escape for its own
// navigation, and OnKeyDown would not see them.
UINT CXTColorSelectorCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

BOOL CXTColorSelectorCtrl::PreTranslateMessage(MSG* pMsg) {
  if (::IsWindow(m_tooltip.GetSafeHwnd()) && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
    m_tooltip.RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

// Tries the sources in order: the string resource, the cell's own text without '&', the palette
// names and finally the numbers. A user colour such as RGB(1, 2, 3), which is in neither palette,
// gives "RGB(1, 2, 3)".
CString CXTColorSelectorCtrl::GetCellTipText(XT_COLOR_CELL* cell) {
  CString text;
  if (!cell) return text;
  if (cell->toolTipID && text.LoadString(cell->toolTipID)) return text;
  if (cell->szText[0]) {
    text = cell->szText;
    text.Remove('&');
    return text;
  }
  for (const auto& e : kLargePalette)
    if (e.clr == cell->clr) return e.name;
  for (const auto& e : kSmallPalette)
    if (e.clr == cell->clr) return e.name;
  text.Format("RGB(%u, %u, %u)", GetRValue(cell->clr), GetGValue(cell->clr), GetBValue(cell->clr));
  return text;
}

BOOL CXTColorSelectorCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_GETDISPINFO && hdr->hwndFrom == m_tooltip.GetSafeHwnd()) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    CString text = GetCellTipText(GetCellFromIndex(static_cast<int>(hdr->idFrom) - 1));
    // The text is copied into the buffer inside the notification structure, because the local
    // CString is gone by the time the tooltip reads it. Longer text is cut to the size of that
    // buffer.
    lstrcpynA(info->szText, text, sizeof info->szText);
    info->lpszText = info->szText;
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CXTColorSelectorCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  XT_COLOR_CELL* cell = HitTest(point);
  int index = cell ? cell->nIndex : -1;
  // Reacts only when the pointer enters another cell. Small movements within one cell therefore do
  // not undo a move made with the arrow keys, and leaving the cells keeps the last current cell
  // for the keyboard.
  if (index != m_nHotCell) {
    m_nHotCell = index;
    if (cell) SetCurSel(index);
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CXTColorSelectorCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  // A press outside a popup closes it without a choice.
  if (IsPopup() && !rc.PtInRect(point)) {
    FinishSelection(-1);
    return;
  }
  // An embedded selector needs the focus to receive keys. A popup is given it by the picker that
  // opens it.
  if (!IsPopup()) SetFocus();
  CWnd::OnLButtonDown(nFlags, point);
}

void CXTColorSelectorCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  XT_COLOR_CELL* cell = HitTest(point);
  if (cell) {
    FinishSelection(cell->nIndex);
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CXTColorSelectorCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  switch (nChar) {
    case VK_LEFT: SetCurSel(NextIndex(m_nCurSel, -1, 0)); return;
    case VK_RIGHT: SetCurSel(NextIndex(m_nCurSel, 1, 0)); return;
    case VK_UP: SetCurSel(NextIndex(m_nCurSel, 0, -1)); return;
    case VK_DOWN: SetCurSel(NextIndex(m_nCurSel, 0, 1)); return;
    case VK_RETURN:
    case VK_SPACE:
      // The check matters because -1 passed to FinishSelection means cancel, so Enter with no
      // current cell would otherwise close a popup.
      if (m_nCurSel >= 0) FinishSelection(m_nCurSel);
      return;
    case VK_ESCAPE:
      FinishSelection(-1);
      return;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTColorSelectorCtrl::OnDestroy() {
  if (GetCapture() == this) ReleaseCapture();
  CWnd::OnDestroy();
}

BOOL CXTColorSelectorCtrl::ChooseMoreColor(COLORREF& clr) {
  CColorDialog dlg(clr, CC_FULLOPEN, this);
  if (dlg.DoModal() != IDOK) return FALSE;
  clr = dlg.GetColor();
  return TRUE;
}

void CXTColorSelectorCtrl::NotifyListeners(const CArray<HWND, HWND>& listeners, UINT msg, WPARAM wParam,
                                           LPARAM lParam) {
  for (INT_PTR i = 0; i < listeners.GetSize(); ++i)
    if (::IsWindow(listeners[i])) ::SendMessage(listeners[i], msg, wParam, lParam);
}

// Turns a cell index into one notification. An index of -1, a dismissed colour dialog or an index
// without a cell leaves msg at CPN_XT_SELENDCANCEL. With bClose the window is closed; otherwise
// the selector stays and takes on the new colour.
void CXTColorSelectorCtrl::ApplyChoice(int nIndex, BOOL bClose) {
  CArray<HWND, HWND> listeners;
  // The listeners and the caller's parameter are copied before anything else runs, so the final
  // notification does not depend on members that may change, or go away with the window, while
  // messages are being handled.
  listeners.Copy(m_arListeners);
  LPARAM caller = m_lCallerParam;
  UINT msg = CPN_XT_SELENDCANCEL;
  COLORREF chosen = m_clrColor;
  BOOL choice = FALSE;
  if (nIndex >= 0 && nIndex == m_nMoreColorsIndex && (m_dwPopup & CPS_XT_MORECOLORS)) {
    // CLR_NONE and CLR_DEFAULT are markers and not colours the dialog could show, so it starts
    // from black in those cases.
    COLORREF clr = m_clrColor == CLR_NONE || m_clrColor == CLR_DEFAULT ? RGB(0, 0, 0) : m_clrColor;
    m_bColorDlg = TRUE;
    BOOL ok = ChooseMoreColor(clr);
    m_bColorDlg = FALSE;
    if (ok) {
      // Drops the oldest colour once a full row is stored. With 8 columns, the ninth colour pushes
      // out the first, which matches the single row that BuildStandardCells shows.
      if (m_arUserDefColors.GetSize() >= m_nCols) m_arUserDefColors.RemoveAt(0);
      m_arUserDefColors.Add(clr);
      chosen = clr;
      choice = TRUE;
    }
  } else if (nIndex == 0) {
    if (m_dwPopup & CPS_XT_NOFILL) {
      msg = CPN_XT_SELNOFILL;
      chosen = CLR_NONE;
    } else {
      chosen = m_clrDefault;
      choice = TRUE;
    }
  } else if (nIndex > 0) {
    if (XT_COLOR_CELL* cell = GetCellFromIndex(nIndex)) {
      chosen = cell->clr;
      choice = TRUE;
    }
  }
  // The message tells whether the colour differs from the one the selector had: picking red when
  // red was current sends CPN_XT_SELCHANGE, and picking blue sends CPN_XT_SELENDOK. This must come
  // before SetColor below, which overwrites m_clrColor.
  if (choice) msg = chosen == m_clrColor ? CPN_XT_SELCHANGE : CPN_XT_SELENDOK;
  WPARAM wParam = msg == CPN_XT_SELNOFILL ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(chosen);
  if (bClose) {
    // The close is posted and not sent, so the window is not destroyed in the middle of this
    // method and the listeners are told first.
    PostMessage(WM_CLOSE);
  } else if (msg != CPN_XT_SELENDCANCEL) {
    SetColor(msg == CPN_XT_SELNOFILL ? CLR_NONE : chosen);
  }
  NotifyListeners(listeners, msg, wParam, caller);
}

// Common end for clicks, keys and lost focus, with -1 for cancel. A popup answers once:
// m_bFinished is set before the capture is released and the dialog opens, so focus and capture
// messages caused by those steps do not start a second, cancelling round. An embedded selector can
// be used again and again.
void CXTColorSelectorCtrl::FinishSelection(int nCurSel) {
  if (IsPopup()) {
    if (m_bFinished) return;
    m_bFinished = TRUE;
  }
  if (GetCapture() == this) ReleaseCapture();
  ApplyChoice(nCurSel, IsPopup());
}

// ---- Popup ----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTColorPopup, CXTColorSelectorCtrl)

BEGIN_MESSAGE_MAP(CXTColorPopup, CXTColorSelectorCtrl)
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_KILLFOCUS()
  ON_WM_CAPTURECHANGED()
  ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

CXTColorPopup::CXTColorPopup(BOOL bAutoDelete, LPARAM callerParam) : m_bAutoDelete(bAutoDelete), m_pShadow(nullptr) {
  m_lCallerParam = callerParam;
}

CXTColorPopup::~CXTColorPopup() { delete m_pShadow; }

// Sets the state, builds the cells, sizes the window around them, places it, takes the capture and
// then shows it. The cells must come first because the window height is derived from their
// rectangles.
BOOL CXTColorPopup::CreatePopup(const CRect& rcPicker, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                                COLORREF clrDefault) {
  m_pParentWnd = pParentWnd;
  if (pParentWnd) AddListener(pParentWnd->GetSafeHwnd());
  m_dwPopup = dwPopup;
  m_clrColor = clrColor;
  m_clrDefault = clrDefault;
  BuildStandardCells(m_bShowTopMargin ? 11 : 1);

  // The window around the cells, below the picker (above it when there is no room).
  const CXTAuxData& aux = CXTAuxData::GetData();
  CRect client(0, 0, m_nCols * m_cxCell + 8, 0);
  // The lowest cell decides the height. With the 40 colours, the margin of 11 and no user colours,
  // the button for more colours ends at 154, so the client area is 159 high; a row of user colours
  // adds 22.
  for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i)
    client.bottom = std::max(client.bottom, static_cast<XT_COLOR_CELL*>(m_arCells[i])->rect.bottom + 5);
  DWORD style = WS_POPUP | (aux.bFlatFrame ? WS_BORDER : WS_DLGFRAME);
  CRect wnd = client;
  ::AdjustWindowRectEx(&wnd, style, FALSE, 0);
  CRect rect(rcPicker.left, rcPicker.bottom, rcPicker.left + wnd.Width(), rcPicker.bottom + wnd.Height());
  MONITORINFO mi{sizeof mi};
  if (::GetMonitorInfo(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &mi)) {
    CRect work = mi.rcWork;
    // A popup that would pass the bottom of the work area is moved so that its lower edge meets
    // the picker's upper edge. The left edge is corrected last, so it stays visible even if the
    // popup is wider than the work area.
    if (rect.bottom > work.bottom) rect.OffsetRect(0, rcPicker.top - rect.bottom);
    if (rect.right > work.right) rect.OffsetRect(work.right - rect.right, 0);
    if (rect.left < work.left) rect.OffsetRect(work.left - rect.left, 0);
  }
  LPCSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, nullptr,
                                   ::GetSysColorBrush(COLOR_BTNFACE));
  if (!CreateEx(0, cls, "", style, rect, pParentWnd, 0)) return FALSE;
  // With the capture the popup also receives presses outside its own area, which is how
  // OnLButtonDown can close it.
  SetCapture();
  if (m_tooltip.Create(this)) {
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
      auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
      m_tooltip.AddTool(this, LPSTR_TEXTCALLBACK, &cell->rect, static_cast<UINT_PTR>(cell->nIndex) + 1);
    }
    m_tooltip.Activate(TRUE);
  }
  AttachShadow();
  if (pParentWnd) pParentWnd->SendMessage(CPN_XT_DROPDOWN, m_clrColor, m_lCallerParam);
  // Shows the window without activating it. Giving it the focus is left to the code that opened
  // it, as ShowPopupWindow does.
  ShowWindow(SW_SHOWNOACTIVATE);
  SetFont(&CXTAuxData::GetData().font, TRUE);
  return TRUE;
}

// Does nothing unless shadows are wanted by this popup and by the shared settings, and the window
// exists. The shadow object is created once and kept until the destructor, while its window is
// taken down in OnDestroy.
void CXTColorPopup::AttachShadow() {
  if (!m_bDisplayShadow || !CXTAuxData::GetData().bMenuShadows || !::IsWindow(m_hWnd)) return;
  if (!m_pShadow) m_pShadow = new CXTWndShadow;
  m_pShadow->Create(m_hWnd, 4);
}

void CXTColorPopup::OnClose() { DestroyWindow(); }

void CXTColorPopup::OnDestroy() {
  if (m_pShadow) m_pShadow->Destroy();
  if (::IsWindow(m_tooltip.GetSafeHwnd())) m_tooltip.DestroyWindow();
  CXTColorSelectorCtrl::OnDestroy();
}

void CXTColorPopup::OnKillFocus(CWnd* pNewWnd) {
  CXTColorSelectorCtrl::OnKillFocus(pNewWnd);
  // Losing the focus cancels the popup, with three exceptions: the colour dialog is open, an
  // answer has already been given, or the focus went to the popup's own tooltip.
  if (!m_bColorDlg && !m_bFinished && pNewWnd != &m_tooltip) FinishSelection(-1);
}

void CXTColorPopup::OnCaptureChanged(CWnd* pWnd) {
  CXTColorSelectorCtrl::OnCaptureChanged(pWnd);
  // A null pWnd means the capture was released and not taken by another window. That happens in
  // normal use, so it does not cancel.
  if (!m_bColorDlg && !m_bFinished && pWnd != this && pWnd != nullptr) FinishSelection(-1);
}

void CXTColorPopup::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CXTColorSelectorCtrl::OnActivateApp(bActive, dwThreadID);
  if (!bActive && !m_bColorDlg && !m_bFinished) FinishSelection(-1);
}

void CXTColorPopup::PostNcDestroy() {
  CXTColorSelectorCtrl::PostNcDestroy();
  // Runs last, after the window is gone, since no member may be touched once the object has
  // deleted itself. With bAutoDelete FALSE the creator keeps ownership.
  if (m_bAutoDelete) delete this;
}

// ---- Picker ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTColorPicker, CButton)

BEGIN_MESSAGE_MAP(CXTColorPicker, CButton)
  ON_MESSAGE(WM_XT_SHOWPOPUP, &CXTColorPicker::OnShowPopup)
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CXTColorPicker::CXTColorPicker()
    : m_bPopupActive(FALSE),
      m_dwPopup(CPS_XT_EXTENDED | CPS_XT_MORECOLORS),
      m_clrColor(RGB(0, 0, 0)),
      m_clrDefault(RGB(0, 0, 0)),
      m_bShowText(FALSE),
      m_bColorText(FALSE) {}

CXTColorPicker::~CXTColorPicker() = default;

void CXTColorPicker::SetColor(COLORREF clr, BOOL bRedraw) {
  m_clrColor = clr;
  if (bRedraw && ::IsWindow(m_hWnd)) Invalidate(FALSE);
}
COLORREF CXTColorPicker::GetColor() const { return m_clrColor; }
void CXTColorPicker::ShowText(BOOL bShow) {
  m_bShowText = bShow;
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}
BOOL CXTColorPicker::IsTextShown() const { return m_bShowText; }
void CXTColorPicker::ShowTextInColor(BOOL bShow) {
  m_bColorText = bShow;
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}
BOOL CXTColorPicker::IsTextInColor() const { return m_bColorText; }
void CXTColorPicker::SetDefaultColor(COLORREF clr) { m_clrDefault = clr; }
COLORREF CXTColorPicker::GetDefaultColor() const { return m_clrDefault; }
void CXTColorPicker::ModifyCPStyle(DWORD dwRemove, DWORD dwAdd) { m_dwPopup = (m_dwPopup & ~dwRemove) | dwAdd; }

// Weighs red, green and blue by their share in perceived brightness, on a scale of 0 to 255. Pure
// red gives 76 and gets white, yellow gives 225 and gets black. Without a real colour the window
// background is used instead.
COLORREF CXTColorPicker::GetContrastColor() const {
  COLORREF c = m_clrColor == CLR_NONE || m_clrColor == CLR_DEFAULT ? CXTAuxData::GetData().clrWindow : m_clrColor;
  int luma = (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
  return luma >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

void CXTColorPicker::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // Windows asks a button to draw itself through DrawItem only if it has the owner-draw type, so
  // the type is forced here, whatever the dialog template says.
  if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

UINT CXTColorPicker::OnGetDlgCode() { return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_WANTARROWS; }

BOOL CXTColorPicker::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The reflected click opens the popup, unless a derived picker handles it itself
  // (its map's reflected entry answers first).
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && !m_bPopupActive) {
    if (CButton::OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
    // Set before the popup exists, so a second click in the meantime does not open another one,
    // and the button already looks pressed. The popup itself is opened by a posted message, after
    // the handling of this click has ended.
    m_bPopupActive = TRUE;
    Invalidate(FALSE);
    if (GetFocus() != this) SetFocus();
    PostMessage(WM_XT_SHOWPOPUP);
    return FALSE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CXTColorPicker::OnShowPopup(WPARAM, LPARAM) {
  ShowPopupWindow();
  return 0;
}

void CXTColorPicker::ShowPopupWindow() {
  CRect rect;
  GetWindowRect(&rect);
  auto* popup = new CXTColorPopup(TRUE, 0);
  if (!popup->CreatePopup(rect, this, m_dwPopup, m_clrColor, m_clrDefault)) {
    delete popup;
    m_bPopupActive = FALSE;
    Invalidate(FALSE);
    return;
  }
  popup->SetFocus();
}

LRESULT CXTColorPicker::OnPopupNotify(UINT message, WPARAM wParam, LPARAM) {
  // Brings both message ranges down to the same offsets, so one switch serves both:
  // CPN_XT_SELCHANGE + 3 and CPN_XTP_SELCHANGE + 3 each give 3. An offset not listed below changes
  // nothing in the picker and is just passed on.
  UINT code = message >= CPN_XT_SELCHANGE && message <= CPN_XT_SELNOFILL ? message - CPN_XT_SELCHANGE
                                                                          : message - CPN_XTP_SELCHANGE;
  switch (code) {
    case 0:  // the same colour
    case 3:  // another colour
      m_bPopupActive = FALSE;
      SetColor(static_cast<COLORREF>(wParam));
      break;
    case 5:  // no fill
      m_bPopupActive = FALSE;
      SetColor(CLR_NONE);
      break;
    case 2:  // closed
    case 4:  // cancelled
      m_bPopupActive = FALSE;
      Invalidate(FALSE);
      break;
    default:
      break;
  }
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  // Sent after the picker has updated itself, so an owner that calls GetColor in its handler gets
  // the new colour. The control id replaces the original lParam, which lets an owner tell several
  // pickers apart.
  if (owner && ::IsWindow(owner->GetSafeHwnd())) owner->SendMessage(message, wParam, GetDlgCtrlID());
  return 0;
}

LRESULT CXTColorPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message >= CPN_XT_SELCHANGE && message <= CPN_XT_SELNOFILL) ||
      (message >= CPN_XTP_SELCHANGE && message <= CPN_XTP_SELNOFILL)) {
    // A derived picker's own handler of the notification answers first.
    const AFX_MSGMAP_ENTRY* entry = CCmdTarget::FindMessageEntry(GetMessageMap(), message);
    if (entry == nullptr) return OnPopupNotify(message, wParam, lParam);
  }
  return CButton::WindowProc(message, wParam, lParam);
}

void CXTColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  int saved = pDC->SaveDC();
  CRect rc = lpDIS->rcItem;
  UINT state = lpDIS->itemState;
  // The button keeps its pressed look for as long as its popup is open, although the mouse button
  // has long been released.
  if (m_bPopupActive) state |= ODS_SELECTED | ODS_FOCUS;
  BOOL pressed = (state & ODS_SELECTED) != 0;
  BOOL disabled = (state & ODS_DISABLED) != 0;

  pDC->FillSolidRect(rc, aux.clr3DFace);
  if (pressed)
    pDC->Draw3dRect(rc, aux.clr3DShadow, aux.clr3DHilight);
  else
    pDC->Draw3dRect(rc, aux.clr3DHilight, aux.clr3DDkShadow);
  CRect inner = rc;
  inner.DeflateRect(1, 1);
  if (!pressed) pDC->Draw3dRect(inner, aux.clr3DFace, aux.clr3DShadow);

  // The arrow part at the right, behind a separator line.
  CRect arrow(rc.right - aux.cxDropArrow - 2, rc.top + 2, rc.right - 2, rc.bottom - 2);
  if (pressed) arrow.OffsetRect(1, 1);
  pDC->FillSolidRect(arrow.left - 2, rc.top + 4, 1, rc.Height() - 8, aux.clr3DShadow);
  pDC->FillSolidRect(arrow.left - 1, rc.top + 4, 1, rc.Height() - 8, aux.clr3DHilight);
  COLORREF arrowClr = disabled ? aux.clrGrayText : aux.clrBtnText;
  int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2 - 1;
  // Draws the arrow as three centred lines of 5, 3 and 1 pixels, each one a pixel further right
  // and down.
  for (int i = 0; i < 3; ++i) pDC->FillSolidRect(cx - 2 + i, cy + i, 5 - 2 * i, 1, arrowClr);

  CRect swatch(rc.left + 4, rc.top + 4, arrow.left - 4, rc.bottom - 4);
  if (pressed) swatch.OffsetRect(1, 1);
  COLORREF fill = disabled ? aux.clrDisabledFill : m_clrColor;
  // When the text is drawn in the chosen colour, the swatch takes the contrast colour, since text
  // on a swatch of its own colour could not be read. Otherwise the roles are the other way round.
  if (m_bShowText && m_bColorText && !disabled) fill = GetContrastColor();
  // No real colour to show: a window-coloured field with a diagonal line stands for it.
  if (fill == CLR_NONE || fill == CLR_DEFAULT) {
    pDC->FillSolidRect(swatch, aux.clrWindow);
    CPen pen(PS_SOLID, 1, aux.clr3DShadow);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(swatch.left, swatch.bottom - 1);
    pDC->LineTo(swatch.right, swatch.top - 1);
    pDC->SelectObject(old);
  } else {
    pDC->FillSolidRect(swatch, fill);
  }
  COLORREF frame = disabled ? aux.clrDisabledOutline : RGB(0, 0, 0);
  pDC->Draw3dRect(swatch, frame, frame);

  CString text;
  GetWindowText(text);
  if (m_bShowText && !text.IsEmpty()) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(disabled ? aux.clrDisabledOutline : m_bColorText ? m_clrColor : GetContrastColor());
    CFont* font = GetFont();
    pDC->SelectObject(font ? font : &CXTAuxData::GetData().font);
    pDC->DrawText(text, &swatch, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if ((state & ODS_FOCUS) && !m_bPopupActive) {
    CRect focus = swatch;
    focus.InflateRect(2, 2);
    pDC->DrawFocusRect(&focus);
  }
  pDC->RestoreDC(saved);
}

void AFXAPI DDX_XTColorPicker(CDataExchange* pDX, int nIDC, COLORREF& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  // Finds the picker only if a CXTColorPicker is already attached to the control, for instance by
  // an earlier DDX_Control. Otherwise nothing is transferred and value keeps its content.
  auto* picker = dynamic_cast<CXTColorPicker*>(CWnd::FromHandlePermanent(control));
  if (picker == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    value = picker->GetColor();
  else
    picker->SetColor(value);
}
