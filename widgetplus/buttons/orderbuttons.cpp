// Order buttons.
#include "widgetplus/buttons.h"

#include "basekit/kitdata.h"
#include "buttons/mousetrack.h"

namespace {

// RGB casts its arguments to BYTE, so a sum outside 0 to 255 would wrap around: 250 + 8 is 258,
// which would become 2, nearly black in that channel. Clamped, it stays at 255.
int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Moves the three channels separately. The channel values are widened to int before the sum, so
// negative steps work: 10 - 16 gives -6, which Clamp turns into 0.
COLORREF Shift(COLORREF c, int dr, int dg, int db) {
  return RGB(Clamp(GetRValue(c) + dr), Clamp(GetGValue(c) + dg), Clamp(GetBValue(c) + db));
}

// Measures and draws with whatever font the device context holds, so the caller must select the
// button's font first. nOffset moves the text right and down, which gives the pressed look.
// DT_NOPREFIX draws an ampersand as it stands. The text colour and background mode are put back
// before returning.
void DrawCaption(CDC* pDC, CWnd* pWnd, const CRect& rcClient, COLORREF clrText, int nOffset) {
  CString caption;
  pWnd->GetWindowText(caption);
  if (caption.IsEmpty()) return;
  CRect rc = WpOrderCaptionRect(pDC, caption, rcClient);
  rc.OffsetRect(nOffset, nOffset);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldText = pDC->SetTextColor(clrText);
  pDC->DrawText(caption, rc, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
}


}  // namespace

CRect WpOrderCaptionRect(CDC* pDC, const CString& strCaption, const CRect& rcClient) {
  int nLines = 1;
  for (int i = 0; i < strCaption.GetLength(); ++i)
    if (strCaption[i] == '\n') ++nLines;
  // GetTextExtent does not break lines, so cy is the height of one line even when the caption
  // holds several; the total height is therefore nLines * h.
  CSize whole = pDC->GetTextExtent(strCaption);
  int h = whole.cy, w = 0;
  if (nLines == 1) {
    w = whole.cx;
  } else {
    int start = 0, line = 0;
    // The <= lets a caption ending in a line break yield a last empty line, matching the count in
    // nLines: "A\n" is measured as "A" and "".
    while (start <= strCaption.GetLength()) {
      int end = strCaption.Find('\n', start);
      if (end < 0) end = strCaption.GetLength();
      int cx = pDC->GetTextExtent(strCaption.Mid(start, end - start)).cx + (line == 0 ? 6 : 0);
      if (cx > w) w = cx;
      start = end + 1;
      ++line;
    }
  }
  int left = rcClient.left + (rcClient.Width() - w) / 2;
  int top = rcClient.top + (rcClient.Height() - nLines * h) / 2;
  return CRect(left, top, left + w, top + nLines * h);
}

// ---- COrderButton -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COrderButton, CButton)

BEGIN_MESSAGE_MAP(COrderButton, CButton)
END_MESSAGE_MAP()

COrderButton::COrderButton()
    : m_clrFace(0xFFFFFF), m_clrHover(0xF7EBE9), m_clrText(::GetSysColor(COLOR_BTNTEXT)), m_nLastState(0),
      m_bHover(0), m_bTracking(0) {}

COrderButton::~COrderButton() = default;

// The hover colour is derived from the face, 8 lighter per channel, replacing the one set at
// construction. Nothing is repainted here; call Redraw to show the change.
void COrderButton::SetColorFace(COLORREF clrFace) {
  m_clrFace = clrFace;
  m_clrHover = Shift(clrFace, 8, 8, 8);
}

// May be called before the window exists; it then does nothing, as the first paint uses the
// current fields anyway.
void COrderButton::Redraw() {
  if (m_hWnd) Invalidate(TRUE);
}

void COrderButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // Without this style Windows would paint the button itself and DrawItem would not be called.
  ModifyStyle(0, BS_OWNERDRAW);
}

void COrderButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  bool bPressed = (lpDIS->itemState & ODS_SELECTED) != 0;
  // A change of focus alone leaves the face as it is. The focus code below relies on that, because
  // it removes the old rectangle by drawing over it.
  if (lpDIS->itemAction != ODA_FOCUS) {
    pDC->FillSolidRect(rc, (m_bHover && !bPressed) ? m_clrHover : m_clrFace);
    // Each shade builds on the one before it. A white face gives l1 and l2 white, d1 at 239, d2 at
    // 239 - 26 = 213 and the outline o at 213 - 30 = 183 per channel.
    COLORREF l1 = Shift(m_clrFace, 10, 10, 10), d1 = Shift(m_clrFace, -16, -16, -16);
    COLORREF l2 = Shift(l1, 20, 10, 20), d2 = Shift(d1, -26, -26, -26), o = Shift(d2, -30, -30, -30);
    CRect r2 = rc, r1 = rc;
    r2.DeflateRect(2, 2);
    r1.DeflateRect(1, 1);
    // Swapping the light and dark sides of both inner frames makes the button look sunken instead
    // of raised.
    if (bPressed) {
      pDC->Draw3dRect(r2, d1, l1);
      pDC->Draw3dRect(r1, d2, l2);
    } else {
      pDC->Draw3dRect(r2, l1, d1);
      pDC->Draw3dRect(r1, l2, d2);
    }
    pDC->Draw3dRect(rc, o, o);
    CFont* pOld = pDC->SelectObject(GetFont());
    DrawCaption(pDC, this, rc, m_clrText, bPressed ? 1 : 0);
    if (pOld) pDC->SelectObject(pOld);
  }
  if (!(lpDIS->itemState & ODS_DISABLED)) {
    bool bFocus = (lpDIS->itemState & ODS_FOCUS) != 0;
    bool bWasFocus = (m_nLastState & ODS_FOCUS) != 0;
    // DrawFocusRect inverts pixels, so a second call at the same place erases the first. On a
    // focus action one call therefore shows the rectangle when focus arrives and removes it when
    // focus leaves. A complete repaint has wiped it, so a focused button draws it again.
    if (bFocus != bWasFocus || (bFocus && lpDIS->itemAction == ODA_DRAWENTIRE)) {
      int shorter = rc.Width() < rc.Height() ? rc.Width() : rc.Height();
      // Small buttons get a narrower margin: a shorter side of 8 gives 2, 15 gives 3, and larger
      // sides stay at 3.
      int inset = shorter <= 15 ? shorter / 4 : 3;
      CRect rf = rc;
      rf.DeflateRect(inset, inset);
      pDC->DrawFocusRect(rf);
    }
  }
  // Stored for disabled buttons too, since the next call compares its focus bit with this one.
  m_nLastState = lpDIS->itemState;
}

LRESULT COrderButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    LRESULT lr = CButton::WindowProc(message, wParam, lParam);
    // The font is shared and stays owned by TIV_AFX_DATA; WM_SETFONT only lends its handle to the
    // button.
    SendMessage(WM_SETFONT, (WPARAM)TIV_AFX_DATA::GetData().fontBold.GetSafeHandle(), TRUE);
    return lr == -1 ? -1 : 0;
  }
  LRESULT result = 0;
  if (mousetrack::Track(this, message, m_bTracking, m_bHover, true, 1, result)) return result;
  return CButton::WindowProc(message, wParam, lParam);
}

// ---- COrderCustomButton -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(COrderCustomButton, CButton)

BEGIN_MESSAGE_MAP(COrderCustomButton, CButton)
END_MESSAGE_MAP()

COrderCustomButton::COrderCustomButton() : m_clrBack(0xFFFFFF), m_bHover(0), m_bTracking(0) { SetColor(ORDER_BTN_NORMAL); }
COrderCustomButton::~COrderCustomButton() = default;

