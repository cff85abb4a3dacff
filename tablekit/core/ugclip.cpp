// The control's clipboard, text drag and drop, find and replace and sort requests, the
// bitmap list, and the settings and forwards of the scroll bars, tabs and print object.
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "platform/afxcdlg.h"
#include "platform/winclipboard.h"
#include "tablekit/ugctrl.h"
#include "tablekit/ugdroptarget.h"

// Carries text between cells and the clipboard or a drag, runs searches and replacements, and
// manages the control's bitmaps. Copy, cut and drag build their text in CreateSelectedString,
// while pasted and dropped text both end in Paste(CString&), which writes from the current cell
// on. Find dialog messages reach ProcessFindDialog, which loops over FindNext; that takes a
// visible column but returns a data column, so the result is mapped back before it is used. The
// bitmap list owns its objects and keeps their indexes stable. The rest stores settings or
// forwards calls to the scroll bars, tabs and print object.
IMPLEMENT_DYNAMIC(CUGDropTarget, COleDropTarget)

namespace {
// Works on the ASCII range alone, whatever the locale, so bytes of 0x80 and above stay as they
// are.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Byte compare of GB18030 text; with fold, ASCII letters compare without case (the
// bytes of double-byte characters are never letters in their lead position, and trail
// bytes are compared as they are).
bool SameBytes(const char* a, const char* b, size_t n, bool fold) {
  for (size_t i = 0; i < n; ++i) {
    // A pair is compared exactly and skipped as a whole. Otherwise a trail byte 0x61 would equal
    // 0x41 under folding, though the two belong to different characters. A lead byte at the very
    // end has no partner and is compared as a single byte.
    if (::IsDBCSLeadByte(static_cast<BYTE>(a[i])) && i + 1 < n) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (fold ? FoldAscii(a[i]) != FoldAscii(b[i]) : a[i] != b[i]) return false;
  }
  return true;
}

bool Contains(const char* text, const char* search, bool fold) {
  const size_t n = std::strlen(search), len = std::strlen(text);
  if (n == 0) return true;
  // The test is written as a sum because len - n would wrap round for a search text longer than
  // the cell's text.
  for (size_t i = 0; i + n <= len;) {
    if (SameBytes(text + i, search, n, fold)) return true;
    // Moves on by a whole character, so a match can't begin on the trail byte of a pair.
    i += ::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < len ? 2 : 1;
  }
  return false;
}
}  // namespace

// ---- Clipboard ------------------------------------------------------------------------------

int CUGCtrl::CreateSelectedString(CString& text, int clear) {
  text.Empty();
  int col;
  LONG row;
  // Having no selection counts as success with an empty text.
  if (EnumFirstSelected(&col, &row) != UG_SUCCESS) return UG_SUCCESS;
  CUGCell cell;
  for (;;) {
    GetCellIndirect(col, row, &cell);
    text += cell.GetText() ? cell.GetText() : "";
    // Read-only cells are included in the text but not cleared.
    if (clear && !cell.GetReadOnly()) {
      CUGCell cleared;
      cleared.ClearAll();
      SetCell(col, row, &cleared);
    }
    int nextCol;
    LONG nextRow;
    if (EnumNextSelected(&nextCol, &nextRow) != UG_SUCCESS) break;
    // Cells of one row are joined by a tab, and a change of row gives a line feed: two cells in
    // one row and one in the next become "a\tb\nc". A gap of unselected columns leaves no trace,
    // since one tab stands between any two neighbours in the enumeration.
    text += nextRow == row ? '\t' : '\n';
    col = nextCol;
    row = nextRow;
  }
  return UG_SUCCESS;
}

int CUGCtrl::CopyToClipBoard(CString* text) {
  if (!text || !::OpenClipboard(m_hWnd)) return UG_ERROR;
  ::EmptyClipboard();
  const int len = text->GetLength();
  // The extra zeroed byte is the terminator CF_TEXT needs; the copy below moves only the
  // characters.
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(len) + 1);
  if (!mem) {
    ::CloseClipboard();
    return UG_ERROR;
  }
  std::memcpy(::GlobalLock(mem), static_cast<LPCSTR>(*text), static_cast<size_t>(len));
  ::GlobalUnlock(mem);
  // On success the system owns the block and it must not be freed here; only a refused block is
  // still ours.
  if (!::SetClipboardData(CF_TEXT, mem)) ::GlobalFree(mem);
  ::CloseClipboard();
  return UG_SUCCESS;
}

