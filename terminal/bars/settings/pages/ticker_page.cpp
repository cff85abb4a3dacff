/*
 * Edits the ticker's lines and cells in two child windows that CSetupTicker keeps in step. The
 * upper window holds the lines with their cell buttons, the lower one the tab and the page of the
 * selected cell. A click on another cell reaches OnCellClicked, which stores the page for the old
 * cell and loads the new one; a tab change reaches OnKindChanged, which hands the kind to the
 * upper window. Line settings and kinds stay in m_lines until SaveLayout writes them. Cell codes
 * are line * 10 + position, while button arrays use line * kTickerCells + position.
 */
#include "bars/settings/pages/ticker_page.h"

#include "bars/settings/pages/page_background.h"
#include "bars/ticker/ticker_settings.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "basekit/skincolor.h"
#include "core/app/resource_texts.h"

namespace {

constexpr int kRowHeight = 24;
// One pixel more than the row height, which leaves a gap between lines.
constexpr int kRowStep = 25;
constexpr int kCellsLeft = 89;
constexpr int kCellsMargin = 140;  // check box, "+" and "-" and their gaps
constexpr int kSignWidth = 15;
// SaveLayout writes a kind outside 0 to this value as 0.
constexpr int kHighestKind = 4;

int RowTop(int nLine) { return 1 + kRowStep * nLine; }

}  // namespace

CString TickerKindName(int nKind) { return ConvertStringTable(basekit::ResourceString(kTickerKindNames), nKind); }

// ---------------------------------------------------------------------------------------
// CSetupTickerPushButton

void CSetupTickerPushButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rc(lpDIS->rcItem);
  const UINT state = lpDIS->itemState;
  // The colour column: 2 pressed, 3 disabled, 1 under the mouse, 0 otherwise. The order of the
  // tests matters: pressed wins over disabled, and both win over hover.
  const int s = (state & ODS_SELECTED) ? 2 : (state & ODS_DISABLED) ? 3 : m_bHover ? 1 : 0;
  const CONTROL_SKIN_COLOR* pSkin = CONTROL_SKIN_COLOR::GetInstance();
  // Properties of the public-button colours: frame, two light bevels, two dark bevels,
  // upper and lower fill.
  auto colour = [&](int nProperty) { return pSkin->GetPublicBtnColor(nProperty, s); };
  const int w = rc.Width(), h = rc.Height();
  // LayoutLine gives hidden cells an empty rectangle; below 4 pixels the inner widths such as w -
  // 4 would turn negative.
  if (w < 4 || h < 4) return;

  // The four corner pixels take the screen background and the frame lines stop short of them,
  // which makes the corners look rounded.
  pDC->FillSolidRect(rc.left, rc.top, 1, 1, TIV_AFX_DATA::GetData().clrScreenBack);
  pDC->FillSolidRect(rc.right - 1, rc.top, 1, 1, TIV_AFX_DATA::GetData().clrScreenBack);
  pDC->FillSolidRect(rc.left, rc.bottom - 1, 1, 1, TIV_AFX_DATA::GetData().clrScreenBack);
  pDC->FillSolidRect(rc.right - 1, rc.bottom - 1, 1, 1, TIV_AFX_DATA::GetData().clrScreenBack);
  pDC->FillSolidRect(rc.left + 1, rc.top, w - 2, 1, colour(0));
  pDC->FillSolidRect(rc.left + 1, rc.bottom - 1, w - 2, 1, colour(0));
  pDC->FillSolidRect(rc.left, rc.top + 1, 1, h - 2, colour(0));
  pDC->FillSolidRect(rc.right - 1, rc.top + 1, 1, h - 2, colour(0));

  // Splits the inside into an upper and a lower fill: with h = 24 the lower one starts 11 pixels
  // below the top.
  const int nMiddle = rc.top + 1 + (h - 3) / 2;
  // A latched button has one flat colour in both halves, so the selected cell stands out in every
  // state.
  const COLORREF clrUpper = m_bLatched ? RGB(0xDC, 0xDE, 0xEA) : colour(5);
  const COLORREF clrLower = m_bLatched ? RGB(0xDC, 0xDE, 0xEA) : colour(6);
  pDC->FillSolidRect(CRect(rc.left + 1, rc.top + 1, rc.right - 2, nMiddle), clrUpper);
  pDC->FillSolidRect(CRect(rc.left + 1, nMiddle, rc.right - 2, rc.bottom - 1), clrLower);

  // The bevels come after the fills because they are drawn over the fills' edges. The dark lines
  // follow the light ones and take the corners where the two meet.
  pDC->FillSolidRect(rc.left + 1, rc.top + 1, 1, h - 2, colour(1));
  pDC->FillSolidRect(rc.left + 1, rc.top + 1, w - 2, 1, colour(1));
  pDC->FillSolidRect(rc.left + 2, rc.top + 2, 1, h - 4, colour(2));
  pDC->FillSolidRect(rc.left + 2, rc.top + 2, w - 4, 1, colour(2));
  pDC->FillSolidRect(rc.left + 1, rc.bottom - 2, w - 2, 1, colour(3));
  pDC->FillSolidRect(rc.right - 2, rc.top + 1, 1, h - 2, colour(3));
  pDC->FillSolidRect(rc.left + 2, rc.bottom - 3, w - 4, 1, colour(4));
  pDC->FillSolidRect(rc.right - 3, rc.top + 2, 1, h - 4, colour(4));

  CString caption;
  GetWindowText(caption);
  if (caption.IsEmpty()) return;
  CRect rcText(rc);
  // The caption moves one pixel right and down while the button is pressed.
  if (s == 2) rcText.OffsetRect(1, 1);
  CFont* pOld = pDC->SelectObject(GetFont());
  pDC->SetBkMode(TRANSPARENT);
  if (s == 3) {
    pDC->DrawState(rcText.TopLeft(), rcText.Size(), caption, DSS_DISABLED | DST_PREFIXTEXT, TRUE, 0, (HBRUSH) nullptr);
  } else {
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(caption, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // The button's font must leave the DC again, since the DC belongs to the sender of the draw
  // request.
  pDC->SelectObject(pOld);
}

// ---------------------------------------------------------------------------------------
// CSetupTickerTopWnd

BEGIN_MESSAGE_MAP(CSetupTickerTopWnd, CWnd)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(kTickerFirstCell, kTickerFirstCell + 24, &CSetupTickerTopWnd::OnCellCommand)
  ON_COMMAND_RANGE(kTickerLineCheck, kTickerLineCheck + 2, &CSetupTickerTopWnd::OnLineCheck)
  ON_COMMAND_RANGE(kTickerPlus, kTickerPlus + 2, &CSetupTickerTopWnd::OnPlus)
  ON_COMMAND_RANGE(kTickerMinus, kTickerMinus + 2, &CSetupTickerTopWnd::OnMinus)
END_MESSAGE_MAP()

CSetupTickerTopWnd::CSetupTickerTopWnd() = default;
CSetupTickerTopWnd::~CSetupTickerTopWnd() = default;

BOOL CSetupTickerTopWnd::Create(CSetupTicker* pOwner, const RECT& rect, CWnd* pParent, UINT nID) {
  // OnCreate runs inside CWnd::Create, so the owner is set before that call.
  m_pOwner = pOwner;
  // A window class takes a system colour as its index plus one in place of a brush handle.
  const CString cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
  return CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

int CSetupTickerTopWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const int nWidth = lpCreateStruct->cx;
  // Buttons start at the width of a full line. At 640 pixels with five cells that is (640 - 140) /
  // 5 = 100; LayoutLine later widens them when fewer are shown.
  const int nCell = (nWidth - kCellsMargin) / kTickerCells;
  const CString lineNames = basekit::ResourceString(kTickerLineNames);
  CFont* pFont = &TIV_AFX_DATA::GetData().fontNormal;
  for (int l = 0; l < kTickerLines; ++l) {
    const int top = RowTop(l);
    // Room for the cells plus the check box, "+" and "-", so one loop can give the whole line its
    // font and z-order.
    CWnd* pControls[kTickerCells + 3];
    int n = 0;
    m_checks[l].Create(ConvertStringTable(lineNames, l), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                       CRect(2, top, 87, top + kRowHeight), this, kTickerLineCheck + l);
    pControls[n++] = &m_checks[l];
    for (int p = 0; p < kTickerCells; ++p) {
      const int left = kCellsLeft + p * nCell;
      m_cells[l * kTickerCells + p].Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW,
                                           CRect(left, top, left + nCell, top + kRowHeight), this,
                                           kTickerFirstCell + l * kTickerCells + p);
      pControls[n++] = &m_cells[l * kTickerCells + p];
    }
    // The signs are placed behind a full line and LayoutLine never moves them, so they stay put
    // when the number of cells changes.
    const int plus = kCellsLeft + kTickerCells * nCell + 6;
    m_plus[l].Create("+", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(plus, top, plus + kSignWidth, top + kRowHeight),
                     this, kTickerPlus + l);
    const int minus = plus + kSignWidth + 2;
    m_minus[l].Create("-", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                      CRect(minus, top, minus + kSignWidth, top + kRowHeight), this, kTickerMinus + l);
    pControls[n++] = &m_plus[l];
    pControls[n++] = &m_minus[l];
    for (int i = 0; i < n; ++i) {
      pControls[i]->SetFont(pFont);
      pControls[i]->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  // The buttons start unpushed; this flip marks the selected one. Later changes flip the old and
  // the new cell as a pair, which relies on this starting state.
  m_cells[m_nSelected].OnChangeClick();
  return 0;
}

// Fills m_lines from the factory copy for 1 and from the user copy otherwise. The window tests
// allow a load before the controls exist; the values are then only held in memory.
void CSetupTickerTopWnd::LoadLayout(int nCopy) {
  const CString path = ticker::SettingFilePath(ticker::kBaseFile, nCopy == 1 ? ticker::kCopyDefault : ticker::kCopyUser);
  for (int l = 0; l < kTickerLines; ++l) {
    LINE& line = m_lines[l];
    CProfile profile(path, ticker::LineSection(l));
    line.nOn = profile.GetProfileIntA("Line_Check", 1) == 1 ? 1 : 0;
    const int nShown = profile.GetProfileIntA("Line_ShowBtn", 4);
    // The layout divides the width by it.
    line.nShown = nShown < 1 ? 1 : nShown > kTickerCells ? kTickerCells : nShown;
    for (int p = 0; p < kTickerCells; ++p) {
      // The profile object is turned from the line's section to a cell's here, so the line's own
      // keys have to be read before this loop.
      profile.SetSectionName(ticker::CellSection(l * 10 + p));
      line.nKind[p] = profile.GetProfileIntA("TICKER_ShowGubun", 0);
      if (m_cells[l * kTickerCells + p].GetSafeHwnd() != nullptr)
        m_cells[l * kTickerCells + p].SetWindowText(TickerKindName(line.nKind[p]));
    }
    if (m_checks[l].GetSafeHwnd() != nullptr) m_checks[l].SetCheck(line.nOn ? BST_CHECKED : BST_UNCHECKED);
  }
  // -1 lays out every line, as each may have a new number of shown cells.
  LayoutLine(-1);
}

// Writes the hidden cells too, so "-" followed by "+" in a later session brings a cell back with
// its kind.
BOOL CSetupTickerTopWnd::SaveLayout(CString* pFailedFile) {
  CProfileWriter writer(ticker::SettingFilePath(ticker::kBaseFile, ticker::kCopyUser));
  for (int l = 0; l < kTickerLines; ++l) {
    LINE& line = m_lines[l];
    const CString section = ticker::LineSection(l);
    writer.WriteProfileInt(section, "Line_Check", line.nOn);
    writer.WriteProfileInt(section, "Line_ShowBtn", line.nShown);
    for (int p = 0; p < kTickerCells; ++p) {
      // The corrected kind also goes back into m_lines, so memory and file agree after a save.
      if (line.nKind[p] < 0 || line.nKind[p] > kHighestKind) line.nKind[p] = 0;
      writer.WriteProfileInt(ticker::CellSection(l * 10 + p), "TICKER_ShowGubun", line.nKind[p]);
    }
  }
  return writer.Save(pFailedFile);
}

int CSetupTickerTopWnd::GetKind(int nCell) const {
  const int l = nCell / 10, p = nCell % 10;
  // Cell codes have gaps between lines, so the line and the position are checked separately; a
  // code outside gives kind 0.
  if (l < 0 || l >= kTickerLines || p < 0 || p >= kTickerCells) return 0;
  return m_lines[l].nKind[p];
}

void CSetupTickerTopWnd::SetKind(int nCell, int nKind) {
  const int l = nCell / 10, p = nCell % 10;
  if (l < 0 || l >= kTickerLines || p < 0 || p >= kTickerCells) return;
  m_lines[l].nKind[p] = nKind;
  CSetupTickerPushButton& cell = m_cells[l * kTickerCells + p];
  if (cell.GetSafeHwnd() != nullptr) cell.SetWindowText(TickerKindName(nKind));
}

// Selects a cell from code, without a click, so both buttons are flipped here. With equal codes
// the two flips cancel out and the cell stays pushed.
void CSetupTickerTopWnd::MoveSelection(int nOldCell, int nNewCell) {
  const int nOld = TickerButtonIndex(nOldCell), nNew = TickerButtonIndex(nNewCell);
  if (nOld < 0 || nOld >= kTickerLines * kTickerCells || nNew < 0 || nNew >= kTickerLines * kTickerCells) return;
  m_cells[nOld].OnChangeClick();
  m_cells[nNew].OnChangeClick();
  m_nSelected = nNew;
}

void CSetupTickerTopWnd::LayoutLine(int nLine) {
  if (GetSafeHwnd() == nullptr) return;
  if (nLine < 0) {
    for (int l = 0; l < kTickerLines; ++l) LayoutLine(l);
    return;
  }
  if (nLine >= kTickerLines) return;
  CRect rcClient;
  GetClientRect(rcClient);
  const int nShown = m_lines[nLine].nShown;
  // Shown cells share the same total width. At 640 pixels, four cells get 500 / 4 = 125 each and
  // start at 89, 214, 339 and 464. The division needs nShown to be at least 1, which LoadLayout
  // and OnMinus ensure.
  const int nCell = (rcClient.Width() - kCellsMargin) / nShown;
  const int top = RowTop(nLine);
  for (int p = 0; p < kTickerCells; ++p) {
    CSetupTickerPushButton& cell = m_cells[nLine * kTickerCells + p];
    if (p < nShown)
      cell.MoveWindow(kCellsLeft + p * nCell, top, nCell, kRowHeight);
    else
      cell.MoveWindow(0, 0, 0, 0);
  }
}

void CSetupTickerTopWnd::OnCellCommand(UINT nID) {
  const int n = (int)nID - (int)kTickerFirstCell;
  if (n < 0 || n >= kTickerLines * kTickerCells) return;
  if (n == m_nSelected) {
    // Cancels the flip the click makes itself: the cell stays pushed.
    m_cells[n].OnChangeClick();
    return;
  }
  const int nCell = TickerCellCode(n);
  // The owner is called while m_nSelected still names the old cell. Only that old button is
  // flipped afterwards, because the clicked one has already flipped itself.
  if (m_pOwner != nullptr) m_pOwner->OnCellClicked(nCell, GetKind(nCell));
  m_cells[m_nSelected].OnChangeClick();
  m_nSelected = n;
}

void CSetupTickerTopWnd::OnLineCheck(UINT nID) {
  const int l = (int)nID - (int)kTickerLineCheck;
  if (l < 0 || l >= kTickerLines) return;
  m_lines[l].nOn = m_checks[l].GetCheck() == BST_CHECKED ? 1 : 0;
  BOOL bAnyOn = FALSE;
  for (const LINE& line : m_lines) bAnyOn = bAnyOn || line.nOn;
  // At least one line stays on: clearing the last checked box sets it again, in the control and in
  // m_lines.
  if (!bAnyOn) {
    m_checks[l].SetCheck(BST_CHECKED);
    m_lines[l].nOn = 1;
  }
}

void CSetupTickerTopWnd::OnPlus(UINT nID) {
  const int l = (int)nID - (int)kTickerPlus;
  if (l < 0 || l >= kTickerLines) return;
  if (m_lines[l].nShown < kTickerCells) ++m_lines[l].nShown;
  LayoutLine(l);
}

void CSetupTickerTopWnd::OnMinus(UINT nID) {
  const int l = (int)nID - (int)kTickerMinus;
  if (l < 0 || l >= kTickerLines) return;
  // Stops at one cell, which keeps the divisor in LayoutLine above zero.
  if (m_lines[l].nShown > 1) --m_lines[l].nShown;
  LayoutLine(l);
}

// ---------------------------------------------------------------------------------------
// CSetupTickerTab and CSetupTickerTabWnd

BEGIN_MESSAGE_MAP(CSetupTickerTab, CTabCtrl)
  ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CSetupTickerTab::OnSelChange)
END_MESSAGE_MAP()

void CSetupTickerTab::OnSelChange(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // The tab control receives its own notification by reflection and passes it to the window around
  // it, if that is of the expected class.
  if (auto* pParent = dynamic_cast<CSetupTickerTabWnd*>(GetParent())) pParent->OnTabChanged();
}

BEGIN_MESSAGE_MAP(CSetupTickerTabWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSetupTickerTabWnd::CSetupTickerTabWnd() = default;
CSetupTickerTabWnd::~CSetupTickerTabWnd() = default;

BOOL CSetupTickerTabWnd::Create(CSetupTicker* pOwner, const RECT& rect, CWnd* pParent, UINT nID) {
  m_pOwner = pOwner;
  const CString cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)::GetStockObject(WHITE_BRUSH));
  return CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

int CSetupTickerTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const int w = lpCreateStruct->cx, h = lpCreateStruct->cy;
  if (!m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, w, h), this, kSetupTickerTab)) return -1;
  m_tab.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_tab.InsertItem(0, TickerKindName(0));

  m_cellPage.Create(kTickerCellDialog, this);
  CRect rcHeader(0, 0, 0, 0);
  // The header's height depends on the font and needs an item to measure, so the font and the tab
  // are set first. The page then starts one pixel below the header.
  m_tab.GetItemRect(0, &rcHeader);
  const int top = rcHeader.bottom + 1;
  if (m_cellPage.GetSafeHwnd() != nullptr) {
    m_cellPage.ShowWindow(SW_HIDE);
    m_cellPage.SetWindowPos(&CWnd::wndTop, rcHeader.left, top, w - 5, top + 280, SWP_NOACTIVATE);
    m_cellPage.ShowWindow(SW_SHOW);
  }
  return 0;
}

