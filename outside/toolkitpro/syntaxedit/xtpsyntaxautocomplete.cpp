// The syntax editor's completion window: its list, rows, scroll bar, glyphs and drawing.
#include <algorithm>
#include <cstring>

#include "toolkitpro/xtpsyntaxedit.h"

namespace {

constexpr char kClassName[] = "CodejockSEAutoCompleteWnd";
// Magenta stands for transparent: MakeGlyphs fills the strip with it and Add turns those pixels
// into the mask, so no glyph may use this colour for its own drawing.
constexpr COLORREF kGlyphMask = RGB(255, 0, 255);

// A class name can be registered only once in a module. A class that is already there therefore
// counts as success, and the list of a second editor can use it.
BOOL RegisterListClass() {
  WNDCLASS wc{};
  HINSTANCE instance = AfxGetInstanceHandle();
  if (::GetClassInfo(instance, kClassName, &wc)) return TRUE;
  // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and a double click could not accept an
  // entry.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return AfxRegisterClass(&wc);
}

// Whether the text starts with the prefix, ASCII letters compared without case.
bool StartsWithNoCase(const CString& text, const CString& prefix) {
  // An empty prefix passes both this test and the loop, so it matches any text.
  if (prefix.GetLength() > text.GetLength()) return false;
  for (int i = 0; i < prefix.GetLength(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

IMPLEMENT_DYNAMIC(CXTPSyntaxEditAutoCompleteWnd, CWnd)

BEGIN_MESSAGE_MAP(CXTPSyntaxEditAutoCompleteWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_VSCROLL()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CXTPSyntaxEditAutoCompleteWnd::CXTPSyntaxEditAutoCompleteWnd() = default;
CXTPSyntaxEditAutoCompleteWnd::~CXTPSyntaxEditAutoCompleteWnd() = default;

// Makes the window hidden and disabled; Open shows and enables it later. FALSE leaves m_pParentWnd
// unset, and the other methods test it before use.
BOOL CXTPSyntaxEditAutoCompleteWnd::Create(CXTPSyntaxEditCtrl* pParentWnd) {
  if (pParentWnd == nullptr || !RegisterListClass()) return FALSE;
  if (!CreateEx(WS_EX_TOOLWINDOW, kClassName, "", WS_CHILD | WS_DISABLED | WS_BORDER | WS_VSCROLL,
                CRect(0, 0, kDefaultSize, kDefaultSize), pParentWnd, 0))
    return FALSE;
  m_pParentWnd = pParentWnd;
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // What the border adds to the height. Open adds it to the rows, so that the client area holds
  // whole rows: with a border of 2, three rows of 18 need 56 pixels.
  m_nBorderWidth = std::max(0, static_cast<int>(window.Height() - client.Height()));
  MakeGlyphs();
  return TRUE;
}

// The window's own glyphs, drawn once: keyword, function, variable, constant, property and
// method.
void CXTPSyntaxEditAutoCompleteWnd::MakeGlyphs() {
  if (m_glyphs.GetSafeHandle() != nullptr) return;
  // When this fails there is no image list, and OnPaint then draws the rows without glyphs.
  if (!m_glyphs.Create(16, 16, ILC_COLOR24 | ILC_MASK, kGlyphCount, 0)) return;
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap strip;
  strip.CreateCompatibleBitmap(&screen, 16 * kGlyphCount, 16);
  CBitmap* old = dc.SelectObject(&strip);
  dc.FillSolidRect(0, 0, 16 * kGlyphCount, 16, kGlyphMask);
  // Fills the outer rectangle with the frame colour, then covers all but one pixel at each side. A
  // box of 12 by 10 keeps a fill of 10 by 8.
  auto box = [&](int glyph, int l, int t, int r, int b, COLORREF fill, COLORREF frame) {
    const int x = glyph * 16;
    dc.FillSolidRect(x + l, t, r - l, b - t, frame);
    dc.FillSolidRect(x + l + 1, t + 1, r - l - 2, b - t - 2, fill);
  };
  auto diamond = [&](int glyph, COLORREF fill, COLORREF frame) {
    const int x = glyph * 16;
    for (int row = 0; row < 11; ++row) {
      // Half the width grows from 0 to 5 and shrinks back to 0 over the 11 rows. The frame is two
      // pixels wider than the fill, which leaves one frame pixel at either side.
      const int half = row <= 5 ? row : 10 - row;
      dc.FillSolidRect(x + 8 - half - 1, 3 + row, 2 * half + 2, 1, frame);
      if (half > 0) dc.FillSolidRect(x + 8 - half, 3 + row, 2 * half, 1, fill);
    }
  };
  box(kGlyphKeyword, 2, 3, 14, 13, RGB(255, 255, 255), RGB(0, 0, 160));
  dc.FillSolidRect(kGlyphKeyword * 16 + 4, 7, 8, 2, RGB(0, 0, 160));
  diamond(kGlyphFunction, RGB(180, 120, 220), RGB(96, 32, 140));
  box(kGlyphVariable, 3, 5, 13, 11, RGB(80, 150, 230), RGB(20, 70, 150));
  box(kGlyphConstant, 4, 4, 12, 12, RGB(170, 170, 170), RGB(80, 80, 80));
  // A card with two lines for a property; a violet block for a method.
  box(kGlyphProperty, 2, 3, 14, 13, RGB(226, 238, 252), RGB(40, 80, 150));
  dc.FillSolidRect(kGlyphProperty * 16 + 4, 6, 8, 1, RGB(40, 80, 150));
  dc.FillSolidRect(kGlyphProperty * 16 + 4, 9, 6, 1, RGB(40, 80, 150));
  diamond(kGlyphMethod, RGB(200, 90, 210), RGB(110, 30, 120));
  // The strip has to be out of the DC before Add, because an image list cannot read a bitmap that
  // is still selected.
  dc.SelectObject(old);
  m_glyphs.Add(&strip, kGlyphMask);
}

// Takes a copy of the entries. Scroll position and selection are reset since they are indices into
// the old list, so a caller selects an entry after this call, not before.
void CXTPSyntaxEditAutoCompleteWnd::SetList(const std::vector<XTP_EDIT_ACDATA>& entries) {
  m_entries = entries;
  m_nFirstVisible = 0;
  m_nSelected = -1;
  if (GetSafeHwnd() != nullptr) {
    Layout();
    Invalidate(FALSE);
  }
}

// Returns FALSE for an empty list and leaves the window as it was. The entries must be set first,
// because the height depends on their number.
BOOL CXTPSyntaxEditAutoCompleteWnd::Open(CPoint ptTopLeft) {
  if (GetSafeHwnd() == nullptr || m_entries.empty()) return FALSE;
  // Rows as high as the editor's font needs next to a glyph.
  if (m_pParentWnd != nullptr) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(m_pParentWnd->GetTextFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // The 16-pixel glyph sets the lower limit of 18. OnPaint puts the text 3 pixels down, so a
    // font 16 high gives rows of 21 with 2 pixels left below.
    m_nRowHeight = std::max<int>(18, tm.tmHeight + 5);
  }
  const int rows = std::min<int>(kMaxVisibleRows, static_cast<int>(m_entries.size()));
  SetWindowPos(&CWnd::wndTop, ptTopLeft.x, ptTopLeft.y, m_nWidth, rows * m_nRowHeight + m_nBorderWidth,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  EnableWindow(TRUE);  // for the mouse; the editor keeps the focus
  m_bActive = TRUE;
  Layout();
  Invalidate(FALSE);
  return TRUE;
}

// Entries and selection stay as they are; only the window goes away. Disabled, it no longer takes
// mouse input.
void CXTPSyntaxEditAutoCompleteWnd::Close() {
  m_bActive = FALSE;
  if (GetSafeHwnd() == nullptr) return;
  EnableWindow(FALSE);
  ShowWindow(SW_HIDE);
}

// Brings scroll position, scroll bar and row rectangles into line with the entries and the client
// area. It has to run after a change to any of these, since OnPaint and EntryFromPoint rely on
// m_rows.
void CXTPSyntaxEditAutoCompleteWnd::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int count = static_cast<int>(m_entries.size());
  const int capacity = std::max(1, static_cast<int>(client.Height()) / std::max(1, m_nRowHeight));
  // The last page stays full: with 10 entries and room for 8, the first visible one is at most 2.
  m_nFirstVisible = std::clamp(m_nFirstVisible, 0, std::max(0, count - capacity));
  ShowScrollBar(SB_VERT, count > capacity);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  // With this range and page Windows stops the thumb at nMax - nPage + 1, the same limit as the
  // clamp above: 9 - 8 + 1 = 2 for 10 entries and 8 rows.
  info.nMax = std::max(0, count - 1);
  info.nPage = static_cast<UINT>(capacity);
  info.nPos = m_nFirstVisible;
  SetScrollInfo(SB_VERT, &info, TRUE);
  GetClientRect(&client);  // the scroll bar took its width or gave it back
  m_rows.clear();
  for (int i = 0; i < capacity && m_nFirstVisible + i < count; ++i)
    m_rows.emplace_back(0, i * m_nRowHeight, client.right, (i + 1) * m_nRowHeight);
}

// Callers may pass a value beyond the end, as only the lower limit is kept here and Layout applies
// the upper one. The comparison comes after Layout, so scrolling on at either end draws nothing.
void CXTPSyntaxEditAutoCompleteWnd::SetFirstVisible(int nEntry) {
  const int before = m_nFirstVisible;
  m_nFirstVisible = std::max(0, nEntry);
  Layout();
  if (m_nFirstVisible != before && GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// An index outside the list clears the selection. A valid one is scrolled into view by the
// shortest way: with 8 rows from entry 0, selecting entry 9 makes entry 2 the first.
void CXTPSyntaxEditAutoCompleteWnd::SetSelected(int nEntry) {
  const int count = static_cast<int>(m_entries.size());
  m_nSelected = nEntry >= 0 && nEntry < count ? nEntry : -1;
  if (m_nSelected >= 0) {
    const int capacity = std::max(1, GetVisibleRowCount());
    if (m_nSelected < m_nFirstVisible) SetFirstVisible(m_nSelected);
    else if (m_nSelected >= m_nFirstVisible + capacity) SetFirstVisible(m_nSelected - capacity + 1);
  }
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CXTPSyntaxEditAutoCompleteWnd::MoveSelection(int nDelta) {
  if (m_entries.empty()) return;
  // With nothing selected, a step down starts before the list and reaches entry 0, while a step up
  // ends on entry 0 through the clamp.
  const int from = m_nSelected < 0 ? (nDelta > 0 ? -1 : 0) : m_nSelected;
  SetSelected(std::clamp(from + nDelta, 0, static_cast<int>(m_entries.size()) - 1));
}

void CXTPSyntaxEditAutoCompleteWnd::SelectPrefix(const CString& strPrefix) {
  // The first match in list order wins, so an empty prefix selects entry 0. Without a match
  // nothing stays selected, and Enter or Tab then goes to the editor.
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (StartsWithNoCase(m_entries[i].m_strText, strPrefix)) {
      SetSelected(static_cast<int>(i));
      return;
    }
  SetSelected(-1);
}

int CXTPSyntaxEditAutoCompleteWnd::EntryFromPoint(CPoint point) const {
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].PtInRect(point)) return m_nFirstVisible + static_cast<int>(i);
  return -1;
}

// OnPaint fills the whole client area itself; erasing before that would only flicker.
BOOL CXTPSyntaxEditAutoCompleteWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPSyntaxEditAutoCompleteWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  CFont* old = m_pParentWnd != nullptr ? dc.SelectObject(m_pParentWnd->GetTextFont()) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  const int glyphs = m_glyphs.GetSafeHandle() != nullptr ? m_glyphs.GetImageCount() : 0;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const int entry = m_nFirstVisible + static_cast<int>(i);
    if (entry >= static_cast<int>(m_entries.size())) break;
    const XTP_EDIT_ACDATA& data = m_entries[static_cast<size_t>(entry)];
    CRect row = m_rows[i];
    // An icon number outside the image list is drawn as the nearest valid glyph.
    if (glyphs > 0) m_glyphs.Draw(&dc, std::clamp(data.m_nIcon, 0, glyphs - 1), row.TopLeft(), ILD_TRANSPARENT);
    // The highlight starts right of the glyph. The text begins 2 pixels further, at 21, the
    // distance OpenCompletion takes off to put it under the typed text.
    row.left += 19;
    const BOOL selected = entry == m_nSelected;
    if (selected && m_bActive) {
      dc.FillSolidRect(&row, ::GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    }
    dc.TextOut(row.left + 2, row.top + 3, data.m_strText);
    if (selected) dc.DrawFocusRect(&row);
  }
  if (old != nullptr) dc.SelectObject(old);
}

void CXTPSyntaxEditAutoCompleteWnd::OnLButtonDown(UINT, CPoint point) {
  const int entry = EntryFromPoint(point);
  if (entry >= 0) SetSelected(entry);
  // The keys that move through the list reach it by way of the editor, so the editor must have the
  // focus after a click.
  if (m_pParentWnd != nullptr && ::GetFocus() != m_pParentWnd->GetSafeHwnd()) m_pParentWnd->SetFocus();
}

void CXTPSyntaxEditAutoCompleteWnd::OnLButtonDblClk(UINT, CPoint point) {
  const int entry = EntryFromPoint(point);
  if (entry < 0 || m_pParentWnd == nullptr) return;
  // AcceptCompletion inserts the selected entry, so the selection has to be set first.
  SetSelected(entry);
  m_pParentWnd->AcceptCompletion();
}

void CXTPSyntaxEditAutoCompleteWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  const int page = std::max(1, GetVisibleRowCount());
  switch (nSBCode) {
    case SB_LINEUP: SetFirstVisible(m_nFirstVisible - 1); break;
    case SB_LINEDOWN: SetFirstVisible(m_nFirstVisible + 1); break;
    case SB_PAGEUP: SetFirstVisible(m_nFirstVisible - page); break;
    case SB_PAGEDOWN: SetFirstVisible(m_nFirstVisible + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetFirstVisible(static_cast<int>(nPos)); break;
    case SB_TOP: SetFirstVisible(0); break;
    // The count lies beyond the last valid position; Layout brings it back to the last full page.
    case SB_BOTTOM: SetFirstVisible(static_cast<int>(m_entries.size())); break;
    default: break;
  }
}

// The click still reaches the list, but the window is not activated by it.
int CXTPSyntaxEditAutoCompleteWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