int CUGCtrl::CopyFromClipBoard(CString* text) {
  if (!text || !::OpenClipboard(m_hWnd)) return UG_ERROR;
  // The handle stays the clipboard's property, so it is locked and unlocked but not freed. text is
  // left unchanged if no CF_TEXT data is there.
  HANDLE mem = ::GetClipboardData(CF_TEXT);
  if (!mem) {
    ::CloseClipboard();
    return UG_ERROR;
  }
  const auto* bytes = static_cast<const char*>(::GlobalLock(mem));
  const SIZE_T size = ::GlobalSize(mem);
  // The block need not end in a zero: read at most its size.
  SIZE_T len = 0;
  while (bytes && len < size && bytes[len]) ++len;
  *text = CString(bytes ? bytes : "", static_cast<int>(len));
  ::GlobalUnlock(mem);
  ::CloseClipboard();
  return UG_SUCCESS;
}

int CUGCtrl::CopySelected() { return CopySelected(0); }

int CUGCtrl::CopySelected(int cut) {
  CString text;
  CreateSelectedString(text, cut);
  const int result = CopyToClipBoard(&text);
  // The selection is dropped only when CopyToClipBoard reports success, so after an error the same
  // cells are still selected.
  if (result == UG_SUCCESS) {
    ClearSelections();
    RedrawAll();
  }
  return result;
}

int CUGCtrl::CutSelected() { return CopySelected(1); }

int CUGCtrl::Paste() {
  CString text;
  if (CopyFromClipBoard(&text) != UG_SUCCESS) return UG_ERROR;
  Paste(text);
  return UG_SUCCESS;
}

// Splits the text at tabs and line breaks and writes the fields from the current cell rightwards
// and downwards. "a\tb\r\nc" at column 2, row 5 puts a in (2, 5), b in (3, 5) and c in (2, 6),
// then selects columns 2 to 3 of rows 5 and 6.
int CUGCtrl::Paste(CString& text) {
  CUGGridInfo* gi = m_GI;
  // A negative current cell means there is none; the paste then starts at column or row 0.
  const int c0 = gi->m_currentCol < 0 ? 0 : gi->m_currentCol;
  const LONG r0 = gi->m_currentRow < 0 ? 0 : gi->m_currentRow;
  int c = c0, maxCol = c0;
  LONG r = r0, maxRow = r0;
  CUGCell composed, stored;
  LPCSTR p = text;
  const LPCSTR end = p + text.GetLength();
  // The end itself is allowed so that an empty last field counts: "a\t" also writes an empty text
  // into the second cell. The test on f further down ends the loop there.
  while (p <= end) {
    LPCSTR f = p;
    while (f < end && *f != '\t' && *f != '\n' && *f != '\r') ++f;
    const CString field(p, static_cast<int>(f - p));
    // Fields beyond the grid's edge are dropped, but reading continues, because a later row may
    // start inside the grid again.
    if (c < gi->m_numberCols && r < gi->m_numberRows) {
      GetCellIndirect(c, r, &composed);
      if (!composed.GetReadOnly()) {
        // The read-only check uses the cell from GetCellIndirect, while the text goes into the one
        // from GetCell, so the write back is based on the cell's own data.
        GetCell(c, r, &stored);
        stored.SetText(field);
        SetCell(c, r, &stored);
      }
    }
    // Empty fields don't widen the range selected at the end.
    if (!field.IsEmpty()) {
      maxCol = std::max(maxCol, c);
      maxRow = std::max(maxRow, r);
    }
    if (f >= end) break;
    if (*f == '\t') {
      ++c;
      p = f + 1;
    } else {
      // A carriage return with a line feed counts as one break; either of them alone is a break
      // too.
      if (*f == '\r' && f + 1 < end && f[1] == '\n') ++f;
      ++r;
      c = c0;
      p = f + 1;
      if (p >= end) break;  // a closing line break starts no new row
    }
  }
  ClearSelections();
  // Fields beyond the edge have still raised the maxima, so the range is cut to the last column
  // and row.
  SelectRange(c0, r0, std::min(maxCol, gi->m_numberCols - 1), std::min(maxRow, gi->m_numberRows - 1));
  RedrawAll();
  return UG_SUCCESS;
}

// ---- Drag and drop --------------------------------------------------------------------------

