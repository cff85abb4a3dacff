// The colour picker of the older control library and its popup: two fixed palettes, the
// custom-colour row kept in ".\UserColor.dat" and the more-colours dialog.
#include <algorithm>
#include <string>

#include "platform/afxcdlg.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "widgetlegacy/colors.h"

namespace widgetlegacy {

namespace {

// Pairs a colour with the string id of its tip. CTivColorPopup::OnCreate makes a cell of each
// entry of the chosen palette, and FinishSelection later reports the colour of the chosen cell to
// the listeners.
struct PaletteEntry {
  COLORREF clr;
  UINT tip;
};

// The order is the layout, filled row by row, and entry i becomes cell i + 1. The length 16 is
// repeated in CreatePopup and OnCreate and has to be changed there too.
const PaletteEntry kSmall[16] = {
    {RGB(0, 0, 0), 60258},       {RGB(128, 128, 128), 60270}, {RGB(128, 0, 0), 60284},   {RGB(128, 128, 0), 60286},
    {RGB(0, 128, 0), 60275},     {RGB(0, 128, 128), 60299},   {RGB(0, 0, 128), 60285},   {RGB(128, 0, 128), 60292},
    {RGB(255, 255, 255), 60302}, {RGB(192, 192, 192), 60296}, {RGB(255, 0, 0), 60293},   {RGB(255, 255, 0), 60303},
    {RGB(0, 255, 0), 60283},     {RGB(0, 255, 255), 60257},   {RGB(0, 0, 255), 60259},   {RGB(255, 0, 255), 60268},
};

// Used in place of kSmall when CPS_XT_EXTENDED is set; its length 40 is likewise repeated in
// CreatePopup and OnCreate.
const PaletteEntry kLarge[40] = {
    {RGB(0, 0, 0), 60258},       {RGB(153, 51, 0), 60262},    {RGB(51, 51, 0), 60287},     {RGB(0, 51, 0), 60264},
    {RGB(0, 51, 102), 60266},    {RGB(0, 0, 128), 60263},     {RGB(51, 51, 153), 60276},   {RGB(51, 51, 51), 60274},
    {RGB(128, 0, 0), 60265},     {RGB(255, 102, 0), 60288},   {RGB(128, 128, 0), 60267},   {RGB(0, 128, 0), 60275},
    {RGB(0, 128, 128), 60299},   {RGB(0, 0, 255), 60259},     {RGB(102, 102, 153), 60260}, {RGB(128, 128, 128), 60273},
    {RGB(255, 0, 0), 60293},     {RGB(255, 153, 0), 60282},   {RGB(153, 204, 0), 60283},   {RGB(51, 153, 102), 60295},
    {RGB(51, 204, 204), 60257},  {RGB(51, 102, 255), 60278},  {RGB(128, 0, 128), 60301},   {RGB(153, 153, 153), 60272},
    {RGB(255, 0, 255), 60290},   {RGB(255, 204, 0), 60269},   {RGB(255, 255, 0), 60303},   {RGB(0, 255, 0), 60261},
    {RGB(0, 255, 255), 60300},   {RGB(0, 204, 255), 60297},   {RGB(153, 51, 102), 60291},  {RGB(192, 192, 192), 60271},
    {RGB(255, 153, 204), 60294}, {RGB(255, 204, 153), 60298}, {RGB(255, 255, 153), 60281}, {RGB(204, 255, 204), 60279},
    {RGB(204, 255, 255), 60280}, {RGB(153, 204, 255), 60289}, {RGB(204, 153, 255), 60277}, {RGB(255, 255, 255), 60302},
};

// Allocates a cell that starts unselected; the caller puts it into m_arCells.
XT_COLOR_CELL* NewCell(const CRect& rect, int nIndex, DWORD dwStyle, COLORREF clr, UINT nTip, LPCSTR lpszText) {
  auto* cell = new XT_COLOR_CELL{};
  cell->rect = rect;
  cell->toolTipID = nTip;
  cell->nIndex = nIndex;
  cell->bSelected = 0;
  cell->dwStyle = dwStyle;
  // Cuts the text to the size of szText and always ends it with a zero; a null text becomes empty.
  lstrcpynA(cell->szText, lpszText ? lpszText : "", sizeof cell->szText);
  cell->clr = clr;
  return cell;
}

// The rectangle drawn and filled in one system colour.
void FillInSysColor(CDC* pDC, const CRect& rect, int nIndex) {
  CPen pen(PS_SOLID, 1, ::GetSysColor(nIndex));
  CBrush brush(::GetSysColor(nIndex));
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Rectangle(&rect);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

}  // namespace

// ---- Picker -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTivColorPicker, CXTColorPicker)

BEGIN_MESSAGE_MAP(CTivColorPicker, CXTColorPicker)
  ON_MESSAGE(WM_XT_SHOWPOPUP, &CTivColorPicker::OnShowPopup)
END_MESSAGE_MAP()

CTivColorPicker::CTivColorPicker() = default;
CTivColorPicker::~CTivColorPicker() = default;

void CTivColorPicker::RedrawNow() {
  if (::IsWindow(m_hWnd)) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Takes a colour value, not an index. Setting the current colour again does nothing and so causes
// no repaint.
void CTivColorPicker::SetCurSel(int nColor) {
  if (static_cast<COLORREF>(nColor) == GetColor()) return;
  m_clrColor = static_cast<COLORREF>(nColor);
  RedrawNow();
}

void CTivColorPicker::RegisterDefaultItem(DWORD dwColor) {
  m_clrDefault = dwColor;
  RedrawNow();
}

LRESULT CTivColorPicker::OnShowPopup(WPARAM, LPARAM) {
  OpenColorPopup(TRUE);
  return 0;
}

void CTivColorPicker::OpenColorPopup(BOOL bShadow) {
  CRect rect;
  GetWindowRect(&rect);
  // No pointer is kept: the popup is created with automatic deletion and frees itself in
  // PostNcDestroy.
  auto* popup = new CTivColorPopup(TRUE, 0);
  if (!bShadow) popup->DisplayShadow(FALSE);
  if (!popup->CreatePopup(rect, this, m_dwPopup, GetColor(), GetDefaultColor())) {
    if (!::IsWindow(popup->GetSafeHwnd())) delete popup;
    // Without this reset CTivColorPickerEx::OnClicked would ignore every later click, because it
    // returns while the flag is set.
    m_bPopupActive = FALSE;
    Invalidate(FALSE);
    return;
  }
  // CreatePopup shows the window without activating it, so the focus is given to it here.
  popup->SetFocus();
}

void CTivColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  // Paired with RestoreDC at the end, which also puts back the font that is selected for the text
  // and not restored by hand.
  const int saved = pDC->SaveDC();
  UINT state = lpDIS->itemState;
  // While the popup is open the picker is drawn pressed and focused, although the focus has moved
  // to the popup.
  if (m_bPopupActive) state |= ODS_SELECTED | ODS_FOCUS;
  const BOOL selected = (state & ODS_SELECTED) != 0;
  const BOOL focused = (state & ODS_FOCUS) != 0;
  const BOOL disabled = (state & ODS_DISABLED) != 0;
  const CRect item(lpDIS->rcItem);
  // Divides the item into a colour part and an arrow part. If cxDropArrow were 16 and the item 60
  // wide, the frame would span 0 to 44, the arrow 44 to 60 and the swatch 3 to 40.
  const int split = item.Width() - aux.cxDropArrow;

  CRect frame(item);
  frame.right = split;
  FillInSysColor(pDC, frame, COLOR_WINDOW);

  CRect arrow(item);
  arrow.left = split;
  if (selected) arrow.OffsetRect(1, 1);
  pDC->DrawFrameControl(&arrow, DFC_SCROLL, DFCS_SCROLLDOWN | (disabled ? DFCS_INACTIVE : 0));

  if (focused) {
    FillInSysColor(pDC, frame, COLOR_HIGHLIGHT);
    pDC->DrawFocusRect(&frame);
  }

  CRect swatch(item);
  if (selected || GetCheck()) swatch.OffsetRect(1, 1);
  swatch.DeflateRect(3, 3);
  // Measured from the arrow, which may already have been shifted, so the gap of 4 stays the same
  // when pressed.
  swatch.right = arrow.left - 4;
  COLORREF fill = disabled ? aux.clrDisabledFill : GetColor();
  // When the text is drawn in the chosen colour, the swatch takes the contrast colour instead, so
  // that the text does not vanish into it.
  if (IsTextShown() && IsTextInColor()) fill = GetContrastColor();
  {
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, disabled ? aux.clrDisabledOutline : RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&swatch);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  }

