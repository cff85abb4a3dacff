// The flat combo box, the date-time picker and its back window.
#include "widgetbase/colorcombo.h"

#include <cstdlib>

#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "wbshared.h"

namespace {

// Pens and brushes shared by the combo boxes, pickers and back windows of this module. Each
// constructor takes a reference through ComboGdiAddRef and each destructor releases one, so the
// two must stay paired in any new class that draws with them.
wbdetail::SharedPens g_comboGdi;
// Indices into g_comboGdi in the order ComboGdiAddRef adds the objects, counted in one run across
// both kinds: the pens take 0 to 3 and the brushes 4 and 5. A pen added in between shifts the
// brushes, so the enum and the Add calls must change together. The suffix 0 is the disabled look,
// 1 the enabled one.
enum { kFrame0, kFrame1, kDrop0, kDrop1, kBrush0, kBrush1 };
// Background by enabled state: [0] grey for disabled, [1] white for enabled.
const COLORREF kBack[2] = {RGB(222, 222, 222), RGB(255, 255, 255)};
const COLORREF kText[2] = {RGB(149, 149, 149), RGB(0, 0, 0)};

void ComboGdiAddRef() {
  // The objects are added only when AddRef answers true; on the other calls the set is already
  // filled, and adding again would put objects past the indices above.
  if (!g_comboGdi.AddRef()) return;
  g_comboGdi.AddPen(RGB(150, 155, 166));
  g_comboGdi.AddPen(RGB(150, 155, 166));
  g_comboGdi.AddPen(RGB(150, 155, 166));
  g_comboGdi.AddPen(RGB(37, 37, 38));
  g_comboGdi.AddBrush(kBack[0]);
  g_comboGdi.AddBrush(kBack[1]);
}

// The drop rectangle of a client rectangle for a horizontal ratio.
CRect DropRectOf(CRect rc, float fRateCx, bool bInsetTop) {
  // The button is 13 units wide, scaled and truncated, and ends 3 pixels inside the right edge. In
  // a client 100 by 22 at ratio 1.0 it runs from 84 to 97; at ratio 1.5 it is 19 wide and starts
  // at 78. The bottom stops 3 pixels short, here at 19, and the top starts at 3 with bInsetTop,
  // else at 0.
  int nLeft = rc.right - (int)(13.0f * fRateCx) - 3;
  rc.right -= 3;
  rc.bottom -= 3;
  if (bInsetTop) rc.top += 3;
  rc.left = nLeft;
  // A client too small for the insets gives an empty rectangle, in which PtInRect finds no point.
  if (rc.Width() <= 0 || rc.Height() <= 0) rc.SetRectEmpty();
  return rc;
}

// Draws the outline only: the null brush keeps Rectangle from filling over what is already
// painted. The former pen and brush are selected back because the pen is shared and must not stay
// selected in a caller's device context.
void DrawFrame(CDC* pDC, CRect rc, HPEN hPen) {
  HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), hPen);
  HGDIOBJ hOldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
  ::Rectangle(pDC->GetSafeHdc(), rc.left, rc.top, rc.right, rc.bottom);
  ::SelectObject(pDC->GetSafeHdc(), hOldBrush);
  ::SelectObject(pDC->GetSafeHdc(), hOld);
}

constexpr UINT_PTR kDelayTimer = 1;

}  // namespace

IMPLEMENT_DYNAMIC(CColorBaseComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CColorBaseComboBox, CComboBox)
END_MESSAGE_MAP()

CColorBaseComboBox::CColorBaseComboBox()
    : m_pEdit(nullptr),
      m_bPressed(0),
      m_bFitList(0),
      m_bListMode(0),
      m_bTracking(0),
      m_bHover(0),
      m_rcHover{0, 0, 0, 0},
      m_pOwnerScreen(nullptr) {
  ComboGdiAddRef();
}

// Gives back the reference taken in the constructor.
CColorBaseComboBox::~CColorBaseComboBox() { g_comboGdi.Release(); }

// Hands the font to the edit or the label before the combo itself, since each draws its own text.
// The height of the selection field is set to 18 last, because a combo box works that height out
// again from a font it is given.
void CColorBaseComboBox::SetFont(CFont* pFont, BOOL bRedraw) {
  if (m_pEdit && ::IsWindow(m_pEdit->m_hWnd)) m_pEdit->SetFont(pFont, bRedraw);
  if (::IsWindow(m_static.m_hWnd)) m_static.SetFont(pFont, bRedraw);
  CComboBox::SetFont(pFont, bRedraw);
  wbdetail::RedrawAll(m_hWnd);
  SetItemHeight(-1, 18);
}