int CUGCtrl::StartDragDrop() {
  ::ReleaseCapture();
  CString text;
  CreateSelectedString(text, 0);
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(text.GetLength()) + 1);
  if (!mem) return UG_ERROR;
  std::memcpy(::GlobalLock(mem), static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()));
  ::GlobalUnlock(mem);
  COleDataSource source;
  // The data source takes over the block, and Empty releases it after the drag; freeing it here as
  // well would be a second release.
  source.CacheGlobalData(CF_TEXT, mem);
  source.DoDragDrop(DROPEFFECT_COPY);
  source.Empty();
  return UG_SUCCESS;
}

int CUGCtrl::DragDropTarget(int enable) {
  if (enable) {
    // The target is created once and kept when dropping is disabled, which only revokes its
    // registration.
    if (!m_dropTarget) {
      m_dropTarget = new CUGDropTarget;
      m_dropTarget->m_ctrl = this;
    }
    // Registration needs the grid's window. A call before that exists only prepares the object,
    // and enabling must be called again later. The second test prevents registering twice.
    if (m_CUGGrid->m_hWnd && !m_dropTarget->m_hWnd) m_dropTarget->Register(m_CUGGrid);
  } else if (m_dropTarget) {
    m_dropTarget->Revoke();
  }
  return UG_SUCCESS;
}

DROPEFFECT CUGDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) {
  return m_ctrl ? m_ctrl->OnDragEnter(data) : DROPEFFECT_NONE;
}

DROPEFFECT CUGDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point) {
  if (!m_ctrl) return DROPEFFECT_NONE;
  int col = -1;
  LONG row = -1;
  m_ctrl->GetCellFromPoint(point.x, point.y, &col, &row);
  return m_ctrl->OnDragOver(data, col, row);
}

DROPEFFECT CUGDropTarget::OnDropEx(CWnd*, COleDataObject* data, DROPEFFECT, DROPEFFECT, CPoint point) {
  if (!m_ctrl) return DROPEFFECT_NONE;
  int col = -1;
  LONG row = -1;
  m_ctrl->GetCellFromPoint(point.x, point.y, &col, &row);
  const DROPEFFECT answer = m_ctrl->OnDragDrop(data, col, row);
  // The control's handler decides first: with an answer of DROPEFFECT_NONE, which is 0, nothing is
  // read or pasted. The drop must also hit a cell.
  if (answer && data->IsDataAvailable(CF_TEXT) && col >= 0 && row >= 0) {
    HGLOBAL mem = data->GetGlobalData(CF_TEXT);
    // Unlike the clipboard's handle, this block belongs to the caller and is freed after its text
    // has been copied.
    if (mem) {
      const auto* bytes = static_cast<const char*>(::GlobalLock(mem));
      const SIZE_T size = ::GlobalSize(mem);
      SIZE_T len = 0;
      while (bytes && len < size && bytes[len]) ++len;
      CString text(bytes ? bytes : "", static_cast<int>(len));
      ::GlobalUnlock(mem);
      ::GlobalFree(mem);
      // Paste writes from the current cell, so that is moved to the drop point first; if the move
      // fails, nothing is pasted.
      if (m_ctrl->GotoCell(col, row) == UG_SUCCESS) m_ctrl->Paste(text);
    }
  }
  return answer;
}

DROPEFFECT CUGDropTarget::OnDragScroll(CWnd* wnd, DWORD, CPoint point) {
  if (!m_ctrl || !wnd) return DROPEFFECT_NONE;
  CRect area;
  wnd->GetClientRect(&area);
  // Bands of about 10 pixels along the edges scroll one column or row per call. In a window 300
  // wide, x from 291 scrolls right. The sides are tested before top and bottom, so a corner
  // scrolls sideways only.
  if (point.x <= 9)
    m_ctrl->SetLeftCol(m_ctrl->GetLeftCol() - 1);
  else if (point.x > area.right - 10)
    m_ctrl->SetLeftCol(m_ctrl->GetLeftCol() + 1);
  else if (point.y <= 9)
    m_ctrl->SetTopRow(m_ctrl->GetTopRow() - 1);
  else if (point.y > area.bottom - 10)
    m_ctrl->SetTopRow(m_ctrl->GetTopRow() + 1);
  return DROPEFFECT_NONE;
}

// ---- Find and replace -----------------------------------------------------------------------

