// CColorEditWnd: keys, typed characters, the mouse, scrolling, the context menu, focus and
// painting.
#include <algorithm>
#include <cmath>

#include "conditionbuilder/coloredit.h"
#include "editor/textclasses.h"
#include "legacykit.h"
#include "platform/winimm.h"
#include "platform/winnls.h"
#include "toolkitex/xtglobals.h"

using conditionbuilder_text::IsAlnumByte;
using conditionbuilder_text::IsPrintByte;

namespace {

constexpr UINT IDR_EDITOR_MENU = 130;
constexpr UINT IDC_EDITOR_AND = 645;
constexpr UINT IDC_EDITOR_OR = 646;
constexpr LPARAM kCompositionWindowBit = static_cast<LPARAM>(0x80000000u);

bool IsWordChar(unsigned char b) { return IsAlnumByte(b) || b == '|' || b == '&'; }

// Where a character starts: a column inside a multibyte character moves to its start.
int CharStart(const CString& line, int column) {
  int start = 0;
  while (start < column && start < line.GetLength()) {
    const char* at = line.GetString() + start;
    const int n = std::max(1, static_cast<int>(::CharNext(at) - at));
    if (start + n > column) return start;
    start += n;
  }
  return std::min(column, line.GetLength());
}

int NextCharLength(const CString& line, int column) {
  if (column >= line.GetLength()) return 1;
  const char* at = line.GetString() + column;
  return std::clamp(static_cast<int>(::CharNext(at) - at), 1, line.GetLength() - column);
}

struct OperatorSwap {
  const char* word;
  const char* replacement;
  UINT cursor;
};
constexpr OperatorSwap kSwaps[] = {{"and", "or", IDC_EDITOR_OR}, {"or", "and", IDC_EDITOR_AND},
                                   {"&", "|", IDC_EDITOR_AND},   {"|", "&", IDC_EDITOR_OR},
                                   {"&&", "||", IDC_EDITOR_AND}, {"||", "&&", IDC_EDITOR_OR}};

}  // namespace

BEGIN_MESSAGE_MAP(CColorEditWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_CONTEXTMENU()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
  ON_MESSAGE(WM_IME_SETCONTEXT, &CColorEditWnd::OnImeSetContext)
  ON_COMMAND(ID_EDIT_COPY, &CColorEditWnd::OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT, &CColorEditWnd::OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE, &CColorEditWnd::OnEditPaste)
  ON_COMMAND(ID_EDIT_SELECT_ALL, &CColorEditWnd::OnEditSelectAll)
  ON_COMMAND(ID_EDIT_UNDO, &CColorEditWnd::OnEditUndo)
  ON_COMMAND(ID_EDIT_REDO, &CColorEditWnd::OnEditRedo)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CColorEditWnd::OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CColorEditWnd::OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CColorEditWnd::OnUpdateEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CColorEditWnd::OnUpdateEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CColorEditWnd::OnUpdateEditUndo)
  ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CColorEditWnd::OnUpdateEditRedo)
END_MESSAGE_MAP()

int CColorEditWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_bCaretCreated = false;
  m_hIBeam = ::LoadCursor(nullptr, IDC_IBEAM);
  const HINSTANCE resources = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
  if (resources != nullptr) {
    m_hAndCursor = ::LoadCursor(resources, MAKEINTRESOURCE(IDC_EDITOR_AND));
    m_hOrCursor = ::LoadCursor(resources, MAKEINTRESOURCE(IDC_EDITOR_OR));
  }
  return 0;
}

BOOL CColorEditWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_bUseAccel && m_hAccel != nullptr && pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd &&
      ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg))
    return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- Geometry and the caret ----

int CColorEditWnd::VisibleLines() const {
  CRect client;
  GetClientRect(&client);
  return std::min(client.Height() / std::max(1, m_nLineHeight), m_text.GetCount());
}