// Stores the colour in the base and passes it to the edit. In list mode the label is not told
// here; DrawStaticRect reads m_clrText at the next paint, which the redraw below forces at once.
void CColorBaseComboBox::SetTextColor(COLORREF clrText) {
  CIFBaseControl::SetTextColor(clrText);
  if (m_pEdit) m_pEdit->SetTextColor(clrText);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CColorBaseComboBox::SetBackColor(COLORREF clrBack) {
  CIFBaseControl::SetBackColor(clrBack);
  if (m_pEdit) m_pEdit->SetBackColor(clrBack);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

CRect CColorBaseComboBox::GetDropRect() {
  CRect rc;
  GetClientRect(&rc);
  float fCx = 1.0f, fCy = 1.0f;
  GetRateCxCy(fCx, fCy);
  return DropRectOf(rc, fCx, true);
}

// Gives the state number DrawDropRect is called with: 0 disabled, 1 normal, 2 hover, 3 pressed.
// The tests are in order of precedence, so a disabled combo shows no press and a press hides the
// hover.
int CColorBaseComboBox::GetDrawState() const {
  if (!::IsWindowEnabled(m_hWnd)) return 0;
  if (m_bPressed) return 3;
  return m_bHover ? 2 : 1;
}

void CColorBaseComboBox::MoveEditRect(CRect rc) {
  if (m_pEdit == nullptr || !::IsWindow(m_pEdit->m_hWnd)) return;
  m_pEdit->MoveWindow(rc, TRUE);
}

// Starts the short wait after which WM_TIMER turns drawing on again and repaints everything.
// Killing the timer first restarts the wait, so several calls in a row end in one repaint.
void CColorBaseComboBox::SetDelayDraw() {
  KillTimer(kDelayTimer);
  SetTimer(kDelayTimer, 5);
}

// Takes over the combo's inner edit. It is looked up by 1001, the identifier Windows gives that
// child, then through the combo box information. m_pEdit is set only on success, and the other
// methods take a null m_pEdit as having no edit.
BOOL CColorBaseComboBox::SubClassEdit() {
  HWND hEdit = ::GetDlgItem(m_hWnd, 1001);
  if (hEdit == nullptr) {
    COMBOBOXINFO cbi{};
    cbi.cbSize = sizeof(cbi);
    if (GetComboBoxInfo(&cbi)) hEdit = cbi.hwndItem;
  }
  if (hEdit == nullptr || !m_edit.SubclassWindow(hEdit)) return FALSE;
  m_edit.SetDrawBorderMode(0);
  m_pEdit = &m_edit;
  return TRUE;
}

// Prepares the combo for one of two modes: with an edit, where only the drop button reacts to
// hover, or as a plain list, where a label shows the selected text and the whole client reacts. It
// can run more than once for a window; the IsWindow test keeps the label from being created twice.
BOOL CColorBaseComboBox::CreateChildControls() {
  if (m_pOwnerScreen == nullptr) m_pOwnerScreen = QueryOwnerScreen(this);
  ApplyStoredColors();
  // The two low style bits hold the combo type: simple is 1, drop-down 2 and drop-down list 3, so
  // the type has to be compared as a value and not tested as a flag.
  if ((GetStyle() & 0x3) != CBS_DROPDOWNLIST) {
    SubClassEdit();
    m_rcHover = GetDropRect();
  } else {
    m_bListMode = 1;
    if (!::IsWindow(m_static.m_hWnd)) {
      // Created with an empty rectangle; OnSizeChanged gives the label its place.
      m_static.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_LEFTNOWORDWRAP, CRect(0, 0, 0, 0), this, 4000);
      m_static.SetFont(UsableFont(&TIV_AFX_DATA::GetData().fontNormal), FALSE);
    }
    GetClientRect(&m_rcHover);
  }
  return TRUE;
}

void CColorBaseComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  // Serves a control that already exists and is only being attached, such as one from a dialog
  // template: its WM_CREATE has passed, so the case in WindowProc will not run for it.
  if (GetDlgCtrlID() > 0) CreateChildControls();
}

// Lays out the inner parts from the drop rectangle. In a client 100 by 22 at ratio 1.0 the button
// starts at 84: the edit then spans 3 to 82 across and 3 to 19 down, while in list mode the label
// sits at 4,4 and is 78 wide and 14 high. An edit rectangle without area is not applied.
void CColorBaseComboBox::OnSizeChanged() {
  CRect rcClient;
  GetClientRect(&rcClient);
  CRect rcDrop = GetDropRect();
  m_rcHover = rcClient;
  if (!m_bListMode) {
    m_rcHover.left = rcDrop.left;
    CRect rcEdit(3, 3, rcDrop.left - 2, rcClient.bottom - 3);
    if (rcEdit.Width() > 0 && rcEdit.Height() > 0) MoveEditRect(rcEdit);
  } else if (::IsWindow(m_static.m_hWnd)) {
    CFont* pFont = GetFont();
    if (pFont) m_static.SetFont(pFont, FALSE);
    m_static.SetWindowPos(&CWnd::wndTop, 4, 4, rcDrop.left - 2 - 4, rcClient.bottom - 8, SWP_NOACTIVATE);
  }
  SetItemHeight(-1, 18);
  PostMessage(WM_PAINT);
}

