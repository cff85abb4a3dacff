/*
 * Runs one in-place edit, from making the control to deleting the object. Open creates the window,
 * measures the font and posts a click that places the caret; after that, text changes resize the
 * control to fit. An edit ends through EndEdit, through Abandon or through the destruction of the
 * parent window, and m_bEnding keeps the messages raised by one ending from starting another. Each
 * of these endings deletes the object, so it must live on the heap and no member may be touched
 * afterwards.
 */
#include "stratlab/tools/text/text_edit_wnd.h"

#include <algorithm>
#include <cstring>

#include "legacykit.h"
#include "platform/afxmsg.h"
#include "stratlab/tools/text/text_tool.h"

BEGIN_MESSAGE_MAP(CTextEditWnd, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_DESTROY()
  ON_CONTROL_REFLECT(EN_UPDATE, &CTextEditWnd::OnUpdate)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CTextEditWnd::CTextEditWnd() {
  lstrcpynA(m_Font.faceName, legacykit::LoadResString(60229), sizeof m_Font.faceName);
  m_Font.size = 12;
  m_Font.textColor = 0;
  m_Font.backColor = 0xFFFFFF;
}

// WM_SETFONT and the colour message do not pass ownership, so the font and brush are freed here,
// after the window that used them is gone.
CTextEditWnd::~CTextEditWnd() {
  if (m_hFont) ::DeleteObject(m_hFont);
  if (m_hBackBrush) ::DeleteObject(m_hBackBrush);
}

int CTextEditWnd::Open(CTextTool* pTool, CWnd* pCanvasWnd, const CRect& rcPane, int x, int y, int nClickX,
                       int nClickY) {
  if (!pTool || !pCanvasWnd || !pCanvasWnd->GetSafeHwnd()) return 0;
  m_pTool = pTool;
  m_hCanvas = pCanvasWnd->GetSafeHwnd();
  // The system owns the region once it is set, so it is not deleted here. It also clips the
  // editor, a child of this window, to the pane.
  pCanvasWnd->SetWindowRgn(::CreateRectRgn(rcPane.left, rcPane.top, rcPane.right, rcPane.bottom), FALSE);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
  // The control starts with no size, because its real size depends on the font metrics taken
  // below.
  if (!Create(style, CRect(x - 1, y - 1, x - 1, y - 1), pCanvasWnd, 0)) {
    pCanvasWnd->SetWindowRgn(nullptr, FALSE);
    return 0;
  }
  TEXT_TOOL_STYLE record{};
  std::memcpy(record.faceName, m_Font.faceName, sizeof record.faceName);
  record.size = m_Font.size;
  record.color = m_Font.textColor;
  record.bold = m_Font.bold;
  record.italic = m_Font.italic;
  // The tool's own font builder is used so that the typed text has the face and height of the
  // drawn one; a null context selects its screen branch.
  m_hFont = CTextTool::CreateTextFont(record, nullptr);
  m_hBackBrush = ::CreateSolidBrush(static_cast<COLORREF>(m_Font.backColor));
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), 0);
  SetMargins(0, 0);
  {
    CClientDC dc(this);
    // A fresh context does not carry the control's font, so it is selected before measuring.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_hFont);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    ::SelectObject(dc.GetSafeHdc(), old);
    m_nLineHeight = tm.tmHeight;
    m_nMaxCharWidth = tm.tmMaxCharWidth;
  }
  SetWindowText(m_strInitial);
  // CalcSize multiplies by the line height and character width, so both must be set by now.
  ResizeTo(CalcSize());
  SetFocus();
  SetCapture();
  // Filling in the initial text is not an edit; from here on the flag reports what the user
  // changes.
  SetModify(FALSE);
  // The caret goes where the user clicked.
  const LPARAM at = MAKELPARAM(nClickX - (x - 1), nClickY - (y - 1));
  // The click is posted, so it is handled after Open has returned. It is in the editor's
  // coordinates: with x 100 and a click at 130 it lands at 130 - 99 = 31.
  PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessage(WM_LBUTTONUP, 0, at);
  return 1;
}

// Takes the left edge of the last character on the widest line and adds one and a half of the
// widest character for that character and the next one typed. With that edge at 80, a character
// width of 12 and two lines of 15, the size is 80 + 2 + 18 = 100 by 2 * 15 + 6 = 36.
CSize CTextEditWnd::CalcSize() {
  const int lines = std::max(1, GetLineCount());
  int widest = 0;
  int lastY = -0x7FFFFFFF;
  for (int line = 0; line < lines; ++line) {
    const int first = LineIndex(line);
    // LineLength expects a character index, not a line number, hence the LineIndex call before it.
    const int length = LineLength(first);
    if (length <= 0) continue;
    const CPoint at = PosFromChar(static_cast<UINT>(first + length - 1));
    if (at.y == lastY) continue;
    lastY = at.y;
    widest = std::max(widest, static_cast<int>(at.x));
  }
  return CSize(widest + 2 + m_nMaxCharWidth * 3 / 2, lines * m_nLineHeight + 6);
}

void CTextEditWnd::ResizeTo(CSize size) {
  CRect old;
  // The old rectangle is read before the resize and turned into parent coordinates, so that the
  // uncovered strips can be repainted afterwards.
  GetWindowRect(&old);
  CWnd* parent = GetParent();
  if (parent) parent->ScreenToClient(&old);
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
  if (!parent) return;
  // What the old size covered and the new one does not.
  const CRect now(old.TopLeft(), size);
  // Shrinking from 120 to 100 wide invalidates the 20 columns the editor has left.
  if (old.right > now.right) parent->InvalidateRect(CRect(now.right, old.top, old.right, old.bottom), FALSE);
  if (old.bottom > now.bottom) parent->InvalidateRect(CRect(old.left, now.bottom, old.right, old.bottom), FALSE);
}

