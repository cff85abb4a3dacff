// The syntax editor: its buffer of lines, edits and undo steps, keyboard, mouse, clipboard
// and drawing; its document and view.
#include "toolkitpro/xtpsyntaxedit.h"

#include <algorithm>
#include <cstring>

#include "platform/afxext.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"

namespace {

// Bytes of the code-page character at an offset (GB18030: one, two or four).
int CharBytes(const std::string& s, int i) {
  // The offset must be the start of a character within the string; a trail byte would be read as a
  // character of its own.
  const auto c = static_cast<unsigned char>(s[static_cast<size_t>(i)]);
  if (c < 0x81) return 1;
  const int n = static_cast<int>(s.size());
  // A digit as second byte marks the four-byte form. Both results are cut at the string's end, so
  // a lone lead byte there counts as one byte and no loop steps past the end.
  if (i + 1 < n && static_cast<unsigned char>(s[static_cast<size_t>(i) + 1]) >= 0x30 &&
      static_cast<unsigned char>(s[static_cast<size_t>(i) + 1]) <= 0x39)
    return std::min(4, n - i);
  return std::min(2, n - i);
}

// Columns of the character at an offset that starts at column col.
int CharColumns(const std::string& s, int i, int col, int tab) {
  const char c = s[static_cast<size_t>(i)];
  // A tab reaches to the next multiple of the tab size: at column 5 with size 4 it is 4 - 1 = 3
  // wide and ends at column 8. At a multiple it has its full width.
  if (c == '\t') return tab - col % tab;
  return static_cast<unsigned char>(c) >= 0x81 ? 2 : 1;
}

// Setting bit 0x20 folds capitals onto small letters, and the neighbours stay out: '@' becomes
// 0x60 and '[' becomes 0x7B, just outside a to z. Bytes from 0x81 count as word characters, so
// double-byte text joins words.
bool WordChar(unsigned char c) { return c >= 0x81 || c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// The result has the length of the input, so Find can use offsets in the lowered copy for the
// original line. A four-byte character passes through as two pairs.
std::string Lower(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x81) {
      ++i;  // a double-byte character's trail byte stays
      continue;
    }
    if (c >= 'A' && c <= 'Z') s[i] = static_cast<char>(c + 32);
  }
  return s;
}

}  // namespace

IMPLEMENT_DYNCREATE(CXTPSyntaxEditCtrl, CWnd)

BEGIN_MESSAGE_MAP(CXTPSyntaxEditCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_MESSAGE(WM_IME_CHAR, &CXTPSyntaxEditCtrl::OnImeChar)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_SIZE()
  ON_WM_GETDLGCODE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTPSyntaxEditCtrl::CXTPSyntaxEditCtrl()
    : m_lines(1), m_startsInComment(1, 0), m_pAutoComplete(std::make_unique<CXTPSyntaxEditAutoCompleteWnd>()) {}
CXTPSyntaxEditCtrl::~CXTPSyntaxEditCtrl() = default;

// The font and its measures come before the completion window. That window's result is not tested:
// the editor works without it, and OpenCompletion checks its handle.
BOOL CXTPSyntaxEditCtrl::Create(CWnd* pParent, const CRect& rect, UINT nID) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_IBEAM));
  // WS_CLIPCHILDREN keeps the editor's drawing off the completion list, which is a child window
  // lying over the text.
  if (!CWnd::CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID)) return FALSE;
  // Positions are computed as column times character width, which needs a font of fixed pitch. The
  // negative height asks for 14 pixels of character height.
  m_font.CreateFont(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, FIXED_PITCH, "宋体");
  Measure();
  if (m_pAutoComplete != nullptr) m_pAutoComplete->Create(this);
  return TRUE;
}

void CXTPSyntaxEditCtrl::OnDestroy() {
  if (m_pAutoComplete != nullptr && ::IsWindow(m_pAutoComplete->GetSafeHwnd())) m_pAutoComplete->DestroyWindow();
  CWnd::OnDestroy();
}

// Takes ownership of the window object. The old window is destroyed before its object goes; null
// leaves the editor without completion. Before the editor has a window only the object is kept,
// and Create makes its window.
void CXTPSyntaxEditCtrl::SetAutoCompleteWnd(CXTPSyntaxEditAutoCompleteWnd* pWnd) {
  if (m_pAutoComplete != nullptr && ::IsWindow(m_pAutoComplete->GetSafeHwnd())) m_pAutoComplete->DestroyWindow();
  m_pAutoComplete.reset(pWnd);
  if (m_pAutoComplete != nullptr && GetSafeHwnd() != nullptr) m_pAutoComplete->Create(this);
}

BOOL CXTPSyntaxEditCtrl::SetEditFont(const LOGFONT& font) {
  // The new font is made aside, so that a failure leaves the editor with its old one. Detach then
  // hands the handle to m_font without deleting it.
  CFont made;
  if (!made.CreateFontIndirect(&font)) return FALSE;
  m_font.DeleteObject();
  m_font.Attach(made.Detach());
  Measure();
  if (GetSafeHwnd() != nullptr) {
    UpdateCaret();
    Invalidate(FALSE);
  }
  return TRUE;
}

void CXTPSyntaxEditCtrl::RefreshSchema() {
  if (GetSafeHwnd() == nullptr) return;
  UpdateCaret();
  Invalidate(FALSE);
}

// Caret and anchor are stored as columns, which shift when tabs change width. They are held as
// byte offsets across the change: after a tab and one letter, column 5 at size 4 is offset 2 and
// becomes column 9 at size 8.
void CXTPSyntaxEditCtrl::SetTabSize(int nTabSize) {
  const int caret = ColumnToOffset(m_caret.nLine, m_caret.nCol);
  const int anchor = ColumnToOffset(m_anchor.nLine, m_anchor.nCol);
  // Columns beyond the line's end have no byte offset, so this part is kept apart and added again.
  // It must be measured with the old tab size.
  const int caretBeyond = std::max(0, m_caret.nCol - GetLineLength(m_caret.nLine));
  const int anchorBeyond = std::max(0, m_anchor.nCol - GetLineLength(m_anchor.nLine));
  m_schema.SetTabSize(nTabSize);
  m_caret.nCol = OffsetToColumn(m_caret.nLine, caret) + caretBeyond;
  m_anchor.nCol = OffsetToColumn(m_anchor.nLine, anchor) + anchorBeyond;
  RefreshSchema();
}

BOOL CXTPSyntaxEditCtrl::GetEditFont(LOGFONT& font) const {
  return m_font.GetSafeHandle() != nullptr && const_cast<CFont&>(m_font).GetLogFont(&font) != 0;
}

// Sets the grid that drawing, mouse and caret share. Both measures are at least 1, because
// GetRowsPerPage and PositionFromPoint divide by them.
void CXTPSyntaxEditCtrl::Measure() {
  if (GetSafeHwnd() == nullptr) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  const CSize x = dc.GetTextExtent("x", 1);
  dc.SelectObject(old);
  m_nRowHeight = std::max<int>(1, tm.tmHeight);
  m_nCharWidth = std::max<int>(1, x.cx);
}

// ---- Text and positions ----------------------------------------------------------------------

void CXTPSyntaxEditCtrl::SetText(LPCSTR lpszText) {
  // The buffer holds at least one line, even for empty or null text. Much of the code relies on
  // this when it clamps a line to GetLineCount() - 1.
  m_lines.assign(1, std::string());
  const char* p = lpszText != nullptr ? lpszText : "";
  for (; *p; ++p) {
    if (*p == '\r') {
      // A CR LF pair is one break, and a lone CR or LF is one as well: "a\r\nb\n" gives the lines
      // "a", "b" and an empty one.
      if (p[1] == '\n') ++p;
      m_lines.emplace_back();
    } else if (*p == '\n') {
      m_lines.emplace_back();
    } else {
      m_lines.back() += *p;
    }
  }
  m_startsInComment.assign(m_lines.size(), 0);
  // Only the first line's state is known, since it starts outside a comment; the others are
  // computed when they are needed.
  m_nStatesValid = 1;
  // Changed compares against this number to see whether an edit added or removed lines.
  m_nLinesBefore = m_lines.size();
  CancelCompletion();
  m_caret = m_anchor = Position{};
  m_nTopRow = 0;
  // The steps hold line numbers and offsets of the old text and would damage the new one. No edit
  // notice is sent from here, so setting the text does not make the view mark its document as
  // modified.
  EmptyUndoBuffer();
  m_bModified = FALSE;
  if (GetSafeHwnd() != nullptr) {
    Invalidate(FALSE);
    UpdateCaret();
  }
}

// Lines are joined with CR LF and nothing follows the last one, so SetText splits the result into
// the same lines again.
CString CXTPSyntaxEditCtrl::GetText() const {
  std::string all;
  size_t total = 0;
  for (const auto& line : m_lines) total += line.size() + 2;
  all.reserve(total);
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (i) all += "\r\n";
    all += m_lines[i];
  }
  return CString(all.c_str(), static_cast<int>(all.size()));
}

CString CXTPSyntaxEditCtrl::GetLineText(int nLine) const {
  if (nLine < 0 || nLine >= GetLineCount()) return CString();
  const std::string& line = m_lines[static_cast<size_t>(nLine)];
  return CString(line.c_str(), static_cast<int>(line.size()));
}

// Finds the start of the character that covers the column. In "a", tab, "b" with size 4, columns 1
// to 3 give offset 1, column 4 gives 2, and columns past the end give 3, the line's length in
// bytes.
int CXTPSyntaxEditCtrl::ColumnToOffset(int nLine, int nCol) const {
  if (nLine < 0 || nLine >= GetLineCount()) return 0;
  const std::string& s = m_lines[static_cast<size_t>(nLine)];
  const int tab = m_schema.GetTabSize();
  int col = 0, i = 0;
  const int n = static_cast<int>(s.size());
  while (i < n) {
    const int w = CharColumns(s, i, col, tab);
    if (col + w > nCol) break;
    col += w;
    i += CharBytes(s, i);
  }
  return i;
}

// The way back from ColumnToOffset. Both walk from the line's start, as a tab's width depends on
// what stands before it.
int CXTPSyntaxEditCtrl::OffsetToColumn(int nLine, int nOffset) const {
  if (nLine < 0 || nLine >= GetLineCount()) return 0;
  const std::string& s = m_lines[static_cast<size_t>(nLine)];
  const int tab = m_schema.GetTabSize();
  int col = 0;
  for (int i = 0; i < nOffset && i < static_cast<int>(s.size()); i += CharBytes(s, i)) col += CharColumns(s, i, col, tab);
  return col;
}