void CColorBaseComboBox::DrawBorderLine(CDC* pDC, CRect rc, int bEnabled) {
  DrawFrame(pDC, rc, g_comboGdi.Pen(bEnabled ? kFrame1 : kFrame0));
}

// Brings the label up to date with the combo's text and state at each paint, so nothing else has
// to tell it of a new selection.
void CColorBaseComboBox::DrawStaticRect(CDC*, int bEnabled) {
  if (!::IsWindow(m_static.m_hWnd)) return;
  CString strText;
  GetWindowText(strText);
  // A disabled combo whose text is empty leaves the label with the text it had.
  if (!strText.IsEmpty() || bEnabled) {
    // A static control takes a single ampersand as a mnemonic mark, so "R&D" is set as "R&&D" to
    // be shown as "R&D".
    strText.Replace("&", "&&");
    ::SetWindowText(m_static.m_hWnd, strText);
  }
  m_static.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!bEnabled) {
    m_static.CIFBaseControl::SetBackColor(RGB(222, 222, 222));
    // Focus with the list closed gives the system's selection colours; once the list is open the
    // label goes back to the plain ones.
    m_static.CIFBaseControl::SetTextColor(RGB(149, 149, 149));
  } else if (::GetFocus() == m_hWnd && !GetDroppedState()) {
    m_static.CIFBaseControl::SetBackColor(::GetSysColor(COLOR_HIGHLIGHT));
    m_static.CIFBaseControl::SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    m_static.CIFBaseControl::SetBackColor(RGB(255, 255, 255));
    m_static.CIFBaseControl::SetTextColor(IsTextColorSet() ? m_clrText : RGB(0, 0, 0));
  }
  // The calls above name the base class and so bypass the label's own SetBackColor; this one goes
  // through it, after both colours are stored.
  m_static.SetBackColor(m_static.GetBackColor());
}

// Paints from back to front: background, label, frame, drop button. A background colour set by the
// owner counts only while the combo is enabled; disabled, it is filled with the grey brush.
void CColorBaseComboBox::Paint(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  int bEnabled = IsWindowEnabled() ? 1 : 0;
  HBRUSH hBrush = g_comboGdi.Brush(bEnabled ? kBrush1 : kBrush0);
  if (bEnabled && IsBackColorSet()) {
    pDC->FillSolidRect(rc, m_clrBack);
  } else {
    ::FillRect(pDC->GetSafeHdc(), &rc, hBrush);
  }
  if (m_bListMode) DrawStaticRect(pDC, bEnabled);
  DrawBorderLine(pDC, rc, bEnabled);
  int nState = GetDrawState();
  DrawDropRect(pDC, GetDropRect(), (ENUM_STATUS_CTRL)nState, bEnabled, CPen::FromHandle(g_comboGdi.Pen(kFrame1)),
               CPen::FromHandle(g_comboGdi.Pen(bEnabled ? kDrop1 : kDrop0)));
}

