// CColorEditWnd: construction, the host's operations, the editing primitives, undo and
// the clipboard commands. Keys, mouse, scrolling and painting are in coloreditinput.cpp.
#include <algorithm>
#include <cstring>

#include "conditionbuilder/coloredit.h"
#include "conditionbuilder/panes.h"
#include "editor/textclasses.h"
#include "legacykit.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"
#include "platform/winnls.h"

using conditionbuilder_text::IsPrintByte;

namespace {

constexpr UINT IDS_EDITOR_FONT_FACE = 60230;
constexpr UINT IDR_EDITOR_ACCELERATORS = 129;

}  // namespace

IMPLEMENT_DYNAMIC(CColorEditWnd, CWnd)

CColorEditWnd::CColorEditWnd(CWnd* pParent, const RECT* pRect, int nID, int nTabSize, bool bHorzBar)
    : m_nTabSize(std::max(1, nTabSize)), m_nID(nID) {
  m_hIBeam = ::LoadCursor(nullptr, IDC_IBEAM);
  // The accelerators live in the common libraries' resources, not in the program.
  const HINSTANCE resources = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
  if (resources != nullptr) m_hAccel = ::LoadAccelerators(resources, MAKEINTRESOURCE(IDR_EDITOR_ACCELERATORS));
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  const CString face = legacykit::LoadResString(IDS_EDITOR_FONT_FACE);
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  if (!m_font.CreateFontIndirect(&lf)) return;
  const CRect rect = pRect ? CRect(*pRect) : CRect();
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  if (bHorzBar) style |= WS_HSCROLL;
  CreateEx(WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(CS_DBLCLKS), nullptr, style, rect,
           pParent, static_cast<UINT>(nID));
  Reset();
}