int CUGCtrl::MatchesFind(LPCSTR cellText, LPCSTR search, int flags) {
  if (!cellText || !search) return 0;
  const bool fold = (flags & UG_FIND_CASEINSENSITIVE) != 0;
  // In partial mode an empty search text matches any cell text, even an empty one. In the
  // whole-text mode below, an empty cell doesn't match at all.
  if (flags & UG_FIND_PARTIAL) return Contains(cellText, search, fold) ? 1 : 0;
  const size_t n = std::strlen(search);
  return *cellText && std::strlen(cellText) == n && SameBytes(cellText, search, n, fold) ? 1 : 0;
}

int CUGCtrl::FindInAllCols(int state) {
  m_findInAllCols = state ? 1 : 0;
  return UG_SUCCESS;
}

int CUGCtrl::FindFirst(CString* text, int* col, LONG* row, LONG flags) {
  if (!text || !col || !row) return UG_ERROR;
  if (*col >= 0 && *col < m_GI->m_numberCols) *col = DataColumn(*col);
  int c = *col;
  LONG r = *row;
  // The source works on a copy, so the caller's text is still intact for the comparison that
  // follows.
  CString search = *text;
  // The source is asked without case (its widest match); the flags then decide.
  int result = m_GI->m_defDataSource->FindFirst(&search, &c, &r, flags | UG_FIND_CASEINSENSITIVE);
  if (result != UG_SUCCESS) return result;
  CUGCell cell;
  if (m_GI->m_defDataSource->GetCell(c, r, &cell) == UG_SUCCESS && MatchesFind(cell.GetText(), *text, flags)) {
    *col = c;
    *row = r;
    return UG_SUCCESS;
  }
  *col = c;
  *row = r;
  return FindNext(text, col, row, static_cast<int>(flags));
}

int CUGCtrl::FindNext(CString* text, int* col, LONG* row, int flags) {
  if (!text || !col || !row) return UG_ERROR;
  // Translated once, before the loop: inside it *col already holds data columns from the source. A
  // successful call also returns a data column.
  if (*col >= 0 && *col < m_GI->m_numberCols) *col = DataColumn(*col);
  CUGDataSource* source = m_GI->m_defDataSource;
  // The source may match more loosely than the flags ask (case); keep only true hits and
  // give up when the search comes back to a hit it has seen.
  const LONG limit = m_GI->m_numberRows * static_cast<LONG>(std::max(1, m_GI->m_numberCols)) + 1;
  int firstCol = 0;
  // Row -2 marks that no hit has been recorded yet. The first hit is remembered even if
  // MatchesFind rejects it, because returning to it means the source has gone full circle.
  LONG firstRow = -2;
  CUGCell cell;
  // The limit ends the search even if the source doesn't come back to its first hit. A grid of 100
  // rows and 5 columns has a limit of 501.
  for (LONG tries = 0; tries <= limit; ++tries) {
    CString search = *text;
    int c = *col;
    LONG r = *row;
    const int result = source->FindNext(&search, &c, &r, flags | UG_FIND_CASEINSENSITIVE);
    if (result != UG_SUCCESS) return result;
    if (c == firstCol && r == firstRow) return UG_ERROR;
    if (firstRow == -2) {
      firstCol = c;
      firstRow = r;
    }
    *col = c;
    *row = r;
    cell.ClearAll();
    if (source->GetCell(c, r, &cell) == UG_SUCCESS && MatchesFind(cell.GetText(), *text, flags)) return UG_SUCCESS;
  }
  return UG_ERROR;
}

// Translates the array in place, so the caller's cols hold data columns afterwards.
int CUGCtrl::SortBy(int* cols, int count, int flags) {
  if (!cols || count <= 0) return UG_ERROR;
  for (int i = 0; i < count; ++i)
    if (cols[i] >= 0 && cols[i] < m_GI->m_numberCols) cols[i] = DataColumn(cols[i]);
  return m_GI->m_defDataSource->SortBy(cols, count, flags);
}

// Passes the address of its own parameter, so the translation doesn't reach the caller.
int CUGCtrl::SortBy(int col, int flags) { return SortBy(&col, 1, flags); }

// Called for each child window of the dialog until it returns FALSE, which ends the enumeration
// after the first relabelled control. Titles are lowered before the comparison, so the first
// string of the pair must be in lower case.
BOOL CALLBACK CUGCtrl::ModifyDlgItemText(HWND hwnd, LPARAM lParam) {
  auto* pair = reinterpret_cast<const std::pair<LPCSTR, LPCSTR>*>(lParam);
  char title[256] = {0};
  ::GetWindowText(hwnd, title, sizeof title);
  CString lower(title);
  lower.MakeLower();
  if (lower.Find(pair->first) >= 0) {
    ::SetWindowText(hwnd, pair->second);
    return FALSE;
  }
  return TRUE;
}