// The length in columns, not in bytes; 0 for a line outside the buffer.
int CXTPSyntaxEditCtrl::GetLineLength(int nLine) const {
  return nLine >= 0 && nLine < GetLineCount() ? OffsetToColumn(nLine, static_cast<int>(m_lines[static_cast<size_t>(nLine)].size())) : 0;
}

// Makes a position valid for the current text. The line is settled first because the column's
// limit depends on it. Columns past the line's end survive only with virtual space on.
CXTPSyntaxEditCtrl::Position CXTPSyntaxEditCtrl::Clamp(Position p) const {
  p.nLine = std::clamp(p.nLine, 0, GetLineCount() - 1);
  p.nCol = std::max(0, p.nCol);
  const int length = GetLineLength(p.nLine);
  if (p.nCol >= length) {
    if (!m_bVirtualSpace) p.nCol = length;
  } else {
    // Inside a tab or a double-byte character: its start.
    p.nCol = OffsetToColumn(p.nLine, ColumnToOffset(p.nLine, p.nCol));
  }
  return p;
}

void CXTPSyntaxEditCtrl::SetCaret(int nLine, int nCol, BOOL bSelect) { MoveCaret(Position{nLine, nCol}, bSelect); }

// The second point becomes the caret and may lie before the first; Find uses this to leave the
// caret at a match's start.
void CXTPSyntaxEditCtrl::SetSelection(int nLine1, int nCol1, int nLine2, int nCol2) {
  m_anchor = Clamp(Position{nLine1, nCol1});
  m_caret = Clamp(Position{nLine2, nCol2});
  EnsureVisible();
}

void CXTPSyntaxEditCtrl::SelectAll() {
  const int last = GetLineCount() - 1;
  SetSelection(0, 0, last, GetLineLength(last));
}

BOOL CXTPSyntaxEditCtrl::HasSelection() const {
  return m_caret.nLine != m_anchor.nLine || m_caret.nCol != m_anchor.nCol;
}

// Gives the two ends in text order, whichever of them is the caret. In each point x is the column
// and y the line.
void CXTPSyntaxEditCtrl::GetSelection(CPoint& ptStart, CPoint& ptEnd) const {
  Position a = m_anchor, b = m_caret;
  if (b.nLine < a.nLine || (b.nLine == a.nLine && b.nCol < a.nCol)) std::swap(a, b);
  ptStart = CPoint(a.nCol, a.nLine);
  ptEnd = CPoint(b.nCol, b.nLine);
}

CString CXTPSyntaxEditCtrl::GetSelectedText() const {
  // The text comes out with CR LF between lines. Columns in virtual space add nothing, since they
  // map to the end of their line.
  if (!HasSelection()) return CString();
  Position a = m_anchor, b = m_caret;
  if (b.nLine < a.nLine || (b.nLine == a.nLine && b.nCol < a.nCol)) std::swap(a, b);
  std::string out;
  for (int line = a.nLine; line <= b.nLine; ++line) {
    const std::string& s = m_lines[static_cast<size_t>(line)];
    const int from = line == a.nLine ? ColumnToOffset(line, a.nCol) : 0;
    const int to = line == b.nLine ? ColumnToOffset(line, b.nCol) : static_cast<int>(s.size());
    if (to > from) out.append(s, static_cast<size_t>(from), static_cast<size_t>(to - from));
    if (line != b.nLine) out += "\r\n";
  }
  return CString(out.c_str(), static_cast<int>(out.size()));
}

void CXTPSyntaxEditCtrl::MoveCaret(Position to, BOOL bSelect) {
  // Only the rows of the selection before and after are drawn again.
  const BOOL hadSelection = HasSelection();
  // The old range is taken before the move. When the selection shrinks, the rows it no longer
  // covers must be drawn again too.
  int first = std::min(m_caret.nLine, m_anchor.nLine), last = std::max(m_caret.nLine, m_anchor.nLine);
  const int top = m_nTopRow;
  m_caret = Clamp(to);
  if (!bSelect) m_anchor = m_caret;
  EnsureVisible();
  // A changed top row has already invalidated the whole window in SetTopRow, and without a
  // selection before or after only the caret has moved.
  if (GetSafeHwnd() == nullptr || m_nTopRow != top || (!hadSelection && !HasSelection())) return;
  first = std::min({first, m_caret.nLine, m_anchor.nLine});
  last = std::max({last, m_caret.nLine, m_anchor.nLine});
  InvalidateRows(first, last);
}

void CXTPSyntaxEditCtrl::InvalidateRows(int nFirst, int nLast) {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CRect rows = client;
  rows.top = std::max(client.top, (nFirst - m_nTopRow) * m_nRowHeight);
  if (nLast >= 0) rows.bottom = std::min(client.bottom, (nLast - m_nTopRow + 1) * m_nRowHeight);
  if (rows.bottom > rows.top) InvalidateRect(&rows, FALSE);
}

// ---- Edits and undo --------------------------------------------------------------------------

void CXTPSyntaxEditCtrl::RawInsert(int nLine, int nOffset, const std::string& text, Position* pEnd) {
  // The text must use '\n' alone for breaks. This reference is valid only up to the first insert
  // into m_lines, so the loop indexes the vector instead.
  std::string& line = m_lines[static_cast<size_t>(nLine)];
  // What followed the insert point is set aside and put behind the last piece. Inserting "x\ny" at
  // offset 1 of "ab" gives "ax" and "yb", with the end after the "y".
  const std::string tail = line.substr(static_cast<size_t>(nOffset));
  line.erase(static_cast<size_t>(nOffset));
  size_t start = 0;
  int at = nLine;
  for (;;) {
    const size_t br = text.find('\n', start);
    m_lines[static_cast<size_t>(at)] += text.substr(start, br == std::string::npos ? std::string::npos : br - start);
    if (br == std::string::npos) break;
    ++at;
    m_lines.insert(m_lines.begin() + at, std::string());
    // Keeps the two vectors equally long. The 0 is a placeholder; Changed, which the callers run
    // next, marks the states from here on as unknown.
    m_startsInComment.insert(m_startsInComment.begin() + at, 0);
    start = br + 1;
  }
  const int endOffset = static_cast<int>(m_lines[static_cast<size_t>(at)].size());
  m_lines[static_cast<size_t>(at)] += tail;
  if (pEnd != nullptr) *pEnd = Position{at, OffsetToColumn(at, endOffset)};
}

// The first position must not lie after the second, and the byte at the second offset stays.
// Breaks go into the deleted text as '\n', the form in which RawInsert can put it back.
void CXTPSyntaxEditCtrl::RawDelete(int nLine1, int nOffset1, int nLine2, int nOffset2, std::string* pDeleted) {
  std::string deleted;
  std::string& first = m_lines[static_cast<size_t>(nLine1)];
  if (nLine1 == nLine2) {
    deleted = first.substr(static_cast<size_t>(nOffset1), static_cast<size_t>(nOffset2 - nOffset1));
    first.erase(static_cast<size_t>(nOffset1), static_cast<size_t>(nOffset2 - nOffset1));
  } else {
    deleted = first.substr(static_cast<size_t>(nOffset1));
    for (int l = nLine1 + 1; l < nLine2; ++l) deleted += "\n" + m_lines[static_cast<size_t>(l)];
    const std::string& last = m_lines[static_cast<size_t>(nLine2)];
    deleted += "\n" + last.substr(0, static_cast<size_t>(nOffset2));
    // The joined line is built before the erase, since it still reads from the last line. Then all
    // lines after the first go, together with their comment states.
    first = first.substr(0, static_cast<size_t>(nOffset1)) + last.substr(static_cast<size_t>(nOffset2));
    m_lines.erase(m_lines.begin() + nLine1 + 1, m_lines.begin() + nLine2 + 1);
    m_startsInComment.erase(m_startsInComment.begin() + nLine1 + 1, m_startsInComment.begin() + nLine2 + 1);
  }
  if (pDeleted != nullptr) *pDeleted = std::move(deleted);
}

// Redoing an insertion and undoing a deletion both insert; the other two cases delete. One record
// thus serves both directions, provided the text around it is as it was when the edit was made.
void CXTPSyntaxEditCtrl::ApplyEdit(const Edit& edit, BOOL bForward, Position* pEnd) {
  if (edit.bInsert == bForward) {
    RawInsert(edit.nLine, edit.nOffset, edit.text, pEnd);
  } else {
    const size_t breaks = static_cast<size_t>(std::count(edit.text.begin(), edit.text.end(), '\n'));
    const size_t lastBreak = edit.text.rfind('\n');
    const int endLine = edit.nLine + static_cast<int>(breaks);
    const int endOffset = breaks ? static_cast<int>(edit.text.size() - lastBreak - 1)
                                 : edit.nOffset + static_cast<int>(edit.text.size());
    RawDelete(edit.nLine, edit.nOffset, endLine, endOffset, nullptr);
    if (pEnd != nullptr) *pEnd = Position{edit.nLine, OffsetToColumn(edit.nLine, edit.nOffset)};
  }
  Changed(edit.nLine);
}

// Deletes and records the edit, but does not push the step, so that DoInsert can add its insertion
// to the same step.
void CXTPSyntaxEditCtrl::DeleteSelectionInto(Step& step) {
  if (!HasSelection()) return;
  Position a = m_anchor, b = m_caret;
  if (b.nLine < a.nLine || (b.nLine == a.nLine && b.nCol < a.nCol)) std::swap(a, b);
  Edit edit{FALSE, a.nLine, ColumnToOffset(a.nLine, a.nCol), {}};
  RawDelete(a.nLine, edit.nOffset, b.nLine, ColumnToOffset(b.nLine, b.nCol), &edit.text);
  Changed(a.nLine);
  step.edits.push_back(std::move(edit));
  // The selection is gone, so caret and anchor meet at its start.
  m_caret = m_anchor = Position{a.nLine, OffsetToColumn(a.nLine, ColumnToOffset(a.nLine, a.nCol))};
}

void CXTPSyntaxEditCtrl::PushStep(Step&& step, BOOL bChain) {
  // The undone steps belong to a text that this new edit has left behind; applied now, their
  // offsets would be wrong.
  m_redo.clear();
  // A chained step gives its edits to the one before, which keeps its own caretBefore, so one undo
  // goes back past both. With no earlier step it stands alone.
  if (bChain && !m_undo.empty()) {
    Step& previous = m_undo.back();
    for (auto& edit : step.edits) previous.edits.push_back(std::move(edit));
    previous.caretAfter = step.caretAfter;
    previous.bTyping = FALSE;
    return;
  }
  m_undo.push_back(std::move(step));
}

