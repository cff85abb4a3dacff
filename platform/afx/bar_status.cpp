// CStatusBar: the status-bar control with panes named by command ids, their widths and
// texts, and the panes' command UI.
#include <algorithm>
#include <cstring>
#include <vector>

#include "afximpl.h"

// Keeps an array of panes, m_panes, beside the common status control and pushes its state down
// with SB_SETPARTS and SB_SETTEXT. SetIndicators fills the array and measures each text, and
// UpdateAllPanes turns those widths into part edges and resends the texts. Later changes go
// through SetPaneText, SetPaneStyle and SetPaneInfo, which skip the control when nothing visible
// differs. Window text messages are redirected to the first ID_SEPARATOR pane. During command
// updates CStatusCmdUI calls the same setters, finding its pane through m_pOther and m_nIndex.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// Added on both sides of the measured text, so a text 30 pixels wide makes a pane of 36.
constexpr int kPaneInset = 3;  // each side of a pane's text area
constexpr int kBetween = 2;    // the control's gap between parts
constexpr int kGrip = 16;

}  // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_SIZE()
  ON_WM_NCPAINT()
  ON_WM_PAINT()
  ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
  ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
  ON_MESSAGE(WM_SETFONT, &CStatusBar::OnSetFont)
  ON_MESSAGE(SB_SETMINHEIGHT, &CStatusBar::OnSetMinHeight)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
  m_cxLeftBorder = m_cxRightBorder = 0;
  m_cyTopBorder = m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  if (!pParentWnd) return FALSE;
  m_dwStyle = dwStyle & CBRS_ALL;
  // Only the low word of dwCtrlStyle is taken as control style. The CCS_ flags stop the common
  // control from placing and sizing itself inside the parent, which is left to the control-bar
  // layout.
  DWORD ws = WindowStyle(dwStyle) | (dwCtrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
             CCS_NORESIZE;
  // A sizable frame gets the size grip.
  if (pParentWnd->GetStyle() & WS_THICKFRAME) ws |= SBARS_SIZEGRIP;
  m_pDockSite = pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)pParentWnd : pParentWnd->GetParentFrame();
  SetOwner(pParentWnd);
  // The window starts empty; its size comes later from CalcFixedLayout.
  CRect rect(0, 0, 0, 0);
  return CWnd::Create(STATUSCLASSNAME, nullptr, ws, rect, pParentWnd, nID);
}

// Checks the index for the pane accessors, which turn a null result into 0, an empty text or
// FALSE. The pointer goes into m_panes, so do not hold it across SetIndicators, which resizes the
// array.
AFX_STATUSPANE* CStatusBar::GetPanePtr(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  return const_cast<AFX_STATUSPANE*>(&m_panes.GetData()[nIndex]);
}