int CColorEditWnd::VisibleColumns() const {
  CRect client;
  GetClientRect(&client);
  return client.Width() / std::max(1, m_nCharWidth) - 1;
}

void CColorEditWnd::UpdateCaret(bool show) {
  if (!::IsWindow(m_hWnd) || ::GetFocus() != m_hWnd) return;
  if (show) {
    if (!m_bCaretCreated) {
      ::CreateCaret(m_hWnd, nullptr, 2, m_nLineHeight);
      m_bCaretCreated = true;
    }
    ::ShowCaret(m_hWnd);
  } else if (m_bCaretCreated) {
    ::HideCaret(m_hWnd);
    ::DestroyCaret();
    m_bCaretCreated = false;
  }
  ::SetCaretPos((m_nCaretColumn - m_nLeftColumn) * m_nCharWidth - 1, (m_nCaretLine - m_nTopLine) * m_nLineHeight);
}

void CColorEditWnd::SetTop(int top) {
  if (top == m_nTopLine) return;
  m_nTopLine = top;
  if (::IsWindow(m_hWnd)) {
    SetScrollPos(SB_VERT, m_nTopLine);
    Invalidate();
  }
}

void CColorEditWnd::EnsureCaretVisible() {
  if (!::IsWindow(m_hWnd)) return;
  const int count = m_text.GetCount();
  const int visible = VisibleLines();
  const int last = std::min(count, m_nTopLine + visible);
  if (m_nCaretLine > last - 1 && visible < count - 1)
    SetTop(std::max(0, m_nTopLine + m_nCaretLine - (last - 1)));
  if (m_nCaretLine < m_nTopLine) SetTop(m_nCaretLine);
  const int columns = VisibleColumns();
  int left = m_nLeftColumn;
  if (m_nCaretColumn > m_nLeftColumn + columns) left = m_nCaretColumn - columns + columns / 4;
  if (m_nCaretColumn < m_nLeftColumn) left = std::max(0, m_nCaretColumn - columns / 4);
  if (left != m_nLeftColumn) {
    m_nLeftColumn = std::max(0, left);
    SetScrollPos(SB_HORZ, m_nLeftColumn);
    Invalidate();
  }
}

void CColorEditWnd::UpdateScrollBars() {
  if (!::IsWindow(m_hWnd)) return;
  const int count = m_text.GetCount();
  const int visible = VisibleLines();
  SCROLLINFO vertical{};
  vertical.cbSize = sizeof vertical;
  vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  vertical.nMin = 0;
  vertical.nMax = count > visible ? count - 1 : 0;
  vertical.nPage = static_cast<UINT>(std::max(0, visible));
  vertical.nPos = m_nTopLine;
  SetScrollInfo(SB_VERT, &vertical, TRUE);
  const int columns = VisibleColumns();
  const int longest = m_text.GetMaxLength();
  SCROLLINFO horizontal{};
  horizontal.cbSize = sizeof horizontal;
  horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  horizontal.nMax = longest > columns ? longest - 1 : 0;
  horizontal.nPage = static_cast<UINT>(std::max(0, columns));
  horizontal.nPos = m_nLeftColumn;
  if (m_nHScrollMode == 1 && horizontal.nMax - static_cast<int>(horizontal.nPage) > 0) {
    SetScrollInfo(SB_HORZ, &horizontal, TRUE);
    ShowScrollBar(SB_HORZ, TRUE);
  } else {
    ShowScrollBar(SB_HORZ, FALSE);
  }
}