void CSetupTickerTabWnd::OnPaint() {
  // CPaintDC validates the painted area; without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(rc);
  dc.FillSolidRect(rc, RGB(255, 255, 255));
}

void CSetupTickerTabWnd::SelectKind(int nKind) {
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so selecting from code does not come back through
  // OnKindChanged.
  if (m_tab.GetSafeHwnd() != nullptr) m_tab.SendMessage(TCM_SETCURSEL, (WPARAM)nKind, 0);
  if (m_cellPage.GetSafeHwnd() != nullptr) m_cellPage.ShowWindow(SW_SHOW);
}

void CSetupTickerTabWnd::OnTabChanged() {
  if (m_cellPage.GetSafeHwnd() != nullptr) m_cellPage.ShowWindow(SW_SHOW);
  // The tab's index is used directly as the kind, so tabs have to be inserted in the order of the
  // kinds.
  if (m_pOwner != nullptr) m_pOwner->OnKindChanged(m_tab.GetCurSel());
}

// ---------------------------------------------------------------------------------------
// CSetupTicker

IMPLEMENT_DYNAMIC(CSetupTicker, CFormWnd)

BEGIN_MESSAGE_MAP(CSetupTicker, CFormWnd)
  ON_WM_CREATE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSetupTicker::CSetupTicker() : CFormWnd(kSetupTickerForm) { SetDialogColor(); }