namespace {
// Returns 0 only when a new dialog has opened; 1 means that one is open already or that creating
// it failed. m_findDialog is set after Create succeeds, so it doesn't point to a dialog without a
// window.
int OpenFindDialog(CUGCtrl* ctrl, BOOL findOnly, int& running) {
  if (ctrl->m_findDialog) return 1;
  running = 1;
  ctrl->m_findDialogStarted = 1;
  auto* dialog = new CFindReplaceDialog;
  if (!dialog->Create(findOnly, "", nullptr, FR_DOWN, ctrl)) {
    running = ctrl->m_findDialogStarted = 0;
    return 1;
  }
  ctrl->m_findDialog = dialog;
  // This pair can be a local variable because EnumChildWindows makes all its callbacks before it
  // returns.
  const std::pair<LPCSTR, LPCSTR> relabel{"&whole word", "Match &entire cell text"};
  ::EnumChildWindows(dialog->m_hWnd, &CUGCtrl::ModifyDlgItemText, reinterpret_cast<LPARAM>(&relabel));
  return 0;
}
}  // namespace

int CUGCtrl::FindDialog() { return OpenFindDialog(this, TRUE, m_findDialogRunning); }
int CUGCtrl::ReplaceDialog() { return OpenFindDialog(this, FALSE, m_findDialogRunning); }

LRESULT CUGCtrl::OnFindReplaceMessage(WPARAM wParam, LPARAM lParam) { return ProcessFindDialog(wParam, lParam); }

void CUGCtrl::OnFindNotFound(CWnd* dialog) {
  ::MessageBox(dialog ? dialog->m_hWnd : m_hWnd, "Item not found", "Not Found", MB_OK);
  if (dialog && dialog->m_hWnd) dialog->SetFocus();
}

// Handles a message from the find or replace dialog. Returns 1 if there is no dialog to read or it
// is closing, and 0 once the request has been dealt with, found or not.
LRESULT CUGCtrl::ProcessFindDialog(WPARAM, LPARAM lParam) {
  CFindReplaceDialog* dialog = m_findDialog;
  if (lParam) {
    CFindReplaceDialog* notifier = CFindReplaceDialog::GetNotifier(lParam);
    if (notifier) dialog = notifier;
  }
  if (!dialog || !dialog->m_hWnd) return 1;
  if (dialog->IsTerminating()) {
    m_findDialogRunning = m_findDialogStarted = 0;
    // The pointer is only cleared: a CFindReplaceDialog deletes itself when its window is
    // destroyed.
    m_findDialog = nullptr;
    return 1;
  }
  const CString search = dialog->GetFindString();
  const CString replace = dialog->GetReplaceString();
  int flags = 0;
  // The first two boxes work in reverse, since a cleared box sets the looser flag. The whole-word
  // box is the one relabelled to entire cell text, so clearing it allows partial matches.
  if (!dialog->MatchCase()) flags |= UG_FIND_CASEINSENSITIVE;
  if (!dialog->MatchWholeWord()) flags |= UG_FIND_PARTIAL;
  if (!dialog->SearchDown()) flags |= UG_FIND_UP;
  if (m_findInAllCols) flags |= UG_FIND_ALLCOLUMNS;
  m_findDialogStarted = 0;
  if (search.IsEmpty()) return 0;

  // Leaves read-only cells alone. Elsewhere the replace string becomes the cell's whole text, even
  // if the search matched only part of the old one.
  auto replaceAt = [&](int col, LONG row) {
    GetCellIndirect(col, row, &m_cell);
    if (m_cell.GetReadOnly()) return;
    CUGCell stored;
    GetCell(col, row, &stored);
    stored.SetText(replace);
    SetCell(col, row, &stored);
    RedrawCell(col, row);
  };
  // Used by the check that stops before searching on. Replacing "cat" by "cats" with partial
  // matching changes at most the current cell, because the new text would be found again.
  const bool replacing = dialog->ReplaceCurrent() || dialog->ReplaceAll();
  // Only a cell that matches is replaced.
  if (dialog->ReplaceCurrent() && m_GI->m_currentCol >= 0 && m_GI->m_currentRow >= 0) {
    // The current cell is compared again, as it may have moved since the last hit.
    GetCellIndirect(m_GI->m_currentCol, m_GI->m_currentRow, &m_cell);
    if (MatchesFind(m_cell.GetText(), search, flags)) replaceAt(m_GI->m_currentCol, m_GI->m_currentRow);
  }
  // A replace text that the search would find again makes a search pointless (and
  // replacing all would never end).
  if (replacing && (MatchesFind(replace, search, flags & ~UG_FIND_PARTIAL) ||
                    ((flags & UG_FIND_PARTIAL) && MatchesFind(replace, search, flags))))
    return 0;

  int col = m_GI->m_currentCol < 0 ? 0 : m_GI->m_currentCol;
  LONG row = m_GI->m_currentRow < 0 ? 0 : m_GI->m_currentRow;
  CString text = search;
  // Read-only cells keep matching after a replace-all has passed them, so the search can come
  // round to them again. The set ends the loop at the first repeated cell.
  std::set<std::pair<int, LONG>> replaced;
  bool any = false;
  for (;;) {
    if (FindNext(&text, &col, &row, flags) != UG_SUCCESS) break;
    // Back to a visible column.
    int visible = col;
    // If no visible column shows the data column, its number is used unchanged.
    for (int c = 0; c < m_GI->m_numberCols; ++c)
      if (m_GI->m_colInfo[c].colTranslation == col) {
        visible = c;
        break;
      }
    any = true;
    // FindNext translates its column at each call, so it has to be given the visible one.
    col = visible;
    GotoCell(visible, row);
    if (!dialog->ReplaceAll()) break;
    if (!replaced.insert({visible, row}).second) break;  // one pass
    replaceAt(visible, row);
  }
  // The message appears only when the first search failed, not when a replace-all runs out of
  // further hits.
  if (!any) OnFindNotFound(dialog);
  return 0;
}