// Replaces the selection with the text as one undo step. FALSE means read-only; having nothing to
// do is still TRUE. The text must use '\n' for its breaks.
BOOL CXTPSyntaxEditCtrl::DoInsert(const std::string& text, LPCSTR lpszName, BOOL bChain, BOOL bTyping) {
  if (m_bReadOnly) return FALSE;
  Step step;
  step.strName = lpszName != nullptr ? lpszName : "";
  step.caretBefore = m_caret;
  step.anchorBefore = m_anchor;
  step.bTyping = bTyping;
  const BOOL hadSelection = HasSelection();
  DeleteSelectionInto(step);
  std::string inserted = text;
  // In virtual space the gap to the caret is filled with blanks first.
  const int length = GetLineLength(m_caret.nLine);
  if (m_caret.nCol > length && !text.empty()) inserted.insert(0, static_cast<size_t>(m_caret.nCol - length), ' ');
  Position end = m_caret;
  if (!inserted.empty()) {
    Edit edit{TRUE, m_caret.nLine, ColumnToOffset(m_caret.nLine, std::min(m_caret.nCol, length)), inserted};
    RawInsert(edit.nLine, edit.nOffset, inserted, &end);
    Changed(edit.nLine);
    step.edits.push_back(std::move(edit));
  }
  // Nothing deleted or inserted: no empty step may get onto the undo stack.
  if (step.edits.empty()) return TRUE;
  m_caret = m_anchor = end;
  // The next typed character joins this step only if the caret still stands here, so moving the
  // caret between two characters starts a new step.
  step.caretAfter = end;
  // Characters typed one after another on a line are one step.
  if (bTyping && !bChain && !hadSelection && !m_undo.empty() && m_undo.back().bTyping && m_redo.empty() &&
      m_undo.back().caretAfter.nLine == step.caretBefore.nLine && m_undo.back().caretAfter.nCol == step.caretBefore.nCol &&
      text != "\n")
    bChain = TRUE;
  PushStep(std::move(step), bChain);
  // PushStep has cleared the mark on merging, so it is set again here. After a line break it stays
  // off, and what is typed on the new line becomes a step of its own.
  if (bTyping && !m_undo.empty()) m_undo.back().bTyping = text != "\n";
  m_bModified = TRUE;
  EnsureVisible();
  return TRUE;
}

// Brings CR LF and lone CR to '\n', the only break RawInsert knows. Null counts as empty text,
// which still deletes a selection.
BOOL CXTPSyntaxEditCtrl::InsertText(LPCSTR lpszText, LPCSTR lpszStepName, BOOL bChain) {
  std::string text;
  for (const char* p = lpszText != nullptr ? lpszText : ""; *p; ++p) {
    if (*p == '\r') {
      if (p[1] == '\n') ++p;
      text += '\n';
    } else {
      text += *p;
    }
  }
  return DoInsert(text, lpszStepName, bChain, FALSE);
}

// FALSE only when read-only; an empty selection is a success without a step. The caret and anchor
// from before are kept so that Undo can bring the selection back.
BOOL CXTPSyntaxEditCtrl::DeleteSelection(LPCSTR lpszStepName, BOOL bChain) {
  if (m_bReadOnly) return FALSE;
  if (!HasSelection()) return TRUE;
  Step step;
  step.strName = lpszStepName != nullptr ? lpszStepName : "";
  step.caretBefore = m_caret;
  step.anchorBefore = m_anchor;
  DeleteSelectionInto(step);
  step.caretAfter = m_caret;
  PushStep(std::move(step), bChain);
  m_bModified = TRUE;
  EnsureVisible();
  return TRUE;
}

BOOL CXTPSyntaxEditCtrl::Undo() {
  if (m_bReadOnly || m_undo.empty()) return FALSE;
  Step step = std::move(m_undo.back());
  m_undo.pop_back();
  // Backwards, because each offset counts on the edits before it. After typing over a selection,
  // the typed text must go before the old text returns to its place.
  for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it) ApplyEdit(*it, FALSE, nullptr);
  m_caret = Clamp(step.caretBefore);
  m_anchor = Clamp(step.anchorBefore);
  // Characters typed after a redo must not join this old step.
  step.bTyping = FALSE;
  m_redo.push_back(std::move(step));
  m_bModified = TRUE;
  EnsureVisible();
  return TRUE;
}

BOOL CXTPSyntaxEditCtrl::Redo() {
  if (m_bReadOnly || m_redo.empty()) return FALSE;
  Step step = std::move(m_redo.back());
  m_redo.pop_back();
  // In the order they were made, as each edit's offsets expect the text that the previous one
  // left.
  for (const Edit& edit : step.edits) ApplyEdit(edit, TRUE, nullptr);
  m_caret = m_anchor = Clamp(step.caretAfter);
  m_undo.push_back(std::move(step));
  m_bModified = TRUE;
  EnsureVisible();
  return TRUE;
}

void CXTPSyntaxEditCtrl::EmptyUndoBuffer() {
  m_undo.clear();
  m_redo.clear();
}

// Has to follow each raw edit, with the first line it touched. It limits how much is coloured and
// drawn again, then tells the parent.
void CXTPSyntaxEditCtrl::Changed(int nFromLine) {
  if (m_startsInComment.size() != m_lines.size()) m_startsInComment.resize(m_lines.size(), 0);
  const bool linesChanged = m_lines.size() != m_nLinesBefore;
  m_nLinesBefore = m_lines.size();
  // The lines below keep their colouring unless the edited line now ends in another state.
  bool below = linesChanged;
  if (!linesChanged && m_nStatesValid > nFromLine + 1) {
    // Lexing the edited line alone shows whether the next one still starts as recorded. An
    // ordinary letter leaves that state alone, and then a single row is drawn; opening a comment
    // that runs on flips it.
    ComputeStatesTo(nFromLine);
    bool inComment = m_startsInComment[static_cast<size_t>(nFromLine)] != 0;
    m_schema.Lex(m_lines[static_cast<size_t>(nFromLine)], inComment, m_scratch);
    ++m_nLexed;
    below = static_cast<size_t>(nFromLine) + 1 < m_startsInComment.size() &&
            (m_startsInComment[static_cast<size_t>(nFromLine) + 1] != 0) != inComment;
  } else {
    // With lines added or removed, or the next line's state not yet known, there is nothing to
    // compare with.
    below = true;
  }
  // The edited line's own starting state depends on the lines above it and stays valid; those
  // after it are computed again.
  if (below) m_nStatesValid = std::min(m_nStatesValid, nFromLine + 1);
  if (GetSafeHwnd() == nullptr) return;
  if (linesChanged) {
    Invalidate(FALSE);  // the gutter may widen
  } else {
    InvalidateRows(nFromLine, below ? -1 : nFromLine);
  }
  // SendMessage returns only after the parent has handled the notice. DoInsert, Undo and Redo set
  // the new caret after this, so a handler still finds the old caret.
  NMHDR notice{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(XTP_EDIT_NM_EDITCHANGED)};
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
}

// ---- Find and go to --------------------------------------------------------------------------

BOOL CXTPSyntaxEditCtrl::Find(LPCSTR lpszText, BOOL bMatchCase, BOOL bWholeWord, BOOL bForward, BOOL bWrap) {
  std::string what = lpszText != nullptr ? lpszText : "";
  // The search goes line by line, so text containing a break cannot match.
  if (what.empty() || what.find('\n') != std::string::npos) return FALSE;
  if (!bMatchCase) what = Lower(what);
  Position a = m_anchor, b = m_caret;
  if (b.nLine < a.nLine || (b.nLine == a.nLine && b.nCol < a.nCol)) std::swap(a, b);
  // Forward from the selection's end, backward from its start.
  const Position from = bForward ? b : a;
  const int lines = GetLineCount();
  // Compares in the lowered or original copy, but looks at the neighbours in the line itself. For
  // a whole word neither side may touch a word character; the line's start and end count as free.
  auto matchAt = [&](const std::string& hay, const std::string& line, size_t at) {
    if (hay.compare(at, what.size(), what) != 0) return false;
    if (!bWholeWord) return true;
    const bool before = at > 0 && WordChar(static_cast<unsigned char>(line[at - 1]));
    const bool after = at + what.size() < line.size() && WordChar(static_cast<unsigned char>(line[at + what.size()]));
    return !before && !after;
  };
  // One pass more than there are lines: after wrapping, the last pass returns to the first line
  // for the part that pass 0 left out.
  for (int pass = 0; pass <= lines; ++pass) {
    int line = bForward ? from.nLine + pass : from.nLine - pass;
    if (line >= lines || line < 0) {
      if (!bWrap) return FALSE;
      // The remainder of a negative number is negative, hence the second step: with 5 lines, -1
      // becomes (-1 + 5) % 5 = 4, the last line.
      line = ((line % lines) + lines) % lines;
    }
    const std::string& text = m_lines[static_cast<size_t>(line)];
    const std::string hay = bMatchCase ? text : Lower(text);
    // Only used when the line is the one the search started on, in the first and the last pass.
    const int fromOffset = ColumnToOffset(line, from.nCol);
    const bool firstLine = pass == 0;
    const bool lastPass = pass == lines;  // back on the first line after wrapping
    if (bForward) {
      size_t at = firstLine ? static_cast<size_t>(fromOffset) : 0;
      // Steps by whole characters, so that a match cannot begin at the trail byte of a double-byte
      // character.
      for (; at + what.size() <= hay.size(); at += static_cast<size_t>(CharBytes(text, static_cast<int>(at)))) {
        if (lastPass && static_cast<int>(at) >= fromOffset) break;
        if (matchAt(hay, text, at)) {
          // The caret goes to the match's end, from where the next forward search continues.
          SetSelection(line, OffsetToColumn(line, static_cast<int>(at)), line,
                       OffsetToColumn(line, static_cast<int>(at + what.size())));
          return TRUE;
        }
        if (at >= hay.size()) break;
      }
    } else {
      // Character starts can only be found from the line's beginning, so a backward search also
      // walks forwards and keeps the last match it meets.
      int best = -1;
      // On the first line a match has to end at or before the selection's start, so the current
      // match is not found again.
      const size_t limit = firstLine ? static_cast<size_t>(fromOffset) : hay.size();
      for (size_t at = 0; at + what.size() <= limit && at < hay.size() + 1;
           at += static_cast<size_t>(at < text.size() ? CharBytes(text, static_cast<int>(at)) : 1)) {
        // This part of the line was already searched in the first pass.
        if (lastPass && static_cast<int>(at) < fromOffset) continue;
        if (matchAt(hay, text, at)) best = static_cast<int>(at);
      }
      if (best >= 0) {
        // The caret at the start, so that the next backward search goes on before it.
        SetSelection(line, OffsetToColumn(line, best + static_cast<int>(what.size())), line, OffsetToColumn(line, best));
        return TRUE;
      }
    }
  }
  return FALSE;
}