// Copies one colour table into the object, indexed by colour group and then by the state number
// from StateIndex. It does not repaint, so a visible button needs Redraw afterwards.
void COrderCustomButton::SetColor(int nKind) {
  static const COLORREF kTables[5][4][4] = {
      {{0x0E0DD9, 0x0E0DD9, 0x0E0DD9, 0xADADAC},
       {0x4E50FC, 0x3537D7, 0x0807C3, 0xFFFFFF},
       {0x2828FE, 0x0E0DD9, 0x0807C3, 0xF3F3F3},
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDDDDDD}},
      {{0xB8700B, 0xB8700B, 0xB8700B, 0xADADAC},
       {0xE9A443, 0xE89109, 0xB76100, 0xFFFFFF},
       {0xD08C21, 0xC37100, 0xB76100, 0xF3F3F3},
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDDDDDD}},
      {{0x306400, 0x306400, 0x306400, 0xADADAC},
       {0x54AF00, 0x4F9B00, 0x255200, 0xFFFFFF},
       {0x458F00, 0x346B00, 0x255200, 0xF3F3F3},
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDDDDDD}},
      {{0x0E5F39, 0x0E5F39, 0x0E5F39, 0xADADAC},
       {0x23B074, 0x2E9466, 0x0B4C2C, 0xFFFFFF},
       {0x278559, 0x117045, 0x0B4C2C, 0xF3F3F3},
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDDDDDD}},
      {{0xADADAC, 0x545353, 0x545353, 0xADADAC},
       {0xFFFFFF, 0xF6FCFA, 0xDDDDDD, 0xFFFFFF},
       {0xF3F3F3, 0xE2ECE8, 0xDDDDDD, 0xF3F3F3},
       {0x000000, 0x000000, 0x000000, 0x000000}},
  };
  static const COLORREF kOtherText[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDDDDDD};
  int k = (nKind >= 0 && nKind <= 4) ? nKind : 4;
  for (int g = 0; g < 4; ++g)
    for (int s = 0; s < 4; ++s) m_clrTable[g][s] = kTables[k][g][s];
  // Kinds outside 0 to 4 borrow table 4 but not its text: kind 7 gets the kOtherText row, while
  // kind 4 keeps its own.
  if (k != nKind)
    for (int s = 0; s < 4; ++s) m_clrTable[CLR_TEXT][s] = kOtherText[s];
}

// Pressed wins over disabled, and the hover counts only when neither applies. The result is the
// column used in m_clrTable.
int COrderCustomButton::StateIndex(UINT nItemState) const {
  if (nItemState & ODS_SELECTED) return 2;
  if (nItemState & ODS_DISABLED) return 3;
  return m_bHover ? 1 : 0;
}

void COrderCustomButton::Redraw() {
  if (m_hWnd) Invalidate(TRUE);
}

void COrderCustomButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

void COrderCustomButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  pDC->FillSolidRect(rc, m_clrBack);
  int s = StateIndex(lpDIS->itemState);
  CPen pen(PS_SOLID, 1, m_clrTable[CLR_FRAME][s]);
  CPen* pOldPen = pDC->SelectObject(&pen);
  // LineTo leaves out its end point, and these lines start one pixel in, so the four corner pixels
  // keep m_clrBack and the frame looks rounded.
  pDC->MoveTo(rc.left + 1, rc.top);
  pDC->LineTo(rc.right - 1, rc.top);
  pDC->MoveTo(rc.left, rc.top + 1);
  pDC->LineTo(rc.left, rc.bottom - 1);
  pDC->MoveTo(rc.right - 1, rc.top + 1);
  pDC->LineTo(rc.right - 1, rc.bottom - 1);
  // The pen is a local object and must be out of the device context before its destructor deletes
  // it.
  pDC->SelectObject(pOldPen);
  pDC->FillSolidRect(rc.left + 1, rc.bottom - 1, rc.Width() - 2, 2, m_clrTable[CLR_FRAME][s]);
  // Splits the inside into two bands. With a height of 24 from top 0, m is 12 and both bands have
  // 11 rows; with 25 the lower band gets the extra row.
  int m = rc.top + 1 + (rc.Height() - 2) / 2;
  pDC->FillSolidRect(CRect(rc.left + 1, rc.top + 1, rc.right - 1, m), m_clrTable[CLR_UPPER][s]);
  pDC->FillSolidRect(CRect(rc.left + 1, m, rc.right - 1, rc.bottom - 1), m_clrTable[CLR_LOWER][s]);
  if (::GetFocus() == m_hWnd) pDC->DrawFocusRect(CRect(rc.left + 2, rc.top + 2, rc.right - 1, rc.bottom - 2));
  CFont* pOld = pDC->SelectObject(GetFont());
  DrawCaption(pDC, this, rc, m_clrTable[CLR_TEXT][s], 0);
  if (pOld) pDC->SelectObject(pOld);
}

LRESULT COrderCustomButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    LRESULT lr = CButton::WindowProc(message, wParam, lParam);
    SendMessage(WM_SETFONT, (WPARAM)TIV_AFX_DATA::GetData().fontBold.GetSafeHandle(), TRUE);
    return lr == -1 ? -1 : 0;
  }
  // DrawItem fills the whole item rectangle, so erasing first would only cause flicker.
  if (message == WM_ERASEBKGND) return 0;
  LRESULT result = 0;
  if (mousetrack::Track(this, message, m_bTracking, m_bHover, true, 1, result)) return result;
  if (message == WM_MOUSEMOVE) Invalidate(TRUE);
  return CButton::WindowProc(message, wParam, lParam);
}
