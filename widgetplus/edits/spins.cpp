// The custom spin button and the up-down control that disables the arrow at a limit.
#include <cstdlib>
#include <map>

#include "widgetplus/edits.h"

// ---- CCustomSpinCtrl ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCustomSpinCtrl, CSpinButton)

BEGIN_MESSAGE_MAP(CCustomSpinCtrl, CSpinButton)
END_MESSAGE_MAP()

CCustomSpinCtrl::CCustomSpinCtrl() = default;
CCustomSpinCtrl::~CCustomSpinCtrl() = default;

LRESULT CCustomSpinCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CSpinButton::WindowProc(message, wParam, lParam);
}

// ---- Buddy table -------------------------------------------------------------------------

namespace {

// Buddy edit -> the spin that follows it, and the hook that watches the edits' updates.
std::map<HWND, HWND>& BuddyTable() {
  // A local static is built on first use and shared by every control here. The key is the edit, so
  // an edit has one follower at most and a later store under the same edit replaces the earlier
  // spin.
  static std::map<HWND, HWND> table;
  return table;
}
HHOOK g_hHook = nullptr;

// Sees messages sent to this thread's windows before their targets do. When an edit in the table
// reports changed text, the typed number is dressed up as a UDN_DELTAPOS from its spin, so typing
// goes through the same limit logic in OnDeltapos as a click on an arrow.
LRESULT CALLBACK BuddyHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode >= 0 && lParam) {
    const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // For a WM_COMMAND from a control, the high word of wParam is the notification code and lParam
    // is the control's handle; menus and accelerators leave lParam zero.
    if (cwp->message == WM_COMMAND && HIWORD(cwp->wParam) == EN_UPDATE && cwp->lParam) {
      HWND hEdit = (HWND)cwp->lParam;
      auto it = BuddyTable().find(hEdit);
      if (it != BuddyTable().end() && ::IsWindow(it->second)) {
        HWND hSpin = it->second;
        int nLen = ::GetWindowTextLength(hEdit);
        CString strText;
        if (nLen > 0) {
          ::GetWindowText(hEdit, strText.GetBuffer(nLen + 1), nLen + 1);
          strText.ReleaseBuffer();
        }
        // atoi stops at the first character that is not part of a number. With a 0xA0 between
        // digit groups, 1 234 would be read as 1; with it removed the result is 1234. Empty text
        // gives 0.
        strText.Remove((char)0xA0);
        NMUPDOWN nm{};
        nm.hdr.hwndFrom = hSpin;
        nm.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(hSpin);
        nm.hdr.code = UDN_DELTAPOS;
        nm.iPos = std::atoi(strText);
        // A zero delta marks the change as typed: OnDeltapos then takes iPos itself as the new
        // position and does not draw an arrow pushed.
        nm.iDelta = 0;
        // Sent to the spin's parent, where a real notification would go; MFC reflects it from
        // there to the spin's own handler.
        if (HWND hParent = ::GetParent(hSpin))
          ::SendMessage(hParent, WM_NOTIFY, (WPARAM)nm.hdr.idFrom, (LPARAM)&nm);
      }
    }
  }
  // The hook only watches, so the call is passed on whether or not it matched.
  return ::CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

}  // namespace

HWND CDisableSpinButtonCtrl::FollowerOf(HWND hEdit) {
  auto it = BuddyTable().find(hEdit);
  return it == BuddyTable().end() ? nullptr : it->second;
}

bool CDisableSpinButtonCtrl::HookInstalled() { return g_hHook != nullptr; }

// ---- CDisableSpinButtonCtrl --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDisableSpinButtonCtrl, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CDisableSpinButtonCtrl, CSpinButtonCtrl)
  ON_NOTIFY_REFLECT_EX(UDN_DELTAPOS, &CDisableSpinButtonCtrl::OnDeltapos)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CDisableSpinButtonCtrl::CDisableSpinButtonCtrl()
    : m_hBuddy(nullptr),
      m_bAutoDisable(1),
      m_bHooked(0),
      m_bReversed(1),
      m_bPressed(0),
      m_bVertical(1),
      m_rcPressed{0, 0, 0, 0},
      m_rcClient{0, 0, 0, 0},
      m_nPos(0),
      m_nLower(0),
      m_nUpper(0),
      m_nBuddySide(0),
      m_nLimitState(0) {}

// Covers a control whose window never got WM_DESTROY through this class. After OnDestroy a second
// run does no harm, since entries already erased are simply not found.
CDisableSpinButtonCtrl::~CDisableSpinButtonCtrl() { CleanUpHook(); }