// Counts whole rows only, so EnsureVisible does not leave the caret on a row that is cut off.
// Without a window the answer is 1.
int CXTPSyntaxEditCtrl::GetRowsPerPage() const {
  CRect client(0, 0, 0, 0);
  if (GetSafeHwnd() != nullptr) GetClientRect(&client);
  return std::max(1, client.Height() / m_nRowHeight);
}

// The last line may become the top row. An unchanged row returns early and so leaves an open
// completion list alone.
void CXTPSyntaxEditCtrl::SetTopRow(int nRow) {
  nRow = std::clamp(nRow, 0, GetLineCount() - 1);
  if (nRow == m_nTopRow) return;
  CancelCompletion();  // the list stands by its row
  m_nTopRow = nRow;
  if (GetSafeHwnd() != nullptr) {
    Invalidate(FALSE);
    UpdateCaret();
  }
}

// Takes a line number counted from 1, as shown in the gutter, and brings numbers outside the text
// to the nearest line. It scrolls only if the line is out of view, and then puts it at the top.
void CXTPSyntaxEditCtrl::GoToLine(int nLine) {
  const int line = std::clamp(nLine - 1, 0, GetLineCount() - 1);
  m_caret = m_anchor = Clamp(Position{line, 0});
  if (line < m_nTopRow || line >= m_nTopRow + GetRowsPerPage()) SetTopRow(line);
  if (GetSafeHwnd() != nullptr) {
    Invalidate(FALSE);
    UpdateCaret();
  }
}

void CXTPSyntaxEditCtrl::EnsureVisible() {
  const int rows = GetRowsPerPage();
  if (m_caret.nLine < m_nTopRow) SetTopRow(m_caret.nLine);
  else if (m_caret.nLine >= m_nTopRow + rows) SetTopRow(m_caret.nLine - rows + 1);
  UpdateCaret();
}

void CXTPSyntaxEditCtrl::SetLineNumbers(BOOL bShow) {
  m_bLineNumbers = bShow;
  if (GetSafeHwnd() != nullptr) {
    Invalidate(FALSE);
    UpdateCaret();
  }
}

// The gutter grows with the number of digits: 120 lines at a character width of 7 give (3 + 1) * 7
// + 6 = 34. Text, caret and mouse use this value, so all of them shift together.
int CXTPSyntaxEditCtrl::GetTextLeft() const {
  if (!m_bLineNumbers) return 2;
  int digits = 1;
  for (int n = GetLineCount(); n >= 10; n /= 10) ++digits;
  return (digits + 1) * m_nCharWidth + 6;
}

CPoint CXTPSyntaxEditCtrl::PositionFromPoint(CPoint point) const {
  const int line = std::clamp(m_nTopRow + point.y / m_nRowHeight, 0, GetLineCount() - 1);
  // Adding half a character picks the nearest gap between characters: with a width of 8 and the
  // text at 2, x = 13 gives column 1 and x = 15 gives column 2.
  const int col = std::max(0, (point.x - GetTextLeft() + m_nCharWidth / 2) / m_nCharWidth);
  // The column comes in x and the line in y. The column may lie past the line's end; Clamp deals
  // with that.
  return CPoint(col, line);
}

// ---- Clipboard -------------------------------------------------------------------------------

void CXTPSyntaxEditCtrl::Copy() {
  const CString text = GetSelectedText();
  // An empty selection leaves the clipboard's contents as they are.
  if (text.IsEmpty() || !::OpenClipboard(m_hWnd)) return;
  if (HGLOBAL block = ::GlobalAlloc(GMEM_DDESHARE, static_cast<size_t>(text.GetLength()) + 1)) {
    if (void* p = ::GlobalLock(block)) {
      // The extra byte carries the terminating zero that CF_TEXT needs.
      std::memcpy(p, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
      ::GlobalUnlock(block);
      ::EmptyClipboard();
      // Once SetClipboardData succeeds the system owns the block, so it is freed here only after a
      // failure.
      if (::SetClipboardData(CF_TEXT, block) == nullptr) ::GlobalFree(block);
    } else {
      ::GlobalFree(block);
    }
  }
  ::CloseClipboard();
}

void CXTPSyntaxEditCtrl::Cut() {
  if (m_bReadOnly || !HasSelection()) return;
  Copy();
  DeleteSelection();
}

void CXTPSyntaxEditCtrl::Paste() {
  if (m_bReadOnly || !::OpenClipboard(m_hWnd)) return;
  CString text;
  HGLOBAL block = ::IsClipboardFormatAvailable(CF_TEXT) ? ::GetClipboardData(CF_TEXT) : nullptr;
  // The block belongs to the clipboard. It is copied up to its terminating zero and unlocked, but
  // not freed.
  if (const char* p = block != nullptr ? static_cast<const char*>(::GlobalLock(block)) : nullptr) {
    text = p;
    ::GlobalUnlock(block);
  }
  ::CloseClipboard();
  // The clipboard is closed by now, so it is not held open while the insertion notifies the
  // parent.
  if (!text.IsEmpty()) InsertText(text);
}

// ---- Colouring -------------------------------------------------------------------------------

void CXTPSyntaxEditCtrl::ComputeStatesTo(int nLine) {
  if (m_startsInComment.size() != m_lines.size()) m_startsInComment.resize(m_lines.size(), 0);
  m_nStatesValid = std::max(1, m_nStatesValid);
  std::vector<XTP_EDIT_TOKEN> tokens;
  while (m_nStatesValid <= nLine && m_nStatesValid < GetLineCount()) {
    // Lex takes the state at the line's start in this variable and leaves the state at its end
    // there.
    bool inComment = m_startsInComment[static_cast<size_t>(m_nStatesValid) - 1] != 0;
    m_schema.Lex(m_lines[static_cast<size_t>(m_nStatesValid) - 1], inComment, tokens);
    ++m_nLexed;
    m_startsInComment[static_cast<size_t>(m_nStatesValid)] = inComment ? 1 : 0;
    ++m_nStatesValid;
  }
}

// The number of lines lexed since the last call; reading it starts the count again.
int CXTPSyntaxEditCtrl::TakeLexedLines() {
  const int n = m_nLexed;
  m_nLexed = 0;
  return n;
}

XTPSyntaxEditToken CXTPSyntaxEditCtrl::GetTokenAt(int nLine, int nCol) {
  if (nLine < 0 || nLine >= GetLineCount()) return xtpEditTokenText;
  // Lexing a line needs its starting state, so the lines above that are not yet known come first.
  // A position at the line's end lies in no token and counts as text.
  ComputeStatesTo(nLine);
  bool inComment = m_startsInComment[static_cast<size_t>(nLine)] != 0;
  std::vector<XTP_EDIT_TOKEN> tokens;
  m_schema.Lex(m_lines[static_cast<size_t>(nLine)], inComment, tokens);
  const int offset = ColumnToOffset(nLine, nCol);
  for (const auto& token : tokens)
    if (offset >= token.nStart && offset < token.nStart + token.nLength) return token.kind;
  return xtpEditTokenText;
}

void CXTPSyntaxEditCtrl::GetLineTokens(int nLine, std::vector<XTP_EDIT_TOKEN>& tokens) {
  // Cleared first, so a line outside the buffer gives an empty list and not the tokens of an
  // earlier call.
  tokens.clear();
  if (nLine < 0 || nLine >= GetLineCount()) return;
  ComputeStatesTo(nLine);
  bool inComment = m_startsInComment[static_cast<size_t>(nLine)] != 0;
  m_schema.Lex(m_lines[static_cast<size_t>(nLine)], inComment, tokens);
}

// The line's starting state must be known already; OnPaint computes it for the first row. The
// selection is painted first, then the text goes over it with a transparent background.
void CXTPSyntaxEditCtrl::DrawLine(CDC* pDC, int nLine, int y, const CRect& client) {
  const std::string& s = m_lines[static_cast<size_t>(nLine)];
  const int left = GetTextLeft();
  const int tab = m_schema.GetTabSize();
  // The selection's part of the line.
  Position a = m_anchor, b = m_caret;
  if (b.nLine < a.nLine || (b.nLine == a.nLine && b.nCol < a.nCol)) std::swap(a, b);
  if (HasSelection() && nLine >= a.nLine && nLine <= b.nLine) {
    const int from = nLine == a.nLine ? a.nCol : 0;
    // One column more than the text shows that the line break is selected, and makes an empty line
    // inside a selection visible.
    const int to = nLine == b.nLine ? b.nCol : GetLineLength(nLine) + 1;
    pDC->FillSolidRect(left + from * m_nCharWidth, y, (to - from) * m_nCharWidth, m_nRowHeight, m_schema.GetSelectionColor());
  }
  bool inComment = m_startsInComment[static_cast<size_t>(nLine)] != 0;
  std::vector<XTP_EDIT_TOKEN> tokens;
  m_schema.Lex(s, inComment, tokens);
  ++m_nLexed;
  // Lexing has just shown how the next line starts. Storing it lets rows drawn from top to bottom
  // go on without lexing a line twice.
  if (static_cast<size_t>(nLine) + 1 < m_startsInComment.size() && m_nStatesValid == nLine + 1) {
    m_startsInComment[static_cast<size_t>(nLine) + 1] = inComment ? 1 : 0;
    ++m_nStatesValid;
  }
  // One pass: runs of one colour drawn with one call; blanks join any run, tabs end it.
  const int n = static_cast<int>(s.size());
  size_t t = 0;
  int col = 0, runStart = -1, runCol = 0;
  COLORREF runColor = 0;
  // Draws the open run up to the given byte and closes it. A run that starts right of the window
  // is dropped without drawing.
  auto flush = [&](int endByte) {
    if (runStart >= 0 && endByte > runStart) {
      const int x = left + runCol * m_nCharWidth;
      if (x < client.right) {
        pDC->SetTextColor(runColor);
        pDC->TextOut(x, y, s.data() + runStart, endByte - runStart);
      }
    }
    runStart = -1;
  };
  int stop = n;
  for (int i = 0; i < n;) {
    while (t < tokens.size() && tokens[t].nStart + tokens[t].nLength <= i) ++t;
    const COLORREF color = m_schema.GetColor(t < tokens.size() ? tokens[t].kind : xtpEditTokenText);
    const char ch = s[static_cast<size_t>(i)];
    if (ch == '\t') {
      flush(i);
      // A tab draws nothing and only moves the column on, so the text after it must start a new
      // run at its own place.
      col += tab - col % tab;
      ++i;
      continue;
    }
    const bool blank = ch == ' ';
    // Blanks outside a run need no drawing, as the background is already there.
    if (runStart < 0 && blank) {
      ++col;
      ++i;
      continue;
    }
    // A blank shows no text colour, so it can stay in a run of any colour, which saves calls
    // between words.
    if (runStart < 0 || (!blank && color != runColor)) {
      flush(i);
      runStart = i;
      runCol = col;
      runColor = color;
    }
    col += static_cast<unsigned char>(ch) >= 0x81 ? 2 : 1;
    i += CharBytes(s, i);
    // Keeps very long lines cheap: four characters past the right edge the walk ends, and the last
    // run is drawn up to there.
    if (left + col * m_nCharWidth > client.right + m_nCharWidth * 4) {  // the rest is off the window
      stop = i;
      break;
    }
  }
  flush(stop);
}

void CXTPSyntaxEditCtrl::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC* pDC = &paint;
  // The rows the update touches.
  CRect update = paint.m_ps.rcPaint;
  // An empty update rectangle is taken as the whole window.
  if (update.IsRectEmpty()) update = client;
  pDC->FillSolidRect(&update, m_schema.GetBackColor());
  CFont* old = pDC->SelectObject(&m_font);
  pDC->SetBkMode(TRANSPARENT);
  const int firstRow = std::max(0, static_cast<int>(update.top) / m_nRowHeight);
  // The first row is rounded down and the last one up, so rows touched in part are drawn whole. An
  // update from 20 to 50 with rows 16 high covers rows 1 to 3.
  const int lastRow = (std::min(client.bottom, update.bottom) + m_nRowHeight - 1) / m_nRowHeight;
  const int last = std::min(GetLineCount(), m_nTopRow + lastRow);
  // Makes the first drawn line's state known; DrawLine then hands the state on from row to row,
  // which needs the loop's ascending order.
  ComputeStatesTo(m_nTopRow + firstRow);
  const int left = GetTextLeft();
  for (int line = m_nTopRow + firstRow; line < last; ++line) {
    const int y = (line - m_nTopRow) * m_nRowHeight;
    if (m_bLineNumbers) {
      CString number;
      number.Format("%d", line + 1);
      pDC->SetTextColor(m_schema.GetLineNumberColor());
      CRect box(0, y, left - 6, y + m_nRowHeight);
      pDC->DrawText(number, &box, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    DrawLine(pDC, line, y, client);
  }
  if (m_bLineNumbers) pDC->FillSolidRect(left - 3, update.top, 1, update.Height(), m_schema.GetLineNumberColor());
  pDC->SelectObject(old);
}

BOOL CXTPSyntaxEditCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPSyntaxEditCtrl::UpdateCaret() {
  // The system caret is shared between windows, so it is moved only while the editor has the
  // focus.
  if (GetSafeHwnd() == nullptr || ::GetFocus() != m_hWnd) return;
  const int row = m_caret.nLine - m_nTopRow;
  ::SetCaretPos(GetTextLeft() + m_caret.nCol * m_nCharWidth, row * m_nRowHeight);
}

// The caret is created with each focus and destroyed when the focus goes, because a message queue
// has only one. A new caret is hidden until ShowCaret.
void CXTPSyntaxEditCtrl::OnSetFocus(CWnd*) {
  ::CreateCaret(m_hWnd, nullptr, 2, m_nRowHeight);
  UpdateCaret();
  ::ShowCaret(m_hWnd);
}

void CXTPSyntaxEditCtrl::OnKillFocus(CWnd*) {
  // The list gets its keys through the editor, so without the focus it could not be used.
  CancelCompletion();
  ::DestroyCaret();
}

void CXTPSyntaxEditCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The list was placed for the old client area.
  CancelCompletion();
  Invalidate(FALSE);
}

// In a dialog this leaves Tab, Enter and the arrow keys to the editor; otherwise they would move
// between the controls.
UINT CXTPSyntaxEditCtrl::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTTAB; }