  CString text;
  GetWindowText(text);
  if (IsTextShown() && !text.IsEmpty()) {
    COLORREF clr = disabled ? aux.clrDisabledOutline : IsTextInColor() ? GetColor() : GetContrastColor();
    pDC->SetTextColor(clr);
    pDC->SetBkMode(TRANSPARENT);
    if (CFont* font = GetFont()) pDC->SelectObject(font);
    pDC->DrawText(text, &swatch, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  pDC->RestoreDC(saved);
}

// ---- Popup --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTivColorPopup, CXTColorPopup)

BEGIN_MESSAGE_MAP(CTivColorPopup, CXTColorPopup)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CTivColorPopup::CTivColorPopup(BOOL bAutoDelete, long) : CXTColorPopup(FALSE, 0), m_bOwnsUserColors(FALSE) {
  // The base class is constructed with FALSE, so the requested value is stored here; PostNcDestroy
  // acts on it.
  m_bAutoDelete = bAutoDelete;
}

CTivColorPopup::~CTivColorPopup() = default;

// Appends the stored colours to m_arUserDefColors, so the caller has to empty the list first.
// FALSE means only that the file could not be opened; an empty, short or damaged one gives TRUE
// with the colours that could be read. A negative nLimit sets no limit.
BOOL CTivColorPopup::ReadUserColors(LPCSTR lpszPath, int nLimit) {
  CFile file;
  if (!file.Open(lpszPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) return FALSE;
  try {
    LONG count = 0;
    if (file.Read(&count, sizeof count) != sizeof count) {
      file.Close();
      return TRUE;
    }
    // The file may claim more colours than it holds, or more than one row shows:
    // only the colours present are taken, and of those the newest nLimit.
    ULONGLONG length = file.GetLength();
    ULONGLONG present = length > sizeof count ? (length - sizeof count) / sizeof(DWORD) : 0;
    ULONGLONG n = count > 0 ? std::min<ULONGLONG>(static_cast<ULONGLONG>(count), present) : 0;
    // With 10 colours in a 44-byte file and a limit of 8, n is 10 and first is 2, so reading
    // starts at byte 4 + 2 * 4 = 12 and takes the last eight.
    ULONGLONG first = nLimit >= 0 && n > static_cast<ULONGLONG>(nLimit) ? n - static_cast<ULONGLONG>(nLimit) : 0;
    file.Seek(static_cast<LONGLONG>(sizeof count + first * sizeof(DWORD)), CFile::begin);
    for (ULONGLONG i = first; i < n; ++i) {
      DWORD clr = 0;
      if (file.Read(&clr, sizeof clr) != sizeof clr) break;
      // The high byte is cleared so that a stored value can equal a plain RGB colour in the
      // comparisons of OnCreate.
      m_arUserDefColors.Add(clr & 0x00FFFFFF);
    }
  } catch (CException* e) {
    // Colours added before the read error are kept.
    e->Delete();
  }
  file.Close();
  return TRUE;
}

// Builds the layout that ReadUserColors expects, a LONG count followed by one DWORD per colour, so
// two colours make 12 bytes. Everything is gathered first and written in a single call.
BOOL CTivColorPopup::WriteUserColors(LPCSTR lpszPath) {
  const LONG count = static_cast<LONG>(m_arUserDefColors.GetSize());
  std::string bytes(reinterpret_cast<const char*>(&count), sizeof count);
  for (LONG i = 0; i < count; ++i) {
    const DWORD clr = m_arUserDefColors[i];
    bytes.append(reinterpret_cast<const char*>(&clr), sizeof clr);
  }
  return platform::WriteFileAtomically(platform::ResolvePath(lpszPath), bytes) ? TRUE : FALSE;
}

BOOL CTivColorPopup::CreatePopup(const CRect& rcPicker, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                                 COLORREF clrDefault) {
  // These fields must be set before CreateEx, because OnCreate runs inside that call and builds
  // the cells from them.
  m_pParentWnd = pParentWnd;
  if (pParentWnd) AddListener(pParentWnd->GetSafeHwnd());
  m_dwPopup = dwPopup;
  m_clrColor = clrColor;
  m_clrDefault = clrDefault;

  int height = m_bShowTopMargin ? 130 : 120;
  int cells = 16;
  if (dwPopup & CPS_XT_EXTENDED) {
    height += 34;
    cells = 40;
  }
  m_nRows = cells / m_nCols;
  // Cell 0 is the top cell and the palette takes 1 to cells; custom colours follow, and the
  // more-colours cell comes last. With 16 palette cells and 3 custom colours, the custom ones are
  // 17 to 19 and this index ends up as 20.
  m_nMoreColorsIndex = cells + 1;
  LPCSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, nullptr,
                                   ::GetSysColorBrush(COLOR_BTNFACE), nullptr);
  if (!(dwPopup & CPS_XT_MORECOLORS)) {
    height -= 28;
  } else {
    // This popup owns the shared list from here until it is destroyed.
    ResetUserColors();
    // Tells PostNcDestroy that this popup has to write the list back and empty it.
    m_bOwnsUserColors = TRUE;
    // The limit of m_nCols keeps the custom colours to one row.
    ReadUserColors(TIVCOLOR_USERCOLOR_FILE, m_nCols);
    if (m_arUserDefColors.GetSize() > 0) {
      height += m_cyCell + 8;
      m_nMoreColorsIndex += static_cast<int>(m_arUserDefColors.GetSize());
    }
  }
  // The popup hangs from the lower left corner of the picker and has a fixed width of 158.
  CRect rect(rcPicker.left, rcPicker.bottom, rcPicker.left + 158, rcPicker.bottom + height);
  if (!CreateEx(0, cls, "", WS_POPUP | WS_DLGFRAME, rect, pParentWnd, 0)) return FALSE;
  ShowWindow(SW_SHOWNOACTIVATE);
  SetFont(&CXTAuxData::GetData().font, TRUE);
  return TRUE;
}

int CTivColorPopup::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTColorPopup::OnCreate(lpCreateStruct) == -1) return -1;
  const CXTAuxData& aux = CXTAuxData::GetData();
  if (aux.bFlatFrame) {
    ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
  }
  if (aux.bMenuShadows && m_bDisplayShadow) AttachShadow();
  // With the capture the popup also receives clicks outside its own area; FinishSelection releases
  // it.
  SetCapture();
  if (m_tooltip.Create(this)) m_tooltip.Activate(TRUE);