CSetupTicker::~CSetupTicker() {
  // The window goes while the members are still this class's.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CSetupTicker::DoDataExchange(CDataExchange* pDX) { CFormWnd::DoDataExchange(pDX); }

int CSetupTicker::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CFormWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0; }

void CSetupTicker::OnInitialUpdate() {
  CFormWnd::OnInitialUpdate();
  // Gives a template control's rectangle in the page's client coordinates, or an empty one when
  // there is no such control, and hides the control on request.
  auto placeOf = [this](int nID, BOOL bHide) {
    CRect rc(0, 0, 0, 0);
    if (CWnd* pPlace = GetDlgItem(nID)) {
      pPlace->GetWindowRect(&rc);
      ScreenToClient(&rc);
      if (bHide) pPlace->ShowWindow(SW_HIDE);
    }
    return rc;
  };
  // The window tests let a second initial update reuse both windows; the settings are still loaded
  // again below.
  if (m_tabs.GetSafeHwnd() == nullptr) m_tabs.Create(this, placeOf(kSetupTickerTabPlace, TRUE), this, kSetupTickerTabId);
  if (m_top.GetSafeHwnd() == nullptr) m_top.Create(this, placeOf(-1, FALSE), this, kSetupTickerTopId);
  LoadSettings();
}

void CSetupTicker::LoadSettings() {
  m_top.LoadLayout(ticker::kCopyUser);
  // The kind comes from the upper window's memory, so LoadLayout has to run first.
  m_nKind = m_top.GetKind(m_nCell);
  m_tabs.LoadCell(m_nCell, ticker::kCopyUser);
  m_tabs.SelectKind(m_nKind);
}