void CColorEditWnd::ScrollClient(int dx, int dy) {
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  CDC memory;
  CBitmap image;
  if (!memory.CreateCompatibleDC(&dc) || !image.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
    Invalidate();
    return;
  }
  CBitmap* old = memory.SelectObject(&image);
  memory.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
  dc.BitBlt(dx, dy, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

void CColorEditWnd::InvalidateRows(int first, int last) {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  CRect rows(client.left, (first - m_nTopLine) * m_nLineHeight, client.right, (last - m_nTopLine + 1) * m_nLineHeight);
  InvalidateRect(&rows, FALSE);
}

void CColorEditWnd::InvalidateCaretRow() {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  const int top = (m_nCaretLine - m_nTopLine) * m_nLineHeight;
  CRect row(client.left, top - 4, client.right, top + m_nLineHeight + 4);
  InvalidateRect(&row, FALSE);
}

void CColorEditWnd::CollapseSelection() {
  if (m_nAnchorColumn == m_nCaretColumn && m_nAnchorLine == m_nCaretLine) return;
  InvalidateRows(std::min(m_nAnchorLine, m_nCaretLine), std::max(m_nAnchorLine, m_nCaretLine));
  m_nAnchorColumn = m_nCaretColumn;
  m_nAnchorLine = m_nCaretLine;
}

// ---- Keys and characters ----

void CColorEditWnd::MoveWordLeft() {
  const CString line = m_text.GetLine(m_nCaretLine);
  int j = m_nCaretColumn - 1;
  bool skipped = false;
  while (j >= 0 && line[j] == ' ') {
    --j;
    skipped = true;
  }
  while (j >= 0 && IsWordChar(static_cast<unsigned char>(line[j]))) {
    --j;
    skipped = true;
  }
  m_nCaretColumn = skipped ? j + 1 : std::max(0, m_nCaretColumn - 1);
}

void CColorEditWnd::MoveWordRight() {
  const CString line = m_text.GetLine(m_nCaretLine);
  int j = m_nCaretColumn;
  bool skipped = false;
  while (j < line.GetLength() && line[j] == ' ') {
    ++j;
    skipped = true;
  }
  while (j < line.GetLength() && IsWordChar(static_cast<unsigned char>(line[j]))) {
    ++j;
    skipped = true;
  }
  m_nCaretColumn = skipped ? j : std::min(line.GetLength(), m_nCaretColumn + 1);
}

void CColorEditWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const int count = m_text.GetCount();
  const int visible = std::max(1, VisibleLines());
  auto lineLength = [this](int line) { return m_text.GetLine(line).GetLength(); };
  try {
    switch (nChar) {
      case VK_BACK:
      case VK_DELETE:
        if (m_bReadOnly) break;
        UpdateCaret(false);
        BeginEdit();
        if (HasSelection())
          DeleteSelection();
        else if (nChar == VK_BACK)
          DeleteBack();
        else
          DeleteForward();
        CommitEdit();
        break;
      case VK_RETURN:
        if (ctrl && !m_bReadOnly) PostMessage(WM_CHAR, '\r', 0);
        break;
      case VK_PRIOR:
      case VK_NEXT:
      case VK_HOME:
      case VK_END:
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: {
        UpdateCaret(false);
        if (!shift) CollapseSelection();
        if (nChar == VK_PRIOR || nChar == VK_NEXT) {
          const int line = nChar == VK_PRIOR ? std::max(0, m_nCaretLine - visible)
                                             : (m_nCaretLine + visible < count - 1 ? m_nCaretLine + visible : count - 1);
          m_nCaretLine = line;
          m_nCaretColumn = std::min(m_nCaretColumn, lineLength(line));
          // The view keeps a whole page where the text allows.
          SetTop(std::clamp(line, 0, std::max(0, count - visible)));
        } else if (nChar == VK_HOME) {
          m_nCaretColumn = 0;
          if (ctrl) m_nCaretLine = 0;
        } else if (nChar == VK_END) {
          if (ctrl) m_nCaretLine = count - 1;
          m_nCaretColumn = lineLength(m_nCaretLine);
        } else if (nChar == VK_LEFT) {
          if (m_nCaretColumn == 0) {
            if (m_nCaretLine > 0) m_nCaretColumn = lineLength(--m_nCaretLine);
          } else if (ctrl) {
            MoveWordLeft();
          } else {
            m_nCaretColumn = CharStart(m_text.GetLine(m_nCaretLine), m_nCaretColumn - 1);
          }
        } else if (nChar == VK_RIGHT) {
          const CString line = m_text.GetLine(m_nCaretLine);
          if (m_nCaretColumn >= line.GetLength()) {
            if (m_nCaretLine < count - 1) {
              ++m_nCaretLine;
              m_nCaretColumn = 0;
            }
          } else if (ctrl) {
            MoveWordRight();
          } else {
            m_nCaretColumn += NextCharLength(line, m_nCaretColumn);
          }
        } else if (nChar == VK_UP) {
          if (m_nCaretLine > 0) --m_nCaretLine;
          m_nCaretColumn = CharStart(m_text.GetLine(m_nCaretLine), std::min(m_nCaretColumn, lineLength(m_nCaretLine)));
        } else {
          if (m_nCaretLine < count - 1) ++m_nCaretLine;
          m_nCaretColumn = CharStart(m_text.GetLine(m_nCaretLine), std::min(m_nCaretColumn, lineLength(m_nCaretLine)));
        }
        InvalidateRows(std::min(m_nAnchorLine, m_nCaretLine), std::max(m_nAnchorLine, m_nCaretLine));
        break;
      }
      default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
  } catch (CException* e) {
    e->Delete();
  }
  EnsureCaretVisible();
  if (!shift) CollapseSelection();
  UpdateCaret(true);
}

void CColorEditWnd::OnChar(UINT nChar, UINT, UINT) {
  if (m_bReadOnly) return;
  // A character of the code page may come whole (its bytes in wParam, lead byte highest).
  CString typed;
  if (nChar > 0xFF) {
    for (int shift = 24; shift >= 0; shift -= 8)
      if (const unsigned b = (nChar >> shift) & 0xFF; b != 0 || !typed.IsEmpty()) typed += static_cast<char>(b);
  } else if (!m_strPendingChar.IsEmpty() || (nChar >= 0x81 && nChar <= 0xFE)) {
    // A character typed byte by byte is inserted once it is whole: two bytes, or four when
    // the second is a digit.
    m_strPendingChar += static_cast<char>(nChar);
    const int have = m_strPendingChar.GetLength();
    const auto second = have > 1 ? static_cast<unsigned char>(m_strPendingChar[1]) : 0;
    const int whole = have < 2 ? 2 : (second >= '0' && second <= '9' ? 4 : 2);
    if (have < whole) return;
    typed = m_strPendingChar;
    m_strPendingChar.Empty();
  } else {
    typed = CString(static_cast<char>(nChar), 1);
  }
  const auto first = static_cast<unsigned char>(typed[0]);
  if (first >= '0' && first <= '9') return;
  if (!IsPrintByte(first) && first != '\r' && first != '\t') return;
  try {
    UpdateCaret(false);
    BeginEdit();
    if (HasSelection()) DeleteSelection();
    if (first == '\t')
      InsertAtCaret(TabSpaces(m_nCaretColumn));
    else if (first == '\r')
      SplitLine();
    else
      InsertAtCaret(typed);
    CommitEdit();
    UpdateCaret(true);
  } catch (CException* e) {
    e->Delete();
  }
}

// ---- The mouse ----

CPoint CColorEditWnd::PointToPosition(CPoint point) const {
  int line = point.y / std::max(1, m_nLineHeight) + m_nTopLine;
  line = std::clamp(line, 0, m_text.GetCount() - 1);
  const CString text = m_text.GetLine(line);
  int column = (point.x + m_nCharWidth / 2) / std::max(1, m_nCharWidth) + m_nLeftColumn;
  column = CharStart(text, std::clamp(column, 0, text.GetLength()));
  return CPoint(column, line);
}

bool CColorEditWnd::WordAt(int column, int line, int& start, int& end) const {
  if (line < 0 || line >= m_text.GetCount()) return false;
  const CString text = m_text.GetLine(line);
  column = std::clamp(column, 0, text.GetLength());
  start = end = column;
  while (start > 0 && IsWordChar(static_cast<unsigned char>(text[start - 1]))) --start;
  while (end < text.GetLength() && IsWordChar(static_cast<unsigned char>(text[end]))) ++end;
  return end > start;
}

void CColorEditWnd::SetOperatorCursor(const CString& word) {
  if (word.CompareNoCase("and") == 0 || word == "&") {
    if (m_hAndCursor) ::SetCursor(m_hAndCursor);
    m_bOverOperator = true;
  } else if (word.CompareNoCase("or") == 0 || word == "|") {
    if (m_hOrCursor) ::SetCursor(m_hOrCursor);
    m_bOverOperator = true;
  } else {
    m_bOverOperator = false;
  }
}

void CColorEditWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  m_nPressX = point.x;
  m_bSelecting = true;
  SetFocus();
  SetCapture();
  UpdateCaret(false);
  const CPoint at = PointToPosition(point);
  m_nCaretColumn = at.x;
  m_nCaretLine = at.y;
  if (nFlags & MK_SHIFT) {
    Invalidate();
  } else {
    m_nAnchorColumn = m_nCaretColumn;
    m_nAnchorLine = m_nCaretLine;
    HasSelection();
  }
  UpdateCaret(true);
}

void CColorEditWnd::OnLButtonUp(UINT, CPoint) {
  m_bSelecting = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CColorEditWnd::OnMouseMove(UINT, CPoint point) {
  const int w = std::max(1, m_nCharWidth);
  if (m_bSelecting) {
    int column = point.x > m_nPressX ? static_cast<int>(std::floor(double(point.x + w) / w)) - 1 + m_nLeftColumn
                                     : static_cast<int>(std::ceil(double(point.x - w) / w)) + m_nLeftColumn;
    const int line = std::clamp(point.y / std::max(1, m_nLineHeight) + m_nTopLine, 0, m_text.GetCount() - 1);
    const CString text = m_text.GetLine(line);
    column = CharStart(text, std::clamp(column, 0, text.GetLength()));
    if (column != m_nCaretColumn || line != m_nCaretLine) {
      const int oldLine = m_nCaretLine;
      UpdateCaret(false);
      m_nCaretColumn = column;
      m_nCaretLine = line;
      InvalidateRows(std::min(oldLine, line), std::max(oldLine, line));
      HasSelection();
      UpdateCaret(true);
    }
    return;
  }
  const int line = point.y / std::max(1, m_nLineHeight) + m_nTopLine;
  int start = 0, end = 0;
  if (line < m_text.GetCount() &&
      WordAt((point.x + w / 2) / w + m_nLeftColumn, line, start, end))
    SetOperatorCursor(m_text.GetLine(line).Mid(start, end - start));
  else
    m_bOverOperator = false;
}

BOOL CColorEditWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT) {
    if (!m_bOverOperator) ::SetCursor(m_hIBeam);
    return TRUE;
  }
  if (m_bOverOperator) return TRUE;
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CColorEditWnd::SwapOperatorAt(int column, int line) {
  int start = 0, end = 0;
  if (!WordAt(column, line, start, end)) {
    UpdateCaret(true);
    return;
  }
  // The word is selected: caret at its start, anchor at its end.
  m_nCaretColumn = start;
  m_nAnchorColumn = end;
  m_nCaretLine = m_nAnchorLine = line;
  const CString word = m_text.GetLine(line).Mid(start, end - start);
  for (const OperatorSwap& swap : kSwaps) {
    if (word.CompareNoCase(swap.word) != 0) continue;
    if (m_bReadOnly) break;
    BeginEdit();
    InsertText(swap.replacement);
    CommitEdit();
    m_nCaretColumn = start;
    m_nAnchorColumn = start + static_cast<int>(std::strlen(swap.replacement));
    m_nCaretLine = m_nAnchorLine = line;
    if (HCURSOR cursor = swap.cursor == IDC_EDITOR_AND ? m_hAndCursor : m_hOrCursor) ::SetCursor(cursor);
    InvalidateRows(line, line);
    return;
  }
  UpdateCaret(true);
  InvalidateRows(line, line);
}

void CColorEditWnd::OnLButtonDblClk(UINT, CPoint point) {
  m_bSelecting = false;
  SetFocus();
  UpdateCaret(false);
  InvalidateRows(std::min(m_nAnchorLine, m_nCaretLine), std::max(m_nAnchorLine, m_nCaretLine));
  const int line = point.y / std::max(1, m_nLineHeight) + m_nTopLine;
  if (line >= m_text.GetCount()) {
    UpdateCaret(true);
    return;
  }
  try {
    SwapOperatorAt((point.x + m_nCharWidth / 2) / std::max(1, m_nCharWidth) + m_nLeftColumn, line);
  } catch (CException* e) {
    e->Delete();
  }
}

BOOL CColorEditWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint) {
  if (nFlags & (MK_SHIFT | MK_CONTROL)) return FALSE;
  if (!(GetStyle() & (WS_VSCROLL | WS_HSCROLL))) return FALSE;
  const int d = ::MulDiv(-zDelta, 1, 120);
  const int step = d == -1 ? -5 : std::min(5 * d, 5);
  const int top = std::clamp(m_nTopLine + step, 0, std::max(0, m_text.GetCount() - VisibleLines()));
  UpdateCaret(false);
  if (top != m_nTopLine) SetTop(top);
  UpdateCaret(true);
  return TRUE;
}