void CDisableSpinButtonCtrl::CreatePens() {
  // The first pen stands for all five: they are made together, so its handle tells whether the set
  // exists. That lets PreSubclassWindow and OnPaint both call this freely.
  if (m_penLight.GetSafeHandle()) return;
  m_penLight.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DLIGHT));
  m_penDkShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
  m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  m_penHighlight.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  m_penFace.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
}

// A control taken over from a dialog template already has its range and buddy, and no message will
// announce them, so they are read here. Later changes come in through WindowProc.
void CDisableSpinButtonCtrl::PreSubclassWindow() {
  CreatePens();
  Init();
  CSpinButtonCtrl::PreSubclassWindow();
}

bool CDisableSpinButtonCtrl::SetAutoDisable(bool bAutoDisable) {
  bool bOld = m_bAutoDisable != 0;
  m_bAutoDisable = bAutoDisable ? 1 : 0;
  Init();
  return bOld;
}

// Reads the state back from the control and rebuilds what painting and OnDeltapos rely on: side,
// direction, limits, position, limit state and the buddy's table entry. It can be run again after
// any change.
void CDisableSpinButtonCtrl::Init() {
  // SetAutoDisable may be called before the window exists; the flag is kept and PreSubclassWindow
  // runs this later.
  if (m_hWnd == nullptr) return;
  m_hBuddy = (HWND)::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0);
  DWORD dwStyle = GetStyle();
  if (!m_bAutoDisable) return;
  if (dwStyle & UDS_ALIGNRIGHT)
    m_nBuddySide = 1;
  else if (dwStyle & UDS_ALIGNLEFT)
    m_nBuddySide = 2;
  if (dwStyle & UDS_HORZ) m_bVertical = 0;
  int nLower = 0, nUpper = 0;
  ::SendMessage(m_hWnd, UDM_GETRANGE32, (WPARAM)&nLower, (LPARAM)&nUpper);
  // m_nLower is kept as the smaller number whatever the control's own order. A range with lower
  // 100 and upper 0 is stored as 0 and 100, and m_bReversed tells OnPaint which arrow leads where.
  if (nLower < nUpper) {
    m_bReversed = 0;
    m_nLower = nLower;
    m_nUpper = nUpper;
  } else {
    m_nLower = nUpper;
    m_nUpper = nLower;
  }
  ::GetClientRect(m_hWnd, &m_rcClient);
  m_nPos = (int)::SendMessage(m_hWnd, UDM_GETPOS32, 0, 0);
  // 2 means at the lower limit, 1 at the upper, 0 in between. With a range of 0 to 10, position 10
  // gives 1 and OnPaint greys the arrow that leads upward.
  m_nLimitState = m_nPos == m_nLower ? 2 : (m_nPos == m_nUpper ? 1 : 0);
  if (m_hBuddy && ::IsWindow(m_hBuddy)) {
    char szClass[16] = {};
    ::GetClassName(m_hBuddy, szClass, sizeof szClass);
    bool bEdit = true;
    // Compares the first four letters without regard to case, by setting the lower-case bit:
    // "Edit" and "EDIT" both match, and so does a longer name that begins that way. "RichEdit"
    // does not.
    for (int i = 0; i < 4; ++i) bEdit = bEdit && (szClass[i] | 0x20) == "edit"[i];
    if (bEdit) {
      m_bHooked = 1;
      // One hook serves all the controls, so it is installed just for the first edit buddy.
      // CleanUpHook takes it out again with the last table entry.
      if (g_hHook == nullptr)
        g_hHook = ::SetWindowsHookEx(WH_CALLWNDPROC, BuddyHookProc, nullptr, ::GetCurrentThreadId());
      BuddyTable()[m_hBuddy] = m_hWnd;
    }
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Needs m_hBuddy to be still the old buddy, so callers run it before Init reads a new one.
void CDisableSpinButtonCtrl::CleanUpHook() {
  std::map<HWND, HWND>& table = BuddyTable();
  if (m_hBuddy) {
    auto it = table.find(m_hBuddy);
    if (it != table.end() && (m_hWnd == nullptr || it->second == m_hWnd)) table.erase(it);
  }
  // Entries of this control under any other buddy go too.
  for (auto it = table.begin(); it != table.end();) {
    if (m_hWnd != nullptr && it->second == m_hWnd)
      it = table.erase(it);
    else
      ++it;
  }
  m_bHooked = 0;
  // Other spins may still depend on the hook, so it stays until the table is empty.
  if (table.empty() && g_hHook) {
    ::UnhookWindowsHookEx(g_hHook);
    g_hHook = nullptr;
  }
}

LRESULT CDisableSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base goes first so that the control has already taken the new range or buddy when Init
  // asks for it.
  LRESULT lr = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
  switch (message) {
    case UDM_SETRANGE:
    case UDM_SETRANGE32:
      Init();
      break;
    case UDM_SETBUDDY: {
      // Drops the entry under the former edit; otherwise typing there would go on moving this
      // spin.
      CleanUpHook();
      Init();
      // Puts the spin directly behind its buddy in the Z order, which dialogs also use as the tab
      // order.
      HWND hBuddy = (HWND)wParam;
      if (hBuddy && ::IsWindow(hBuddy))
        ::SetWindowPos(m_hWnd, hBuddy, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    }
    default:
      break;
  }
  return lr;
}

// Takes real arrow steps and the hook's typed values alike. A result of 1 refuses the change and
// TRUE keeps it from the parent; a result of 0 with FALSE lets the control apply it and the parent
// see it too.
BOOL CDisableSpinButtonCtrl::OnDeltapos(NMHDR* pNMHDR, LRESULT* pResult) {
  NMUPDOWN* pUD = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  if (!m_bAutoDisable || pUD == nullptr) {
    if (pResult) *pResult = 0;
    return FALSE;
  }
  // Added in 64 bits, so a position near the end of the int range cannot overflow.
  long long nNew = (long long)pUD->iPos + pUD->iDelta;
  if (nNew < m_nLower) {
    ::SendMessage(m_hWnd, UDM_SETPOS, 0, MAKELPARAM((short)m_nLower, 0));
    if (pResult) *pResult = 1;
    return TRUE;
  }
  // Too high a value is cut to the limit and goes on as a normal change: range 0 to 10, position 9
  // and delta 5 give 14, then 10, which sets limit state 1.
  if (nNew > m_nUpper) nNew = m_nUpper;
  // Also ends the echo of a click. A step from 4 to 5 stores 5; when the control writes 5 into the
  // edit, the hook reports 5 with delta 0, which equals m_nPos and stops here.
  if ((int)nNew == m_nPos) {
    if (pResult) *pResult = 1;
    return TRUE;
  }
  if (pUD->iDelta != 0) m_bPressed = 1;
  if (m_nLower < nNew && nNew < m_nUpper) m_nLimitState = 0;
  if (nNew == m_nUpper) {
    // An arrow that has just reached its limit is painted grey, not pushed in.
    m_bPressed = 0;
    m_nLimitState = m_nLower == m_nUpper ? 3 : 1;
  } else if (nNew == m_nLower) {
    m_nLimitState = 2;
    m_bPressed = 0;
  }
  m_nPos = (int)nNew;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (pResult) *pResult = 0;
  return FALSE;
}

// m_rcPressed is emptied before the base handles the click, so the next pushed paint looks up the
// half under the mouse. While the button stays down, that half is remembered across repeated
// steps.
void CDisableSpinButtonCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  ::SetRectEmpty(&m_rcPressed);
  CSpinButtonCtrl::OnLButtonDown(nFlags, point);
}