// Replaces the whole set of panes. A null lpIDArray makes them all separators. A string that fails
// to load leaves its pane empty and makes the result FALSE, but the remaining panes are still set
// up.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  // SB_SETTEXT carries the pane index in the low byte, below the drawing-type bits, so indexes
  // have to stay small; 255 panes end at index 254.
  if (nIDCount < 0 || nIDCount > 255) return FALSE;
  m_panes.SetSize(nIDCount);
  m_nCount = nIDCount;
  HDC dc = ::GetDC(m_hWnd);
  // Text is measured in the bar's own font, or the default GUI font when none was set, because an
  // unprepared DC would give widths for another font.
  HGDIOBJ old = ::SelectObject(dc, m_hFont ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
  BOOL ok = TRUE;
  for (int i = 0; i < nIDCount; ++i) {
    AFX_STATUSPANE& p = m_panes[i];
    p.nID = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
    p.nStyle = SBPS_NORMAL;
    p.nFlags = 0;
    p.strText.Empty();
    p.cxText = 0;
    if (p.nID != ID_SEPARATOR) {
      if (!afximpl::LoadString(p.nID, p.strText)) ok = FALSE;
      SIZE sz{0, 0};
      if (!p.strText.IsEmpty()) ::GetTextExtentPoint32(dc, p.strText, p.strText.GetLength(), &sz);
      p.cxText = sz.cx;
    } else if (i == 0) {
      // A leading separator becomes the borderless message area that takes up the spare width.
      // Separators further along keep the normal style and a text width of 0.
      p.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
    }
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  UpdateAllPanes(TRUE, TRUE);
  return ok;
}

// Sends part edges, texts or both, from m_panes to the control. Without a window it does nothing,
// so the setters may change the array before creation.
void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
  if (!m_hWnd) return;
  if (bUpdateRects) {
    CRect client;
    GetClientRect(&client);
    int fixed = 0, stretch = 0;
    for (int i = 0; i < m_nCount; ++i) {
      fixed += m_panes[i].cxText + 2 * kPaneInset + (i > 0 ? kBetween : 0);
      if (m_panes[i].nStyle & SBPS_STRETCH) ++stretch;
    }
    int room = client.Width() - ((GetStyle() & SBARS_SIZEGRIP) ? kGrip : 0);
    // When the panes need more than the room, extra is 0 and they keep their natural widths,
    // running past the right edge. Example: a client width of 400 with a grip leaves 384; text
    // widths 0, 30 and 30 need 6 + 38 + 38 = 82, so 302 is spare.
    int extra = std::max(0, room - fixed);
    // SB_SETPARTS expects the right edge of each part, not its width. With the numbers above and
    // the first pane stretching, the edges are 308, 346 and 384.
    std::vector<int> edges(static_cast<size_t>(std::max(m_nCount, 1)), -1);
    int x = 0;
    for (int i = 0; i < m_nCount; ++i) {
      if (i > 0) x += kBetween;
      int w = m_panes[i].cxText + 2 * kPaneInset;
      if ((m_panes[i].nStyle & SBPS_STRETCH) && stretch) {
        // Dividing what is left by the stretch panes still to come hands out the rounding
        // remainder too: 5 spare pixels over two panes give 2, then 3.
        w += extra / stretch;
        extra -= extra / stretch;
        --stretch;
      }
      x += w;
      edges[i] = x;
    }
    if (m_nCount > 0) SendMessage(SB_SETPARTS, m_nCount, reinterpret_cast<LPARAM>(edges.data()));
  }
  if (bUpdateText) {
    for (int i = 0; i < m_nCount; ++i) {
      const AFX_STATUSPANE& p = m_panes[i];
      UINT type = p.nStyle & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW);
      // A disabled pane shows an empty text while strText keeps the real one, so enabling it again
      // brings the text back.
      LPCSTR text = (p.nStyle & SBPS_DISABLED) ? "" : (LPCSTR)p.strText;
      SendMessage(SB_SETTEXT, (WPARAM)(i | type), reinterpret_cast<LPARAM>(text));
    }
  }
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < m_nCount; ++i)
    if (m_panes[i].nID == nIDFind) return i;
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  AFX_STATUSPANE* p = GetPanePtr(nIndex);
  return p ? p->nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  *lpRect = RECT{0, 0, 0, 0};
  ::SendMessage(m_hWnd, SB_GETRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const {
  AFX_STATUSPANE* p = GetPanePtr(nIndex);
  rString = p ? p->strText : CString();
}

CString CStatusBar::GetPaneText(int nIndex) const {
  CString s;
  GetPaneText(nIndex, s);
  return s;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
  AFX_STATUSPANE* p = GetPanePtr(nIndex);
  if (!p) return FALSE;
  CString text = lpszNewText ? lpszNewText : "";
  // An equal text needs no message unless an earlier call left the control behind; then it must
  // still be sent.
  if (p->strText == text && !(p->nFlags & 1)) return TRUE;
  p->strText = text;
  if (!bUpdate) {
    // Bit 1 of nFlags marks a text that is stored but not yet sent. OnPaint sends it and clears
    // the bit, as does a later call here with bUpdate set.
    p->nFlags |= 1;  // the control is behind
    return TRUE;
  }
  p->nFlags &= ~1u;
  UINT type = p->nStyle & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW);
  LPCSTR shown = (p->nStyle & SBPS_DISABLED) ? "" : (LPCSTR)p->strText;
  return (BOOL)SendMessage(SB_SETTEXT, (WPARAM)(nIndex | type), reinterpret_cast<LPARAM>(shown));
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  AFX_STATUSPANE* p = GetPanePtr(nIndex);
  nID = p ? p->nID : 0;
  nStyle = p ? p->nStyle : 0;
  cxWidth = p ? p->cxText : 0;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  AFX_STATUSPANE* p = GetPanePtr(nIndex);
  if (!p) return;
  p->nID = nID;
  bool changed = p->nStyle != nStyle || p->cxText != cxWidth;
  p->nStyle = nStyle;
  // A negative width is stored as 0, so the edge sums in UpdateAllPanes cannot run backwards.
  p->cxText = std::max(0, cxWidth);
  if (changed) UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  AFX_STATUSPANE* p = GetPanePtr(nIndex);
  return p ? p->nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  AFX_STATUSPANE* p = GetPanePtr(nIndex);
  if (!p || p->nStyle == nStyle) return;
  // Only the stretch bit affects the edges, so other style changes resend the texts and leave the
  // parts alone.
  bool stretchChanged = ((p->nStyle ^ nStyle) & SBPS_STRETCH) != 0;
  p->nStyle = nStyle;
  UpdateAllPanes(stretchChanged, TRUE);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, m_hFont ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  // The content height is the font height plus 8, or m_nMinHeight if larger: a 13-pixel font asks
  // for 21. CalcInsideRect shrinks an empty rectangle, giving negative extents, so subtracting
  // them adds the borders.
  int height = std::max<int>(m_nMinHeight, tm.tmHeight + 2 * 2 + 4) - inside.Height();
  int width = 0;
  for (int i = 0; i < m_nCount; ++i) width += m_panes[i].cxText + 2 * kPaneInset + (i > 0 ? kBetween : 0);
  // 32767 asks for as much width as the frame can give. Otherwise the width uses the same sum of
  // panes and gaps as UpdateAllPanes.
  return CSize(bStretch ? 32767 : width - inside.Width(), height);
}