void CSetupTicker::SelectCell(int nCell) {
  // A code that names no cell would select nothing and store into a section of its own.
  if (nCell < 0 || nCell / 10 >= kTickerLines || nCell % 10 >= kTickerCells) return;
  // MoveSelection needs the old code to release its button, so it is saved before m_nCell changes.
  const int nOld = m_nCell;
  m_nCell = nCell;
  m_top.MoveSelection(nOld, nCell);
  m_top.SetKind(nCell, m_top.GetKind(nCell));
  m_nKind = m_top.GetKind(nCell);
  m_tabs.SelectKind(m_nKind);
  m_tabs.LoadCell(nCell, ticker::kCopyUser);
}

BOOL CSetupTicker::SaveSettings(CString* pUnsaved) {
  CString layout, cell;
  // Each file is saved on its own: a failed layout does not stop the cell from being stored. The
  // failed paths are added to *pUnsaved, one to a line, behind any text already there.
  const BOOL bLayout = m_top.SaveLayout(&layout);
  const BOOL bCell = m_tabs.StoreCell(m_nCell, &cell);
  if (pUnsaved != nullptr)
    for (const CString* p : {&layout, &cell})
      if (!p->IsEmpty()) *pUnsaved += *p + "\n";
  return bLayout && bCell;
}