// Widens the dropped list to its longest text, once per request: the flag is cleared before
// anything else, so a list repainted by the resize does not come back here. Trailing blanks do not
// count. With a text 120 pixels wide and a client of 100 the list becomes 143 wide; with a client
// of 150 it is left alone.
void CColorBaseComboBox::FitListWidth(HWND hList) {
  m_bFitList = 0;
  int n = GetCount();
  CString strLongest;
  for (int i = 0; i < n; ++i) {
    CString s;
    GetLBText(i, s);
    s.TrimRight(' ');
    if (s.GetLength() > strLongest.GetLength()) strLongest = s;
  }
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(GetFont());
  int cx = dc.GetTextExtent(strLongest).cx;
  dc.SelectObject(pOld);
  CRect rcClient;
  GetClientRect(&rcClient);
  if (rcClient.Width() < cx + 23) {
    CRect rcList;
    ::GetWindowRect(hList, &rcList);
    ::SetWindowPos(hList, nullptr, 0, 0, cx + 23, rcList.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

BOOL CColorBaseComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
    // Drawing stays off until the delay timer fires, so SetRedraw(FALSE) must be followed by
    // SetDelayDraw; without it the combo would no longer repaint.
    SetRedraw(FALSE);
    SetFocus();
    SetDelayDraw();
    return FALSE;  // the parent hears of it too
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CColorBaseComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CComboBox::WindowProc(message, wParam, lParam);
      if (lr != -1) CreateChildControls();
      return lr;
    }
    case WM_SIZE: {
      LRESULT lr = CComboBox::WindowProc(message, wParam, lParam);
      // A size of 0 by 0, as when minimised, is no basis for a layout and is skipped.
      if (LOWORD(lParam) != 0 || HIWORD(lParam) != 0) OnSizeChanged();
      return lr;
    }
    case WM_PAINT:
      return wbdetail::ServePaint(this, &CColorBaseComboBox::Paint);
    // The background is not erased separately, because Paint fills the whole client; erasing first
    // would flicker.
    case WM_ERASEBKGND:
      return 0;
    // Swallowed so that the system draws no border; the frame comes from DrawBorderLine inside the
    // client.
    case WM_NCPAINT:
      return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so a quick second click on the button toggles the
    // list again. For the same reason the base is handed WM_LBUTTONDOWN below, whichever message
    // came.
    case WM_LBUTTONDBLCLK: {
      m_bPressed = 1;
      Invalidate();
      if (!m_bListMode) {
        // The list opens through the combo itself, never through synthesised input.
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // With an edit, a press outside the button goes on to the base; when there is no edit, a
        // press anywhere opens or closes the list.
        if (GetDropRect().PtInRect(pt) || !m_pEdit) {
          SetFocus();
          ShowDropDown(!GetDroppedState());
          return 0;
        }
      }
      return CComboBox::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
    }
    case WM_LBUTTONUP:
      m_bPressed = 0;
      Invalidate();
      break;
    case WM_TIMER:
      if (wParam == kDelayTimer) {
        KillTimer(kDelayTimer);
        SetRedraw(TRUE);
        wbdetail::RedrawAll(m_hWnd);
        return 0;
      }
      break;
    case WM_SHOWWINDOW: {
      LRESULT lr = CComboBox::WindowProc(message, wParam, lParam);
      SetDelayDraw();
      return lr;
    }
    // A selection set by the program raises no CBN_SELCHANGE, so the repaint that refreshes the
    // label is requested here.
    case CB_SETCURSEL: {
      LRESULT lr = CComboBox::WindowProc(message, wParam, lParam);
      PostMessage(WM_PAINT);
      return lr;
    }
    case WM_CTLCOLORLISTBOX:
      // The list asks for its colours just before it draws, and lParam is its window: the moment
      // when its handle is known and its width can still be changed.
      if (m_bFitList) FitListWidth((HWND)lParam);
      break;
    case WM_MOUSEMOVE: {
      // A mouse-leave request is used up by the leave message, so the flag is cleared there and
      // the next move asks again.
      if (!m_bTracking) {
        wbdetail::TrackMouse(m_hWnd);
        m_bTracking = 1;
      }
      bool bIn = ::PtInRect(&m_rcHover, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE;
      // Repaints only when the pointer crosses the edge of the hover rectangle, not on every move.
      if (bIn != (m_bHover != 0)) {
        m_bHover = bIn ? 1 : 0;
        InvalidateRect(&m_rcHover, FALSE);
      }
      break;
    }
    case WM_MOUSELEAVE:
      m_bTracking = 0;
      m_bHover = 0;
      Invalidate(FALSE);
      break;
    // The base goes first so that GetFocus and IsWindowEnabled already give the new state when the
    // repaint picks its colours.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: {
      LRESULT lr = CComboBox::WindowProc(message, wParam, lParam);
      Invalidate();
      UpdateWindow();
      return lr;
    }
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Back window of the picker.

IMPLEMENT_DYNAMIC(CDateBackWnd, CStatic)

BEGIN_MESSAGE_MAP(CDateBackWnd, CStatic)
END_MESSAGE_MAP()

CDateBackWnd::CDateBackWnd(CColorBaseDateTime* pPicker) : m_pPicker(pPicker), m_bPressed(0), m_bHover(0), m_bTracking(0) {
  ComboGdiAddRef();
}

CDateBackWnd::~CDateBackWnd() { g_comboGdi.Release(); }

// Uses the ratio of the picker, so that this button is scaled like the picker it surrounds;
// without a picker the ratio is 1.0.
CRect CDateBackWnd::GetDropRect() {
  CRect rc;
  GetClientRect(&rc);
  float fCx = 1.0f, fCy = 1.0f;
  if (m_pPicker) m_pPicker->GetRateCxCy(fCx, fCy);
  return DropRectOf(rc, fCx, true);
}

void CDateBackWnd::Paint(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  int bEnabled = IsWindowEnabled() ? 1 : 0;
  ::FillRect(pDC->GetSafeHdc(), &rc, g_comboGdi.Brush(bEnabled ? kBrush1 : kBrush0));
  DrawFrame(pDC, rc, g_comboGdi.Pen(bEnabled ? kFrame1 : kFrame0));
  // The same numbers and precedence as CColorBaseComboBox::GetDrawState.
  int nState = !bEnabled ? 0 : (m_bPressed ? 3 : (m_bHover ? 2 : 1));
  DrawDropRect(pDC, GetDropRect(), (ENUM_STATUS_CTRL)nState, bEnabled,
               CPen::FromHandle(g_comboGdi.Pen(bEnabled ? kFrame1 : kFrame0)),
               CPen::FromHandle(g_comboGdi.Pen(bEnabled ? kDrop1 : kDrop0)));
}

LRESULT CDateBackWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Answered here and not passed on; the place and size of this window come from the picker's
    // MoveThisWnd.
    case WM_TIV_RESIZE_OWN_LAYOUT:
    case WM_TIV_RESIZE_EXCLUDE:
      return 1;
    case WM_PAINT:
      return wbdetail::ServePaint(this, &CDateBackWnd::Paint);
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      // Only the button part reacts; a press elsewhere on this window is swallowed.
      if (GetDropRect().PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
        m_bPressed = 1;
        Invalidate();
        // Draws the pressed look before the command is sent, since SendMessage returns only when
        // the picker has handled it.
        UpdateWindow();
        if (m_pPicker && ::IsWindow(m_pPicker->m_hWnd)) {
          m_pPicker->SetMouseStatus(m_bPressed, m_bHover);
          // The same command as the picker's own drop button, so both ways of opening the calendar
          // end in one case of the picker's WindowProc.
          m_pPicker->SendMessage(WM_COMMAND, IDC_DATE_DROPBUTTON, 0);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      m_bPressed = 0;
      Invalidate();
      if (m_pPicker && ::IsWindow(m_pPicker->m_hWnd)) {
        m_pPicker->SetMouseStatus(m_bPressed, m_bHover);
        m_pPicker->SendMessage(WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(GET_X_LPARAM(lParam), 1));
      }
      return 0;
    case WM_MOUSEMOVE: {
      if (!m_bTracking) {
        wbdetail::TrackMouse(m_hWnd);
        m_bTracking = 1;
      }
      int bIn = GetDropRect().PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) ? 1 : 0;
      // The picker is told only of a change, because its SetMouseStatus repaints at once.
      if (bIn != m_bHover) {
        m_bHover = bIn;
        Invalidate();
        if (m_pPicker && ::IsWindow(m_pPicker->m_hWnd)) m_pPicker->SetMouseStatus(m_bPressed, m_bHover);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      m_bTracking = 0;
      if (m_bHover) {
        m_bHover = 0;
        Invalidate();
      }
      return 0;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Date-time picker.

IMPLEMENT_DYNAMIC(CColorBaseDateTime, CDateTimeCtrl)

BEGIN_MESSAGE_MAP(CColorBaseDateTime, CDateTimeCtrl)
END_MESSAGE_MAP()

CColorBaseDateTime::CColorBaseDateTime()
    : m_pOwnerScreen(nullptr), m_pBackWnd(nullptr), m_rcBase{0, 0, 0, 0}, m_bSizing(0), m_bPressed(0), m_bHover(0),
      m_bTracking(0) {
  ComboGdiAddRef();
}

// The back window is a child of the picker's parent, not of the picker, so it does not go away
// with the picker. It also holds a pointer back to the picker and must not outlive it.
CColorBaseDateTime::~CColorBaseDateTime() {
  DestroyBackWnd();
  g_comboGdi.Release();
}

BOOL CColorBaseDateTime::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CDateTimeCtrl::Create(dwStyle, rect, pParentWnd, nID);
}

// The font height used for centring. Font heights are often negative, hence the absolute value;
// heights up to 10 are raised by 4 scaled units. So -9 gives 13 at ratio 1.0 and 15 at 1.5, while
// -12 gives 12 at either.
int CColorBaseDateTime::CentringFontHeight(int nHeight, float fRateCy) {
  int h = std::abs(nHeight);
  if (h <= 10) h = (int)(fRateCy * 4 + h);
  return h;
}

// Takes over press and hover from the back window, passes them to the drop button and repaints at
// once. It does not report back to the back window, which is itself a caller.
void CColorBaseDateTime::SetMouseStatus(int bPressed, int bHover) {
  if (::IsWindow(m_dropBtn.m_hWnd)) m_dropBtn.SetMouseStatus(bPressed, bHover);
  m_bPressed = bPressed;
  m_bHover = bHover;
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

CRect CColorBaseDateTime::GetDropRect() {
  CRect rc;
  GetClientRect(&rc);
  float fCx = 1.0f, fCy = 1.0f;
  GetRateCxCy(fCx, fCy);
  return DropRectOf(rc, fCx, false);
}

// The button rectangle of the back window in the picker's coordinates, so that the real button
// lies exactly over the drawn one. The back window starts one pixel further left, so 84 to 97
// there becomes 83 to 96 here.
CRect CColorBaseDateTime::GetBaseDropRect() {
  if (m_pBackWnd == nullptr || !::IsWindow(m_pBackWnd->m_hWnd)) return GetDropRect();
  CRect rc = m_pBackWnd->GetDropRect();
  ::MapWindowPoints(m_pBackWnd->m_hWnd, m_hWnd, (LPPOINT)&rc, 2);
  return rc;
}

// The real button's rectangle decides once that window exists; the computed one stands in before.
BOOL CColorBaseDateTime::IsButtonArea(CPoint pt) {
  if (::IsWindow(m_dropBtn.m_hWnd)) {
    CRect rc;
    m_dropBtn.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc.PtInRect(pt);
  }
  return GetDropRect().PtInRect(pt);
}

// Creates the frame window around the picker once; later calls just answer TRUE. On failure the
// object is deleted again, so m_pBackWnd is either null or was created. Visible and disabled are
// copied from the picker because, as a sibling, it does not inherit them.
BOOL CColorBaseDateTime::CreateBackWnd() {
  if (m_pBackWnd != nullptr) return TRUE;
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return FALSE;
  m_pBackWnd = new CDateBackWnd(this);
  CRect rc;
  GetWindowRect(&rc);
  pParent->ScreenToClient(&rc);
  DWORD dwStyle = WS_CHILD | SS_NOTIFY | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (GetStyle() & (WS_VISIBLE | WS_DISABLED));
  if (!m_pBackWnd->Create("", dwStyle, rc, pParent, 0xFFFF)) {
    delete m_pBackWnd;
    m_pBackWnd = nullptr;
    return FALSE;
  }
  // Placed directly behind the picker in the window order; in front, it would cover the date.
  m_pBackWnd->SetWindowPos(this, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

// May be called repeatedly: WM_DESTROY, WM_NCDESTROY and the destructor all come here, and the
// null pointer makes the later calls do nothing.
void CColorBaseDateTime::DestroyBackWnd() {
  if (m_pBackWnd == nullptr) return;
  if (::IsWindow(m_pBackWnd->m_hWnd)) m_pBackWnd->DestroyWindow();
  delete m_pBackWnd;
  m_pBackWnd = nullptr;
}

// Places picker and back window from the unscaled m_rcBase times the ratio. Since
// WM_WINDOWPOSCHANGED calls it, a move from outside does not last: the picker returns to where
// m_rcBase and the ratio put it.
void CColorBaseDateTime::MoveThisWnd() {
  if (m_bSizing || m_pBackWnd == nullptr || !::IsWindow(m_pBackWnd->m_hWnd)) return;
  float fCx = 1.0f, fCy = 1.0f;
  GetRateCxCy(fCx, fCy);
  int L = (int)(m_rcBase.left * fCx), R = (int)(m_rcBase.right * fCx);
  int T = (int)(m_rcBase.top * fCy), B = (int)(m_rcBase.bottom * fCy);
  int nInner = (B - 3) - (T + 1);
  int nTop = T + 1;
  LOGFONT lf{};
  CFont* pFont = GetFont();
  if (pFont && pFont->GetLogFont(&lf)) {
    int h = CentringFontHeight(lf.lfHeight, fCy);
    // Shifts the picker down by half of the centring distance, and only when the font fits. For a
    // base of 10,10 to 110,32 at ratio 1.0 with font height 12, nInner is 18 and nTop becomes 11 +
    // (9 - 6) / 2 = 12; the picker is then 96 by 17 at 11,12 inside a back window of 100 by 22.
    if (h < nInner) nTop = T + 1 + (nInner / 2 - h / 2) / 2;
  }
  // The SetWindowPos below sends WM_WINDOWPOSCHANGED, which calls this method again; the flag ends
  // that inner call.
  m_bSizing = 1;
  SetWindowPos(nullptr, L + 1, nTop, (R - 3) - (L + 1), (B - 3) - nTop, SWP_NOZORDER | SWP_NOACTIVATE);
  m_pBackWnd->SetWindowPos(nullptr, L, T, R - L, B - T, SWP_NOZORDER | SWP_NOACTIVATE);
  m_bSizing = 0;
  // Must follow both moves, because the button's place is mapped from the back window's position
  // relative to the picker.
  MoveDropBtn(B - 3 - nTop);
  m_pBackWnd->Invalidate();
}

// Puts the drop button over the drawn one and covers the strip left of it, where the date
// control's own drawing would show.
void CColorBaseDateTime::MoveDropBtn(int nHeight) {
  if (!::IsWindow(m_dropBtn.m_hWnd)) return;
  CRect rcDrop = GetBaseDropRect();
  m_dropBtn.SetDrawBaseRect(rcDrop);
  m_dropBtn.SetWindowPos(&CWnd::wndTop, rcDrop.left, 0, rcDrop.Width(), nHeight, SWP_NOACTIVATE);
  if (!::IsWindow(m_coverStatic.m_hWnd)) {
    m_coverStatic.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), this, 0xFFFF);
  }
  m_coverStatic.SetBackColor(kBack[IsWindowEnabled() ? 1 : 0]);
  CRect rcClient;
  GetClientRect(&rcClient);
  // The cover reaches from 17 pixels before the right edge to the button. With a client 96 wide
  // and the button at 83 to 96 it spans 79 to 83; a button wider than 16, or one that starts no
  // later than the strip, leaves the cover with no width.
  if (rcDrop.Width() <= 16 && rcClient.right - 17 < rcDrop.left)
    m_coverStatic.SetWindowPos(&CWnd::wndTop, rcClient.right - 17, 0, rcDrop.left - (rcClient.right - 17), nHeight,
                               SWP_NOACTIVATE);
  else
    m_coverStatic.SetWindowPos(nullptr, 0, 0, 0, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CColorBaseDateTime::CalcInitControl() {
  // The back window has to exist first; without it MoveThisWnd returns at once.
  CreateBackWnd();
  MoveThisWnd();
}

BOOL CColorBaseDateTime::InitControls() {
  if (m_pOwnerScreen == nullptr) m_pOwnerScreen = QueryOwnerScreen(this);
  // The control's own borders are removed because the back window draws the frame. Clipping keeps
  // the picker from painting over its button and cover.
  ModifyStyle(WS_BORDER, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE, 0);
  SYSTEMTIME range[2] = {};
  DWORD dwFlags = (DWORD)SendMessage(DTM_GETRANGE, 0, (LPARAM)range);
  DWORD dwSet = 0;
  // Only a bound the control does not have yet is filled in, from 1 January 1980 to the end of 31
  // December 2037. A bound already set is sent back unchanged, and with both set nothing is sent.
  if (!(dwFlags & GDTR_MIN)) {
    range[0] = SYSTEMTIME{};
    range[0].wYear = 1980;
    range[0].wMonth = 1;
    range[0].wDay = 1;
    dwSet |= GDTR_MIN;
  }
  if (!(dwFlags & GDTR_MAX)) {
    range[1] = SYSTEMTIME{};
    range[1].wYear = 2037;
    range[1].wMonth = 12;
    range[1].wDay = 31;
    range[1].wHour = 23;
    range[1].wMinute = 59;
    range[1].wSecond = 59;
    dwSet |= GDTR_MAX;
  }
  if (dwSet) SendMessage(DTM_SETRANGE, dwFlags | dwSet, (LPARAM)range);
  CRect rc;
  GetWindowRect(&rc);
  if (GetParent()) GetParent()->ScreenToClient(&rc);
  // Taken in parent coordinates before CalcInitControl moves the picker; MoveThisWnd scales from
  // this rectangle from then on.
  m_rcBase = rc;
  CRect rcClient;
  GetClientRect(&rcClient);
  if (!::IsWindow(m_dropBtn.m_hWnd)) {
    m_dropBtn.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                     CRect(rcClient.right - 13, rcClient.top, rcClient.right, rcClient.bottom), this,
                     IDC_DATE_DROPBUTTON);
    m_dropBtn.ReceiveMouseMsgWnd(this);
  }
  m_dropBtn.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CalcInitControl();
  return TRUE;
}

void CColorBaseDateTime::PreSubclassWindow() {
  CDateTimeCtrl::PreSubclassWindow();
  // For a control attached after its creation, whose WM_CREATE will not be seen here.
  if (GetDlgCtrlID() > 0) InitControls();
}

LRESULT CColorBaseDateTime::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CDateTimeCtrl::WindowProc(message, wParam, lParam);
      if (lr != -1) InitControls();
      return lr;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_DATE_DROPBUTTON) {
        CRect rc;
        GetClientRect(&rc);
        // Opens the calendar by giving the base a press where its own button lies: 4 pixels from
        // the right edge at half height, or 92,8 in a client of 96 by 17. The base is called
        // directly, so the WM_LBUTTONDOWN case below does not run for it.
        CDateTimeCtrl::WindowProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 4, rc.Height() / 2));
        return 0;
      }
      break;
    case WM_TIV_RESIZE_OWN_LAYOUT:
      return 1;
    case WM_WINDOWPOSCHANGED: {
      LRESULT lr = CDateTimeCtrl::WindowProc(message, wParam, lParam);
      MoveThisWnd();
      return lr;
    }
    case WM_SIZE: {
      LRESULT lr = CDateTimeCtrl::WindowProc(message, wParam, lParam);
      MoveDropBtn(HIWORD(lParam));
      return lr;
    }
    case WM_SHOWWINDOW:
      // As a sibling, the back window is not hidden with the picker and would leave an empty frame
      // behind.
      if (m_pBackWnd && ::IsWindow(m_pBackWnd->m_hWnd)) m_pBackWnd->ShowWindow(wParam ? SW_SHOW : SW_HIDE);
      if (::IsWindow(m_dropBtn.m_hWnd)) m_dropBtn.ShowWindow(wParam ? SW_SHOW : SW_HIDE);
      break;
    case WM_ENABLE:
      // Disabling a window does not change the enabled state of its siblings or children, so each
      // is told, and the cover gets the matching background.
      if (m_pBackWnd && ::IsWindow(m_pBackWnd->m_hWnd)) m_pBackWnd->EnableWindow((BOOL)wParam);
      if (::IsWindow(m_dropBtn.m_hWnd)) m_dropBtn.EnableWindow((BOOL)wParam);
      if (::IsWindow(m_coverStatic.m_hWnd)) m_coverStatic.SetBackColor(kBack[wParam ? 1 : 0]);
      break;
    case WM_DESTROY:
      SetSizeRate(-1.0f, -1.0f);
      DestroyBackWnd();
      break;
    case WM_NCDESTROY:
      SetSizeRate(-1.0f, -1.0f);
      DestroyBackWnd();
      break;
    case WM_ERASEBKGND: {
      CRect rc;
      GetClientRect(&rc);
      ::FillRect((HDC)wParam, &rc, g_comboGdi.Brush(IsWindowEnabled() ? kBrush1 : kBrush0));
      return 1;
    }
    case WM_PAINT: {
      LRESULT lr = CDateTimeCtrl::WindowProc(message, wParam, lParam);
      // The base has just drawn the control, its own button included, so the parts that lie over
      // and around it are repainted after it.
      if (::IsWindow(m_dropBtn.m_hWnd)) m_dropBtn.Invalidate();
      if (::IsWindow(m_coverStatic.m_hWnd)) m_coverStatic.Invalidate();
      if (m_pBackWnd && ::IsWindow(m_pBackWnd->m_hWnd)) m_pBackWnd->Invalidate();
      return lr;
    }
    case WM_LBUTTONDOWN:
      if (IsButtonArea(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
        m_bPressed = 1;
        Invalidate();
        if (m_pBackWnd) m_pBackWnd->SetMouseStatus(m_bPressed, m_bHover);
        // Posted, not sent, so that the pressed state is cleared only after the base has handled
        // the press below, even if the real release goes to the calendar.
        PostMessage(WM_LBUTTONUP, wParam, lParam);
      }
      break;
    case WM_LBUTTONUP:
      if (m_bPressed) {
        m_bPressed = 0;
        Invalidate();
        if (m_pBackWnd) m_pBackWnd->SetMouseStatus(m_bPressed, m_bHover);
      }
      break;
    case WM_MOUSEMOVE: {
      if (!m_bTracking) {
        wbdetail::TrackMouse(m_hWnd);
        m_bTracking = 1;
      }
      int bIn = IsButtonArea(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) ? 1 : 0;
      if (bIn != m_bHover) {
        m_bHover = bIn;
        if (m_pBackWnd) m_pBackWnd->SetMouseStatus(m_bPressed, m_bHover);
      }
      break;
    }
    case WM_MOUSELEAVE: {
      m_bTracking = 0;
      POINT pt;
      ::GetCursorPos(&pt);
      ScreenToClient(&pt);
      // The pointer also leaves this window when it moves onto the drop button, a child window.
      // The hover is dropped only when the pointer is really outside the button.
      if (!IsButtonArea(pt) && m_bHover) {
        m_bHover = 0;
        if (m_pBackWnd) m_pBackWnd->SetMouseStatus(m_bPressed, m_bHover);
      }
      break;
    }
  }
  return CDateTimeCtrl::WindowProc(message, wParam, lParam);
}