// m_bPressed was cleared by the last paint, so this forced repaint shows the arrow raised again.
void CDisableSpinButtonCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
  CSpinButtonCtrl::OnLButtonUp(nFlags, point);
}

// Claims the erase without drawing. OnPaint covers the whole client area in one copy, so erasing
// first would just flicker.
BOOL CDisableSpinButtonCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CDisableSpinButtonCtrl::OnDestroy() {
  // The window handle is still valid here, so table entries can be matched by it.
  CleanUpHook();
  CSpinButtonCtrl::OnDestroy();
}

// Turns an already drawn button into its disabled look: it takes a mask of the black glyph, wipes
// the inside with the face colour, then stamps the glyph back in highlight and shadow.
void CDisableSpinButtonCtrl::DisableRect(CDC& dc, const CRect& rc) {
  CRect r = rc;
  r.DeflateRect(1, 1);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // Mask of the glyph's black pixels.
  CDC dcMono;
  dcMono.CreateCompatibleDC(&dc);
  CBitmap bmMono;
  bmMono.CreateBitmap(r.Width(), r.Height(), 1, 1, nullptr);
  CBitmap* pOldMono = dcMono.SelectObject(&bmMono);
  dcMono.PatBlt(0, 0, r.Width(), r.Height(), WHITENESS);
  // Copying colour to monochrome sets a bit where the source pixel equals the source DC's
  // background colour. With black as background, the black glyph becomes the set bits.
  COLORREF clrOldBk = dc.SetBkColor(RGB(0, 0, 0));
  dcMono.BitBlt(0, 0, r.Width(), r.Height(), &dc, r.left, r.top, SRCCOPY);
  dc.SetBkColor(clrOldBk);
  // Set mask bits are the glyph; the brush goes there (DSPDxax: 0xE20746).
  COLORREF clrOldText = dc.SetTextColor(RGB(0, 0, 0));
  // On the way back, clear mask bits take the text colour and set ones the background colour. The
  // raster operation needs pure black and white here to choose cleanly between keeping the pixel
  // and painting the brush.
  clrOldBk = dc.SetBkColor(RGB(255, 255, 255));
  CBrush brFace(::GetSysColor(COLOR_BTNFACE));
  dc.FillRect(&r, &brFace);
  CBrush brHigh(::GetSysColor(COLOR_BTNHIGHLIGHT));
  CBrush* pOldBrush = dc.SelectObject(&brHigh);
  // The highlight copy is shifted one pixel right and down and the shadow copy goes over it, which
  // gives the etched look. In the other order the highlight would cover the shadow.
  dc.BitBlt(r.left + 1, r.top + 1, r.Width() - 1, r.Height() - 1, &dcMono, 0, 0, 0xE20746);
  CBrush brShadow(::GetSysColor(COLOR_BTNSHADOW));
  dc.SelectObject(&brShadow);
  dc.BitBlt(r.left, r.top, r.Width(), r.Height(), &dcMono, 0, 0, 0xE20746);
  // The local brushes are deleted on return, and a GDI object must not be selected in a DC at that
  // time.
  dc.SelectObject(pOldBrush);
  dc.SetTextColor(clrOldText);
  dc.SetBkColor(clrOldBk);
  dcMono.SelectObject(pOldMono);
}

