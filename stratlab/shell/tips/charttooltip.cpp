// The canvas view's data tip: its own layout beside the cursor and its own painting.
#include "stratlab/shell/tips/charttooltip.h"

#include <algorithm>

#include "widgetlegacy/common.h"

namespace {

constexpr UINT kFaceString = 60230;  // "宋体"
constexpr int kMaxText = 1100;

// One font serves every tip; g_liveTips counts the living CChartToolTip objects that share it.
// Neither is locked, so tips must be made and destroyed on one thread.
CFont* g_pSharedFont = nullptr;
int g_liveTips = 0;

// An empty line measures zero wide but as tall as a space, so blank lines still count towards the
// line height.
CSize TextSize(CDC& dc, const CString& text) {
  return text.IsEmpty() ? CSize(0, dc.GetTextExtent(" ").cy) : dc.GetTextExtent(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CChartToolTip, CToolTipCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_PRINT, &CChartToolTip::OnPrint)
  ON_MESSAGE(WM_PRINTCLIENT, &CChartToolTip::OnPrintClient)
END_MESSAGE_MAP()

CChartToolTip::CChartToolTip() {
  if (g_liveTips++ == 0) {
    g_pSharedFont = new CFont;
    if (!g_pSharedFont->CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_STROKE_PRECIS,
                                   CLIP_STROKE_PRECIS, DRAFT_QUALITY, FIXED_PITCH,
                                   widgetlegacy::LoadKitString(kFaceString))) {
      // Without a font the pointer stays null, and OnPaint then draws with the font already in its
      // device context.
      delete g_pSharedFont;
      g_pSharedFont = nullptr;
    }
  }
}

CChartToolTip::~CChartToolTip() {
  // The window goes before the count drops, so the shared font outlives the last window that
  // paints with it.
  if (GetSafeHwnd()) DestroyWindow();
  if (--g_liveTips == 0) {
    delete g_pSharedFont;
    g_pSharedFont = nullptr;
  }
}

CFont* CChartToolTip::GetSharedFont() { return g_pSharedFont; }

// The result has at least one entry: empty text gives one empty line, and "a\r\nb\n" gives "a",
// "b" and "".
void CChartToolTip::SplitLines(const CString& strText, CStringArray& lines) {
  lines.RemoveAll();
  CString text = strText;
  text.Remove('\r');
  int start = 0;
  for (;;) {
    const int newline = text.Find('\n', start);
    if (newline < 0) {
      lines.Add(text.Mid(start));
      return;
    }
    lines.Add(text.Mid(start, newline - start));
    start = newline + 1;
  }
}

// The tip is 20 wider than the text and 4 taller than its lines. With the cursor at (100,100),
// width 80 and two lines of 12, it spans (110,120) to (210,148).
CRect CChartToolTip::PlaceTip(CPoint ptCursor, int nWidth, int nLines, int nLineHeight, const CRect& rcLimit) {
  CRect rect(ptCursor.x + 10, ptCursor.y + 20, ptCursor.x + nWidth + 30, ptCursor.y + 24 + nLines * nLineHeight);
  if (rect.right > rcLimit.right) rect.OffsetRect(-(rect.right - rcLimit.right), 0);
  if (rect.bottom > rcLimit.bottom) rect.OffsetRect(0, -(rect.bottom - rcLimit.bottom));
  // Both shifts together can push the tip under the cursor. Its bottom then lies on the limit, so
  // this lifts the bottom to the cursor's y: with limit 1080 and cursor y 1070, it rises by 10.
  if (rect.PtInRect(ptCursor)) rect.OffsetRect(0, -(rcLimit.bottom - ptCursor.y));
  return rect;
}

CString CChartToolTip::CurrentText() {
  TOOLINFO info{};
  info.cbSize = sizeof info;
  if (!SendMessage(TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&info))) return "";
  char buffer[kMaxText + 1] = {};
  info.lpszText = buffer;
  // The buffer is one byte longer than the size passed, which leaves room for the terminating
  // zero.
  SendMessage(TTM_GETTEXT, kMaxText, reinterpret_cast<LPARAM>(&info));
  return buffer;
}

void CChartToolTip::OnPaint() {
  CPaintDC dc(this);
  CStringArray lines;
  SplitLines(CurrentText(), lines);
  CFont* old = g_pSharedFont ? dc.SelectObject(g_pSharedFont) : nullptr;
  int widest = 0;
  int lineHeight = 0;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    const CSize size = TextSize(dc, lines[i]);
    widest = std::max<int>(widest, size.cx);
    lineHeight = std::max<int>(lineHeight, size.cy);
  }
  const int count = static_cast<int>(lines.GetSize());

  CPoint cursor;
  ::GetCursorPos(&cursor);
  // The monitor of the tip's top-left corner; off every monitor, the nearest one.
  CRect limit(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  if (HMONITOR monitor = ::MonitorFromPoint(CPoint(cursor.x + 10, cursor.y + 20), MONITOR_DEFAULTTONEAREST)) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfo(monitor, &info)) limit = info.rcMonitor;
  }
  const CRect place = PlaceTip(cursor, widest, count, lineHeight, limit);
  CRect now;
  GetWindowRect(&now);
  // An unchanged rectangle is not set again, so a repaint does not move or resize the window
  // needlessly.
  if (now != place)
    SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
  else if (!IsWindowVisible())
    ShowWindow(SW_SHOWNA);

  CRect client;
  // Read after the move, because the drawing below depends on the new size.
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetTipBkColor());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetTipTextColor());
  CRect text = client;
  text.OffsetRect(0, 1);
  if (count <= 1) {
    dc.DrawText(count ? lines[0] : CString(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    CString joined;
    for (int i = 0; i < count; ++i) joined += (i ? "\n" : "") + lines[i];
    text.left += std::max(0, (client.Width() - widest) / 2);
    // The extra pixel keeps DT_WORDBREAK from wrapping the widest line.
    text.right = text.left + widest + 1;
    text.top += std::max(0, (client.Height() - count * lineHeight) / 2);
    dc.DrawText(joined, &text, DT_LEFT | DT_WORDBREAK);
  }
  if (old) dc.SelectObject(old);
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CChartToolTip::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CChartToolTip::OnPrint(WPARAM, LPARAM) {
  SendMessage(WM_PAINT);
  return 0;
}

LRESULT CChartToolTip::OnPrintClient(WPARAM, LPARAM) { return 0; }