// ---- Scrolling ----

void CColorEditWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  const int count = m_text.GetCount();
  const int visible = std::max(1, VisibleLines());
  const int bottom = std::max(0, count - visible);
  UpdateCaret(false);
  int top = m_nTopLine;
  switch (nSBCode) {
    case SB_LINEUP:
      if (top > 0) {
        m_nTopLine = --top;
        ScrollClient(0, m_nLineHeight);
        InvalidateRows(top, top);
      }
      break;
    case SB_LINEDOWN:
      if (top < count - visible) {
        m_nTopLine = ++top;
        ScrollClient(0, -m_nLineHeight);
        InvalidateRows(top + visible - 1, top + visible - 1);
      }
      break;
    case SB_PAGEUP:
      SetTop(std::max(0, top - (3 * visible) / 4));
      break;
    case SB_PAGEDOWN:
      SetTop(std::min(bottom, top + (3 * visible) / 4));
      break;
    case SB_TOP:
      SetTop(0);
      break;
    case SB_BOTTOM:
      SetTop(bottom);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      SetTop(std::clamp(static_cast<int>(nPos), 0, count));
      break;
    default:
      break;
  }
  UpdateWindow();
  SetScrollPos(SB_VERT, m_nTopLine);
  UpdateCaret(true);
}

void CColorEditWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  const int columns = VisibleColumns();
  CRect client;
  GetClientRect(&client);
  const int page = client.Width() / std::max(1, m_nCharWidth);
  const int rightmost = std::max(0, m_text.GetMaxLength() - columns);
  int left = m_nLeftColumn;
  UpdateCaret(false);
  switch (nSBCode) {
    case SB_LINELEFT:
      if (left >= 1) --left;
      break;
    case SB_LINERIGHT:
      if (left < m_text.GetMaxLength() - columns) ++left;
      break;
    case SB_PAGELEFT:
      left = std::max(0, left - (3 * page) / 4);
      break;
    case SB_PAGERIGHT:
      left = std::min(rightmost, left + (3 * page) / 4);
      break;
    case SB_LEFT:
      left = 0;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      left = std::clamp(static_cast<int>(nPos), 0, rightmost);
      break;
    default:
      break;
  }
  if (left != m_nLeftColumn) {
    m_nLeftColumn = left;
    Invalidate();
  }
  UpdateWindow();
  SetScrollPos(SB_HORZ, m_nLeftColumn);
  UpdateCaret(true);
}

// ---- Menu, focus and sizes ----

void CColorEditWnd::OnContextMenu(CWnd*, CPoint point) {
  SetFocus();
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  const HINSTANCE resources = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
  CMenu menu;
  if (resources == nullptr || !menu.Attach(::LoadMenu(resources, MAKEINTRESOURCE(IDR_EDITOR_MENU)))) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
    CCmdUI state;
    state.m_nID = popup->GetMenuItemID(static_cast<int>(i));
    if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
    state.m_nIndex = i;
    state.m_nIndexMax = popup->GetMenuItemCount();
    state.m_pMenu = popup;
    state.DoUpdate(this, FALSE);
  }
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CColorEditWnd::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  UpdateCaret(true);
  Notify(EN_SETFOCUS);
}