// ---- Keyboard and mouse ----------------------------------------------------------------------

void CXTPSyntaxEditCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
  // Cleared with each key, so that a mark left by an earlier one cannot swallow a later character.
  m_bEatChar = FALSE;
  // An open list is asked first. The keys it does not take edit as usual, and the list is then
  // checked against the new caret, with 0 for no typed character.
  if (IsCompletionOpen() && CompletionKey(nChar)) return;
  EditKey(nChar);
  if (IsCompletionOpen()) CompletionAfterTyping(0);
}

void CXTPSyntaxEditCtrl::EditKey(UINT nChar) {
  const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
  const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
  // The position one character before (the end of the previous line at a line's start).
  auto previous = [this](Position p) {
    if (p.nCol > 0) {
      // In virtual space there are no characters, so one step back is one column.
      if (p.nCol > GetLineLength(p.nLine)) {
        --p.nCol;
      } else {
        const int offset = ColumnToOffset(p.nLine, p.nCol);
        int prev = 0;
        // A trail byte cannot be told from a character when looking backwards. The walk therefore
        // starts at the line's beginning and remembers the last character start before the offset.
        for (int i = 0; i < offset; i += CharBytes(m_lines[static_cast<size_t>(p.nLine)], i)) prev = i;
        p.nCol = OffsetToColumn(p.nLine, prev);
      }
    } else if (p.nLine > 0) {
      --p.nLine;
      p.nCol = GetLineLength(p.nLine);
    }
    return p;
  };
  Position to = m_caret;
  switch (nChar) {
    case VK_LEFT:
      to = previous(to);
      break;
    case VK_RIGHT: {
      const int length = GetLineLength(to.nLine);
      if (to.nCol < length) {
        const int offset = ColumnToOffset(to.nLine, to.nCol);
        to.nCol = OffsetToColumn(to.nLine, offset + CharBytes(m_lines[static_cast<size_t>(to.nLine)], offset));
      } else if (m_bVirtualSpace) {
        // With virtual space the caret goes on past the line's end and does not move to the next
        // line.
        ++to.nCol;
      } else if (to.nLine + 1 < GetLineCount()) {
        ++to.nLine;
        to.nCol = 0;
      }
      break;
    }
    // The line may become -1 here, or pass the last one below; MoveCaret clamps it.
    case VK_UP: --to.nLine; break;
    case VK_DOWN: ++to.nLine; break;
    case VK_PRIOR: to.nLine -= GetRowsPerPage(); break;
    case VK_NEXT: to.nLine += GetRowsPerPage(); break;
    case VK_HOME:
      if (ctrl) to.nLine = 0;
      to.nCol = 0;
      break;
    case VK_END:
      if (ctrl) to.nLine = GetLineCount() - 1;
      to.nCol = GetLineLength(std::clamp(to.nLine, 0, GetLineCount() - 1));
      break;
    // Without a selection the next character is selected first, so that all deleting goes through
    // DeleteSelection and its undo step.
    case VK_DELETE:
      if (m_bReadOnly) return;
      if (!HasSelection()) {
        // The next character, or the line break at the end.
        Position next = m_caret;
        if (m_caret.nCol < GetLineLength(m_caret.nLine)) {
          const int offset = ColumnToOffset(m_caret.nLine, m_caret.nCol);
          next.nCol = OffsetToColumn(m_caret.nLine, offset + CharBytes(m_lines[static_cast<size_t>(m_caret.nLine)], offset));
        } else if (m_caret.nLine + 1 < GetLineCount()) {
          if (m_caret.nCol > GetLineLength(m_caret.nLine)) InsertText("", nullptr);
          next = Position{m_caret.nLine + 1, 0};
        } else {
          // At the end of the last line there is nothing to delete.
          return;
        }
        m_anchor = next;
      }
      DeleteSelection();
      return;
    case VK_BACK:
      if (m_bReadOnly) return;
      if (!HasSelection()) {
        if (m_caret.nCol > GetLineLength(m_caret.nLine)) {
          // Past the line's end Backspace only moves the caret, as there is no text to remove.
          MoveCaret(Position{m_caret.nLine, m_caret.nCol - 1}, FALSE);
          return;
        }
        const Position before = previous(m_caret);
        // At the start of the text there is no earlier position, and previous gives back the same
        // one.
        if (before.nLine == m_caret.nLine && before.nCol == m_caret.nCol) return;
        m_anchor = m_caret;
        m_caret = before;
      }
      DeleteSelection();
      return;
    // Letters without Ctrl do nothing here; they arrive as characters in OnChar.
    case 'A':
      if (ctrl) SelectAll();
      return;
    case 'C':
    case VK_INSERT:
      if (ctrl) Copy();
      else if (nChar == VK_INSERT && shift) Paste();
      return;
    case 'X':
      if (ctrl) Cut();
      return;
    case 'V':
      if (ctrl) Paste();
      return;
    case 'Z':
      if (ctrl) Undo();
      return;
    case 'Y':
      if (ctrl) Redo();
      return;
    default:
      // Returning here keeps the selection: MoveCaret below would drop it on any other key, even
      // with the caret unmoved.
      return;
  }
  MoveCaret(to, shift);
}

// Takes one whole character or a '\n', as the undo step is marked as typing and following
// characters may join it.
void CXTPSyntaxEditCtrl::TypeChar(const std::string& ch) { DoInsert(ch, nullptr, FALSE, TRUE); }

void CXTPSyntaxEditCtrl::OnChar(UINT nChar, UINT, UINT) {
  const auto c = static_cast<unsigned char>(nChar & 0xFF);
  // Applies to the one character after a key the list took. Anything other than Enter, Tab or
  // Escape is typed as usual.
  if (m_bEatChar) {
    m_bEatChar = FALSE;
    if (c == '\r' || c == '\t' || c == 27) return;  // the key the list took
  }
  if (!m_pendingLead.empty()) {
    // The trail byte of a double-byte character (a four-byte one takes three).
    m_pendingLead += static_cast<char>(c);
    // A digit as second byte means four bytes, the rule CharBytes follows too. Nothing enters the
    // text before the character is complete, so no half character can end up in a line.
    const bool four = static_cast<unsigned char>(m_pendingLead[1]) >= 0x30 && static_cast<unsigned char>(m_pendingLead[1]) <= 0x39;
    if (four && m_pendingLead.size() < 4) return;
    std::string ch;
    // Empties the pending bytes along with taking them, so the next byte starts a new character.
    ch.swap(m_pendingLead);
    TypeChar(ch);
    if (IsCompletionOpen()) CompletionAfterTyping(0);
    return;
  }
  // A lead byte is held until its trail byte comes with the next message.
  if (c >= 0x81 && c != 0xFF) {
    m_pendingLead.assign(1, static_cast<char>(c));
    return;
  }
  if (c == '\r') {
    TypeChar("\n");
    CompletionAfterTyping('\n');
  } else if (c == '\t' || c >= 0x20) {
    // Ctrl+Backspace arrives as 0x7F. Characters below 0x20 other than Enter and Tab do nothing
    // here; Ctrl+C, for example, sends 3 and was handled as a key.
    if (c == 0x7F) return;
    TypeChar(std::string(1, static_cast<char>(c)));
    CompletionAfterTyping(static_cast<char>(c));
  }
}

