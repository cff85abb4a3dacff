// Date cells with a drop-down month calendar.
#include <cstdio>
#include <cstring>

#include "platform/afxcmn.h"
#include "platform/oleauto.h"
#include "tablekit/ctlcells.h"

// Draws and runs a grid cell whose text is a date, with a drop-down button at its right edge. A
// press or double click on the button, Enter or Ctrl+Down leads to DisplayMonthCalendar, which
// opens a month calendar window and runs its own message loop until a date is accepted or the
// calendar is cancelled. Dates pass between cell and calendar as text, through ConvertStringToDate
// and ConvertDateToString. The owner is notified before the calendar is shown, so that it can
// restyle it, and again before the chosen text is stored. The mouse and drawing methods share the
// button state, and m_calOpen keeps a second calendar from opening.
IMPLEMENT_DYNAMIC(CUGCTDateTimePicker, CUGCellType)

CPen* CUGCTDateTimePicker::m_sharedPen = nullptr;
CBrush* CUGCTDateTimePicker::m_sharedBrush = nullptr;
// Counts live instances: the first one constructed creates the pen and brush, and the last one
// destroyed deletes them and nulls the pointers.
int CUGCTDateTimePicker::m_sharedCount = 0;

namespace {

const UGID kDateId = {0x1667A6A0, 0xF746, 0x11D0, {0x9C, 0x7F, 0x00, 0x80, 0xC8, 0x3F, 0x71, 0x2F}};

// A set, non-zero param marks a date nobody has chosen yet. OnDraw greys such text, and
// DisplayMonthCalendar resets the param to 0.
bool DateNotChosen(const CUGCell* cell) { return cell->IsPropertySet(UGCELL_PARAM_SET) && cell->GetParam() != 0; }

// Covers presses in client and non-client areas but no releases, so a press on a title bar ends
// the calendar loop too.
bool IsButtonPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: return true;
    default: return false;
  }
}

}  // namespace

CUGCTDateTimePicker::CUGCTDateTimePicker() : m_btnWidth(::GetSystemMetrics(SM_CXVSCROLL)) {
  // GetSystemMetrics returns 0 on failure, and a button without width could not be hit.
  if (m_btnWidth <= 0) m_btnWidth = 16;
  if (m_sharedCount++ == 0) {
    m_sharedPen = new CPen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    m_sharedBrush = new CBrush(::GetSysColor(COLOR_BTNFACE));
  }
  // Registers the month calendar window class, which must exist before DisplayMonthCalendar
  // creates a window of it.
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
  ::InitCommonControlsEx(&init);
}

CUGCTDateTimePicker::~CUGCTDateTimePicker() {
  if (--m_sharedCount == 0) {
    delete m_sharedPen;
    delete m_sharedBrush;
    m_sharedPen = nullptr;
    m_sharedBrush = nullptr;
  }
}

LPCSTR CUGCTDateTimePicker::GetName() { return "Date-Time Picker"; }
const UGID* CUGCTDateTimePicker::GetUGID() { return &kDateId; }

int CUGCTDateTimePicker::GetEditArea(RECT* rect) {
  // The extra pixel keeps the editor clear of the button: with a 16-pixel button, a right edge of
  // 100 becomes 83.
  if (rect) rect->right -= m_btnWidth + 1;
  return 0;
}