// Offers each pane's id to the command handlers. The bar's second argument is ignored and FALSE
// passed on, so a pane with no handler is not disabled.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = (UINT)m_nCount;
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_panes[(int)state.m_nIndex].nID;
    // Panes without a handler keep their state.
    state.DoUpdate(pTarget, FALSE);
  }
  UpdateDialogControls(pTarget, FALSE);
}

void CStatusBar::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatusBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CControlBar::OnChildNotify(message, wParam, lParam, pResult);
}

void CStatusBar::OnSize(UINT, int, int) {
  // The control handles the new size first; the edges are then computed from the new client width.
  // Texts do not depend on the size and are not resent.
  Default();
  UpdateAllPanes(TRUE, FALSE);
}

// WM_SETTEXT sets the first separator pane, not the window caption. It returns FALSE if there is
// no such pane, and a null lParam clears the text.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  int i = CommandToIndex(ID_SEPARATOR);
  if (i < 0) return FALSE;
  return SetPaneText(i, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  int i = CommandToIndex(ID_SEPARATOR);
  CString text = i >= 0 ? m_panes[i].strText : CString();
  if (!lParam || wParam == 0) return 0;
  // wParam counts the terminating null, so one character is held back for it: "Ready" into a
  // buffer of 4 copies "Rea" and returns 3.
  int n = std::min<int>(text.GetLength(), (int)wParam - 1);
  memcpy(reinterpret_cast<char*>(lParam), (LPCSTR)text, n);
  reinterpret_cast<char*>(lParam)[n] = 0;
  return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  int i = CommandToIndex(ID_SEPARATOR);
  return i >= 0 ? m_panes[i].strText.GetLength() : 0;
}

LRESULT CStatusBar::OnSetFont(WPARAM wParam, LPARAM) {
  // Kept because SetIndicators and CalcFixedLayout measure with this font.
  m_hFont = reinterpret_cast<HFONT>(wParam);
  LRESULT r = Default();
  UpdateAllPanes(TRUE, FALSE);
  return r;
}

LRESULT CStatusBar::OnSetMinHeight(WPARAM wParam, LPARAM) {
  // Remembered as the lower bound for CalcFixedLayout as well as being passed to the control.
  m_nMinHeight = (int)wParam;
  return Default();
}

void CStatusBar::OnNcPaint() { CControlBar::OnNcPaint(); }

void CStatusBar::OnPaint() {
  // Texts set without an update reach the control before it paints.
  for (int i = 0; i < m_nCount; ++i)
    if (m_panes[i].nFlags & 1) {
      // Cleared before sending, so each pending text goes out once.
      m_panes[i].nFlags &= ~1u;
      UINT type = m_panes[i].nStyle & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW);
      ::SendMessage(m_hWnd, SB_SETTEXT, (WPARAM)(i | type), reinterpret_cast<LPARAM>((LPCSTR)m_panes[i].strText));
    }
  Default();
}

// ---------------------------------------------------------------------------------------
// CStatusCmdUI.

void CStatusCmdUI::Enable(BOOL bOn) {
  // Tells DoUpdate that a handler has decided the state, so it does not apply its own default.
  m_bEnableChanged = TRUE;
  auto* pBar = static_cast<CStatusBar*>(m_pOther);
  // Starts from the current style so the stretch and border bits survive. SetPaneStyle returns
  // early on an equal style, so repeated idle updates send nothing.
  UINT nNewStyle = pBar->GetPaneStyle((int)m_nIndex) & ~SBPS_DISABLED;
  if (!bOn) nNewStyle |= SBPS_DISABLED;
  pBar->SetPaneStyle((int)m_nIndex, nNewStyle);
}

void CStatusCmdUI::SetCheck(int nCheck) {
  auto* pBar = static_cast<CStatusBar*>(m_pOther);
  UINT nNewStyle = pBar->GetPaneStyle((int)m_nIndex) & ~SBPS_POPOUT;
  // A checked pane is shown raised; any nonzero nCheck counts as checked.
  if (nCheck) nNewStyle |= SBPS_POPOUT;
  pBar->SetPaneStyle((int)m_nIndex, nNewStyle);
}

void CStatusCmdUI::SetText(LPCSTR lpszText) {
  static_cast<CStatusBar*>(m_pOther)->SetPaneText((int)m_nIndex, lpszText);
}