BOOL CSetupTicker::ResetToDefault() {
  BOOL bWritten = m_top.SaveLayout();
  // The loop passes every cell through the visible page, so drawing is off until it ends and the
  // page is then repainted once.
  SetRedraw(FALSE);
  for (int l = 0; l < kTickerLines; ++l)
    for (int p = 0; p < kTickerCells; ++p) {
      // The page serves as the buffer: LoadCell reads the factory copy and StoreCell writes the
      // controls to the same cell of the user copy.
      m_tabs.LoadCell(l * 10 + p, ticker::kCopyDefault);
      if (!m_tabs.StoreCell(l * 10 + p)) bWritten = FALSE;
    }
  SetRedraw(TRUE);
  Invalidate();
  // The loop leaves the last cell in the controls, so the selected cell is loaded again; otherwise
  // the next store would put the wrong values under m_nCell.
  m_tabs.LoadCell(m_nCell, ticker::kCopyDefault);
  m_nKind = m_top.GetKind(m_nCell);
  m_tabs.SelectKind(m_nKind);
  return bWritten;
}

void CSetupTicker::OnCellClicked(int nCell, int nKind) {
  // This must come before m_nCell changes, or the old cell's values would be written into the new
  // cell's section.
  m_tabs.StoreCell(m_nCell);
  m_nCell = nCell;
  m_nKind = nKind;
  m_tabs.SelectKind(nKind);
  m_tabs.LoadCell(nCell, ticker::kCopyUser);
}

void CSetupTicker::OnKindChanged(int nKind) {
  // Changes only memory and the button's caption; the kind reaches the file with SaveLayout.
  m_top.SetKind(m_nCell, nKind);
  m_nKind = nKind;
}

void CSetupTicker::OnSysColorChange() {
  CFormWnd::OnSysColorChange();
  // OnCtlColor asks for the system colour on each request, so a repaint is enough to show the new
  // one.
  Invalidate();
}

HBRUSH CSetupTicker::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return SettingsPageCtlColor(this, pDC, pWnd, nCtlColor, CFormWnd::OnCtlColor(pDC, pWnd, nCtlColor));
}