// ---- Member completion -----------------------------------------------------------------------

BOOL CXTPSyntaxEditCtrl::OnMemberCompletion(const CString&) { return FALSE; }

// Gives the word that ends at the column, with '$' allowed in it. For "a.b1" at column 4 that is
// "b1"; it is empty when the character just before the column is not part of a word.
CString CXTPSyntaxEditCtrl::GetWordBefore(int nLine, int nCol) const {
  if (nLine < 0 || nLine >= GetLineCount() || nCol <= 0) return CString();
  const std::string& s = m_lines[static_cast<size_t>(nLine)];
  const int end = ColumnToOffset(nLine, nCol);
  // Forwards, so that a double-byte character's trail byte is never taken for a character.
  int start = 0;
  for (int i = 0; i < end; i += CharBytes(s, i)) {
    const auto c = static_cast<unsigned char>(s[static_cast<size_t>(i)]);
    // The word can start only after this character, which is a single byte.
    if (!WordChar(c) && c != '$') start = i + 1;
  }
  return start < end ? CString(s.data() + start, end - start) : CString();
}

void CXTPSyntaxEditCtrl::CompletionAfterTyping(char ch) {
  if (ch != 0 && ch != '\n' && m_schema.GetCompletionOpen().Find(ch) >= 0) {
    CancelCompletion();
    // The word ends where the operator was typed; in a comment or a string it is no member.
    const XTPSyntaxEditToken token = GetTokenAt(m_caret.nLine, m_caret.nCol - 1);
    if (token == xtpEditTokenComment || token == xtpEditTokenString) return;
    // The caret stands after the operator, so one column is taken off: with "obj." and the caret
    // at column 4, the word before column 3 is "obj".
    const CString word = GetWordBefore(m_caret.nLine, m_caret.nCol - 1);
    if (!word.IsEmpty()) OpenCompletion(word);
    return;
  }
  if (!IsCompletionOpen()) return;
  // With 0 no character is known, as after Backspace or an arrow key, and only the text and caret
  // tests below decide.
  if (ch == '\n' || (ch != 0 && m_schema.GetCompletionClose().Find(ch) >= 0)) {
    CancelCompletion();
    return;
  }
  // What was typed after the operator selects its entry; the caret leaving it closes the list.
  if (HasSelection() || m_caret.nLine != m_completionStart.nLine || m_caret.nCol < m_completionStart.nCol) {
    CancelCompletion();
    return;
  }
  // What stands between the list's start and the caret has to be word characters throughout;
  // anything else closes the list.
  const std::string& s = m_lines[static_cast<size_t>(m_caret.nLine)];
  const int from = ColumnToOffset(m_caret.nLine, m_completionStart.nCol), to = ColumnToOffset(m_caret.nLine, m_caret.nCol);
  for (int i = from; i < to; i += CharBytes(s, i))
    if (!WordChar(static_cast<unsigned char>(s[static_cast<size_t>(i)]))) {
      CancelCompletion();
      return;
    }
  // With nothing typed yet the prefix is empty and the first entry is selected. A prefix that fits
  // no entry leaves the list open without a selection.
  m_pAutoComplete->SelectPrefix(CString(s.data() + from, to - from));
}

BOOL CXTPSyntaxEditCtrl::OpenCompletion(const CString& strWord) {
  if (m_pAutoComplete == nullptr || m_pAutoComplete->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) return FALSE;
  // This comes before the placing below, which reads the list's size. FALSE means there is nothing
  // to show.
  if (!OnMemberCompletion(strWord)) return FALSE;
  // Text typed from here on is the prefix to look up, and AcceptCompletion replaces it.
  m_completionStart = m_caret;
  // Under the caret's row, the entries' text under the typed text; above the row when the
  // list would leave the editor at its bottom.
  CRect client;
  GetClientRect(&client);
  const int rowTop = (m_caret.nLine - m_nTopRow) * m_nRowHeight;
  const int rows = std::min<int>(CXTPSyntaxEditAutoCompleteWnd::kMaxVisibleRows, static_cast<int>(m_pAutoComplete->GetList().size()));
  const int height = rows * m_pAutoComplete->GetRowHeight() + m_pAutoComplete->GetBorderWidth();
  const int width = m_pAutoComplete->GetWndWidth();
  // 21 is where OnPaint starts an entry's text within the list: 19 past the glyph and 2 more.
  int x = GetTextLeft() + m_caret.nCol * m_nCharWidth - 21;
  // The left limit is applied last, so a list wider than the editor starts at 0 and is cut at the
  // right.
  x = std::max(0, std::min(x, static_cast<int>(client.right) - width));
  int y = rowTop + m_nRowHeight;
  // The list goes above only where it fits completely; otherwise it stays below, even if the
  // bottom cuts it.
  if (y + height > client.bottom && rowTop - height >= 0) y = rowTop - height;
  if (!m_pAutoComplete->Open(CPoint(x, y))) return FALSE;
  // Selects the first entry, so that Enter straight after the operator takes it.
  m_pAutoComplete->SelectPrefix(CString());
  return TRUE;
}

void CXTPSyntaxEditCtrl::CancelCompletion() {
  if (IsCompletionOpen()) m_pAutoComplete->Close();
}

// Replaces what was typed since the list opened with the selected entry. FALSE means that nothing
// was inserted; the list then stays as it is, and the caller closes it.
BOOL CXTPSyntaxEditCtrl::AcceptCompletion() {
  if (!IsCompletionOpen()) return FALSE;
  const int selected = m_pAutoComplete->GetSelected();
  const std::vector<XTP_EDIT_ACDATA>& entries = m_pAutoComplete->GetList();
  if (selected < 0 || selected >= static_cast<int>(entries.size())) return FALSE;
  // Copied, because the entries belong to the list window and the insertion runs the parent's
  // handler before it is finished.
  const CString text = entries[static_cast<size_t>(selected)].m_strText;
  const Position start = m_completionStart;
  m_pAutoComplete->Close();
  // Selecting the typed part lets the insertion replace it in one undo step: in "obj.na" with the
  // start at column 4, "na" gives way to "name" and the line reads "obj.name".
  if (m_caret.nLine == start.nLine && m_caret.nCol >= start.nCol) m_anchor = start;
  InsertText(text);
  InvalidateRows(m_caret.nLine, m_caret.nLine);
  return TRUE;
}

// TRUE means that the list has used the key and the editor must not act on it.
BOOL CXTPSyntaxEditCtrl::CompletionKey(UINT nChar) {
  switch (nChar) {
    case VK_ESCAPE:
      CancelCompletion();
      // Windows sends a character after this key. The mark makes OnChar drop it; for Enter and Tab
      // it would otherwise add a break or a tab behind the accepted entry.
      m_bEatChar = TRUE;
      return TRUE;
    case VK_RETURN:
    case VK_TAB:
      if (!AcceptCompletion()) {
        CancelCompletion();
        return FALSE;  // nothing selected: the key is the editor's
      }
      m_bEatChar = TRUE;
      return TRUE;
    case VK_UP: m_pAutoComplete->MoveSelection(-1); return TRUE;
    case VK_DOWN: m_pAutoComplete->MoveSelection(1); return TRUE;
    // A page is as many entries as the list shows; MoveSelection stops at its first and last
    // entry.
    case VK_PRIOR: m_pAutoComplete->MoveSelection(-std::max(1, m_pAutoComplete->GetVisibleRowCount())); return TRUE;
    case VK_NEXT: m_pAutoComplete->MoveSelection(std::max(1, m_pAutoComplete->GetVisibleRowCount())); return TRUE;
    default: return FALSE;
  }
}

LRESULT CXTPSyntaxEditCtrl::OnImeChar(WPARAM wParam, LPARAM) {
  // A double-byte character in one message: the lead byte high.
  if (wParam > 0xFF) {
    // Lead byte first: OnChar holds it and types the character when the trail byte follows. 0xB0A1
    // is passed on as 0xB0 and then 0xA1.
    OnChar(static_cast<UINT>((wParam >> 8) & 0xFF), 1, 0);
    OnChar(static_cast<UINT>(wParam & 0xFF), 1, 0);
  } else {
    OnChar(static_cast<UINT>(wParam), 1, 0);
  }
  return 0;
}

void CXTPSyntaxEditCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CancelCompletion();
  SetFocus();
  const CPoint at = PositionFromPoint(point);
  const Position p = Clamp(Position{at.y, at.x});
  // A press inside the selection starts dragging it.
  CPoint start, end;
  GetSelection(start, end);
  auto before = [](int l1, int c1, int l2, int c2) { return l1 < l2 || (l1 == l2 && c1 < c2); };
  // The selection's start counts as inside and its end as outside. With Shift the press extends
  // the selection, and read-only text cannot be dragged.
  m_bDragging = HasSelection() && !(nFlags & MK_SHIFT) && !m_bReadOnly && !before(p.nLine, p.nCol, start.y, start.x) &&
                before(p.nLine, p.nCol, end.y, end.x);
  // While dragging, the selection has to stay, because DropSelection moves it when the button is
  // released.
  if (!m_bDragging) MoveCaret(p, (nFlags & MK_SHIFT) != 0);
  m_bSelecting = TRUE;
  // With the mouse captured, moves and the release also arrive from outside the window.
  SetCapture();
}

void CXTPSyntaxEditCtrl::OnMouseMove(UINT, CPoint point) {
  if (!m_bSelecting || m_bDragging) return;
  const CPoint at = PositionFromPoint(point);
  // A point below the window gives a line beyond the last visible row, and MoveCaret then scrolls,
  // so dragging down selects further text.
  MoveCaret(Position{at.y, at.x}, TRUE);
}

void CXTPSyntaxEditCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bSelecting = FALSE;
  if (GetCapture() == this) ReleaseCapture();
  // A plain selection is already complete at this point; only a drag still has work to do.
  if (!m_bDragging) return;
  m_bDragging = FALSE;
  const CPoint at = PositionFromPoint(point);
  // Whether the text is copied or moved depends on Ctrl at the release, not at the press.
  DropSelection(at.y, at.x, (nFlags & MK_CONTROL) != 0);
}