// Writes year, month and day in a fixed order whatever the locale, so 7 March 2024 gives
// 2024-03-07. A null or invalid date gives empty text.
void CUGCTDateTimePicker::ConvertDateToString(const COleDateTime& date, CString& text) {
  if (date.GetStatus() != COleDateTime::valid) {
    text.Empty();
    return;
  }
  text.Format("%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
}

// Parses into a local, so the caller's date is left untouched when the text is null, empty or not
// a date.
BOOL CUGCTDateTimePicker::ConvertStringToDate(LPCSTR text, COleDateTime& date) {
  if (!text || !*text) return FALSE;
  COleDateTime parsed;
  if (!parsed.ParseDateTime(text, VAR_DATEVALUEONLY) || parsed.GetStatus() != COleDateTime::valid) return FALSE;
  date = parsed;
  return TRUE;
}

// Moves the rectangle onto the monitor under the mouse cursor without resizing it. If the monitor
// can't be queried, the rectangle stays as it was.
void CUGCTDateTimePicker::AdjustMonthCalPosition(RECT* rect) {
  if (!rect) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfo(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &info)) return;
  bool topmost = false;
  if (m_ctrl && m_ctrl->m_hWnd) {
    HWND root = ::GetAncestor(m_ctrl->m_hWnd, GA_ROOT);
    topmost = root && (::GetWindowLong(root, GWL_EXSTYLE) & WS_EX_TOPMOST);
  }
  // A topmost grid window may cover the taskbar, so its calendar may use the whole monitor instead
  // of the work area.
  const RECT area = topmost ? info.rcMonitor : info.rcWork;
  const int w = rect->right - rect->left, h = rect->bottom - rect->top;
  if (rect->right > area.right) ::OffsetRect(rect, area.right - rect->right, 0);
  if (rect->bottom > area.bottom) ::OffsetRect(rect, 0, area.bottom - rect->bottom);
  // Left and top are corrected last, so a calendar larger than the area keeps its top left corner
  // visible and overflows at the right or bottom.
  if (rect->left < area.left) ::OffsetRect(rect, area.left - rect->left, 0);
  if (rect->top < area.top) ::OffsetRect(rect, 0, area.top - rect->top);
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
}

void CUGCTDateTimePicker::GetMonthCalReqRect(RECT* rect) const {
  if (!rect) return;
  ::SetRectEmpty(rect);
  if (m_calWnd) ::SendMessage(m_calWnd, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(rect));
  // The required size of a grid of months: one month plus the spacing per extra month.
  const int w = rect->right - rect->left, h = rect->bottom - rect->top;
  // The extra size is added once, whatever the number of months: a 160-pixel month in 2 columns
  // with 6 extra gives 326.
  rect->right = rect->left + w * m_calCols + m_calExtraWidth;
  rect->bottom = rect->top + h * m_calRows + m_calExtraHeight;
}

// Returns 1 and changes nothing when a count is below 1 or the grid would exceed 12 months: 4 by 3
// is accepted, 4 by 4 is not.
int CUGCTDateTimePicker::SetMonthCalDimension(int cols, int rows, int extraWidth, int extraHeight) {
  if (cols < 1 || rows < 1 || cols * rows > 12) return 1;
  m_calCols = cols;
  m_calRows = rows;
  m_calExtraWidth = extraWidth;
  m_calExtraHeight = extraHeight;
  return 0;
}

// Handles press (updn non-zero) and release. A press returns only after the calendar has closed,
// because DisplayMonthCalendar runs a message loop of its own.
int CUGCTDateTimePicker::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) {
  if (!updn) {
    if (!m_btnDown) return 0;
    m_btnDown = 0;
    if (m_ctrl) m_ctrl->RedrawCell(m_btnCol, m_btnRow);
    return 1;
  }
  if (!rect || !point || point->x < rect->right - m_btnWidth) return 0;
  m_btnCol = col;
  m_btnRow = row;
  m_btnRect = *rect;
  m_btnRect.left = rect->right - m_btnWidth;
  m_btnDown = 1;
  // Redrawn before the calendar opens, so that the button looks pressed for as long as it is up.
  if (m_ctrl) m_ctrl->RedrawCell(col, row);
  DisplayMonthCalendar();
  m_btnDown = 0;
  // Uses the arguments, not m_btnCol and m_btnRow, because OnKillFocus may have set those to -1
  // while the calendar was up.
  if (m_ctrl) m_ctrl->RedrawCell(col, row);
  return 1;
}

int CUGCTDateTimePicker::OnDClicked(int col, LONG row, RECT* rect, POINT* point) {
  return OnLClicked(col, row, 1, rect, point);
}

int CUGCTDateTimePicker::OnKeyDown(int, LONG, UINT* key) {
  if (!key) return 0;
  // GetKeyState is negative while the key is held down. Zeroing the key afterwards leaves the
  // caller no key to act on.
  if (*key == VK_RETURN || (*key == VK_DOWN && ::GetKeyState(VK_CONTROL) < 0)) {
    DisplayMonthCalendar();
    *key = 0;
    return 1;
  }
  return 0;
}