// ---- Bitmaps --------------------------------------------------------------------------------

namespace {
// Fills the first empty slot before growing the list. If the entry at index 1 of three was
// removed, the next bitmap gets index 1 and the others keep theirs.
int PutBitmap(CPtrArray& list, CBitmap* bitmap) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (!list[i]) {
      list[i] = bitmap;
      return static_cast<int>(i);
    }
  return static_cast<int>(list.Add(bitmap));
}

uint32_t Le32(const unsigned char* p) {
  // Built byte by byte, so the result doesn't depend on the alignment of p or the machine's byte
  // order. The casts keep the shift by 24 out of signed arithmetic.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

int CUGCtrl::AddBitmap(UINT resourceId, LPCSTR resourceName) {
  auto* bitmap = new CBitmap;
  // A resource name takes precedence; the numeric id is used only when the name is null.
  const BOOL ok = resourceName ? bitmap->LoadBitmap(resourceName) : bitmap->LoadBitmap(resourceId);
  if (!ok) {
    delete bitmap;
    return -1;
  }
  return PutBitmap(m_bitmapList, bitmap);
}

// Reads an uncompressed or bit-field BMP file and returns its list index, or -1 for anything it
// can't accept. Every size is checked against the file's length before buffers are allocated, so a
// damaged header ends the call early.
int CUGCtrl::AddBitmap(LPCSTR fileName) {
  if (!fileName) return -1;
  CFile file;
  if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite)) return -1;
  const ULONGLONG size = file.GetLength();
  unsigned char header[54];
  // The 54 bytes are the 14-byte file header and the smallest accepted information header. The
  // upper limit on the size also keeps the later casts to UINT from losing bits.
  if (size < sizeof header || size > 256u * 1024 * 1024 || file.Read(header, sizeof header) != sizeof header) return -1;
  // The file header, then an information header of at least 40 bytes.
  if (header[0] != 'B' || header[1] != 'M') return -1;
  const uint32_t offset = Le32(header + 10), infoSize = Le32(header + 14);
  const auto width = static_cast<int32_t>(Le32(header + 18)), height = static_cast<int32_t>(Le32(header + 22));
  const uint16_t planes = Le16(header + 26), bits = Le16(header + 28);
  const uint32_t compression = Le32(header + 30), used = Le32(header + 46);
  // A negative height is allowed and means the rows are stored from top to bottom; zero is
  // refused.
  if (infoSize < 40 || planes != 1 || width <= 0 || height == 0 || width > 32768 || height > 32768 ||
      height < -32768)
    return -1;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return -1;
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bits == 16 || bits == 32))) return -1;
  // A count of zero means the full table, such as 256 entries at 8 bits. From 16 bits on no table
  // is expected.
  const uint32_t colours = bits < 16 ? (used ? used : (1u << bits)) : 0;
  if (bits < 16 && colours > (1u << bits)) return -1;
  const uint32_t masks = compression == BI_BITFIELDS ? 12 : 0;
  const uint64_t absHeight = height < 0 ? -static_cast<int64_t>(height) : height;
  // BMP rows are padded to multiples of 4 bytes: 5 pixels at 24 bits are 120 bits, which round up
  // to 16 bytes.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  const uint64_t pixels = stride * absHeight;
  const uint64_t tableEnd = 14ull + infoSize + masks + 4ull * colours;
  // The sums are 64-bit and don't wrap. offset > size is tested before size - offset, which would
  // otherwise go below zero.
  if (offset < tableEnd || offset > size || size - offset < pixels) return -1;

  // Header and colour table as one block, pixels as another.
  const size_t infoBytes = static_cast<size_t>(tableEnd - 14);
  std::unique_ptr<unsigned char[]> info(new unsigned char[infoBytes]);
  std::unique_ptr<unsigned char[]> bitsData(new unsigned char[static_cast<size_t>(pixels)]);
  file.Seek(14, CFile::begin);
  if (file.Read(info.get(), static_cast<UINT>(infoBytes)) != infoBytes) return -1;
  // A larger information header is passed on as the 40-byte one, with its table after it.
  auto* bmi = reinterpret_cast<BITMAPINFOHEADER*>(info.get());
  std::unique_ptr<unsigned char[]> packed;
  // The table is moved up to directly behind the 40 bytes, and biSize is changed to match. packed
  // lives outside this block because bmi points into it until the bitmap has been created.
  if (infoSize > 40) {
    packed.reset(new unsigned char[40 + masks + 4ull * colours]);
    std::memcpy(packed.get(), info.get(), 40);
    std::memcpy(packed.get() + 40, info.get() + infoSize, masks + 4ull * colours);
    bmi = reinterpret_cast<BITMAPINFOHEADER*>(packed.get());
    bmi->biSize = 40;
  }
  // The pixels are found by the header's offset, since a gap may lie between the colour table and
  // them.
  file.Seek(offset, CFile::begin);
  if (file.Read(bitsData.get(), static_cast<UINT>(pixels)) != pixels) return -1;

  // The DC decides the colour format of the bitmap. Without any window, GetDC receives null and
  // supplies the screen's DC.
  CWnd* wnd = m_CUGGrid->m_hWnd ? static_cast<CWnd*>(m_CUGGrid) : (m_hWnd ? this : nullptr);
  HDC dc = ::GetDC(wnd ? wnd->m_hWnd : nullptr);
  HBITMAP handle = ::CreateDIBitmap(dc, bmi, CBM_INIT, bitsData.get(), reinterpret_cast<BITMAPINFO*>(bmi),
                                    DIB_RGB_COLORS);
  ::ReleaseDC(wnd ? wnd->m_hWnd : nullptr, dc);
  if (!handle) return -1;
  auto* bitmap = new CBitmap;
  // The CBitmap now owns the handle, so deleting the list entry also frees the GDI object.
  bitmap->Attach(handle);
  return PutBitmap(m_bitmapList, bitmap);
}