// FALSE means that no text was moved or copied. The drop position refers to the text as it is
// before the selection is taken out.
BOOL CXTPSyntaxEditCtrl::DropSelection(int nLine, int nCol, BOOL bCopy) {
  Position drop = Clamp(Position{nLine, nCol});
  CPoint start, end;
  GetSelection(start, end);
  auto before = [](int l1, int c1, int l2, int c2) { return l1 < l2 || (l1 == l2 && c1 < c2); };
  // Dropped on itself: a click that leaves the caret there.
  if (m_bReadOnly || !HasSelection() ||
      (!before(drop.nLine, drop.nCol, start.y, start.x) && before(drop.nLine, drop.nCol, end.y, end.x))) {
    MoveCaret(drop, FALSE);
    return FALSE;
  }
  // Read before the deletion, which removes both the text and the selection.
  const CString text = GetSelectedText();
  if (!bCopy) {
    // The drop point as it will be once the selection is gone (in bytes, tabs may widen).
    const int dropOffset = ColumnToOffset(drop.nLine, drop.nCol);
    const int startOffset = ColumnToOffset(start.y, start.x);
    const int endOffset = ColumnToOffset(end.y, end.x);
    int line = drop.nLine, offset = dropOffset;
    if (!before(drop.nLine, drop.nCol, end.y, end.x)) {
      if (drop.nLine == end.y) {
        line = start.y;
        // On the selection's last line the drop point joins the first line: with bytes 2 to 4 of
        // "abcdef" moved to offset 5, it becomes 2 + (5 - 4) = 3 in "abef".
        offset = startOffset + (dropOffset - endOffset);
      } else {
        // Further down only the line number changes, by the breaks the selection contained. A drop
        // before the selection needs no change.
        line -= end.y - start.y;
      }
    }
    DeleteSelection();
    // The column is worked out in the new text, since a tab before the drop point may now have
    // another width.
    drop = Position{line, OffsetToColumn(line, offset)};
  }
  m_caret = m_anchor = drop;
  const Position from = drop;
  InsertText(text, nullptr, !bCopy);  // a move is one undo step
  // The inserted text is left selected, from the drop point to the caret.
  m_anchor = from;
  InvalidateRows(std::min(from.nLine, m_caret.nLine), -1);
  return TRUE;
}

BOOL CXTPSyntaxEditCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
  // Three rows for each full notch: a delta of 120 goes three rows up and -240 six rows down.
  // SetTopRow keeps the result within the text.
  SetTopRow(m_nTopRow - zDelta / WHEEL_DELTA * 3);
  return TRUE;
}

// ---- Document and view -----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTPSyntaxEditDoc, CDocument)

BOOL CXTPSyntaxEditDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

IMPLEMENT_DYNCREATE(CXTPSyntaxEditView, CView)

CXTPSyntaxEditView::CXTPSyntaxEditView() : CXTPSyntaxEditView(RUNTIME_CLASS(CXTPSyntaxEditCtrl)) {}

CXTPSyntaxEditView::CXTPSyntaxEditView(CRuntimeClass* pEditClass) {
  // The class has to derive from the editor and be creatable at run time. In the other cases a
  // plain editor is made below, so m_pEdit is set before any of the view's methods use it.
  CObject* made = pEditClass != nullptr && pEditClass->IsDerivedFrom(RUNTIME_CLASS(CXTPSyntaxEditCtrl)) ? pEditClass->CreateObject() : nullptr;
  m_pEdit.reset(made != nullptr ? static_cast<CXTPSyntaxEditCtrl*>(made) : new CXTPSyntaxEditCtrl);
}

CXTPSyntaxEditView::~CXTPSyntaxEditView() = default;

BEGIN_MESSAGE_MAP(CXTPSyntaxEditView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CXTPSyntaxEditView::OnFilePrintPreview)
END_MESSAGE_MAP()

void CXTPSyntaxEditView::OnDraw(CDC*) {}

int CXTPSyntaxEditView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  // The editor starts without a size and gets it in OnSize. Returning -1 makes Windows give up
  // creating the view.
  return m_pEdit->Create(this, CRect(0, 0, 0, 0), 1) ? 0 : -1;
}

void CXTPSyntaxEditView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // A size message can arrive before the editor has its window.
  if (m_pEdit->GetSafeHwnd() != nullptr) m_pEdit->MoveWindow(0, 0, cx, cy);
}

void CXTPSyntaxEditView::OnSetFocus(CWnd*) {
  // Keys are meant for the editor, so the view passes the focus on.
  if (m_pEdit->GetSafeHwnd() != nullptr) m_pEdit->SetFocus();
}

BOOL CXTPSyntaxEditView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
  // Only the notice from this view's own editor counts; others go on to the base class.
  if (notice != nullptr && notice->hwndFrom == m_pEdit->GetSafeHwnd() &&
      static_cast<int>(notice->code) == XTP_EDIT_NM_EDITCHANGED) {
    if (CDocument* pDoc = GetDocument()) pDoc->SetModifiedFlag(TRUE);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CView::OnNotify(wParam, lParam, pResult);
}

// ---- Printing --------------------------------------------------------------------------------

namespace {

// An inch is 254 tenths of a millimetre: 15 mm at 600 dpi are 150 * 600 / 254, rounded to 354.
int MmToPixels(int mm, int dpi) { return ::MulDiv(mm * 10, dpi, 254); }

int ScreenDpi() {
  HDC dc = ::GetDC(nullptr);
  const int dpi = dc != nullptr ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc != nullptr) ::ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// The editor's font at a resolution (its height scaled from the screen's).
BOOL MakeFontAt(CXTPSyntaxEditCtrl& edit, int dpi, double scale, CFont& font) {
  LOGFONT lf{};
  if (!edit.GetEditFont(lf)) return FALSE;
  const double height = static_cast<double>(lf.lfHeight) * dpi / ScreenDpi() * scale;
  // Rounds away from zero and keeps the sign, as a negative height means character height. -14 at
  // 96 dpi becomes -87.5 at 600 dpi and is rounded to -88.
  lf.lfHeight = static_cast<LONG>(height < 0 ? height - 0.5 : height + 0.5);
  // A height of 0 would ask for the default size and not for the smallest one.
  if (lf.lfHeight == 0) lf.lfHeight = -1;
  // Width 0 lets the font mapper choose the width that goes with the new height.
  lf.lfWidth = 0;
  return font.CreateFontIndirect(&lf);
}

}  // namespace

// Breaks the whole text into rows and pages once, in the device's pixels. Printing and preview
// both draw from this layout. The rows hold line numbers and offsets, so the text must not change
// while the object is in use.
CXTPSyntaxEditPrinter::CXTPSyntaxEditPrinter(CXTPSyntaxEditCtrl& edit, CDC* pDC, int nWidth, int nHeight, int nDpi)
    : m_edit(edit), m_nWidth(std::max(1, nWidth)), m_nHeight(std::max(1, nHeight)), m_nDpi(std::max(1, nDpi)) {
  const int side = MmToPixels(15, m_nDpi), top = MmToPixels(20, m_nDpi);
  m_text.SetRect(side, top, m_nWidth - side, m_nHeight - top);
  // On paper too small for the margins the whole sheet is used.
  if (m_text.Width() < 1 || m_text.Height() < 1) m_text.SetRect(0, 0, m_nWidth, m_nHeight);
  if (MakeFontAt(edit, m_nDpi, 1.0, m_font) && pDC != nullptr) {
    CFont* old = pDC->SelectObject(&m_font);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    m_nRowHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
    m_nCharWidth = std::max<int>(1, pDC->GetTextExtent("x", 1).cx);
    pDC->SelectObject(old);
  }
  m_nColumns = std::max(1, m_text.Width() / m_nCharWidth);
  const int rowsPerPage = std::max(1, m_text.Height() / m_nRowHeight);
  // The rows: each line, carried on to the next row where it passes the columns.
  const int tab = edit.GetSchema().GetTabSize();
  const std::vector<std::string>& lines = edit.GetLines();
  std::vector<Row> rows;
  for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
    const std::string& text = lines[static_cast<size_t>(line)];
    const int n = static_cast<int>(text.size());
    Row row{line, 0, 0, 0};
    int col = 0;
    for (int i = 0; i < n;) {
      const int w = CharColumns(text, i, col, tab);
      // The second condition lets each row take at least one character, even one wider than the
      // row; without it the loop would not get on. With 10 columns, a plain line of 25 characters
      // gives rows of 10, 10 and 5.
      if (col + w - row.nStartColumn > m_nColumns && i > row.nFrom) {
        row.nTo = i;
        rows.push_back(row);
        // The next row remembers its column within the line, so tabs on a continued row keep the
        // width they have in the editor.
        row = Row{line, i, i, col};
      }
      col += w;
      i += CharBytes(text, i);
    }
    // The rest of the line; for an empty line this is an empty row, which keeps its place on the
    // page.
    row.nTo = n;
    rows.push_back(row);
  }
  for (size_t at = 0; at < rows.size(); at += static_cast<size_t>(rowsPerPage))
    m_pages.emplace_back(rows.begin() + static_cast<std::ptrdiff_t>(at),
                         rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), at + static_cast<size_t>(rowsPerPage))));
  // At least one page must exist, because the preview clamps its page number between 1 and the
  // page count.
  if (m_pages.empty()) m_pages.emplace_back();
}

CXTPSyntaxEditPrinter::~CXTPSyntaxEditPrinter() = default;