void CTextEditWnd::EndEdit() {
  if (m_bEnding) return;
  // Set first, because releasing the capture and destroying the window send messages that would
  // otherwise end the edit again.
  m_bEnding = 1;
  CTextTool* tool = m_pTool;
  if (m_hCanvas && ::IsWindow(m_hCanvas)) ::SetWindowRgn(m_hCanvas, nullptr, TRUE);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  const int modified = GetModify();
  CString text;
  // The text and the modified flag live in the control, so they are read before it is destroyed.
  GetWindowText(text);
  CTextTool::ForgetEditor(this);
  const bool canvasAlive = m_hCanvas && ::IsWindow(m_hCanvas);
  DestroyWindow();
  // The tool gets the text after the window is gone, and only if the canvas window still existed
  // just before.
  if (tool && canvasAlive) tool->ApplyEditedText(modified, text);
  delete this;
}

// Used when the tool or its canvas goes away. The tool pointer is cleared so that nothing reaches
// the tool while the window closes.
void CTextEditWnd::Abandon() {
  if (m_bEnding) return;
  m_bEnding = 1;
  m_pTool = nullptr;
  CTextTool::ForgetEditor(this);
  if (m_hCanvas && ::IsWindow(m_hCanvas)) ::SetWindowRgn(m_hCanvas, nullptr, TRUE);
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_hWnd) DestroyWindow();
  delete this;
}

void CTextEditWnd::PostNcDestroy() {
  // Destroyed with the canvas window: the edit is over and nothing is applied. The object
  // stays with EndEdit or Abandon, which delete it themselves.
  if (m_bEnding) return;
  m_bEnding = 1;
  m_pTool = nullptr;
  CTextTool::ForgetEditor(this);
  delete this;
}

// m_bEnding is left at 0 here, so PostNcDestroy, which comes later, still deletes the object.
void CTextEditWnd::OnDestroy() {
  if (!m_bEnding) {
    // The canvas window is going: let go of everything that points at it.
    m_pTool = nullptr;
    CTextTool::ForgetEditor(this);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  CEdit::OnDestroy();
}

void CTextEditWnd::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  // The tool pointer is null once OnDestroy has run, so a focus loss during destruction applies
  // nothing. EndEdit deletes the object and must stay the last call.
  if (!m_bEnding && m_pTool) EndEdit();
}

namespace {
bool IsClipboardShortcut(UINT nChar) { return nChar == 'A' || nChar == 'C' || nChar == 'V' || nChar == 'X'; }
}  // namespace

void CTextEditWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_F1 || nChar == VK_TAB) return;
  // Ctrl+A, C, V and X act when the key comes up.
  if ((::GetKeyState(VK_CONTROL) & 0x8000) && IsClipboardShortcut(nChar)) return;
  if (nChar == VK_RETURN) {
    CRect rc;
    GetWindowRect(&rc);
    // The window grows by one line before the control inserts the break, so the text has no need
    // to scroll; the next update computes the exact size.
    ResizeTo(CSize(rc.Width(), rc.Height() + m_nLineHeight));
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTextEditWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (::GetKeyState(VK_CONTROL) & 0x8000) {
    switch (nChar) {
      case 'A':
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET, 0, 0);
        return;
      case 'C': Copy(); return;
      case 'V': Paste(); return;
      case 'X': Cut(); return;
      default: break;
    }
  }
  if (nChar == VK_ESCAPE) {
    // Esc applies the text like the other user endings; it does not cancel.
    EndEdit();
    return;
  }
  CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
  // The capture is taken again in case the control let it go; without it a click outside the
  // editor would not arrive here.
  if (m_hWnd && !m_bEnding) SetCapture();
}

void CTextEditWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The control characters of Ctrl+A, C, V and X, and Tab.
  if (nChar == 0x01 || nChar == 0x03 || nChar == 0x16 || nChar == 0x18 || nChar == '\t') return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

// Runs after the control's own handler. With the mouse captured, the point can lie outside the
// client area, even at negative coordinates, and that ends the edit. The object may be gone on
// return, so callers do nothing after it.
void CTextEditWnd::ButtonDown(CPoint point) {
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) {
    EndEdit();
    return;
  }
  SetCapture();
}

void CTextEditWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  CEdit::OnLButtonDown(nFlags, point);
  ButtonDown(point);
}

void CTextEditWnd::OnRButtonDown(UINT nFlags, CPoint point) {
  CEdit::OnRButtonDown(nFlags, point);
  ButtonDown(point);
}

void CTextEditWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  CEdit::OnLButtonUp(nFlags, point);
  if (m_hWnd && !m_bEnding) SetCapture();
}

void CTextEditWnd::OnRButtonUp(UINT nFlags, CPoint point) {
  CEdit::OnRButtonUp(nFlags, point);
  if (m_hWnd && !m_bEnding) SetCapture();
}

// EN_UPDATE comes before the control shows the changed text, so the window already fits when it is
// painted.
void CTextEditWnd::OnUpdate() {
  if (!m_bEnding) ResizeTo(CalcSize());
}

// The returned brush stays the editor's property; the control only paints with it.
HBRUSH CTextEditWnd::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(static_cast<COLORREF>(m_Font.textColor));
  pDC->SetBkColor(static_cast<COLORREF>(m_Font.backColor));
  return m_hBackBrush;
}