int CUGCtrl::RemoveBitmap(int index) {
  if (index < 0 || index >= m_bitmapList.GetSize() || !m_bitmapList[index]) return UG_ERROR;
  delete static_cast<CBitmap*>(m_bitmapList[index]);
  // The slot is emptied, not removed, so the other bitmaps keep their indexes.
  m_bitmapList[index] = nullptr;
  return UG_SUCCESS;
}

int CUGCtrl::ClearAllBitmaps() {
  for (INT_PTR i = 0; i < m_bitmapList.GetSize(); ++i) delete static_cast<CBitmap*>(m_bitmapList[i]);
  // Indexes start from 0 again, so those handed out earlier no longer apply.
  m_bitmapList.RemoveAll();
  return UG_SUCCESS;
}

// The list remains the owner: the caller must not delete the result, and it becomes invalid after
// RemoveBitmap or ClearAllBitmaps. An emptied slot gives null.
CBitmap* CUGCtrl::GetBitmap(int index) {
  if (index < 0 || index >= m_bitmapList.GetSize()) return nullptr;
  return static_cast<CBitmap*>(m_bitmapList[index]);
}

// ---- Scroll bars, hints, tabs, printing -------------------------------------------------------

int CUGCtrl::SetVScrollMode(int mode) {
  // The mode is stored even before the scroll bar has a window; only the update has to wait for
  // one.
  m_GI->m_vScrollMode = mode;
  if (m_CUGVScroll->m_hWnd) m_CUGVScroll->Update();
  return UG_SUCCESS;
}