void CColorEditWnd::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_bCaretCreated) {
    ::DestroyCaret();
    m_bCaretCreated = false;
  }
  Notify(EN_KILLFOCUS);
}

UINT CColorEditWnd::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

LRESULT CColorEditWnd::OnImeSetContext(WPARAM, LPARAM lParam) {
  if (::ImmGetProperty(::GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_AT_CARET) lParam &= ~kCompositionWindowBit;
  return DefWindowProc(WM_IME_SETCONTEXT, 0, lParam);
}

void CColorEditWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  UpdateScrollBars();
}

// The grid takes its cells from the font as it measures on screen.
void CColorEditWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
  CWnd::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  TEXTMETRIC tm{};
  if (dc.GetTextMetrics(&tm)) {
    m_nLineHeight = std::max<int>(1, tm.tmHeight);
    m_nCharWidth = std::max<int>(1, tm.tmAveCharWidth);
  }
  dc.SelectObject(old);
}

BOOL CColorEditWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- Painting ----

void CColorEditWnd::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CXTMemDC dc(&paint, client);
  CFont* old = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(client, m_clrBack);
  CPoint start, end;
  OrderedSelection(start, end);
  auto selected = [&](int column, int line) {
    if (start == end) return false;
    if (line > start.y && line < end.y) return true;
    if (start.y == end.y) return line == start.y && column >= start.x && column < end.x;
    if (line == start.y) return column >= start.x;
    return line == end.y && column < end.x;
  };
  const int count = m_text.GetCount();
  const int last = std::min(count, m_nTopLine + VisibleLines() + 1);
  for (int line = m_nTopLine; line < last; ++line) {
    const int y = (line - m_nTopLine) * m_nLineHeight;
    CRect row(client.left, y, client.right, y + m_nLineHeight);
    if (!CRect().IntersectRect(&row, &paint.m_ps.rcPaint)) continue;
    const CString text = m_text.GetLine(line);
    const std::vector<int32_t>& colours = m_text.GetColours(line);
    for (int column = CharStart(text, m_nLeftColumn); column < text.GetLength();) {
      const int n = NextCharLength(text, column);
      const int x = (column - m_nLeftColumn) * m_nCharWidth;
      const bool inSelection = selected(column, line);
      dc.FillSolidRect(x, y, n * m_nCharWidth, m_nLineHeight, inSelection ? m_clrSelBack : m_clrBack);
      const char c = text[column];
      const bool paren = c == '(' || c == ')';
      COLORREF colour = inSelection ? (paren ? RGB(255, 255, 255) : m_clrSelText)
                                    : (paren ? RGB(0, 0, 255)
                                             : (size_t(column) < colours.size() ? COLORREF(colours[size_t(column)]) : 0));
      dc.SetTextColor(colour);
      dc.TextOut(x, y, text.Mid(column, n));
      column += n;
    }
  }
  dc.SelectObject(old);
}