int CUGCTDateTimePicker::OnCharDown(int, LONG, UINT* key) {
  // Claims the carriage return that follows the Enter key, and '(', whose code 0x28 is the same as
  // VK_DOWN.
  return key && (*key == '\r' || *key == '(') ? 1 : 0;
}

int CUGCTDateTimePicker::OnMouseMove(int col, LONG row, POINT* point, UINT flags) {
  if (!(flags & MK_LBUTTON) || m_calOpen || m_btnCol < 0 || !point) return 0;
  // Dragging off the button raises it and dragging back presses it again; the cell is redrawn only
  // when that state changes.
  const int over = col == m_btnCol && row == m_btnRow && ::PtInRect(&m_btnRect, *point);
  if (over != m_btnDown) {
    m_btnDown = over;
    if (m_ctrl) m_ctrl->RedrawCell(m_btnCol, m_btnRow);
  }
  return 1;
}

void CUGCTDateTimePicker::OnKillFocus(int, LONG, CUGCell*) {
  m_btnCol = -1;
  m_btnRow = -1;
  m_btnDown = 0;
}

void CUGCTDateTimePicker::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  const bool grey = DateNotChosen(cell);
  // The grey colour goes into a copy, so drawing never alters the caller's cell.
  CUGCell shown;
  shown.CopyInfoFrom(cell);
  if (grey) shown.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
  // With this option set, the button appears only in the current cell and the others are drawn as
  // plain cells.
  if ((cell->GetCellTypeEx() & UGCT_CTL_BASEWHENNOTCURRENT) && cell->IsPropertySet(UGCELL_CELLTYPEEX_SET) &&
      !current) {
    CUGCellType::OnDraw(dc, rect, col, row, &shown, selected, current);
    return;
  }
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const double scale = dc->IsPrinting() ? m_dScaleFactor : 1.0;
  int width = static_cast<int>(m_btnWidth * scale);
  if (width > inner.right - inner.left) width = inner.right - inner.left;
  RECT button{inner.right - width, inner.top, inner.right, inner.bottom};
  const bool pressed = m_btnDown && current && col == m_btnCol && row == m_btnRow;
  dc->FillSolidRect(&button, ::GetSysColor(COLOR_BTNFACE));
  dc->DrawEdge(&button, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  dc->FillSolidRect(button.left, button.top, 1, button.bottom - button.top, ::GetSysColor(COLOR_BTNSHADOW));
  // The arrow is three centred rows, widest on top: around cx 100 they cover 98 to 102, 99 to 101,
  // then 100. A pressed button shifts them one pixel right and down.
  static const int widths[3] = {5, 3, 1};
  const int cx = (button.left + button.right) / 2 + (pressed ? 1 : 0);
  const int top = (button.top + button.bottom) / 2 - 1 + (pressed ? 1 : 0);
  for (int i = 0; i < 3; ++i) dc->FillSolidRect(cx - widths[i] / 2, top + i, widths[i], 1, RGB(0, 0, 0));
  RECT text = inner;
  text.right = button.left;
  DrawText(dc, &text, 0, col, row, &shown, selected, current);
}