int CUGCtrl::SetHScrollMode(int mode) {
  m_GI->m_hScrollMode = mode;
  if (m_CUGHScroll->m_hWnd) m_CUGHScroll->Update();
  return UG_SUCCESS;
}

int CUGCtrl::UseVScrollHints(int state) {
  m_GI->m_enableVScrollHints = state ? 1 : 0;
  return UG_SUCCESS;
}

int CUGCtrl::UseHScrollHints(int state) {
  m_GI->m_enableHScrollHints = state ? 1 : 0;
  return UG_SUCCESS;
}

int CUGCtrl::SetUserHorzScrollBarMode() {
  if (m_CUGHScroll && m_CUGHScroll->IsKindOf(RUNTIME_CLASS(CUGHScrollOMSBar))) return UG_SUCCESS;
  // Remembered before the old bar is deleted, because it decides below whether the new one gets a
  // window at once. If the right type is already in place, the function returns earlier and that
  // bar keeps its added windows.
  const bool created = m_CUGHScroll && m_CUGHScroll->m_hWnd;
  if (created) m_CUGHScroll->DestroyWindow();
  delete m_CUGHScroll;
  m_CUGHScroll = new CUGHScrollOMSBar;
  m_CUGHScroll->m_ctrl = this;
  m_CUGHScroll->m_GI = m_GI;
  if (created || m_hWnd) {
    // Created with no size; AdjustComponentSizes then gives the bar its place.
    m_CUGHScroll->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, UG_HSCROLL_ID);
    AdjustComponentSizes();
  }
  return UG_SUCCESS;
}

int CUGCtrl::AddUserHorzScrollBarButton(CWnd* wnd) {
  // Works only after SetUserHorzScrollBarMode has installed this kind of bar; with another one it
  // returns 0 and adds nothing.
  auto* bar = dynamic_cast<CUGHScrollOMSBar*>(m_CUGHScroll);
  if (!bar) return 0;
  const int result = bar->AddWindow(wnd);
  AdjustComponentSizes();
  return result;
}

int CUGCtrl::AddTab(LPCSTR label, LONG id) { return m_CUGTab->AddTab(label, id); }
int CUGCtrl::InsertTab(int position, LPCSTR label, LONG id) { return m_CUGTab->InsertTab(position, label, id); }
int CUGCtrl::DeleteTab(LONG id) { return m_CUGTab->DeleteTab(id); }
int CUGCtrl::SetTabBackColor(LONG id, COLORREF color) { return m_CUGTab->SetTabBackColor(id, color); }
int CUGCtrl::SetTabTextColor(LONG id, COLORREF color) { return m_CUGTab->SetTabTextColor(id, color); }
int CUGCtrl::GetCurrentTab() { return m_CUGTab->GetCurrentTab(); }

int CUGCtrl::SetTabWidth(int width) {
  if (width < 0) return UG_ERROR;
  // Only stored: no layout or redraw is started here. A width of 0 is accepted.
  m_GI->m_tabWidth = width;
  return UG_SUCCESS;
}

int CUGCtrl::SetCurrentTab(LONG id) {
  // The tab object reports success as 0. OnTabSelected is called only then, so a refused id causes
  // no notification.
  if (m_CUGTab->SetCurrentTab(id) != 0) return UG_ERROR;
  OnTabSelected(static_cast<int>(id));
  return UG_SUCCESS;
}

int CUGCtrl::PrintInit(CDC* dc, CPrintDialog* dialog, int startCol, LONG startRow, int endCol, LONG endRow) {
  return m_CUGPrint->PrintInit(dc, dialog, startCol, startRow, endCol, endRow);
}
int CUGCtrl::PrintPage(CDC* dc, int page) { return m_CUGPrint->PrintPage(dc, page); }
int CUGCtrl::PrintSetMargin(int which, int value) { return m_CUGPrint->PrintSetMargin(which, value); }
int CUGCtrl::PrintSetScale(int percent) { return m_CUGPrint->PrintSetScale(percent); }
int CUGCtrl::PrintSetOption(int option, LONG value) { return m_CUGPrint->PrintSetOption(option, value); }
int CUGCtrl::PrintGetOption(int option, LONG* value) { return m_CUGPrint->PrintGetOption(option, value); }