CColorEditWnd::~CColorEditWnd() {
  if (m_bCaretCreated) ::DestroyCaret();
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

// ---- Host operations ----

void CColorEditWnd::Reset() {
  m_text.Clear();
  m_nLeftColumn = m_nTopLine = 0;
  m_nAnchorColumn = m_nAnchorLine = m_nCaretColumn = m_nCaretLine = 0;
  m_bSelectionShown = m_bSelecting = m_bOverOperator = false;
  ClearUndoHistory();
  if (::IsWindow(m_hWnd)) {
    UpdateScrollBars();
    Invalidate();
  }
  Notify(EN_CHANGE);
}

void CColorEditWnd::SetText(LPCSTR lpszText) {
  Reset();
  const auto* p = reinterpret_cast<const unsigned char*>(lpszText ? lpszText : "");
  CString pending;
  int line = 0, column = 0;
  bool sawLineFeed = false;
  for (; *p; ++p) {
    if (*p == '\n') {
      InsertLineAt(pending, line, false, false);
      pending.Empty();
      ++line;
      column = 0;
      sawLineFeed = true;
    } else {
      AppendLineByte(pending, column, *p);
    }
  }
  if (!sawLineFeed || !pending.IsEmpty()) InsertLineAt(pending, line, false, false);
  m_nCaretColumn = m_nCaretLine = m_nAnchorColumn = m_nAnchorLine = 0;
  m_nLeftColumn = m_nTopLine = 0;
  m_bSelectionShown = m_bSelecting = false;
  m_text.RecolorLines();
  CommitEdit();
  UpdateScrollBars();
  Invalidate();
  UpdateCaret(true);
}

void CColorEditWnd::GetText(CString& strText) const {
  strText.Empty();
  for (int i = 0; i < m_text.GetCount(); ++i) strText += m_text.GetLine(i);
}

void CColorEditWnd::InsertText(LPCSTR lpszText) {
  if (HasSelection()) DeleteSelection();
  const auto* p = reinterpret_cast<const unsigned char*>(lpszText ? lpszText : "");
  CString pending, remainder, left, right;
  if (m_nCaretLine < m_text.GetCount()) {
    const CString line = m_text.GetLine(m_nCaretLine);
    left = line.Left(m_nCaretColumn);
    right = line.Mid(m_nCaretColumn);
  }
  int column = m_nCaretColumn;
  bool sawLineBreak = false;
  for (; *p; ++p) {
    if (*p == '\n') {
      if (!sawLineBreak && m_nCaretLine < m_text.GetCount()) {
        SetLineText(left + pending, m_nCaretLine, false, true);
        remainder = right;
      } else {
        InsertLineAt(pending, m_nCaretLine, false, false);
      }
      pending.Empty();
      ++m_nCaretLine;
      m_nCaretColumn = 0;
      column = 0;
      sawLineBreak = true;
    } else {
      AppendLineByte(pending, column, *p);
    }
  }
  if (sawLineBreak) {
    if (!pending.IsEmpty() || !remainder.IsEmpty()) {
      InsertLineAt(pending + remainder, m_nCaretLine, false, false);
      m_nCaretColumn = (pending + remainder).GetLength();
    }
  } else if (!pending.IsEmpty()) {
    if (m_nCaretLine >= m_text.GetCount()) {
      InsertLineAt(pending, m_text.GetCount(), true, false);
      m_nCaretColumn = pending.GetLength();
    } else {
      SetLineText(left + pending + right, m_nCaretLine, false, true);
      m_nCaretColumn = left.GetLength() + pending.GetLength();
    }
  }
  m_nAnchorColumn = m_nCaretColumn;
  m_nAnchorLine = m_nCaretLine;
  m_text.RecolorLines();
  UpdateScrollBars();
  Invalidate();
  UpdateCaret(true);
}

void CColorEditWnd::SetColorizer(CColorizer* pColorizer) {
  m_text.SetColorizer(pColorizer);
  RecolorAll();
}

void CColorEditWnd::RecolorAll() {
  m_text.RecolorLines();
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CColorEditWnd::SetSelectionColor(COLORREF clr) {
  m_clrSelBack = clr;
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CColorEditWnd::AddCharSpacing(int n) { m_nCharWidth += std::max(0, n); }

void CColorEditWnd::ClearUndoHistory() {
  m_current.Clear();
  m_undo.clear();
  m_redo.clear();
}

void CColorEditWnd::OrderedSelection(CPoint& start, CPoint& end) const {
  start = CPoint(m_nAnchorColumn, m_nAnchorLine);
  end = CPoint(m_nCaretColumn, m_nCaretLine);
  if (start.y > end.y || (start.y == end.y && start.x > end.x)) std::swap(start, end);
}

void CColorEditWnd::GetSelectedText(CString& strText) const {
  strText.Empty();
  CPoint start, end;
  OrderedSelection(start, end);
  if (start == end) return;
  if (start.y == end.y) {
    strText = m_text.GetLine(start.y).Mid(start.x, end.x - start.x);
    return;
  }
  strText = m_text.GetLine(start.y).Mid(start.x) + "\r\n";
  for (int line = start.y + 1; line < end.y; ++line) strText += m_text.GetLine(line) + "\r\n";
  strText += m_text.GetLine(end.y).Left(end.x);
}

void CColorEditWnd::SetSel(int nAnchorColumn, int nAnchorLine, int nCaretColumn, int nCaretLine) {
  const int last = m_text.GetCount() - 1;
  m_nAnchorLine = std::clamp(nAnchorLine, 0, last);
  m_nAnchorColumn = std::clamp(nAnchorColumn, 0, m_text.GetLine(m_nAnchorLine).GetLength());
  m_nCaretLine = std::clamp(nCaretLine, 0, last);
  m_nCaretColumn = std::clamp(nCaretColumn, 0, m_text.GetLine(m_nCaretLine).GetLength());
  UpdateCaret(true);
  if (::IsWindow(m_hWnd)) Invalidate();
}

BOOL CColorEditWnd::HasSelection() {
  const bool selected = m_nCaretColumn != m_nAnchorColumn || m_nCaretLine != m_nAnchorLine;
  if (selected != m_bSelectionShown) {
    m_bSelectionShown = selected;
    if (::IsWindow(m_hWnd)) {
      if (selected)
        InvalidateRows(std::min(m_nAnchorLine, m_nCaretLine), std::max(m_nAnchorLine, m_nCaretLine));
      else
        Invalidate();
    }
  }
  return selected ? TRUE : FALSE;
}

// ---- Editing primitives and undo ----

void CColorEditWnd::Record(int kind, int line, const CString& text) {
  UndoRecord record;
  record.text = text;
  record.kind = kind;
  record.line = line;
  record.caretColumn = m_nCaretColumn;
  record.caretLine = m_nCaretLine;
  record.anchorColumn = m_nAnchorColumn;
  record.anchorLine = m_nAnchorLine;
  m_current.AddRecord(record);
}

void CColorEditWnd::SetLineText(const CString& text, int line, bool noRecord, bool updateBars) {
  if (!noRecord) Record(UNDO_SET_LINE, line, m_text.GetLine(line));
  m_text.SetLine(text, line);
  if (updateBars) UpdateScrollBars();
}

void CColorEditWnd::RemoveLineAt(int line, bool noRecord, bool updateBars) {
  if (line < 0 || line >= m_text.GetCount()) return;
  if (!noRecord) Record(UNDO_REMOVE_LINE, line, m_text.GetLine(line));
  m_text.RemoveLine(line);
  if (updateBars) UpdateScrollBars();
}

void CColorEditWnd::InsertLineAt(const CString& text, int line, bool colour, bool noRecord) {
  if (!noRecord) Record(UNDO_INSERT_LINE, line, CString());
  m_text.InsertLine(text, line, colour);
  if (colour) UpdateScrollBars();
}

// Every user edit marks the composition changed: the final merge view is the parent of the
// editor's parent's parent.
void CColorEditWnd::BeginEdit() {
  CWnd* owner = GetParent();
  for (int i = 0; i < 2 && owner != nullptr; ++i) owner = owner->GetParent();
  if (auto* view = DYNAMIC_DOWNCAST(CFinalMergeView, owner)) view->SetChanged(TRUE);
  m_current.Clear();
  m_redo.clear();
}

void CColorEditWnd::CommitEdit() {
  if (!m_current.IsEmpty()) m_undo.push_back(m_current);
  m_current.Clear();
  Notify(EN_CHANGE);
}

void CColorEditWnd::ApplyUndoFrame(std::deque<CUndoFrame>& from, std::deque<CUndoFrame>& to) {
  if (from.empty()) return;
  CUndoFrame frame = from.back();
  from.pop_back();
  UpdateCaret(false);
  CUndoFrame inverse;
  int firstRow = INT_MAX;
  UndoRecord record;
  while (frame.PopRecord(record)) {
    const int visible = VisibleLines();
    if (record.line < m_nTopLine || record.line >= m_nTopLine + std::max(1, visible))
      SetTop(std::clamp(record.line, 0, std::max(0, m_text.GetCount() - 1)));
    firstRow = std::min(firstRow, record.line);
    UndoRecord back;
    back.line = record.line;
    switch (record.kind) {
      case UNDO_INSERT_LINE:
        back.kind = UNDO_REMOVE_LINE;
        back.text = m_text.GetLine(record.line);
        m_text.RemoveLine(record.line);
        break;
      case UNDO_REMOVE_LINE:
        back.kind = UNDO_INSERT_LINE;
        m_text.InsertLine(record.text, record.line, true);
        break;
      default:
        back.kind = UNDO_SET_LINE;
        back.text = m_text.GetLine(record.line);
        m_text.SetLine(record.text, record.line);
        break;
    }
    back.caretColumn = m_nCaretColumn;
    back.caretLine = m_nCaretLine;
    back.anchorColumn = m_nAnchorColumn;
    back.anchorLine = m_nAnchorLine;
    m_nCaretColumn = record.caretColumn;
    m_nCaretLine = record.caretLine;
    m_nAnchorColumn = record.anchorColumn;
    m_nAnchorLine = record.anchorLine;
    inverse.AddRecord(back);
  }
  to.push_back(inverse);
  UpdateScrollBars();
  UpdateCaret(true);
  if (::IsWindow(m_hWnd)) {
    CRect client;
    GetClientRect(&client);
    client.top = std::max(0, (firstRow - m_nTopLine) * m_nLineHeight);
    InvalidateRect(&client, FALSE);
  }
}

CString CColorEditWnd::TabSpaces(int column) const {
  CString spaces(' ');
  while ((column + spaces.GetLength()) % m_nTabSize != 0) spaces += ' ';
  return spaces;
}

void CColorEditWnd::AppendLineByte(CString& line, int& column, unsigned char c) const {
  if (c == '\t') {
    const CString spaces = TabSpaces(column);
    line += spaces;
    column += spaces.GetLength();
  } else if (IsPrintByte(c)) {
    line += static_cast<char>(c);
    ++column;
  }
}

void CColorEditWnd::InsertAtCaret(const CString& s) {
  if (s.IsEmpty()) return;
  if (m_nCaretLine < m_text.GetCount()) {
    const CString line = m_text.GetLine(m_nCaretLine);
    SetLineText(line.Left(m_nCaretColumn) + s + line.Mid(m_nCaretColumn), m_nCaretLine, false, true);
    m_nCaretColumn += s.GetLength();
    EnsureCaretVisible();
    m_nAnchorColumn = m_nCaretColumn;
    m_nAnchorLine = m_nCaretLine;
    InvalidateCaretRow();
  } else {
    InsertLineAt(s, m_nCaretLine, true, false);
    m_nCaretColumn = s.GetLength();
  }
}

void CColorEditWnd::SplitLine() {
  const CString line = m_text.GetLine(m_nCaretLine);
  const CString left = line.Left(m_nCaretColumn);
  SetLineText(left, m_nCaretLine, false, false);
  int indent = 0;
  if (m_bAutoIndent)
    while (indent < left.GetLength() && left[indent] == ' ') ++indent;
  InsertLineAt(CString(' ', indent) + line.Mid(m_nCaretColumn), m_nCaretLine + 1, true, false);
  ++m_nCaretLine;
  m_nCaretColumn = indent;
  EnsureCaretVisible();
  InvalidateRows(m_nCaretLine - 1, m_text.GetCount());
  m_nAnchorColumn = m_nCaretColumn;
  m_nAnchorLine = m_nCaretLine;
}

namespace {

// Bytes of the character that starts at column (1 for a byte that starts none).
int CharLength(const CString& line, int column) {
  if (column < 0 || column >= line.GetLength()) return 1;
  const char* at = line.GetString() + column;
  const int n = static_cast<int>(::CharNext(at) - at);
  return std::clamp(n, 1, line.GetLength() - column);
}

// Bytes of the character that ends at column.
int PreviousCharLength(const CString& line, int column) {
  int start = 0;
  while (start < column) {
    const int n = CharLength(line, start);
    if (start + n >= column) return column - start;
    start += n;
  }
  return 1;
}

}  // namespace

void CColorEditWnd::DeleteBack() {
  if (m_nCaretColumn == 0 && m_nCaretLine == 0) return;
  const CString line = m_text.GetLine(m_nCaretLine);
  if (m_nCaretColumn > 0) {
    const int n = PreviousCharLength(line, m_nCaretColumn);
    SetLineText(line.Left(m_nCaretColumn - n) + line.Mid(m_nCaretColumn), m_nCaretLine, false, true);
    m_nCaretColumn -= n;
  } else {
    SetLineText(line, m_nCaretLine, false, false);
    const CString previous = m_text.GetLine(m_nCaretLine - 1);
    SetLineText(previous + line, m_nCaretLine - 1, false, false);
    RemoveLineAt(m_nCaretLine, false, true);
    --m_nCaretLine;
    m_nCaretColumn = previous.GetLength();
    Invalidate();
  }
  InvalidateCaretRow();
  m_nAnchorColumn = m_nCaretColumn;
  m_nAnchorLine = m_nCaretLine;
}

void CColorEditWnd::DeleteForward() {
  if (m_nCaretLine < m_text.GetCount()) {
    const CString line = m_text.GetLine(m_nCaretLine);
    if (m_nCaretColumn < line.GetLength()) {
      const int n = CharLength(line, m_nCaretColumn);
      SetLineText(line.Left(m_nCaretColumn) + line.Mid(m_nCaretColumn + n), m_nCaretLine, false, true);
    } else if (m_nCaretLine < m_text.GetCount() - 1) {
      SetLineText(line + m_text.GetLine(m_nCaretLine + 1), m_nCaretLine, false, false);
      RemoveLineAt(m_nCaretLine + 1, false, true);
      Invalidate();
    }
  }
  m_nAnchorColumn = m_nCaretColumn;
  m_nAnchorLine = m_nCaretLine;
  InvalidateCaretRow();
}

void CColorEditWnd::DeleteSelection() {
  if (m_nCaretColumn == m_nAnchorColumn && m_nCaretLine == m_nAnchorLine) return;
  CPoint start, end;
  OrderedSelection(start, end);
  if (start.y == end.y) {
    const CString line = m_text.GetLine(start.y);
    SetLineText(line.Left(start.x) + line.Mid(end.x), start.y, false, true);
  } else {
    for (int line = end.y - 1; line > start.y; --line) RemoveLineAt(line, false, false);
    const int endLine = start.y + 1;
    SetLineText(m_text.GetLine(start.y).Left(start.x) + m_text.GetLine(endLine).Mid(end.x), start.y, false, false);
    RemoveLineAt(endLine, false, true);
  }
  m_nCaretColumn = m_nAnchorColumn = start.x;
  m_nCaretLine = m_nAnchorLine = start.y;
  Invalidate();
}

bool CColorEditWnd::IsParenBalanced() const {
  CString selected;
  GetSelectedText(selected);
  std::string parens;
  for (int i = 0; i < selected.GetLength(); ++i)
    if (selected[i] == '(' || selected[i] == ')') parens += selected[i];
  for (size_t at; (at = parens.find("()")) != std::string::npos;) parens.erase(at, 2);
  return parens.empty();
}

void CColorEditWnd::WrapSelection(bool wrap) {
  if (m_bReadOnly || !HasSelection() || !IsParenBalanced()) return;
  try {
    CPoint start, end;
    OrderedSelection(start, end);
    CString selected;
    GetSelectedText(selected);
    UpdateCaret(false);
    BeginEdit();
    int endColumn = end.x;
    if (wrap) {
      InsertText("(" + selected + ")");
      endColumn += 2;
    } else {
      CString stripped = selected;
      stripped.Remove('(');
      stripped.Remove(')');
      endColumn -= selected.GetLength() - stripped.GetLength();
      InsertText(stripped);
    }
    SetSel(start.x, start.y, endColumn, end.y);
    CommitEdit();
    UpdateCaret(true);
  } catch (CException* e) {
    e->Delete();
  }
}

void CColorEditWnd::WrapSelectionInParens() { WrapSelection(true); }

void CColorEditWnd::UnwrapSelectionParens() { WrapSelection(false); }

// ---- Clipboard ----

void CColorEditWnd::CopySelection() {
  CString text;
  GetSelectedText(text);
  if (text.IsEmpty() || !::OpenClipboard(m_hWnd)) return;
  HGLOBAL block = ::GlobalAlloc(GMEM_DDESHARE, size_t(text.GetLength()) + 1);
  if (block != nullptr) {
    if (void* p = ::GlobalLock(block)) {
      std::memcpy(p, text.GetString(), size_t(text.GetLength()) + 1);
      ::GlobalUnlock(block);
      ::EmptyClipboard();
      if (::SetClipboardData(CF_TEXT, block) == nullptr) ::GlobalFree(block);
    } else {
      ::GlobalFree(block);
    }
  }
  ::CloseClipboard();
}

void CColorEditWnd::Cut() {
  if (m_bReadOnly) return;
  try {
    UpdateCaret(false);
    BeginEdit();
    CopySelection();
    DeleteSelection();
    CommitEdit();
    UpdateCaret(true);
  } catch (CException* e) {
    e->Delete();
  }
}

void CColorEditWnd::Paste() {
  if (m_bReadOnly || !::OpenClipboard(m_hWnd)) return;
  BeginWaitCursor();
  try {
    HGLOBAL block = ::IsClipboardFormatAvailable(CF_TEXT) ? ::GetClipboardData(CF_TEXT) : nullptr;
    const char* text = block ? static_cast<const char*>(::GlobalLock(block)) : nullptr;
    if (text != nullptr) {
      BeginEdit();
      InsertText(text);
      CommitEdit();
      ::GlobalUnlock(block);
      ::CloseClipboard();
      EnsureCaretVisible();
      UpdateCaret(true);
      EndWaitCursor();
      return;
    }
  } catch (CException* e) {
    e->Delete();
  }
  ::CloseClipboard();
  EndWaitCursor();
}

void CColorEditWnd::SelectAll() {
  m_nAnchorColumn = m_nAnchorLine = 0;
  m_nCaretLine = m_text.GetCount() - 1;
  m_nCaretColumn = m_text.GetLine(m_nCaretLine).GetLength();
  EnsureCaretVisible();
  UpdateCaret(true);
  Invalidate();
}

void CColorEditWnd::Notify(UINT code) {
  if (!::IsWindow(m_hWnd)) return;
  CWnd* parent = GetParent();
  if (parent != nullptr)
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(m_nID), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- Commands ----

void CColorEditWnd::OnEditCopy() { CopySelection(); }

void CColorEditWnd::OnEditCut() { Cut(); }

void CColorEditWnd::OnEditPaste() { Paste(); }

void CColorEditWnd::OnEditSelectAll() { SelectAll(); }

void CColorEditWnd::OnEditUndo() {
  ApplyUndoFrame(m_undo, m_redo);
  Notify(EN_CHANGE);
}

void CColorEditWnd::OnEditRedo() {
  ApplyUndoFrame(m_redo, m_undo);
  Notify(EN_CHANGE);
}

void CColorEditWnd::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelection()); }

void CColorEditWnd::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  BOOL text = FALSE;
  if (::OpenClipboard(m_hWnd)) {
    text = ::IsClipboardFormatAvailable(CF_TEXT);
    ::CloseClipboard();
  }
  pCmdUI->Enable(text);
}

void CColorEditWnd::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_undo.empty()); }

void CColorEditWnd::OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_redo.empty()); }

void CColorEditWnd::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