// Works on the grid's current cell. Returns 0 only when a date was accepted, and 1 on cancel, on
// failure or when a calendar is already open.
int CUGCTDateTimePicker::DisplayMonthCalendar() {
  if (!m_ctrl || !m_ctrl->m_hWnd || m_calOpen) return 1;
  const int col = m_ctrl->GetCurrentCol();
  const LONG row = m_ctrl->GetCurrentRow();
  CUGCell cell;
  if (m_ctrl->GetCell(col, row, &cell) != UG_SUCCESS) return 1;
  CUGCell composed;
  m_ctrl->GetCellIndirect(col, row, &composed);
  COleDateTime date;
  const BOOL haveDate = ConvertStringToDate(composed.GetText(), date);
  // The mark is read from the composed cell but cleared in the one GetCell returned, so composed
  // settings are not written back. This happens before the calendar shows, so cancelling does not
  // restore it.
  if (DateNotChosen(&composed)) {
    cell.SetParam(0);
    m_ctrl->SetCell(col, row, &cell);
    m_ctrl->RedrawCell(col, row);
  }

  RECT cellRect;
  m_ctrl->GetCellRect(col, row, &cellRect);
  POINT origin{cellRect.left, cellRect.bottom + 1};
  ::ClientToScreen(m_ctrl->m_CUGGrid->m_hWnd, &origin);
  CWnd* owner = m_ctrl->GetParent();
  // Created hidden and at a token size; the real size is known only once the font and the month
  // counts are settled.
  HWND cal = ::CreateWindowEx(WS_EX_DLGMODALFRAME, MONTHCAL_CLASS, "", WS_POPUP | WS_BORDER, origin.x, origin.y,
                              10, 10, owner ? owner->m_hWnd : m_ctrl->m_hWnd, nullptr, nullptr, nullptr);
  if (!cal) return 1;
  m_calWnd = cal;
  m_calOpen = 1;

  // Filled with the calendar's current settings, so whatever the owner's handler leaves alone is
  // applied again unchanged.
  UGCT_DATETIME_CALINFO info{};
  info.nStyle = static_cast<int>(::GetWindowLong(cal, GWL_STYLE) & 0x1C);
  info.nFirstDayOfWeek = static_cast<int>(::SendMessage(cal, MCM_GETFIRSTDAYOFWEEK, 0, 0));
  info.nMonthDelta = static_cast<int>(::SendMessage(cal, MCM_GETMONTHDELTA, 0, 0));
  info.nMonthsAcross = m_calCols;
  info.nMonthsDown = m_calRows;
  HFONT calFont = reinterpret_cast<HFONT>(::SendMessage(cal, WM_GETFONT, 0, 0));
  if (calFont) ::GetObject(calFont, sizeof info.font, &info.font);
  info.clrBack = static_cast<COLORREF>(::SendMessage(cal, MCM_GETCOLOR, MCSC_BACKGROUND, 0));
  info.clrText = static_cast<COLORREF>(::SendMessage(cal, MCM_GETCOLOR, MCSC_TEXT, 0));
  info.clrMonthBack = static_cast<COLORREF>(::SendMessage(cal, MCM_GETCOLOR, MCSC_MONTHBK, 0));
  info.clrTitleText = static_cast<COLORREF>(::SendMessage(cal, MCM_GETCOLOR, MCSC_TITLETEXT, 0));
  info.clrTitleBack = static_cast<COLORREF>(::SendMessage(cal, MCM_GETCOLOR, MCSC_TITLEBK, 0));
  info.clrTrailingText = static_cast<COLORREF>(::SendMessage(cal, MCM_GETCOLOR, MCSC_TRAILINGTEXT, 0));
  info.dDate = haveDate ? static_cast<double>(static_cast<DATE>(date)) : 0;
  info.nValid = haveDate ? 1 : 0;
  m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_DATETIME_SHOWCAL, reinterpret_cast<LONG_PTR>(&info));

  // The handler runs foreign code that may have destroyed the calendar window.
  if (!::IsWindow(cal)) {
    m_calWnd = nullptr;
    m_calOpen = 0;
    return 1;
  }
  // Only the style bits inside the mask are taken from the handler; the others keep their present
  // value.
  const LONG style = ::GetWindowLong(cal, GWL_STYLE);
  ::SetWindowLong(cal, GWL_STYLE, (style & ~0x1C) | (info.nStyle & 0x1C));
  ::SendMessage(cal, MCM_SETFIRSTDAYOFWEEK, 0, info.nFirstDayOfWeek);
  ::SendMessage(cal, MCM_SETCOLOR, MCSC_BACKGROUND, info.clrBack);
  ::SendMessage(cal, MCM_SETCOLOR, MCSC_TEXT, info.clrText);
  ::SendMessage(cal, MCM_SETCOLOR, MCSC_MONTHBK, info.clrMonthBack);
  ::SendMessage(cal, MCM_SETCOLOR, MCSC_TITLETEXT, info.clrTitleText);
  ::SendMessage(cal, MCM_SETCOLOR, MCSC_TITLEBK, info.clrTitleBack);
  ::SendMessage(cal, MCM_SETCOLOR, MCSC_TRAILINGTEXT, info.clrTrailingText);
  ::SendMessage(cal, MCM_SETMONTHDELTA, info.nMonthDelta, 0);
  // The control uses this font without owning it, so the object must live until the calendar is
  // destroyed further down.
  CFont font;
  if (info.font.lfFaceName[0] || info.font.lfHeight) {
    font.CreateFontIndirect(&info.font);
    ::SendMessage(cal, WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
  }
  // Applies the same limits as SetMonthCalDimension. Accepted counts stay in the members and serve
  // later openings too; others are ignored.
  if (info.nMonthsAcross >= 1 && info.nMonthsDown >= 1 && info.nMonthsAcross * info.nMonthsDown <= 12) {
    m_calCols = info.nMonthsAcross;
    m_calRows = info.nMonthsDown;
  }
  RECT size;
  // Measured after the font and style are set, since the required size depends on them.
  GetMonthCalReqRect(&size);
  RECT place{origin.x, origin.y, origin.x + (size.right - size.left), origin.y + (size.bottom - size.top)};
  AdjustMonthCalPosition(&place);
  if (info.nValid) {
    SYSTEMTIME st{};
    if (::VariantTimeToSystemTime(info.dDate, &st)) ::SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  }
  ::SetWindowPos(cal, HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ::SetFocus(cal);

  // Until the calendar ends: a press outside it cancels (and is handled again after),
  // Escape cancels, Enter or a click on a day or the today link accepts.
  int outcome = -1;  // 0 accepted, 1 cancelled
  SYSTEMTIME chosen{};
  MSG msg{};
  bool replay = false, quit = false;
  while (outcome < 0) {
    if (!::IsWindow(cal)) {
      outcome = 1;
      break;
    }
    // GetMessage returns 0 for WM_QUIT. The loop has then consumed it, so it is posted again at
    // the end for the outer loop.
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      quit = true;
      outcome = 1;
      break;
    }
    const bool onCal = msg.hwnd == cal || ::IsChild(cal, msg.hwnd);
    if (IsButtonPress(msg.message) && !onCal) {
      replay = true;
      outcome = 1;
      break;
    }
    if (onCal && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      outcome = 1;
      break;
    }
    if (onCal && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
      if (::SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen))) outcome = 0;
      break;
    }
    if (msg.hwnd == cal && msg.message == WM_LBUTTONUP) {
      MCHITTESTINFO hit{};
      hit.cbSize = sizeof hit;
      hit.pt = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      ::SendMessage(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      // Compared through a mask because days of the previous or next month carry additional flag
      // bits. The release is dispatched first, so the control finishes its own click handling
      // before it is destroyed.
      if ((hit.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
        chosen = hit.st;
        outcome = 0;
        break;
      }
      if (hit.uHit == MCHT_TODAYLINK) {
        ::SendMessage(cal, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&chosen));
        outcome = 0;
        break;
      }
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }

  if (outcome == 0) {
    COleDateTime picked(chosen.wYear, chosen.wMonth, chosen.wDay, 0, 0, 0);
    CString text;
    ConvertDateToString(picked, text);
    // The handler receives a pointer to the text, so what it leaves there is what goes into the
    // cell.
    UGCT_DATETIME_RESULT result{static_cast<double>(static_cast<DATE>(picked)),
                                picked.GetStatus() == COleDateTime::valid ? 1 : 0, &text};
    m_ctrl->OnCellTypeNotify(m_ID, col, row, UGCT_DATETIME_SELECTED, reinterpret_cast<LONG_PTR>(&result));
    // The handler may have closed the grid, so its window is checked again before use.
    if (m_ctrl->m_hWnd) {
      m_ctrl->QuickSetText(col, row, text);
      m_ctrl->RedrawCell(col, row);
    }
  }
  if (::IsWindow(cal)) ::DestroyWindow(cal);
  m_calWnd = nullptr;
  m_calOpen = 0;
  if (m_ctrl->m_hWnd && m_ctrl->m_CUGGrid) m_ctrl->m_CUGGrid->SetFocus();
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));
  // Replayed last, when the calendar is gone and m_calOpen is 0, so the press acts as an ordinary
  // click and may even open a new calendar.
  if (replay) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return outcome == 0 ? 0 : 1;
}