void CDisableSpinButtonCtrl::DrawPressedRect(CDC& dc, const CRect& rc) {
  if (rc.Width() <= 1 || rc.Height() <= 1) return;
  // Moves the picture one pixel right and down within the same DC so the glyph seems to sink; the
  // edge lines below then cover the row and column left behind.
  dc.BitBlt(rc.left + 1, rc.top + 1, rc.Width() - 1, rc.Height() - 1, &dc, rc.left, rc.top, SRCCOPY);
  auto line = [&](CPen& pen, int x1, int y1, int x2, int y2) {
    CPen* pOld = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectObject(pOld);
  };
  // r and b are the last pixels inside. LineTo leaves out its end point, so a full-width line ends
  // at r + 1: with left 0 and right 16, r is 15 and the line to 16 fills 0 to 15.
  int l = rc.left, t = rc.top, r = rc.right - 1, b = rc.bottom - 1;
  line(m_penShadow, l, b, l, t);
  line(m_penShadow, l, t, r + 1, t);
  line(m_penHighlight, r, t, r, b);
  line(m_penHighlight, l, b, r + 1, b);
  line(m_penDkShadow, l + 1, b - 1, l + 1, t + 1);
  line(m_penDkShadow, l + 1, t + 1, r, t + 1);
  line(m_penLight, r - 1, t + 1, r - 1, b - 1);
  line(m_penLight, l + 1, b - 1, r, b - 1);
  line(m_penFace, l + 2, b - 2, l + 2, t + 2);
  line(m_penFace, l + 2, t + 2, r - 1, t + 2);
}