  const BOOL noFill = (m_dwPopup & CPS_XT_NOFILL) != 0;
  const BOOL large = (m_dwPopup & CPS_XT_EXTENDED) != 0;
  // The rest of the layout is measured from this cell, so the edge offset applied to it below
  // carries over to the rows under it.
  CRect top(4, m_bShowTopMargin ? 11 : 1, lpCreateStruct->cx - 10, 0);
  top.bottom = top.top + 23;
  if (aux.bFlatFrame) top.OffsetRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
  XT_COLOR_CELL* topCell = NewCell(top, 0, m_dwPopup, m_clrDefault, noFill ? 60307 : 60256,
                                   LoadKitString(noFill ? 60306 : 60255));
  m_arCells.Add(topCell);
  BOOL anySelected = FALSE;
  // A no-fill cell is never preselected, so the search goes on in the palette.
  if (!noFill && m_clrColor == m_clrDefault) {
    topCell->bSelected = 1;
    m_nCurSel = 0;
    anySelected = TRUE;
  }

  const PaletteEntry* palette = large ? kLarge : kSmall;
  const int count = large ? 40 : 16;
  const int paletteTop = top.top + (large ? 27 : 46);
  for (int i = 0; i < count; ++i) {
    // Column and row come from remainder and quotient: with eight columns, entry 10 lands in
    // column 2 of row 1.
    CRect rc(top.left + (i % m_nCols) * m_cxCell, paletteTop + (i / m_nCols) * m_cyCell, 0, 0);
    rc.right = rc.left + m_cxCell;
    rc.bottom = rc.top + m_cyCell;
    XT_COLOR_CELL* cell = NewCell(rc, i + 1, CPS_XT_COLORCELL, palette[i].clr, palette[i].tip, "");
    m_arCells.Add(cell);
    // The first match wins, so a palette cell is not marked when the default cell already is.
    if (!anySelected && cell->clr == m_clrColor) {
      cell->bSelected = 1;
      m_nCurSel = cell->nIndex;
      anySelected = TRUE;
    }
  }