// Draws one page, counted from 1, into any rectangle; numbers outside the layout draw nothing. The
// scale comes from the width alone, so the target should have the paper's proportions.
void CXTPSyntaxEditPrinter::DrawPage(CDC* pDC, int nPage, LPCSTR lpszName, const CRect& target) {
  if (pDC == nullptr || nPage < 1 || nPage > GetPageCount()) return;
  const double scale = static_cast<double>(target.Width()) / m_nWidth;
  auto X = [&](int x) { return target.left + static_cast<int>(x * scale + 0.5); };
  auto Y = [&](int y) { return target.top + static_cast<int>(y * scale + 0.5); };
  CFont scaled;
  CFont* font = &m_font;
  // At full size the layout's own font fits. For a preview a font of the right size is made, and
  // if that fails the unscaled one is used.
  if (scale != 1.0 && MakeFontAt(m_edit, m_nDpi, scale, scaled)) font = &scaled;
  const CXTPSyntaxEditSchema& schema = m_edit.GetSchema();
  const int tab = schema.GetTabSize();
  // RestoreDC at the end puts back font, colour and alignment. It also takes the scaled font out
  // of the DC before that font is destroyed.
  const int saved = pDC->SaveDC();
  pDC->SelectObject(font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  std::vector<XTP_EDIT_TOKEN> tokens;
  int tokensOf = -1;
  const std::vector<std::string>& lines = m_edit.GetLines();
  const std::vector<Row>& rows = m_pages[static_cast<size_t>(nPage) - 1];
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    const std::string& text = lines[static_cast<size_t>(row.nLine)];
    // The rows of a wrapped line follow one another and share its tokens, so the line is lexed
    // once for them.
    if (tokensOf != row.nLine) {
      m_edit.GetLineTokens(row.nLine, tokens);
      tokensOf = row.nLine;
    }
    const int y = m_text.top + static_cast<int>(r) * m_nRowHeight;
    // Runs of one colour drawn with one call; blanks join a run, tabs end it.
    int col = row.nStartColumn, runStart = -1, runCol = 0;
    COLORREF runColor = 0;
    size_t t = 0;
    auto flush = [&](int end) {
      if (runStart >= 0 && end > runStart) {
        pDC->SetTextColor(runColor);
        // Taking off the row's first column starts a continued row at the left margin. Each run is
        // placed by its column, so differences in a scaled font's width do not add up along the
        // row.
        pDC->TextOut(X(m_text.left + (runCol - row.nStartColumn) * m_nCharWidth), Y(y), text.data() + runStart, end - runStart);
      }
      runStart = -1;
    };
    for (int i = row.nFrom; i < row.nTo;) {
      while (t < tokens.size() && tokens[t].nStart + tokens[t].nLength <= i) ++t;
      const COLORREF color = schema.GetColor(t < tokens.size() && tokens[t].nStart <= i ? tokens[t].kind : xtpEditTokenText);
      const char ch = text[static_cast<size_t>(i)];
      if (ch == '\t' || (ch == ' ' && runStart < 0)) {
        flush(i);
        col += CharColumns(text, i, col, tab);
        ++i;
        continue;
      }
      if (runStart < 0 || (ch != ' ' && color != runColor)) {
        flush(i);
        runStart = i;
        runCol = col;
        runColor = color;
      }
      col += CharColumns(text, i, col, tab);
      i += CharBytes(text, i);
    }
    flush(row.nTo);
  }
  // The foot: the name at the left, the page at the right, 10 mm above the paper's edge.
  pDC->SetTextColor(RGB(0, 0, 0));
  // Counted from the paper's height and not from the text area, so the foot lies in the bottom
  // margin.
  const int foot = m_nHeight - MmToPixels(10, m_nDpi) - m_nRowHeight;
  if (lpszName != nullptr && *lpszName != '\0') pDC->TextOut(X(m_text.left), Y(foot), lpszName);
  CString page;
  page.Format("第 %d 页，共 %d 页", nPage, GetPageCount());
  // With right alignment the x below is the text's right edge, and the page number ends at the
  // margin whatever its length.
  pDC->SetTextAlign(TA_RIGHT | TA_TOP);
  pDC->TextOut(X(m_text.right), Y(foot), page);
  pDC->RestoreDC(saved);
}

CString CXTPSyntaxEditView::GetPrintName() {
  CDocument* pDoc = GetDocument();
  return pDoc != nullptr ? pDoc->GetTitle() : CString();
}

BOOL CXTPSyntaxEditView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

// The layout needs the printer's measures, so it is made here, where the DC is available. The page
// count then limits the pages that are printed.
void CXTPSyntaxEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  m_pPrinter = std::make_unique<CXTPSyntaxEditPrinter>(*m_pEdit, pDC, pDC->GetDeviceCaps(HORZRES),
                                                       pDC->GetDeviceCaps(VERTRES), pDC->GetDeviceCaps(LOGPIXELSY));
  pInfo->SetMaxPage(static_cast<UINT>(m_pPrinter->GetPageCount()));
}

void CXTPSyntaxEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (m_pPrinter == nullptr) return;
  const CString name = GetPrintName();
  // The target has the size the layout was made for, so the page is drawn at scale 1.
  m_pPrinter->DrawPage(pDC, static_cast<int>(pInfo->m_nCurPage), name,
                       CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES)));
}

// The layout belongs to one print job; the next one lays the text out again.
void CXTPSyntaxEditView::OnEndPrinting(CDC*, CPrintInfo*) { m_pPrinter.reset(); }

// ---- Print preview ---------------------------------------------------------------------------

namespace {

// The preview: a bar of buttons over the page, scaled to the window, on grey.
class CPreviewWnd : public CWnd {
 public:
  enum { kPrint = 101, kPrevious = 102, kNext = 103, kClose = 104 };
  // Keeps only a reference to the layout, which must outlive the window.
  CPreviewWnd(CXTPSyntaxEditPrinter& printer, const CString& name) : m_printer(printer), m_name(name) {}
  int GetPage() const { return m_nPage; }
  // The page's rectangle in the client area.
  CRect PageRect() {
    CRect client;
    GetClientRect(&client);
    client.top += kBarHeight;
    client.DeflateRect(10, 10);
    // A window too small for a page gives an empty rectangle, and OnPaint then draws no page.
    if (client.Width() < 1 || client.Height() < 1) return CRect();
    const double sx = static_cast<double>(client.Width()) / m_printer.GetWidth();
    const double sy = static_cast<double>(client.Height()) / m_printer.GetHeight();
    // The smaller factor fits the page both ways and keeps its proportions: paper of 4800 by 6800
    // in an area of 680 by 680 is scaled by 0.1 to 480 by 680, with 100 pixels free at either
    // side.
    const double scale = std::min(sx, sy);
    const int w = static_cast<int>(m_printer.GetWidth() * scale), h = static_cast<int>(m_printer.GetHeight() * scale);
    const int x = client.left + (client.Width() - w) / 2, y = client.top + (client.Height() - h) / 2;
    return CRect(x, y, x + w, y + h);
  }
  void ShowPage(int nPage) {
    // Numbers beyond either end stay on the first or last page, so the paging keys need no test of
    // their own.
    m_nPage = std::clamp(nPage, 1, m_printer.GetPageCount());
    m_previous.EnableWindow(m_nPage > 1);
    m_next.EnableWindow(m_nPage < m_printer.GetPageCount());
    Invalidate(FALSE);
  }

 protected:
  static constexpr int kBarHeight = 32;
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    struct Item {
      CButton& button;
      const char* text;
      int id;
    } items[] = {{m_print, "打印(&P)...", kPrint}, {m_previous, "上一页(&V)", kPrevious}, {m_next, "下一页(&N)", kNext},
                 {m_close, "关闭(&C)", kClose}};
    // Four buttons, 84 wide and 90 apart. OnPaint uses the same numbers to put the status text
    // behind them.
    int x = 6;
    HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
    for (Item& item : items) {
      if (!item.button.Create(item.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(x, 4, x + 84, 28), this,
                              static_cast<UINT>(item.id)))
        return -1;
      item.button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      x += 90;
    }
    // Comes after the buttons exist, as it enables or disables two of them.
    ShowPage(1);
    return 0;
  }
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The page is built in memory and copied in one go, so no half-drawn state shows on the
    // screen.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CRect below = client;
    below.top += kBarHeight;
    memory.FillSolidRect(&below, RGB(128, 128, 128));
    const CRect page = PageRect();
    if (!page.IsRectEmpty()) {
      // The shadow is drawn first and the page covers all but its right and lower edge.
      memory.FillSolidRect(page.left + 3, page.top + 3, page.Width(), page.Height(), RGB(64, 64, 64));
      memory.FillSolidRect(&page, RGB(255, 255, 255));
      m_printer.DrawPage(&memory, m_nPage, m_name, page);
    }
    CString status;
    status.Format("第 %d 页，共 %d 页", m_nPage, m_printer.GetPageCount());
    memory.SetBkMode(TRANSPARENT);
    memory.SelectStockObject(DEFAULT_GUI_FONT);
    memory.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    // Behind the buttons: 6 + 4 * 90 + 10 = 376.
    memory.TextOut(6 + 4 * 90 + 10, 10, status);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap is taken out of the DC before both are destroyed.
    memory.SelectObject(old);
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // The page is scaled to the window, so a new size changes the whole picture.
    Invalidate(FALSE);
  }
  // Ends the loop only. OnFilePrintPreview destroys the window after the owner is enabled again.
  afx_msg void OnClose() { EndModalLoop(IDCANCEL); }
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    switch (LOWORD(wParam)) {
      // IDOK is the caller's sign to start printing once the preview is gone.
      case kPrint: EndModalLoop(IDOK); return TRUE;
      case kPrevious: ShowPage(m_nPage - 1); return TRUE;
      case kNext: ShowPage(m_nPage + 1); return TRUE;
      case kClose:
      case IDCANCEL: EndModalLoop(IDCANCEL); return TRUE;
    }
    return FALSE;
  }
  // The focus is usually on a button, which would get these keys; here they are seen before they
  // are dispatched.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) {
      switch (pMsg->wParam) {
        case VK_ESCAPE: EndModalLoop(IDCANCEL); return TRUE;
        case VK_PRIOR: ShowPage(m_nPage - 1); return TRUE;
        case VK_NEXT: ShowPage(m_nPage + 1); return TRUE;
      }
    }
    return CWnd::PreTranslateMessage(pMsg);
  }
  DECLARE_MESSAGE_MAP()

 private:
  CXTPSyntaxEditPrinter& m_printer;
  CString m_name;
  int m_nPage = 1;
  CButton m_print, m_previous, m_next, m_close;
};

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

}  // namespace

void CXTPSyntaxEditView::OnFilePrintPreview() {
  CWinApp* app = AfxGetApp();
  CDC printer;
  // Even the preview needs a printer, since row and page breaks depend on its paper size and
  // resolution.
  if (app == nullptr || !app->CreatePrinterDC(printer)) {
    AfxMessageBox("没有可用的打印机。", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Declared before the preview window, which refers to it, so it is destroyed after that window.
  CXTPSyntaxEditPrinter layout(*m_pEdit, &printer, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES),
                               printer.GetDeviceCaps(LOGPIXELSY));
  // Over the frame the view is in, at most 80 % of its work area.
  CWnd* owner = GetTopLevelParent();
  CRect area;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  CRect place(area.left + area.Width() / 10, area.top + area.Height() / 10, area.right - area.Width() / 10,
              area.bottom - area.Height() / 10);
  CPreviewWnd preview(layout, GetPrintName());
  CString title = GetPrintName();
  title += title.IsEmpty() ? "打印预览" : " - 打印预览";
  LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  if (!preview.CreateEx(WS_EX_DLGMODALFRAME, cls, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE,
                        place, owner, 0))
    return;
  // An owner that was already disabled stays so afterwards. This comes after the window has been
  // created, so a failure there cannot leave the owner disabled.
  const BOOL enable = owner != nullptr && owner->IsWindowEnabled();
  if (enable) owner->EnableWindow(FALSE);
  const int result = preview.RunModalLoop(0);
  // The owner is enabled before the preview is destroyed; otherwise Windows could activate another
  // program's window.
  if (enable) owner->EnableWindow(TRUE);
  preview.DestroyWindow();
  if (owner != nullptr) owner->SetActiveWindow();
  // Printing starts only after the preview is closed, by the same command as the menu's.
  if (result == IDOK) SendMessage(WM_COMMAND, ID_FILE_PRINT);
}