void CDisableSpinButtonCtrl::OnPaint() {
  // This must come before CPaintDC: its BeginPaint validates the update region and the stock
  // painting would find nothing left to draw.
  if (!m_bAutoDisable) {
    Default();
    return;
  }
  CreatePens();
  CPaintDC dcPaint(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  if (rcClient.Width() <= 0 || rcClient.Height() <= 0) return;
  CDC dc;
  dc.CreateCompatibleDC(&dcPaint);
  CBitmap bm;
  // Made from the paint DC, since a fresh memory DC holds a monochrome bitmap and would yield
  // another one.
  bm.CreateCompatibleBitmap(&dcPaint, rcClient.Width(), rcClient.Height());
  CBitmap* pOldBm = dc.SelectObject(&bm);
  CRect rc = m_rcClient;
  if (rc.IsRectEmpty()) rc = rcClient;
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));

  // With an edit alongside, two pixels are left free at the top, bottom and outer side for an edge
  // that continues the edit's sunken border. The side facing the edit stays open.
  bool bAligned = m_nBuddySide != 0 && m_hBuddy && ::IsWindow(m_hBuddy);
  if (bAligned) {
    rc.top += 2;
    rc.bottom -= 2;
    if (m_nBuddySide == 1)
      rc.right -= 2;
    else
      rc.left += 2;
  }
  CRect rcFirst = rc, rcSecond = rc;
  UINT nFirst, nSecond;
  if (m_bVertical) {
    // An odd height gives the spare pixel to the second half: 21 splits into 10 and 11.
    rcFirst.bottom = rc.top + rc.Height() / 2;
    rcSecond.top = rcFirst.bottom;
    nFirst = DFCS_SCROLLUP;
    nSecond = DFCS_SCROLLDOWN;
  } else {
    rcFirst.right = rc.left + rc.Width() / 2;
    rcSecond.left = rcFirst.right;
    nFirst = DFCS_SCROLLLEFT;
    nSecond = DFCS_SCROLLRIGHT;
  }
  dc.DrawFrameControl(&rcFirst, DFC_SCROLL, nFirst);
  dc.DrawFrameControl(&rcSecond, DFC_SCROLL, nSecond);

  if (bAligned) {
    CRect a = m_rcClient;
    if (a.IsRectEmpty()) a = rcClient;
    auto line = [&](CPen& pen, int x1, int y1, int x2, int y2) {
      CPen* pOld = dc.SelectObject(&pen);
      dc.MoveTo(x1, y1);
      dc.LineTo(x2, y2);
      dc.SelectObject(pOld);
    };
    if (m_nBuddySide == 1) {
      line(m_penShadow, a.left, a.top, a.right, a.top);
      line(m_penDkShadow, a.left, a.top + 1, a.right - 1, a.top + 1);
      line(m_penHighlight, a.right - 1, a.top, a.right - 1, a.bottom);
      line(m_penHighlight, a.left, a.bottom - 1, a.right, a.bottom - 1);
    } else {
      line(m_penShadow, a.left, a.top, a.right, a.top);
      line(m_penShadow, a.left, a.top, a.left, a.bottom);
      line(m_penDkShadow, a.left + 1, a.top + 1, a.right, a.top + 1);
      line(m_penDkShadow, a.left + 1, a.top + 1, a.left + 1, a.bottom - 1);
      line(m_penHighlight, a.left, a.bottom - 1, a.right, a.bottom - 1);
    }
  }

  // The half that moves toward upper: the up (or right) half, swapped when reversed.
  CRect& rcTowardUpper = m_bVertical ? (m_bReversed ? rcSecond : rcFirst) : (m_bReversed ? rcFirst : rcSecond);
  // Comparing addresses finds the other half. For a vertical, unreversed spin at its upper limit,
  // rcTowardUpper is rcFirst, so the up arrow is greyed and the down arrow stays live.
  CRect& rcTowardLower = &rcTowardUpper == &rcFirst ? rcSecond : rcFirst;
  if (m_nLimitState == 1)
    DisableRect(dc, rcTowardUpper);
  else if (m_nLimitState == 2)
    DisableRect(dc, rcTowardLower);

  if (m_bPressed) {
    if (::IsRectEmpty(&m_rcPressed)) {
      DWORD dwPos = ::GetMessagePos();
      // The message position is in screen coordinates and may be negative on a monitor left of or
      // above the main one; these macros keep the sign. A point outside both halves leaves
      // m_rcPressed empty and nothing is drawn pushed.
      POINT pt{GET_X_LPARAM(dwPos), GET_Y_LPARAM(dwPos)};
      ::ScreenToClient(m_hWnd, &pt);
      if (rcFirst.PtInRect(pt))
        m_rcPressed = rcFirst;
      else if (rcSecond.PtInRect(pt))
        m_rcPressed = rcSecond;
    }
    if (!::IsRectEmpty(&m_rcPressed)) DrawPressedRect(dc, CRect(m_rcPressed));
    // Lasts for one paint; the next accepted step sets it again in OnDeltapos.
    m_bPressed = 0;
  }

  dcPaint.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dc, 0, 0, SRCCOPY);
  // bm is destroyed before dc, so it must be out of the DC by then.
  dc.SelectObject(pOldBm);
}