  const BOOL custom = (m_dwPopup & CPS_XT_MORECOLORS) && m_arUserDefColors.GetSize() > 0;
  if (custom) {
    const int rowTop = paletteTop + (count / m_nCols) * m_cyCell + 4;
    for (INT_PTR j = 0; j < m_arUserDefColors.GetSize(); ++j) {
      CRect rc(top.left + static_cast<int>(j) * m_cxCell, rowTop, 0, 0);
      rc.right = rc.left + m_cxCell;
      rc.bottom = rc.top + m_cyCell;
      XT_COLOR_CELL* cell =
          NewCell(rc, count + 1 + static_cast<int>(j), CPS_XT_COLORCELL, m_arUserDefColors[j], 60308, "");
      if (cell->clr == m_clrColor) cell->bSelected = 1;
      m_arCells.Add(cell);
    }
  }

  if (m_dwPopup & CPS_XT_MORECOLORS) {
    CRect rc(top.left - 2, paletteTop + (large ? 94 : 44) + (custom ? m_cyCell + 4 : 0), top.right + 2, 0);
    rc.bottom = rc.top + (large ? 23 : 22);
    XT_COLOR_CELL* cell = NewCell(rc, m_nMoreColorsIndex, CPS_XT_MORECELL, m_clrColor, 60305, LoadKitString(60304));
    m_arCells.Add(cell);
    // A colour that matched neither the default cell nor the palette is shown as chosen on the
    // more-colours cell, except for CLR_NONE, which is no colour.
    if (m_clrColor != CLR_NONE && !anySelected) {
      cell->bSelected = 1;
      m_nCurSel = cell->nIndex;
    }
  }

  if (::IsWindow(m_tooltip.GetSafeHwnd())) {
    for (INT_PTR i = 0; i < m_arCells.GetSize(); ++i) {
      auto* cell = static_cast<XT_COLOR_CELL*>(m_arCells[i]);
      // Tool ids are the cell index plus 1, because the top cell has index 0 and a tool with a
      // rectangle needs a non-zero id. The text is requested when the tip is about to show.
      m_tooltip.AddTool(this, LPSTR_TEXTCALLBACK, &cell->rect, static_cast<UINT_PTR>(cell->nIndex) + 1);
    }
  }
  // This is sent from within CreateEx, so the parent hears of the popup before it becomes visible.
  if (m_pParentWnd) m_pParentWnd->SendMessage(WM_TIVCOLOR_DROPDOWN, m_clrColor, m_lCallerParam);
  return 0;
}

// The kit's string comes first; a cell without a tip id, or whose string is empty, falls back to
// the base class.
CString CTivColorPopup::GetCellTipText(XT_COLOR_CELL* pCell) {
  if (pCell && pCell->toolTipID) {
    CString text = LoadKitString(pCell->toolTipID);
    if (!text.IsEmpty()) return text;
  }
  return CXTColorPopup::GetCellTipText(pCell);
}

// Leaves clr untouched and returns FALSE when the dialog is cancelled.
BOOL CTivColorPopup::ChooseMoreColor(COLORREF& clr) {
  CColorDialog dlg(0, 0, this);
  if (dlg.DoModal() != IDOK) return FALSE;
  clr = dlg.GetColor();
  return TRUE;
}

// Turns the chosen index into one message for the listeners and closes the popup. A negative or
// unknown index, or a cancelled colour dialog, leaves the cancel message with the colour the popup
// was opened with.
void CTivColorPopup::FinishSelection(int nCurSel) {
  if (m_bFinished) return;
  // Set before the capture is released and the dialog opens, since both can lead to further
  // messages; a repeated call then returns at once.
  m_bFinished = TRUE;
  if (GetCapture() == this) ReleaseCapture();
  CArray<HWND, HWND> listeners;
  listeners.Copy(m_arListeners);

  UINT msg = WM_TIVCOLOR_SELENDCANCEL;
  WPARAM wParam = m_clrColor;
  auto choose = [&](COLORREF clr) {
    // Picking the colour that was already set gives SELCHANGE, and a different one gives SELENDOK:
    // if red was current, red sends the former and blue the latter.
    msg = clr == m_clrColor ? WM_TIVCOLOR_SELCHANGE : WM_TIVCOLOR_SELENDOK;
    wParam = clr;
  };
  if (nCurSel >= 0 && nCurSel == m_nMoreColorsIndex && (m_dwPopup & CPS_XT_MORECOLORS)) {
    COLORREF clr = 0;
    m_bColorDlg = TRUE;
    BOOL ok = ChooseMoreColor(clr);
    m_bColorDlg = FALSE;
    if (ok) {
      // When the row is full the oldest colour makes room, so the list never outgrows m_nCols
      // here. The file is written later, in PostNcDestroy.
      if (m_arUserDefColors.GetSize() >= m_nCols) m_arUserDefColors.RemoveAt(0);
      m_arUserDefColors.Add(clr);
      choose(clr);
    }
  } else if (nCurSel == 0) {
    if (m_dwPopup & CPS_XT_NOFILL) {
      msg = WM_TIVCOLOR_SELNOFILL;
      wParam = static_cast<WPARAM>(-1);
    } else {
      choose(m_clrDefault);
    }
  } else if (nCurSel > 0) {
    if (XT_COLOR_CELL* cell = GetCellFromIndex(nCurSel)) choose(cell->clr);
  }
  // Posted rather than sent: closing leads to PostNcDestroy, which may delete this object, while
  // the next line still uses it.
  PostMessage(WM_CLOSE);
  NotifyListeners(listeners, msg, wParam, m_lCallerParam);
}

void CTivColorPopup::PostNcDestroy() {
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the toolkit's clean-up must not delete the object under us
  CXTColorPopup::PostNcDestroy();
  // Only the popup that filled the shared list writes it back: a popup without custom
  // colours would otherwise erase the stored ones.
  if (m_bOwnsUserColors) {
    WriteUserColors(TIVCOLOR_USERCOLOR_FILE);
    ResetUserColors();
    m_bOwnsUserColors = FALSE;
  }
  // Has to be the last statement, since no member may be touched after it.
  if (autoDelete) delete this;
}

// ---- Picker that opens the popup itself --------------------------------------------------------

BEGIN_MESSAGE_MAP(CTivColorPickerEx, CTivColorPicker)
  ON_CONTROL_REFLECT(BN_CLICKED, &CTivColorPickerEx::OnClicked)
  ON_MESSAGE(WM_XT_SHOWPOPUP, &CTivColorPickerEx::OnShowPopupEx)
END_MESSAGE_MAP()

CTivColorPickerEx::CTivColorPickerEx() = default;
CTivColorPickerEx::~CTivColorPickerEx() = default;

// Does nothing; here the popup is opened by OnClicked and the message it posts.
void CTivColorPickerEx::ShowPopupWindow() {}

void CTivColorPickerEx::OnClicked() {
  if (m_bPopupActive) return;
  // Set before the message is posted, so a second click that arrives before the popup opens does
  // not open another one.
  m_bPopupActive = TRUE;
  if (GetFocus() != this) SetFocus();
  // Posting lets the click finish before the popup appears and takes the capture.
  PostMessage(WM_XT_SHOWPOPUP);
}

LRESULT CTivColorPickerEx::OnShowPopupEx(WPARAM, LPARAM) {
  // Opens the popup without a shadow, where the handler in CTivColorPicker asks for one.
  OpenColorPopup(FALSE);
  return 0;
}

}  // namespace widgetlegacy
